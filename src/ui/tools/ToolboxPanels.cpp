#include "ui/tools/ToolboxPanels.h"

#include <QWidget>

#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/StandInCalls.h"
#include "ui/tools/ToolboxDialog.h"

namespace vdr {

void ToolboxHDR::saveSettings()
{
    recordStandInCall(QStringLiteral("ToolboxHDR::saveSettings"));
}

bool ToolboxHDR::loadSettings(const QString& name)
{
    recordStandInCall(QStringLiteral("ToolboxHDR::loadSettings (%1)").arg(name));
    return false;
}

void ToolboxPostProcessing::saveSettings()
{
    recordStandInCall(QStringLiteral("ToolboxPostProcessing::saveSettings"));
}

bool ToolboxPostProcessing::loadSettings(const QString& name)
{
    recordStandInCall(QStringLiteral("ToolboxPostProcessing::loadSettings (%1)").arg(name));
    return false;
}

} // namespace vdr
