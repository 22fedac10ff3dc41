// Small files of every pixel type the entry writes, made by the entry, and
// run-length palette files (which the entry reads but never writes), made
// here byte by byte: runs, absolute blocks, jumps and the end marks; and
// run-length files of 120 bytes whose end mark claims 60000 x 60000 pixels
// (above the readers' pixel limit) and 20000 x 20000 (more than their data
// code).

#include <cstdint>
#include <string>

#include "support/PluginFuzz.h"

namespace {

// A bottom-up bitmap of width x height with a 16-entry grey palette.
std::string runLengthBitmap(int width, int height, int bpp, const std::string& data)
{
    std::string b(54 + 64, '\0');
    const auto put = [&b](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
    };
    b[0] = 'B', b[1] = 'M';
    put(2, uint32_t(b.size() + data.size()), 4);
    put(10, uint32_t(b.size()), 4);
    put(14, 40, 4);
    put(18, uint32_t(width), 4);
    put(22, uint32_t(height), 4);
    put(26, 1, 2);
    put(28, uint32_t(bpp), 2);
    put(30, bpp == 8 ? 1u : 2u, 4);
    put(34, uint32_t(data.size()), 4);
    put(46, 16, 4);
    for (int i = 0; i < 16; ++i)
        put(54 + 4 * size_t(i), uint32_t(i * 17) * 0x010101u, 4);
    return b + data;
}

} // namespace

KORVANE_FUZZ_SEEDS(pio_bmp)
{
    korvane::fuzz::pluginSeeds(sink, "common.pio", 7);
    sink("rle8", runLengthBitmap(6, 3, 8, std::string("\x03\x01\x00\x03\x02\x03\x04\x00\x00\x00"
                                                      "\x00\x02\x02\x00\x02\x05\x00\x00"
                                                      "\x06\x07\x00\x01",
                                                      22)));
    sink("rle4", runLengthBitmap(5, 3, 4, std::string("\x05\x12\x00\x00\x00\x02\x01\x01"
                                                      "\x00\x03\x34\x50\x00\x01",
                                                      14)));
    sink("rle8-claims-60000-square", runLengthBitmap(60000, 60000, 8, std::string("\x00\x01", 2)));
    sink("rle8-claims-20000-square", runLengthBitmap(20000, 20000, 8, std::string("\x00\x01", 2)));
}
