#pragma once

// The chooser of a tool panel's named presets: lists the "*.ini" files of
// the panel's preset folder inside the settings folder by name, lets the
// user pick one (OK or a double-click) and delete presets. The panels write
// and read the preset files themselves.

#include <string>

#include <QDialog>

#include "ui_ToolSettingsDialog.h"

namespace vdr {

class ToolSettingsDialog : public QDialog, public Ui::FocalSettingsDialog {
    Q_OBJECT
public:
    // presetFolderName: the preset folder's name inside the settings folder
    // ("focalSettings", "hdrSettings", "ppSettings").
    ToolSettingsDialog(QWidget* parent, const std::wstring& presetFolderName);
    ~ToolSettingsDialog() override;

    // The preset folder: the settings folder and the name, "/" at the end;
    // empty for an empty name.
    std::wstring presetFolder() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void on_deleteButton_clicked();
    void on_settings_currentRowChanged(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Lists the presets afresh with no current row.
    void fillList();
    void enableChoice(bool enabled);

    std::wstring folderName_;
};

} // namespace vdr
