#include "view/ImageRowLayout.h"

#include <algorithm>

#include "image/PanoImage.h"
#include "panorama/PanoramaBase.h"
#include "view/ViewState.h"

namespace vdr {

void layoutImageRow(trect& total, trect* rects, PanoramaBase* panorama, ViewState& view)
{
    total = trect{0, 0, 0, 4};
    if (!panorama)
        return;
    int32_t w = 0, h = 0;
    // Refreshes the panorama's cached canvas size, which the scroll range
    // reads next to this layout.
    panorama->canvasSize(w, h);
    const int32_t hScroll = -view.panoToScreenX(0);
    const int32_t vScroll = -view.panoToScreenY(0);
    double x = 4.0;
    int32_t maxBottom = 0;
    for (size_t i = 0; i < panorama->images.size(); ++i) {
        const InputImage* image = panorama->images[i];
        const PanoImage* work = image ? image->workImage.get() : nullptr;
        const double width = work ? view.scaleLength(work->width) : 0.0;
        const double height = work ? view.scaleLength(work->height) : 0.0;
        if (rects)
            rects[i] = trect{int32_t(x) - hScroll, 4 - vScroll, int32_t(width + x) - hScroll,
                             int32_t(height + 4.0) - vScroll};
        maxBottom = std::max(maxBottom, int32_t(height + 4.0));
        x = double(int32_t(width + x) + 16);
    }
    total = trect{0, 0, std::max(int32_t(x) - 12, 0), maxBottom + 4};
}

} // namespace vdr
