#pragma once

// The selection axes of the render-in kernels and the selector tables the
// dispatcher reads. Light on purpose: the dispatcher and the tests include
// it without the kernel bodies.

#include <cstdint>

#include "render/renderin/RenderPath.h"

// F(name, background, opaque, fade) in selector order. A group with opaque
// ignores fade, so opaque requests with and without fade share a group.
#define KORVANE_RENDERIN_FLAG_GROUPS(F)          \
    F(BackgroundOpaque, true, true, false)       \
    F(BackgroundFade, true, false, true)         \
    F(Background, true, false, false)            \
    F(Opaque, false, true, false)                \
    F(Fade, false, false, true)                  \
    F(Plain, false, false, false)

// W(name) in selector order.
#define KORVANE_RENDERIN_WEIGHT_GROUPS(W) \
    W(FusionWeight)                       \
    W(HdrWeight)                          \
    W(Bracketed)                          \
    W(MaskLocked)                         \
    W(Single)

// P(destinationWord, sourceWord) for every (destination, source) pair that
// has kernels; each pair's unit defines renderInSelectors<dest>From<source>.
// A new destination adds its four rows here.
#define KORVANE_RENDERIN_PAIRS(P) \
    P(Rgba8, Rgba8)               \
    P(Rgba8, Rgba16)              \
    P(Rgba8, Half)                \
    P(Rgba8, Float)

namespace vdr::renderin {

enum class FlagGroup : int {
#define KORVANE_RENDERIN_ENUM_(name, ...) name,
    KORVANE_RENDERIN_FLAG_GROUPS(KORVANE_RENDERIN_ENUM_)
};
enum class WeightGroup : int { KORVANE_RENDERIN_WEIGHT_GROUPS(KORVANE_RENDERIN_ENUM_) };
#undef KORVANE_RENDERIN_ENUM_

#define KORVANE_RENDERIN_COUNT_(...) +1
inline constexpr int kFlagGroupCount = 0 KORVANE_RENDERIN_FLAG_GROUPS(KORVANE_RENDERIN_COUNT_);
inline constexpr int kWeightGroupCount = 0 KORVANE_RENDERIN_WEIGHT_GROUPS(KORVANE_RENDERIN_COUNT_);
#undef KORVANE_RENDERIN_COUNT_
static_assert(kFlagGroupCount == 6 && kWeightGroupCount == 5, "every selector offers 30 variants");

struct FlagGroupTraits {
    bool background;
    bool opaque;
    bool fade;
};
inline constexpr FlagGroupTraits kFlagGroupTraits[kFlagGroupCount] = {
#define KORVANE_RENDERIN_TRAITS_(name, bg, op, fd) {bg, op, fd},
    KORVANE_RENDERIN_FLAG_GROUPS(KORVANE_RENDERIN_TRAITS_)
#undef KORVANE_RENDERIN_TRAITS_
};

// The flag group of a request, tested in selector order.
constexpr FlagGroup flagGroupOf(bool background, bool opaque, bool fade)
{
    if (background)
        return opaque ? FlagGroup::BackgroundOpaque : (fade ? FlagGroup::BackgroundFade : FlagGroup::Background);
    return opaque ? FlagGroup::Opaque : (fade ? FlagGroup::Fade : FlagGroup::Plain);
}

// 1 fusion, 2 HDR, 3 bracketed, 4..6 mask locked, anything else single.
constexpr WeightGroup weightGroupOf(int32_t weightMode)
{
    switch (weightMode) {
    case 1:
        return WeightGroup::FusionWeight;
    case 2:
        return WeightGroup::HdrWeight;
    case 3:
        return WeightGroup::Bracketed;
    case 4:
    case 5:
    case 6:
        return WeightGroup::MaskLocked;
    default:
        return WeightGroup::Single;
    }
}

// One selector: a kernel per (flag group, weight group).
struct RenderInSelector {
    RenderInKernel cells[kFlagGroupCount][kWeightGroupCount];

    constexpr RenderInKernel at(FlagGroup f, WeightGroup w) const { return cells[int(f)][int(w)]; }
};

// The selectors of one (destination, source) pair by [correct][range15];
// destinations that ignore range15 hold the same selector in both.
struct RenderInSelectorSet {
    const RenderInSelector* selectors[2][2];
};

#define KORVANE_RENDERIN_DECLARE_SET_(dest, source) \
    extern const RenderInSelectorSet renderInSelectors##dest##From##source;
KORVANE_RENDERIN_PAIRS(KORVANE_RENDERIN_DECLARE_SET_)
#undef KORVANE_RENDERIN_DECLARE_SET_

} // namespace vdr::renderin
