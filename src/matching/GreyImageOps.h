#pragma once

// Resampling and smoothing of grey detection images, shared by both detectors.

#include <memory>

#include "matching/GreyImage.h"

namespace vdr {

// A new image of nw x nh sampled bilinearly from `image`.
std::unique_ptr<GreyImage> resizeGreyImage(const GreyImage& image, int32_t nw, int32_t nh);
// Smooths in place with the 5 x 5 binomial kernel (1 4 6 4 1 both ways,
// edge pixels repeated outside, integer rounding): a flat image stays flat.
void smoothGreyImage(GreyImage& image);
// A copy of the image.
std::unique_ptr<GreyImage> copyGreyImage(const GreyImage& image);

} // namespace vdr
