#pragma once

// The about box. For now an empty modal dialog: its contents (the version,
// the open-source licences) come with the licence texts.

#include <QDialog>

namespace vdr {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);
};

} // namespace vdr
