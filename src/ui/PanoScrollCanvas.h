#pragma once

// The scroll area a document window shows its view in. Its viewport is a
// PaintCanvas whose back buffer the window's renderer paints into. It keeps
// no picture of its own: mouse, wheel, focus and hover events go to the
// window's current mouse handler, which reports what to repaint; dropped
// files go to the window; scroll and size changes go to the main window so
// that the overview thumbnail follows.

#include <QAbstractScrollArea>
#include <QPoint>

#include "ui/ScrollBarEntry.h"

namespace vdr {

class BaseMouseHandler;
class MDIChildWin;
class PaintCanvas;
struct RepaintRect;

class PanoScrollCanvas : public QAbstractScrollArea {
public:
    // In the parent, over `owner`'s view, with a PaintCanvas as viewport;
    // painting stays suspended until the owner clears it.
    PanoScrollCanvas(QWidget* parent, MDIChildWin* owner);

    MDIChildWin* owner = nullptr;
    PaintCanvas* paintCanvas = nullptr;
    bool paintSuspended = true;
    // A one-shot request to draw the marker lines instead of the view.
    bool markerPending = false;
    // Start and end of the first line, then of the second.
    QPoint markerLines[4];
    int initialHorizontalMaximum = 0;
    int initialVerticalMaximum = 0;
    // The extents the scroll-bar entry's operation 2 stores.
    ScrollExtents extents;

    // Paints the viewport at once. Asked while the viewport paints (the
    // panorama reports a new canvas size from inside the renderer's paint
    // and refreshes its document), the paint waits for the event loop
    // instead: a widget cannot paint inside its own paint.
    void repaintViewport();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Set for the length of paintEvent.
    bool painting = false;
    // The window's handler when the window is shown (and, with
    // `needsPanorama`, its document has a panorama); else null.
    BaseMouseHandler* mouseTarget(bool needsPanorama) const;
    BaseMouseHandler* handler() const;
    // A handler's rectangle reaching past (1, 1) repaints the whole
    // viewport at once, so that a drag shows every step.
    void repaintFor(const RepaintRect& rect);
    // Calls the tool, when there is one, with a rectangle of 0s to fill;
    // then the repaint rule.
    template <typename Call>
    void forward(BaseMouseHandler* target, Call call);
};

} // namespace vdr
