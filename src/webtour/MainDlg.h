#pragma once

// The export dialog of the interactive web export: the page's file name,
// the kind of page (an interactive 3D panorama or a flat 2D zoom image) and
// the viewer settings widget. Save checks the output folder and an existing
// page, remembers the map key and stores every control; the accepted page
// path is then `fileName`.

#include <string>

#include <QDialog>

#include "ui_maindlg.h"

class QAbstractButton;

namespace webtour {

struct AppletSettings;
class InteractiveSettingsWidget;

// The page name with ".html" appended unless it already ends in exactly
// that (case-sensitive).
std::wstring withHtmlExtension(const std::wstring& name);

class MainDlg : public QDialog {
    Q_OBJECT
public:
    // `settings` is the export's settings record; it must outlive the
    // dialog. The export parameters and the export type are the entry's
    // current ones.
    MainDlg(QWidget* parent, const std::wstring& initialFileName, AppletSettings* settings);
    ~MainDlg() override;

    // The accepted page path; empty until Save succeeds.
    std::wstring fileName;

    InteractiveSettingsWidget* settingsWidget() const { return settingsWidget_; }

    Ui::MainDlg ui;

private slots:
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_saveFileButton_clicked();
    void on_typeBox_currentIndexChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void save();
    void resetSettings();
    // Stores the type box's choice as the export type and puts the settings
    // widget into that type's mode.
    void applyType();

    InteractiveSettingsWidget* settingsWidget_ = nullptr;
    AppletSettings* settings;
    // Set once the page name was picked in the save-file dialog, which has
    // asked about an existing file itself.
    bool fileNameFromDialog = false;
};

} // namespace webtour
