#pragma once

// The tool of the modes without editing: drags the view with the left
// button and shows the pan and tilt under the pointer.

#include "view/tools/BaseMouseHandler.h"

namespace vdr {

class ScrollMouseHandler : public FlatViewTool {
public:
    using FlatViewTool::FlatViewTool;
    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override;
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override;

    // The status text for the panorama point (px, py): empty in document
    // mode, "pan: -, tilt: -" outside the panorama.
    std::wstring angleText(int32_t px, int32_t py) const;
};

} // namespace vdr
