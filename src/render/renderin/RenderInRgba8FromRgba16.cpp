// RGBA8 destinations from RGBA16 (and 8192) sources: the corrected and the plain selector.

#include "render/renderin/RenderInRgba8Body.h"

namespace vdr::renderin {

// 30 corrected and 26 plain kernels; the plain fusionWeight kernels of the
// two opaque groups are listed once with and once without fade and behave
// alike.
KORVANE_RENDERIN_DEFINE_SET(Rgba8, Rgba16, Rgba8Body<Rgba16Source>, KORVANE_RENDERIN_TWO_SELECTORS, 56, 2)

} // namespace vdr::renderin
