#include "image/ImageScalingEntries.h"

#include "image/ImageScalingInstanceSets.h"

namespace vdr {

// The instances from in-memory image data into image data; the other sets
// are instantiated in ImageScalingInstances<Source>To<Target>.cpp.
KORVANE_FOR_PAIRS(KORVANE_DOWNSCALE_INSTANCE, tbaseImageData, tbaseImageData)

using KvRenderer::StreamImage;

// ---- Resize-copy ----------------------------------------------------------------

template <>
void tImageScale::resizeCopy<tbaseImageData>(const tbaseImageData* source, tbaseImageData* target)
{
    // When the new storage cannot be had the old is already gone: the target
    // is left without storage and the allocation failure propagates.
    target->setSize(source->width, source->height);
    const size_t rowBytes = size_t(target->bytesPerPixel) * size_t(target->width);
    mainPool.loop(
        0, target->height, [&](int i) { std::memcpy(target->getRow(i), source->getRow(i), rowBytes); },
        LoopChunked, ProgressFunction(), 0, 0, 0);
}

template <>
void tImageScale::resizeCopy<StreamImage>(const StreamImage* source, StreamImage* target)
{
    if (target->width != source->width || target->height != source->height) {
        target->releaseStorage();
        // Same size as the source, so the derived geometry is the source's.
        target->width = source->width;
        target->height = source->height;
        target->centerX = source->centerX;
        target->centerY = source->centerY;
        target->minSide = source->minSide;
        target->halfDiagonal = source->halfDiagonal;
        target->invHalfDiagonal = source->invHalfDiagonal;
        target->clearIoError();
        target->layoutBlocks();
        registerStreamImage(target);
    }
    StreamImage* from = const_cast<StreamImage*>(source);
    const size_t rowBytes = size_t(target->bytesPerPixel) * size_t(target->width);
    mainPool.loop(
        0, target->height,
        [&](int i) {
            const uint8_t* s = scaling::Rows<StreamImage>::lockRead(*from, i);
            uint8_t* d = scaling::Rows<StreamImage>::lockWrite(*target, i);
            std::memcpy(d, s, rowBytes);
            target->unlockRow(i);
            from->unlockRow(i);
        },
        LoopChunked, ProgressFunction(), 0, 0, 0);
}

// ---- Dispatchers ------------------------------------------------------------------

namespace scaling {

namespace {
std::atomic<int> forcedTaskCount{0};
}

int downscaleTaskCountOverride()
{
    return forcedTaskCount.load(std::memory_order_relaxed);
}

void testing::setDownscaleTaskCount(int tasks)
{
    forcedTaskCount.store(tasks < 0 ? 0 : tasks, std::memory_order_relaxed);
}

} // namespace scaling

bool downscaleImageData(const tbaseImageData& source, tbaseImageData* target, scaling::ProgressFunction progress)
{
    bool result = false;
    tbaseImageData* from = const_cast<tbaseImageData*>(&source);
    scaling::withRgbaClassPair(source.pixelType, target->pixelType, [&](auto p, auto q) {
        using P = typename decltype(p)::type;
        using Q = typename decltype(q)::type;
        result = tImageScale::downscaleContent<tbaseImageData, P, tbaseImageData, Q>(
            from, target, globalCMS(), nullptr, std::move(progress));
    });
    return result;
}

} // namespace vdr
