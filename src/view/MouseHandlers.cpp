#include "view/MouseHandlers.h"

#include "io/ProjectDocument.h"
#include "view/PreviewRenderer.h"
#include "ui/widgets/DpiScale.h"
#include "ui/MDIChildWin.h"

namespace vdr {

BaseMouseHandler::BaseMouseHandler(MDIChildWin* window, ProjectDocument* document, ViewState* view,
                                   PreviewRenderer* renderer)
    : view(view), renderer(renderer), document(document), panorama(document ? document->panorama.get() : nullptr),
      window(window), dpiScale(window ? dpiScaleFactor(window) : 1.0)
{
}

int BaseMouseHandler::mousePress(int x, int y, RepaintRect& rect, uint32_t, int button)
{
    // A press on the help box goes to the box; a left one toggles it.
    if (!renderer || !renderer->overlay.hitHelpBox(x, y))
        return 0;
    trect area;
    renderer->overlay.toggleHelp(area, button);
    if (renderer->overlay.clicked)
        rect = RepaintRect{area.left, area.top, area.right, area.bottom};
    return 0;
}

int BaseMouseHandler::mouseMove(int, int, RepaintRect&, uint32_t) { return 0; }

int BaseMouseHandler::mouseRelease(int, int, RepaintRect&, uint32_t, int)
{
    // The release of a press on the help box ends it.
    if (renderer)
        renderer->overlay.clicked = false;
    return 0;
}

int BaseMouseHandler::mouseDoubleClick(int, int, RepaintRect&) { return 0; }
int BaseMouseHandler::focusOut(RepaintRect&) { return 0; }
int BaseMouseHandler::wheel(int, int, RepaintRect&, uint32_t, int) { return 0; }
int BaseMouseHandler::enter(RepaintRect&) { return 0; }
int BaseMouseHandler::leave(RepaintRect&) { return 0; }

void BaseMouseHandler::setMode(int32_t mode)
{
    lastMode = mode;
}

} // namespace vdr
