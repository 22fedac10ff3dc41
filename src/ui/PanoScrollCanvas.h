#pragma once

// The scroll area a document window shows its view in. Its viewport is a
// PaintCanvas whose back buffer the window's renderer paints into.
// Missing: the mouse, wheel, focus, hover, tool-tip and context-menu
// handlers (main-window work); painting, resizing and dropping work.

#include <QAbstractScrollArea>
#include <QPoint>

#include "ui/ScrollBarEntry.h"

namespace vdr {

class MDIChildWin;
class PaintCanvas;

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace vdr
