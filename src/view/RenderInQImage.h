#pragma once

// A render destination over a view image or a thumbnail widget's image, so
// that the render path writes straight into it. It owns nothing; a
// destination lives for one render call.

#include <cstdint>

#include "image/RenderDestination.h"

class QImage;

namespace vdr {

class RenderInQImage : public RowRenderDestination {
public:
    explicit RenderInQImage(QImage* image = nullptr) : image(image) {}

    // Depth / 8; 0 without an image.
    int32_t bytesPerPixel() const override;
    // 4096 for a 64-bit image, 4 for a 32-bit one (and without an image), 1
    // for any other depth.
    int32_t pixelType() const override;
    uint8_t* lockRow(int32_t row, bool readOnly) override;
    void unlockRow(int32_t) override {}
    int32_t width() const override;
    int32_t height() const override;

    QImage* image = nullptr;
};

} // namespace vdr
