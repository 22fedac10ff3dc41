#pragma once

// The bodies of tImageScale's scaling member templates and the macros that
// instantiate them for every pair of RGBA pixel classes. Included only by
// the ImageScalingInstances*.cpp units: each instantiates the sets of one
// pair of image classes, so that the sets compile side by side, and no
// other unit instantiates the bodies again.

#include <utility>

#include "image/ImageScalingEntries.h"
#include "image/ImageScalingTemplates.h"
#include "image/ImageSystem.h"
#include "image/PanoImage.h"

namespace vdr {

// The member templates forward to the bodies written once over the image
// classes.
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

} // namespace vdr

#define KORVANE_SCALE_INSTANCE(S, P, T, Q)                                                            \
    template void tImageScale::getScaledImage<S, P, T, Q>(S*, T*, tInterpolationMode, const InternalCMS&, \
                                                          const hdr::PostProcessTonemap*, bool,         \
                                                          ProgressFunction);
#define KORVANE_DOWNSCALE_INSTANCE(S, P, T, Q)                                                        \
    template bool tImageScale::downscaleContent<S, P, T, Q>(S*, T*, const InternalCMS&,                \
                                                            const hdr::PostProcessTonemap*, ProgressFunction);
#define KORVANE_FOR_TARGETS(X, S, P, T)                                                               \
    X(S, P, T, PixelRgba8) X(S, P, T, PixelRgba16) X(S, P, T, PixelRgbaHalf) X(S, P, T, PixelRgbaFloat)
// Every pair of pixel classes from source image class S to target class T.
#define KORVANE_FOR_PAIRS(X, S, T)                                                                    \
    KORVANE_FOR_TARGETS(X, S, PixelRgba8, T)                                                          \
    KORVANE_FOR_TARGETS(X, S, PixelRgba16, T)                                                         \
    KORVANE_FOR_TARGETS(X, S, PixelRgbaHalf, T)                                                       \
    KORVANE_FOR_TARGETS(X, S, PixelRgbaFloat, T)
