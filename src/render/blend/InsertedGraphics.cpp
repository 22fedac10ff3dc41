#include "render/blend/InsertedGraphics.h"

namespace vdr {

// The list of graphics and their placements belongs to the panorama; until
// it holds any, there is nothing to draw.
void InsertedGraphics::renderInto(RenderDestination&, int32_t, int32_t, int32_t, bool, const PanoramaProjection&,
                                  const trect&, bool, bool)
{
}

} // namespace vdr

namespace vdr {

// Graphics carry no placement of their own yet, so there is nothing to
// place for any geometry.
void InsertedGraphics::setOutputGeometry(double, double, double, double, int32_t) {}

} // namespace vdr
