#pragma once

// The developer console, created hidden with the main window as parent.
// Missing: its log view and commands (licences-about-console work); until
// then an empty dialog.

#include <QDialog>

namespace vdr {

class DConsoleDialog : public QDialog {
    Q_OBJECT
public:
    explicit DConsoleDialog(QWidget* parent);
};

} // namespace vdr
