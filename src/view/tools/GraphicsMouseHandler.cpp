#include "view/tools/GraphicsMouseHandler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "io/DocumentModeController.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/FieldOfView.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "render/ViewGeometry.h"
#include "render/ViewPointQueries.h"
#include "render/blend/InsertedGraphics.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "view/FlatViewGeometry.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

constexpr double kPi = std::numbers::pi;

// The cursor across a segment at `angle` degrees (0..360).
int32_t acrossCursor(double angle)
{
    static const int32_t codes[] = {5, 7, 4, 6, 5, 7, 4, 6, 5};
    const int32_t sector = angle < 22.5 ? 0 : std::min(int32_t((angle - 22.5) / 45.0) + 1, 8);
    return codes[sector];
}

} // namespace

InsertedGraphics* GraphicsMouseHandler::graphics() const
{
    return panorama ? panorama->graphics.get() : nullptr;
}

int32_t GraphicsMouseHandler::currentGraphic() const
{
    const InsertedGraphics* list = graphics();
    const int32_t i = document && document->modeController ? document->modeController->currentIndex : -1;
    return list && i >= 0 && i < int32_t(list->items.size()) && list->items[size_t(i)] ? i : -1;
}

bool GraphicsMouseHandler::spherical() const
{
    if (!panorama || !panorama->options)
        return true;
    if (panorama->kind == kPanoramaMultiRow)
        return !panorama->options->cylindricalOutput;
    return panorama->options->layout.spherical != 0;
}

void GraphicsMouseHandler::panoramaSize(int32_t& w, int32_t& h) const
{
    w = h = 0;
    if (panorama)
        panorama->canvasSize(w, h);
    w = std::max(w, 1);
    h = std::max(h, 1);
}

void GraphicsMouseHandler::viewportSize(int32_t& w, int32_t& h) const
{
    w = h = 0;
    if (window && window->canvas) {
        w = window->canvas->viewport()->width();
        h = window->canvas->viewport()->height();
    }
}

int32_t GraphicsMouseHandler::graphicAt(int x, int y, double& gx, double& gy) const
{
    gx = gy = 0.0;
    if (!graphics() || !view)
        return -1;
    int32_t vw = 0, vh = 0;
    viewportSize(vw, vh);
    double ix = 0.0, iy = 0.0;
    return graphicAtViewPoint(panorama, *view, x, y, gx, gy, ix, iy, vw, vh);
}

int32_t GraphicsMouseHandler::flatEdgeCursor(const InsertedGraphic& graphic, double px, double py) const
{
    const PanoImage* image = graphic.image ? graphic.image->image.get() : nullptr;
    if (!image || image->width <= 0 || image->height <= 0)
        return CursorSizeHorizontal;
    const double w = image->width, h = image->height;
    double qx = px, qy = py;
    if (std::abs((std::abs(px - w / 2) - w / 2) / (w / 2)) >= std::abs((std::abs(py - h / 2) - h / 2) / (h / 2)))
        qx += py > h / 2 ? -1.0 : 1.0;
    else
        qy += px > w / 2 ? 1.0 : -1.0;
    int32_t W = 0, H = 0;
    panoramaSize(W, H);
    const double wg = graphic.size[0] * W, hg = h / w * wg, r = graphic.size[1];
    auto toView = [&](double ax, double ay, double& vx, double& vy) {
        ax = int32_t(ax + 0.5);
        ay = int32_t(ay + 0.5);
        const double n = ax * wg / w - wg / 2, m = ay * hg / h - hg / 2;
        vx = n * std::cos(r) - m * std::sin(r) + graphic.position[0] * W;
        vy = n * std::sin(r) + m * std::cos(r) + graphic.position[1] * H;
    };
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    toView(px, py, x0, y0);
    toView(qx, qy, x1, y1);
    if (x0 == x1 && y0 == y1)
        return CursorSizeVertical;
    double angle = std::atan2(y1 - y0, x1 - x0) * 180.0 / kPi;
    if (angle < 0)
        angle += 360.0;
    return acrossCursor(angle);
}

int32_t GraphicsMouseHandler::zoneCursor(int32_t i, int32_t z, double gx, double gy, bool mapped) const
{
    if (z == 1)
        return CursorMoveAll;
    if (z == 0)
        return CursorRotate;
    const InsertedGraphic& graphic = *graphics()->items[size_t(i)];
    if (!graphic.projected())
        return flatEdgeCursor(graphic, gx, gy);
    if (!mapped)
        return -1;
    int32_t vw = 0, vh = 0;
    viewportSize(vw, vh);
    return handleDirectionAt(panorama, *view, gx, gy, graphic.image, const_cast<InsertedGraphic*>(&graphic),
                             spherical(), vw, vh);
}

int GraphicsMouseHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t, int button)
{
    if (helpBoxPress(x, y, rect, button) || !view)
        return 0;
    view->pressX = view->dragX = x;
    view->pressY = view->dragY = y;
    InsertedGraphics* list = graphics();
    if (button == ButtonRight) {
        if (list) {
            list->currentIndex = -1;
            setCursor(CursorPointingHand);
        }
        return 0;
    }
    if (button != ButtonLeft || !list)
        return 0;
    const int32_t i = graphicAt(x, y, pressGraphicX, pressGraphicY);
    bool repaint = false;
    if (i != currentGraphic() && window) {
        window->setCurrentItem(i);
        repaint = true;
    }
    pressPitch = -1.0;
    if (panorama->kind != kPanoramaPlanar) {
        int32_t vw = 0, vh = 0;
        viewportSize(vw, vh);
        double e[4];
        angleExtent(e);
        const AngleRange range{e[0], e[1], e[2], e[3]};
        double pitch = 0.0, yaw = 0.0;
        if (viewPointToAngles(spherical(), *view, x, y, vw, vh, pitch, yaw, range)) {
            pressPitch = pitch;
            pressYaw = yaw;
        }
    }
    if (i >= 0) {
        const InsertedGraphic& graphic = *list->items[size_t(i)];
        if (graphic.projected() && graphic.image) {
            pressRotation = graphic.image->geometry.roll;
            pressSize = graphic.image->geometry.fieldOfView;
        } else {
            pressRotation = graphic.size[1];
            pressSize = graphic.size[0];
        }
        for (size_t k = 0; k < list->items.size(); ++k)
            if (list->items[k] && list->items[k]->image)
                list->items[k]->image->selected = int32_t(k) == i;
        if (window)
            window->syncImageManagerSelection();
    }
    if (i < 0) {
        setCursor(CursorArrowPlain);
    } else {
        const InsertedGraphic& graphic = *list->items[size_t(i)];
        zone = graphic.image ? graphicHitZone(*graphic.image, pressGraphicX, pressGraphicY) : 1;
        const int32_t cursor = zoneCursor(i, zone, pressGraphicX, pressGraphicY, pressPitch != -1.0);
        if (cursor >= 0)
            setCursor(cursor);
    }
    selectToolItem(i, 0, 0);
    if (repaint)
        wholeViewRect(rect);
    return 0;
}

int GraphicsMouseHandler::mouseMove(int x, int y, RepaintRect& rect, uint32_t state)
{
    if (helpBoxMove(x, y) || !view)
        return 0;
    if (state & MouseRightButton) {
        if (view->dragX != INT_MAX) {
            setScrollValue(true, scrollValue(true) + view->dragX - x);
            setScrollValue(false, scrollValue(false) + view->dragY - y);
        }
        view->dragX = x;
        view->dragY = y;
        setCursor(CursorPointingHand);
        wholeViewRect(rect);
        return 0;
    }
    InsertedGraphics* list = graphics();
    if (!list)
        return 0;
    int32_t W = 0, H = 0;
    panoramaSize(W, H);
    if (state & MouseLeftButton) {
        const int32_t i = currentGraphic();
        if (i < 0)
            return 0;
        InsertedGraphic& entry = *list->items[size_t(i)];
        if (entry.projected()) {
            if (editProjected(entry, x, y))
                wholeViewRect(rect);
            dragging = true;
            return 0;
        }
        const PanoImage* image = entry.image ? entry.image->image.get() : nullptr;
        const double w = image ? image->width : 1.0, h = image ? image->height : 1.0;
        const double d = double(view->screenToPanoX(x)) / W, g = double(view->screenToPanoY(y)) / H;
        const double ph = double(view->screenToPanoX(view->pressX)) / W;
        const double pt = double(view->screenToPanoY(view->pressY)) / H;
        const double oldPosition[2] = {entry.position[0], entry.position[1]};
        const double oldSize[2] = {entry.size[0], entry.size[1]};
        if (zone == 1) {
            if (d < 1.0) {
                const double r = entry.size[1], z = entry.size[0];
                const double l = (pressGraphicX - w / 2) / w, m = (pressGraphicY - h / 2) / w;
                entry.position[0] = std::clamp(d - z * (l * std::cos(r) - m * std::sin(r)), 0.0, 1.0);
                entry.position[1] =
                    std::clamp(g - double(W) / H * z * (m * std::cos(r) + l * std::sin(r)), 0.0, 1.0);
            }
        } else if (zone == 2) {
            const double a = std::hypot(d - entry.position[0], g - entry.position[1]);
            const double b = std::hypot(ph - entry.position[0], pt - entry.position[1]);
            if (a != 0.0 && b != 0.0)
                entry.size[0] = std::min(pressSize * a / b, 1.0 / std::max(h / w, 1.0));
        } else {
            auto angle = [&](double px, double py) {
                const double dx = px - entry.position[0], dy = py - entry.position[1];
                return dx == 0.0 || dy == 0.0 ? 0.0 : kPi - std::atan2(dx, dy);
            };
            double r = angle(d, g) - angle(ph, pt) + pressRotation;
            r = std::fmod(r, 2.0 * kPi);
            if (r < 0.0)
                r += 2.0 * kPi;
            if (r >= 2.0 * kPi)
                r = 0.0;
            entry.size[1] = r;
        }
        dragging = true;
        if (oldPosition[0] != entry.position[0] || oldPosition[1] != entry.position[1] ||
            oldSize[0] != entry.size[0] || oldSize[1] != entry.size[1]) {
            if (uiCallbacks && uiCallbacks->ui.updateToolNavigation)
                uiCallbacks->ui.updateToolNavigation();
            wholeViewRect(rect);
        }
        return 0;
    }
    double gx = 0.0, gy = 0.0;
    const int32_t i = graphicAt(x, y, gx, gy);
    if (i != list->currentIndex) {
        list->currentIndex = i;
        wholeViewRect(rect);
    }
    if (i < 0) {
        setCursor(CursorArrowPlain);
        return 0;
    }
    const InsertedGraphic& graphic = *list->items[size_t(i)];
    zone = graphic.image ? graphicHitZone(*graphic.image, gx, gy) : 1;
    if (zone == 2 && !graphic.projected())
        setCursor(flatEdgeCursor(graphic, gx, gy));
    else
        setCursor(zoneCursor(i, zone, gx, gy, true));
    return 0;
}

bool GraphicsMouseHandler::editProjected(InsertedGraphic& entry, int x, int y)
{
    if (!entry.image)
        return false;
    CameraGeometry& g = entry.image->geometry;
    const double before[4] = {g.yaw, g.pitch, g.roll, g.fieldOfView};
    int32_t vw = 0, vh = 0;
    viewportSize(vw, vh);
    double e[4];
    angleExtent(e);
    const AngleRange range{e[0], e[1], e[2], e[3]};
    const bool s = spherical();
    double pitch = -1.0, yaw = 0.0;
    if (panorama->kind == kPanoramaPlanar || !viewPointToAngles(s, *view, x, y, vw, vh, pitch, yaw, range))
        pitch = -1.0;
    if (zone == 2) {
        if (pitch == -1.0 || pressPitch == -1.0)
            return false;
        double cx = 0.0, cy = 0.0, px = 0.0, py = 0.0, mx = 0.0, my = 0.0;
        anglesToLayout(g.yaw * kPi / 180.0, g.pitch * kPi / 180.0, s, cx, cy);
        anglesToLayout(pressYaw, pressPitch, s, px, py);
        anglesToLayout(yaw, pitch, s, mx, my);
        resizeProjectedGraphicFlat(entry, pressSize, cx, cy, px, py, mx, my);
    } else if (zone == 0) {
        int32_t cx = 0, cy = 0;
        if (!imageCentreToView(*view, s, range, vw, vh, entry.image, 2, cx, cy))
            return false;
        const double n = uiCallbacks && uiCallbacks->ui.scrollBar ? uiCallbacks->ui.scrollBar(window, 1, 3, 0) : 0;
        auto wrap = [n](double d) { return n > 0 ? d > n / 2 ? d - n : d < -n / 2 ? d + n : d : d; };
        const double ax = wrap(x - cx), ay = y - cy;
        const double bx = wrap(view->pressX - cx), by = view->pressY - cy;
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la == 0.0 || lb == 0.0)
            return false;
        double alpha = std::acos(std::min(ay / la, 1.0));
        const double beta = std::acos(std::min(by / lb, 1.0));
        if (ax * bx < 0)
            alpha = 2 * kPi - alpha;
        g.roll = (bx >= 0 ? beta - alpha : alpha - beta) * 180.0 / kPi + pressRotation;
        normalizeAnglesDeg(g.yaw, g.pitch, g.roll);
    } else {
        // The pressed point of the graphic is carried onto the direction
        // under the pointer.
        const PanoImage* level = imageOfLevel(*entry.image, 2);
        if (pitch == -1.0 || pressPitch == -1.0 || !level)
            return false;
        Vec4 from{pressGraphicX - level->width / 2.0, pressGraphicY - level->height / 2.0,
                  g.focalLengthPixels(*level), 0.0};
        const double to[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
        double newYaw = g.yaw, newPitch = g.pitch;
        entry.image->dragRotationAngles(2, from, to, newYaw, newPitch);
        g.yaw = newYaw;
        g.pitch = newPitch;
    }
    const bool changed =
        before[0] != g.yaw || before[1] != g.pitch || before[2] != g.roll || before[3] != g.fieldOfView;
    if (changed && uiCallbacks && uiCallbacks->ui.updateToolNavigation)
        uiCallbacks->ui.updateToolNavigation();
    return changed;
}

int GraphicsMouseHandler::mouseRelease(int, int, RepaintRect&, uint32_t, int button)
{
    if (helpBoxRelease() || button != ButtonLeft)
        return 0;
    refreshAfterDrag();
    pressYaw = pressPitch = -1.0;
    dragging = false;
    return 0;
}

} // namespace vdr
