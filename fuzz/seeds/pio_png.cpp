// Small files of every pixel type the entry writes, made by the entry; blank
// 1-bit grey files at deflate's highest ratio, plain and interlaced (as the
// largest honest files are made); and headers that claim 60000 x 60000
// pixels (above the readers' pixel limit) or 4000 x 4000 of 8 bits from
// the data of 1 bit.

#include "support/PluginFuzz.h"

#include <zlib.h>

#include <cstdint>
#include <string>

namespace {

void appendBig32(std::string& s, uint32_t v)
{
    s += {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

void appendChunk(std::string& png, const char* type, const std::string& data)
{
    appendBig32(png, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    appendBig32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A blank grey image's raw rows (all zero: filter 0, black pixels),
// compressed at the highest level.
std::string zeroStream(size_t count)
{
    const std::string zeros(count, '\0');
    uLongf size = compressBound(uLong(count));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()), uLong(count),
              9);
    out.resize(size);
    return out;
}

std::string blankPng(uint32_t width, uint32_t height, uint8_t depth, bool interlaced, size_t rawBytes)
{
    std::string png = {char(0x89), 'P', 'N', 'G', '\r', '\n', char(0x1A), '\n'};
    std::string header;
    appendBig32(header, width);
    appendBig32(header, height);
    header += {char(depth), 0, 0, 0, char(interlaced ? 1 : 0)};
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zeroStream(rawBytes));
    appendChunk(png, "IEND", "");
    return png;
}

} // namespace

KORVANE_FUZZ_SEEDS(pio_png)
{
    korvane::fuzz::pluginSeeds(sink, "common.pio", 4);
    // 4000 rows of a filter byte and 500 bytes of pixels.
    sink("one-bit-4000-square", blankPng(4000, 4000, 1, false, 4000 * 501));
    // Adam7's seven passes of a 4000 x 4000 image hold a few more bytes;
    // all zero, they decode to the same blank image.
    sink("one-bit-adam7-4000-square", blankPng(4000, 4000, 1, true, 2008000));
    sink("one-bit-claims-60000-square", blankPng(60000, 60000, 1, false, 4000 * 501));
    sink("eight-bit-claims-4000-square", blankPng(4000, 4000, 8, false, 4000 * 501));
}
