#include "view/tools/BlendMouseHandler.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QCursor>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaSingleRow.h"
#include "ui/UiCallbacks.h"
#include "view/ViewState.h"
#include "view/tools/PairToolSupport.h"

namespace vdr {

namespace {

bool rowsHold(const PairRegion& r, int32_t py)
{
    return py >= r.top && py <= r.bottom;
}

} // namespace

int32_t BlendMouseHandler::otherZoneAt(int32_t current, int32_t px, int32_t py) const
{
    const singlerow::PanoramaSingleRow* single = singleRowOf(panorama);
    const int32_t pairs = single ? int32_t(single->pairs.size()) : 0;
    for (int32_t j = 0; j < pairs; ++j) {
        PairRegion region;
        if (j == current || !pairRegion(panorama, j, region))
            continue;
        const singlerow::PairDetails& pair = *single->pairs[size_t(j)];
        if (px >= region.x0 + pair.blendStart && px <= region.x0 + pair.blendEnd && rowsHold(region, py))
            return j;
    }
    return -1;
}

void BlendMouseHandler::screenRect(int32_t left, int32_t right, int32_t top, int32_t bottom, RepaintRect& rect) const
{
    rect.left = view->panoToScreenX(left - 1) - 1;
    rect.right = view->panoToScreenX(right + 1) + 1;
    rect.top = view->panoToScreenY(top);
    rect.bottom = view->panoToScreenY(bottom);
}

int BlendMouseHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t, int button)
{
    if (helpBoxPress(x, y, rect, button) || !singleRowOf(panorama) || !view || button != ButtonLeft)
        return 0;
    const int32_t px = view->screenToPanoX(x), py = view->screenToPanoY(y);
    view->dragX = px;
    view->dragY = py;
    const int32_t i = currentPair(document, panorama);
    PairRegion region;
    if (i < 0 || !pairRegion(panorama, i, region) || !rowsHold(region, py))
        return 0;
    const singlerow::PairDetails& pair = *pairRecord(panorama, i);
    const int32_t tol = grabTolerance();
    const int32_t sx = region.x0 + pair.blendStart, ex = region.x0 + pair.blendEnd;
    dragStartEdge = std::abs(px - sx) <= tol;
    dragEndEdge = std::abs(px - ex) <= tol;
    if (dragStartEdge && dragEndEdge) {
        dragStartEdge = !(sx < px);
        dragEndEdge = sx < px;
    }
    if (!dragStartEdge && !dragEndEdge) {
        const int32_t j = otherZoneAt(i, px, py);
        if (j >= 0)
            selectToolItem(j, 1, 0);
    }
    return 0;
}

int BlendMouseHandler::mouseMove(int x, int y, RepaintRect& rect, uint32_t state)
{
    if (helpBoxMove(x, y) || !singleRowOf(panorama) || !view)
        return 0;
    showStatus(statusText(QT_TRANSLATE_NOOP(
        "ViewTools", "Ziehen Sie mit der Maus an den Rändern der Überlappungen, um den Überblendbereich zu "
                     "ändern.")));
    const int32_t px = view->screenToPanoX(x), py = view->screenToPanoY(y);
    const int32_t i = currentPair(document, panorama);
    PairRegion region;
    if (i < 0 || !pairRegion(panorama, i, region)) {
        setCursor(CursorArrow);
        return 0;
    }
    singlerow::PairDetails& pair = *pairRecord(panorama, i);
    const int32_t tol = grabTolerance();
    const int32_t sx = region.x0 + pair.blendStart, ex = region.x0 + pair.blendEnd;
    const bool nearEdge = (std::abs(px - sx) <= tol || std::abs(px - ex) <= tol) && rowsHold(region, py);
    if (nearEdge || dragStartEdge || dragEndEdge)
        setCursor(CursorSizeHorizontal);
    else
        setCursor(otherZoneAt(i, px, py) >= 0 ? CursorPointingHand : CursorArrow);
    if (state & MouseLeftButton) {
        int32_t oldEdge = 0, newEdge = 0;
        if (dragStartEdge) {
            oldEdge = pair.blendStart;
            pair.blendStart = std::max(px - region.x0, 0);
            if (pair.blendStart >= pair.blendEnd)
                pair.blendStart = std::max(pair.blendEnd - 1, 0);
            newEdge = pair.blendStart;
        } else if (dragEndEdge) {
            oldEdge = pair.blendEnd;
            pair.blendEnd = std::min(px - region.x0, pair.overlapWidth);
            if (pair.blendEnd <= pair.blendStart)
                pair.blendEnd = pair.blendStart + 1;
            newEdge = pair.blendEnd;
        } else {
            dragStartEdge = dragEndEdge = false;
            view->dragX = px;
            view->dragY = py;
            return 0;
        }
        changed = true;
        if (uiCallbacks && uiCallbacks->ui.updateToolNavigation)
            uiCallbacks->ui.updateToolNavigation();
        screenRect(region.x0 + std::min(oldEdge, newEdge), region.x0 + std::max(oldEdge, newEdge) + 1, region.top,
                   region.bottom, rect);
    } else {
        dragStartEdge = dragEndEdge = false;
    }
    view->dragX = px;
    view->dragY = py;
    return 0;
}

int BlendMouseHandler::mouseRelease(int, int, RepaintRect& rect, uint32_t, int button)
{
    if (helpBoxRelease() || !singleRowOf(panorama))
        return 0;
    endDrag();
    if (button == ButtonLeft) {
        const int32_t i = currentPair(document, panorama);
        PairRegion region;
        if (changed && i >= 0 && pairRegion(panorama, i, region)) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            pairRecord(panorama, i)->restoreStrip();
            sendPreviewRefreshEvent();
            QApplication::restoreOverrideCursor();
            screenRect(region.x0, region.x1, region.top, region.bottom, rect);
        }
        dragStartEdge = dragEndEdge = false;
        changed = false;
    }
    return 0;
}

} // namespace vdr
