#pragma once

// Row access through which every renderer writes its result, whatever the
// target is (an in-memory image, a stream image, a Qt image of the preview, a
// byte array), and the save-row provider that hands the rows of a finished
// stream image to the image writer.

#include <cstdint>

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class tbaseImageData;
class InternalCMS;
namespace hdr {
class PostProcessTonemap;
}

// Abstract row access of a render target. Every lock is paired with the
// matching unlock by the caller, on the same thread, for every row it uses.
// Renderers find out whether a destination carries a mask by locking mask
// row 0 and, when a row comes back, unlocking it again. Rows outside the
// target and a destination without a target are caller errors: nothing is
// checked beyond the null mask and layer cases.
class RenderDestination {
public:
    virtual ~RenderDestination() = default;

    // No caller gives it a meaning; every destination accepts it and does nothing.
    virtual void hook() {}

    virtual int32_t bytesPerPixel() const = 0;
    // Pixel type code of the target (tPixelType).
    virtual int32_t pixelType() const = 0;

    // First byte of the target's row. readOnly = false marks the row as
    // written where the target records that (stream images).
    virtual uint8_t* lockRow(int32_t row, bool readOnly) = 0;
    virtual void unlockRow(int32_t row) = 0;

    // Row of the destination's mask image; null when there is none. Unlock
    // only after a lock that returned a row.
    virtual uint8_t* lockMaskRow(int32_t row, bool readOnly) = 0;
    virtual void unlockMaskRow(int32_t row) = 0;

    // Row of layer image k (0..2), for writing; null from destinations
    // without layers.
    virtual uint8_t* lockLayerRow(int32_t row, int32_t k) = 0;
    virtual void unlockLayerRow(int32_t row, int32_t k) = 0;

    // Row of the mask of layer k, for writing; null when there is none.
    virtual uint8_t* lockLayerMaskRow(int32_t row, int32_t k) = 0;
    virtual void unlockLayerMaskRow(int32_t row, int32_t k) = 0;

    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
};

// A destination of plain rows only: no mask plane and no layers.
class RowRenderDestination : public RenderDestination {
public:
    uint8_t* lockMaskRow(int32_t, bool) override { return nullptr; }
    void unlockMaskRow(int32_t) override {}
    uint8_t* lockLayerRow(int32_t, int32_t) override { return nullptr; }
    void unlockLayerRow(int32_t, int32_t) override {}
    uint8_t* lockLayerMaskRow(int32_t, int32_t) override { return nullptr; }
    void unlockLayerMaskRow(int32_t, int32_t) override {}
};

// A destination over an in-memory image. A plain value: create it on the
// stack, fill the fields and let it go when the render ends; it owns nothing.
class RenderInImgData : public RenderDestination {
public:
    RenderInImgData() = default;
    explicit RenderInImgData(tbaseImageData* target, tbaseImageData* mask = nullptr)
        : target(target), mask(mask)
    {
    }

    // 0 without a target.
    int32_t bytesPerPixel() const override;
    // 4 (RGBA 8-bit) without a target.
    int32_t pixelType() const override;
    // The target's row pointer; the flag is ignored.
    uint8_t* lockRow(int32_t row, bool readOnly) override;
    void unlockRow(int32_t row) override;
    uint8_t* lockMaskRow(int32_t row, bool readOnly) override;
    void unlockMaskRow(int32_t row) override;
    // In-memory destinations have no layers: always null.
    uint8_t* lockLayerRow(int32_t row, int32_t k) override;
    void unlockLayerRow(int32_t row, int32_t k) override;
    uint8_t* lockLayerMaskRow(int32_t row, int32_t k) override;
    void unlockLayerMaskRow(int32_t row, int32_t k) override;
    int32_t width() const override;
    int32_t height() const override;

    tbaseImageData* target = nullptr;
    // Same size as the target; may be null.
    tbaseImageData* mask = nullptr;
};

// A destination over stream images. Every lock passes the calling thread's
// worker slot, so many pool workers render into one destination at once
// without any lock of the destination's own.
class RenderInStreamImage : public RenderDestination {
public:
    static constexpr int32_t layerCount = 3;

    RenderInStreamImage() = default;
    explicit RenderInStreamImage(KvRenderer::StreamImage* target,
                                 KvRenderer::StreamImage* mask = nullptr)
        : target(target), mask(mask)
    {
    }

    int32_t bytesPerPixel() const override;
    int32_t pixelType() const override;
    uint8_t* lockRow(int32_t row, bool readOnly) override;
    void unlockRow(int32_t row) override;
    uint8_t* lockMaskRow(int32_t row, bool readOnly) override;
    void unlockMaskRow(int32_t row) override;
    // Null for a layer that is not set.
    uint8_t* lockLayerRow(int32_t row, int32_t k) override;
    void unlockLayerRow(int32_t row, int32_t k) override;
    // Layer masks are used only when the destination has a mask: without one
    // this returns null even when layer masks are set.
    uint8_t* lockLayerMaskRow(int32_t row, int32_t k) override;
    void unlockLayerMaskRow(int32_t row, int32_t k) override;
    int32_t width() const override;
    int32_t height() const override;

    KvRenderer::StreamImage* target = nullptr;
    KvRenderer::StreamImage* mask = nullptr;
    // Auxiliary images rendered together with the target (the HDR render).
    KvRenderer::StreamImage* layers[layerCount] = {nullptr, nullptr, nullptr};
    KvRenderer::StreamImage* layerMasks[layerCount] = {nullptr, nullptr, nullptr};
};

// What the save-row provider converts to. One process-wide record, filled by
// the save path before a save starts; one save runs at a time.
struct SaveRowContext {
    // Added to every requested row index.
    int32_t rowOffset = 0;
    // pixelCount pixels of outputPixelType; owned by the save path and
    // overwritten by every call.
    uint8_t* outputRow = nullptr;
    int32_t outputPixelType = 4;
    int32_t pixelCount = 0;
    // Colour conversion to the output; when null (and the tone mapper does
    // not apply) vdr::globalCMS converts, so a row is never passed on stale.
    const InternalCMS* converter = nullptr;
    // Tone mapping of floating-point rows into integer outputs.
    const hdr::PostProcessTonemap* toneMapper = nullptr;
    // Turns the fourth channel between transparency and opacity after conversion.
    bool invertFourthChannel = false;
};

extern SaveRowContext saveRowContext;

// Row callback of the save paths: locks row + rowOffset of `image` with the
// caller's flag, converts it into saveRowContext.outputRow, releases the
// source row and returns the output row. Calls never overlap; the writer
// consumes the row before asking for the next one.
uint8_t* saveRowProvider(KvRenderer::StreamImage* image, int32_t row, bool readOnly);

} // namespace vdr
