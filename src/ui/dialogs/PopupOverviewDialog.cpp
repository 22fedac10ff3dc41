#include "ui/dialogs/PopupOverviewDialog.h"

#include "ui/PanoPreviewThumb.h"

namespace vdr {

PopupOverviewDialog* overviewPopup = nullptr;

PopupOverviewDialog::PopupOverviewDialog(QWidget* mainWindow) : QDialog(mainWindow, Qt::Popup)
{
    thumbnail = new PanoPreviewThumb(this, 0);
}

} // namespace vdr
