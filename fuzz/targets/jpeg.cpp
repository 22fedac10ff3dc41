// The JPEG reader of the image cache. A caller reads into an 8-bit RGBA image
// of the size it stored; this target takes the size from the file's frame
// header when it is small, so that sound files reach the scanlines, and uses
// a small fixed image otherwise. No colour management: the conversion after
// the read is not the reader's.

#include <cstdint>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/BmpJpegAccess.h"
#include "support/FuzzSupport.h"

namespace {

// Width and height of the first start-of-frame segment, when one is found.
bool frameSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height)
{
    for (size_t i = 0; i + 9 < size; ++i)
        if (data[i] == 0xFF && (data[i + 1] == 0xC0 || data[i + 1] == 0xC1 || data[i + 1] == 0xC2)) {
            height = int32_t(data[i + 5]) << 8 | data[i + 6];
            width = int32_t(data[i + 7]) << 8 | data[i + 8];
            return true;
        }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int32_t width = 8, height = 8;
    int32_t w = 0, h = 0;
    if (frameSize(data, size, w, h) && w >= 1 && w <= 512 && h >= 1 && h <= 512) {
        width = w;
        height = h;
    }
    vdr::PanoImage image(width, height, vdr::kPixelRgba8);
    const bool ok = vdr::readJpegMemory(image, data, size, nullptr);
    if (ok) {
        // Every pixel's fourth byte is opaque.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                korvane::fuzz::check(image.getRow(y)[4 * x + 3] == 0, "a read pixel is not opaque");
    }
    // The file reader agrees with the memory reader.
    const korvane::fuzz::TemporaryFile file(data, size);
    vdr::PanoImage again(width, height, vdr::kPixelRgba8);
    korvane::fuzz::check(vdr::readBmpOrJpeg(again, file.path(), nullptr) == ok || (size >= 2 && data[0] == 'B' && data[1] == 'M'),
                         "the file and the memory reader disagree");
    return 0;
}
