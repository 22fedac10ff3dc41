#include "ui/tools/ToolboxBase.h"

#include "ui/tools/ToolboxDialog.h"

namespace vdr {

ToolboxBase::ToolboxBase(ToolboxDialog* hostWindow) : host(hostWindow) {}

ToolboxBase::~ToolboxBase() = default;

void ToolboxBase::updateStyle(bool) {}

QWidget* ToolboxBase::panelWidget()
{
    return nullptr;
}

void ToolboxBase::updateHostNavigation()
{
    if (host)
        host->updateNavigation();
}

void ToolboxBase::loadFromCurrent(ProjectDocument*) {}

void ToolboxBase::onShow() {}

void ToolboxBase::onHide() {}

void ToolboxBase::onPanelSet() {}

void ToolboxBase::okClicked(MDIChildWin*) {}

void ToolboxBase::readyClicked() {}

void ToolboxBase::resetClicked(MDIChildWin*) {}

void ToolboxBase::cancelClicked(MDIChildWin*) {}

void ToolboxBase::selectItem(int, bool) {}

} // namespace vdr
