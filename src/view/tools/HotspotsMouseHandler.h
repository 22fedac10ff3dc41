#pragma once

// The hotspot tool: places a new hotspot of the style the hotspot panel
// chose, draws free-form polygons point by point, selects, moves and
// resizes hotspots, and turns and scales bitmaps placed on the panorama.

#include <string>

#include "image/Geometry.h"
#include "view/tools/BaseMouseHandler.h"

namespace vdr {

struct HotspotEntry;
class HotspotSet;

class HotspotsMouseHandler : public FlatViewTool {
public:
    using FlatViewTool::FlatViewTool;
    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override;
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseDoubleClick(int x, int y, RepaintRect& rect) override;
    int focusOut(RepaintRect& rect) override;
    int leave(RepaintRect& rect) override;

    // The resize cursor across the edge of a document-mode bitmap of bw x bh
    // nearest its pixel (bx, by), turned by `rotation` degrees.
    static int32_t documentEdgeCursor(double bx, double by, double bw, double bh, double rotation);

    int32_t resizeHandle = -1;
    bool dragging = false;
    int32_t zone = 0;
    double pressX = 2147483647.0;
    double pressY = 2147483647.0;
    double pressScale = 0.0;
    double pressRotation = 0.0;
    double pressBitmapX = -1.0;
    double pressBitmapY = -1.0;
    int32_t pendingKind = -1;
    std::wstring pendingName;
    int32_t pendingAnchor[2] = {-1, -1};
    int32_t placeFlag = 0;

private:
    HotspotSet* set() const;
    void panoramaSize(int32_t& w, int32_t& h) const;
    // 2 cylindrical, 4 spherical, 512 document mode.
    int32_t outputKind() const;
    double viewScale() const;
    HotspotEntry* hitAt(int32_t px, int32_t py, double& bx, double& by) const;
    // The entry's extent as a viewport rectangle (empty for none).
    trect extentOf(const HotspotEntry* entry) const;
    // The handle of the current polygon within the grab tolerance, -1 none.
    int32_t handleAt(int32_t px, int32_t py) const;
    // The XOR line of the canvas between two normalised points.
    void xorLine(double x0, double y0, double x1, double y1) const;
    void clearPending();
    // Ends the drawing of the current polygon, erasing it when it has
    // fewer than two points.
    void endDrawing();
};

} // namespace vdr
