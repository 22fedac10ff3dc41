#pragma once

// Constant data of the interpolation kernels: the out-of-range pixels, the
// Lanczos weight tables and the square-root table of half values. All of it
// is complete before main runs and never written afterwards.

#include <cstdint>

namespace vdr {

// The white, empty pixel every kernel writes when it has no sample, one row
// of 16 copies per pixel type (memory order B, G, R, fourth). Kernels copy
// the first pixel; the skip-empty cubic reads a whole row as the taps of a
// row outside the image.
alignas(16) extern const uint8_t outOfRangePixelRGBA8[16][4];
alignas(16) extern const uint16_t outOfRangePixelRGBA16[16][4];
alignas(16) extern const uint16_t outOfRangePixelRGBAHalf[16][4]; // half bits: 1, 1, 1, 0
alignas(16) extern const float outOfRangePixelRGBAFloat[16][4];

// Lanczos weights of order a: 1024 rows of 2a single-precision weights, row r
// for the sub-position r / 1024, entry m weighting the tap at offset
// m - (a - 1); every row sums to 1 up to rounding.
inline constexpr int lanczosRows = 1024;
extern const float* const lanczos2Weights; // 1024 x 4
extern const float* const lanczos3Weights; // 1024 x 6
extern const float* const lanczos4Weights; // 1024 x 8
extern const float* const lanczos8Weights; // 1024 x 16

// The weight table of order 2, 3, 4 or 8 (null for any other order).
const float* lanczosWeights(int order);

// Indexed by the bits of a half: the correctly rounded square root for a
// value with the sign bit clear (+0 gives 0, +infinity gives +infinity), the
// value itself for one with the sign bit set, NaN for every NaN pattern.
// The square-root-domain kernels read their half taps through it.
extern const float* const halfSqrtTable;
// The same table under the name the lower levels use.
extern const float* const halfToSqrtFloatTable;

} // namespace vdr
