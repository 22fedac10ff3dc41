#include "view/tools/BrightMouseHandler.h"

#include "image/PanoImage.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

bool placedHolds(const InputImage* image, int32_t px, int32_t py)
{
    const PanoImage* work = image ? image->workImage.get() : nullptr;
    return work && px >= work->positionX && px <= work->positionX + work->width && py >= work->positionY &&
           py <= work->positionY + work->height;
}

} // namespace

int32_t BrightMouseHandler::imageAt(int32_t px, int32_t py) const
{
    if (!panorama)
        return -1;
    const int32_t n = int32_t(panorama->images.size());
    const int32_t current = document && document->modeController ? document->modeController->currentIndex : -1;
    if (current >= 0 && current < n && placedHolds(panorama->images[size_t(current)], px, py))
        return current;
    for (int32_t i = 0; i < n; ++i)
        if (i != current && placedHolds(panorama->images[size_t(i)], px, py))
            return i;
    return -1;
}

int BrightMouseHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t, int button)
{
    if (helpBoxPress(x, y, rect, button) || button != ButtonLeft || !view)
        return 0;
    const int32_t px = view->screenToPanoX(x), py = view->screenToPanoY(y);
    view->dragX = px;
    view->dragY = py;
    const int32_t current = document && document->modeController ? document->modeController->currentIndex : -1;
    const int32_t hit = imageAt(px, py);
    if (hit >= 0 && hit != current)
        selectToolItem(hit, 1, 0);
    return 0;
}

int BrightMouseHandler::mouseMove(int x, int y, RepaintRect&, uint32_t)
{
    if (helpBoxMove(x, y) || !view)
        return 0;
    showStatus(statusText(
        QT_TRANSLATE_NOOP("ViewTools", "Sie können mit der Maus einzelne Bilder markieren und im Einstellfenster deren "
                                       "Helligkeit korrigieren.")));
    setCursor(imageAt(view->screenToPanoX(x), view->screenToPanoY(y)) >= 0 ? CursorPointingHand : CursorArrow);
    return 0;
}

int BrightMouseHandler::mouseRelease(int, int, RepaintRect&, uint32_t, int)
{
    helpBoxRelease();
    return 0;
}

} // namespace vdr
