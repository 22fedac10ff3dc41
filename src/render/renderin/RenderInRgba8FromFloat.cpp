// RGBA8 destinations from float sources: the corrected and the plain selector.

#include "render/renderin/RenderInRgba8Body.h"

namespace vdr::renderin {

// 30 corrected and 24 plain kernels.
KORVANE_RENDERIN_DEFINE_SET(Rgba8, Float, Rgba8Body<FloatSource>, KORVANE_RENDERIN_TWO_SELECTORS, 54, 0)

} // namespace vdr::renderin
