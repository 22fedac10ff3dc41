#pragma once

// The control-point editor of a multi-row panorama's image pairs.
// Missing: its views and controls (image-manager work); until then it shows
// empty and answers with the results below, which a modal runner may set.

#include <QDialog>

namespace vdr {

class PanoramaMultiRow;

class KeypointEditorDialog : public QDialog {
    Q_OBJECT
public:
    KeypointEditorDialog(QWidget* parent, PanoramaMultiRow* panorama, int imageA, int imageB, int pair);

    PanoramaMultiRow* panorama = nullptr;
    // The pair shown first, and after the run the pair shown last.
    int imageA = -1;
    int imageB = -1;
    int pair = -1;
    // Results: the control points were changed; the editor asks to be
    // opened again (after a realignment).
    bool changed = false;
    bool reopen = false;
};

} // namespace vdr
