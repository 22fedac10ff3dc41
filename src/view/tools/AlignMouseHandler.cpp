#include "view/tools/AlignMouseHandler.h"

#include <algorithm>
#include <climits>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaSingleRow.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "view/ViewState.h"
#include "view/tools/PairToolSupport.h"

namespace vdr {

namespace {

int32_t fullWidth(const PanoImage& image)
{
    return image.width + image.cutLeft + image.cutRight;
}

} // namespace

singlerow::PanoramaSingleRow* AlignMouseHandler::single() const
{
    return singleRowOf(panorama);
}

int32_t AlignMouseHandler::pairCount() const
{
    return single() ? int32_t(single()->pairs.size()) : 0;
}

int32_t AlignMouseHandler::currentOverlap() const
{
    const int32_t i = document && document->modeController ? document->modeController->currentIndex : -1;
    return i >= 0 && panorama && i + 1 < int32_t(panorama->images.size()) ? i : -1;
}

bool AlignMouseHandler::overlapHolds(int32_t i, int32_t px, int32_t py) const
{
    PairRegion r;
    return pairRegion(panorama, i, r) && px >= r.x0 && px <= r.x1 && py >= r.top && py <= r.bottom;
}

int AlignMouseHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t, int button)
{
    if (helpBoxPress(x, y, rect, button) || !single() || !view || button != ButtonLeft)
        return 0;
    const int32_t px = view->screenToPanoX(x), py = view->screenToPanoY(y);
    view->dragX = px;
    view->dragY = py;
    const int32_t current = currentOverlap();
    if (current < 0)
        return 0;
    if (overlapHolds(current, px, py)) {
        dragging = true;
        return 0;
    }
    for (int32_t j = 0; j < pairCount(); ++j)
        if (j != current && overlapHolds(j, px, py)) {
            selectToolItem(j, 1, 0);
            break;
        }
    return 0;
}

int AlignMouseHandler::mouseMove(int x, int y, RepaintRect&, uint32_t state)
{
    if (helpBoxMove(x, y) || !single() || !view)
        return 0;
    showStatus(statusText(QT_TRANSLATE_NOOP(
        "ViewTools", "Mit der Maus können Sie eine Überlappung markieren und die Lage korrigieren.")));
    const int32_t px = view->screenToPanoX(x), py = view->screenToPanoY(y);
    const int32_t dx = view->dragX - px, dy = view->dragY - py;
    const int32_t current = currentOverlap();
    if (current < 0) {
        setCursor(CursorArrow);
        return 0;
    }
    if (overlapHolds(current, px, py) || dragging) {
        setCursor(CursorMoveAll);
    } else {
        bool other = false;
        for (int32_t j = 0; j < pairCount() && !other; ++j)
            other = j != current && overlapHolds(j, px, py);
        setCursor(other ? CursorPointingHand : CursorArrow);
    }
    if ((state & MouseLeftButton) && dragging && view->dragX != INT_MAX) {
        PanoImage& l = *panorama->images[size_t(current)]->workImage;
        PanoImage& r = *panorama->images[size_t(current) + 1]->workImage;
        r.overlapWidth += dx;
        r.offsetY -= dy;
        const AppSettings::Stitch& s = appSettings.stitch;
        const int32_t m = std::min(fullWidth(l), fullWidth(r));
        const int32_t minimum = std::min(m * s.minOverlap / 100, 16) + 1;
        const int32_t maximum = std::max(m * s.maxOverlap / 100, minimum);
        const int32_t a = std::min(l.height, r.height) * s.maxVertOffset / 100;
        const int32_t c = a - r.height + l.height;
        r.offsetY = std::clamp(r.offsetY, std::min(-a, c), std::max(-a, c));
        r.overlapWidth = std::clamp(r.overlapWidth, minimum, maximum);
        int32_t w = 0, h = 0;
        panorama->canvasSize(w, h);
        if (uiCallbacks && uiCallbacks->ui.updateToolNavigation)
            uiCallbacks->ui.updateToolNavigation();
        if (window && window->canvas)
            window->canvas->viewport()->repaint();
    } else {
        dragging = false;
    }
    view->dragX = px;
    view->dragY = py;
    return 0;
}

int AlignMouseHandler::mouseRelease(int, int, RepaintRect&, uint32_t, int)
{
    if (helpBoxRelease() || !single())
        return 0;
    refreshAfterDrag();
    dragging = false;
    return 0;
}

} // namespace vdr
