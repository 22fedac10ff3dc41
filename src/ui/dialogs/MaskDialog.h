#pragma once

// The mask editor of the input images. Missing: its painting view and
// tools (mask-editor work); until then it shows empty: the masks stay as
// the panorama holds them, and a modal runner may change them.

#include <QDialog>

namespace vdr {

class PanoramaBase;

class MaskDialog : public QDialog {
    Q_OBJECT
public:
    MaskDialog(QWidget* parent, PanoramaBase* panorama, int image);

    PanoramaBase* panorama = nullptr;
    int image = 0;
};

} // namespace vdr
