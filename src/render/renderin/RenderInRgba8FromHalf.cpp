// RGBA8 destinations from half sources: the corrected and the plain selector.

#include "render/renderin/RenderInRgba8Body.h"

namespace vdr::renderin {

// 32 corrected and 26 plain kernels; in the two opaque groups the corrected
// hdrWeight and the plain fusionWeight kernels are listed once with and once
// without fade and behave alike.
KORVANE_RENDERIN_DEFINE_SET(Rgba8, Half, Rgba8Body<HalfSource>, KORVANE_RENDERIN_TWO_SELECTORS, 58, 4)

} // namespace vdr::renderin
