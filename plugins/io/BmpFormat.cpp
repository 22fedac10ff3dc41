// Windows bitmaps: uncompressed and run-length palette files, 16-, 24- and
// 32-bit files and bit-field files on reading; 24-bit files on writing.

#include "Formats.h"
#include "io/ImagePixelLimit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include "io/SoftwareTexts.h"

namespace vdr::pio {

namespace {

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }
void put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void put32(uint8_t* p, uint32_t v) { put16(p, v & 0xFFFF), put16(p + 2, v >> 16); }

struct BitField {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit BitField(uint32_t m = 0) : mask(m)
    {
        if (!m)
            return;
        while (!(m & 1))
            m >>= 1, ++shift;
        while (m & 1)
            m >>= 1, ++bits;
    }
    uint8_t get(uint32_t v) const
    {
        if (!mask)
            return 0;
        const uint32_t x = (v & mask) >> shift;
        const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        return uint8_t((uint64_t(x) * 255 + max / 2) / max);
    }
};

constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;

// Run-length rows (8 or 4 bits per index), bottom row first, each handed
// on as soon as it is complete; pixels the runs skip take palette entry 0.
// A run or a jump past the row or the image, or data that ends before the
// last row, fails the read: nothing is written outside the row.
int32_t readRle(ReadCall& call, const std::vector<uint8_t>& file, size_t at, int64_t width, int64_t height,
                uint32_t bpp, const std::vector<uint8_t>& palette)
{
    const RowLayout layout{3, Sample::U8};
    std::vector<uint8_t> indices(size_t(width), 0);
    std::vector<uint8_t> row(size_t(width) * 3);
    int64_t x = 0, line = 0; // line 0 is the bottom row
    const auto flush = [&]() {
        for (int64_t i = 0; i < width; ++i)
            std::memcpy(&row[size_t(i) * 3], &palette[3 * size_t(indices[size_t(i)])], 3);
        call.deliver(int32_t(height - 1 - line), row.data(), layout);
        call.progress(int32_t(line + 1), int32_t(height));
        std::fill(indices.begin(), indices.end(), uint8_t(0));
        ++line;
        x = 0;
    };
    // Index k of a run or an absolute block: RLE4 alternates the two nibbles.
    const auto nibble = [bpp](uint8_t value, uint32_t k) {
        return bpp == 8 ? value : uint8_t(k % 2 ? value & 0x0F : value >> 4);
    };
    while (line < height) {
        if (at + 2 > file.size())
            return kStatusFailed;
        const uint32_t count = file[at], value = file[at + 1];
        at += 2;
        if (count > 0) {
            if (x + count > width)
                return kStatusFailed;
            for (uint32_t k = 0; k < count; ++k)
                indices[size_t(x++)] = nibble(uint8_t(value), k);
        } else if (value == 0) {
            flush();
        } else if (value == 1) {
            while (line < height)
                flush();
        } else if (value == 2) {
            if (at + 2 > file.size())
                return kStatusFailed;
            const int64_t dx = file[at], dy = file[at + 1];
            at += 2;
            if (x + dx > width || line + dy >= height)
                return kStatusFailed;
            const int64_t column = x + dx;
            for (int64_t k = 0; k < dy; ++k)
                flush();
            x = column;
        } else {
            const size_t bytes = bpp == 8 ? value : (value + 1) / 2;
            if (x + value > width || at + bytes > file.size())
                return kStatusFailed;
            for (uint32_t k = 0; k < value; ++k)
                indices[size_t(x++)] = nibble(file[at + (bpp == 8 ? k : k / 2)], k);
            at += (bytes + 1) & ~size_t(1); // blocks end on a 16-bit boundary
        }
    }
    return kStatusOk;
}

// A pair of run-length bytes codes at most 255 pixels; the end-of-line,
// jump and end-of-bitmap codes leave any number of pixels to palette entry
// 0 in two to four bytes, so that a kilobyte can claim billions of them.
// A file claims no more than 128 pixels a byte of its data: a picture
// whose runs code it stays far below that (mostly blank icons and masks of
// up to 16 megapixels pass whatever they skip), while a claim that only
// the skip codes back is refused before anyone allocates its pixels.
constexpr int64_t kRunLengthFreePixels = int64_t(1) << 24;
constexpr int64_t kRunLengthPixelsPerByte = 128;

bool runLengthClaimUnbacked(int64_t width, int64_t height, uint64_t dataBytes)
{
    const int64_t pixels = width * height; // both within the pixel limit
    return pixels > kRunLengthFreePixels && uint64_t(pixels) / uint64_t(kRunLengthPixelsPerByte) > dataBytes;
}

// The headers, bit masks and palette lie in a file's first bytes. The rows
// of an uncompressed file are read one at a time from their places, so that
// a large honest file costs a row of memory beside the caller's image (which
// the image system may keep on disk), not its whole size again.
constexpr uint64_t kHeadBytes = uint64_t(1) << 16;

using BmpFilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

bool readBmpAt(FILE* in, uint64_t at, uint8_t* bytes, size_t count)
{
    return fseeko(in, off_t(at), SEEK_SET) == 0 && std::fread(bytes, 1, count, in) == count;
}

} // namespace

int32_t readBmp(ReadCall& call)
{
    const BmpFilePtr in(std::fopen(call.path.c_str(), "rb"), &std::fclose);
    if (!in) {
        call.failure = std::generic_category().message(errno);
        return kStatusFailed;
    }
    const off_t end = fseeko(in.get(), 0, SEEK_END) == 0 ? ftello(in.get()) : off_t(-1);
    if (end < 0) {
        call.failure = "the file's size cannot be told";
        return kStatusFailed;
    }
    const uint64_t fileSize = uint64_t(end);
    std::vector<uint8_t> file(size_t(std::min(fileSize, kHeadBytes)));
    if (!readBmpAt(in.get(), 0, file.data(), file.size()) || file.size() < 2 || file[0] != 'B' || file[1] != 'M') {
        call.failure = "the file does not begin with the BMP signature";
        return kStatusFailed;
    }
    if (file.size() < 26) {
        call.failure = "the file ends inside its BMP header";
        return kStatusFailed;
    }
    const uint64_t dataOffset = le32(&file[10]);
    const uint32_t headerSize = le32(&file[14]);
    if (headerSize < 12 || 14ull + headerSize > file.size()) {
        call.failure = "the BMP header's size of " + std::to_string(headerSize) + " bytes is not one of a bitmap";
        return kStatusFailed;
    }
    int64_t width, height;
    uint32_t bpp, compression = 0, paletteCount = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    const uint8_t* h = &file[14];
    if (headerSize == 12) {
        width = le16(h + 4);
        height = int16_t(le16(h + 6));
        bpp = le16(h + 10);
    } else {
        if (headerSize < 40) {
            call.failure = "the BMP header's size of " + std::to_string(headerSize) + " bytes is not one of a bitmap";
            return kStatusFailed;
        }
        width = int32_t(le32(h + 4));
        height = int32_t(le32(h + 8));
        bpp = le16(h + 14);
        compression = le32(h + 16);
        const int32_t xPerMetre = int32_t(le32(h + 24)), yPerMetre = int32_t(le32(h + 28));
        if (xPerMetre > 0) {
            call.meta.xDpi = xPerMetre * 0.0254;
            call.meta.yDpi = (yPerMetre > 0 ? yPerMetre : xPerMetre) * 0.0254;
        }
        paletteCount = le32(h + 32);
        if (compression == 3 || compression == 6) {
            // Masks follow a plain info header, or are part of a longer one.
            const uint8_t* m = h + 40;
            const size_t available = headerSize >= 52 ? headerSize - 40 : file.size() - 54;
            for (int i = 0; i < 4 && size_t(4 * i + 4) <= available; ++i)
                masks[i] = le32(m + 4 * i);
            if (headerSize < 56 && compression == 3)
                masks[3] = 0;
        } else if (headerSize >= 56 && bpp == 32) {
            masks[3] = le32(h + 52);
        }
    }
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
        call.failure = "the header claims " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels, no size of a picture";
        return kStatusFailed;
    }
    // Run-length files hold 8- or 4-bit indices, bottom row first; embedded
    // JPEG and PNG data is not read.
    const bool runLength = (compression == kRle8 && bpp == 8) || (compression == kRle4 && bpp == 4);
    if (compression != 0 && compression != 3 && compression != 6 && !runLength) {
        call.failure = "the bitmap's compression " + std::to_string(compression) + " at " + std::to_string(bpp) +
                       " bits is not read";
        return kStatusFailed;
    }
    if (runLength && topDown) {
        call.failure = "the bitmap is run-length coded from the top down, which no bitmap may be";
        return kStatusFailed;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        call.failure = "the bitmap's " + std::to_string(bpp) + " bits a pixel are no depth of a bitmap";
        return kStatusFailed;
    }
    const uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
    if (exceedsPixelLimit(width, height)) {
        call.failure = pixelLimitReason(width, height);
        return kStatusFailed;
    }
    if (dataOffset > fileSize) {
        call.failure = "the pixel data start past the end of the file";
        return kStatusFailed;
    }
    if (!runLength && dataOffset + stride * uint64_t(height) > fileSize) {
        call.failure = "the header claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels of " +
                       std::to_string(bpp) + " bits, more than the file's " + std::to_string(fileSize) +
                       " bytes hold";
        return kStatusFailed;
    }
    if (runLength && runLengthClaimUnbacked(width, height, fileSize - dataOffset)) {
        call.failure = "the header claims " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels, more than the file's " + std::to_string(fileSize - dataOffset) +
                       " bytes of run-length data code";
        return kStatusFailed;
    }
    std::vector<uint8_t> palette; // RGB triples
    if (bpp <= 8) {
        const uint32_t entries = paletteCount ? std::min<uint32_t>(paletteCount, 1u << bpp) : 1u << bpp;
        const size_t entrySize = headerSize == 12 ? 3 : 4;
        const uint64_t at = 14ull + headerSize;
        if (at + entries * entrySize > dataOffset || at + entries * entrySize > file.size()) {
            call.failure = "the bitmap's palette runs past the start of its pixel data";
            return kStatusFailed;
        }
        palette.assign(size_t(3) << bpp, 0);
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* e = &file[at + i * entrySize];
            palette[3 * i] = e[2], palette[3 * i + 1] = e[1], palette[3 * i + 2] = e[0];
        }
    }
    if (bpp == 16 && compression == 0)
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (bpp == 32 && compression == 0)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    const bool alpha = (bpp == 32 || bpp == 16) && masks[3] != 0;
    const RowLayout layout{alpha ? 4 : 3, Sample::U8};
    if (!call.setFile(int32_t(width), int32_t(height), layout))
        return kStatusFailed;
    if (!call.wantsPixels())
        return kStatusOk;
    if (runLength) {
        // The codes, from the data offset: no more than the image can use
        // (an absolute block codes a pixel in a byte, plus its two-byte
        // code and padding; a row ends in two bytes).
        const uint64_t useful = uint64_t(width) * uint64_t(height) * 2 + uint64_t(height) * 4 + 1024;
        std::vector<uint8_t> codes(size_t(std::min(fileSize - dataOffset, useful)));
        if (!readBmpAt(in.get(), dataOffset, codes.data(), codes.size()))
            return kStatusFailed;
        return readRle(call, codes, 0, width, height, bpp, palette);
    }
    const BitField fields[4] = {BitField(masks[0]), BitField(masks[1]), BitField(masks[2]), BitField(masks[3])};
    std::vector<uint8_t> row(size_t(width) * 4);
    std::vector<uint8_t> storedRow{};
    storedRow.resize(size_t(stride));
    for (int64_t y = 0; y < height; ++y) {
        if (!readBmpAt(in.get(), dataOffset + stride * uint64_t(topDown ? y : height - 1 - y), storedRow.data(),
                    storedRow.size()))
            return kStatusFailed;
        const uint8_t* src = storedRow.data();
        for (int64_t x = 0; x < width; ++x) {
            uint8_t* p = &row[size_t(x) * size_t(layout.channels)];
            if (bpp <= 8) {
                const uint32_t bitAt = uint32_t(x) * bpp;
                const uint32_t index = (src[bitAt / 8] >> (8 - bpp - bitAt % 8)) & ((1u << bpp) - 1);
                std::memcpy(p, &palette[3 * index], 3);
            } else if (bpp == 24) {
                p[0] = src[3 * x + 2], p[1] = src[3 * x + 1], p[2] = src[3 * x];
            } else {
                const uint32_t v = bpp == 16 ? le16(src + 2 * x) : le32(src + 4 * x);
                for (int c = 0; c < layout.channels; ++c)
                    p[c] = fields[c].get(v);
            }
        }
        call.deliver(int32_t(y), row.data(), layout);
        call.progress(int32_t(y + 1), int32_t(height));
    }
    return kStatusOk;
}

bool writeBmp(PluginParamBlock& block)
{
    const int32_t width = block.width, height = block.height;
    if (width <= 0 || height <= 0)
        return false;
    RowSource source = RowSource::fromBlock(block, kRgba8);
    // An opaque image is written as 24-bit colour, as every reader takes
    // it; one with any transparency keeps it in a 32-bit file with an alpha
    // mask (an information header of 108 bytes), rather than losing it.
    bool transparent = false;
    for (int32_t y = 0; y < height && !transparent; ++y) {
        const uint8_t* p = source.row(y);
        for (int32_t x = 0; x < width && !transparent; ++x)
            transparent = p[4 * size_t(x) + 3] != 0;
    }
    const uint32_t bpp = transparent ? 32 : 24, infoSize = transparent ? 108 : 40, dataOffset = 14 + infoSize;
    const uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
    const uint64_t imageSize = stride * uint64_t(height);
    if (imageSize + dataOffset > 0xFFFFFFFFull)
        return false;
    uint8_t header[14 + 108] = {'B', 'M'};
    // The file header's two reserved words, which readers ignore, name the
    // writer: the format has no field for it, and the host knows its own
    // earlier outputs by it.
    if (!softwareToEmbed(block).empty())
        std::memcpy(header + 6, kBmpWriterMark, 4);
    put32(header + 2, uint32_t(imageSize + dataOffset));
    put32(header + 10, dataOffset);
    put32(header + 14, infoSize);
    put32(header + 18, uint32_t(width));
    put32(header + 22, uint32_t(height));
    put16(header + 26, 1);
    put16(header + 28, bpp);
    put32(header + 34, uint32_t(imageSize));
    const double xDpi = dpiOf(block.horizontalResolution), yDpi = dpiOf(block.verticalResolution);
    put32(header + 38, uint32_t(xDpi / 0.0254 + 0.5));
    put32(header + 42, uint32_t((yDpi > 0 ? yDpi : xDpi) / 0.0254 + 0.5));
    if (transparent) {
        put32(header + 30, 3); // bit fields: the masks below
        put32(header + 54, 0x00FF0000);
        put32(header + 58, 0x0000FF00);
        put32(header + 62, 0x000000FF);
        put32(header + 66, 0xFF000000);
        put32(header + 70, 0x73524742); // "sRGB"
    }
    FILE* file = std::fopen(utf8Path(block.path).c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(header, 1, dataOffset, file) == dataOffset;
    std::vector<uint8_t> row(size_t(stride), 0);
    // Bottom-up rows: each row goes to its place as it arrives.
    for (int32_t y = 0; y < height && ok; ++y) {
        const uint8_t* p = source.row(y);
        for (int32_t x = 0; x < width; ++x) {
            if (!transparent) {
                std::memcpy(&row[3 * size_t(x)], p + 4 * size_t(x), 3);
                continue;
            }
            std::memcpy(&row[4 * size_t(x)], p + 4 * size_t(x), 3);
            row[4 * size_t(x) + 3] = uint8_t(255 - p[4 * size_t(x) + 3]); // transparency to alpha
        }
        ok = fseeko(file, off_t(dataOffset + stride * uint64_t(height - 1 - y)), SEEK_SET) == 0 &&
             std::fwrite(row.data(), 1, row.size(), file) == row.size();
        if (block.progress && (y % 64 == 0 || y + 1 == height))
            block.progress(y + 1, height);
    }
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

} // namespace vdr::pio
