// Float destinations from RGBA16 (and 8192) sources: the corrected and the plain selector.

#include "render/renderin/RenderInFloatBody.h"

namespace vdr::renderin {

// 37 corrected and 26 plain kernels; seven corrected and two plain ones are
// listed once with and once without fade under opaque and behave alike.
KORVANE_RENDERIN_DEFINE_SET(Float, Rgba16, FloatBody<Rgba16Source>, KORVANE_RENDERIN_TWO_SELECTORS, 63, 9)

} // namespace vdr::renderin
