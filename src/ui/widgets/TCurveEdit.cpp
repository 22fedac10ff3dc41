#include "ui/widgets/TCurveEdit.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "ui/widgets/ToneCurveData.h"

namespace vdr {

namespace {

constexpr float kNear = 1.0f / 32.0f;
constexpr int kMaxPoints = 20;
const QRgb kBackground = qRgb(221, 221, 221);
const QRgb kGrid = qRgb(160, 160, 160);
const QRgb kSelectedFill = qRgb(234, 151, 21);

bool near(const CurvePoint& point, float x, float y)
{
    return std::fabs(point.x - x) <= kNear && std::fabs(point.y - y) <= kNear;
}

// Half and half with the background, in integers.
int mixed(int component)
{
    return (128 * 221 + 127 * component + 127) / 255;
}

} // namespace

QRgb curveFrameColour()
{
    const QColor base = QApplication::palette().color(QPalette::Base);
    return base.red() + base.green() + base.blue() >= 384 ? qRgb(85, 85, 85) : qRgb(170, 170, 170);
}

TCurveEdit::TCurveEdit(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizeIncrement(258, 258);
}

QPointF TCurveEdit::curvePosition(const QPointF& pixel) const
{
    const float x = float(pixel.x()) / float(width() - 2) - 1.0f / 255.0f;
    const float y = 1.0f - float(pixel.y()) / float(height() - 2);
    return QPointF(x, y);
}

void TCurveEdit::setCurveType(int type)
{
    curveType = type;
    if (!curve)
        return;
    resample();
    update();
}

void TCurveEdit::resample()
{
    sampleCurve(curveType, curve->points, curve->table.data(), 256);
}

void TCurveEdit::hitTest(float x, float y)
{
    const CurvePoints& points = curve->points;
    const int last = int(points.size()) - 1;
    if (x <= points.front().x) {
        selected = near(points.front(), x, y) ? 0 : -1;
        return;
    }
    if (x >= points.back().x) {
        selected = near(points.back(), x, y) ? last : -1;
        return;
    }
    for (int i = 0; i < last; ++i) {
        const CurvePoint& left = points[size_t(i)];
        const CurvePoint& right = points[size_t(i + 1)];
        if (!(left.x <= x && x <= right.x))
            continue;
        // The nearer neighbour first; a later pair sharing x overrides.
        selected = -1;
        const int first = x - left.x >= right.x - x ? i + 1 : i;
        const int second = first == i ? i + 1 : i;
        if (near(points[size_t(first)], x, y))
            selected = first;
        else if (near(points[size_t(second)], x, y))
            selected = second;
    }
}

bool TCurveEdit::anyPointNear(float x, float y) const
{
    return std::any_of(curve->points.begin(), curve->points.end(),
                       [x, y](const CurvePoint& point) { return near(point, x, y); });
}

void TCurveEdit::checkMovedPoint(int index)
{
    CurvePoints& points = curve->points;
    if (points.size() == 2) {
        // A whole unit, not a small step: the table clamps it and the next
        // move clamps the point back into the square.
        CurvePoint& moved = points[size_t(index)];
        if (moved.x == points[size_t(1 - index)].x)
            moved.x -= 1.0f;
        if (points[0].x > points[1].x) {
            std::swap(points[0], points[1]);
            selected = selected != 1 ? 1 : 0;
        }
        return;
    }
    const int last = int(points.size()) - 1;
    if ((index > 0 && points[size_t(index - 1)].x >= points[size_t(index)].x) ||
        (index < last && !(points[size_t(index + 1)].x > points[size_t(index)].x))) {
        points.erase(points.begin() + index);
        selected = -1;
        reinsertIndex = index;
    }
}

void TCurveEdit::mousePressEvent(QMouseEvent* event)
{
    if (!curve || event->button() != Qt::LeftButton)
        return;
    reinsertIndex = -1;
    const QPointF position = curvePosition(event->localPos());
    float x = float(position.x());
    float y = float(position.y());
    hitTest(x, y);
    CurvePoints& points = curve->points;
    if (selected < 0 && int(points.size()) != kMaxPoints) {
        points.push_back({x, y});
        std::sort(points.begin(), points.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
        hitTest(x, y);
    }
    const bool cross = anyPointNear(x, y);
    if (selected >= 0) {
        x = std::clamp(x, 0.0f, 1.0f);
        y = std::clamp(y, 0.0f, 1.0f);
        points[size_t(selected)] = {x, y};
        checkMovedPoint(selected);
        resample();
    }
    setCursor(cross ? Qt::CrossCursor : Qt::ArrowCursor);
    update();
    emit changed();
}

void TCurveEdit::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF position = curvePosition(event->localPos());
    float x = float(position.x());
    float y = float(position.y());
    if (curve)
        setCursor(anyPointNear(x, y) ? Qt::CrossCursor : Qt::ArrowCursor);
    if (!curve || !(event->buttons() & Qt::LeftButton))
        return;
    x = std::clamp(x, 0.0f, 1.0f);
    y = std::clamp(y, 0.0f, 1.0f);
    CurvePoints& points = curve->points;
    const int count = int(points.size());
    if (selected >= 0 && selected < count) {
        points[size_t(selected)] = {x, y};
        checkMovedPoint(selected);
        resample();
    } else if (selected == -1 && reinsertIndex >= 0) {
        const int r = reinsertIndex;
        const bool fits = (r == 0 && x < points.front().x) ||
                          (r > 0 && r < count && points[size_t(r - 1)].x < x && x < points[size_t(r)].x) ||
                          (r == count && x > points.back().x);
        // Kept set: the point can be dragged out and back in again until
        // the button is released.
        if (fits) {
            points.insert(points.begin() + r, CurvePoint{x, y});
            selected = r;
            resample();
        }
    }
    update();
    emit changed();
}

void TCurveEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        selected = -1;
}

void TCurveEdit::mouseDoubleClickEvent(QMouseEvent*) {}

void TCurveEdit::showEvent(QShowEvent*) {}

void TCurveEdit::paintEvent(QPaintEvent*)
{
    if (buffer.size() != size())
        buffer = QImage(size(), QImage::Format_RGB32);
    drawCurve();
    QPainter painter(this);
    painter.drawImage(rect(), buffer);
}

void TCurveEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        drawCurve();
}

void TCurveEdit::drawCurve()
{
    if (!curve || buffer.isNull())
        return;
    const int w = buffer.width();
    const int h = buffer.height();
    QPainter painter(&buffer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(buffer.rect(), QColor(kBackground));

    QPen grid(QColor(kGrid), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(grid);
    painter.setBrush(Qt::NoBrush);
    const int q = (w - 2) / 4;
    for (int k = 1; k <= 3; ++k) {
        painter.drawLine(1, k * q, w - 1, k * q);
        painter.drawLine(k * q, 1, k * q, h - 1);
    }
    QColor diagonal(kGrid);
    diagonal.setAlpha(128);
    grid.setColor(diagonal);
    painter.setPen(grid);
    painter.drawLine(1, h - 2, w - 2, 1);

    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRgb base = channelColors[std::clamp(channel, 0, 3)];
    const QColor c(mixed(qRed(base)), mixed(qGreen(base)), mixed(qBlue(base)));
    painter.setPen(QPen(c, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(c);
    const auto tablePoint = [&](int i) {
        return QPointF(i * (w - 2) / 255.0 + 1, (1.0 - curve->table[size_t(i)]) * (h - 2) + 1);
    };
    for (int i = 0; i < 255; ++i)
        painter.drawLine(tablePoint(i), tablePoint(i + 1));

    const auto pointAt = [&](const CurvePoint& p) {
        return QPointF((w - 2) * double(p.x) + 1, (h - 1) - (h - 2) * double(p.y));
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kBackground));
    for (const CurvePoint& p : curve->points)
        painter.drawEllipse(pointAt(p), 5.5 * handleScale, 5.5 * handleScale);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(curveFrameColour()));
    painter.drawLine(0, h - 1, 0, 0);
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(w - 1, h - 1, 0, h - 1);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(c, 2, Qt::SolidLine));
    for (size_t i = 0; i < curve->points.size(); ++i) {
        painter.setBrush(int(i) == selected ? QBrush(QColor(kSelectedFill)) : QBrush(Qt::NoBrush));
        painter.drawEllipse(pointAt(curve->points[i]), 3.5 * handleScale, 3.5 * handleScale);
    }
}

} // namespace vdr
