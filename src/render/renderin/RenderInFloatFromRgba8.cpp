// Float destinations from RGBA8 sources: the corrected and the plain selector.

#include "render/renderin/RenderInFloatBody.h"

namespace vdr::renderin {

// 35 corrected and 30 plain kernels. Listed twins share one instance: with
// opaque the fade makes no difference (five among the corrected kernels,
// six among the plain ones).
KORVANE_RENDERIN_DEFINE_SET(Float, Rgba8, FloatBody<Rgba8Source>, KORVANE_RENDERIN_TWO_SELECTORS, 65, 11)

} // namespace vdr::renderin
