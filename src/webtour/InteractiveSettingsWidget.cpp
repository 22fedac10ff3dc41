#include "webtour/InteractiveSettingsWidget.h"

#include "webtour/AppletSettings.h"
#include "webtour/Resources.h"

namespace webtour {

InteractiveSettingsWidget::InteractiveSettingsWidget(QWidget* parent) : QWidget(parent)
{
    initResources();
    ui.setupUi(this);
}

} // namespace webtour
