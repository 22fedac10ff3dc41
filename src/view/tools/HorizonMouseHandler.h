#pragma once

// The horizon tool of single-row panoramas: the user drags a horizontal
// line to where the horizon lies.

#include "view/tools/BaseMouseHandler.h"

namespace vdr {

namespace singlerow {
class PanoramaSingleRow;
}

class HorizonMouseHandler : public FlatViewTool {
public:
    using FlatViewTool::FlatViewTool;
    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override;
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override;

private:
    singlerow::PanoramaSingleRow* single() const;
    // Moves the horizon to viewport row y (while the horizon is marked as
    // set) and asks for the old and the new line to be repainted.
    void updateHorizon(int y, RepaintRect& rect);
};

} // namespace vdr
