#include "render/blend/InsertedGraphics.h"

namespace vdr {

// The list of graphics and their placements belongs to the panorama; until
// it holds any, there is nothing to draw.
void InsertedGraphics::renderInto(RenderDestination&, int32_t, int32_t, int32_t, bool, const PanoramaProjection&,
                                  const trect&, bool, bool)
{
}

} // namespace vdr
