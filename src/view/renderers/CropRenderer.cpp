#include "view/renderers/CropRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QImage>
#include <QRect>

#include "image/PanoImage.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "view/LineDrawer.h"

namespace vdr {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The full-size image's size (known also without its pixels), else the
// work image's.
bool fullImageSize(const InputImage* input, int32_t& width, int32_t& height)
{
    const PanoImage* full = input ? (input->image ? input->image.get() : input->workImage.get()) : nullptr;
    if (!full)
        return false;
    width = full->getWidth();
    height = full->getHeight();
    return true;
}

} // namespace

CropRenderer::CropRenderer(PanoramaBase* panorama, ScrollCanvasWidget* view, CropDialogHooks* dialog)
    : DialogRenderer(panorama, view, true), dialog(dialog)
{
}

CropRenderer::~CropRenderer() = default;

InputImage* CropRenderer::shownInput() const
{
    if (!panorama || imageIndex < 0 || size_t(imageIndex) >= panorama->images.size())
        return nullptr;
    return panorama->images[size_t(imageIndex)];
}

void CropRenderer::viewOffsets(int32_t targetWidth, int32_t targetHeight, double& ox, double& oy) const
{
    const double shownWidth = imageWidth() / zoom;
    const double shownHeight = imageHeight() / zoom;
    ox = targetWidth > shownWidth ? double(int32_t((targetWidth - shownWidth) * 0.5)) : -double(hScroll());
    oy = targetHeight > shownHeight ? double(int32_t((targetHeight - shownHeight) * 0.5)) : -double(vScroll());
}

void CropRenderer::render(QImage* newTarget, QRect* dirty)
{
    if (!newTarget)
        return;
    target = newTarget;
    if (!dirty || dirty->left() < 0 || dirty->top() < 0 || dirty->right() > target->width() ||
        dirty->bottom() > target->height())
        return;
    renderBuffer(*dirty, image, target);

    double centre[2];
    double radius;
    if (!circleInView(centre, radius) || !drawer)
        return;
    // The buffer may have been reallocated since the last paint.
    drawer->prepare();
    const float cx = float(centre[0]);
    const float cy = float(centre[1]);
    const float r = float(radius);
    if (cx - r > float(drawer->width()) || cy - r > float(drawer->height()) || r + cx < 0.0f || r + cy < 0.0f)
        return;
    const int32_t n = std::max(int32_t(2.0 * std::numbers::pi * r), 1);
    const double step = 2.0 * std::numbers::pi / n;
    for (int32_t k = 0; k <= n; ++k) {
        const double a = k * step;
        const double c = std::cos(a);
        const double s = std::sin(a);
        drawer->plot(float(cx + (r - 0.3) * c), cy + (r - 0.3) * s, 0xFF0000);
        drawer->plot(float(cx + (r + 0.3) * c), cy + (r + 0.3) * s, 0xFF0000);
    }
}

void CropRenderer::renderBuffer(const QRect& dirty, PanoImage* shown, QImage* buffer)
{
    if (!buffer)
        return;
    int32_t offsetX = hScroll();
    int32_t offsetY = vScroll();
    if (shown) {
        const double shownWidth = shown->getWidth() / zoom;
        const double shownHeight = shown->getHeight() / zoom;
        if (buffer->width() > shownWidth)
            offsetX = int32_t((buffer->width() - shownWidth) * -0.5);
        if (buffer->height() > shownHeight)
            offsetY = int32_t((buffer->height() - shownHeight) * -0.5);
    }
    renderDialogImage(dirty, shown, buffer, zoom, offsetX, offsetY, DialogPixelRule::Crop, panorama, maxTasks);
}

bool CropRenderer::circleInView(double (&centre)[2], double& radius) const
{
    const InputImage* input = shownInput();
    if (!target || !input || !image)
        return false;
    const int32_t W = imageWidth();
    const int32_t H = imageHeight();
    double ox, oy;
    viewOffsets(target->width(), target->height(), ox, oy);
    const CameraGeometry& g = input->geometry;
    centre[0] = W * g.circleCentreX / zoom + ox;
    centre[1] = H * g.circleCentreY / zoom + oy;
    radius = std::min(W, H) * 0.5 * g.circleDiameter / zoom;
    return true;
}

bool CropRenderer::hitTest(int32_t x, int32_t y, bool& nearEdge, bool& inside, double& angle,
                           double& distance) const
{
    distance = -10000.0;
    double centre[2];
    double radius;
    if (!circleInView(centre, radius))
        return false;
    const double dx = x - centre[0];
    const double dy = y - centre[1];
    const double d = std::sqrt(dx * dx + dy * dy);
    distance = d;
    nearEdge = std::fabs(d - radius) < 6.0;
    inside = radius > d;
    angle = 0.0;
    if (d > 0.0 && radius > 0.0)
        angle = std::atan2(dy, dx) * kDegreesPerRadian + 180.0;
    return true;
}

void CropRenderer::updateCursor(int32_t x, int32_t y)
{
    bool nearEdge = false;
    bool inside = false;
    double angle = 0.0;
    double distance = 0.0;
    if (!hitTest(x, y, nearEdge, inside, angle, distance)) {
        setViewportCursor(Qt::ArrowCursor);
        return;
    }
    if (nearEdge || radiusDrag) {
        // Opposite directions share a shape; the table runs once round.
        static constexpr Qt::CursorShape shapes[] = {Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                     Qt::SizeBDiagCursor};
        const int32_t sector = angle < 337.5 ? int32_t((angle + 22.5) / 45.0) : 0;
        setViewportCursor(shapes[sector % 4]);
        return;
    }
    setViewportCursor(inside ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void CropRenderer::beginPress(int32_t x, int32_t y)
{
    pressX = x;
    pressY = y;
    const InputImage* input = shownInput();
    if (!input) {
        pressX = -10000;
        pressY = -10000;
        return;
    }
    pressCentre[0] = input->geometry.circleCentreX;
    pressCentre[1] = input->geometry.circleCentreY;
    pressRadius = input->geometry.circleDiameter;
    centreDrag = false;
    radiusDrag = false;
    hitTest(x, y, radiusDrag, centreDrag, pressAngle, pressDistance);
}

void CropRenderer::endPress()
{
    centreDrag = false;
    radiusDrag = false;
    pressX = -10000;
    pressY = -10000;
    pressDistance = -10000.0;
}

void CropRenderer::writeCircle(double cx, double cy, double radius)
{
    InputImage* shown = shownInput();
    if (!shown)
        return;
    auto assign = [&](InputImage* input) {
        input->geometry.circleCentreX = cx;
        input->geometry.circleCentreY = cy;
        input->geometry.circleDiameter = radius;
    };
    assign(shown);
    const bool onlyThis = dialog && dialog->imgCheckBoxChecked();
    int32_t width = 0;
    int32_t height = 0;
    if (!onlyThis && fullImageSize(shown, width, height)) {
        for (InputImage* other : panorama->images) {
            int32_t w = 0;
            int32_t h = 0;
            if (other && other != shown && fullImageSize(other, w, h) && w == width && h == height)
                assign(other);
        }
    }
    if (dialog)
        dialog->updateCropInfo();
}

int32_t CropRenderer::handleMouse(int32_t x, int32_t y, QRect& out, uint32_t flags)
{
    mouseInside = true;
    if (!image) {
        setViewportCursor(Qt::ArrowCursor);
        return 0;
    }
    updateCursor(x, y);
    out = QRect(-1, -1, -1, -1);
    if (!(flags & 4u) || pressX < -9999)
        return 0;
    const int32_t W = imageWidth();
    const int32_t H = imageHeight();
    if (radiusDrag && pressDistance > 0.0) {
        double centre[2];
        double radius;
        if (circleInView(centre, radius)) {
            const double dx = x - centre[0];
            const double dy = y - centre[1];
            const double d = std::sqrt(dx * dx + dy * dy);
            const int32_t shorter = std::min(W, H);
            if (d > 0.0 && shorter > 0) {
                double newRadius = 2.0 / shorter * ((d - pressDistance) * zoom) + pressRadius;
                // A negative radius would read as "no circle detected yet"
                // and be replaced by the next detection: one pixel at least.
                newRadius = std::max(newRadius, 2.0 / shorter);
                writeCircle(pressCentre[0], pressCentre[1], newRadius);
            }
        }
    } else if (centreDrag && W > 0 && H > 0) {
        writeCircle(pressCentre[0] + (x - pressX) * zoom / W, pressCentre[1] + (y - pressY) * zoom / H,
                    pressRadius);
    }
    out = QRect(0, 0, viewportWidth(), viewportHeight());
    return 0;
}

void CropRenderer::setZoom(double z)
{
    const int32_t horizontal = hScroll();
    const int32_t vertical = vScroll();
    const double old = zoom;
    zoom = z;
    if (z != old)
        updateScrollRanges();
    setHScroll(int32_t(horizontal * old / z + 0.5));
    updateView();
    setVScroll(int32_t(vertical * old / z + 0.5));
    updateView();
}

} // namespace vdr
