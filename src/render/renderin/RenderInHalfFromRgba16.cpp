// Half destinations from RGBA16 (and 8192) sources: the corrected and the plain selector.

#include "render/renderin/RenderInFloatBody.h"

namespace vdr::renderin {

// 30 corrected and 24 plain kernels.
KORVANE_RENDERIN_DEFINE_SET(Half, Rgba16, HalfBody<Rgba16Source>, KORVANE_RENDERIN_TWO_SELECTORS, 54, 0)

} // namespace vdr::renderin
