#include "view/RenderBuffer.h"

#include <algorithm>
#include <cstring>

#include <QImage>

#include "color/ColorManagement.h"
#include "image/PixelTypes.h"
#include "threading/ThreadPool.h"

namespace vdr {

RenderBuffer::RenderBuffer(int32_t width, int32_t height) : width_(width), height_(height)
{
    allocate();
}

RenderBuffer::~RenderBuffer() = default;

void RenderBuffer::allocate()
{
    stride_ = 0;
    if (width_ > 0 && height_ > 0) {
        stride_ = pixelTypeBytes(pixelType_) * width_;
        data_.reset(new uint8_t[size_t(stride_) * size_t(height_)]);
    }
}

void RenderBuffer::resize(int32_t width, int32_t height)
{
    if (width == width_ && height == height_ && pixelType_ == kPixelRgba8 && data_)
        return;
    width_ = width;
    height_ = height;
    pixelType_ = kPixelRgba8;
    data_.reset();
    allocate();
}

int32_t RenderBuffer::bytesPerPixel() const
{
    return pixelTypeBytes(pixelType_);
}

void RenderBuffer::transferToScreen(QImage* target, trect& rect, ColorManagement* colorManagement)
{
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, width_);
    rect.bottom = std::min(rect.bottom, height_);
    const int32_t rows = rect.bottom - rect.top;
    const int32_t count = rect.right - rect.left;
    if (!target || rows <= 0 || count <= 0 || !data_)
        return;
    // The display transform is read once; lcms2 transforms may be used by
    // several threads at once.
    const bool managed = colorManagement && displayColorManagementEnabled.load(std::memory_order_relaxed);
    void* transform = managed ? colorManagement->displayTransform : nullptr;
    const int32_t left = rect.left;
    const int32_t top = rect.top;
    uchar* targetBits = target->bits();
    const qsizetype targetStride = target->bytesPerLine();
    auto row = [&](int y) {
        const uint8_t* source = lockRow(y, true) + size_t(left) * 4;
        uint8_t* destination = targetBits + y * targetStride + size_t(left) * 4;
        if (transform)
            cmsDoTransform(transform, source, destination, cmsUInt32Number(count));
        else
            std::memcpy(destination, source, size_t(count) * 4);
        unlockRow(y);
    };
    const int tasks = std::min(std::max(mainPool.threadCount(), 1), rows);
    mainPool.loop(top, top + rows, row, LoopInterleaved, nullptr, tasks, 0, 0);
}

} // namespace vdr
