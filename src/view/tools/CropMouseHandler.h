#pragma once

// The crop tool of single-row panoramas: moves each edge of the crop
// rectangle, turns it by its corners and, for a stitched full circle,
// moves the start column instead of offering the corners.

#include "view/tools/BaseMouseHandler.h"

namespace vdr {

namespace singlerow {
class PanoramaSingleRow;
}

class CropMouseHandler : public FlatViewTool {
public:
    using FlatViewTool::FlatViewTool;
    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override;
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override;

    // What a drag moves.
    enum DragMode : int32_t {
        DragNone = 0,
        DragTop = 1,
        DragRight = 2,
        DragBottom = 3,
        DragLeft = 4,
        DragTopLeft = 5,
        DragBottomLeft = 6,
        DragTopRight = 7,
        DragBottomRight = 8,
    };
    int32_t dragMode = DragNone;

    // Which edges the panorama point lies on.
    struct Hits {
        bool top = false;
        bool bottom = false;
        bool left = false;
        bool right = false;
        bool startLine = false;
        // The left edge's abscissa at the point's row.
        int32_t leftX = 0;
    };
    Hits hitsAt(int32_t px, int32_t py) const;
    // A full circle that is not an imported panorama: the start column is
    // moved instead of the corners.
    bool shiftMode() const;

private:
    singlerow::PanoramaSingleRow* single() const;
    // For an imported panorama the pan and tilt range is fitted to the
    // crop again.
    void refitImported() const;
};

} // namespace vdr
