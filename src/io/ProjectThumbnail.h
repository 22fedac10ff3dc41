#pragma once

// The project's preview picture: the panorama rendered small into memory
// and stored JPEG-encoded as an int32 length and the bytes (0 for none).
// Readers skip it; it serves programs that show project previews.

#include <cstdint>
#include <ostream>

#include "image/RenderDestination.h"

namespace vdr {

class PanoramaBase;

// A render target over a caller's buffer of 8-bit RGBA pixels (type 4),
// rows of 4 x width bytes. It owns nothing and has no masks or layers.
class RenderInByteArray : public RowRenderDestination {
public:
    RenderInByteArray(uint8_t* data, int32_t width, int32_t height)
        : width_(width), height_(height), stride_(4 * width), data_(data)
    {
    }

    int32_t bytesPerPixel() const override { return 4; }
    int32_t pixelType() const override { return 4; }
    uint8_t* lockRow(int32_t row, bool) override { return data_ + static_cast<int64_t>(row) * stride_; }
    void unlockRow(int32_t) override {}
    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    int32_t stride() const { return stride_; }

private:
    int32_t width_;
    int32_t height_;
    int32_t stride_;
    uint8_t* data_;
};

// Renders the panorama's canvas at the thumbnail size (projectThumbnailSize)
// into memory, encodes it through the interface's JPEG entries and writes
// the record; an empty canvas, a failed allocation or a refused encoding
// store the length 0, and the save goes on. False only for a failed stream.
bool writeProjectThumbnail(std::ostream& out, PanoramaBase& panorama);

} // namespace vdr
