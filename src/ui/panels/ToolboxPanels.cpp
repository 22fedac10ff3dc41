#include "ui/panels/ToolboxPanels.h"

#include "ui/PendingMainWindowMembers.h"

namespace vdr {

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

void ToolboxHotspots::delHSButtonClicked()
{
    recordPendingCall(QStringLiteral("ToolboxHotspots::delHSButtonClicked"));
}

ToolboxExposure::ToolboxExposure(QWidget* parent) : QWidget(parent), flatViewWidget(new QWidget(this)) {}

} // namespace vdr
