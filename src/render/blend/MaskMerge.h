#pragma once

// Row merges of an image's Laplacian level into the result level under a
// grey mask: 255 keeps the result, 0 takes the image, values between weigh
// the two by their opacities. Columns rect.left .. rect.right - 1 of rows
// that address pixel 0.

#include <cstdint>

#include "image/Geometry.h"

namespace vdr {

// Type 8192. With `dither`, masks 2 .. 252 round the two weights with draws
// from the shared dither generator. The result takes the image's
// transparency unless its own is more opaque.
void mergeLevelRowByMask16(uint8_t* result, const uint8_t* image, const trect* rect, const uint8_t* mask,
                           bool dither);
// Half and float: never dithered; the opacity becomes the larger weight.
void mergeLevelRowByMaskHalf(uint8_t* result, const uint8_t* image, const trect* rect, const uint8_t* mask,
                             bool dither);
void mergeLevelRowByMaskFloat(uint8_t* result, const uint8_t* image, const trect* rect, const uint8_t* mask);

} // namespace vdr
