#pragma once

// The information dialog of one input image of a panorama.
// Missing: its form and pages (geotag-and-information-dialogs work); until
// then it shows empty with the image it was made for.

#include <QDialog>

namespace vdr {

class PanoramaBase;

class PicInfoDialog : public QDialog {
    Q_OBJECT
public:
    PicInfoDialog(QWidget* parent, PanoramaBase* panorama, int image);

    PanoramaBase* panorama = nullptr;
    int image = -1;
};

} // namespace vdr
