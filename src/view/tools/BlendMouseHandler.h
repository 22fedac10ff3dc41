#pragma once

// The blend-zone tool: drags the left or right edge of the current
// overlap's blend range; the release blends the pair again.

#include "view/tools/BaseMouseHandler.h"

namespace vdr {

class BlendMouseHandler : public FlatViewTool {
public:
    using FlatViewTool::FlatViewTool;
    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override;
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override;

    bool dragStartEdge = false;
    bool dragEndEdge = false;
    bool changed = false;

private:
    // The blend zone of another pair than `current` holding the point.
    int32_t otherZoneAt(int32_t current, int32_t px, int32_t py) const;
    // The panorama columns left..right over the rows top..bottom as a
    // viewport rectangle.
    void screenRect(int32_t left, int32_t right, int32_t top, int32_t bottom, RepaintRect& rect) const;
};

} // namespace vdr
