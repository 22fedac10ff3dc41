#pragma once

// Per-pixel merges and fourth-channel helpers of the render-in kernels. None
// keeps state; all work on caller-owned pixels and may run on many workers
// at once. Halves are stored through the foundation's truncating conversion,
// so the processor path (F16C or tables) is the one cpuFeatureFlags selects.

#include <cstdint>

#include "image/PixelTypes.h"

namespace vdr {

// RGBA8 merge by the difference of the fourth bytes: a clearly more opaque
// source replaces the target, a clearly more transparent one is dropped, and
// between the two they mix in proportion to the difference.
void blendPreviewPixel(const uint8_t* source, uint8_t* target);

// RGBA16 merge of the feather blend mode, by transparency levels of 256.
void featherMerge16(const uint16_t* source, uint16_t* destination);

// A half opacity is usable when it is positive, finite and not NaN.
constexpr bool halfOpacityUsable(half h)
{
    return (h.bits & 0x8000u) == 0 && (h.bits & 0x7FFFu) != 0 && (h.bits & 0x7C00u) != 0x7C00u;
}

// Half merges of the feather and average blend modes.
void featherMergeHalf(const half* source, half* destination);
void averageMergeHalf(const half* source, half* destination);

// Opacity x (1 - f) when the opacity is 0 or more; colour untouched.
void scaleAlphaHalf(float f, half* pixel);

// B, G, R as halves; the opacity of `out` is not written.
void storeRgbAsHalf(const float* bgr, half* out);

// Writes only the opacity of `out`, from the 16-bit transparency.
void opacity16ToHalf(const uint16_t* source, half* out);

} // namespace vdr
