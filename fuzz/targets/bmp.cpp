// The BMP readers: the cache reader and the one for ordinary files with
// palettes and run-length coding. A caller reads into an image of the
// geometry and pixel size it expects; this target takes them from the file's
// own header when they are small, so that sound files reach the rows, and
// uses a small fixed image otherwise. What the cache reader takes, the other
// reader takes the same way. What was read is written back and must read
// again to the same pixels.

#include <cstdint>
#include <cstring>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "io/BmpReader.h"
#include "io/BmpWriter.h"
#include "support/FuzzSupport.h"

namespace {

using korvane::fuzz::check;

uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The target image's pixel type for a file's bit count and float flag.
uint32_t pixelTypeFor(uint32_t bits, bool floating)
{
    if (bits == 128)
        return vdr::kPixelRgbaFloat;
    if (bits == 64 || bits == 48)
        return floating ? vdr::kPixelRgbaHalf : vdr::kPixelRgba16;
    return vdr::kPixelRgba8;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int32_t width = 3;
    int32_t height = 2;
    uint32_t type = vdr::kPixelRgba8;
    if (size >= 30) {
        const int32_t w = int32_t(get32(data + 18));
        const int32_t h = int32_t(get32(data + 22));
        if (w >= 1 && w <= 256 && h >= 1 && h <= 256) {
            width = w;
            height = h;
        }
        type = pixelTypeFor(uint32_t(data[28]) | uint32_t(data[29]) << 8, data[6] == 1);
    }

    vdr::tbaseImageData image(width, height, type);
    const size_t rowBytes = size_t(width) * size_t(image.bytesPerPixel);
    {
        const korvane::fuzz::TemporaryFile file(data, size);
        vdr::tbaseImageData cached(width, height, type);
        const bool cache = vdr::readBmp(cached, file.path());
        if (!vdr::readBmpWithPalette(image, file.path())) {
            check(!cache, "the cache reader took a file the other reader refuses");
            return 0;
        }
        for (int32_t y = 0; cache && y < height; ++y)
            check(std::memcmp(image.getRow(y), cached.getRow(y), rowBytes) == 0, "the two readers give other pixels");
    }

    // The reader puts the file's first row last and the writer writes the
    // row it is given first: the rows go out bottom-up to come back in place.
    const korvane::fuzz::TemporaryFile copy;
    {
        vdr::BmpWriter writer;
        check(writer.open(width, height, copy.path(), 1, image.bytesPerPixel, vdr::isFloatPixelType(int32_t(type))),
              "the writer refused an image the reader accepted");
        for (int32_t y = height - 1; y >= 0; --y)
            check(writer.writeRows(image.getRow(y), width), "a row could not be written back");
    }
    vdr::tbaseImageData again(width, height, type);
    check(vdr::readBmpWithPalette(again, copy.path()), "the written file does not read back");
    for (int32_t y = 0; y < height; ++y)
        check(std::memcmp(image.getRow(y), again.getRow(y), rowBytes) == 0, "the written file reads back other pixels");
    return 0;
}
