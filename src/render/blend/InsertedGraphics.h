#pragma once

// The project's inserted graphics (logos, zenith and nadir images) with
// their placements, as the blenders see them: something that draws itself
// into a finished result.

#include <cstdint>
#include <memory>
#include <vector>

#include "image/Geometry.h"
#include "render/PanoramaProjection.h"

namespace vdr {

class RenderDestination;

// One inserted graphic; its fields come with the graphics tools.
struct InsertedGraphic {
    virtual ~InsertedGraphic() = default;
};

class InsertedGraphics {
public:
    // Deletes every item.
    void clear() { items.clear(); }
    // Places every graphic for the output geometry (degrees) before a
    // render; nothing to do without items.
    void setOutputGeometry(double panMin, double panMax, double tiltMin, double tiltMax, int32_t projection);

    // Draws every graphic into `destination` at its placement in the output
    // projection `section`, limited to `area`. The blenders pass drawing
    // mode 2, `fullImage` true and `preview` false.
    void renderInto(RenderDestination& destination, int32_t mode, int32_t width, int32_t height, bool fullImage,
                    const PanoramaProjection& section, const trect& area, bool wrap, bool preview);

    std::vector<std::unique_ptr<InsertedGraphic>> items;
    bool enabled = true;
    int32_t currentIndex = -1;
};

} // namespace vdr
