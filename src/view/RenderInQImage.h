#pragma once

// A render destination over a view image or a thumbnail widget's image, so
// that the render path writes straight into it. It owns nothing; a
// destination lives for one render call.

#include <cstdint>

#include "image/RenderDestination.h"

class QImage;

namespace vdr {

class RenderInQImage : public RenderDestination {
public:
    explicit RenderInQImage(QImage* image = nullptr) : image(image) {}

    // Depth / 8; 0 without an image.
    int32_t bytesPerPixel() const override;
    // 4096 for a 64-bit image, 4 for a 32-bit one (and without an image), 1
    // for any other depth.
    int32_t pixelType() const override;
    uint8_t* lockRow(int32_t row, bool readOnly) override;
    void unlockRow(int32_t) override {}
    uint8_t* lockMaskRow(int32_t, bool) override { return nullptr; }
    void unlockMaskRow(int32_t) override {}
    uint8_t* lockLayerRow(int32_t, int32_t) override { return nullptr; }
    void unlockLayerRow(int32_t, int32_t) override {}
    uint8_t* lockLayerMaskRow(int32_t, int32_t) override { return nullptr; }
    void unlockLayerMaskRow(int32_t, int32_t) override {}
    int32_t width() const override;
    int32_t height() const override;

    QImage* image = nullptr;
};

} // namespace vdr
