#pragma once

// A document window's view state: the zoom step, the grid flag and the
// mapping between viewport and panorama pixels.
// Missing: the drag and interaction fields the edit tools use, the layout
// sizes of the other modes (view-state work); the content is the panorama's
// canvas.

#include <climits>
#include <cstdint>

namespace vdr {

class MDIChildWin;
class PanoramaBase;
class ProjectDocument;

inline constexpr int32_t kMinZoomStep = -6;
inline constexpr int32_t kMaxZoomStep = 15;

class ViewState {
public:
    ViewState(ProjectDocument* document, PanoramaBase* panorama, bool grid, int32_t indexA, int32_t indexB,
              int32_t zoomStep, MDIChildWin* window, int32_t dragX = INT32_MAX, int32_t dragY = INT32_MAX);

    // Accepts kMinZoomStep .. kMaxZoomStep and updates the scroll ranges;
    // false for any other step.
    bool setZoomStep(int32_t step);
    // One step nearer or farther; false at the end of the range.
    bool zoomIn();
    bool zoomOut();
    // The least reduction that fits the content's width into the viewport
    // (respectively its height into `height`); true when the step changed.
    bool zoomToFit();
    bool fitHeight(int32_t height);
    // The window's scroll ranges from the content size at the zoom step.
    void updateScrollRange();
    // Viewport pixels plus the scroll offset, in panorama pixels.
    int32_t screenToPanoX(int32_t x) const;
    int32_t screenToPanoY(int32_t y) const;

    // Panorama pixels to screen pixels at the zoom step (n > 0 reduces by
    // n + 1, n < 0 enlarges by 1 - n), and back.
    int32_t toScreen(int32_t panoramaPixels) const;
    int32_t toPanorama(int32_t screenPixels) const;

    ProjectDocument* document = nullptr;
    PanoramaBase* panorama = nullptr;
    MDIChildWin* window = nullptr;
    int32_t zoomStep = 0;
    bool grid = false;
    int32_t indexA = -1;
    int32_t indexB = -1;
    int32_t dragX = INT32_MAX;
    int32_t dragY = INT32_MAX;

private:
    bool fitInto(int32_t content, int32_t room);
};

} // namespace vdr
