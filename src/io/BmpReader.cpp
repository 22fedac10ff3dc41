#include "io/BmpReader.h"

#include <cstring>
#include <new>
#include <vector>

#include "image/BaseImage.h"
#include "platform/FileSystem.h"

namespace vdr {

namespace {

uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

class FileByteSource : public BmpByteSource {
public:
    explicit FileByteSource(int fd) : fd_(fd) {}
    bool read(void* buffer, size_t n) override { return platform::readFully(fd_, buffer, n); }
    bool seek(uint64_t offset) override
    {
        return offset <= uint64_t(INT64_MAX) && platform::fileSystem().seek(fd_, int64_t(offset)) == int64_t(offset);
    }

private:
    int fd_;
};

bool isHalfOrFloatTarget(uint32_t pixelType) { return pixelType == 0x100000 || pixelType == 0x400000; }

// Writes palette entry `index` (B, G, R, opaque) into a 4-byte pixel.
inline void putIndexed(uint8_t* pixel, const uint8_t* palette, uint32_t index)
{
    const uint8_t* e = palette + 4 * (index & 0xFF);
    pixel[0] = e[0];
    pixel[1] = e[1];
    pixel[2] = e[2];
    pixel[3] = 0;
}

void convertRow(uint8_t* out, const uint8_t* in, int32_t width, uint32_t bits, const uint8_t* palette)
{
    switch (bits) {
    case 1:
    case 4:
    case 8: {
        const uint32_t perByte = 8 / bits;
        const uint32_t mask = (1u << bits) - 1;
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t byte = in[uint32_t(x) / perByte];
            const uint32_t shift = 8 - bits * (uint32_t(x) % perByte + 1);
            putIndexed(out + 4 * x, palette, (byte >> shift) & mask);
        }
        break;
    }
    case 16:
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t w = get16(in + 2 * x);
            out[4 * x + 0] = uint8_t((w & 31) << 3);
            out[4 * x + 1] = uint8_t(((w >> 5) & 31) << 3);
            out[4 * x + 2] = uint8_t(((w >> 10) & 31) << 3);
            out[4 * x + 3] = 0;
        }
        break;
    case 24:
        for (int32_t x = 0; x < width; ++x) {
            std::memcpy(out + 4 * x, in + 3 * x, 3);
            out[4 * x + 3] = 0;
        }
        break;
    case 48:
        for (int32_t x = 0; x < width; ++x) {
            std::memcpy(out + 8 * x, in + 6 * x, 6);
            out[8 * x + 6] = out[8 * x + 7] = 0;
        }
        break;
    case 32:
    case 64:
    case 128:
        std::memcpy(out, in, size_t(width) * (bits / 8));
        break;
    default:
        break;
    }
}

// Run-length encoded 1, 4 and 8 bits. Complete at an end of bitmap, or once
// the last row is filled; a stream that ends before either is refused.
bool decodeRle(tbaseImageData& image, BmpByteSource& source, uint32_t bits, const uint8_t* palette)
{
    const int32_t width = image.width;
    const int32_t height = image.height;
    const uint32_t perByte = 8 / bits;
    const uint32_t mask = (1u << bits) - 1;
    int64_t x = 0, y = 0;
    const auto put = [&](uint32_t index) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            putIndexed(image.getRow(int32_t(height - 1 - y)) + 4 * x, palette, index);
        ++x;
    };
    const auto complete = [&] { return y >= height || (y == height - 1 && x >= width); };
    while (y < height) {
        uint8_t command[2];
        if (!source.read(command, 2))
            return complete();
        if (command[0] > 0) {
            for (uint32_t i = 0; i < command[0]; ++i) {
                const uint32_t shift = 8 - bits * (i % perByte + 1);
                put((uint32_t(command[1]) >> shift) & mask);
            }
            continue;
        }
        switch (command[1]) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return true;
        case 2: { // delta
            uint8_t delta[2];
            if (!source.read(delta, 2))
                return false;
            x += delta[0];
            y += delta[1];
            break;
        }
        default: { // absolute run
            const uint32_t k = command[1];
            const uint32_t bytes = (k * bits + 7) / 8;
            uint8_t run[256];
            if (!source.read(run, bytes + (bytes & 1)))
                return false;
            for (uint32_t i = 0; i < k; ++i) {
                const uint32_t shift = 8 - bits * (i % perByte + 1);
                put((uint32_t(run[i / perByte]) >> shift) & mask);
            }
            break;
        }
        }
    }
    return true;
}

} // namespace

int32_t bmpTargetBytesPerPixel(uint32_t bits)
{
    switch (bits) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        return 4;
    case 48: case 64:
        return 8;
    case 128:
        return 16;
    default:
        return 0;
    }
}

bool decodeBmpRows(tbaseImageData& image, BmpByteSource& source, const BmpInfoHeader& info, uint64_t rowSize,
                   const uint8_t* palette)
{
    const uint32_t bits = info.bitsPerPixel;
    if (bits <= 8 && !palette)
        return false;
    if (bmpTargetBytesPerPixel(bits) == 0 || bmpTargetBytesPerPixel(bits) != image.bytesPerPixel)
        return false;
    const int32_t width = image.width;
    const int32_t height = image.height;
    // No pixel may keep the caller's memory, whatever the file leaves out.
    const size_t imageRowBytes = size_t(width) * size_t(image.bytesPerPixel);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.getRow(y);
        if (palette)
            for (int32_t x = 0; x < width; ++x)
                putIndexed(row + 4 * x, palette, 0);
        else
            std::memset(row, 0, imageRowBytes);
    }
    if (bits <= 8 && info.compression != 0)
        return decodeRle(image, source, bits, palette);
    if (info.compression != 0)
        return false;
    std::vector<uint8_t> fileRow;
    try {
        fileRow.assign(size_t(rowSize), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t i = 0; i < height; ++i) {
        if (!source.read(fileRow.data(), fileRow.size()))
            return false;
        convertRow(image.getRow(height - 1 - i), fileRow.data(), width, bits, palette);
    }
    return true;
}

bool readBmpFrom(tbaseImageData& image, BmpByteSource& source, bool palettes)
{
    if (!image.hasStorage() || image.width <= 0 || image.height <= 0)
        return false;
    uint8_t header[54];
    if (!source.read(header, sizeof header) || header[0] != 'B' || header[1] != 'M')
        return false;
    BmpInfoHeader info;
    info.floatFlag = get16(header + 6);
    info.dataOffset = get32(header + 10);
    info.headerSize = get32(header + 14);
    info.width = int32_t(get32(header + 18));
    info.height = int32_t(get32(header + 22));
    info.planes = get16(header + 26);
    info.bitsPerPixel = get16(header + 28);
    info.compression = get32(header + 30);
    info.colorsUsed = get32(header + 46);
    if (info.headerSize != 40)
        return false;
    // Unsigned: an offset below 54 wraps to a huge count and is refused.
    const uint32_t paletteCount = (info.dataOffset - 54u) / 4u;
    uint32_t colorsUsed = info.colorsUsed;
    if (colorsUsed == 0 && info.bitsPerPixel <= 8)
        colorsUsed = paletteCount;
    if (info.width == 0 || info.height == 0 || info.planes != 1 || info.dataOffset < 54 || paletteCount > 256 ||
        colorsUsed > 256)
        return false;
    const uint32_t bits = info.bitsPerPixel;
    if (bits <= 8 && !palettes)
        return false;
    // The fit to the caller's target.
    if (info.width != image.width || info.height != image.height ||
        bmpTargetBytesPerPixel(bits) != image.bytesPerPixel ||
        (info.floatFlag == 1) != isHalfOrFloatTarget(image.pixelType))
        return false;
    uint8_t palette[256 * 4] = {};
    if (bits <= 8) {
        if (!source.read(palette, size_t(paletteCount) * 4))
            return false;
    } else if (!source.seek(54u + uint64_t(paletteCount) * 4u)) {
        return false;
    }
    const uint64_t a = bits <= 32 ? 4 : 8;
    const uint64_t rowSize = a * ((uint64_t(bits) * uint64_t(info.width) - 1) / (8 * a) + 1);
    return decodeBmpRows(image, source, info, rowSize, bits <= 8 ? palette : nullptr);
}

namespace {

bool readBmpFile(tbaseImageData& image, const std::wstring& path, bool palettes)
{
    platform::FileSystem& files = platform::fileSystem();
    const int fd = files.openRead(path);
    if (fd < 0)
        return false;
    FileByteSource source(fd);
    const bool ok = readBmpFrom(image, source, palettes);
    files.close(fd);
    return ok;
}

} // namespace

bool readBmp(tbaseImageData& image, const std::wstring& path) { return readBmpFile(image, path, false); }

bool readBmpWithPalette(tbaseImageData& image, const std::wstring& path) { return readBmpFile(image, path, true); }

} // namespace vdr
