#pragma once

// The navigation timer of the 3D view: while the right button is held in
// the 3D view, every 20 ms it turns the camera by the mouse's offset from
// the press point times the time since the last tick (0.1 degree per second
// for each pixel), the scene following the mouse, and repaints the view.
//
// Times are vdr::nowMs (monotonic): a clock set by the user cannot make a
// tick's interval huge or negative.

#include <cstdint>

#include <QObject>

#include "view/tools/BaseMouseHandler.h"

class QTimer;

namespace vdr {

// What the timer reads and writes of the 3D view's mouse handler, beside
// the handler's BaseMouseHandler fields: the handler derives from both.
// The press point itself is the view state's pressX and pressY.
class ViewNavigation {
public:
    virtual ~ViewNavigation() = default;

    // The viewport point of the last press; during navigation the current
    // mouse point.
    int32_t pressX = 0;
    int32_t pressY = 0;
    // vdr::nowMs of the last press or timer tick.
    double lastTickMs = 0.0;
    // A drag or a tick changed the view direction (handled on release).
    bool viewChanged = false;
};

class RenderTimer : public QObject {
    Q_OBJECT
public:
    // The timer (20 ms, not started) with its timeout connected to
    // eTimerUpdate.
    explicit RenderTimer(BaseMouseHandler* handler);
    // Stops and deletes the timer.
    ~RenderTimer() override;

    BaseMouseHandler* handler = nullptr;
    QTimer* timer = nullptr;

public slots:
    // One tick: only for a handler that navigates (a ViewNavigation) of a
    // multi-row document in the 3D view tab.
    void eTimerUpdate();
};

} // namespace vdr
