// Half destinations from RGBA8 sources: the corrected and the plain selector.

#include "render/renderin/RenderInFloatBody.h"

namespace vdr::renderin {

// 32 corrected and 24 plain kernels; the corrected hdrWeight kernels of the
// two opaque groups are listed once with and once without fade and behave
// alike.
KORVANE_RENDERIN_DEFINE_SET(Half, Rgba8, HalfBody<Rgba8Source>, KORVANE_RENDERIN_TWO_SELECTORS, 56, 2)

} // namespace vdr::renderin
