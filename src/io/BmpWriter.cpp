#include "io/BmpWriter.h"

#include <cstring>
#include <limits>
#include <new>

#include "app/CoreUiCallbacks.h"
#include "platform/FileSystem.h"

namespace vdr {

namespace {

void put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

} // namespace

bool BmpWriter::open(int32_t width, int32_t height, const std::wstring& path, int32_t planes,
                     int32_t bytesPerPixel, bool floating)
{
    close();
    if (width <= 0 || height <= 0)
        return false;
    if (bytesPerPixel != 4 && bytesPerPixel != 8 && bytesPerPixel != 16)
        return false;
    const uint64_t rowBytes = uint64_t(width) * uint64_t(bytesPerPixel);
    const uint64_t imageBytes = rowBytes * uint64_t(height);
    if (imageBytes + 54 > std::numeric_limits<uint32_t>::max())
        return false;

    fileHeader.fill(0);
    infoHeader.fill(0);
    fileHeader[0] = 'B';
    fileHeader[1] = 'M';
    put32(&fileHeader[2], uint32_t(imageBytes + 54));
    put16(&fileHeader[6], floating ? 1 : 0);
    put32(&fileHeader[10], 54);
    put32(&infoHeader[0], 40);
    put32(&infoHeader[4], uint32_t(width));
    put32(&infoHeader[8], uint32_t(height));
    put16(&infoHeader[12], uint16_t(planes));
    put16(&infoHeader[14], uint16_t(32 * bytesPerPixel / 4));
    put32(&infoHeader[20], uint32_t(imageBytes));

    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[rowBytes]);
    if (!buffer)
        return false;

    platform::FileSystem& files = platform::fileSystem();
    // A file left behind by an earlier run would make the exclusive create
    // fail; anything else at that path (a link planted there) is removed too,
    // and the create never follows a link.
    files.remove(path);
    const int handle = files.createExclusive(path);
    if (handle < 0)
        return false;
    if (!platform::writeFully(handle, fileHeader.data(), fileHeader.size()) ||
        !platform::writeFully(handle, infoHeader.data(), infoHeader.size())) {
        files.close(handle);
        return false;
    }
    fd = handle;
    rowLength = uint32_t(rowBytes);
    rowBuffer = std::move(buffer);
    return true;
}

bool BmpWriter::writeRows(const void* pixels, int32_t count)
{
    if (fd < 0 || count < 0)
        return false;
    // Bits per pixel are 8 x bytes per pixel; a row never exceeds the
    // buffer, whatever count says.
    const uint64_t bytes = uint64_t(count) * uint64_t(infoHeader[14] / 8u);
    const size_t n = size_t(bytes < rowLength ? bytes : rowLength);
    std::memcpy(rowBuffer.get(), pixels, n);
    if (!platform::writeFully(fd, rowBuffer.get(), n)) {
        if (uiCallbacks && uiCallbacks->ui.logMessage) {
            const std::string line = std::string(kBmpWriteErrorTitle) + " " + kBmpWriteErrorText;
            uiCallbacks->ui.logMessage(line.c_str(), 1);
        }
        return false;
    }
    return true;
}

void BmpWriter::close()
{
    rowBuffer.reset();
    if (fd >= 0) {
        platform::fileSystem().close(fd);
        fd = -1;
    }
}

} // namespace vdr
