// The scaling instances from in-memory panorama images into stream images.

#include "image/ImageScalingInstanceSets.h"

namespace vdr {

using KvRenderer::StreamImage;

KORVANE_FOR_PAIRS(KORVANE_SCALE_INSTANCE, PanoImage, StreamImage)
KORVANE_FOR_PAIRS(KORVANE_DOWNSCALE_INSTANCE, PanoImage, StreamImage)

namespace scaling {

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

} // namespace vdr
