#include "io/BmpWriter.h"

#include <cstring>
#include <limits>
#include <new>

#include "app/CoreUiCallbacks.h"
#include "io/Translate.h"
#include "image/BaseImage.h"
#include "platform/FileSystem.h"
#include "platform/WaitCursor.h"
#include "threading/ThreadPool.h"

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

void reportWriteFailure(const char* text)
{
    showCriticalBox(translatedText(text), translatedText(kBmpWriteErrorTitle));
}

// Copies `count` pixels into the padded row: whole pixels, or their first
// three channels (3/4 of the pixel).
void packRow(uint8_t* out, const uint8_t* in, int32_t count, int32_t pixelBytes, bool fourChannels)
{
    if (fourChannels) {
        std::memcpy(out, in, size_t(count) * size_t(pixelBytes));
        return;
    }
    const size_t channelBytes = size_t(pixelBytes) / 4 * 3;
    for (int32_t x = 0; x < count; ++x)
        std::memcpy(out + size_t(x) * channelBytes, in + size_t(x) * size_t(pixelBytes), channelBytes);
}

} // namespace

bool BmpWriter::open(int32_t width, int32_t height, const std::wstring& path, int32_t fourChannels,
                     int32_t bytesPerPixel, bool floating)
{
    close();
    if (width <= 0 || height <= 0)
        return false;
    if (bytesPerPixel != 4 && bytesPerPixel != 8 && bytesPerPixel != 16) {
        // A refused depth leaves no file of that name behind.
        platform::fileSystem().remove(path);
        return false;
    }
    const bool four = fourChannels != 0;
    const uint32_t bits = uint32_t(8 * (four ? 4 : 3) * (bytesPerPixel / 4));
    const uint64_t packed = (uint64_t(width) * bits + 7) / 8;
    const uint64_t rowBytes = (packed + uint64_t(bytesPerPixel) - 1) / uint64_t(bytesPerPixel) * uint64_t(bytesPerPixel);
    const uint64_t imageBytes = rowBytes * uint64_t(height);
    if (imageBytes + 54 > std::numeric_limits<uint32_t>::max())
        return false;
    // The size field keeps the historical formula (widths rounded up to 8
    // pixels); no reader of ours uses it, the file size is exact.
    const uint64_t sizeField = uint64_t(height) * ((uint64_t(width) + 7) / 8) * bits;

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
    put16(&infoHeader[12], 1);
    put16(&infoHeader[14], uint16_t(bits));
    put32(&infoHeader[20], sizeField > std::numeric_limits<uint32_t>::max() ? 0u : uint32_t(sizeField));

    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[rowBytes]());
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
    pixelBytes = bytesPerPixel;
    fourChannelRows = four;
    rowBuffer = std::move(buffer);
    return true;
}

bool BmpWriter::writeRows(const void* pixels, int32_t count)
{
    if (fd < 0 || count < 0)
        return false;
    // A row never exceeds the buffer, whatever count says.
    const int32_t perRow = int32_t(rowLength / uint32_t(fourChannelRows ? pixelBytes : pixelBytes / 4 * 3));
    packRow(rowBuffer.get(), static_cast<const uint8_t*>(pixels), count < perRow ? count : perRow, pixelBytes,
            fourChannelRows);
    if (!platform::writeFully(fd, rowBuffer.get(), rowLength)) {
        reportWriteFailure(kBmpWriteErrorText);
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

bool saveBmp(const tbaseImageData& image, const std::wstring& path, bool fourChannels)
{
    platform::ScopedWaitCursor waitCursor(ThreadPool::isControllingThread());
    if (!image.hasStorage() || image.width <= 0 || image.height <= 0)
        return false;
    const bool floating = image.pixelType == 0x100000 || image.pixelType == 0x400000;
    BmpWriter writer;
    if (!writer.open(image.width, image.height, path, fourChannels ? 1 : 0, image.bytesPerPixel, floating)) {
        if (image.bytesPerPixel == 4 || image.bytesPerPixel == 8 || image.bytesPerPixel == 16)
            reportWriteFailure(kBmpSaveErrorText);
        return false;
    }
    bool ok = true;
    for (int32_t y = image.height - 1; y >= 0 && ok; --y) {
        packRow(writer.rowBuffer.get(), image.getRow(y), image.width, writer.pixelBytes, writer.fourChannelRows);
        ok = platform::writeFully(writer.fd, writer.rowBuffer.get(), writer.rowLength);
    }
    writer.close();
    if (!ok)
        reportWriteFailure(kBmpSaveErrorText);
    return ok;
}

} // namespace vdr
