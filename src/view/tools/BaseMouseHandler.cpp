#include "view/tools/BaseMouseHandler.h"

#include <climits>

#include <QAbstractScrollArea>
#include <QApplication>

#include "app/CoreUiCallbacks.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/widgets/DpiScale.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

BaseMouseHandler::BaseMouseHandler(MDIChildWin* window, ProjectDocument* document, ViewState* view,
                                   PreviewRenderer* renderer)
    : view(view), renderer(renderer), document(document), panorama(document ? document->panorama.get() : nullptr),
      window(window), dpiScale(window ? dpiScaleFactor(window) : 1.0)
{
}

void BaseMouseHandler::wholeViewRect(RepaintRect& rect) const
{
    rect = RepaintRect{};
    if (!window || !window->canvas)
        return;
    const QWidget* viewport = window->canvas->viewport();
    rect.right = viewport->width();
    rect.bottom = viewport->height();
}

int32_t BaseMouseHandler::grabTolerance(double scale, int32_t zoomStep)
{
    const int32_t t = int32_t(3.0 * scale + 0.5);
    if (zoomStep > 0)
        return t * (zoomStep + 1);
    if (zoomStep < 0)
        return t / (1 - zoomStep);
    return t;
}

int32_t BaseMouseHandler::grabToleranceScreen() const
{
    return grabTolerance(dpiScale, 0);
}

int32_t BaseMouseHandler::grabTolerance() const
{
    return grabTolerance(dpiScale, view ? view->zoomStep : 0);
}

bool BaseMouseHandler::helpBoxPress(int x, int y, RepaintRect& rect, int button)
{
    if (!renderer)
        return false;
    PreviewOverlay& overlay = renderer->overlay;
    if (overlay.hitHelpBox(x, y)) {
        trect area;
        overlay.toggleHelp(area, button);
        rect = RepaintRect{area.left, area.top, area.right, area.bottom};
    }
    return overlay.clicked;
}

bool BaseMouseHandler::helpBoxMove(int x, int y)
{
    if (!renderer)
        return false;
    PreviewOverlay& overlay = renderer->overlay;
    const bool leftHeld = QApplication::mouseButtons() & Qt::LeftButton;
    if (!((overlay.hitHelpBox(x, y) && !leftHeld) || overlay.clicked))
        return false;
    if (overlay.enabled)
        setCursor(overlay.collapsed ? CursorWhatsThis : CursorPointingHand);
    return true;
}

bool BaseMouseHandler::helpBoxRelease()
{
    if (!renderer || !renderer->overlay.clicked)
        return false;
    if (renderer->overlay.enabled)
        renderer->overlay.clicked = false;
    return true;
}

int BaseMouseHandler::defaultWheel(int, int, RepaintRect&, uint32_t, int delta)
{
    wheelDelta += delta;
    if (wheelDelta >= 120) {
        wheelDelta = 0;
        if (uiCallbacks && uiCallbacks->ui.zoomIn)
            uiCallbacks->ui.zoomIn();
    } else if (wheelDelta <= -120) {
        wheelDelta = 0;
        if (uiCallbacks && uiCallbacks->ui.zoomOut)
            uiCallbacks->ui.zoomOut();
    }
    return 0;
}

int BaseMouseHandler::defaultDoubleClick(int x, int y, RepaintRect&)
{
    if (renderer)
        (void)renderer->overlay.hitHelpBox(x, y);
    return 0;
}

void BaseMouseHandler::endDrag()
{
    if (!view)
        return;
    view->dragX = INT_MAX;
    view->dragY = INT_MAX;
}

void BaseMouseHandler::angleExtent(double (&out)[4]) const
{
    for (int k = 0; k < 4; ++k)
        out[k] = panorama ? panorama->angleRange.extent[k] : 0.0;
}

void BaseMouseHandler::refreshAfterDrag()
{
    if (view)
        view->updateScrollRange();
    if (uiCallbacks && uiCallbacks->ui.refreshTitle)
        uiCallbacks->ui.refreshTitle();
    endDrag();
}

void BaseMouseHandler::setCursor(int32_t shape)
{
    if (uiCallbacks && uiCallbacks->ui.setViewCursor)
        uiCallbacks->ui.setViewCursor(nullptr, shape);
}

void BaseMouseHandler::showStatus(const std::wstring& text)
{
    if (uiCallbacks && uiCallbacks->ui.statusMessage)
        uiCallbacks->ui.statusMessage(text.c_str());
}

void BaseMouseHandler::refreshWorkflow()
{
    if (uiCallbacks && uiCallbacks->ui.refreshWorkflowPanel)
        uiCallbacks->ui.refreshWorkflowPanel();
}

void BaseMouseHandler::selectToolItem(int32_t item, int32_t flag, int32_t value)
{
    if (uiCallbacks && uiCallbacks->ui.selectToolItem)
        uiCallbacks->ui.selectToolItem(item, flag, value);
}

int32_t BaseMouseHandler::scrollValue(bool horizontal) const
{
    if (!uiCallbacks || !uiCallbacks->ui.scrollBar)
        return 0;
    return uiCallbacks->ui.scrollBar(window, horizontal ? 1 : 0, 1, 0);
}

void BaseMouseHandler::setScrollValue(bool horizontal, int32_t value) const
{
    if (uiCallbacks && uiCallbacks->ui.scrollBar)
        uiCallbacks->ui.scrollBar(window, horizontal ? 1 : 0, 0, value);
}

} // namespace vdr
