// RGBA16 and 8192 destinations from RGBA8 sources: the four selectors by
// correct and range15.

#include "render/renderin/RenderInRgba16Body.h"

namespace vdr::renderin {

template <bool Range15>
using Rgba16FromRgba8Body = Rgba16Body<Rgba8Source, Range15>;

KORVANE_RENDERIN_DEFINE_SET(Rgba16, Rgba8, Rgba16FromRgba8Body, KORVANE_RENDERIN_FOUR_SELECTORS,
                            kRgba16FromIntegerListed, kRgba16FromIntegerTwins)

} // namespace vdr::renderin
