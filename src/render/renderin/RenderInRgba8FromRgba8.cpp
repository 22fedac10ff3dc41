// RGBA8 destinations from RGBA8 sources: the corrected and the plain selector.

#include "render/renderin/RenderInRgba8Body.h"

namespace vdr::renderin {

// 30 corrected kernels and 24 plain ones; the plain selector borrows the
// corrected hdrWeight column.
KORVANE_RENDERIN_DEFINE_SET(Rgba8, Rgba8, Rgba8Body<Rgba8Source>, KORVANE_RENDERIN_TWO_SELECTORS, 54, 0)

} // namespace vdr::renderin
