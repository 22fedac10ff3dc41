// Files of every depth the writers make: 24, 32 and 48 bits, 64 bits with
// and without the float flag, 128 bits; one pixel and a few rows. And a
// paletted run-length file of 8 bits, built here since no writer makes one.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "io/BmpWriter.h"
#include "support/FuzzSupport.h"
#include "support/Seeds.h"

KORVANE_FUZZ_SEEDS(bmp)
{
    struct Shape {
        const char* label;
        int32_t width, height, bytesPerPixel;
        bool floating;
    };
    const Shape shapes[] = {{"rgba8-1x1", 1, 1, 4, false},   {"rgba8-5x3", 5, 3, 4, false},
                            {"rgba16-4x2", 4, 2, 8, false},  {"half-3x3", 3, 3, 8, true},
                            {"float-2x2", 2, 2, 16, true}};
    for (const Shape& s : shapes) {
        const korvane::fuzz::TemporaryFile file;
        {
            vdr::BmpWriter writer;
            korvane::fuzz::check(writer.open(s.width, s.height, file.path(), 1, s.bytesPerPixel, s.floating),
                                 "bmp seed");
            std::vector<uint8_t> row(size_t(s.width) * size_t(s.bytesPerPixel));
            for (int32_t y = 0; y < s.height; ++y) {
                for (size_t i = 0; i < row.size(); ++i)
                    row[i] = uint8_t(17 * y + 3 * i);
                writer.writeRows(row.data(), s.width);
            }
        }
        sink(s.label, file.contents());
    }

    // Three-channel files of the whole-image writer.
    const std::pair<const char*, int32_t> threeChannel[] = {{"rgb8-3x2", vdr::kPixelRgba8},
                                                            {"rgb16-3x2", vdr::kPixelRgba16}};
    for (const auto& [label, type] : threeChannel) {
        vdr::tbaseImageData image(3, 2, uint32_t(type));
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t i = 0; i < 3 * image.bytesPerPixel; ++i)
                image.getRow(y)[i] = uint8_t(40 * y + 7 * i);
        const korvane::fuzz::TemporaryFile file;
        korvane::fuzz::check(vdr::saveBmp(image, file.path(), false), "bmp seed");
        sink(label, file.contents());
    }

    // 4 x 2, 8 bits, RLE8, two palette entries: two runs and the row end,
    // then a literal of four and the end of the bitmap.
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const std::string palette = std::string("\x10\x20\x30\x00\xF0\xE0\xD0\x00", 8);
    const std::string pixels = std::string("\x02\x01\x02\x00\x00\x00\x00\x04\x00\x01\x00\x01\x00\x01", 14);
    const uint32_t offset = 14 + 40 + uint32_t(palette.size());
    std::string file = "BM" + le32(offset + uint32_t(pixels.size())) + le32(0) + le32(offset);
    file += le32(40) + le32(4) + le32(2) + std::string("\x01\x00\x08\x00", 4) + le32(1) +
            le32(uint32_t(pixels.size())) + le32(2835) + le32(2835) + le32(2) + le32(0);
    sink("rle8-4x2", file + palette + pixels);

    // The same palette, the end of the bitmap at once, and a header that
    // claims 60000 x 60000 pixels.
    std::string claim = "BM" + le32(offset + 2) + le32(0) + le32(offset);
    claim += le32(40) + le32(60000) + le32(60000) + std::string("\x01\x00\x08\x00", 4) + le32(1) + le32(2) +
             le32(2835) + le32(2835) + le32(2) + le32(0);
    sink("rle8-claims-60000-square", claim + palette + std::string("\x00\x01", 2));
}
