#pragma once

// The dialog that asks for the angle of a free rotation of an input image
// and whether to cut the result to the turned picture's inner box.
// Missing: its form (new-project-chooser work); until then it shows empty
// and answers with the values below, which a modal runner may set.

#include <QDialog>

namespace vdr {

class RotateDialog : public QDialog {
    Q_OBJECT
public:
    explicit RotateDialog(QWidget* parent);

    // Degrees, positive clockwise as displayed.
    double angle = 0.0;
    // The crop check box: enabled and checked.
    bool cropEnabled = true;
    bool cropChecked = false;
};

} // namespace vdr
