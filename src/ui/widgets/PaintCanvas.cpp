#include "ui/widgets/PaintCanvas.h"

#include <QPainter>

namespace vdr {

namespace {

QSize bufferSize(const QSize& widget)
{
    return QSize(widget.width() > 0 ? widget.width() : 10, widget.height() > 0 ? widget.height() : 10);
}

} // namespace

// A widget nobody sized yet still reports the toolkit's default size; it
// counts as empty, so the first buffer is the small one and the first
// ensureBufferSize after layout gives it the real size.
PaintCanvas::PaintCanvas(QWidget* parent)
    : QWidget(parent), buffer(bufferSize(testAttribute(Qt::WA_Resized) ? size() : QSize(0, 0)), QImage::Format_RGB32)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintCanvas::ensureBufferSize()
{
    const QSize wanted = bufferSize(size());
    if (buffer.size() != wanted)
        buffer = QImage(wanted, QImage::Format_RGB32);
}

void PaintCanvas::showRendered() {}

void PaintCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), buffer);
}

} // namespace vdr
