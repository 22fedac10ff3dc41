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

ToolboxExposure::ToolboxExposure(ToolboxDialog* hostWindow)
    : ToolboxBase(hostWindow), flatViewWidget(new QWidget(hostWindow))
{
    flatViewWidget->hide();
}

ToolboxExposure::~ToolboxExposure()
{
    delete flatViewWidget;
}

void ToolboxDetails::moveTile(int direction)
{
    recordStandInCall(QStringLiteral("ToolboxDetails::moveTile (%1)").arg(direction));
}

void ToolboxDetails::tileResetButtonClicked()
{
    recordStandInCall(QStringLiteral("ToolboxDetails::tileResetButtonClicked"));
}

void ToolboxDetails::tileNextButtonClicked()
{
    recordStandInCall(QStringLiteral("ToolboxDetails::tileNextButtonClicked"));
}

void ToolboxDetails::tilePrevButtonClicked()
{
    recordStandInCall(QStringLiteral("ToolboxDetails::tilePrevButtonClicked"));
}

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
