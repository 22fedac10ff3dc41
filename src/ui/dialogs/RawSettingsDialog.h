#pragma once

// The editor of the process-wide RAW and DNG development settings, opened
// from the import dialog for the selected file: it develops the file with
// the current settings into a zoomable, scrollable preview, and lets the
// user change, re-develop, reset, confirm or cancel. Preview and reset
// write the settings at once; the opener puts them back unless the dialog
// was accepted.

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include <QDialog>
#include <QPoint>

#include "ui/widgets/PRenderHost.h"
#include "ui_RawSettingsDialog.h"

class QAction;
class QLabel;
class QMainWindow;
class QToolBar;

namespace vdr {

class ColorManagement;
class PanoImage;

class RawSettingsDialog : public QDialog, public Ui::RawSettingsDialog, public PRenderHost {
    Q_OBJECT
public:
    // DNG mode when `entry` is the plug-in host's DNG reader. Nothing is
    // developed before the dialog is shown.
    RawSettingsDialog(QWidget* parent, const std::wstring& path, int32_t entry);
    ~RawSettingsDialog() override;

    void render(QImage* target, QRect* dirty) override;
    void updateScrollRanges() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // One canvas row of `width` pixels of the shown image at the current
    // zoom, with a one-pixel black frame around the image.
    void fillPreviewRow(int32_t y, int32_t width, uint32_t* pixels) const;
    // Develops the file with the current settings into the next slot.
    void loadPreview();
    // The controls into the settings.
    void storeSettings();
    // The controls from the settings.
    void showSettings();
    // The zoom that fits the latest preview into the canvas; a canvas too
    // small to fit into keeps the zoom.
    void applyFit();
    void zoomInStep();
    void zoomOutStep();

    // The colour-space box's codes, both ways (unknown: index 0, code 1).
    static int32_t colorProfileCode(int32_t index);
    static int32_t colorProfileIndex(int32_t code);
    // The pre-processing box's index for the settings byte, and the byte
    // with the mode's nibble written for an index (the other nibble kept).
    static int32_t preprocessingIndex(uint8_t value, bool dng);
    static uint8_t withPreprocessing(uint8_t value, int32_t index, bool dng);
    // The power of two a zoom step starts from while the fit is active.
    static double snapForZoomIn(double zoom);
    static double snapForZoomOut(double zoom);

    int32_t entryIndex = -1;
    bool dngMode = false;
    std::wstring filePath;
    std::array<std::unique_ptr<PanoImage>, 2> previewImages;
    int32_t loadSlot = 0;
    int32_t shownSlot = 0;
    std::unique_ptr<ColorManagement> previewColorManagement;
    double zoom = 1.0;
    int32_t wheelAccumulator = 0;
    bool previewBusy = false;
    QPoint dragAnchor{INT_MAX, INT_MAX};
    QMainWindow* toolWindow = nullptr;
    QToolBar* toolBar = nullptr;
    QLabel* zoomLabel = nullptr;
    QAction* fitAction = nullptr;
    QAction* rSizeAction = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;

public slots:
    void on_previewButton_clicked();
    void on_resetButton_clicked();
    void on_okButton_clicked();
    void on_depthBox_currentIndexChanged(int index);
    void on_preprocessingBox_currentIndexChanged(int index);
    void fitAction_triggered();
    void rSizeAction_triggered();
    void zoomInAction_triggered();
    void zoomOutAction_triggered();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBar();
    void repaintPreview();
    // The settings column's width: the form's, or what its choosers need.
    void fitSettingsColumn();
    // The check boxes' texts broken onto lines as wide as their room.
    void wrapCheckBoxTexts();
};

// Makes the import dialog's RAW button open this dialog.
void installRawSettingsDialog();

} // namespace vdr
