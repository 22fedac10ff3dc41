#pragma once

// The exposure tool: a click on an image makes it the exposure panel's
// image.

#include "view/tools/BaseMouseHandler.h"

namespace vdr {

class BrightMouseHandler : public FlatViewTool {
public:
    using FlatViewTool::FlatViewTool;
    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override;
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override;

    // The first image whose placed rectangle holds the panorama point (edges
    // inclusive), the current one first; -1 none.
    int32_t imageAt(int32_t px, int32_t py) const;
};

} // namespace vdr
