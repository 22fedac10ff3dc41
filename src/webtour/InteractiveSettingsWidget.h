#pragma once

// The settings page of the interactive web viewer export: a category list
// on the left picks one page of settings, a preset bar runs along the
// bottom. The widget fills its controls from the viewer settings and
// stores them back.

#include <cstdint>
#include <string>

#include <QWidget>

#include "ui_interactivesettingswidget.h"

namespace webtour {

struct AppletSettings;

class InteractiveSettingsWidget : public QWidget {
    Q_OBJECT
public:
    // `settings` is the record the widget fills from and stores into; it
    // must outlive the widget.
    explicit InteractiveSettingsWidget(AppletSettings* settings, QWidget* parent = nullptr);

    // Fills every control from the settings record.
    void applySettings();
    // Writes every control back into the settings record.
    void storeSettings();

    // Enables or disables one row of the category list; an unavailable row
    // says why in its tool tip.
    void setCategoryAvailable(int row, bool available);

    // Presets (the preset bar): the controls kept under a name. Loading
    // sets the controls only; false when the export has no settings folder.
    bool loadPreset(const std::wstring& name);
    // Every preset key from the controls; false when the folder or the file
    // cannot be written or the export has no settings folder.
    bool writePresetFile(const std::wstring& name);

    // The controls, by their object names.
    Ui_interactivesettingswidget ui;

private slots:
    void on_catList_currentRowChanged(int row);
    void on_closeButtonActionBox_currentIndexChanged(int index);
    void on_tbButtonsList_itemClicked(QListWidgetItem* item);
    void on_infoTextEdit_textChanged();
    void on_soundFile_textChanged(const QString& text);
    void on_saveSettingButton_clicked();
    void on_deleteSettingButton_clicked();

private:
    // Items 2 and 5 are offered only with an info text and a sound.
    void updateButtonItems();

    AppletSettings* settings;
    uint32_t textColorRgb = 0;
    uint32_t shadowColorRgb = 0;
    uint32_t backgroundColorRgb = 0;
    // The rate pair of each reference: the boxes show the chosen one.
    double panRateDegrees = 0, tiltRateDegrees = 0, panRatePercent = 0, tiltRatePercent = 0;
    bool updating = false;
    // The page size of both units; the edits show the chosen unit's.
    int pixelPageWidth = 0, pixelPageHeight = 0;
    int percentPageWidth = 0, percentPageHeight = 0;
};

} // namespace webtour
