#include <cstring>
#include <memory>
#include <new>

#include "image/BaseImage.h"
#include "image/ImageScalingEntries.h"
#include "image/ImageScalingTemplates.h"
#include "image/PixelTypes.h"
#include "io/BmpReader.h"
#include "io/BmpWriter.h"
#include "platform/FileSystem.h"

namespace vdr {

namespace {

bool isFloating(uint32_t code) { return code == kPixelRgbaHalf || code == kPixelRgbaFloat; }

// Every pixel becomes the type's empty pixel: colour 0 with the highest
// transparency for the integer types, all zero for half and float.
void fillEmpty(tbaseImageData& image)
{
    const size_t bpp = size_t(image.bytesPerPixel);
    uint8_t pixel[16] = {};
    if (image.pixelType == kPixelRgba8)
        pixel[3] = 255;
    else if (image.pixelType == kPixelRgba16 || image.pixelType == kPixelRgba15)
        pixel[6] = pixel[7] = 255;
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = image.getRow(y);
        for (int32_t x = 0; x < image.width; ++x)
            std::memcpy(row + size_t(x) * bpp, pixel, bpp);
    }
}

// Takes the new size and reads the temporary file back; the file is deleted
// on every way out. A failed read leaves empty pixels rather than whatever
// the new storage happened to hold.
bool takeBack(tbaseImageData& image, int32_t width, int32_t height, const std::wstring& path)
{
    platform::FileSystem& files = platform::fileSystem();
    try {
        image.setSize(width, height);
    } catch (...) {
        files.remove(path);
        throw;
    }
    const bool ok = readBmp(image, path);
    files.remove(path);
    if (!ok)
        fillEmpty(image);
    return ok;
}

} // namespace

bool resizeImage(tbaseImageData& image, int32_t newWidth, int32_t newHeight, const std::wstring& tempPath,
                 scaling::ProgressFunction progress)
{
    if (newWidth <= 0 || newHeight <= 0)
        return false;
    if (newWidth == image.width && newHeight == image.height)
        return true;
    const int slot = scaling::kernelSlotOfType(image.pixelType);
    if (slot < 0 || !image.hasStorage())
        return false;
    const InterpolationKernel kernel = image.table.kernel(slot);
    if (kernel == nullptr)
        return false;

    const size_t bpp = size_t(image.bytesPerPixel);
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[size_t(newWidth) * bpp]);
    if (!row)
        return false;
    BmpWriter writer;
    if (!writer.open(newWidth, newHeight, tempPath, 1, image.bytesPerPixel, isFloating(image.pixelType)))
        return false;

    const double sx = double(image.width) / double(newWidth);
    const double sy = double(image.height) / double(newHeight);
    bool failed = false;
    for (int32_t i = 0; i < newHeight; ++i) {
        if (i % 5 == 0 && progress)
            progress(double(i) / double(newHeight));
        const double y = (double(i) + 0.5) * sy;
        for (int32_t j = 0; j < newWidth; ++j)
            kernel(&image.table, (double(j) + 0.5) * sx, y, row.get() + size_t(j) * bpp);
        if (!writer.writeRows(row.get(), newWidth))
            failed = true;
    }
    writer.close();
    row.reset();
    if (failed) {
        platform::fileSystem().remove(tempPath);
        return false;
    }
    if (!takeBack(image, newWidth, newHeight, tempPath))
        return false;

    // The reader stores the file's first row last: turn the rows back.
    std::unique_ptr<uint8_t[]> swap(new uint8_t[size_t(newWidth) * bpp]);
    const size_t rowBytes = size_t(newWidth) * bpp;
    for (int32_t k = 0; k < newHeight / 2; ++k) {
        uint8_t* a = image.getRow(k);
        uint8_t* b = image.getRow(newHeight - 1 - k);
        std::memcpy(swap.get(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, swap.get(), rowBytes);
    }
    return true;
}

bool cropImageToFile(tbaseImageData& image, const tCropQuad& quad, const std::wstring& tempPath,
                     scaling::ProgressFunction progress)
{
    const int32_t W = quad.width;
    const int32_t H = quad.height;
    if (W <= 0 || H <= 0)
        return false;
    const int slot = scaling::kernelSlotOfType(image.pixelType);
    if (slot < 0 || !image.hasStorage())
        return false;
    const size_t bpp = size_t(image.bytesPerPixel);
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[size_t(W) * bpp]);
    if (!row)
        return false;
    BmpWriter writer;
    if (!writer.open(W, H, tempPath, 1, image.bytesPerPixel, isFloating(image.pixelType)))
        return false;

    image.table.setImageMode(Bilinear);
    const InterpolationKernel kernel = image.table.kernel(slot);
    const double p0x = quad.x0, p0y = quad.y0, p1x = quad.x1, p1y = quad.y1;
    const double p2x = quad.x2, p2y = quad.y2, p3x = quad.x3, p3y = quad.y3;
    bool failed = false;
    for (int32_t r = 0; r < H; ++r) {
        if (r % 5 == 0 && progress)
            progress(double(int64_t(100) * r / H) * 0.01);
        const double s = double(H - 1 - r) / double(H);
        double x = p0x + s * (p2x - p0x);
        double y = p0y + s * (p2y - p0y);
        const double dx = ((1.0 - s) * (p1x - p0x) + s * (p3x - p2x)) / double(W);
        const double dy = ((1.0 - s) * (p1y - p0y) + s * (p3y - p2y)) / double(W);
        for (int32_t c = 0; c < W; ++c) {
            kernel(&image.table, x, y, row.get() + size_t(c) * bpp);
            x += dx;
            y += dy;
        }
        if (!writer.writeRows(row.get(), W))
            failed = true;
    }
    writer.close();
    row.reset();
    if (failed) {
        platform::fileSystem().remove(tempPath);
        return false;
    }
    return takeBack(image, W, H, tempPath);
}

} // namespace vdr
