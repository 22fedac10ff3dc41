#pragma once

// The HDR panel: a status box with the document's HDR mode and its exposure
// brackets, two mutually exclusive mode sections ("HDR / Tone Mapping" and
// "Exposure Fusion") whose open or closed state is the document's HDR mode,
// the exposure-fusion parameters, and the basic post-processing sliders
// with clarity. Like the post-processing panel it keeps no values of its
// own; Cancel restores the tone settings of the show, never the mode.

#include <QString>

#include "color/TonemapSettings.h"
#include "panorama/PanoHdrProperties.h"
#include "ui/tools/ToolboxBase.h"
#include "ui/tools/ToolboxPostProcessing.h"

class AccordionButton;
class QGroupBox;
class QLabel;
class QWidget;

namespace vdr {

class DoubleSliderSpinBox;
class MDIChildWin;
class PanoramaBase;
class ProjectDocument;

// The form of the HDR panel ("hdrWidget").
struct HdrForm : ToneSharedForm {
    void setupUi(QWidget* form);

    QLabel* hdrStatusLabel = nullptr;

    AccordionButton* hdrTonemappingAccordion = nullptr;
    QGroupBox* hdrContentWidget = nullptr;

    AccordionButton* exposureFusionAccordion = nullptr;
    QGroupBox* exposureFusionContentWidget = nullptr;
    QLabel* sigmaLabel = nullptr;
    QLabel* efWeightingLabel = nullptr;
    QLabel* efLightsLabel = nullptr;
    QLabel* efShadowsLabel = nullptr;
    DoubleSliderSpinBox* sigmaSlider = nullptr;
    DoubleSliderSpinBox* efWeightingSlider = nullptr;
    DoubleSliderSpinBox* efLightsSlider = nullptr;
    DoubleSliderSpinBox* efShadowsSlider = nullptr;

    AccordionButton* postProcessingAccordion = nullptr;
    QGroupBox* postProcessingContentWidget = nullptr;
    QWidget* claritySeparator = nullptr;
    QGroupBox* vibranceBox = nullptr;
    QLabel* ppClarityLabel = nullptr;
    DoubleSliderSpinBox* ppClaritySlider = nullptr;
};

class ToolboxHDR : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxHDR(ToolboxDialog* host);
    ~ToolboxHDR() override;

    void updateStyle(bool dark) override;
    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;
    void onShow() override;
    void okClicked(MDIChildWin* window) override;
    void resetClicked(MDIChildWin* window) override;
    void cancelClicked(MDIChildWin* window) override;

    // Named presets (folder "hdrSettings"): the name and the sections
    // asked for and the preset written; a preset applied to the current
    // document.
    void saveSettings();
    bool writeSettings(const QString& name, int32_t sections);
    bool loadSettings(const QString& name);
    // The sections a preset of the panorama may hold.
    static int32_t offeredSections(PanoramaBase* panorama);

    // The status box: the mode (or the imported panorama) and the brackets.
    void modeText(PanoramaBase* panorama);
    // The status line of an HDR mode.
    static QString modeName(int32_t mode);

    HdrForm ui;
    QWidget* content = nullptr;
    TonemapSettings snapshot;
    // The status of documents that are not multi-row panoramas.
    hdr::PanoHdrProperties defaultBrackets;

public slots:
    void onHdrTonemappingAccordion_toggled(bool checked);
    void onExposureFusionAccordion_toggled(bool checked);
    void sigmaSlider_valueChanged(double value);
    void efLightsSlider_valueChanged(double value);
    void efShadowsSlider_valueChanged(double value);
    void efWeightingSlider_valueChanged(double value);
    void ppContrastSlider_valueChanged(double value);
    void ppMidtonesSlider_valueChanged(double value);
    void ppShadowsSlider_valueChanged(double value);
    void ppLightsSlider_valueChanged(double value);
    void ppClaritySlider_valueChanged(double value);
    void ppVibranceSlider_valueChanged(double value);
    void ppSaturationSlider_valueChanged(double value);
    void ppColorTempSlider_valueChanged(double value);
    void ppTintSlider_valueChanged(double value);
    void hdrExposureSlider_valueChanged(double value);
    void hdrWhitePointSlider_valueChanged(double value);
    void hdrBlackPointSlider_valueChanged(double value);
    void hdrCompressionSlider_valueChanged(double value);

private:
    // Stores the new mode, rebuilds what depends on it, and refreshes.
    void modeChanged(const ToneDocument& d, int32_t before);
    void applyFusionSlider(ToneSlider slider, double position);
    // The fusion sliders' enabling by the weighting and the separations.
    void enableFusionSliders(const TonemapSettings& settings);

    // Set while loadFromCurrent closes both sections for a mode that
    // neither stands for: the mode slots leave that mode alone, so opening
    // the tool never changes a stored mode such as 6 or 7.
    bool keepMode_ = false;
};

} // namespace vdr
