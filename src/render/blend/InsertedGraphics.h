#pragma once

// The project's inserted graphics (logos, zenith and nadir images) with
// their placements, as the blenders see them: something that draws itself
// into a finished result.

#include <cstdint>

#include "image/Geometry.h"
#include "render/PanoramaProjection.h"

namespace vdr {

class RenderDestination;

class InsertedGraphics {
public:
    // Draws every graphic into `destination` at its placement in the output
    // projection `section`, limited to `area`. The blenders pass drawing
    // mode 2, `fullImage` true and `preview` false.
    void renderInto(RenderDestination& destination, int32_t mode, int32_t width, int32_t height, bool fullImage,
                    const PanoramaProjection& section, const trect& area, bool wrap, bool preview);
};

} // namespace vdr
