#pragma once

// The overlap alignment tool of single-row panoramas: the user drags the
// right image of the current overlap to correct its overlap width and
// vertical offset, or clicks another overlap to make it current.

#include "view/tools/BaseMouseHandler.h"

namespace vdr {

namespace singlerow {
class PanoramaSingleRow;
}

class AlignMouseHandler : public FlatViewTool {
public:
    using FlatViewTool::FlatViewTool;
    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override;
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override;

    // Whether the overlap of images i and i + 1 holds the panorama point
    // (bounds inclusive); false for a pair outside the list.
    bool overlapHolds(int32_t i, int32_t px, int32_t py) const;

    bool dragging = false;

private:
    singlerow::PanoramaSingleRow* single() const;
    // The current overlap, or -1 when there is none.
    int32_t currentOverlap() const;
    int32_t pairCount() const;
};

} // namespace vdr
