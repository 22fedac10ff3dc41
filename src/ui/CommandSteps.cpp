#include "ui/CommandSteps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

#include "io/DocumentModeController.h"
#include "panorama/PanoramaBase.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxRender.h"

namespace vdr {

void sendToMainWindow(KorvaneQT& window, int type)
{
    QEvent event{QEvent::Type(type)};
    QCoreApplication::sendEvent(&window, &event);
}

// A command that leaves the render panel for a step of its own goes on from
// what the panel's tool left: the render it set aside is not brought back
// only to be dropped again.
void letKeptRenderGo()
{
    if (toolWindow && toolWindow->renderPanel)
        toolWindow->renderPanel->dropKeptRender();
}

void cancelOpenTool()
{
    if (toolWindow && toolWindow->isVisible()) {
        letKeptRenderGo();
        toolWindow->CancelButton->click();
    }
}

void closeOpenTool(KorvaneQT& window)
{
    if (toolWindow && toolWindow->isVisible()) {
        letKeptRenderGo();
        window.finishToolWindow(toolWindow->toolType != ToolMode::Render);
    }
}

void activateToolWindow()
{
    if (toolWindow && toolWindow->isVisible())
        toolWindow->activateWindow();
}

void switchToolMode(MDIChildWin& window, int32_t mode, int32_t image)
{
    if (DocumentModeController* controller = window.modeController())
        controller->enterMode(mode, image);
    window.setToolMode(mode);
}

bool validImage(const PanoramaBase* panorama, int32_t index)
{
    return panorama && index >= 0 && index < int32_t(panorama->images.size());
}

} // namespace vdr
