#pragma once

// The detail-tile tool: selects tiles of the current overlap (Ctrl adds)
// and drags the selected tiles to change their displacement; a click into
// another overlap makes it current.

#include "view/tools/BaseMouseHandler.h"

namespace vdr {

class DetailsMouseHandler : public FlatViewTool {
public:
    using FlatViewTool::FlatViewTool;
    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override;
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override;

    bool dragging = false;
    bool moved = false;
    int32_t pressedTile = -1;

private:
    // The first tile of pair i holding the panorama point, -1 none.
    int32_t tileAt(int32_t i, int32_t px, int32_t py) const;
    bool tileHolds(int32_t i, int32_t tile, int32_t px, int32_t py) const;
    bool inOtherOverlap(int32_t current, int32_t px, int32_t py, int32_t* which) const;
};

} // namespace vdr
