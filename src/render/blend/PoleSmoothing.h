#pragma once

// Pulling the rows at the poles of a spherical level toward their own mean
// colour: at the edge row fully, less in each row further in, since the
// pixels of a pole row all show nearly the same direction. f is the share a
// pixel keeps of its own colour (0 replaces it by the mean, 1 leaves it);
// only B, G and R change. Float and half means are taken in the
// signed-square domain.

#include <cstdint>

#include "image/PixelTypes.h"

namespace vdr {

// Every present pixel (transparency below 65280) toward the row's plain mean.
void smoothRowToMean16(uint8_t* row, int32_t width, float f);
// Only nearly empty pixels (0 < opacity < 0.00391) toward the row's mean.
void smoothRowToMeanFloat(float* row, int32_t width, float f);
// Every present pixel toward the mean of the `window` pixels around it
// (circularly along the row), stored truncated.
void smoothRowToMeanHalf(half* row, int32_t width, int32_t window, float f);

// The weighted forms: nearly empty pixels take the full pull, the others a
// pull of min(s, 1) x (1 - f).
void smoothRowToMeanWeighted16(uint8_t* row, int32_t width, float f, float s);
void smoothRowToMeanWeightedFloat(float* row, int32_t width, float f, float s);
void smoothRowToMeanWeightedHalf(half* row, int32_t width, float f, float s);

} // namespace vdr
