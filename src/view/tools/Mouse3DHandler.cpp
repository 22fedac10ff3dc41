#include "view/tools/Mouse3DHandler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include <QCoreApplication>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include "app/CoreUiCallbacks.h"
#include "image/Helpers.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/RotateImages.h"
#include "platform/Locale.h"
#include "render/Mapper.h"
#include "render/ViewGeometry.h"
#include "render/ViewPointQueries.h"
#include "render/blend/InsertedGraphics.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/tools/ToolboxDialog.h"
#include "view/FlatViewGeometry.h"
#include "view/ImageSetOverview.h"
#include "view/Renderer3D.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegrees = 180.0 / kPi;

// The image version the tools pick and drag: the full image.
constexpr int32_t kPickLevel = 2;

// The unit direction of a yaw and a pitch (radians, pitch positive
// upwards): Ry(yaw) Rx(pitch) applied to +z, in the views' frame (y down).
Vec4 directionOf(double yaw, double pitch)
{
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch), 0.0};
}

double wrapTurn(double a)
{
    a = std::fmod(a, 2.0 * kPi);
    return a < 0.0 ? a + 2.0 * kPi : a;
}

// The angle of an offset from a centre as the rotate drags measure it:
// acos(min(1, dy / |d|)).
double offsetAngle(double dx, double dy)
{
    const double len = std::hypot(dx, dy);
    if (!(len > 0.0))
        return 0.0;
    return std::acos(std::min(1.0, dy / len));
}

// The roll change (radians) of a turn about a centre from the press offset
// to the mouse offset.
double sweptAngle(double pressDx, double pressDy, double mouseDx, double mouseDy)
{
    const double pressAngle = offsetAngle(pressDx, pressDy);
    double mouseAngle = offsetAngle(mouseDx, mouseDy);
    if ((pressDx < 0.0) != (mouseDx < 0.0))
        mouseAngle = 2.0 * kPi - mouseAngle;
    return pressDx >= 0.0 ? pressAngle - mouseAngle : mouseAngle - pressAngle;
}

// beta = pi - atan2(dx, dy) of a flat graphic's offset, 0 when either
// component is 0.
double flatBeta(double dx, double dy)
{
    if (dx == 0.0 || dy == 0.0)
        return 0.0;
    return kPi - std::atan2(dx, dy);
}

// A layout offset by whole turns into [-0.5, 0.5).
double wrapHalf(double dx)
{
    return dx - std::floor(dx + 0.5);
}

void postToWindow(MDIChildWin* window, QEvent* event)
{
    if (window)
        QCoreApplication::postEvent(window, event);
    else
        delete event;
}

void updateToolNavigation()
{
    if (uiCallbacks && uiCallbacks->ui.updateToolNavigation)
        uiCallbacks->ui.updateToolNavigation();
}

void sendPreviewRefresh()
{
    if (uiCallbacks && uiCallbacks->ui.refreshThumbnails)
        uiCallbacks->ui.refreshThumbnails();
}

bool toolWindowVisible()
{
    return uiCallbacks && uiCallbacks->ui.isToolWindowVisible && uiCallbacks->ui.isToolWindowVisible();
}

// Copies the placement values of an orientation: the angles and what
// follows them in the stored block.
void copyOrientation(CameraGeometry& to, const CameraGeometry& from)
{
    to.yaw = from.yaw;
    to.pitch = from.pitch;
    to.roll = from.roll;
    to.fieldOfView = from.fieldOfView;
    to.tiltY = from.tiltY;
    to.tiltX = from.tiltX;
    to.spareValue1 = from.spareValue1;
    to.shiftX = from.shiftX;
    to.shiftY = from.shiftY;
    to.logScale = from.logScale;
    to.spareValue2 = from.spareValue2;
    to.spareValue3 = from.spareValue3;
}

} // namespace

void moveFlatGraphic(InsertedGraphic& entry, double mouseX, double mouseY, double u, double v, double aspect)
{
    const double s = entry.size[0];
    const double theta = entry.size[1];
    double x = mouseX - s * (u * std::cos(theta) - v * std::sin(theta));
    x -= std::floor(x);
    const double y = mouseY - s * aspect * (u * std::sin(theta) + v * std::cos(theta));
    entry.position[0] = x;
    entry.position[1] = std::clamp(y, 0.0, 1.0);
}

// --- Object and dispatch -----------------------------------------------

Mouse3DHandler::Mouse3DHandler(MDIChildWin* window, ProjectDocument* document, ViewState* view,
                               PreviewRenderer* renderer)
    : BaseMouseHandler(window, document, view, renderer), timer(std::make_unique<RenderTimer>(this))
{
    clearSelection();
    setCurrent(-1);
}

Mouse3DHandler::~Mouse3DHandler() = default;

int32_t Mouse3DHandler::storedMode(int32_t mode)
{
    switch (mode) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 9:
    case 10:
    case 11:
        return 0;
    default:
        return mode > 13 || mode < 0 ? 0 : mode;
    }
}

void Mouse3DHandler::setMode(int32_t mode)
{
    toolMode = storedMode(mode);
    clearSelection();
    setCurrent(-1);
}

int32_t Mouse3DHandler::dragDirectionCursor(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0)
        return CursorMoveAll;
    if (dy < 0) {
        const int32_t ady = -dy;
        if (4 * ady < dx)
            return CursorArrowRight;
        if (4 * ady < -dx)
            return CursorArrowLeft;
        if (ady < 4 * dx)
            return CursorArrowRightUp;
        if (ady < -4 * dx)
            return CursorArrowLeftUp;
        return CursorArrowUp;
    }
    if (4 * dy < dx)
        return CursorArrowRight;
    if (4 * dy < -dx)
        return CursorArrowLeft;
    if (dy < 4 * dx)
        return CursorArrowRightDown;
    if (dy < -4 * dx)
        return CursorArrowLeftDown;
    return CursorArrowDown;
}

PanoramaMultiRow* Mouse3DHandler::multiRow() const
{
    return panorama && panorama->kind == kPanoramaMultiRow ? static_cast<PanoramaMultiRow*>(panorama) : nullptr;
}

Renderer3D* Mouse3DHandler::spherical() const
{
    return dynamic_cast<Renderer3D*>(renderer);
}

DocumentModeController* Mouse3DHandler::controller() const
{
    return document ? document->modeController.get() : nullptr;
}

ImageSetOverview* Mouse3DHandler::overview() const
{
    Renderer3D* r = spherical();
    return r ? r->imageOverview.get() : nullptr;
}

int32_t Mouse3DHandler::displayMode() const
{
    return document ? document->state.viewTab : 1;
}

int32_t Mouse3DHandler::stage() const
{
    return document ? document->state.stage : 0;
}

int32_t Mouse3DHandler::currentItem() const
{
    const DocumentModeController* c = controller();
    return c ? c->currentIndex : -1;
}

void Mouse3DHandler::setCurrent(int32_t index)
{
    if (window && window->document() == document && window->modeController())
        window->setCurrentItem(index);
    else if (DocumentModeController* c = controller())
        c->currentIndex = index;
}

void Mouse3DHandler::clearSelection()
{
    if (window && window->document() == document && window->modeController())
        window->clearImageSelection();
    else if (DocumentModeController* c = controller())
        c->clearSelection();
}

void Mouse3DHandler::syncManager()
{
    if (window && window->document() == document)
        window->syncImageManagerSelection();
}

void Mouse3DHandler::viewSize(int32_t& width, int32_t& height) const
{
    RepaintRect whole;
    wholeViewRect(whole);
    width = whole.right;
    height = whole.bottom;
}

void Mouse3DHandler::cancelPreview()
{
    if (PanoramaMultiRow* pano = multiRow())
        pano->cancelLivePreview();
}

void Mouse3DHandler::stopTimer()
{
    if (timer && timer->timer->isActive())
        timer->timer->stop();
}

void Mouse3DHandler::markChanged(RepaintRect& rect)
{
    if (Renderer3D* r = spherical())
        r->invalidate();
    viewChanged = true;
    wholeViewRect(rect);
}

InputImage* Mouse3DHandler::currentImage() const
{
    const int32_t index = currentItem();
    if (!panorama || index < 0 || index >= int32_t(panorama->images.size()))
        return nullptr;
    return panorama->images[size_t(index)];
}

InsertedGraphic* Mouse3DHandler::currentGraphic() const
{
    const int32_t index = currentItem();
    if (!panorama || !panorama->graphics || index < 0 || index >= int32_t(panorama->graphics->items.size()))
        return nullptr;
    return panorama->graphics->items[size_t(index)].get();
}

int Mouse3DHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button)
{
    if (helpBoxPress(x, y, rect, button))
        return 0;
    if (!multiRow()) {
        pressFlat(x, y, rect, button);
        return 0;
    }
    switch (displayMode()) {
    case 0:
        pressSet(x, y, rect, state, button);
        break;
    case 1:
        press3D(x, y, rect, button);
        break;
    case 2:
        pressFlat(x, y, rect, button);
        break;
    default:
        break;
    }
    return 0;
}

int Mouse3DHandler::mouseMove(int x, int y, RepaintRect& rect, uint32_t state)
{
    if (helpBoxMove(x, y))
        return 0;
    if (!multiRow()) {
        moveFlat(x, y, rect, state);
        return 0;
    }
    switch (displayMode()) {
    case 0:
        moveSet(x, y, rect, state);
        break;
    case 1:
        move3D(x, y, rect, state);
        break;
    case 2:
        moveFlat(x, y, rect, state);
        break;
    default:
        break;
    }
    return 0;
}

int Mouse3DHandler::mouseRelease(int x, int y, RepaintRect& rect, uint32_t, int button)
{
    if (helpBoxRelease())
        return 0;
    if (!multiRow()) {
        release(rect, true);
        return 0;
    }
    switch (displayMode()) {
    case 0:
        releaseSet(x, y, rect, button);
        break;
    case 1:
        release(rect, false);
        break;
    case 2:
        release(rect, true);
        break;
    default:
        break;
    }
    return 0;
}

int Mouse3DHandler::mouseDoubleClick(int x, int y, RepaintRect&)
{
    if (renderer && renderer->overlay.hitHelpBox(x, y))
        return 0;
    if (multiRow() && displayMode() == 0)
        doubleClickSet(x, y);
    return 0;
}

int Mouse3DHandler::focusOut(RepaintRect&)
{
    stopTimer();
    if (multiRow() && displayMode() == 0)
        anchorIndex = -1;
    return 0;
}

int Mouse3DHandler::wheel(int x, int y, RepaintRect& rect, uint32_t modifiers, int delta)
{
    const int32_t mode = displayMode();
    if (!multiRow() || mode == 2)
        return defaultWheel(x, y, rect, modifiers, delta);
    if (mode == 0) {
        wheelSet(rect, modifiers, delta);
        return 0;
    }
    if (mode != 1)
        return 0;
    Renderer3D* r = spherical();
    if (!r || delta == 0)
        return 0;
    ViewCamera& camera = r->camera;
    const double f = std::abs(delta) * 0.0004 + 1.0;
    const double fov = delta < 0 ? camera.fov * f : camera.fov / f;
    camera.set(camera.yaw, camera.pitch, camera.roll, fov);
    wholeViewRect(rect);
    return 0;
}

int Mouse3DHandler::enter(RepaintRect&)
{
    return 0;
}

int Mouse3DHandler::leave(RepaintRect& rect)
{
    const int32_t mode = displayMode();
    if (!multiRow() || (mode != 1 && mode != 2))
        return 0;
    bool changed = false;
    if (view && view->hoveredImage != -1) {
        view->hoveredImage = -1;
        changed = true;
    }
    if (panorama->graphics && panorama->graphics->currentIndex != -1) {
        panorama->graphics->currentIndex = -1;
        changed = true;
    }
    if (changed)
        wholeViewRect(rect);
    return 0;
}

void Mouse3DHandler::release(RepaintRect&, bool flat)
{
    if (flat) {
        endDrag();
        cropEdge = -1;
    }
    stopTimer();
    if (view) {
        view->pressX = INT_MAX;
        view->pressY = INT_MAX;
    }
    setCursor(CursorArrow);
    if (viewChanged)
        sendPreviewRefresh();
    viewChanged = false;
}

bool Mouse3DHandler::grabImage(InputImage* hit, int32_t index, double ix, double iy)
{
    pressItemX = ix;
    pressItemY = iy;
    const bool changed = index != currentItem();
    if (changed)
        setCurrent(index);
    if (hit) {
        savedYaw = hit->geometry.yaw;
        savedPitch = hit->geometry.pitch;
        savedRoll = hit->geometry.roll;
        savedFov = hit->geometry.fieldOfView;
        hitPart = imageCornerTest(*hit, ix, iy) == 0 ? 0 : 1;
    }
    for (InputImage* image : panorama->images)
        image->selected = hit && image == hit;
    imageCursor(hit, ix, iy);
    syncManager();
    selectToolItem(index, 0, 0);
    return changed;
}

bool Mouse3DHandler::grabGraphic(int32_t index, double px, double py, const EdgeCursor& edgeCursor)
{
    InsertedGraphics& graphics = *panorama->graphics;
    pressItemX = px;
    pressItemY = py;
    const bool changed = index != currentItem();
    if (changed)
        setCurrent(index);
    InsertedGraphic* hit = index >= 0 ? graphics.items[size_t(index)].get() : nullptr;
    if (hit && hit->projected() && hit->image) {
        savedYaw = hit->image->geometry.yaw;
        savedPitch = hit->image->geometry.pitch;
        savedRoll = hit->image->geometry.roll;
        savedFov = hit->image->geometry.fieldOfView;
    } else if (hit) {
        savedRoll = hit->size[1];
        savedFov = hit->size[0];
    }
    for (size_t i = 0; i < graphics.items.size(); ++i)
        if (graphics.items[i]->image)
            graphics.items[i]->image->selected = int32_t(i) == index;
    if (hit && hit->image)
        hitPart = graphicHitZone(*hit->image, px, py);
    graphicCursor(hit, px, py, edgeCursor);
    syncManager();
    selectToolItem(index, 0, 0);
    return changed;
}

void Mouse3DHandler::imageCursor(const InputImage* image, double ix, double iy) const
{
    if (!image)
        setCursor(CursorArrowPlain);
    else if (toolMode == 3)
        setCursor(imageCornerTest(*image, ix, iy) == 0 ? CursorRotate : CursorMoveAll);
    else
        setCursor(CursorPointingHand);
}

void Mouse3DHandler::graphicCursor(InsertedGraphic* hit, double px, double py, const EdgeCursor& edgeCursor) const
{
    if (!hit || !hit->image) {
        setCursor(CursorArrowPlain);
        return;
    }
    const int32_t zone = graphicHitZone(*hit->image, px, py);
    if (zone == 1)
        setCursor(CursorMoveAll);
    else if (zone == 0)
        setCursor(CursorRotate);
    else
        edgeCursor(*hit, px, py);
}

bool Mouse3DHandler::setHovers(int32_t image, int32_t graphic)
{
    bool changed = false;
    if (view && view->hoveredImage != image) {
        view->hoveredImage = image;
        changed = true;
    }
    if (panorama->graphics && panorama->graphics->currentIndex != graphic) {
        panorama->graphics->currentIndex = graphic;
        changed = true;
    }
    return changed;
}

void Mouse3DHandler::moveImageTowards(InputImage& image, const Vec4& to)
{
    const PanoImage* size = imageOfLevel(image, kPickLevel);
    if (!size)
        return;
    setCursor(CursorMoveAll);
    CameraGeometry& g = image.geometry;
    std::array<double, 4> from{pressItemX - size->width / 2.0, pressItemY - size->height / 2.0,
                               g.focalLengthPixels(*size), 0.0};
    double yaw = g.yaw, pitch = g.pitch;
    image.dragRotationAngles(kPickLevel, from, to.data(), yaw, pitch);
    g.yaw = yaw;
    g.pitch = pitch;
    normalizeAnglesDeg(g.yaw, g.pitch, g.roll);
}

void Mouse3DHandler::rollImage(InputImage& image, double centreX, double centreY, double pressDx, double mouseDx,
                               int y)
{
    setCursor(CursorRotate);
    const double pressPointY = view ? view->pressY : y;
    CameraGeometry& g = image.geometry;
    g.roll = savedRoll + sweptAngle(pressDx, pressPointY - centreY, mouseDx, y - centreY) * kDegrees;
    normalizeAnglesDeg(g.yaw, g.pitch, g.roll);
}

// --- The spherical 3D view ---------------------------------------------

void Mouse3DHandler::press3D(int x, int y, RepaintRect& rect, int button)
{
    PanoramaMultiRow* pano = multiRow();
    Renderer3D* r = spherical();
    if (view) {
        view->pressX = x;
        view->pressY = y;
    }
    pressX = x;
    pressY = y;
    bool currentChanged = false;
    int32_t width = 0, height = 0;
    viewSize(width, height);
    auto takePressDirection = [&] {
        const Vec4 d = r->camera.viewPointToPanorama(x, y);
        double yaw = 0.0, pitch = 0.0;
        directionToYawPitch(d.data(), yaw, pitch);
        pressYaw = wrapTurn(yaw);
        pressPitch = -pitch;
    };
    const bool editMode = toolMode == 3 || toolMode == 4 || toolMode == 8;
    if (r && button == ButtonLeft && (toolMode == 3 || toolMode == 4)) {
        double ix = 0.0, iy = 0.0, idealX = 0.0, idealY = 0.0;
        const int32_t position =
            r->camera.imageAtPoint(pano->selectedImages, kPickLevel, x, y, ix, iy, idealX, idealY, width, height);
        InputImage* hit = position >= 0 ? pano->selectedImages[size_t(position)] : nullptr;
        takePressDirection();
        currentChanged = grabImage(hit, hit ? pano->indexOfImage(hit) : -1, ix, iy);
    } else if (r && button == ButtonLeft && toolMode == 8 && pano->graphics) {
        double px = 0.0, py = 0.0;
        const bool layout = pano->graphics->sphericalLayout;
        const int32_t index =
            pano->graphics->hitTest3D(r->camera, x, y, width, height, layout, layoutAspect(layout), px, py);
        takePressDirection();
        currentChanged = grabGraphic(index, px, py, edgeCursor3D());
    }
    if (!editMode)
        clearSelection();
    if (button == ButtonRight || (button == ButtonLeft && !editMode)) {
        setHovers(-1, -1);
        if (!timer->timer->isActive())
            timer->timer->start();
        setCursor(CursorMoveAll);
    }
    lastTickMs = nowMs();
    if (currentChanged)
        wholeViewRect(rect);
}

Mouse3DHandler::EdgeCursor Mouse3DHandler::edgeCursor3D() const
{
    return [this](InsertedGraphic& hit, double px, double py) {
        if (Renderer3D* r = spherical())
            setCursor(graphicEdgeCursor(r->camera, hit, px, py, panorama->graphics->sphericalLayout));
    };
}

Mouse3DHandler::EdgeCursor Mouse3DHandler::edgeCursorFlat(bool inside) const
{
    return [this, inside](InsertedGraphic& hit, double px, double py) {
        int32_t width = 0, height = 0;
        viewSize(width, height);
        PanoramaMultiRow* pano = multiRow();
        if (inside && pano && view)
            setCursor(handleDirectionAt(pano, *view, px, py, hit.image, &hit, pano->spherical, width, height));
    };
}

void Mouse3DHandler::move3D(int x, int y, RepaintRect& rect, uint32_t state)
{
    PanoramaMultiRow* pano = multiRow();
    Renderer3D* r = spherical();
    if (!r)
        return;
    {
        const Vec4 d = r->camera.viewPointToPanorama(x, y);
        double yaw = 0.0, pitch = 0.0;
        directionToYawPitch(d.data(), yaw, pitch);
        const platform::ScopedThreadLocale user(platform::ScopedThreadLocale::Kind::User);
        showStatus(statusText(QT_TRANSLATE_NOOP("ViewTools", "pan: %.2f, tilt: %.2f"), wrapTurn(yaw) * kDegrees,
                              -pitch * kDegrees));
    }
    const int32_t pressViewX = view ? view->pressX : x;
    const int32_t pressViewY = view ? view->pressY : y;
    if (state & MouseRightButton) {
        pressX = x;
        pressY = y;
        setCursor(dragDirectionCursor(x - pressViewX, y - pressViewY));
        return;
    }
    if (state & MouseLeftButton) {
        if (toolMode == 3) {
            InputImage* image = currentImage();
            if (!image)
                return;
            cancelPreview();
            turnImage3D(*image, x, y);
            markChanged(rect);
        } else if (toolMode == 4) {
            setCursor(currentItem() < 0 ? CursorArrowPlain : CursorPointingHand);
        } else if (toolMode == 8) {
            if (!pano->graphics || !currentGraphic())
                return;
            drag3DGraphic(x, y);
            if (viewChanged)
                markChanged(rect);
        } else {
            pressX = x;
            pressY = y;
            setCursor(dragDirectionCursor(x - pressViewX, y - pressViewY));
        }
        return;
    }
    hover3D(x, y, rect);
}

void Mouse3DHandler::turnImage3D(InputImage& image, int x, int y)
{
    Renderer3D* r = spherical();
    const PanoImage* size = imageOfLevel(image, kPickLevel);
    if (!r || !size)
        return;
    if (hitPart == 0) {
        int32_t width = 0, height = 0;
        viewSize(width, height);
        KvRenderer::Mapper mapper;
        image.geometry.mapperParameters(mapper.forwardSource, *size);
        KvRenderer::Mapper::setupProjection(mapper.forwardSource, true);
        r->camera.viewProjectionParams(mapper.forwardTarget, width, height, false);
        KvRenderer::Mapper::setupProjection(mapper.forwardTarget, false);
        MappedPoint c{size->width / 2.0, size->height / 2.0, 0.0};
        mapper.mapForward(c);
        const double pressPointX = view ? view->pressX : x;
        rollImage(image, c.x, c.y, pressPointX - c.x, x - c.x, y);
    } else {
        Vec4 to = r->camera.viewPointToPanorama(x, y);
        if (std::abs(to[2]) < 0.00001)
            to[2] = to[2] < 0.0 ? -0.00001 : 0.00001;
        moveImageTowards(image, to);
    }
    updateToolNavigation();
}

void Mouse3DHandler::drag3DGraphic(int x, int y)
{
    Renderer3D* r = spherical();
    InsertedGraphic* item = currentGraphic();
    if (!r || !item || !item->image)
        return;
    cancelPreview();
    InsertedGraphic entry;
    entry = *item;
    if (entry.projected()) {
        if (hitPart == 2) {
            setCursor(CursorMoveAll);
            const double px = view ? view->pressX : x;
            const double py = view ? view->pressY : y;
            resizeProjectedGraphic3D(r->camera, entry, savedFov, px, py, x, y);
        } else {
            turnImage3D(*entry.image, x, y);
        }
    } else {
        const bool layout = panorama->graphics->sphericalLayout;
        double mx = 0.0, my = 0.0, px = 0.0, py = 0.0;
        viewPointToLayout(r->camera, x, y, layout, mx, my);
        viewPointToLayout(r->camera, view ? view->pressX : x, view ? view->pressY : y, layout, px, py);
        dragFlatGraphicPart(entry, mx, my, px, py);
    }
    *item = entry;
    updateToolNavigation();
    viewChanged = true;
}

void Mouse3DHandler::dragFlatGraphicPart(InsertedGraphic& entry, double mouseX, double mouseY, double pressLayoutX,
                                         double pressLayoutY)
{
    const bool layout = panorama->graphics ? panorama->graphics->sphericalLayout : true;
    const double aspect = layoutAspect(layout);
    const double cx = entry.position[0], cy = entry.position[1];
    if (hitPart == 1) {
        setCursor(CursorMoveAll);
        const PanoImage* size = entry.image ? imageOfLevel(*entry.image, kPickLevel) : nullptr;
        const double w = size && size->width > 0 ? size->width : 1.0;
        const double h = size ? size->height : 0.0;
        const double u = (pressItemX - w / 2.0) / w;
        const double v = (pressItemY - h / 2.0) / w;
        moveFlatGraphic(entry, mouseX, mouseY, u, v, aspect);
    } else if (hitPart == 0) {
        setCursor(CursorRotate);
        const double bm = flatBeta(wrapHalf(mouseX - cx), mouseY - cy);
        const double bp = flatBeta(wrapHalf(pressLayoutX - cx), pressLayoutY - cy);
        entry.size[1] = wrapTurn(savedRoll + (bm - bp));
    } else {
        setCursor(CursorMoveAll);
        const double dm = std::hypot(wrapHalf(mouseX - cx), mouseY - cy);
        const double dp = std::hypot(wrapHalf(pressLayoutX - cx), pressLayoutY - cy);
        if (dm > 0.0 && dp > 0.0) {
            const PanoImage* size = entry.image ? imageOfLevel(*entry.image, kPickLevel) : nullptr;
            const double ratio = size && size->width > 0 ? double(size->height) / size->width : 1.0;
            entry.size[0] = std::min(savedFov * dm / dp, 0.5 / std::max(1.0, ratio));
        }
    }
}

void Mouse3DHandler::hover3D(int x, int y, RepaintRect& rect)
{
    PanoramaMultiRow* pano = multiRow();
    Renderer3D* r = spherical();
    int32_t width = 0, height = 0;
    viewSize(width, height);
    bool changed = false;
    if (toolMode == 3 || toolMode == 4) {
        double ix = 0.0, iy = 0.0, idealX = 0.0, idealY = 0.0;
        const int32_t position =
            r->camera.imageAtPoint(pano->selectedImages, kPickLevel, x, y, ix, iy, idealX, idealY, width, height);
        changed = setHovers(position, pano->graphics ? pano->graphics->currentIndex : -1);
        imageCursor(position >= 0 ? pano->selectedImages[size_t(position)] : nullptr, ix, iy);
    } else if (toolMode == 8 && pano->graphics) {
        double px = 0.0, py = 0.0;
        const bool layout = pano->graphics->sphericalLayout;
        const int32_t index =
            pano->graphics->hitTest3D(r->camera, x, y, width, height, layout, layoutAspect(layout), px, py);
        changed = setHovers(view ? view->hoveredImage : -1, index);
        graphicCursor(index >= 0 ? pano->graphics->items[size_t(index)].get() : nullptr, px, py, edgeCursor3D());
    } else {
        changed = setHovers(-1, -1);
        setCursor(CursorArrow);
    }
    if (changed)
        wholeViewRect(rect);
}

// --- The flat 2D view --------------------------------------------------

void Mouse3DHandler::flatLayout(int32_t& kind, AngleRange& range) const
{
    if (PanoramaMultiRow* pano = multiRow()) {
        kind = pano->spherical ? kProjectionSpherical : kProjectionCylindrical;
        range = fixedViewRange(kind);
        return;
    }
    const bool spherical = panorama && panorama->options && panorama->options->layout.spherical;
    kind = spherical ? kProjectionSpherical : kProjectionCylindrical;
    if (!panorama) {
        range = fixedViewRange(kind);
        return;
    }
    // The section is packed: its fields are read one by one.
    const tFOVSection& e = panorama->angleRange;
    range = AngleRange{e.extent[0], e.extent[1], e.extent[2], e.extent[3]};
}

bool Mouse3DHandler::flatAngles(int x, int y, double& yaw, double& pitch) const
{
    if (!panorama || !view)
        return false;
    int32_t width = 0, height = 0;
    viewSize(width, height);
    int32_t kind = 0;
    AngleRange range;
    flatLayout(kind, range);
    double downPitch = 0.0;
    const bool inside = viewPointToAngles(kind == kProjectionSpherical, *view, x, y, width, height, downPitch, yaw,
                                          range);
    pitch = -downPitch;
    return inside;
}

bool Mouse3DHandler::flatPointInRange(int x, int y, double& yaw, double& pitch) const
{
    if (!flatAngles(x, y, yaw, pitch))
        return false;
    int32_t kind = 0;
    AngleRange range;
    flatLayout(kind, range);
    // The range's pitch grows downwards, as the view's rows do.
    const double yawDeg = yaw * kDegrees, tiltDeg = -pitch * kDegrees;
    return yawDeg >= 0.0 && yawDeg <= range.panTo && tiltDeg >= range.tiltFrom && tiltDeg <= range.tiltTo;
}

void Mouse3DHandler::pressFlat(int x, int y, RepaintRect& rect, int button)
{
    if (view) {
        view->pressX = x;
        view->pressY = y;
        view->dragX = x;
        view->dragY = y;
    }
    pressX = x;
    pressY = y;
    if (!panorama)
        return;
    // Placed images, graphics and the crop are multi-row edits; the horizon
    // and the navigation serve every document.
    PanoramaMultiRow* pano = multiRow();
    int32_t width = 0, height = 0;
    viewSize(width, height);
    int32_t kind = 0;
    AngleRange range;
    flatLayout(kind, range);
    bool currentChanged = false;
    auto takePressDirection = [&] {
        double yaw = 0.0, pitch = 0.0;
        const bool inside = flatAngles(x, y, yaw, pitch);
        pressYaw = inside ? yaw : -1.0;
        pressPitch = pitch;
        return inside;
    };
    if (pano && button == ButtonLeft && (toolMode == 3 || toolMode == 4) && view) {
        double ix = 0.0, iy = 0.0, idealX = 0.0, idealY = 0.0;
        const int32_t position = pickImageAtPoint(pano->selectedImages, kPickLevel, kind, *view, x, y, ix, iy,
                                                  idealX, idealY, width, height, true, range);
        InputImage* hit = position >= 0 ? pano->selectedImages[size_t(position)] : nullptr;
        takePressDirection();
        currentChanged = grabImage(hit, hit ? pano->indexOfImage(hit) : -1, ix, iy);
    } else if (pano && button == ButtonLeft && toolMode == 8 && pano->graphics && view) {
        double px = 0.0, py = 0.0, idealX = 0.0, idealY = 0.0;
        const int32_t index = graphicAtViewPoint(pano, *view, x, y, px, py, idealX, idealY, width, height);
        const bool inside = takePressDirection();
        currentChanged = grabGraphic(index, px, py, edgeCursorFlat(inside));
    } else if (pano && button == ButtonLeft && toolMode == 5) {
        pressCrop(x, y);
    }
    if (toolMode == 7) {
        double yaw = 0.0, pitch = 0.0;
        const bool inRange = flatPointInRange(x, y, yaw, pitch);
        setCursor(inRange ? CursorPointingHand : CursorArrowPlain);
        if (button == ButtonLeft) {
            pressYaw = inRange ? yaw : -1.0;
            pressPitch = pitch;
            // The restricted drag's cursor belongs to the multi-row horizon
            // panel.
            if (pano && horizonHorizontalOnly)
                setCursor(CursorSizeHorizontal);
        }
    }
    const bool navigationMode = toolMode == 0 || toolMode == 12 || toolMode == 13;
    if (navigationMode)
        clearSelection();
    if ((navigationMode && button == ButtonLeft) || button == ButtonRight) {
        setHovers(-1, -1);
        setCursor(CursorPointingHand);
    }
    if (currentChanged)
        wholeViewRect(rect);
}

void Mouse3DHandler::turnImageFlat(InputImage& image, int x, int y, double yaw, double pitch)
{
    if (hitPart == 0) {
        PanoramaMultiRow* pano = multiRow();
        int32_t width = 0, height = 0;
        viewSize(width, height);
        int32_t cx = 0, cy = 0;
        const int32_t kind = pano->spherical ? kProjectionSpherical : kProjectionCylindrical;
        imageCentreToView(*view, pano->spherical, fixedViewRange(kind), width, height, &image, kPickLevel, cx, cy);
        // Offsets across the seam count the short way round.
        const double extent = uiCallbacks && uiCallbacks->ui.scrollBar
                                  ? double(uiCallbacks->ui.scrollBar(window, 1, 3, 0))
                                  : double(width);
        auto wrapX = [&](double dx) {
            if (extent > 0.0) {
                while (dx > extent / 2.0)
                    dx -= extent;
                while (dx < -extent / 2.0)
                    dx += extent;
            }
            return dx;
        };
        rollImage(image, cx, cy, wrapX(view->pressX - cx), wrapX(x - cx), y);
    } else {
        moveImageTowards(image, directionOf(yaw, pitch));
    }
    updateToolNavigation();
}

void Mouse3DHandler::moveFlat(int x, int y, RepaintRect& rect, uint32_t state)
{
    {
        double yaw = 0.0, pitch = 0.0;
        if (flatAngles(x, y, yaw, pitch)) {
            const platform::ScopedThreadLocale user(platform::ScopedThreadLocale::Kind::User);
            showStatus(statusText(QT_TRANSLATE_NOOP("ViewTools", "pan: %.2f°, tilt: %.2f°"), yaw * kDegrees,
                                  pitch * kDegrees));
        } else {
            showStatus(std::wstring());
        }
    }
    const bool navigationMode = toolMode == 0 || toolMode == 12 || toolMode == 13;
    if ((state & MouseRightButton) || ((state & MouseLeftButton) && navigationMode)) {
        setScrollValue(true, scrollValue(true) - (x - pressX));
        setScrollValue(false, scrollValue(false) - (y - pressY));
        pressX = x;
        pressY = y;
        setCursor(CursorPointingHand);
        wholeViewRect(rect);
        return;
    }
    PanoramaMultiRow* pano = multiRow();
    if (!panorama || !view)
        return;
    if (toolMode == 5 && pano) {
        moveCrop(x, y, rect, state);
        return;
    }
    if (!(state & MouseLeftButton)) {
        hoverFlat(x, y, rect);
        return;
    }
    if (toolMode == 7) {
        dragHorizon(x, y, rect);
        return;
    }
    if (!pano)
        return;
    if (toolMode == 3) {
        InputImage* image = currentImage();
        double yaw = 0.0, pitch = 0.0;
        if (!image || !flatAngles(x, y, yaw, pitch))
            return;
        cancelPreview();
        turnImageFlat(*image, x, y, yaw, pitch);
        markChanged(rect);
    } else if (toolMode == 4) {
        setCursor(currentItem() < 0 ? CursorArrowPlain : CursorPointingHand);
    } else if (toolMode == 8) {
        InsertedGraphic* item = currentGraphic();
        double yaw = 0.0, pitch = 0.0;
        if (!item || !item->image || !flatAngles(x, y, yaw, pitch))
            return;
        cancelPreview();
        InsertedGraphic entry;
        entry = *item;
        if (entry.projected() && hitPart == 2) {
            setCursor(CursorMoveAll);
            double cxl = 0.0, cyl = 0.0, pxl = 0.0, pyl = 0.0, mxl = 0.0, myl = 0.0;
            const bool layout = pano->spherical;
            const Vec4 centre = entry.image->geometry.panoramaCentre(*imageOfLevel(*entry.image, kPickLevel));
            double cYaw = 0.0, cPitch = 0.0;
            directionToYawPitch(centre.data(), cYaw, cPitch);
            anglesToLayout(wrapTurn(cYaw), -cPitch, layout, cxl, cyl);
            anglesToLayout(pressYaw, pressPitch, layout, pxl, pyl);
            anglesToLayout(yaw, pitch, layout, mxl, myl);
            resizeProjectedGraphicFlat(entry, savedFov, cxl, cyl, pxl, pyl, mxl, myl);
        } else if (entry.projected()) {
            turnImageFlat(*entry.image, x, y, yaw, pitch);
        } else {
            const bool layout = pano->graphics->sphericalLayout;
            double mx = 0.0, my = 0.0, px = 0.0, py = 0.0;
            anglesToLayout(yaw, pitch, layout, mx, my);
            anglesToLayout(pressYaw, pressPitch, layout, px, py);
            dragFlatGraphicPart(entry, mx, my, px, py);
        }
        *item = entry;
        updateToolNavigation();
        markChanged(rect);
    }
}

void Mouse3DHandler::hoverFlat(int x, int y, RepaintRect& rect)
{
    PanoramaMultiRow* pano = multiRow();
    int32_t width = 0, height = 0;
    viewSize(width, height);
    int32_t kind = 0;
    AngleRange range;
    flatLayout(kind, range);
    bool changed = false;
    if (pano && (toolMode == 3 || toolMode == 4)) {
        double ix = 0.0, iy = 0.0, idealX = 0.0, idealY = 0.0;
        const int32_t position = pickImageAtPoint(pano->selectedImages, kPickLevel, kind, *view, x, y, ix, iy,
                                                  idealX, idealY, width, height, false, range);
        changed = setHovers(position, pano->graphics ? pano->graphics->currentIndex : -1);
        imageCursor(position >= 0 ? pano->selectedImages[size_t(position)] : nullptr, ix, iy);
    } else if (pano && toolMode == 8 && pano->graphics) {
        double px = 0.0, py = 0.0, idealX = 0.0, idealY = 0.0;
        const int32_t index = graphicAtViewPoint(pano, *view, x, y, px, py, idealX, idealY, width, height);
        changed = setHovers(view->hoveredImage, index);
        double yaw = 0.0, pitch = 0.0;
        const bool inside = flatAngles(x, y, yaw, pitch);
        graphicCursor(index >= 0 ? pano->graphics->items[size_t(index)].get() : nullptr, px, py,
                      edgeCursorFlat(inside));
    } else if (toolMode == 7) {
        changed = setHovers(-1, -1);
        double yaw = 0.0, pitch = 0.0;
        setCursor(flatPointInRange(x, y, yaw, pitch) ? CursorPointingHand : CursorArrowPlain);
    } else {
        setCursor(CursorArrow);
    }
    if (changed)
        wholeViewRect(rect);
}

void Mouse3DHandler::dragHorizon(int x, int y, RepaintRect& rect)
{
    if (pressYaw < 0.0) {
        setCursor(CursorArrowPlain);
        return;
    }
    double yaw = 0.0, pitch = 0.0;
    flatAngles(x, y, yaw, pitch);
    jobLog("x/y %d %d angle %.2f %.2f ", x, y, yaw * kDegrees, pitch * kDegrees);
    Vec4 a = directionOf(yaw, pitch);
    Vec4 b = directionOf(pressYaw, pressPitch);
    const bool horizontalOnly = horizonHorizontalOnly != 0;
    if (horizontalOnly) {
        a[1] = 0.0;
        b[1] = 0.0;
    }
    double axis[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (la > 0.0 && lb > 0.0) {
        const double c = std::clamp((a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb), -1.0, 1.0);
        const double angle = std::acos(c);
        if (angle > 0.0) {
            cancelPreview();
            rotateAllImages(panorama, axisAngleRotation(axis, angle));
        }
    }
    pressYaw = yaw;
    pressPitch = pitch;
    markChanged(rect);
    setCursor(horizontalOnly && multiRow() ? CursorSizeHorizontal : CursorMoveAll);
}

int32_t Mouse3DHandler::cropEdgeAt(int x, int y) const
{
    Renderer3D* r = spherical();
    if (!r)
        return -1;
    int32_t width = 0, height = 0;
    viewSize(width, height);
    // Segment 0 runs along the top crop row (edge 3), segment 2 along the
    // bottom one (edge 2); their ends are the four corners.
    ViewPoint2 top0, top1, bottom0, bottom1;
    r->flatView.cropEdgeSegment(width, height, top0, top1, 0);
    r->flatView.cropEdgeSegment(width, height, bottom0, bottom1, 2);
    constexpr double tolerance = 3.0;
    auto onRow = [&](ViewPoint2 p, ViewPoint2 q, bool widenEqual) {
        if (widenEqual && p.x == q.x)
            q.x += 1.0;
        return std::abs(y - p.y) <= tolerance && x >= std::min(p.x, q.x) - tolerance &&
               x <= std::max(p.x, q.x) + tolerance;
    };
    const double rowLow = std::min({top0.y, top1.y, bottom0.y, bottom1.y}) - tolerance;
    const double rowHigh = std::max({top0.y, top1.y, bottom0.y, bottom1.y}) + tolerance;
    auto onColumn = [&](double column) { return std::abs(x - column) <= tolerance && y >= rowLow && y <= rowHigh; };
    if (onRow(bottom0, bottom1, true))
        return 2;
    if (onRow(top0, top1, false))
        return 3;
    if (onColumn(top0.x))
        return 0;
    if (onColumn(top1.x))
        return 1;
    return -1;
}

void Mouse3DHandler::pressCrop(int x, int y)
{
    const int32_t edge = cropEdgeAt(x, y);
    cropEdge = edge;
    if (edge == 2 || edge == 3)
        setCursor(CursorSizeVertical);
    else if (edge >= 0)
        setCursor(CursorSizeHorizontal);
}

void Mouse3DHandler::moveCrop(int x, int y, RepaintRect& rect, uint32_t state)
{
    showStatus(statusText(
        QT_TRANSLATE_NOOP("ViewTools", "Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern.")));
    if (!(state & MouseLeftButton)) {
        const int32_t edge = cropEdgeAt(x, y);
        setCursor(edge == 2 || edge == 3 ? CursorSizeVertical : edge >= 0 ? CursorSizeHorizontal : CursorArrow);
        cropEdge = -1;
        return;
    }
    Renderer3D* r = spherical();
    if (cropEdge < 0 || !r) {
        setCursor(CursorArrow);
        return;
    }
    int32_t width = 0, height = 0;
    viewSize(width, height);
    cancelPreview();
    if (cropEdge <= 1) {
        r->flatView.dragCropEdge(x, cropEdge, width, height);
        setCursor(CursorSizeHorizontal);
    } else {
        r->flatView.dragCropEdge(y, cropEdge, width, height);
        setCursor(CursorSizeVertical);
    }
    if (toolWindowVisible())
        updateToolNavigation();
    wholeViewRect(rect);
}

// --- The image-set tab -------------------------------------------------

void Mouse3DHandler::addThumbnailRect(RepaintRect& rect, int32_t index)
{
    ImageSetOverview* o = overview();
    if (!o || index < 0)
        return;
    const trect t = o->thumbnailRect(panorama, index, 0);
    const int32_t sx = scrollValue(true), sy = scrollValue(false);
    rect.left = std::min(rect.left, t.left - sx);
    rect.top = std::min(rect.top, t.top - sy);
    rect.right = std::max(rect.right, t.right - sx);
    rect.bottom = std::max(rect.bottom, t.bottom - sy);
}

void Mouse3DHandler::pressSet(int x, int y, RepaintRect& rect, uint32_t state, int button)
{
    if (button != ButtonLeft || !view)
        return;
    PanoramaMultiRow* pano = multiRow();
    ImageSetOverview* o = overview();
    view->insertIndex = -1;
    view->dragX = x;
    view->dragY = y;
    view->pressX = x;
    view->pressY = y;
    const int32_t t = o ? o->thumbnailAt(x, y, pano, view) : -1;
    if (stage() > 4) {
        setCurrent(t);
        return;
    }
    RepaintRect area{10000, 10000, 0, 0};
    const int32_t count = int32_t(pano->images.size());
    std::vector<bool> wasSelected(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        wasSelected[size_t(i)] = pano->images[size_t(i)]->selected;
    const bool shift = state & MouseShift;
    const bool ctrl = state & MouseControl;
    if (t < 0) {
        setCurrent(-1);
        if (!shift && !ctrl)
            for (InputImage* image : pano->images)
                image->selected = false;
    } else if (shift) {
        int32_t current = currentItem();
        if (current < 0)
            current = 0;
        int32_t from = std::min(current, t), to = std::max(current, t);
        if (current >= count || !pano->images[size_t(current)]->selected)
            from = to = t;
        for (int32_t i = 0; i < count; ++i)
            pano->images[size_t(i)]->selected = i >= from && i <= to;
    } else {
        addThumbnailRect(area, t);
        InputImage* image = pano->images[size_t(t)];
        const int32_t previous = currentItem();
        if (ctrl) {
            image->selected = !image->selected;
            setCurrent(image->selected ? t : -1);
        } else {
            if (!image->selected)
                for (InputImage* other : pano->images)
                    other->selected = false;
            image->selected = true;
            setCurrent(t);
        }
        addThumbnailRect(area, previous);
    }
    bool anySelected = false;
    bool changed = false;
    for (int32_t i = 0; i < count; ++i) {
        anySelected |= pano->images[size_t(i)]->selected;
        if (pano->images[size_t(i)]->selected != wasSelected[size_t(i)]) {
            changed = true;
            addThumbnailRect(area, i);
        }
    }
    if (!anySelected)
        setCurrent(-1);
    anchorIndex = currentItem();
    if (changed) {
        refreshWorkflow();
        syncManager();
    }
    if (area.right == 0) {
        rect = RepaintRect{};
    } else {
        rect = RepaintRect{area.left - 2, area.top, area.right + 2, area.bottom};
    }
}

void Mouse3DHandler::moveSet(int x, int y, RepaintRect& rect, uint32_t state)
{
    PanoramaMultiRow* pano = multiRow();
    ImageSetOverview* o = overview();
    if (!o || !view)
        return;
    if (stage() <= 4) {
        showStatus(statusText(QT_TRANSLATE_NOOP(
            "ViewTools", "Mehrere Bilder durch linke Maustaste + Umschalt- oder Strg-Taste markieren")));
        setCursor(CursorArrowPlain);
        if (!(state & MouseLeftButton))
            return;
        const bool anySelected =
            std::any_of(pano->images.begin(), pano->images.end(), [](const InputImage* i) { return i->selected; });
        if (!anySelected || (std::abs(x - view->pressX) < 9 && std::abs(y - view->pressY) < 9))
            return;
        const int32_t t = o->thumbnailAt(x, y, pano, view);
        setCursor(t < 0 ? CursorForbidden : t == anchorIndex ? CursorClosedHand : CursorOpenHand);
        return;
    }
    if (!(state & MouseLeftButton))
        setCurrent(-1);
    int32_t first = -1, second = -1;
    const int32_t link = o->linkAt(x, y, pano, first, second);
    const int32_t thumbnail = link < 0 ? o->thumbnailAt(x, y, pano, view) : -1;
    if (link != o->hoveredLink || thumbnail != o->hoveredImage) {
        o->hoveredLink = link;
        o->hoveredImage = thumbnail;
        wholeViewRect(rect);
    }
    const auto& unassigned = o->unassignedImages;
    auto isUnassigned = [&](int32_t index) {
        return index >= 0 && std::find(unassigned.begin(), unassigned.end(), index) != unassigned.end();
    };
    const int32_t current = currentItem();
    if (current < 0 || unassigned.empty()) {
        setCursor(link < 0 && thumbnail < 0 ? CursorArrowPlain : CursorPointingHand);
        showStatus(statusText(QT_TRANSLATE_NOOP(
            "ViewTools", "Doppelklick auf ein Bild oder eine Bildverknüpfung zum Öffnen des Kontrollpunkt-Editors")));
        return;
    }
    const bool draggedUnassigned = isUnassigned(current);
    showStatus(draggedUnassigned
                   ? statusText(QT_TRANSLATE_NOOP("ViewTools",
                                                  "Fügen Sie ein nicht zugeordnetes Bild mittels Drag&Drop hinzu"))
                   : statusText(QT_TRANSLATE_NOOP(
                         "ViewTools",
                         "Doppelklick auf ein Bild oder eine Bildverknüpfung zum Öffnen des Kontrollpunkt-Editors")));
    const bool target = thumbnail >= 0 && (thumbnail == current || !isUnassigned(thumbnail));
    setCursor(draggedUnassigned && target ? CursorOpenHand : CursorForbidden);
}

void Mouse3DHandler::releaseSet(int x, int y, RepaintRect& rect, int button)
{
    if (button != ButtonLeft || !view)
        return;
    view->pressX = INT_MAX;
    view->pressY = INT_MAX;
    view->dragX = INT_MAX;
    view->dragY = INT_MAX;
    PanoramaMultiRow* pano = multiRow();
    DocumentModeController* c = controller();
    ImageSetOverview* o = overview();
    if (c && c->enabled && o) {
        view->insertIndex = -1;
        refreshWorkflow();
        view->updateScrollRange();
        const int32_t t = o->thumbnailAt(x, y, pano, view);
        if (stage() <= 4) {
            if (t >= 0 && anchorIndex >= 0 && t != anchorIndex) {
                c->moveSelectedTo(anchorIndex < t ? t + 1 : t);
                wholeViewRect(rect);
                if (window)
                    window->refreshImageManager();
            }
        } else {
            int32_t first = -1, second = -1;
            const int32_t link = o->linkAt(x, y, pano, first, second);
            const int32_t current = currentItem();
            const auto& unassigned = o->unassignedImages;
            auto isUnassigned = [&](int32_t index) {
                return std::find(unassigned.begin(), unassigned.end(), index) != unassigned.end();
            };
            const int32_t count = int32_t(pano->images.size());
            if (link < 0 && t >= 0 && t < count && current >= 0 && current < count && t != current &&
                !isUnassigned(t) && isUnassigned(current)) {
                InputImage* placed = pano->images[size_t(t)];
                InputImage* image = pano->images[size_t(current)];
                cancelPreview();
                copyOrientation(image->geometry, placed->geometry);
                image->copyDistortionFrom(placed);
                if (pano->selectedImages.indexOf(image) < 0) {
                    pano->selectedImages.append(image);
                    o->layoutAligned(pano);
                    int32_t w = 0, h = 0;
                    pano->canvasSize(w, h);
                    wholeViewRect(rect);
                    postToWindow(window, new OpenImgAlignEvent(current));
                }
            }
            setCurrent(-1);
        }
    }
    anchorIndex = -1;
    setCursor(CursorArrow);
}

void Mouse3DHandler::doubleClickSet(int x, int y)
{
    ImageSetOverview* o = overview();
    if (!o || stage() <= 4)
        return;
    PanoramaMultiRow* pano = multiRow();
    int32_t first = -1, second = -1;
    if (o->linkAt(x, y, pano, first, second) >= 0) {
        postToWindow(window, new KeypointEditorEvent(first, second));
        return;
    }
    const int32_t t = o->thumbnailAt(x, y, pano, view);
    if (t >= 0)
        postToWindow(window, new KeypointEditorEvent(t, -1));
}

void Mouse3DHandler::wheelSet(RepaintRect& rect, uint32_t modifiers, int delta)
{
    jobLog("shift state %d ", int(modifiers));
    if (!(modifiers & MouseControl)) {
        setScrollValue(false, scrollValue(false) - delta / 10);
    } else if (mainWindow && mainWindow->viewSlider) {
        QSlider* slider = mainWindow->viewSlider;
        int notches = delta / 120;
        if (notches == 0)
            notches = delta > 0 ? 1 : delta < 0 ? -1 : 0;
        slider->setValue(slider->value() + slider->pageStep() * notches);
    }
    wholeViewRect(rect);
}

} // namespace vdr
