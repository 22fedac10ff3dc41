#pragma once

// The project-type dialog the main window offers for a new document.
// Missing: its form, its buttons and the events they post (new-project
// chooser work); until then an empty dialog.

#include <QDialog>

namespace vdr {

class ProjectTypeDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProjectTypeDialog(QWidget* parent);
};

} // namespace vdr
