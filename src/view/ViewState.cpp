#include "view/ViewState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QAbstractScrollArea>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "interpolation/AutoCrop.h"
#include "io/ProjectDocument.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaMultiRow.h"
#include "render/blend/InsertedGraphics.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "view/ImageRowLayout.h"

namespace vdr {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

} // namespace

ViewState::ViewState(ProjectDocument* document, PanoramaBase* panorama, bool showGrid, int32_t hoveredImage,
                     int32_t insertIndex, int32_t zoomStep, MDIChildWin* window, int32_t dragX, int32_t dragY)
    : document(document), panorama(panorama), showGrid(showGrid), hoveredImage(hoveredImage), zoomStep(zoomStep),
      window(window), dragX(dragX), dragY(dragY), insertIndex(insertIndex)
{
}

int32_t ViewState::toScreen(int32_t v) const
{
    if (zoomStep > 0)
        return v / (zoomStep + 1);
    if (zoomStep < 0)
        return v * (1 - zoomStep);
    return v;
}

int32_t ViewState::toPanorama(int32_t v) const
{
    if (zoomStep > 0)
        return v * (zoomStep + 1);
    if (zoomStep < 0)
        return v / (1 - zoomStep);
    return v;
}

double ViewState::scaleLength(double d) const
{
    if (zoomStep > 0)
        return d / (zoomStep + 1);
    if (zoomStep < 0)
        return d * (1 - zoomStep);
    return d;
}

int32_t ViewState::scrollValue(int32_t horizontal) const
{
    if (!uiCallbacks || !uiCallbacks->ui.scrollBar)
        return 0;
    return uiCallbacks->ui.scrollBar(window, horizontal, 1, 0);
}

void ViewState::setScrollValue(int32_t horizontal, int32_t value) const
{
    if (uiCallbacks && uiCallbacks->ui.scrollBar)
        uiCallbacks->ui.scrollBar(window, horizontal, 0, value);
}

bool ViewState::viewportSize(int32_t& width, int32_t& height) const
{
    width = height = 0;
    if (!window || !window->canvas)
        return false;
    const QWidget* viewport = window->canvas->viewport();
    width = viewport->width();
    height = viewport->height();
    return width > 0 && height > 0;
}

int32_t ViewState::toolMode() const
{
    return document && document->modeController ? document->modeController->mode : 0;
}

int32_t ViewState::stage() const
{
    if (panorama && panorama->state)
        return panorama->state->stage;
    return document ? document->state.stage : 0;
}

int32_t ViewState::screenToPanoX(int32_t x) const { return toPanorama(x + scrollValue(1)); }
int32_t ViewState::screenToPanoY(int32_t y) const { return toPanorama(y + scrollValue(0)); }
int32_t ViewState::panoToScreenX(int32_t x) const { return toScreen(x) - scrollValue(1); }
int32_t ViewState::panoToScreenY(int32_t y) const { return toScreen(y) - scrollValue(0); }

void ViewState::panoPointToScreen(double& x, double& y) const
{
    x = scaleLength(x) - scrollValue(1);
    y = scaleLength(y) - scrollValue(0);
}

void ViewState::panoRectToScreen(trect& rect) const
{
    const int32_t h = scrollValue(1);
    const int32_t v = scrollValue(0);
    rect.left = toScreen(rect.left) - h;
    rect.right = toScreen(rect.right) - h;
    rect.top = toScreen(rect.top) - v;
    rect.bottom = toScreen(rect.bottom) - v;
}

void ViewState::pairScreenRect(const PanoImage& a, const PanoImage& b, const singlerow::PairDetails& pair,
                               trect& out, const singlerow::DetailTile& before,
                               const singlerow::DetailTile& after) const
{
    const int32_t xOffset = b.positionX;
    const int32_t yOffset = std::max(a.positionY, b.positionY);
    trect r[2];
    detailTileBounds(before, pair.overlapWidth, yOffset, xOffset, r[0]);
    detailTileBounds(after, pair.overlapWidth, yOffset, xOffset, r[1]);
    for (trect& t : r) {
        t.left = panoToScreenX(t.left);
        t.right = panoToScreenX(t.right);
        t.top = panoToScreenY(t.top);
        t.bottom = panoToScreenY(t.bottom);
    }
    out.left = std::min(r[0].left, r[1].left);
    out.top = std::min(r[0].top, r[1].top);
    out.right = std::max(r[0].right, r[1].right);
    out.bottom = std::max(r[0].bottom, r[1].bottom);
}

void ViewState::zoomAround(int32_t step, int32_t w, int32_t h)
{
    // The centre of the w x h area in panorama pixels at the old step, back
    // to screen pixels at the new one.
    const int32_t w2 = w / 2;
    const int32_t h2 = h / 2;
    int32_t cx = toPanorama(scrollValue(1) + w2);
    int32_t cy = toPanorama(scrollValue(0) + h2);
    zoomStep = step;
    cx = toScreen(cx);
    cy = toScreen(cy);
    updateScrollRange();
    setScrollValue(1, cx - w2);
    setScrollValue(0, cy - h2);
}

bool ViewState::zoomOut()
{
    if (zoomStep >= kMaxZoomStep)
        return false;
    int32_t w = 0, h = 0;
    viewportSize(w, h);
    zoomAround(zoomStep + 1, w, h);
    return true;
}

bool ViewState::zoomIn()
{
    if (zoomStep <= kMinZoomStep)
        return false;
    int32_t w = 0, h = 0;
    viewportSize(w, h);
    zoomAround(zoomStep - 1, w, h);
    return true;
}

bool ViewState::setZoomStep(int32_t step)
{
    if (step < kMinZoomStep || step > kMaxZoomStep)
        return false;
    int32_t w = 0, h = 0;
    viewportSize(w, h);
    zoomAround(step, w, h);
    return true;
}

bool ViewState::fitHeight(int32_t height)
{
    if (!panorama || height <= 0)
        return false;
    int32_t cw = 0, ch = 0;
    panorama->canvasSize(cw, ch);
    const int32_t n = height >= ch ? 0 : std::min(ch / height, kMaxZoomStep);
    if (n == zoomStep)
        return false;
    int32_t w = 0, h = 0;
    viewportSize(w, h);
    zoomAround(n, w, height);
    return true;
}

bool ViewState::zoomToFit()
{
    if (!panorama)
        return false;
    int32_t W = 0, H = 0;
    if (!viewportSize(W, H))
        return false;
    int32_t cw = 0, ch = 0;
    panorama->canvasSize(cw, ch);

    auto* multiRow = panorama->kind == kPanoramaMultiRow ? dynamic_cast<PanoramaMultiRow*>(panorama) : nullptr;
    const int32_t mode = toolMode();
    const bool angular = multiRow && (mode == 0 || mode == 5) && stage() < 12;
    PanoramaBounds bounds;
    if (angular) {
        multiRow->arrangement.panoramaBounds(bounds, multiRow->spherical ? 0 : 1, multiRow->colorManagement.get(),
                                             false);
        const double F = multiRow->fullCircleWidth();
        const int32_t Fi = int32_t(F);
        cw = int32_t(((bounds.yawMax - bounds.yawMin) / 360.0 + 4.0 / 360.0) * Fi);
        if (multiRow->spherical)
            ch = int32_t(((bounds.pitchMax - bounds.pitchMin) / 360.0 + 4.0 / 360.0) * Fi);
        else
            ch = int32_t((std::tan((bounds.pitchMax + 2.0) * kDegree) - std::tan((bounds.pitchMin - 2.0) * kDegree)) *
                         F / (2.0 * std::numbers::pi));
    }

    const int32_t n = (W >= cw && H >= ch) ? 0 : std::min(std::max(cw / W, ch / H), kMaxZoomStep);
    if (!angular && n == zoomStep)
        return false;

    int32_t x = toPanorama(scrollValue(1));
    int32_t y = toPanorama(scrollValue(0));
    zoomStep = n;
    x = toScreen(x);
    y = toScreen(y);
    updateScrollRange();
    if (!angular) {
        setScrollValue(1, x);
        setScrollValue(0, y);
        return true;
    }

    // Centre the covered range; the cylindrical canvas starts at -80
    // degrees of tilt, the spherical one at -90.
    const double F = multiRow->fullCircleWidth();
    const int32_t Fi = int32_t(F);
    const int32_t x0 = int32_t(bounds.yawMin / 360.0 * Fi);
    const int32_t x1 = int32_t(bounds.yawMax / 360.0 * Fi);
    int32_t cx = x0 - (x0 - x1) / 2;
    int32_t y0 = 0, y1 = 0;
    if (multiRow->spherical) {
        y0 = int32_t((bounds.pitchMin + 90.0) / 360.0 * Fi);
        y1 = int32_t((bounds.pitchMax + 90.0) / 360.0 * Fi);
    } else {
        const double R = F / (2.0 * std::numbers::pi);
        int32_t canvasWidth = 0, canvasHeight = 0;
        panorama->canvasSize(canvasWidth, canvasHeight);
        const auto row = [&](double tilt) {
            const int32_t r = int32_t(std::tan(tilt * kDegree) * R - 0.5 - std::tan(-80.0 * kDegree) * R);
            return std::min(std::max(r, 0), canvasHeight - 1);
        };
        y0 = row(bounds.pitchMin);
        y1 = row(bounds.pitchMax);
    }
    int32_t cy = y0 + (y1 - y0) / 2;
    cx = toScreen(cx);
    cy = toScreen(cy);
    setScrollValue(1, cx - W / 2);
    setScrollValue(0, cy - H / 2);
    return true;
}

void ViewState::updateScrollRange()
{
    if (!panorama || !uiCallbacks || !uiCallbacks->ui.scrollBar)
        return;
    int32_t width = 0, height = 0;
    bool scale = true;
    if (panorama->kind == kPanoramaMultiRow) {
        if (!dynamic_cast<PanoramaMultiRow*>(panorama))
            return;
        panorama->canvasSize(width, height);
        const int32_t viewTab = panorama->state ? panorama->state->viewTab : 0;
        if (viewTab != 2 && stage() < 12)
            scale = false;
    } else if (toolMode() == 1) {
        trect total;
        layoutImageRow(total, nullptr, panorama, *this);
        width = total.right - total.left;
        height = total.bottom - total.top;
        scale = false;
    } else {
        panorama->canvasSize(width, height);
    }
    if (scale) {
        width = toScreen(width);
        height = toScreen(height);
    }
    uiCallbacks->ui.scrollBar(window, 1, 2, width);
    uiCallbacks->ui.scrollBar(window, 0, 2, height);
}

void detailTileBounds(const singlerow::DetailTile& tile, int32_t pairWidth, int32_t yOffset, int32_t xOffset,
                      trect& out)
{
    const int32_t L = tile.x0 + xOffset;
    const int32_t R = tile.x1 + xOffset;
    const int32_t T = tile.y0 + yOffset;
    const int32_t B = tile.y1 + yOffset;
    if (pairWidth == 0)
        return;
    const double f = double((tile.x1 - tile.x0) / 2 + tile.x0) / double(pairWidth);
    const double cx = double((R - L) / 2 + L);
    const double cy = double((B - T) / 2 + T);
    const int32_t px = int32_t((1.0 - f) * tile.dx + 0.5 + cx);
    const int32_t py = int32_t((1.0 - f) * tile.dy + 0.5 + cy);
    const int32_t qx = int32_t(cx - (f * tile.dx + 0.5));
    const int32_t qy = int32_t(cy - (f * tile.dy + 0.5));
    out.left = std::min({L, px, qx});
    out.right = std::max({R, px, qx});
    out.top = std::min({T, py, qy});
    out.bottom = std::max({B, py, qy});
}

double placeGraphicInView(PanoramaBase* panorama, const ViewState& view, InsertedGraphic& entry, double viewWidth,
                          double viewHeight)
{
    const int32_t x0 = view.screenToPanoX(0);
    const int32_t y0 = view.screenToPanoY(0);
    const int32_t x1 = view.screenToPanoX(int32_t(viewWidth));
    const int32_t y1 = view.screenToPanoY(int32_t(viewHeight));
    int32_t cw = 0, ch = 0;
    if (panorama)
        panorama->canvasSize(cw, ch);
    // An empty view leaves the placement as it was.
    if (x1 == x0 || y1 == y0)
        return entry.size[0];
    entry.position[1] = (ch * entry.position[1] - y0) / double(y1 - y0);
    entry.position[0] = (cw * entry.position[0] - x0) / double(x1 - x0);
    entry.size[0] = entry.size[0] * cw / double(x1 - x0);
    return entry.size[0];
}

} // namespace vdr
