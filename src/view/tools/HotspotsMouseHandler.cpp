#include "view/tools/HotspotsMouseHandler.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QApplication>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "io/HotspotEntry.h"
#include "io/PanoramaOptions.h"
#include "panorama/FieldOfView.h"
#include "panorama/HotspotOperations.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "render/blend/InsertedGraphics.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxHotspots.h"
#include "view/FlatViewGeometry.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

constexpr double kNoPoint = 2147483647.0;

bool isPerspective(const HotspotEntry& entry)
{
    return (entry.kind == 6 || entry.kind == 14) && entry.embedded == 1;
}

void unite(trect& a, const trect& b)
{
    if (b.right <= b.left && b.bottom <= b.top)
        return;
    if (a.right <= a.left && a.bottom <= a.top) {
        a = b;
        return;
    }
    a.left = std::min(a.left, b.left);
    a.top = std::min(a.top, b.top);
    a.right = std::max(a.right, b.right);
    a.bottom = std::max(a.bottom, b.bottom);
}

void toRepaint(const trect& r, RepaintRect& rect)
{
    if (r.right > r.left || r.bottom > r.top)
        rect = RepaintRect{r.left, r.top, r.right, r.bottom};
}

void updateNavigation()
{
    if (uiCallbacks && uiCallbacks->ui.updateToolNavigation)
        uiCallbacks->ui.updateToolNavigation();
}

const NodeList::Node* lastNode(const HotspotEntry& entry)
{
    return entry.points ? entry.points->tail : nullptr;
}

void appendPoint(HotspotEntry& entry, double x, double y)
{
    if (!entry.points)
        entry.points = new NodeList;
    auto* node = new NodeList::Node;
    node->x = x;
    node->y = y;
    entry.points->append(node);
}

} // namespace

HotspotSet* HotspotsMouseHandler::set() const
{
    return panorama ? panorama->hotspots.get() : nullptr;
}

void HotspotsMouseHandler::panoramaSize(int32_t& w, int32_t& h) const
{
    w = h = 0;
    if (panorama)
        panorama->canvasSize(w, h);
    w = std::max(w, 1);
    h = std::max(h, 1);
}

int32_t HotspotsMouseHandler::outputKind() const
{
    if (!panorama || !panorama->options)
        return 4;
    if (panorama->kind == kPanoramaMultiRow)
        return panorama->options->cylindricalOutput ? 2 : 4;
    if (panorama->kind == kPanoramaPlanar)
        return 512;
    return panorama->options->layout.spherical ? 4 : 2;
}

double HotspotsMouseHandler::viewScale() const
{
    const int32_t z = view ? view->zoomStep : 0;
    return z > 0 ? 1.0 / (z + 1) : z < 0 ? 1.0 - z : 1.0;
}

HotspotEntry* HotspotsMouseHandler::hitAt(int32_t px, int32_t py, double& bx, double& by) const
{
    bx = by = -1.0;
    HotspotSet* hotspots = set();
    if (!hotspots || !view)
        return nullptr;
    int32_t w = 0, h = 0;
    panoramaSize(w, h);
    const int32_t kind = outputKind();
    double range[4] = {0.0, double(w), 0.0, double(h)};
    if (kind != 512)
        angleExtent(range);
    int32_t vw = 0, vh = 0;
    if (window && window->canvas) {
        vw = window->canvas->viewport()->width();
        vh = window->canvas->viewport()->height();
    }
    const int32_t sx = view->panoToScreenX(px), sy = view->panoToScreenY(py);
    const AngleRange angles{range[0], range[1], range[2], range[3]};
    const ViewState& v = *view;
    auto pick = [&](InputImage& bitmap, double& outX, double& outY) {
        std::vector<InputImage*> only{&bitmap};
        double ix = 0.0, iy = 0.0;
        return pickImageAtPoint(only, 2, kind, v, sx, sy, outX, outY, ix, iy, vw, vh, false, angles) >= 0;
    };
    return hotspots->hotspotAt(range, kind, pick, px, py, w, h, viewScale(), bx, by);
}

trect HotspotsMouseHandler::extentOf(const HotspotEntry* entry) const
{
    if (!entry || !view)
        return trect{};
    int32_t w = 0, h = 0;
    panoramaSize(w, h);
    trect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    hotspotRepaintRect(*entry, w, h, r, viewScale());
    if (r.left == INT32_MAX)
        return trect{};
    r.left -= 1;
    r.top -= 1;
    r.right += 1;
    r.bottom += 1;
    view->panoRectToScreen(r);
    return trect{r.left - 4, r.top - 4, r.right + 4, r.bottom + 4};
}

int32_t HotspotsMouseHandler::handleAt(int32_t px, int32_t py) const
{
    HotspotSet* hotspots = set();
    const HotspotEntry* entry = hotspots ? hotspots->current : nullptr;
    if (!entry || entry->kind >= 6 || entry->drawing || !entry->points || entry->points->count == 0)
        return -1;
    int32_t w = 0, h = 0;
    panoramaSize(w, h);
    double b[4];
    hotspotBounds(*entry, b);
    const double l = b[0] * w, t = b[1] * h, r = b[2] * w, bt = b[3] * h;
    const double mx = (l + r) / 2, my = (t + bt) / 2;
    // In the order of the handle codes.
    const double points[8][2] = {{l, t}, {r, t}, {r, bt}, {l, bt}, {l, my}, {mx, t}, {r, my}, {mx, bt}};
    const int32_t tol = grabTolerance();
    for (int32_t k = 0; k < 8; ++k)
        if (std::abs(px - points[k][0]) <= tol && std::abs(py - points[k][1]) <= tol)
            return k;
    return -1;
}

void HotspotsMouseHandler::xorLine(double x0, double y0, double x1, double y1) const
{
    if (!window || !window->canvas || !view)
        return;
    int32_t w = 0, h = 0;
    panoramaSize(w, h);
    PanoScrollCanvas& canvas = *window->canvas;
    canvas.markerLines[0] = QPoint(view->panoToScreenX(int32_t(x0 * w)), view->panoToScreenY(int32_t(y0 * h)));
    canvas.markerLines[1] = QPoint(view->panoToScreenX(int32_t(x1 * w)), view->panoToScreenY(int32_t(y1 * h)));
    // No second line: one outside the viewport.
    canvas.markerLines[2] = canvas.markerLines[3] = QPoint(-16, -16);
    canvas.markerPending = true;
    canvas.viewport()->repaint();
    canvas.markerPending = false;
}

void HotspotsMouseHandler::clearPending()
{
    pendingKind = -1;
    pendingName.clear();
    pendingAnchor[0] = pendingAnchor[1] = -1;
}

void HotspotsMouseHandler::endDrawing()
{
    HotspotSet* hotspots = set();
    HotspotEntry* entry = hotspots ? hotspots->current : nullptr;
    if (!entry || !entry->drawing)
        return;
    entry->drawing = 0;
    if (!entry->points || entry->points->count < 2)
        hotspots->erase(entry);
    updateNavigation();
}

int HotspotsMouseHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t, int button)
{
    if (helpBoxPress(x, y, rect, button) || !view || !panorama)
        return 0;
    const int32_t px = view->screenToPanoX(x), py = view->screenToPanoY(y);
    if (button != ButtonLeft) {
        view->dragX = px;
        view->dragY = py;
        return 0;
    }
    HotspotSet* hotspots = set();
    int32_t w = 0, h = 0;
    panoramaSize(w, h);
    if (pendingKind != -1) {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        if (toolWindow)
            toolWindow->Desc->setText(toolWindow->hotspotHelpText);
        const AppSettings::Applet& a = appSettings.applet;
        std::unique_ptr<HotspotEntry> entry =
            createHotspot(0.0, 0.0, std::min(128.0 / w, 1.0), std::min(128.0 / h, 1.0), pendingKind, a.hotspotColor,
                          a.hotspotBorderColor, a.hotspotBlendFX, pendingName, pendingAnchor);
        const bool lastUsedKind = pendingKind == 6 || pendingKind == 14;
        if (entry && hotspots) {
            HotspotEntry* placed = entry.get();
            hotspots->add(std::move(entry));
            hotspots->current = placed;
            moveHotspot(px, py, w, h, *placed);
            if (window && window->canvas)
                window->canvas->viewport()->repaint();
            if (lastUsedKind)
                ToolboxHotspots::addLastUsed(placed);
        } else if (lastUsedKind && !pendingName.empty()) {
            ToolboxHotspots::removeLastUsed(pendingName);
        }
        clearPending();
        placeFlag = 0;
        updateNavigation();
        return 0;
    }
    HotspotEntry* current = hotspots ? hotspots->current : nullptr;
    if (current && current->drawing) {
        hotspots->lastPoint[0] = kNoPoint;
        appendPoint(*current, double(px) / w, double(py) / h);
        toRepaint(extentOf(current), rect);
        return 0;
    }
    if (hotspots) {
        resizeHandle = handleAt(px, py);
        if (resizeHandle >= 0) {
            view->dragX = px;
            view->dragY = py;
            return 0;
        }
        double bx = -1.0, by = -1.0;
        HotspotEntry* hit = hitAt(px, py, bx, by);
        pressBitmapX = bx;
        pressBitmapY = by;
        if (hit != current) {
            trect r = extentOf(current);
            unite(r, extentOf(hit));
            toRepaint(r, rect);
            hotspots->current = hit;
            updateNavigation();
        }
        if (hit && !hit->drawing) {
            dragging = true;
            if (isPerspective(*hit) && hit->bitmap) {
                zone = graphicHitZone(*hit->bitmap, bx, by);
                pressX = double(px) / w;
                pressY = double(py) / h;
                pressScale = hit->embeddedWidth;
                pressRotation = hit->rotation;
            }
        }
    }
    view->dragX = px;
    view->dragY = py;
    return 0;
}

int32_t HotspotsMouseHandler::documentEdgeCursor(double bx, double by, double bw, double bh, double rotation)
{
    double g = rotation < 0 ? rotation + 360.0 : rotation;
    const double hw = bw / 2, hh = bh / 2;
    const double nearX = std::abs((std::abs(bx - hw) - hw) / hw);
    const double nearY = std::abs((std::abs(by - hh) - hh) / hh);
    if (nearX >= nearY)
        g += by > hh ? 0.0 : 180.0;
    else
        g += bx > hw ? 90.0 : 270.0;
    if (g > 360.0)
        g -= 360.0;
    static const int32_t codes[] = {5, 7, 4, 6, 5, 7, 4, 6, 5};
    const int32_t sector = g < 22.5 ? 0 : std::min(int32_t((g - 22.5) / 45.0) + 1, 8);
    return codes[sector];
}

int HotspotsMouseHandler::mouseMove(int x, int y, RepaintRect& rect, uint32_t state)
{
    if (helpBoxMove(x, y) || !view || !panorama)
        return 0;
    HotspotSet* hotspots = set();
    if (!hotspots)
        return 0;
    const int32_t px = view->screenToPanoX(x), py = view->screenToPanoY(y);
    int32_t w = 0, h = 0;
    panoramaSize(w, h);
    HotspotEntry* current = hotspots->current;
    if (current && current->drawing) {
        showStatus(statusText(QT_TRANSLATE_NOOP(
            "ViewTools", "Bearbeitung des Freiform-Hotspots kann mit einem Doppelklick beendet werden.")));
        setCursor(CursorCross);
        const NodeList::Node* last = lastNode(*current);
        if (!last)
            return 0;
        const double nx = double(px) / w, ny = double(py) / h;
        if (state & MouseLeftButton) {
            const double lx = last->x, ly = last->y;
            appendPoint(*current, nx, ny);
            toRepaint(extentOf(current), rect);
            xorLine(lx, ly, nx, ny);
            hotspots->lastPoint[0] = nx;
            hotspots->lastPoint[1] = ny;
        } else if (!(state & MouseRightButton)) {
            if (hotspots->lastPoint[0] != kNoPoint)
                xorLine(hotspots->lastPoint[0], hotspots->lastPoint[1], last->x, last->y);
            hotspots->lastPoint[0] = nx;
            hotspots->lastPoint[1] = ny;
            xorLine(nx, ny, last->x, last->y);
        }
        return 0;
    }
    showStatus(std::wstring());
    trect repaint{};
    if (resizeHandle != -1 && !dragging) {
        static const int32_t cursors[8] = {6, 7, 6, 7, 4, 5, 4, 5};
        setCursor(cursors[resizeHandle & 7]);
    } else {
        double bx = -1.0, by = -1.0;
        HotspotEntry* hit = dragging ? current : hitAt(px, py, bx, by);
        if (dragging && current && isPerspective(*current))
            hitAt(px, py, bx, by);
        if (hit) {
            if (hit != view->hoveredHotspot) {
                unite(repaint, extentOf(hit));
                unite(repaint, extentOf(view->hoveredHotspot));
                view->hoveredHotspot = hit;
            }
            int32_t cursor = CursorMoveAll;
            if (isPerspective(*hit) && hit->bitmap && hit->bitmap->image) {
                const int32_t z = dragging ? zone : graphicHitZone(*hit->bitmap, bx, by);
                if (z == 0) {
                    cursor = CursorRotate;
                } else if (z == 2) {
                    const PanoImage& image = *hit->bitmap->image;
                    if (outputKind() == 512) {
                        cursor = documentEdgeCursor(bx, by, image.width, image.height, hit->rotation);
                    } else {
                        int32_t vw = 0, vh = 0;
                        if (window && window->canvas) {
                            vw = window->canvas->viewport()->width();
                            vh = window->canvas->viewport()->height();
                        }
                        double pitch = 0.0, yaw = 0.0;
                        const bool spherical = outputKind() == 4;
                        if (viewPointToAnglesDefault(spherical, *view, x, y, vw, vh, pitch, yaw))
                            cursor = handleDirectionAt(panorama, *view, bx, by, hit->bitmap, nullptr, spherical, vw,
                                                       vh);
                        else
                            cursor = CursorArrowPlain;
                    }
                }
            }
            setCursor(cursor);
        } else {
            setCursor(CursorArrowPlain);
            if (view->hoveredHotspot) {
                unite(repaint, extentOf(view->hoveredHotspot));
                view->hoveredHotspot = nullptr;
            }
        }
    }
    if (current && (state & MouseLeftButton)) {
        const trect before = extentOf(current);
        bool edited = false;
        if (dragging) {
            if (isPerspective(*current) && zone == 0) {
                rotateHotspot(double(px) / w, double(py) / h, pressX, pressY, pressRotation, *current,
                              double(w) / h);
                edited = true;
            } else if (isPerspective(*current) && zone == 2 && pressX != kNoPoint) {
                auto wrap = [](double d) { return d > 0.5 ? d - 1.0 : d < -0.5 ? d + 1.0 : d; };
                const double dp = std::hypot(wrap(pressX - current->x), pressY - current->y);
                const double dc = std::hypot(wrap(double(px) / w - current->x), double(py) / h - current->y);
                if (dp > 0.00001 && dc > 0.00001) {
                    double scale = pressScale * dc / dp;
                    double e[4];
                    angleExtent(e);
                    const double panRange = e[1] - e[0];
                    if (outputKind() != 512 && panRange > 0.0)
                        scale = std::min(scale, 140.0 / panRange);
                    current->embeddedWidth = float(std::min(scale, 1.0));
                }
                edited = true;
            } else {
                const double dx = view->dragX == INT_MAX ? 0.0 : double(px - view->dragX);
                const double dy = view->dragX == INT_MAX ? 0.0 : double(py - view->dragY);
                moveHotspot(dx, dy, w, h, *current);
                edited = true;
            }
        } else if (resizeHandle != -1) {
            resizeHotspot(px, py, w, h, *current, resizeHandle);
            edited = true;
        }
        if (edited) {
            unite(repaint, before);
            unite(repaint, extentOf(current));
        }
    }
    toRepaint(repaint, rect);
    view->dragX = px;
    view->dragY = py;
    return 0;
}

int HotspotsMouseHandler::mouseRelease(int, int, RepaintRect&, uint32_t, int button)
{
    if (helpBoxRelease() || button != ButtonLeft)
        return 0;
    HotspotSet* hotspots = set();
    const HotspotEntry* current = hotspots ? hotspots->current : nullptr;
    if (!current || !current->drawing) {
        dragging = false;
        resizeHandle = -1;
        endDrag();
    }
    pressX = pressY = kNoPoint;
    return 0;
}

int HotspotsMouseHandler::mouseDoubleClick(int x, int y, RepaintRect& rect)
{
    if (renderer && renderer->overlay.hitHelpBox(x, y))
        return 0;
    HotspotSet* hotspots = set();
    HotspotEntry* current = hotspots ? hotspots->current : nullptr;
    if (!current || !current->drawing)
        return 0;
    toRepaint(extentOf(current), rect);
    endDrawing();
    return 0;
}

int HotspotsMouseHandler::focusOut(RepaintRect&)
{
    if (pendingKind != -1 && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    clearPending();
    resizeHandle = -1;
    HotspotSet* hotspots = set();
    HotspotEntry* current = hotspots ? hotspots->current : nullptr;
    if (current && current->drawing) {
        const NodeList::Node* last = lastNode(*current);
        if (last && hotspots->lastPoint[0] != kNoPoint)
            xorLine(hotspots->lastPoint[0], hotspots->lastPoint[1], last->x, last->y);
        hotspots->lastPoint[0] = kNoPoint;
        endDrawing();
    }
    return 0;
}

int HotspotsMouseHandler::leave(RepaintRect& rect)
{
    if (view && view->hoveredHotspot) {
        view->hoveredHotspot = nullptr;
        wholeViewRect(rect);
    }
    return 0;
}

} // namespace vdr
