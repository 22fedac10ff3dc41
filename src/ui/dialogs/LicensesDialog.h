#pragma once

// The licence notices and acknowledgements of the libraries and works the
// program uses: one heading per library on a page built from a template;
// activating a heading opens its text in a row under it (closing any other)
// and activating it again closes it.

#include <QDialog>
#include <QString>
#include <QUrl>

#include "ui_LicensesDialog.h"

namespace vdr {

class LicensesDialog : public QDialog {
    Q_OBJECT
public:
    // No section open, as every time the dialog is created.
    static constexpr int kNoSection = 18;

    explicit LicensesDialog(QWidget* parent);

    int openSectionIndex() const { return openSection; }
    QTextBrowser* browser() const { return ui.licenseBrowser; }

    // The number of sections and, by page position, each one's heading, link
    // target and the text it shows when open (tests, the about box).
    static int sectionCount();
    static QString sectionHeading(int position);
    static QString sectionLink(int position);
    static QString sectionText(int position);
    // The page with no section open.
    static QString closedPage();

    // The sentence for sections whose component this build does not hold.
    static const char* const kNotIncluded;

public slots:
    void on_licenseBrowser_anchorClicked(const QUrl& link);

private:
    Ui::LicensesDialog ui;
    int openSection = kNoSection;
};

} // namespace vdr
