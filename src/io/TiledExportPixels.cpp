#include "io/TiledExport.h"

#include <lcms2.h>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "image/ImageScaling.h"
#include "image/ImageScalingEntries.h"
#include "image/ImageScalingTemplates.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "threading/ThreadPool.h"

namespace vdr {

using KvRenderer::StreamImage;

template <class SourceImage, class DestinationImage, class SourcePixel, class DestinationPixel>
void ttiledImageExport::convertPixelType_mt(SourceImage* source, DestinationImage* destination,
                                            void* colourTransform, const hdr::PostProcessTonemap* tonemapper)
{
    // The destination's own size is not consulted: it is at least as large,
    // and its extra pixels stay as they are.
    const int32_t width = source->getWidth();
    const int32_t height = source->getHeight();
    const int32_t sourceType = int32_t(source->getPixelType());
    const int32_t destinationType = int32_t(destination->getPixelType());
    const bool toneMap = isFloatPixelType(sourceType) && !isFloatPixelType(destinationType);
    const bool transform = !isFloatPixelType(sourceType);
    const InternalCMS& srgb = globalCMS();
    auto row = [&](int r) {
        const uint8_t* from = scaling::Rows<SourceImage>::lockRead(*source, r);
        uint8_t* to = scaling::Rows<DestinationImage>::lockWrite(*destination, r);
        if (toneMap && tonemapper) {
            tonemapper->convertRow(from, sourceType, to, destinationType, 0, width, false);
        } else {
            for (int32_t i = 0; i < width; ++i)
                scaling::convertSample<SourcePixel, DestinationPixel>(srgb, nullptr,
                                                                      from + size_t(i) * SourcePixel::bytes,
                                                                      to + size_t(i) * DestinationPixel::bytes);
        }
        if (transform)
            transformPixelsInPlace(static_cast<cmsHTRANSFORM>(colourTransform), to, 0, width);
        scaling::Rows<SourceImage>::unlock(*source, r);
        scaling::Rows<DestinationImage>::unlock(*destination, r);
    };
    mainPool.loop(0, height, row, LoopInterleaved, ThreadPool::ProgressFn(), 0, 0, 0);
}

#define KORVANE_CONVERT_INSTANCE(S, P)                                                                    \
    template void ttiledImageExport::convertPixelType_mt<S, StreamImage, P, PixelRgba8>(                  \
        S*, StreamImage*, void*, const hdr::PostProcessTonemap*);
#define KORVANE_CONVERT_TYPES(S)                                                                          \
    KORVANE_CONVERT_INSTANCE(S, PixelRgba8)                                                               \
    KORVANE_CONVERT_INSTANCE(S, PixelRgba16)                                                              \
    KORVANE_CONVERT_INSTANCE(S, PixelRgbaHalf)                                                            \
    KORVANE_CONVERT_INSTANCE(S, PixelRgbaFloat)
KORVANE_CONVERT_TYPES(PanoImage)
KORVANE_CONVERT_TYPES(StreamImage)

// The row path is the interpolating rescale of the scaling code: factors
// (source side - 1) / (destination side - 1), 0 for a side of one pixel,
// destination rows interleaved over the pool.
#define KORVANE_RESAMPLE_DEFINE(S, D, P, Q)                                                               \
    void resampleRows_##S##_##D(PanoImage* src, StreamImage* dst, int32_t mode, const InternalCMS& cms,   \
                                const hdr::PostProcessTonemap* tonemap, std::function<void(double)> progress) \
    {                                                                                                     \
        tImageScale::getScaledImage<PanoImage, P, StreamImage, Q>(src, dst, tInterpolationMode(mode), cms, \
                                                                  tonemap, true, std::move(progress));    \
    }
KORVANE_RESAMPLE_PAIRS(KORVANE_RESAMPLE_DEFINE)
#undef KORVANE_RESAMPLE_DEFINE

void resampleImage(PanoImage* src, StreamImage* dst, int32_t mode, const InternalCMS& cms,
                   const hdr::PostProcessTonemap* tonemap, bool reportProgress, std::function<void(double)> progress)
{
    if (!reportProgress)
        progress = nullptr;
    if (dst->width < src->width && dst->height < src->height) {
        scaling::downscalePanoToStream(src, dst, cms, tonemap, std::move(progress));
        return;
    }
#define KORVANE_RESAMPLE_PICK(S, D, P, Q)                                                                 \
    if (uint32_t(P::code) == src->pixelType && uint32_t(Q::code) == dst->pixelType) {                     \
        resampleRows_##S##_##D(src, dst, mode, cms, tonemap, std::move(progress));                        \
        return;                                                                                           \
    }
    KORVANE_RESAMPLE_PAIRS(KORVANE_RESAMPLE_PICK)
#undef KORVANE_RESAMPLE_PICK
}

} // namespace vdr
