// RGBA16 and 8192 destinations from float sources: the four selectors by
// correct and range15.

#include "render/renderin/RenderInRgba16Body.h"

namespace vdr::renderin {

template <bool Range15>
using Rgba16FromFloatBody = Rgba16Body<FloatSource, Range15>;

KORVANE_RENDERIN_DEFINE_SET(Rgba16, Float, Rgba16FromFloatBody, KORVANE_RENDERIN_FOUR_SELECTORS,
                            kRgba16FromFloatingListed, kRgba16FromFloatingTwins)

} // namespace vdr::renderin
