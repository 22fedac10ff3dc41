#include "view/renderers/EditorRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "matching/ControlPointModel.h"
#include "matching/MatchingImgPair.h"
#include "panorama/PanoramaBase.h"
#include "ui/widgets/ScrollCanvasWidget.h"
#include "view/LineDrawer.h"

namespace vdr {

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kArmGrey = 0x505050;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kSelectedOutline = 0xFF0000;
constexpr uint32_t kMarkedOutline = 0xBF0000;
// Arms of the cross: the four directions.
constexpr int32_t kArmX[4] = {1, -1, 0, 0};
constexpr int32_t kArmY[4] = {0, 0, 1, -1};

} // namespace

uint32_t controlPointErrorColour(double error)
{
    if (!(error > 0.0))
        return 0x808080;
    if (error < 0.4)
        return 0x00A000;
    if (error > 2.0)
        return 0xFF0000;
    // Single precision, so that 1.2 gives red 128 (0.8 x 159.375 + 0.5
    // exactly) rather than one less from the double rounding of 1.2 - 0.4.
    const float u = float(error) - 0.4f;
    const auto red = uint32_t(int32_t(u * 159.375f + 0.5f));
    const auto green = uint32_t(int32_t(160.0f - u * 100.0f + 0.5f));
    return (red << 16) | (green << 8);
}

EditorRenderer::EditorRenderer(PanoramaBase* panorama, ScrollCanvasWidget* view, ControlPointModel* model,
                               uint8_t side, double uiScale)
    : DialogRenderer(panorama, view, false), font(QStringLiteral("Tahoma"), 7), uiScale(uiScale), side(side),
      model(model)
{
}

EditorRenderer::~EditorRenderer() = default;

void EditorRenderer::send(int32_t code, const void* data)
{
    if (callback)
        callback(this, code, data);
}

MatchingImgPair* EditorRenderer::shownPair() const
{
    if (!model || pairIndex < 0 || size_t(pairIndex) >= model->pairs.size())
        return nullptr;
    return model->pairs[size_t(pairIndex)];
}

bool EditorRenderer::usesFirstPosition(const MatchingImgPair& pair) const
{
    if (pair.index1 != pair.index2)
        return pair.index1 == imageIndex;
    return side == 1;
}

bool EditorRenderer::canDraw() const
{
    return model && imageHasData() && imageIndex >= 0 && shownPair();
}

int32_t EditorRenderer::contentWidth() const
{
    return viewportWidth() + hScrollMax();
}

_tpointd EditorRenderer::viewToImage(double x, double y) const
{
    return {(hScroll() + x) * zoom, (vScroll() + y) * zoom};
}

tpoint EditorRenderer::roundedImagePos(int32_t x, int32_t y) const
{
    const _tpointd p = viewToImage(x, y);
    return {int32_t(p.x + 0.5), int32_t(p.y + 0.5)};
}

_tpointd EditorRenderer::pointImagePos(int32_t index) const
{
    const MatchingImgPair* pair = shownPair();
    if (!pair || index < 0 || size_t(index) >= pair->controlPoints.size())
        return {-1.0, -1.0};
    const ControlPoint& p = pair->controlPoints[size_t(index)];
    return usesFirstPosition(*pair) ? _tpointd{p.x1, p.y1} : _tpointd{p.x2, p.y2};
}

_tpointd EditorRenderer::pointViewPos(int32_t index) const
{
    if (!model || !image || !shownPair())
        return {-1.0, -1.0};
    const _tpointd p = pointImagePos(index);
    if (p.x == -1.0 && p.y == -1.0)
        return p;
    return {double(int32_t((p.x - hScroll() * zoom) / zoom + 0.5)),
            double(int32_t((p.y - vScroll() * zoom) / zoom + 0.5))};
}

trect EditorRenderer::labelRect(int32_t X, int32_t Y, int32_t content) const
{
    auto n = [this](int32_t k) { return int32_t(k * uiScale + 0.5); };
    trect box;
    if (content - n(23) >= X) {
        box.left = X + n(5);
        box.right = X + n(22);
    } else {
        box.left = X - n(22);
        box.right = X - n(5);
    }
    if (Y >= n(16)) {
        box.top = Y - n(15);
        box.bottom = Y - n(4);
    } else {
        box.top = Y + n(4);
        box.bottom = Y + n(15);
    }
    return box;
}

int32_t EditorRenderer::pickPoint(int32_t x, int32_t y) const
{
    const MatchingImgPair* pair = shownPair();
    if (!model || !image || imageIndex < 0 || !pair)
        return -1;
    const int32_t content = contentWidth();
    const auto count = int32_t(pair->controlPoints.size());
    for (int pass = 0; pass < 2; ++pass) {
        const bool wantSelected = pass == 0;
        for (int32_t i = count - 1; i >= 0; --i) {
            const bool selected = (pair->controlPoints[size_t(i)].flags & controlPointSelected) != 0;
            if (selected != wantSelected)
                continue;
            const _tpointd v = pointViewPos(i);
            const auto X = int32_t(v.x);
            const auto Y = int32_t(v.y);
            if (std::abs(x - X) <= 4 && std::abs(y - Y) <= 4)
                return i;
            const trect box = labelRect(X, Y, content);
            if (x >= box.left - 1 && x <= box.right + 1 && y >= box.top - 1 && y <= box.bottom + 1)
                return i;
        }
    }
    return -1;
}

void EditorRenderer::render(QImage* target, QRect* dirty)
{
    if (!target || !dirty || dirty->left() < 0 || dirty->top() < 0 || dirty->right() > target->width() ||
        dirty->bottom() > target->height())
        return;
    renderBuffer(*dirty, image, target);
    if (!drawer)
        return;
    // The buffer may have been reallocated since the last paint.
    drawer->prepare();

    double mx = -10000.0;
    double my = -10000.0;
    cursorInViewport(mx, my);
    const _tpointd mouseImage = viewToImage(mx, my);

    const int32_t selected = drawPoints(*dirty, target);
    if (areaMode != 0)
        drawAreaSelection(*dirty);
    else
        drawNewPoint(*dirty, target);

    if (mouseInside && areaMode == 0) {
        if (selected >= 0) {
            const _tpointd p = pointImagePos(selected);
            drawMagnifier(*dirty, image, p.x, p.y, target);
        } else {
            drawMagnifier(*dirty, image, mouseImage.x, mouseImage.y, target);
        }
    }
}

void EditorRenderer::renderBuffer(const QRect& dirty, PanoImage* shown, QImage* target)
{
    renderDialogImage(dirty, shown, target, zoom, hScroll(), vScroll(), DialogPixelRule::Editor, panorama, maxTasks);
}

int32_t EditorRenderer::drawPoints(const QRect& dirty, QImage* target)
{
    if (!canDraw())
        return -1;
    const MatchingImgPair* pair = shownPair();
    const int32_t content = contentWidth();
    const bool first = usesFirstPosition(*pair);
    const auto count = int32_t(pair->controlPoints.size());
    const int32_t limitX = dirty.right() - dirty.left();
    const int32_t limitY = dirty.bottom() - dirty.top();
    int32_t result = -1;
    bool magnified = false;
    for (int pass = 0; pass < 2; ++pass) {
        const bool wantSelected = pass == 1;
        for (int32_t i = 0; i < count; ++i) {
            const ControlPoint& p = pair->controlPoints[size_t(i)];
            const bool selected = (p.flags & controlPointSelected) != 0;
            if (selected != wantSelected)
                continue;
            const uint32_t colour = controlPointErrorColour(p.error);
            const double x = first ? p.x1 : p.x2;
            const double y = first ? p.y1 : p.y2;
            const auto X = int32_t((x - hScroll() * zoom) / zoom + 0.5);
            const auto Y = int32_t((y - vScroll() * zoom) / zoom + 0.5);
            if (selected)
                result = i;
            if (X < 0 || Y < 0 || X >= limitX || Y >= limitY)
                continue;
            drawPointMarker(X, Y, content, colour, selected, markedPoint && markedPoint(i), i, target);
            if (selected && !magnified) {
                magnified = true;
                if (!mouseInside && areaMode == 0)
                    drawMagnifier(dirty, image, x, y, target);
            }
        }
    }
    return result;
}

void EditorRenderer::drawPointMarker(int32_t X, int32_t Y, int32_t content, uint32_t colour, bool selected,
                                     bool marked, int32_t index, QImage* target)
{
    LineDrawer& d = *drawer;
    for (int arm = 0; arm < 4; ++arm) {
        for (int32_t k = 2; k <= 5; ++k)
            d.plot(float(X + kArmX[arm] * k), Y + kArmY[arm] * k, kBlack);
        d.plot(float(X + kArmX[arm] * 6), Y + kArmY[arm] * 6, kArmGrey);
    }
    d.plot(float(X), Y, kWhite);

    const trect b = labelRect(X, Y, content);
    d.fillRect(b, colour);
    const uint32_t outline = selected ? kSelectedOutline : (marked ? kMarkedOutline : kBlack);
    auto pt = [](int32_t x, int32_t y) { return ViewPoint2{double(x), double(y)}; };
    if (!selected) {
        d.drawLine(pt(b.left, b.top - 1), pt(b.right, b.top - 1), outline);
        d.drawLine(pt(b.right, b.bottom - 1), pt(b.right, b.top - 1), outline);
        d.drawLine(pt(b.right - 1, b.bottom), pt(b.left - 1, b.bottom), outline);
        d.drawLine(pt(b.left - 1, b.top), pt(b.left - 1, b.bottom), outline);
    } else {
        d.drawWideLine(pt(b.left, b.top - 1), pt(b.right + 1, b.top - 1), outline);
        d.drawWideLine(pt(b.right + 1, b.bottom), pt(b.right + 1, b.top - 1), outline);
        d.drawWideLine(pt(b.right, b.bottom + 1), pt(b.left - 1, b.bottom + 1), outline);
        d.drawWideLine(pt(b.left - 1, b.top), pt(b.left - 1, b.bottom + 1), outline);
    }

    char text[16];
    std::snprintf(text, sizeof text, "%d", index + 1);
    QPainter painter(target);
    painter.setFont(font);
    painter.drawText(QRect(b.left - 1, b.top, b.right - b.left + 2, b.bottom - b.top),
                     Qt::AlignHCenter | Qt::AlignVCenter, QString::fromLatin1(text));
}

void EditorRenderer::drawNewPoint(const QRect& dirty, QImage* target)
{
    if (!model || !imageHasData() || imageIndex < 0 || newPoint.x < 0.0 || newPoint.y < 0.0)
        return;
    if (const MatchingImgPair* pair = shownPair()) {
        for (size_t i = 0; i < pair->controlPoints.size(); ++i) {
            if ((pair->controlPoints[i].flags & controlPointSelected) || (markedPoint && markedPoint(int32_t(i)))) {
                newPoint = {-1.0, -1.0};
                return;
            }
        }
    }
    const double m = (newPoint.x - hScroll() * zoom) / zoom;
    const double l = (newPoint.y - vScroll() * zoom) / zoom;
    if (m < 0.0 || l < 0.0 || m >= dirty.right() - dirty.left() || l >= dirty.bottom() - dirty.top())
        return;
    LineDrawer& d = *drawer;
    for (int arm = 0; arm < 4; ++arm) {
        for (int32_t k = 2; k <= 5; ++k)
            d.plot(float(m + kArmX[arm] * k), l + kArmY[arm] * k, kBlack);
        d.plot(float(m + kArmX[arm] * 6), l + kArmY[arm] * 6, kArmGrey);
        // Beside the arm on both sides: the perpendicular direction.
        const int32_t px = kArmY[arm];
        const int32_t py = kArmX[arm];
        for (int32_t k = 2; k <= 4; ++k) {
            d.plot(float(m + kArmX[arm] * k + px), l + kArmY[arm] * k + py, kYellow);
            d.plot(float(m + kArmX[arm] * k - px), l + kArmY[arm] * k - py, kYellow);
        }
    }
    d.plot(float(m), l, kWhite);
    if (!mouseInside && areaMode == 0)
        drawMagnifier(dirty, image, newPoint.x, newPoint.y, target);
}

void EditorRenderer::drawAreaSelection(const QRect& dirty)
{
    if (!model || !imageHasData() || imageIndex < 0)
        return;
    if (areaStart.x == -1 && areaStart.y == -1 && areaEnd.x == -1 && areaEnd.y == -1)
        return;
    const double sx = (areaStart.x - hScroll() * zoom) / zoom;
    const double sy = (areaStart.y - vScroll() * zoom) / zoom;
    const double ex = (areaEnd.x - hScroll() * zoom) / zoom;
    const double ey = (areaEnd.y - vScroll() * zoom) / zoom;
    const double left = std::min(sx, ex);
    const double right = std::max(sx, ex);
    const double top = std::min(sy, ey);
    const double bottom = std::max(sy, ey);
    if (std::lround(right) < 0 || std::lround(bottom) < 0 || std::lround(left) >= dirty.width() - 1 ||
        std::lround(top) >= dirty.height() - 1)
        return;
    LineDrawer& d = *drawer;
    const ViewPoint2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int k = 0; k < 4; ++k)
        d.drawInvertedLine(corners[k], corners[(k + 1) % 4]);
    // Outward direction of each corner: left/right and up/down.
    const int32_t outX[4] = {-1, 1, 1, -1};
    const int32_t outY[4] = {-1, -1, 1, 1};
    for (int c = 0; c < 4; ++c) {
        const double cx = corners[c].x;
        const double cy = corners[c].y;
        for (int32_t k = 1; k <= 6; ++k) {
            const uint32_t colour = k == 6 ? kArmGrey : kBlack;
            d.plot(float(cx + outX[c] * k), cy, colour);
            d.plot(float(cx), cy + outY[c] * k, colour);
        }
        for (int32_t k = 2; k <= 4; ++k) {
            d.plot(float(cx + outX[c] * k), cy + outY[c], kYellow);
            d.plot(float(cx + outX[c]), cy + outY[c] * k, kYellow);
        }
    }
}

void EditorRenderer::drawMagnifier(const QRect& dirty, PanoImage* shown, double px, double py, QImage* target)
{
    if (!shown || !shown->hasStorage() || !target || !drawer)
        return;
    const double b = std::clamp(zoom / 3.0, 1.0 / 12.0, 1.0 / 3.0);
    double o = px / zoom - hScroll();
    o += o >= viewportWidth() - 136 ? -72.0 : 72.0;
    double t = py / zoom - vScroll();
    t += t >= viewportHeight() - 136 ? -72.0 : 72.0;
    const int32_t c0 = std::max(int32_t(o - 64), 0);
    const int32_t c1 = std::min(int32_t(o + 64), std::min(dirty.width(), target->width()) - 1);
    const int32_t r0 = std::max(int32_t(t - 64), 0);
    const int32_t r1 = std::min(int32_t(t + 64), std::min(dirty.height(), target->height()) - 1);
    if (c1 < c0 || r1 < r0)
        return;
    const uint32_t background = dialogViewBackground();
    ColorManagement* colour = panorama ? panorama->colorManagement.get() : nullptr;
    for (int32_t r = r0; r <= r1; ++r) {
        auto* out = reinterpret_cast<uint32_t*>(target->scanLine(r));
        const auto row = int32_t((r - t) * b + py + 0.5);
        for (int32_t c = c0; c <= c1; ++c) {
            const auto column = int32_t((c - o) * b + px + 0.5);
            uint32_t p;
            out[c] = dialogPixelToRgba8(*shown, column, row, colour, p) ? (p & 0xFFFFFFu) : background;
        }
    }
    if (colour)
        colour->applyDisplayTransformLocked(target, c0, r0, c1 + 1, r1 + 1, false);

    LineDrawer& d = *drawer;
    auto frame = [&d](double l, double tp, double rt, double bt, uint32_t col) {
        const ViewPoint2 p[4] = {{l, tp}, {rt, tp}, {rt, bt}, {l, bt}};
        for (int k = 0; k < 4; ++k)
            d.drawLine(p[k], p[(k + 1) % 4], col);
    };
    frame(c0 - 1, r0 - 1, c1 + 1, r1 + 1, kBlack);
    frame(c0 - 2, r0 - 2, c1 + 2, r1 + 2, kWhite);
    const double cx = int32_t(o + 0.5);
    const double cy = int32_t(t + 0.5);
    d.drawInvertedLine({cx, double(r0)}, {cx, double(r1)});
    d.drawInvertedLine({double(c0), cy}, {double(c1), cy});
}

void EditorRenderer::followMouseWithNewPoint(int32_t x, int32_t y)
{
    if (!image)
        return;
    newPoint = viewToImage(x, y);
    if (newPoint.x < 0.0 || newPoint.y < 0.0 || newPoint.x >= imageWidth() || newPoint.y >= imageHeight())
        newPoint = {-1.0, -1.0};
}

int32_t EditorRenderer::mousePress(int32_t x, int32_t y, QRect& out, uint32_t, int32_t button)
{
    if (button != 1)
        return 0;
    const int32_t s = pickPoint(x, y);
    if (areaMode != 0) {
        send(editorClearSelection, nullptr);
        if (image)
            areaStart = areaEnd = roundedImagePos(x, y);
    } else if (s >= 0 && pickedIndex < 0) {
        newPoint = {-1.0, -1.0};
        setViewportCursor(Qt::BlankCursor);
        moveCursorToPoint(s);
        lastViewPos = pointViewPos(s);
        pickImagePos = pointImagePos(s);
        pickedIndex = s;
        const EditorPickData data{s, 1, side == 1 ? 2 : 1};
        send(editorPointPicked, &data);
    } else {
        send(editorClearSelection, nullptr);
        followMouseWithNewPoint(x, y);
    }
    out = QRect(0, 0, viewportWidth(), viewportHeight());
    return 0;
}

int32_t EditorRenderer::mouseMove(int32_t x, int32_t y, QRect& out, uint32_t flags)
{
    mouseInside = true;
    if (!image)
        return 0;
    const bool left = (flags & 4u) != 0;
    const QRect whole(0, 0, viewportWidth(), viewportHeight());
    if (areaMode != 0) {
        setViewportCursor(Qt::CrossCursor);
        if (!left) {
            out = QRect(-1, -1, -1, -1);
            return 0;
        }
        areaEnd = roundedImagePos(x, y);
        if (areaStart.x == -1 && areaStart.y == -1)
            areaStart = areaEnd;
        const EditorAreaData data{imageIndex, side, areaStart.x, areaStart.y, areaEnd.x, areaEnd.y};
        send(editorAreaChanged, &data);
        out = whole;
        return 0;
    }
    if (left && pickedIndex >= 0) {
        if (!dragging) {
            if (x != lastViewPos.x || y != lastViewPos.y)
                dragging = true;
            return 0;
        }
        setViewportCursor(Qt::BlankCursor);
        const double speed = (flags & 3u) ? 0.25 : 1.0;
        const double nx = std::clamp((x - lastViewPos.x) * zoom * speed + pickImagePos.x, 0.0,
                                     double(imageWidth() - 1));
        const double ny = std::clamp((y - lastViewPos.y) * zoom * speed + pickImagePos.y, 0.0,
                                     double(imageHeight() - 1));
        const EditorMoveData data{pickedIndex, imageIndex, nx, ny, side};
        send(editorPointMoved, &data);
        lastViewPos = {double(x), double(y)};
        pickImagePos = pointImagePos(pickedIndex);
        // Keeps the hidden cursor away from the edges, so the drag can go
        // on in every direction.
        double u = 0.0;
        double v = 0.0;
        if (cursorInViewport(u, v)) {
            const int32_t w = viewportWidth();
            const int32_t h = viewportHeight();
            double nu = u;
            double nv = v;
            if (u < 20)
                nu = 40;
            else if (u > w - 20)
                nu = w - 40;
            if (v < 20)
                nv = 40;
            else if (v > h - 20)
                nv = h - 40;
            if (nu != u || nv != v) {
                QCursor::setPos(view->viewport()->mapToGlobal(QPoint(int(nu), int(nv))));
                lastViewPos = {nu, nv};
            }
        }
        out = QRect(-1, -1, -1, -1);
        return 0;
    }
    if (left) {
        setViewportCursor(Qt::PointingHandCursor);
        send(editorClearSelection, nullptr);
        followMouseWithNewPoint(x, y);
        out = whole;
        return 0;
    }
    setViewportCursor(pickPoint(x, y) >= 0 ? Qt::PointingHandCursor : Qt::CrossCursor);
    out = whole;
    return 0;
}

int32_t EditorRenderer::mouseRelease()
{
    if (dragging && pickedIndex >= 0) {
        moveCursorToPoint(pickedIndex);
        setViewportCursor(Qt::PointingHandCursor);
    }
    pickedIndex = -1;
    dragging = false;
    lastViewPos = {-10000.0, -10000.0};
    pickImagePos = {-10000.0, -10000.0};
    if (areaMode != 0) {
        if (std::abs(areaEnd.x - areaStart.x) < 16 || std::abs(areaEnd.y - areaStart.y) < 16) {
            areaStart = {-1, -1};
            areaEnd = {-1, -1};
            updateView();
        } else {
            send(editorAreaCompleted, nullptr);
        }
    } else if (newPoint.x >= 0.0) {
        send(editorNewPointSet, nullptr);
    }
    return 0;
}

QPoint EditorRenderer::moveCursorToPoint(int32_t pointIndex)
{
    if (!view)
        return QCursor::pos();
    const _tpointd p = pointViewPos(pointIndex);
    const QPoint global = view->viewport()->mapToGlobal(QPoint(int(std::lround(p.x)), int(std::lround(p.y))));
    QCursor::setPos(global);
    return global;
}

void EditorRenderer::scrollToSelectedPoint()
{
    if (!model || !image || imageIndex < 0)
        return;
    _tpointd target{-1.0, -1.0};
    if (newPoint.x >= 0.0 && newPoint.y >= 0.0) {
        target = newPoint;
    } else {
        const MatchingImgPair* pair = shownPair();
        if (!pair)
            return;
        bool found = false;
        for (size_t i = 0; i < pair->controlPoints.size() && !found; ++i) {
            if (pair->controlPoints[i].flags & controlPointSelected) {
                target = pointImagePos(int32_t(i));
                found = true;
            }
        }
        if (!found)
            return;
    }
    const auto c = int32_t(target.x);
    const auto d = int32_t(target.y);
    const int32_t W = view ? view->width() : 0;
    const int32_t H = view ? view->height() : 0;
    if (imageWidth() > W * zoom)
        setHScroll(int32_t(c / zoom - W / 2.0));
    if (imageHeight() > H * zoom)
        setVScroll(int32_t(d / zoom - H / 2.0));
}

void EditorRenderer::setZoom(double z)
{
    double mx = 0.0;
    double my = 0.0;
    cursorInViewport(mx, my);
    zoomAround(z, mouseInside, mx, my);
}

} // namespace vdr
