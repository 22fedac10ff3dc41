#include "view/ViewState.h"

#include <QAbstractScrollArea>

#include "panorama/PanoramaBase.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/UiCallbacks.h"

namespace vdr {

ViewState::ViewState(ProjectDocument* document, PanoramaBase* panorama, bool grid, int32_t indexA,
                     int32_t indexB, int32_t zoomStep, MDIChildWin* window, int32_t dragX, int32_t dragY)
    : document(document), panorama(panorama), window(window), zoomStep(zoomStep), grid(grid), indexA(indexA),
      indexB(indexB), dragX(dragX), dragY(dragY)
{
}

int32_t ViewState::toScreen(int32_t panoramaPixels) const
{
    if (zoomStep > 0)
        return panoramaPixels / (zoomStep + 1);
    return panoramaPixels * (1 - zoomStep);
}

int32_t ViewState::toPanorama(int32_t screenPixels) const
{
    if (zoomStep > 0)
        return screenPixels * (zoomStep + 1);
    return screenPixels / (1 - zoomStep);
}

bool ViewState::setZoomStep(int32_t step)
{
    if (step < kMinZoomStep || step > kMaxZoomStep)
        return false;
    zoomStep = step;
    updateScrollRange();
    return true;
}

bool ViewState::zoomIn()
{
    return zoomStep > kMinZoomStep && setZoomStep(zoomStep - 1);
}

bool ViewState::zoomOut()
{
    return zoomStep < kMaxZoomStep && setZoomStep(zoomStep + 1);
}

bool ViewState::fitInto(int32_t content, int32_t room)
{
    int32_t step = 0;
    if (room > 0)
        while (step < kMaxZoomStep && content / (step + 1) > room)
            ++step;
    if (step == zoomStep)
        return false;
    setZoomStep(step);
    return true;
}

bool ViewState::zoomToFit()
{
    int32_t width = 0, height = 0;
    if (panorama)
        panorama->canvasSize(width, height);
    const int32_t room = window && window->canvas ? window->canvas->viewport()->width() : 0;
    return fitInto(width, room);
}

bool ViewState::fitHeight(int32_t height)
{
    int32_t width = 0, contentHeight = 0;
    if (panorama)
        panorama->canvasSize(width, contentHeight);
    return fitInto(contentHeight, height);
}

void ViewState::updateScrollRange()
{
    if (!window)
        return;
    int32_t width = 0, height = 0;
    if (panorama)
        panorama->canvasSize(width, height);
    ::uiScrollBar(window, 1, 2, toScreen(width));
    ::uiScrollBar(window, 0, 2, toScreen(height));
}

int32_t ViewState::screenToPanoX(int32_t x) const
{
    return toPanorama(x + (window ? ::uiScrollBar(window, 1, 1, 0) : 0));
}

int32_t ViewState::screenToPanoY(int32_t y) const
{
    return toPanorama(y + (window ? ::uiScrollBar(window, 0, 1, 0) : 0));
}

} // namespace vdr
