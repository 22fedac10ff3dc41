#include "image/ImageScaling.h"

#include "color/InternalCMS.h"
#include "image/BaseImage.h"
#include "image/ImageScalingTemplates.h"
#include "image/StreamImage.h"

// The template bodies and their instance sets live in ImageScalingInstances
// (rescale, area reduction, resize-copy) and ImageScalingRotation (quarter
// turns); the entries below pick an instance from the images' pixel types.

namespace vdr {

using KvRenderer::StreamImage;

bool tImageScale::downscaleStreamToImageData(StreamImage* source, tbaseImageData* target,
                                             const hdr::PostProcessTonemap* tonemap, ProgressFunction progress)
{
    bool result = false;
    scaling::withRgbaClassPair(source->pixelType, target->pixelType, [&](auto p, auto q) {
        using P = typename decltype(p)::type;
        using Q = typename decltype(q)::type;
        result = downscaleContent<StreamImage, P, tbaseImageData, Q>(source, target, globalCMS(), tonemap,
                                                                      std::move(progress));
    });
    return result;
}

void tImageScale::scaleStreamToImageData(StreamImage* source, tbaseImageData* target,
                                         const hdr::PostProcessTonemap* tonemap)
{
    if (target->width < source->width && target->height < source->height) {
        downscaleStreamToImageData(source, target, tonemap, ProgressFunction());
        return;
    }
    scaling::withRgbaClassPair(source->pixelType, target->pixelType, [&](auto p, auto q) {
        using P = typename decltype(p)::type;
        using Q = typename decltype(q)::type;
        getScaledImage<StreamImage, P, tbaseImageData, Q>(source, target, Bilinear, globalCMS(), tonemap, false,
                                                          ProgressFunction());
    });
}

bool tImageScale::downscaleStreamToStream(StreamImage* source, StreamImage* target, const InternalCMS& cms,
                                          const hdr::PostProcessTonemap* tonemap, ProgressFunction progress)
{
    bool result = false;
    scaling::withRgbaClassPair(source->pixelType, target->pixelType, [&](auto p, auto q) {
        using P = typename decltype(p)::type;
        using Q = typename decltype(q)::type;
        result = downscaleContent<StreamImage, P, StreamImage, Q>(source, target, cms, tonemap, std::move(progress));
    });
    return result;
}

bool tImageScale::scaleStreamToStream(StreamImage* source, StreamImage* target, tInterpolationMode mode,
                                      const InternalCMS& cms, const hdr::PostProcessTonemap* tonemap,
                                      bool reportProgress, ProgressFunction progress)
{
    if (target->width < source->width && target->height < source->height)
        return downscaleStreamToStream(source, target, cms, tonemap,
                                       reportProgress ? std::move(progress) : ProgressFunction());
    const bool sampled = scaling::withRgbaClassPair(source->pixelType, target->pixelType, [&](auto p, auto q) {
        using P = typename decltype(p)::type;
        using Q = typename decltype(q)::type;
        getScaledImage<StreamImage, P, StreamImage, Q>(source, target, mode, cms, tonemap, reportProgress,
                                                       std::move(progress));
    });
    if (!sampled)
        return false;
    // Without kernels for the mode (a table never filled) nothing was
    // sampled: say so instead of handing back rows that were never written.
    bool hasKernel = false;
    withRgbaPixelClass(source->pixelType, [&](auto p) {
        using P = typename decltype(p)::type;
        hasKernel = source->table.kernel(scaling::kernelSlotOf<P>()) != nullptr;
    });
    return hasKernel;
}

} // namespace vdr
