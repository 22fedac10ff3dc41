#include "ui/widgets/TGradientBar.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/widgets/TCurveEdit.h"

namespace vdr {

std::vector<int> gradientRampSteps(int length)
{
    const int n = length >= 4 ? length - 2 : 2;
    std::vector<int> steps(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        steps[size_t(i)] = i * 255 / (n - 1);
    return steps;
}

TGradientBar::TGradientBar(QWidget* parent) : QWidget(parent)
{
    for (int i = 0; i < 256; ++i)
        rampColors[i] = qRgb(i, i, i);
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGradientBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TGradientBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void TGradientBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void TGradientBar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void TGradientBar::showEvent(QShowEvent*) {}

void TGradientBar::paintEvent(QPaintEvent*)
{
    if (buffer.size() != size()) {
        buffer = QImage(size(), QImage::Format_RGB32);
        redraw();
    }
    QPainter painter(this);
    painter.drawImage(rect(), buffer);
}

void TGradientBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        redraw();
}

void TGradientBar::redraw()
{
    const int w = buffer.width();
    const int h = buffer.height();
    buffer.fill(palette().color(backgroundRole()));
    QPainter painter(&buffer);
    const std::vector<int> steps = gradientRampSteps(vertical ? h : w);
    for (int i = 0; i < int(steps.size()); ++i) {
        painter.setPen(QColor(rampColors[vertical ? 255 - steps[size_t(i)] : steps[size_t(i)]]));
        if (vertical)
            painter.drawLine(1, i + 1, w - 1, i + 1);
        else
            painter.drawLine(i + 1, 1, i + 1, h - 1);
    }
    painter.setPen(QColor(curveFrameColour()));
    painter.drawLine(0, h - 1, 0, 0);
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(w - 1, h - 1, 0, h - 1);
}

} // namespace vdr
