#pragma once

// The settings page of the interactive web viewer export: a category list
// on the left picks one page of settings, a preset bar runs along the
// bottom. The widget fills its controls from the viewer settings, the
// start view and the program's export parameters, stores them back, keeps
// dependent controls consistent while the user edits, and withdraws what
// the current export cannot use (a flat zoom image, a panorama that is no
// full sphere, a project without a location or heading).

#include <cstdint>
#include <string>

#include <QPalette>
#include <QWidget>

#include "ui_interactivesettingswidget.h"
#include "webtour/ExportParams.h"

class QAbstractButton;

namespace webtour {

struct AppletSettings;
struct ExportState;
struct StartView;

// The form's controls are members of the widget (and reached through `ui`
// as well).
class InteractiveSettingsWidget : public QWidget, public Ui::interactivesettingswidget {
    Q_OBJECT
public:
    // `settings` is the record the widget fills from and stores into; it
    // must outlive the widget. The export's parameter record, start view
    // and state are the library's (entryState()); without a parameter
    // record the widget works on an empty one of its own. `exportDialog`
    // parents the boxes the preset bar asks with.
    InteractiveSettingsWidget(QWidget* exportDialog, QWidget* parent, AppletSettings* settings);
    explicit InteractiveSettingsWidget(AppletSettings* settings, QWidget* parent = nullptr);

    // Fills every control from the settings, the start view and the
    // parameter record.
    void applySettings();
    // Writes every control back into the three records.
    void storeSettings();

    // Enables or disables one row of the category list; an unavailable row
    // says why in its tool tip.
    void setCategoryAvailable(int row, bool available);
    // Hides what a flat zoom image cannot use and withdraws the gyroscope
    // button.
    void setFlatImageMode(bool flat);
    // Shows the stored rate pair of the reference and labels it.
    void updateRateLabels(bool flat, bool percent);
    // Warns when the map is on without a usable key.
    void warnMissingMapKey();
    // The compass and map options follow the project's heading and location.
    void updateOrientationOption();
    void updateMapOption();
    // The pixel size of the page's image at the chosen scale.
    void updateOutputSizeLabel();
    // Lists the saved presets, none chosen.
    void fillPresetList();
    // Paints `rgb` (0xRRGGBB) as the button's icon, with a dark border.
    static void setColourButtonIcon(QAbstractButton* button, uint32_t rgb);
    // Header label colours for a dark or a light palette.
    void updateLabelColours();

    // Presets (the preset bar): the controls kept under a name. Loading
    // sets the controls only; false when the export has no settings folder.
    bool loadPreset(const std::wstring& name);
    // Every preset key from the controls; false when the folder or the file
    // cannot be written or the export has no settings folder.
    bool writePresetFile(const std::wstring& name);

    // A flat zoom image is exported: the parameter record says so or the
    // export type is not the interactive panorama.
    bool isFlat() const;
    // Not flat and covering 360 x 180 degrees.
    bool isFullSphere() const;

    // The colours under edit and the page size of both units; the preset
    // files read and write them.
    uint32_t textColorRgb = 0;
    uint32_t shadowColorRgb = 0;
    uint32_t backgroundColorRgb = 0;
    int pixelPageWidth = 0, pixelPageHeight = 0;
    int percentPageWidth = 0, percentPageHeight = 0;
    // Set while the program fills controls: the edit slots then do nothing.
    bool updating = false;

    // Fits the category list and the toolbar's button list to their rows
    // in the widget's fonts: each as wide as its longest text, the
    // categories at least and the buttons exactly as tall as their rows.
    // Again after the dialog's sizes were scaled for the screen.
    void fitLists();
    // Gives every combo box of the pages, as its minimum, the width its
    // longest item takes as the box draws it, at its advance: a style that
    // sizes the box by the item's ink (the program's own counts the
    // advance), which a hinted font makes a few pixels narrower, lets its
    // label cut the item's end. Before the pages go into their area (which
    // keeps the sizes they first ask for) with scale 1, and again with the
    // dialog's scale after its sizes were scaled for the screen.
    void fitComboBoxes(double scale);

    // The controls, by their object names.
    Ui::interactivesettingswidget& ui = *this;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_tabWidget_currentChanged(int index);
    void on_catList_currentRowChanged(int row);
    void on_titleEdit_textChanged(const QString& text);
    void on_advancedBox_toggled(bool checked);
    void on_soundFileButton_clicked();
    void on_shadowClrButton_clicked();
    void on_txtClrButton_clicked();
    void on_bgClrButton_clicked();
    void on_logoImageButton_clicked();
    void on_soundFile_textChanged(const QString& text);
    void on_addTBBox_toggled(bool checked);
    void on_hideToolbarBox_stateChanged(int state);
    void on_tbButtonsList_itemClicked(QListWidgetItem* item);
    void on_closeButtonActionBox_currentIndexChanged(int index);
    void on_addGyro_stateChanged(int state);
    void on_autoReferenceBox_currentIndexChanged(int index);
    void on_editLocationButton_clicked();
    void on_editLocationButton_2_clicked();
    void on_orientationBox_currentIndexChanged(int index);
    void on_addMapBox_toggled(bool checked);
    void on_gmApiKeyInfoButton_clicked();
    void on_contextMenuBox_toggled(bool checked);
    void on_miCustomItemBox_toggled(bool checked);
    void on_galleryThumbsVisible_stateChanged(int state);
    void on_mapVisibleBox_stateChanged(int state);
    void on_mapTypeBox_currentIndexChanged(int index);
    void on_scaleBox_currentIndexChanged(int index);
    void on_pageSizeBox_stateChanged(int state);
    void on_pageSizeUnit_currentIndexChanged(int index);
    void on_pageWidthEdit_valueChanged(int value);
    void on_pageHeightEdit_valueChanged(int value);
    void on_autoTiltEdit_valueChanged(double value);
    void on_settingsBox_currentIndexChanged(int index);
    void on_saveSettingButton_clicked();
    void on_deleteSettingButton_clicked();
    void on_previewButton_clicked();

private:
    // The construction steps after the form is set up.
    void completeForm();
    // Sets or clears the item's enabled flag.
    static void setItemUsable(QListWidgetItem* item, bool usable);
    void setHelpText(QLabel* label, const QString& title, const QString& body);
    // The dependent state of the page now shown.
    void refreshPage(int index);
    void chooseColour(QAbstractButton* button, uint32_t& rgb);
    void chooseFile(QLineEdit* target, const QString& caption, const QString& filter);
    void editLocation();
    double uiScale() const;
    // The size that shows every row of the list whole.
    static QSize rowsSize(const QListWidget* list);
    // Opens or closes a fold-out box: closed, only its title line shows.
    static void fold(QGroupBox* box, QWidget* contents, bool open);
    // Shows whether the project has a location and a heading.
    void locationFlags(bool& hasLocation, bool& hasHeading) const;
    // Offers a group box's option when the project has its data.
    void offerOption(QGroupBox* box, bool hasData, const QString& title, const QString& noDataTitle);

    QWidget* exportDialog = nullptr;
    AppletSettings* settings;
    vdr::ExportParams* params;
    vdr::ExportParams ownParams; // used when the library has no record
    StartView* view;
    ExportState* exportState;
    // The rate pair of each reference: the boxes show the chosen one.
    double panRateDegrees = 0, tiltRateDegrees = 0, panRatePercent = 0, tiltRatePercent = 0;
    QPalette defaultPalette;
    QPalette noDataPalette;
};

} // namespace webtour
