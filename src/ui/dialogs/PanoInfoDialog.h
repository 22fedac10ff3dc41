#pragma once

// The information dialog of the panorama as a whole (or of one of its
// images). Missing: its pages (geotag-and-information-dialogs work); until
// then it shows empty with what it was made for.

#include <QDialog>

namespace vdr {

class PanoramaBase;

class PanoInfoDialog : public QDialog {
    Q_OBJECT
public:
    PanoInfoDialog(QWidget* parent, PanoramaBase* panorama, int image);

    PanoramaBase* panorama = nullptr;
    // -1: the panorama itself.
    int image = -1;
};

} // namespace vdr
