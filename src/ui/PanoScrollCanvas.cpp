#include "ui/PanoScrollCanvas.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/CoreUiCallbacks.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/UiCallbacks.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/widgets/PaintCanvas.h"
#include "view/MouseFlags.h"
#include "view/MouseHandlers.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

// 1 left, 2 right, 0 any other button.
int buttonCode(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return 1;
    return button == Qt::RightButton ? 2 : 0;
}

uint32_t stateOf(const QMouseEvent& event)
{
    return mouseStateFrom(event.modifiers(), event.buttons());
}

void sendToMainWindow(CustomEventType type)
{
    if (!mainWindow)
        return;
    QEvent event(eventType(type));
    QCoreApplication::sendEvent(mainWindow, &event);
}

} // namespace

PanoScrollCanvas::PanoScrollCanvas(QWidget* parent, MDIChildWin* owner)
    : QAbstractScrollArea(parent), owner(owner), paintCanvas(new PaintCanvas)
{
    setViewport(paintCanvas);
    initialHorizontalMaximum = horizontalScrollBar()->maximum();
    initialVerticalMaximum = verticalScrollBar()->maximum();
}

BaseMouseHandler* PanoScrollCanvas::handler() const
{
    return owner ? owner->mouseHandler.get() : nullptr;
}

BaseMouseHandler* PanoScrollCanvas::mouseTarget(bool needsPanorama) const
{
    if (!owner || !owner->isVisible() || (needsPanorama && !owner->panorama()))
        return nullptr;
    return handler();
}

void PanoScrollCanvas::repaintViewport()
{
    QWidget* port = viewport();
    if (!port)
        return;
    if (painting)
        port->update();
    else
        port->repaint();
}

void PanoScrollCanvas::repaintFor(const RepaintRect& rect)
{
    if (rect.right > 1 || rect.bottom > 1)
        repaintViewport();
}

template <typename Call>
void PanoScrollCanvas::forward(BaseMouseHandler* target, Call call)
{
    if (!target)
        return;
    RepaintRect rect;
    call(*target, rect);
    repaintFor(rect);
}

bool PanoScrollCanvas::event(QEvent* event)
{
    // A tool tip asked over the viewport reaches the canvas in the canvas's
    // coordinates; the window finds the image under the viewport position.
    if (event->type() == QEvent::ToolTip && owner && owner->imageTooltips) {
        const DocumentModeController* controller = owner->modeController();
        if (controller && controller->mode == ToolMode::ImageSelection) {
            auto* help = static_cast<QHelpEvent*>(event);
            QHelpEvent atViewport(QEvent::ToolTip, viewport()->mapFrom(this, help->pos()), help->globalPos());
            owner->imageAtPoint(&atViewport);
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void PanoScrollCanvas::mousePressEvent(QMouseEvent* event)
{
    forward(mouseTarget(true), [event](BaseMouseHandler& tool, RepaintRect& rect) {
        tool.mousePress(event->x(), event->y(), rect, stateOf(*event), buttonCode(event->button()));
    });
}

void PanoScrollCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    forward(mouseTarget(false), [event](BaseMouseHandler& tool, RepaintRect& rect) {
        tool.mouseRelease(event->x(), event->y(), rect, stateOf(*event), buttonCode(event->button()));
    });
}

void PanoScrollCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    forward(mouseTarget(true), [event](BaseMouseHandler& tool, RepaintRect& rect) {
        tool.mouseDoubleClick(event->x(), event->y(), rect);
    });
}

void PanoScrollCanvas::mouseMoveEvent(QMouseEvent* event)
{
    forward(mouseTarget(true), [event](BaseMouseHandler& tool, RepaintRect& rect) {
        tool.mouseMove(event->x(), event->y(), rect, stateOf(*event));
    });
}

void PanoScrollCanvas::wheelEvent(QWheelEvent* event)
{
    // The tools scroll and zoom themselves; the bars never move on their
    // own. A horizontal-only turn still reaches the tool, with 0.
    const QPoint delta = event->angleDelta();
    if (delta.isNull())
        return;
    const QPointF position = event->position();
    forward(handler(), [&](BaseMouseHandler& tool, RepaintRect& rect) {
        tool.wheel(static_cast<int>(position.x()), static_cast<int>(position.y()), rect,
                   mouseStateFrom(event->modifiers(), Qt::NoButton), delta.y());
    });
}

void PanoScrollCanvas::focusOutEvent(QFocusEvent*)
{
    forward(handler(), [](BaseMouseHandler& tool, RepaintRect& rect) { tool.focusOut(rect); });
    // The main window's workflow panel, by the entry the core uses too.
    if (uiCallbacks && uiCallbacks->ui.refreshWorkflowPanel)
        uiCallbacks->ui.refreshWorkflowPanel();
}

void PanoScrollCanvas::enterEvent(QEvent*)
{
    forward(handler(), [](BaseMouseHandler& tool, RepaintRect& rect) { tool.enter(rect); });
}

void PanoScrollCanvas::leaveEvent(QEvent*)
{
    forward(handler(), [](BaseMouseHandler& tool, RepaintRect& rect) { tool.leave(rect); });
}

void PanoScrollCanvas::paintEvent(QPaintEvent* event)
{
    if (paintSuspended)
        return;
    const QScopedValueRollback<bool> inPaint(painting, true);
    if (markerPending) {
        // Straight onto what the viewport shows, past the back buffer:
        // drawing the same lines again takes them away.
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
        // The overview follows the view once per change of the scroll
        // position, not once per paint.
        const int32_t first = ::uiScrollBar(owner, 0, 1, 0);
        const int32_t second = ::uiScrollBar(owner, 1, 1, 0);
        if (first != owner->paintedScroll[0] || second != owner->paintedScroll[1]) {
            owner->paintedScroll[0] = first;
            owner->paintedScroll[1] = second;
            sendToMainWindow(kThumbnailViewEvent);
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
    sendToMainWindow(kThumbnailRenderEvent);
}

void PanoScrollCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    // The input-images menu is the main window's; the canvas finds it by
    // its object name.
    QMenu* menu = mainWindow ? mainWindow->findChild<QMenu*>(QStringLiteral("menuInputImages")) : nullptr;
    if (!owner || !owner->panorama() || !owner->acceptDrops || !menu) {
        event->ignore();
        return;
    }
    menu->exec(event->globalPos());
}

void PanoScrollCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && openFileDialogCount == 0)
        event->acceptProposedAction();
}

void PanoScrollCanvas::dropEvent(QDropEvent* event)
{
    // A drop while a file dialog is open would load into the document
    // behind the dialog's back.
    if (openFileDialogCount != 0) {
        event->ignore();
        return;
    }
    if (event->mimeData()->hasUrls() && owner)
        owner->dropFiles(event->mimeData()->urls());
    event->acceptProposedAction();
}

} // namespace vdr
