#include "view/RenderTimer.h"

#include <QTimer>
#include <QWidget>

#include "image/Helpers.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "view/Renderer3D.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

// Degrees per pixel of offset and millisecond.
constexpr double kTurnRate = 0.0001;

} // namespace

RenderTimer::RenderTimer(BaseMouseHandler* handler) : handler(handler), timer(new QTimer)
{
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, this, &RenderTimer::eTimerUpdate);
}

RenderTimer::~RenderTimer()
{
    timer->stop();
    delete timer;
}

void RenderTimer::eTimerUpdate()
{
    auto* navigation = dynamic_cast<ViewNavigation*>(handler);
    if (!navigation || !handler->panorama || handler->panorama->kind != kPanoramaMultiRow || !handler->document ||
        handler->document->state.viewTab != 1 || !handler->view)
        return;
    const ViewState& view = *handler->view;
    const int32_t dx = navigation->pressX - view.pressX;
    const int32_t dy = navigation->pressY - view.pressY;
    const double now = nowMs();
    double dt = now - navigation->lastTickMs;
    navigation->lastTickMs = now;
    // A press time ahead of the tick turns nothing rather than backwards.
    if (!(dt > 0.0))
        dt = 0.0;
    if (auto* spherical = dynamic_cast<Renderer3D*>(handler->renderer); spherical && (dx != 0 || dy != 0)) {
        ViewCamera& camera = spherical->camera;
        camera.set(camera.yaw - dx * dt * kTurnRate, camera.pitch + dy * dt * kTurnRate, camera.roll, camera.fov);
        navigation->viewChanged = true;
    }
    if (handler->window && handler->window->canvas)
        handler->window->canvas->viewport()->update();
}

} // namespace vdr
