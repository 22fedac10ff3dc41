// The collapse kernels of the fusion blender's final pass: one coarse row
// expanded into the two fine rows it completes and added to their Laplacian
// values (empty pixels marked first, or companded), or written over them;
// at the level a reduced-size preview asks for, the pixel just written is
// tone mapped.

#include <algorithm>
#include <cstring>

#include "color/PostProcessTonemap.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/FmbBlendHDRPixels.h"
#include "render/blend/FmbHDRHelper.h"
#include "render/blend/LevelAccess.h"
#include "render/blend/LevelStores.h"
#include "render/blend/StripeRows.h"

namespace KvRenderer {

namespace {

using vdr::GPixelF;

// The expanded colour of a 16-bit level: rounded half up, single-precision
// reciprocal, truncated.
inline int32_t expanded16(const GPixelF& s, int c) { return int32_t((s.sum[c] + s.weight / 2.0f) * (1.0f / s.weight)); }

// The expansion Σ / W (approximate reciprocal) with opacity 1; false
// without weight.
inline bool expandedOpaque(const GPixelF& s, float* v)
{
    if (vdr::noWeight(s.weight))
        return false;
    const float r = vdr::approxReciprocal(s.weight);
    for (int c = 0; c < 3; ++c)
        v[c] = s.sum[c] * r;
    v[3] = 1.0f;
    return true;
}

template <class Traits>
struct CollapseOps;

template <>
struct CollapseOps<vdr::Level15> {
    static constexpr bool tonemaps = false;
    static void add(uint8_t* p, const GPixelF& s, float, bool mark)
    {
        if (mark)
            vdr::joinStore15<4>(p, s, false);
        else
            vdr::joinStore15<1>(p, s, false);
    }
    static void fill(uint8_t* p, const GPixelF& s)
    {
        if (!(s.weight > 0.0f))
            return;
        for (int c = 0; c < 3; ++c)
            vdr::store16(p, c, uint16_t(std::clamp(expanded16(s, c), 0, 32767)));
    }
    static void compand(uint8_t* p) { vdr::compandEmpty16(p); }
    static void tonemap(uint8_t*, const vdr::hdr::PostProcessTonemap*, FmbBlendHDR::PixelTonemap) {}
};

template <>
struct CollapseOps<vdr::LevelHalf> {
    static constexpr bool tonemaps = true;
    static void add(uint8_t* p, const GPixelF& s, float scale, bool mark)
    {
        const float factor[4] = {scale, scale, scale, 1.0f};
        vdr::half pixel[4];
        std::memcpy(pixel, p, 8);
        if (mark)
            vdr::normalizeWeightedAddFillHalf(pixel, s, factor);
        else
            vdr::normalizeWeightedAddHalf(pixel, s, factor);
        std::memcpy(p, pixel, 8);
    }
    static void fill(uint8_t* p, const GPixelF& s)
    {
        float v[4];
        if (!expandedOpaque(s, v))
            return;
        vdr::half h[4];
        vdr::floatRgbaToHalf(v, h);
        std::memcpy(p, h, 8);
    }
    static void compand(uint8_t* p) { vdr::compandEmptyHalf(p); }
    static void tonemap(uint8_t* p, const vdr::hdr::PostProcessTonemap* t, FmbBlendHDR::PixelTonemap op)
    {
        FmbBlendHDR::tonemapHalfPixel(p, t, op);
    }
};

template <>
struct CollapseOps<vdr::LevelFloat> {
    static constexpr bool tonemaps = true;
    static void add(uint8_t* p, const GPixelF& s, float scale, bool mark)
    {
        float v[4];
        std::memcpy(v, p, 16);
        if (mark && !(v[3] > 0.0f)) {
            v[0] = v[1] = v[2] = 0.0f;
            v[3] = vdr::kFilledOpacityFloat;
        }
        if (!(v[3] > 0.0f))
            return;
        if (!vdr::noWeight(s.weight)) {
            const float r = vdr::approxReciprocal(s.weight);
            for (int c = 0; c < 3; ++c)
                v[c] = vdr::fromBlendDomain(vdr::toBlendDomain(s.sum[c] * r) + scale * v[c]);
        }
        std::memcpy(p, v, 16);
    }
    static void fill(uint8_t* p, const GPixelF& s)
    {
        float v[4];
        if (expandedOpaque(s, v))
            std::memcpy(p, v, 16);
    }
    static void compand(uint8_t* p) { vdr::compandEmptyFloat(p); }
    static void tonemap(uint8_t* p, const vdr::hdr::PostProcessTonemap* t, FmbBlendHDR::PixelTonemap op)
    {
        float v[4];
        std::memcpy(v, p, 16);
        op(t, v);
        std::memcpy(p, v, 16);
    }
};

enum class Collapse { Add, AddCompand, Fill };

template <class Traits, Collapse V>
void collapseRows(const FmbBlendHDR& blender, int32_t r, FmbHDRParams& params, const vdr::trect& chunk,
                  int32_t chunkIndex, int32_t levelIndex, float scale)
{
    using Ops = CollapseOps<Traits>;
    LaplaceLevelData& level = params.levels[size_t(levelIndex)];
    if (level.image == nullptr)
        return;
    const int32_t S = blender.options->startLevel;
    const int32_t mode = blender.options->hdrMode;
    bool tonemapped = false;
    if constexpr (Ops::tonemaps)
        tonemapped = S > 0 && (V == Collapse::Fill ? levelIndex + 1 == S : levelIndex == S) &&
                     blender.tonemap != nullptr && level.resultImage != nullptr;
    const FmbBlendHDR::PixelTonemap op = (mode == 2 || mode == 6) ? vdr::hdr::PostProcessTonemap::tonemapPixel
                                                                  : vdr::hdr::PostProcessTonemap::colorPixel;
    const int32_t fineRows[2] = {2 * r - 2, 2 * r - 1};
    LockedRow result[2];
    if (tonemapped)
        for (int i = 0; i < 2; ++i)
            if (fineRows[i] >= chunk.top && fineRows[i] < chunk.bottom && level.resultImage != level.image)
                result[i].lock(level.resultImage, fineRows[i], false);
    expandChunkRowAt<Traits>(r, level, chunk, chunkIndex, [&](int32_t row, int32_t x, uint8_t* p, const GPixelF& s) {
        bool usable = true;
        if constexpr (V == Collapse::Fill) {
            Ops::fill(p, s);
        } else if constexpr (V == Collapse::Add) {
            Ops::add(p, s, scale, true);
        } else {
            usable = Traits::present(p);
            if (usable)
                Ops::add(p, s, scale, false);
            else
                Ops::compand(p);
        }
        if (!tonemapped || !usable)
            return;
        // In the final collapse the result level is this level: the pixel
        // just written is the one tone mapped.
        const int i = row == fineRows[0] ? 0 : 1;
        uint8_t* target = level.resultImage == level.image ? p : result[i].get();
        if (target != nullptr)
            Ops::tonemap(level.resultImage == level.image ? p : target + size_t(x) * Traits::bytes, blender.tonemap,
                         op);
    });
}

using vdr::Level15;
using vdr::LevelFloat;
using vdr::LevelHalf;

// By variant (add, add with companding, expand only), then pixel type
// (16-bit, half, float).
constexpr FmbBlendHDR::CollapseKernel kCollapse[3][3] = {
    {collapseRows<Level15, Collapse::Add>, collapseRows<LevelHalf, Collapse::Add>,
     collapseRows<LevelFloat, Collapse::Add>},
    {collapseRows<Level15, Collapse::AddCompand>, collapseRows<LevelHalf, Collapse::AddCompand>,
     collapseRows<LevelFloat, Collapse::AddCompand>},
    {collapseRows<Level15, Collapse::Fill>, collapseRows<LevelHalf, Collapse::Fill>,
     collapseRows<LevelFloat, Collapse::Fill>},
};

} // namespace

void FmbBlendHDR::tonemapHalfPixel(uint8_t* pixel, const vdr::hdr::PostProcessTonemap* tonemap, PixelTonemap op)
{
    vdr::half h[4];
    std::memcpy(h, pixel, 8);
    float v[4];
    vdr::halfRgbaToFloat(h, v);
    op(tonemap, v);
    vdr::floatRgbaToHalf(v, h);
    std::memcpy(pixel, h, 8);
}

FmbBlendHDR::CollapseKernel FmbBlendHDR::collapseMember(int32_t variant, uint32_t pixelType)
{
    const int32_t type = pixelType == vdr::kPixelRgba15     ? 0
                         : pixelType == vdr::kPixelRgbaHalf ? 1
                         : pixelType == vdr::kPixelRgbaFloat ? 2
                                                             : -1;
    if (type < 0 || variant < 0 || variant > 2)
        return nullptr;
    return kCollapse[variant][type];
}

} // namespace KvRenderer
