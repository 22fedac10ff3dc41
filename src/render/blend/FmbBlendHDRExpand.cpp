// The expand-subtract kernels of the fusion blender's layer levels: one
// coarse row expanded into the two fine rows it completes, each usable fine
// pixel turned into its Laplacian, merged into the result level (merging
// group) and weighted by its contrast (fusion modes); empty fine pixels are
// companded so the level holds blend-domain values throughout.

#include <array>

#include "render/blend/FmbBlendHDR.h"
#include "render/blend/FmbBlendHDRPixels.h"
#include "render/blend/FmbHDRHelper.h"
#include "render/blend/LevelAccess.h"
#include "render/blend/LevelMerge.h"
#include "render/blend/LevelStores.h"
#include "render/blend/StripeRows.h"

namespace KvRenderer {

namespace {

template <class Traits>
struct ExpandOps;

template <>
struct ExpandOps<vdr::Level15> {
    static void laplace(uint8_t* p, const vdr::GPixelF& s, bool) { vdr::joinStore15<0>(p, s, false); }
    static void compand(uint8_t* p) { vdr::compandEmpty16(p); }
    static void contrast(const uint8_t* p, float* w, float f) { vdr::addContrastWeight16(p, w, f); }
    static void merge(const uint8_t* p, uint8_t* d, const LaplaceLevelData& l, int32_t x, int32_t y)
    {
        l.blendMask != nullptr ? vdr::mergeLevelPixelByMask16(p, d, l, x, y) : vdr::mergeLevelPixelByAlpha16(p, d, l);
    }
};

template <>
struct ExpandOps<vdr::LevelHalf> {
    static void laplace(uint8_t* p, const vdr::GPixelF& s, bool multiCurve)
    {
        vdr::half pixel[4];
        std::memcpy(pixel, p, 8);
        multiCurve ? vdr::fusionDetailHalf(pixel, s) : vdr::normalizeWeightedHalf(pixel, s);
        std::memcpy(p, pixel, 8);
    }
    static void compand(uint8_t* p) { vdr::compandEmptyHalf(p); }
    static void contrast(const uint8_t* p, float* w, float f) { vdr::addContrastWeightHalf(p, w, f); }
    static void merge(const uint8_t* p, uint8_t* d, const LaplaceLevelData& l, int32_t x, int32_t y)
    {
        l.blendMask != nullptr ? vdr::mergeLevelPixelByMaskHalf(p, d, l, x, y)
                               : vdr::mergeLevelPixelByAlphaHalf(p, d, l);
    }
};

template <>
struct ExpandOps<vdr::LevelFloat> {
    static void laplace(uint8_t* p, const vdr::GPixelF& s, bool) { vdr::joinStoreFloat<0>(p, s, false); }
    static void compand(uint8_t* p) { vdr::compandEmptyFloat(p); }
    static void contrast(const uint8_t* p, float* w, float f) { vdr::addContrastWeightFloat(p, w, f); }
    static void merge(const uint8_t* p, uint8_t* d, const LaplaceLevelData& l, int32_t x, int32_t y)
    {
        l.blendMask != nullptr ? vdr::mergeLevelPixelByMaskFloat(p, d, l, x, y)
                               : vdr::mergeLevelPixelByAlphaFloat(p, d, l);
    }
};

// Order inside a usable pixel: the Laplacian first, the merge reads it, the
// contrast weight is taken from it (the merge leaves it unchanged).
template <class Traits, bool Merge, bool Contrast, bool MultiCurve>
void expandSubtractRows(int32_t r, FmbHDRParams& params, const vdr::trect& chunk, int32_t chunkIndex,
                        int32_t levelIndex)
{
    using Ops = ExpandOps<Traits>;
    LaplaceLevelData& level = params.levels[size_t(levelIndex)];
    if (level.image == nullptr)
        return;
    const int32_t fineRows[2] = {2 * r - 2, 2 * r - 1};
    auto inChunk = [&](int32_t row) { return row >= chunk.top && row < chunk.bottom; };
    LockedRow result[2];
    if constexpr (Merge)
        for (int i = 0; i < 2; ++i)
            if (inChunk(fineRows[i]))
                result[i].lock(level.resultImage, fineRows[i], false);
    std::array<uint8_t*, 4> weightCache{};
    for (size_t k = 0; k < 4; ++k)
        weightCache[k] = level.weightRows[k].get();
    auto weightRow = [&](int32_t row) {
        return LevelRow(Contrast && inChunk(row) ? level.weightImage : nullptr, weightCache, level.firstRow,
                        level.relativeRows, Contrast && inChunk(row) ? row : kNoLevelRow, false);
    };
    LevelRow weights0 = weightRow(fineRows[0]);
    LevelRow weights1 = weightRow(fineRows[1]);
    uint8_t* weightRows[2] = {weights0.get(), weights1.get()};
    const float factor = level.contrastFactor;
    expandChunkRowAt<Traits>(r, level, chunk, chunkIndex,
                             [&](int32_t row, int32_t x, uint8_t* p, const vdr::GPixelF& sums) {
                                 const int i = row == fineRows[0] ? 0 : 1;
                                 if (!Traits::present(p)) {
                                     Ops::compand(p);
                                     return;
                                 }
                                 Ops::laplace(p, sums, MultiCurve);
                                 if constexpr (Merge) {
                                     if (uint8_t* d = result[i].get())
                                         Ops::merge(p, d + size_t(x) * Traits::bytes, level, x, row);
                                 }
                                 if constexpr (Contrast) {
                                     if (uint8_t* w = weightRows[i])
                                         Ops::contrast(p, reinterpret_cast<float*>(w) + x, factor);
                                 }
                             });
}

using vdr::Level15;
using vdr::LevelFloat;
using vdr::LevelHalf;

// The thirteen members: merging with contrast (16-bit, half, float), merging
// without (16-bit, half multi-curve, float, half), keeping with contrast and
// keeping without (16-bit, half, float).
constexpr FmbBlendHDR::ExpandSubtractKernel kMembers[13] = {
    expandSubtractRows<Level15, true, true, false>,   expandSubtractRows<LevelHalf, true, true, false>,
    expandSubtractRows<LevelFloat, true, true, false>, expandSubtractRows<Level15, true, false, false>,
    expandSubtractRows<LevelHalf, true, false, true>,  expandSubtractRows<LevelFloat, true, false, false>,
    expandSubtractRows<LevelHalf, true, false, false>, expandSubtractRows<Level15, false, true, false>,
    expandSubtractRows<LevelHalf, false, true, false>, expandSubtractRows<LevelFloat, false, true, false>,
    expandSubtractRows<Level15, false, false, false>,  expandSubtractRows<LevelHalf, false, false, false>,
    expandSubtractRows<LevelFloat, false, false, false>,
};

} // namespace

int32_t FmbBlendHDR::expandSubtractMemberIndex(int32_t kind, bool hasWeightImage, int32_t hdrMode,
                                               uint32_t pixelType)
{
    const int32_t type = pixelType == vdr::kPixelRgba15     ? 0
                         : pixelType == vdr::kPixelRgbaHalf ? 1
                         : pixelType == vdr::kPixelRgbaFloat ? 2
                                                             : -1;
    if (type < 0)
        return -1;
    const bool weights = hasWeightImage && (hdrMode == 1 || hdrMode == 3);
    if (kind == kLevelKindLayer) {
        if (weights)
            return 1 + type;
        if (type == 1)
            return hdrMode == 4 ? 5 : 7;
        return type == 0 ? 4 : 6;
    }
    return (weights ? 8 : 11) + type;
}

FmbBlendHDR::ExpandSubtractKernel FmbBlendHDR::expandSubtractMember(int32_t member)
{
    return member >= 1 && member <= 13 ? kMembers[member - 1] : nullptr;
}

} // namespace KvRenderer
