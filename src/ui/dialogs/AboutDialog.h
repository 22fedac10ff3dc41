#pragma once

// The about box: the logo, product name and version, the legal notice, a
// link to the maker's web page and one to the licence texts.

#include <QDialog>

#include "ui_AboutDialog.h"

namespace vdr {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent);

    const Ui::AboutDialog& form() const { return ui; }

public slots:
    // Opens the maker's German page for a German interface, else the
    // international one; the link's own target is not used.
    void on_linkLabel_linkActivated(const QString& link);
    // "third-party-licenses" runs the licence texts; other links do nothing.
    void on_comments_linkActivated(const QString& link);

private:
    Ui::AboutDialog ui;
};

} // namespace vdr
