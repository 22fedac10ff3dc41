#pragma once

// The graphics tool: selects an inserted graphic by clicking it, moves it,
// resizes it by its edges and turns it by its corners; the right button
// pans the view.

#include "view/tools/BaseMouseHandler.h"

namespace vdr {

struct InsertedGraphic;
class InsertedGraphics;

class GraphicsMouseHandler : public FlatViewTool {
public:
    using FlatViewTool::FlatViewTool;
    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override;
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override;

    // The resize cursor across the edge of a flat graphic nearest its pixel
    // (px, py), by the direction the edge runs in the view; 4 without image.
    int32_t flatEdgeCursor(const InsertedGraphic& graphic, double px, double py) const;

    bool dragging = false;
    int32_t zone = 0;
    double pressPitch = -1.0;
    double pressYaw = -1.0;
    double pressRotation = 0.0;
    double pressSize = 0.0;
    double pressGraphicX = 0.0;
    double pressGraphicY = 0.0;

private:
    InsertedGraphics* graphics() const;
    int32_t currentGraphic() const;
    bool spherical() const;
    void panoramaSize(int32_t& w, int32_t& h) const;
    void viewportSize(int32_t& w, int32_t& h) const;
    // The graphic under the viewport point and the point in its pixels; -1
    // none.
    int32_t graphicAt(int x, int y, double& gx, double& gy) const;
    // A drag on a projected graphic: its direction from inside, its field
    // of view by an edge, its roll by a corner. True when it changed.
    bool editProjected(InsertedGraphic& entry, int x, int y);
    // The cursor for a point of graphic i in zone z.
    int32_t zoneCursor(int32_t i, int32_t z, double gx, double gy, bool mapped) const;
};

} // namespace vdr
