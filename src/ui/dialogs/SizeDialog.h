#pragma once

// The dialog that asks for a new size and resolution of the rendered
// panorama. Missing: its form (new-project-chooser work); until then it
// shows empty and answers with the values below, which start as the
// command hands them in and a modal runner may change.

#include <QDialog>

namespace vdr {

class SizeDialog : public QDialog {
    Q_OBJECT
public:
    SizeDialog(QWidget* parent, int width, int height, double resolution);

    int oldWidth = 0;
    int oldHeight = 0;
    int newWidth = 0;
    int newHeight = 0;
    // Dots per inch.
    double resolution = 72.0;
};

} // namespace vdr
