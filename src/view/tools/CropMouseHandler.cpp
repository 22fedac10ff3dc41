#include "view/tools/CropMouseHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/CoreUiCallbacks.h"
#include "io/PanoramaOptions.h"
#include "panorama/FieldOfView.h"
#include "panorama/MoveCropEdge.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/SingleRowSettings.h"
#include "view/ViewState.h"
#include "view/tools/PairToolSupport.h"

namespace vdr {

namespace {

void toArray(const singlerow::CropQuad& quad, double a[8])
{
    for (int k = 0; k < 4; ++k) {
        a[2 * k] = quad[k].x;
        a[2 * k + 1] = quad[k].y;
    }
}

void fromArray(const double a[8], singlerow::CropQuad& quad)
{
    for (int k = 0; k < 4; ++k) {
        quad[k].x = a[2 * k];
        quad[k].y = a[2 * k + 1];
    }
}

double edgeLength(const double a[8], int from, int to)
{
    return std::hypot(a[2 * to] - a[2 * from], a[2 * to + 1] - a[2 * from + 1]);
}

void updateNavigationWhenShown()
{
    if (uiCallbacks && uiCallbacks->ui.isToolWindowVisible && uiCallbacks->ui.isToolWindowVisible() &&
        uiCallbacks->ui.updateToolNavigation)
        uiCallbacks->ui.updateToolNavigation();
}

} // namespace

singlerow::PanoramaSingleRow* CropMouseHandler::single() const
{
    return singleRowOf(panorama);
}

bool CropMouseHandler::shiftMode() const
{
    const singlerow::PanoramaSingleRow* pano = single();
    return pano && pano->options && pano->options->layout.fullCircle && !pano->importedPanorama;
}

CropMouseHandler::Hits CropMouseHandler::hitsAt(int32_t px, int32_t py) const
{
    Hits hits;
    const singlerow::PanoramaSingleRow* pano = single();
    if (!pano)
        return hits;
    double q[8];
    toArray(pano->cropQuad, q);
    const int32_t tol = grabTolerance();
    const double X1 = q[2] == q[0] ? q[2] + 1.0 : q[2];
    const double s = (q[3] - q[1]) / (X1 - q[0]);
    const int32_t t = int32_t((px - q[0]) * s + q[1]);
    const int32_t b = int32_t((px - q[6]) * s + q[7]);
    const int32_t l = int32_t(q[0] - (py - q[1]) * s);
    const int32_t r = int32_t(X1 - (py - q[3]) * s);
    hits.leftX = l;
    hits.top = q[0] <= px + tol && px - tol <= X1 && std::abs(py - t) <= tol;
    hits.bottom = q[6] <= px + tol && px - tol <= q[4] && std::abs(py - b) <= tol;
    hits.left = q[1] <= py + tol && py - tol <= q[7] && std::abs(px - l) <= tol;
    hits.right = q[3] <= py + tol && py - tol <= q[5] && std::abs(px - r) <= tol;
    if (shiftMode()) {
        double c[8];
        std::copy(q, q + 8, c);
        moveCropEdge(pano->outputShift, kCropEdgeLeft, c);
        const int32_t cl = int32_t(c[0] - (py - c[1]) * s);
        hits.startLine = c[1] <= py + tol && py - tol <= c[7] && std::abs(px - cl) <= tol;
    }
    return hits;
}

int CropMouseHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t, int button)
{
    if (helpBoxPress(x, y, rect, button) || !single() || !view || button != ButtonLeft)
        return 0;
    const int32_t px = view->screenToPanoX(x), py = view->screenToPanoY(y);
    view->dragX = px;
    view->dragY = py;
    const Hits h = hitsAt(px, py);
    const bool shift = shiftMode();
    if (!shift && h.top && h.left) {
        dragMode = DragTopLeft;
        setCursor(CursorRotate);
    } else if (!shift && h.top && h.right) {
        dragMode = DragTopRight;
        setCursor(CursorRotate);
    } else if (!shift && h.bottom && h.left) {
        dragMode = DragBottomLeft;
        setCursor(CursorRotate);
    } else if (!shift && h.bottom && h.right) {
        dragMode = DragBottomRight;
        setCursor(CursorRotate);
    } else if (h.top) {
        dragMode = DragTop;
        setCursor(CursorSizeVertical);
    } else if (h.bottom) {
        dragMode = DragBottom;
        setCursor(CursorSizeVertical);
    } else if (h.left || h.startLine) {
        dragMode = DragLeft;
        setCursor(CursorSizeHorizontal);
        if (shift && !h.startLine) {
            single()->outputShift = 0;
            wholeViewRect(rect);
        }
    } else if (h.right) {
        dragMode = DragRight;
        setCursor(CursorSizeHorizontal);
        if (shift) {
            single()->outputShift = 0;
            wholeViewRect(rect);
        }
    }
    return 0;
}

void CropMouseHandler::refitImported() const
{
    singlerow::PanoramaSingleRow& pano = *single();
    if (!pano.importedPanorama || !pano.options)
        return;
    double q[8];
    toArray(pano.cropQuad, q);
    AngleRange range;
    range.panFrom = 0.0;
    range.panTo = 0.0;
    range.tiltFrom = pano.angleRange.extent[2];
    range.tiltTo = pano.angleRange.extent[3];
    double horizon = singlerow::horizonOf(*pano.options);
    range.fitTilt(horizon, int32_t(edgeLength(q, 0, 1)), int32_t(edgeLength(q, 0, 3)),
                  pano.options->layout.spherical ? 4u : 2u);
    pano.angleRange.extent[0] = range.panFrom;
    pano.angleRange.extent[1] = range.panTo;
    pano.angleRange.extent[2] = range.tiltFrom;
    pano.angleRange.extent[3] = range.tiltTo;
}

int CropMouseHandler::mouseMove(int x, int y, RepaintRect& rect, uint32_t state)
{
    if (helpBoxMove(x, y) || !single() || !view)
        return 0;
    const bool shift = shiftMode();
    showStatus(shift ? statusText(QT_TRANSLATE_NOOP(
                           "ViewTools", "Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern bzw. "
                                        "die Mitte verschieben."))
                     : statusText(QT_TRANSLATE_NOOP(
                           "ViewTools", "Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern und "
                                        "ihn an den Ecken drehen.")));
    const int32_t px = view->screenToPanoX(x), py = view->screenToPanoY(y);
    const Hits h = hitsAt(px, py);
    singlerow::PanoramaSingleRow& pano = *single();
    if (!(state & MouseLeftButton)) {
        if ((h.top || h.bottom) && (h.left || h.right) && !shift)
            setCursor(CursorRotate);
        else if (h.top || h.bottom)
            setCursor(CursorSizeVertical);
        else if (h.left || h.right || h.startLine)
            setCursor(CursorSizeHorizontal);
        else
            setCursor(CursorArrow);
        dragMode = DragNone;
        view->dragX = px;
        view->dragY = py;
        return 0;
    }
    const int32_t dx = px - view->dragX, dy = py - view->dragY;
    double q[8];
    toArray(pano.cropQuad, q);
    switch (dragMode) {
    case DragNone:
        break;
    case DragTop:
    case DragBottom: {
        const bool top = dragMode == DragTop;
        if (moveCropEdge(dy, top ? kCropEdgeTop : kCropEdgeBottom, q) == 2)
            dragMode = top ? DragBottom : DragTop;
        fromArray(q, pano.cropQuad);
        updateNavigationWhenShown();
        wholeViewRect(rect);
        break;
    }
    case DragRight:
    case DragLeft:
        if (shift) {
            const int32_t length = int32_t(edgeLength(q, 0, 1));
            pano.outputShift = std::clamp(px - h.leftX, 0, std::max(length, 0));
        } else {
            const bool right = dragMode == DragRight;
            const int32_t crossed = moveCropEdge(dx, right ? kCropEdgeRight : kCropEdgeLeft, q);
            fromArray(q, pano.cropQuad);
            refitImported();
            updateNavigationWhenShown();
            if (crossed == 1)
                dragMode = right ? DragLeft : DragRight;
        }
        wholeViewRect(rect);
        break;
    default:
        pano.rotateCropQuad(dragMode - 1, px, py);
        wholeViewRect(rect);
        break;
    }
    view->dragX = px;
    view->dragY = py;
    return 0;
}

int CropMouseHandler::mouseRelease(int, int, RepaintRect&, uint32_t, int button)
{
    if (helpBoxRelease() || !single())
        return 0;
    if (button == ButtonLeft) {
        endDrag();
        dragMode = DragNone;
    }
    return 0;
}

} // namespace vdr
