#include "view/renderers/MaskRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QImage>
#include <QRect>

#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "view/LineDrawer.h"

namespace vdr {

MaskRenderer::MaskRenderer(PanoramaBase* panorama, ScrollCanvasWidget* view, MaskDialogHooks* dialog)
    : DialogRenderer(panorama, view, false), dialog(dialog), font(QStringLiteral("Tahoma"), 7),
      brush(std::make_unique<MaskBrush>())
{
    brush->setSize(32);
}

MaskRenderer::~MaskRenderer() = default;

_tpointd MaskRenderer::viewToImage(double x, double y) const
{
    return {(hScroll() + x) * zoom, (vScroll() + y) * zoom};
}

tpoint MaskRenderer::imageToView(double x, double y) const
{
    return {int32_t((x - hScroll() * zoom) / zoom + 0.5), int32_t((y - vScroll() * zoom) / zoom + 0.5)};
}

void MaskRenderer::render(QImage* target, QRect* dirty)
{
    if (!target || !dirty || dirty->left() < 0 || dirty->top() < 0 || dirty->right() > target->width() ||
        dirty->bottom() > target->height())
        return;
    renderBuffer(*dirty, image, target);
    if (!image || !drawer)
        return;
    // The buffer may have been reallocated since the last paint.
    drawer->prepare();
    if (brushPos.x > -10000.0)
        drawBrushOutline(brushPos.x, brushPos.y);
    if (twinPos.x > -10000.0) {
        const double x = twinPos.x;
        const double y = twinPos.y;
        drawer->drawInvertedLine({x - 20, y}, {x + 20, y});
        drawer->drawInvertedLine({x, y - 20}, {x, y + 20});
    }
}

void MaskRenderer::renderBuffer(const QRect& dirty, PanoImage* shown, QImage* target)
{
    if (!target)
        return;
    const int32_t offsetX = hScroll();
    const int32_t offsetY = vScroll();
    renderDialogImage(dirty, shown, target, zoom, offsetX, offsetY, DialogPixelRule::Mask, panorama, maxTasks);
    if (!shown || !shown->hasStorage() || target->depth() != 32)
        return;
    const int32_t w = std::min(dirty.width(), target->width());
    const int32_t h = std::min(dirty.height(), target->height());
    const int32_t width = shown->getWidth();
    const int32_t height = shown->getHeight();
    const uint32_t colour = maskColour & 0xFFFFFFu;
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    for (int32_t i = 0; i < h; ++i) {
        const int32_t sourceRow = nearestImagePixel(i, offsetY, zoom);
        if (sourceRow < 0 || sourceRow >= height)
            continue;
        auto* out = reinterpret_cast<uint32_t*>(bits + qsizetype(i) * stride);
        for (int32_t j = 0; j < w; ++j) {
            const int32_t column = nearestImagePixel(j, offsetX, zoom);
            if (column < 0 || column >= width)
                continue;
            const uint32_t p = out[j];
            if ((p >> 24) != 255) {
                out[j] = p & 0xFFFFFFu;
            } else if ((((i >> 3) + (j >> 3)) & 1) == 0) {
                uint32_t lifted = 0;
                for (int shift = 0; shift < 24; shift += 8)
                    lifted |= uint32_t(std::min<uint32_t>(((p >> shift) & 0xFF) + 0x40, 255)) << shift;
                out[j] = lifted & colour;
            } else {
                out[j] = (p >> 1) & colour & 0x7F7F7Fu;
            }
        }
    }
}

void MaskRenderer::drawBrushOutline(double x, double y)
{
    if (!drawer || !brush || x < 0 || y < 0 || x >= viewportWidth() || y >= viewportHeight())
        return;
    LineDrawer& d = *drawer;
    if (brush->square != 0) {
        const auto e = int32_t(brush->size / zoom);
        const auto f = int32_t(x - e / 2);
        const auto g = int32_t(y - e / 2);
        for (int32_t c = f; c <= f + e; ++c) {
            d.invertPixel(c, g);
            d.invertPixel(c, g + e);
        }
        for (int32_t r = g + 1; r < g + e; ++r) {
            d.invertPixel(f, r);
            d.invertPixel(f + e, r);
        }
        return;
    }
    const double r = brush->size * 0.5 / zoom;
    const auto n = int32_t(2.0 * std::numbers::pi * r);
    const double step = n > 0 ? 2.0 * std::numbers::pi / n : 2.0 * std::numbers::pi;
    const int32_t points = n > 0 ? n + 1 : 2;
    int64_t lastX = INT64_MIN;
    int64_t lastY = INT64_MIN;
    int64_t firstX = INT64_MIN;
    int64_t firstY = INT64_MIN;
    for (int32_t k = 0; k < points; ++k) {
        const double a = k * step;
        const double px = x + r * std::cos(a);
        const double py = y + r * std::sin(a);
        const auto rx = int64_t(std::floor(px + 0.5));
        const auto ry = int64_t(std::floor(py + 0.5));
        if (rx == lastX && ry == lastY)
            continue;
        // The closing point lands on the first one: inverting it again
        // would leave a gap in the outline.
        if (k > 0 && rx == firstX && ry == firstY)
            continue;
        if (k == 0) {
            firstX = rx;
            firstY = ry;
        }
        d.invertPixel(px, py);
        lastX = rx;
        lastY = ry;
    }
}

int32_t MaskRenderer::mousePress(int32_t x, int32_t y, QRect& out, uint32_t flags, int32_t button)
{
    setViewportCursor(Qt::BlankCursor);
    if (button != 1 && button != 2)
        return 0;
    const bool mask = button == 1;
    const bool shift = (flags & 1u) != 0;
    const bool alt = (flags & 16u) != 0;
    if (!shift || lastPaintPos.x <= -10000.0) {
        lastPaintPos = {-10000.0, -10000.0};
        if (image) {
            lastPaintPos = viewToImage(x, y);
            if (!alt)
                brush->stamp(image, int32_t(lastPaintPos.x), int32_t(lastPaintPos.y), mask);
        }
    } else if (image) {
        const _tpointd p = viewToImage(x, y);
        brush->stroke(image, int32_t(lastPaintPos.x), int32_t(lastPaintPos.y), int32_t(p.x), int32_t(p.y), mask);
        lastPaintPos = p;
    }
    if (alt) {
        pressX = x;
        pressY = y;
        brushSizeAtPress = dialog ? dialog->brushSizeValue() : -10000;
    }
    out = QRect(0, 0, viewportWidth(), viewportHeight());
    return 0;
}

int32_t MaskRenderer::mouseMove(int32_t x, int32_t y, QRect& out, uint32_t flags)
{
    jobLog("mousemovem %d %d", x, y);
    setViewportCursor(Qt::BlankCursor);
    mouseInside = true;
    if (!image) {
        setViewportCursor(Qt::ArrowCursor);
        return 0;
    }
    out = QRect(-1, -1, -1, -1);
    const bool left = (flags & 4u) != 0;
    const bool right = (flags & 8u) != 0;
    const bool shift = (flags & 1u) != 0;
    const bool alt = (flags & 16u) != 0;
    if (alt && left && pressX >= -9999) {
        const int32_t w = viewportWidth();
        const int32_t e = w > 0 ? (x - pressX) * 200 / w : 0;
        if (e != 0 && dialog)
            dialog->setBrushSizeValue(std::clamp(brushSizeAtPress + e, 1, std::max(dialog->brushSizeMaximum(), 1)));
        return 0;
    }
    if ((left || right) && !shift && lastPaintPos.x > -10000.0) {
        const _tpointd p = viewToImage(x, y);
        brush->stroke(image, int32_t(lastPaintPos.x), int32_t(lastPaintPos.y), int32_t(p.x), int32_t(p.y), left);
        lastPaintPos = p;
        out = QRect(0, 0, viewportWidth(), viewportHeight());
        return 0;
    }
    const int32_t e = brush->size / 2 + 2;
    out = QRect(QPoint(x - e, y - e), QPoint(x + e, y + e));
    return 0;
}

void MaskRenderer::setZoom(double z)
{
    const _tpointd kept = brushPos.x > -10000.0 ? brushPos : twinPos;
    zoomAround(z, image && kept.x >= 0.0, kept.x, kept.y);
}

} // namespace vdr
