#pragma once

// A document window's view state: the zoom step of the flat document view
// and the conversions between screen pixels (of the scrolled canvas) and
// panorama pixels (of the document canvas), with the drag and hover fields
// the mouse tools write and the renderers read.
//
// The state owns no scroll bars: it reads and sets scroll values and
// extents through the callback table's scroll-bar entry, passing its
// window, and reads the viewport size of the window's scroll area.

#include <climits>
#include <cstdint>

#include "image/Geometry.h"

namespace vdr {

class MDIChildWin;
class PanoImage;
class PanoramaBase;
class ProjectDocument;
struct HotspotEntry;
struct InsertedGraphic;

namespace singlerow {
class PairDetails;
struct DetailTile;
} // namespace singlerow

inline constexpr int32_t kMinZoomStep = -6;
inline constexpr int32_t kMaxZoomStep = 15;

class ViewState {
public:
    // The panorama is the document's; hoveredImage and insertIndex are the
    // two index fields (-1 none), the drag position INT32_MAX for none.
    ViewState(ProjectDocument* document, PanoramaBase* panorama, bool showGrid, int32_t hoveredImage,
              int32_t insertIndex, int32_t zoomStep, MDIChildWin* window, int32_t dragX = INT32_MAX,
              int32_t dragY = INT32_MAX);

    // Screen pixels plus the scroll value, in panorama pixels, and back.
    int32_t screenToPanoX(int32_t x) const;
    int32_t screenToPanoY(int32_t y) const;
    int32_t panoToScreenX(int32_t x) const;
    int32_t panoToScreenY(int32_t y) const;
    // x becomes scaleLength(x) - hScroll, y scaleLength(y) - vScroll.
    void panoPointToScreen(double& x, double& y) const;
    // Each scroll value is read once.
    void panoRectToScreen(trect& rect) const;
    // A length at the zoom step, in doubles.
    double scaleLength(double length) const;
    // The screen rectangle to repaint when a detail tile of the pair of work
    // images a and b changes from `before` to `after`.
    void pairScreenRect(const PanoImage& a, const PanoImage& b, const singlerow::PairDetails& pair, trect& out,
                        const singlerow::DetailTile& before, const singlerow::DetailTile& after) const;

    // One step out or in (or to `step`), keeping the viewport centre; false,
    // changing nothing, at the end of the range (for a step outside it).
    bool zoomOut();
    bool zoomIn();
    bool setZoomStep(int32_t step);
    // The step at which the panorama, or the angle range its images cover,
    // fits the viewport; false when nothing changed (and for an empty
    // viewport).
    bool zoomToFit();
    // The step at which the canvas height fits `height`; false when the step
    // stays (and for a height of 0 or less).
    bool fitHeight(int32_t height);
    // The scroll extents from the canvas at the zoom step.
    void updateScrollRange();

    // Panorama pixels to screen pixels at the zoom step (s > 0 reduces by
    // s + 1, s < 0 enlarges by 1 - s), and back; divisions truncate.
    int32_t toScreen(int32_t panoramaPixels) const;
    int32_t toPanorama(int32_t screenPixels) const;

    ProjectDocument* document = nullptr;
    PanoramaBase* panorama = nullptr;
    // Draw the yaw/pitch grid over flat views.
    bool showGrid = false;
    // The input image under the mouse in the views of a multi-row document.
    int32_t hoveredImage = -1;
    HotspotEntry* hoveredHotspot = nullptr;
    int32_t zoomStep = 0;
    MDIChildWin* window = nullptr;
    // The mouse position of a drag of the mouse tools.
    int32_t dragX = INT32_MAX;
    int32_t dragY = INT32_MAX;
    // Where the current drag started.
    int32_t pressX = 0;
    int32_t pressY = 0;
    // The gap before which dragged images would be inserted (image
    // selection of single-row and document panoramas).
    int32_t insertIndex = -1;

private:
    int32_t scrollValue(int32_t horizontal) const;
    void setScrollValue(int32_t horizontal, int32_t value) const;
    bool viewportSize(int32_t& width, int32_t& height) const;
    int32_t toolMode() const;
    int32_t stage() const;
    // Moves to `step` keeping the centre of the w x h area at the top left
    // of the scrolled canvas.
    void zoomAround(int32_t step, int32_t w, int32_t h);
};

// The panorama rectangle a detail tile and its shift cover: the tile
// offset by (xOffset, yOffset) and the two ends of its shift line; a pair
// width of 0 leaves `out` untouched.
void detailTileBounds(const singlerow::DetailTile& tile, int32_t pairWidth, int32_t yOffset, int32_t xOffset,
                      trect& out);
// A flat graphic's placement from canvas fractions to fractions of the
// visible view of viewWidth x viewHeight; returns the new width fraction.
double placeGraphicInView(PanoramaBase* panorama, const ViewState& view, InsertedGraphic& entry, double viewWidth,
                          double viewHeight);

} // namespace vdr
