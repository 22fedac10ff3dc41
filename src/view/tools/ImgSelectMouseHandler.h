#pragma once

// The image-selection tool: click, Ctrl toggle and Shift range selection in
// the row of image thumbnails, and reordering the selected images by
// dragging them to a gap.

#include <vector>

#include "image/Geometry.h"
#include "view/tools/BaseMouseHandler.h"

namespace vdr {

class DocumentModeController;

class ImgSelectMouseHandler : public FlatViewTool {
public:
    using FlatViewTool::FlatViewTool;
    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override;
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override;
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override;

private:
    // The row's image rectangles in viewport pixels.
    std::vector<trect> layout() const;
    DocumentModeController* controller() const;
    // Hands a changed selection on to the workflow panel and the image
    // manager.
    void selectionChanged() const;
};

} // namespace vdr
