#include "ui/CommandSteps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

#include "io/DocumentModeController.h"
#include "panorama/PanoramaBase.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/tools/ToolboxDialog.h"

namespace vdr {

void sendToMainWindow(KorvaneQT& window, int type)
{
    QEvent event{QEvent::Type(type)};
    QCoreApplication::sendEvent(&window, &event);
}

void cancelOpenTool()
{
    if (toolWindow && toolWindow->isVisible())
        toolWindow->CancelButton->click();
}

void closeOpenTool(KorvaneQT& window)
{
    if (toolWindow && toolWindow->isVisible())
        window.finishToolWindow(toolWindow->toolType != ToolMode::Render);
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
