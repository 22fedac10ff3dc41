#pragma once

// A scroll area whose viewport is a PaintCanvas and which asks its render
// host to fill the canvas's buffer on every paint and to set the scroll
// ranges on every resize.

#include <QAbstractScrollArea>

namespace vdr {

class PaintCanvas;
class PRenderHost;

class ScrollCanvasWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ScrollCanvasWidget(QWidget* parent = nullptr);

    // True when the key was consumed; this class consumes none.
    virtual bool handleKey(QKeyEvent* event);

    // Written by the owning dialog; not owned.
    PRenderHost* renderHost = nullptr;
    PaintCanvas* canvas = nullptr;
    // Keys the hook does not take scroll the view as usual.
    bool passKeysToScrollArea = true;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The host repaints the whole viewport every time: the hosts paint
    // from the buffer's top-left corner whatever rectangle they are given,
    // so a narrower rectangle would leave the rest of the previous frame.
    void paintEvent(QPaintEvent* event) override;
    // Only the host's scroll ranges; the base handling is not wanted.
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace vdr
