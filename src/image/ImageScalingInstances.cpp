#include "image/ImageScalingEntries.h"

#include "image/ImageScalingTemplates.h"
#include "image/ImageSystem.h"
#include "image/PanoImage.h"

namespace vdr {

// The member templates forward to the bodies written once over the image
// classes; the instance sets below are the ones the system calls.
template <class SourceImage, class SourcePixel, class TargetImage, class TargetPixel>
void tImageScale::getScaledImage(SourceImage* source, TargetImage* target, tInterpolationMode mode,
                                 const InternalCMS& cms, const hdr::PostProcessTonemap* tonemap,
                                 bool reportProgress, ProgressFunction progress)
{
    scaling::getScaledImage<SourceImage, SourcePixel, TargetImage, TargetPixel>(
        source, target, mode, cms, tonemap, reportProgress, std::move(progress));
}

template <class SourceImage, class SourcePixel, class TargetImage, class TargetPixel>
bool tImageScale::downscaleContent(SourceImage* source, TargetImage* target, const InternalCMS& cms,
                                   const hdr::PostProcessTonemap* tonemap, ProgressFunction progress)
{
    return scaling::downscaleContent<SourceImage, SourcePixel, TargetImage, TargetPixel>(
        source, target, cms, tonemap, std::move(progress));
}

#define KORVANE_SCALE_INSTANCE(S, P, T, Q)                                                            \
    template void tImageScale::getScaledImage<S, P, T, Q>(S*, T*, tInterpolationMode, const InternalCMS&, \
                                                          const hdr::PostProcessTonemap*, bool,         \
                                                          ProgressFunction);
#define KORVANE_DOWNSCALE_INSTANCE(S, P, T, Q)                                                        \
    template bool tImageScale::downscaleContent<S, P, T, Q>(S*, T*, const InternalCMS&,                \
                                                            const hdr::PostProcessTonemap*, ProgressFunction);
#define KORVANE_FOR_TARGETS(X, S, P, T)                                                               \
    X(S, P, T, PixelRgba8) X(S, P, T, PixelRgba16) X(S, P, T, PixelRgbaHalf) X(S, P, T, PixelRgbaFloat)
#define KORVANE_FOR_PAIRS(X, S, T)                                                                    \
    KORVANE_FOR_TARGETS(X, S, PixelRgba8, T)                                                          \
    KORVANE_FOR_TARGETS(X, S, PixelRgba16, T)                                                         \
    KORVANE_FOR_TARGETS(X, S, PixelRgbaHalf, T)                                                       \
    KORVANE_FOR_TARGETS(X, S, PixelRgbaFloat, T)

using KvRenderer::StreamImage;

KORVANE_FOR_PAIRS(KORVANE_SCALE_INSTANCE, StreamImage, tbaseImageData)
KORVANE_FOR_PAIRS(KORVANE_DOWNSCALE_INSTANCE, StreamImage, tbaseImageData)
KORVANE_FOR_PAIRS(KORVANE_SCALE_INSTANCE, StreamImage, StreamImage)
KORVANE_FOR_PAIRS(KORVANE_DOWNSCALE_INSTANCE, StreamImage, StreamImage)
KORVANE_FOR_PAIRS(KORVANE_DOWNSCALE_INSTANCE, PanoImage, StreamImage)
KORVANE_FOR_PAIRS(KORVANE_DOWNSCALE_INSTANCE, tbaseImageData, tbaseImageData)
KORVANE_FOR_PAIRS(KORVANE_SCALE_INSTANCE, PanoImage, PanoImage)
KORVANE_FOR_PAIRS(KORVANE_DOWNSCALE_INSTANCE, PanoImage, PanoImage)
KORVANE_FOR_PAIRS(KORVANE_SCALE_INSTANCE, PanoImage, StreamImage)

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

bool downscalePanoToStream(PanoImage* source, StreamImage* target, const InternalCMS& cms,
                           const hdr::PostProcessTonemap* tonemap, ProgressFunction progress)
{
    bool result = false;
    withRgbaClassPair(source->pixelType, target->pixelType, [&](auto p, auto q) {
        using P = typename decltype(p)::type;
        using Q = typename decltype(q)::type;
        result = tImageScale::downscaleContent<PanoImage, P, StreamImage, Q>(source, target, cms, tonemap,
                                                                              std::move(progress));
    });
    return result;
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
