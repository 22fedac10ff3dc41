#include "image/ImageScaling.h"

#include "image/PanoImage.h"
#include "image/PixelTypes.h"

namespace vdr {

// Placeholder bodies until the scaling subsystem lands with its templates,
// which replace this file. Only the PanoImage-to-PanoImage instances the
// image classes call exist. Nothing is scaled: the reduction reports failure
// and the rescale leaves the target as it was.

template <class SourceImage, class SourcePixel, class TargetImage, class TargetPixel>
void tImageScale::getScaledImage(SourceImage*, TargetImage*, tInterpolationMode, const InternalCMS&,
                                 const hdr::PostProcessTonemap*, bool, ProgressFunction)
{
}

template <class SourceImage, class SourcePixel, class TargetImage, class TargetPixel>
bool tImageScale::downscaleContent(SourceImage*, TargetImage*, const InternalCMS&,
                                   const hdr::PostProcessTonemap*, ProgressFunction)
{
    return false;
}

#define KORVANE_PANO_SCALE_PAIR(P, Q)                                                                   \
    template void tImageScale::getScaledImage<PanoImage, P, PanoImage, Q>(                             \
        PanoImage*, PanoImage*, tInterpolationMode, const InternalCMS&,                                \
        const hdr::PostProcessTonemap*, bool, ProgressFunction);                                       \
    template bool tImageScale::downscaleContent<PanoImage, P, PanoImage, Q>(                           \
        PanoImage*, PanoImage*, const InternalCMS&, const hdr::PostProcessTonemap*, ProgressFunction);

#define KORVANE_PANO_SCALE_ROW(P)                                                                       \
    KORVANE_PANO_SCALE_PAIR(P, PixelRgba8)                                                             \
    KORVANE_PANO_SCALE_PAIR(P, PixelRgba16)                                                            \
    KORVANE_PANO_SCALE_PAIR(P, PixelRgbaHalf)                                                          \
    KORVANE_PANO_SCALE_PAIR(P, PixelRgbaFloat)

KORVANE_PANO_SCALE_ROW(PixelRgba8)
KORVANE_PANO_SCALE_ROW(PixelRgba16)
KORVANE_PANO_SCALE_ROW(PixelRgbaHalf)
KORVANE_PANO_SCALE_ROW(PixelRgbaFloat)

#undef KORVANE_PANO_SCALE_ROW
#undef KORVANE_PANO_SCALE_PAIR

} // namespace vdr
