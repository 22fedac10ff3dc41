#include "ui/PanoScrollCanvas.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "io/ProjectDocument.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/UiCallbacks.h"
#include "ui/widgets/PaintCanvas.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

PanoScrollCanvas::PanoScrollCanvas(QWidget* parent, MDIChildWin* owner)
    : QAbstractScrollArea(parent), owner(owner), paintCanvas(new PaintCanvas)
{
    setViewport(paintCanvas);
    initialHorizontalMaximum = horizontalScrollBar()->maximum();
    initialVerticalMaximum = verticalScrollBar()->maximum();
}

void PanoScrollCanvas::paintEvent(QPaintEvent* event)
{
    if (paintSuspended)
        return;
    if (markerPending) {
        QPainter painter(paintCanvas);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QColor(0xFFFFFF));
        painter.drawLine(markerLines[0], markerLines[1]);
        painter.drawLine(markerLines[2], markerLines[3]);
        markerPending = false;
        return;
    }
    paintCanvas->ensureBufferSize();
    PanoramaBase* panorama = owner ? owner->panorama() : nullptr;
    if (panorama) {
        const int32_t first = ::uiScrollBar(owner, 0, 1, 0);
        const int32_t second = ::uiScrollBar(owner, 1, 1, 0);
        if (first != owner->paintedScroll[0] || second != owner->paintedScroll[1]) {
            owner->paintedScroll[0] = first;
            owner->paintedScroll[1] = second;
            if (mainWindow) {
                QEvent thumbnails(eventType(kThumbnailViewEvent));
                QCoreApplication::sendEvent(mainWindow, &thumbnails);
            }
        }
        if (owner->renderer)
            owner->renderer->paint(panorama, owner->viewState.get(), paintCanvas->buffer, event->rect());
    } else {
        paintCanvas->buffer.fill(owner && owner->renderer ? owner->renderer->workAreaColour : QColor(Qt::black));
    }
    QPainter painter(paintCanvas);
    painter.drawImage(0, 0, paintCanvas->buffer);
}

void PanoScrollCanvas::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (owner && owner->viewState)
        owner->viewState->updateScrollRange();
    if (mainWindow) {
        QEvent thumbnails(eventType(kThumbnailRenderEvent));
        QCoreApplication::sendEvent(mainWindow, &thumbnails);
    }
}

void PanoScrollCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PanoScrollCanvas::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasUrls() && owner)
        owner->dropFiles(event->mimeData()->urls());
    event->acceptProposedAction();
}

} // namespace vdr
