// Half destinations from float sources: the corrected and the plain selector.

#include "render/renderin/RenderInFloatBody.h"

namespace vdr::renderin {

// 31 corrected and 24 plain kernels; the corrected hdrWeight kernel of the
// background and opaque group is listed once with and once without fade and
// behaves alike.
KORVANE_RENDERIN_DEFINE_SET(Half, Float, HalfBody<FloatSource>, KORVANE_RENDERIN_TWO_SELECTORS, 55, 1)

} // namespace vdr::renderin
