// RGBA16 and 8192 destinations from half-float sources: the four selectors by
// correct and range15.

#include "render/renderin/RenderInRgba16Body.h"

namespace vdr::renderin {

template <bool Range15>
using Rgba16FromHalfBody = Rgba16Body<HalfSource, Range15>;

KORVANE_RENDERIN_DEFINE_SET(Rgba16, Half, Rgba16FromHalfBody, KORVANE_RENDERIN_FOUR_SELECTORS,
                            kRgba16FromFloatingListed, kRgba16FromFloatingTwins)

} // namespace vdr::renderin
