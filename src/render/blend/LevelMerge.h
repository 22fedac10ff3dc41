#pragma once

// Pixel merges of pyramid levels: a level of one image merged into the
// accumulated level of the result, by opacity (the more opaque pixel wins,
// with a transition as steep as the level's sharpness) or under a blend
// mask; the per-level sharpness table, the exposure-fusion weight of a
// colour, the fused detail of a half pixel, and the tuning values behind
// them.

#include <array>
#include <atomic>
#include <cstdint>

#include "render/blend/BlendPixels.h"

namespace KvRenderer {
struct LaplaceLevelData;
}

namespace vdr {

// Process-wide tuning values. The developer console writes them on the GUI
// thread while a preview may read them on another: relaxed atomics, read
// once per use.
struct FusionTuning {
    std::atomic<float> sigma{0.2f};      // width of the well-exposedness curve
    std::atomic<float> exposure{1.0f};   // factor of the well-exposedness term
    std::atomic<float> saturation{0.5f}; // factor of the colour-spread term
    std::atomic<float> contrast{0.5f};   // factor of the detail difference term
};
struct SharpnessTuning {
    std::atomic<float> feather;
    std::atomic<float> factor;
    std::atomic<float> limit;
};
extern FusionTuning fusionTuning;
extern SharpnessTuning plainSharpness;    // 50, 1, 0.3
extern SharpnessTuning adaptiveSharpness; // 50, 1, 0.2

// Merges of one level pixel `src` into the accumulated `dst` (both in the
// level's pixel type); the mask merges take the pixel's column and row.
void mergeLevelPixelByAlpha16(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec);
void mergeLevelPixelByAlphaHalf(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec);
void mergeLevelPixelByAlphaFloat(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec);
void mergeLevelPixelByMask16(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec, int32_t x,
                             int32_t y);
void mergeLevelPixelByMaskHalf(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec, int32_t x,
                               int32_t y);
void mergeLevelPixelByMaskFloat(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec, int32_t x,
                                int32_t y);

// Sharpness of levels 0 .. 17 (a level from 17 on takes entry 17): from
// feather + limit at level 0 falling geometrically to the limit at level
// levelCount. Returned by value.
std::array<float, 18> levelSharpnessTable(int32_t levelCount, bool adaptive);

// Exposure-fusion weight of a linear colour.
float fusionWeight(float b, float g, float r);

// The pixel's colour becomes the fused detail T(A) - T(B) of itself (A)
// against the expanded coarser value (B), each a weighted mean of three tone
// variants. Nothing for an expanded weight of 0 or NaN.
void fusionDetailHalf(half* pixel, const WeightedPixelSum& expanded);

} // namespace vdr
