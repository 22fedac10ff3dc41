// Float destinations from float sources: the corrected and the plain selector.

#include "render/renderin/RenderInFloatBody.h"

namespace vdr::renderin {

// 38 corrected and 28 plain kernels; eight corrected and four plain ones are
// listed once with and once without fade under opaque and behave alike.
KORVANE_RENDERIN_DEFINE_SET(Float, Float, FloatBody<FloatSource>, KORVANE_RENDERIN_TWO_SELECTORS, 66, 12)

} // namespace vdr::renderin
