// Float destinations from half sources: the corrected and the plain selector.

#include "render/renderin/RenderInFloatBody.h"

namespace vdr::renderin {

// 37 corrected and 30 plain kernels (the plain selector borrows the eight
// corrected hdrWeight kernels); seven corrected and six plain ones are listed
// once with and once without fade under opaque and behave alike.
KORVANE_RENDERIN_DEFINE_SET(Float, Half, FloatBody<HalfSource>, KORVANE_RENDERIN_TWO_SELECTORS, 67, 13)

} // namespace vdr::renderin
