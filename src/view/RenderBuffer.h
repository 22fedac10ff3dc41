#pragma once

// An off-screen RGBA 8-bit image (B, G, R and a fourth byte per pixel) the
// image-set overview draws its thumbnails into before they reach the view
// image. Its rows are reached through the render-destination interface;
// transferToScreen copies a rectangle into a 32-bit QImage in parallel,
// through the display colour transform when display colour management is
// on.

#include <cstdint>
#include <memory>

#include "image/Geometry.h"
#include "image/RenderDestination.h"

class QImage;

namespace vdr {

class ColorManagement;

class RenderBuffer : public RowRenderDestination {
public:
    // Allocated when both sizes are above 0 (contents undefined), else empty.
    RenderBuffer(int32_t width, int32_t height);
    ~RenderBuffer() override;
    RenderBuffer(const RenderBuffer&) = delete;
    RenderBuffer& operator=(const RenderBuffer&) = delete;

    // Keeps the block when the size is unchanged; otherwise a new block of
    // undefined contents, none for a size of 0 or less. Throws
    // std::bad_alloc when the block cannot be had.
    void resize(int32_t width, int32_t height);
    // Copies `rect` (right and bottom exclusive, clamped to the buffer in
    // place) into the same rectangle of `target`, a 32-bit image at least
    // that large. The rows run on mainPool. With colour management given and
    // display colour management on, each row segment goes through its
    // display transform (copied unchanged when it has none); otherwise the
    // bytes arrive unchanged.
    void transferToScreen(QImage* target, trect& rect, ColorManagement* colorManagement);

    int32_t bytesPerPixel() const override;
    int32_t pixelType() const override { return pixelType_; }
    // The row's first byte; callers keep rows inside the buffer.
    uint8_t* lockRow(int32_t row, bool) override { return data_.get() + size_t(row) * size_t(stride_); }
    void unlockRow(int32_t) override {}
    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }

    int32_t stride() const { return stride_; }
    const uint8_t* data() const { return data_.get(); }

private:
    void allocate();

    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t pixelType_ = 4;
    int32_t stride_ = 0;
    std::unique_ptr<uint8_t[]> data_;
};

} // namespace vdr
