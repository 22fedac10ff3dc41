#include "io/BmpReader.h"

#include <cstdint>
#include <cstring>

#include "image/BaseImage.h"
#include "platform/FileSystem.h"

namespace vdr {

namespace {

uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

} // namespace

bool readBmp(tbaseImageData& image, const std::wstring& path)
{
    if (!image.hasStorage() || image.width <= 0 || image.height <= 0)
        return false;
    platform::FileSystem& files = platform::fileSystem();
    const int fd = files.openRead(path);
    if (fd < 0)
        return false;
    bool ok = false;
    uint8_t header[54];
    if (platform::readFully(fd, header, sizeof header) && header[0] == 'B' && header[1] == 'M' &&
        get32(header + 14) == 40) {
        const int32_t width = int32_t(get32(header + 18));
        const int32_t height = int32_t(get32(header + 22));
        const uint32_t bits = get16(header + 28);
        const uint32_t compression = get32(header + 30);
        const uint32_t offset = get32(header + 10);
        const uint64_t rowBytes = uint64_t(image.width) * uint64_t(image.bytesPerPixel);
        if (width == image.width && height == image.height && compression == 0 &&
            bits == uint32_t(image.bytesPerPixel) * 8 && (bits == 32 || bits == 64 || bits == 128) &&
            offset >= 54 && files.seek(fd, offset) == int64_t(offset)) {
            ok = true;
            for (int32_t i = 0; i < height && ok; ++i)
                ok = platform::readFully(fd, image.getRow(height - 1 - i), size_t(rowBytes));
        }
    }
    files.close(fd);
    return ok;
}

} // namespace vdr
