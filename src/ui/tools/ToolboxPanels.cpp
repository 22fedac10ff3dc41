#include "ui/tools/ToolboxPanels.h"

#include <QWidget>

#include "ui/PendingMainWindowMembers.h"
#include "ui/tools/ToolboxDialog.h"

namespace vdr {

void ToolboxFocal::saveSettings()
{
    recordPendingCall(QStringLiteral("ToolboxFocal::saveSettings"));
}

bool ToolboxFocal::loadSettings(const QString& name)
{
    recordPendingCall(QStringLiteral("ToolboxFocal::loadSettings (%1)").arg(name));
    return false;
}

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
    recordPendingCall(QStringLiteral("ToolboxDetails::moveTile (%1)").arg(direction));
}

void ToolboxDetails::tileResetButtonClicked()
{
    recordPendingCall(QStringLiteral("ToolboxDetails::tileResetButtonClicked"));
}

void ToolboxDetails::tileNextButtonClicked()
{
    recordPendingCall(QStringLiteral("ToolboxDetails::tileNextButtonClicked"));
}

void ToolboxDetails::tilePrevButtonClicked()
{
    recordPendingCall(QStringLiteral("ToolboxDetails::tilePrevButtonClicked"));
}

void ToolboxHDR::saveSettings()
{
    recordPendingCall(QStringLiteral("ToolboxHDR::saveSettings"));
}

bool ToolboxHDR::loadSettings(const QString& name)
{
    recordPendingCall(QStringLiteral("ToolboxHDR::loadSettings (%1)").arg(name));
    return false;
}

void ToolboxPostProcessing::saveSettings()
{
    recordPendingCall(QStringLiteral("ToolboxPostProcessing::saveSettings"));
}

bool ToolboxPostProcessing::loadSettings(const QString& name)
{
    recordPendingCall(QStringLiteral("ToolboxPostProcessing::loadSettings (%1)").arg(name));
    return false;
}

} // namespace vdr
