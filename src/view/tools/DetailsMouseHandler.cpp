#include "view/tools/DetailsMouseHandler.h"

#include <algorithm>
#include <climits>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaSingleRow.h"
#include "ui/UiCallbacks.h"
#include "view/ViewState.h"
#include "view/tools/PairToolSupport.h"

namespace vdr {

namespace {

bool regionHolds(const PairRegion& r, int32_t px, int32_t py)
{
    return px >= r.x0 && px <= r.x1 && py >= r.top && py <= r.bottom;
}

void updateNavigation()
{
    if (uiCallbacks && uiCallbacks->ui.updateToolNavigation)
        uiCallbacks->ui.updateToolNavigation();
}

} // namespace

bool DetailsMouseHandler::tileHolds(int32_t i, int32_t tile, int32_t px, int32_t py) const
{
    PairRegion region;
    const singlerow::PairDetails* pair = pairRecord(panorama, i);
    if (!pair || !pairRegion(panorama, i, region) || tile < 0 || tile >= int32_t(pair->tiles.size()))
        return false;
    const singlerow::DetailTile& t = pair->tiles[size_t(tile)];
    return px >= region.x0 + t.x0 && px <= region.x0 + t.x1 && py >= region.top + t.y0 && py <= region.top + t.y1;
}

int32_t DetailsMouseHandler::tileAt(int32_t i, int32_t px, int32_t py) const
{
    const singlerow::PairDetails* pair = pairRecord(panorama, i);
    if (!pair)
        return -1;
    for (int32_t t = 0; t < int32_t(pair->tiles.size()); ++t)
        if (tileHolds(i, t, px, py))
            return t;
    return -1;
}

bool DetailsMouseHandler::inOtherOverlap(int32_t current, int32_t px, int32_t py, int32_t* which) const
{
    const singlerow::PanoramaSingleRow* single = singleRowOf(panorama);
    const int32_t pairs = single ? int32_t(single->pairs.size()) : 0;
    for (int32_t j = 0; j < pairs; ++j) {
        PairRegion region;
        if (j != current && pairRegion(panorama, j, region) && regionHolds(region, px, py)) {
            if (which)
                *which = j;
            return true;
        }
    }
    return false;
}

int DetailsMouseHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button)
{
    if (helpBoxPress(x, y, rect, button) || !singleRowOf(panorama) || !view || button != ButtonLeft)
        return 0;
    const int32_t px = view->screenToPanoX(x), py = view->screenToPanoY(y);
    view->dragX = px;
    view->dragY = py;
    pressedTile = -1;
    const int32_t i = currentPair(document, panorama);
    if (i < 0)
        return 0;
    PairRegion region;
    if (pairRegion(panorama, i, region) && regionHolds(region, px, py)) {
        dragging = true;
        singlerow::PairDetails& pair = *pairRecord(panorama, i);
        // A press on no tile leaves the selection as it is.
        const int32_t t = tileAt(i, px, py);
        if (t >= 0) {
            if (state & MouseControl) {
                if (!pair.isTileSelected(t)) {
                    pair.selectedTiles.push_back(t);
                    std::sort(pair.selectedTiles.begin(), pair.selectedTiles.end());
                }
            } else if (!pair.isTileSelected(t)) {
                pair.addSelectedTile(t);
            }
        }
        pressedTile = t;
        wholeViewRect(rect);
        updateNavigation();
        return 0;
    }
    int32_t j = -1;
    if (inOtherOverlap(i, px, py, &j))
        selectToolItem(j, 1, 0);
    return 0;
}

int DetailsMouseHandler::mouseMove(int x, int y, RepaintRect& rect, uint32_t state)
{
    if (helpBoxMove(x, y) || !singleRowOf(panorama) || !view)
        return 0;
    showStatus(statusText(QT_TRANSLATE_NOOP(
        "ViewTools", "Mit der Maus können Sie einzelne Kachelpaare anwählen und gegeneinander verschieben. "
                     "Strg-Taste für Mehrfachselektion.")));
    const int32_t px = view->screenToPanoX(x), py = view->screenToPanoY(y);
    const int32_t dx = view->dragX - px, dy = view->dragY - py;
    const int32_t i = currentPair(document, panorama);
    if (i < 0) {
        setCursor(CursorArrow);
        return 0;
    }
    PairRegion region;
    pairRegion(panorama, i, region);
    singlerow::PairDetails& pair = *pairRecord(panorama, i);
    if (regionHolds(region, px, py) || dragging) {
        const std::vector<int32_t>& selected = pair.selectedTiles;
        if (!selected.empty() && selected.front() >= 0 && (tileHolds(i, selected.front(), px, py) || dragging)) {
            setCursor(CursorMoveAll);
            if ((state & MouseLeftButton) && view->dragX != INT_MAX) {
                if (dx != 0 || dy != 0)
                    moved = true;
                trect area{10000, 10000, 0, 0};
                for (int32_t t : selected) {
                    if (t < 0 || t >= int32_t(pair.tiles.size()))
                        continue;
                    singlerow::DetailTile& tile = pair.tiles[size_t(t)];
                    const singlerow::DetailTile before = tile;
                    tile.dx += dx;
                    tile.dy += dy;
                    pair.renderTileOverlay(uint32_t(t));
                    trect screen{10000, 10000, 0, 0};
                    view->pairScreenRect(*region.left, *region.right, pair, screen, before, tile);
                    area.left = std::min(area.left, screen.left);
                    area.top = std::min(area.top, screen.top);
                    area.right = std::max(area.right, screen.right);
                    area.bottom = std::max(area.bottom, screen.bottom);
                }
                if (area.right > area.left)
                    rect = RepaintRect{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1};
                updateNavigation();
                view->dragX = px;
                view->dragY = py;
                return 0;
            }
        } else {
            dragging = false;
            setCursor(CursorPointingHand);
        }
    } else {
        dragging = false;
        setCursor(inOtherOverlap(i, px, py, nullptr) ? CursorPointingHand : CursorArrow);
    }
    view->dragX = px;
    view->dragY = py;
    return 0;
}

int DetailsMouseHandler::mouseRelease(int, int, RepaintRect& rect, uint32_t state, int button)
{
    if (helpBoxRelease() || !singleRowOf(panorama) || button != ButtonLeft)
        return 0;
    const int32_t i = currentPair(document, panorama);
    if (i >= 0 && !(state & MouseControl) && !moved && pressedTile >= 0) {
        pairRecord(panorama, i)->addSelectedTile(pressedTile);
        pressedTile = -1;
        rect = RepaintRect{-1, -1, 10001, 10001};
    }
    moved = false;
    endDrag();
    if (dragging)
        sendPreviewRefreshEvent();
    dragging = false;
    return 0;
}

} // namespace vdr
