#include "ui/widgets/ScrollCanvasWidget.h"

#include <QKeyEvent>
#include <QPainter>

#include "ui/widgets/PRenderHost.h"
#include "ui/widgets/PaintCanvas.h"

namespace vdr {

ScrollCanvasWidget::ScrollCanvasWidget(QWidget* parent) : QAbstractScrollArea(parent), canvas(new PaintCanvas)
{
    setViewport(canvas);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    canvas->setMouseTracking(true);
}

bool ScrollCanvasWidget::handleKey(QKeyEvent*)
{
    return false;
}

void ScrollCanvasWidget::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event) && passKeysToScrollArea)
        QAbstractScrollArea::keyPressEvent(event);
    else
        event->accept();
}

void ScrollCanvasWidget::paintEvent(QPaintEvent*)
{
    canvas->ensureBufferSize();
    if (renderHost) {
        QRect whole = canvas->buffer.rect();
        renderHost->render(&canvas->buffer, &whole);
    }
    QPainter painter(canvas);
    painter.drawImage(canvas->rect(), canvas->buffer);
}

void ScrollCanvasWidget::resizeEvent(QResizeEvent*)
{
    if (renderHost)
        renderHost->updateScrollRanges();
}

} // namespace vdr
