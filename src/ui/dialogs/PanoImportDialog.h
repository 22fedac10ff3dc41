#pragma once

// The dialog that describes a finished panorama image being imported.
// Missing: its form, its preview and its controls (new-project-chooser
// work); until then updateControls records its call, and the import
// command shows it empty.

#include <QDialog>

class QAbstractSpinBox;

namespace vdr {

class MDIChildWin;
namespace singlerow {
class PanoramaSingleRow;
}

class PanoImportDialog : public QDialog {
public:
    using QDialog::QDialog;

    // Writes the panorama's projection settings into the controls but the
    // one that caused the update (null: all).
    void updateControls(QAbstractSpinBox* cause = nullptr);

    // The widget that shows the imported panorama.
    QWidget* preview = nullptr;
    // The document window and the panorama the import command hands it.
    MDIChildWin* documentWindow = nullptr;
    singlerow::PanoramaSingleRow* panorama = nullptr;
};

} // namespace vdr
