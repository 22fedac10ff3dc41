#pragma once

// The overview popup: a larger thumbnail of the whole panorama shown over
// the main window's thumbnail.
// Missing: its sizing to the panorama and the hooks that show and close it
// (preview-image and information-dialog work).

#include <QDialog>

namespace vdr {

class PanoPreviewThumb;

class PopupOverviewDialog : public QDialog {
public:
    explicit PopupOverviewDialog(QWidget* mainWindow);

    PanoPreviewThumb* thumbnail = nullptr;
};

// The one popup, null until the main window's first show and after its
// destructor.
extern PopupOverviewDialog* overviewPopup;

} // namespace vdr
