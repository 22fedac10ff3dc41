#pragma once

// The focal-length panel of the tool window (tool 2): what alignment must
// know about camera and scene before it starts. Camera type and film size,
// the focal length and how well it is known (from Exif, estimated within a
// search range, exact or left to the search), a converter factor, the lens
// kind, vignetting, and for single-row panoramas projection and horizon;
// multi-row panoramas add detection quality, control-point optimisation,
// placement by orientation metadata and the grid assistant. Every change
// goes straight into the current document's options; the panel keeps no
// document data of its own.

#include <QIcon>
#include <QPointer>
#include <QString>

#include "ui/tools/ToolboxBase.h"
#include "ui_ToolboxFocal.h"

class QWidget;

namespace vdr {

class MDIChildWin;
class PanoramaBase;
class ProjectDocument;

class ToolboxFocal : public ToolboxBase, public Ui::focalWidget {
    Q_OBJECT
public:
    explicit ToolboxFocal(ToolboxDialog* host);
    ~ToolboxFocal() override;

    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;
    void onShow() override;
    void okClicked(MDIChildWin* window) override;
    void cancelClicked(MDIChildWin* window) override;

    // Named presets (folder "focalSettings"): the name asked for and the
    // preset written; a preset applied to the current document.
    void saveSettings();
    bool writeSettings(const QString& name);
    bool loadSettings(const QString& name);

    // The horizontal field of view of the first image for the options'
    // focal length, film and lens kind, into hfovLabel1.
    void updateHfovLabel();
    // The camera texts of camLabel1 and camLabel2 from the metadata, the
    // camera type and Exif use that follow from them, and the Exif button
    // set and applied accordingly.
    void focalInfoText();

    // The camera names of an unknown camera are cut to this width (pixels
    // of camLabel1's font, not scaled for the display).
    static constexpr int kCameraNameWidth = 140;
    // A name cut on the right until it fits `width` in the metrics' font,
    // ending in "..".
    static QString shortenedToFit(const QString& name, const QFontMetrics& metrics, int width);

    // Guarded: the window's widgets may go first, the content among them.
    QPointer<QWidget> content;
    QIcon exifOffIcon;
    QIcon exifOnIcon;
    // Set while loadFromCurrent fills the controls: the guarded slots then
    // return at once, so that filling never writes back.
    bool loading = false;
    // A stitch command opened the panel after its presets question: OK or
    // Cancel below stage 2 resume it by the tool window's tool kind.
    bool stitchPending = false;
    // Set by the grid button: tool 2 shows the grid-alignment panel in
    // place of this one until the window hides.
    bool gridRequested = false;

public slots:
    void estEditValueChanged(int value);
    void focalLengthModeIndexChanged(int index);
    void focLenUnRadioClicked();
    void focLenEsRadioClicked();
    void focLenExRadioClicked();
    void filmWidthValueChanged(double value);
    void filmHeightValueChanged(double value);
    // The Exif button: its check state asks for the Exif focal length.
    void exifButtonClicked();
    void defineButtonClicked();
    void converterBoxClicked();
    void converterEditValueChanged(double value);
    void cropImgButtonClicked();
    void focalLengthValueChanged(double value);
    void detectionBoxIndexChanged(int index);
    void badCPRemovalBoxClicked();
    void metaDataAlignBoxClicked();
    void vignettingBoxClicked();
    void projComboBoxIndexChanged(int index);
    void lensComboIndexChanged(int index);
    void horizonEditValueChanged(int value);
    void camTypeBoxIndexChanged(int index);
    void gridAlignButtonClicked();
    void exifButtonToggled(bool checked);

private:
    void setFocalModes(int mode);
    // Both focal-length modes estimated, through the mode box's slot.
    void takeEstimatedMode();
    void adjustSizes();
    // The stitch the panel was opened for (by the tool kind), or image
    // selection, after leaving the tool mode.
    void resumeWorkflow(MDIChildWin* window);
};

} // namespace vdr
