#include "support/ReaderBombFiles.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "support/JpegTestFile.h"

namespace korvane::test {


static void put16le(Bytes& b, size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }
static void put32le(Bytes& b, size_t at, uint32_t v) { put16le(b, at, v & 0xFFFF), put16le(b, at + 2, v >> 16); }
static void append16le(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
static void append32le(Bytes& b, uint32_t v) { append16le(b, v & 0xFFFF), append16le(b, v >> 16); }
static void append16be(Bytes& b, uint32_t v) { b.push_back(uint8_t(v >> 8)), b.push_back(uint8_t(v)); }
static void append32be(Bytes& b, uint32_t v) { append16be(b, v >> 16), append16be(b, v & 0xFFFF); }

// ---- BMP ----------------------------------------------------------------------

// 54 bytes of headers, a palette of 256 entries and one end-of-bitmap code:
// 1,080 bytes whatever size the header claims.
Bytes runLengthBitmap(uint32_t width, uint32_t height)
{
    Bytes b(54 + 1024, 0);
    b[0] = 'B', b[1] = 'M';
    put32le(b, 10, 54 + 1024);
    put32le(b, 14, 40);
    put32le(b, 18, width);
    put32le(b, 22, height);
    put16le(b, 26, 1);
    put16le(b, 28, 8);
    put32le(b, 30, 1); // RLE8
    b.insert(b.end(), {0, 1});
    put32le(b, 2, uint32_t(b.size()));
    return b;
}

// ---- PNG ----------------------------------------------------------------------

static void appendChunk(Bytes& png, const char* type, const Bytes& data)
{
    append32be(png, uint32_t(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    append32be(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// A zlib stream of `count` zero bytes at deflate's highest ratio, without
// compressing them all: after a full flush the compressor starts afresh,
// so every further megabyte of zeros comes out as the same bytes.
static Bytes zeroStream(uint64_t count)
{
    constexpr uint64_t kChunk = uint64_t(1) << 20;
    z_stream z{};
    deflateInit(&z, 9);
    const Bytes zeros(kChunk, 0);
    const auto flushed = [&](uint64_t n) {
        Bytes out(n / 500 + 1024);
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = uInt(n);
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FULL_FLUSH);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    Bytes stream = flushed(std::min(count, kChunk)); // with the zlib header
    uint64_t left = count - std::min(count, kChunk);
    const Bytes repeated = left >= kChunk ? flushed(kChunk) : Bytes{};
    for (; left >= kChunk; left -= kChunk)
        stream.insert(stream.end(), repeated.begin(), repeated.end());
    if (left > 0) {
        const Bytes rest = flushed(left);
        stream.insert(stream.end(), rest.begin(), rest.end());
    }
    deflateEnd(&z);
    stream.insert(stream.end(), {0x03, 0x00}); // an empty last block
    // Adler-32 of zeros: the first sum stays 1, the second counts them.
    append32be(stream, uint32_t((count % 65521) << 16 | 1));
    return stream;
}

// The raw bytes of a grey image of 1 bit a pixel: every row its filter
// byte and its packed pixels, of each of Adam7's passes when interlaced.
static uint64_t rawBytes(uint64_t width, uint64_t height, bool interlaced)
{
    const auto rows = [](uint64_t w, uint64_t h) { return w == 0 || h == 0 ? 0 : h * (1 + (w + 7) / 8); };
    if (!interlaced)
        return rows(width, height);
    static const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const auto& p : kPass)
        total += rows((width + uint64_t(p[2] - p[0]) - 1) / uint64_t(p[2]),
                      (height + uint64_t(p[3] - p[1]) - 1) / uint64_t(p[3]));
    return total;
}

// A valid blank 1-bit grey PNG (437 KB at 60000 x 60000).
Bytes blankPng(uint32_t width, uint32_t height, bool interlaced, uint8_t depth)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    append32be(ihdr, width);
    append32be(ihdr, height);
    ihdr.insert(ihdr.end(), {depth, 0, 0, 0, uint8_t(interlaced ? 1 : 0)});
    appendChunk(png, "IHDR", ihdr);
    appendChunk(png, "IDAT", zeroStream(rawBytes(width, height, interlaced)));
    appendChunk(png, "IEND", {});
    return png;
}

// ---- TIFF ---------------------------------------------------------------------

// A 1-bit tiled TIFF whose every tile offset points at its one tile of 256 x
// 256 pixels (442 KB of tables at 60000 x 60000, 55,225 tiles).
Bytes sharedTileTiff(uint32_t width, uint32_t height)
{
    const uint32_t across = (width + 255) / 256, down = (height + 255) / 256, tiles = across * down;
    const uint16_t kEntries = 10;
    const uint32_t tables = 8 + 2 + 12 * kEntries + 4;
    const uint32_t counts = tables + 4 * tiles, data = counts + 4 * tiles;
    Bytes b = {'I', 'I', 42, 0};
    append32le(b, 8);
    append16le(b, kEntries);
    const auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        append16le(b, tag);
        append16le(b, type);
        append32le(b, count);
        append32le(b, value);
    };
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    entry(258, 3, 1, 1);   // bits per sample
    entry(259, 3, 1, 1);   // no compression
    entry(262, 3, 1, 1);   // black is zero
    entry(277, 3, 1, 1);   // samples per pixel
    entry(322, 3, 1, 256); // tile width
    entry(323, 3, 1, 256); // tile length
    entry(324, 4, tiles, tables);
    entry(325, 4, tiles, counts);
    append32le(b, 0);
    for (uint32_t i = 0; i < tiles; ++i)
        append32le(b, data);
    for (uint32_t i = 0; i < tiles; ++i)
        append32le(b, 256 * 256 / 8);
    b.resize(b.size() + 256 * 256 / 8, 0x55);
    return b;
}

// ---- JPEG ---------------------------------------------------------------------

static void appendSegment(Bytes& j, uint8_t marker, const Bytes& data)
{
    j.insert(j.end(), {0xFF, marker});
    append16be(j, uint32_t(data.size() + 2));
    j.insert(j.end(), data.begin(), data.end());
}

// A valid grey JPEG of flat blocks: Huffman tables of a single one-bit code
// each (difference 0, end of block), so that its scan data are zero bytes,
// two bits a block when baseline, one (its DC scan alone) when progressive.
Bytes flatJpeg(uint16_t width, uint16_t height, bool progressive)
{
    Bytes j = {0xFF, 0xD8};
    Bytes dqt = {0};
    dqt.resize(65, 1);
    appendSegment(j, 0xDB, dqt);
    Bytes frame = {8};
    append16be(frame, height);
    append16be(frame, width);
    frame.insert(frame.end(), {1, 1, 0x11, 0});
    appendSegment(j, progressive ? 0xC2 : 0xC0, frame);
    const auto table = [&](uint8_t classAndId) {
        Bytes t = {classAndId, 1};
        t.resize(1 + 16, 0);
        t.push_back(0); // the one symbol
        appendSegment(j, 0xC4, t);
    };
    table(0x00);
    if (!progressive)
        table(0x10);
    appendSegment(j, 0xDA, {1, 1, 0x00, 0, uint8_t(progressive ? 0 : 63), 0});
    const uint64_t blocks = uint64_t((width + 7) / 8) * uint64_t((height + 7) / 8);
    j.resize(j.size() + size_t((blocks * (progressive ? 1 : 2) + 7) / 8), 0);
    j.insert(j.end(), {0xFF, 0xD9});
    return j;
}

Bytes photoJpeg(bool arithmetic)
{
    JpegContent content;
    content.width = 400;
    content.height = 300;
    content.arithmetic = arithmetic;
    content.pixels.resize(size_t(content.width) * size_t(content.height) * 3);
    for (int y = 0; y < content.height; ++y)
        for (int x = 0; x < content.width; ++x)
            for (int c = 0; c < 3; ++c)
                content.pixels[(size_t(y) * size_t(content.width) + size_t(x)) * 3 + size_t(c)] =
                    uint8_t((x * 4 + y * 3 * c + (x * y * 7 + c * 31) % 23 * 5) & 0xFF);
    return encodeJpeg(content);
}

// The frame header's size fields, and the first byte of the first scan's data.
static size_t frameAt(const Bytes& j, uint8_t wanted)
{
    for (size_t i = 2; i + 4 < j.size();) {
        const size_t length = size_t(j[i + 2]) << 8 | j[i + 3];
        if (j[i + 1] == wanted)
            return i + 4;
        i += 2 + length;
    }
    return 0;
}

Bytes claimingJpeg(bool arithmetic, uint16_t width, uint16_t height)
{
    Bytes j = photoJpeg(arithmetic);
    const size_t at = frameAt(j, arithmetic ? 0xC9 : 0xC0) + 1;
    j[at] = uint8_t(height >> 8), j[at + 1] = uint8_t(height);
    j[at + 2] = uint8_t(width >> 8), j[at + 3] = uint8_t(width);
    return j;
}

// ---- OpenEXR ------------------------------------------------------------------

static void appendAttribute(Bytes& b, const char* name, const char* type, const Bytes& value)
{
    b.insert(b.end(), name, name + std::strlen(name) + 1);
    b.insert(b.end(), type, type + std::strlen(type) + 1);
    append32le(b, uint32_t(value.size()));
    b.insert(b.end(), value.begin(), value.end());
}

Bytes claimingExr(int32_t width, int32_t height)
{
    Bytes b = {0x76, 0x2F, 0x31, 0x01, 2, 0, 0, 0};
    Bytes channels = {'Y', 0};
    append32le(channels, 1); // half
    channels.insert(channels.end(), {0, 0, 0, 0});
    append32le(channels, 1);
    append32le(channels, 1);
    channels.push_back(0);
    appendAttribute(b, "channels", "chlist", channels);
    appendAttribute(b, "compression", "compression", {3}); // zip, 16 lines a block
    Bytes window;
    for (int32_t v : {0, 0, width - 1, height - 1})
        append32le(window, uint32_t(v));
    appendAttribute(b, "dataWindow", "box2i", window);
    appendAttribute(b, "displayWindow", "box2i", window);
    appendAttribute(b, "lineOrder", "lineOrder", {0});
    appendAttribute(b, "pixelAspectRatio", "float", {0, 0, 0x80, 0x3F});
    appendAttribute(b, "screenWindowCenter", "v2f", Bytes(8, 0));
    appendAttribute(b, "screenWindowWidth", "float", {0, 0, 0x80, 0x3F});
    b.push_back(0);
    b.resize(b.size() + 64, 0);
    return b;
}

Bytes shortBitmap(uint32_t width, uint32_t height)
{
    Bytes b(54, 0);
    b[0] = 'B', b[1] = 'M';
    put32le(b, 10, 54);
    put32le(b, 14, 40);
    put32le(b, 18, width);
    put32le(b, 22, height);
    put16le(b, 26, 1);
    put16le(b, 28, 24);
    b.resize(b.size() + 100, 0x40);
    put32le(b, 2, uint32_t(b.size()));
    return b;
}

} // namespace korvane::test
