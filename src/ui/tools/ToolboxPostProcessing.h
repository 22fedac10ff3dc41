#pragma once

// The post-processing panel: tone mapping of HDR results, light and colour
// corrections, one tone curve per channel and a three-range colour balance.
// The panel keeps no values of its own: every control edits the current
// document's tone-mapping settings, and every change is applied at once
// (the output post-processor rebuilt, the view repainted, the thumbnails
// refreshed), without a timer. Show takes a snapshot that Cancel restores.
//
// The slider mappings below are shared with the HDR panel, which has copies
// of several of these sliders.

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "color/TonemapSettings.h"
#include "color/ToneCurve.h"
#include "ui/tools/ToolboxBase.h"
#include "ui/widgets/ToneCurveData.h"

class AccordionButton;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace vdr {

class DoubleSliderSpinBox;
class MDIChildWin;
class PanoramaBase;
class ProjectDocument;
class TCurveEdit;
class TGradientBar;

// The tone values a slider edits, with the mapping between slider position
// (-100 .. 100, or 0 .. 100 for the fusion sliders) and stored value.
enum class ToneSlider {
    Exposure,
    Compression,
    BlackPoint,
    WhitePoint,
    Contrast,
    Lights,
    Midtones,
    Shadows,
    Vibrance,
    Saturation,
    Temperature,
    Tint,
    // Colour balance: lights, midtones, shadows, each red, green, blue.
    BalanceLightsR,
    BalanceLightsG,
    BalanceLightsB,
    BalanceMidtonesR,
    BalanceMidtonesG,
    BalanceMidtonesB,
    BalanceShadowsR,
    BalanceShadowsG,
    BalanceShadowsB,
    // The HDR panel's own.
    Sigma,
    FusionWeighting,
    LightsSeparation,
    ShadowsSeparation,
    Clarity,
};

// The settings value the slider edits.
float& toneValue(TonemapSettings& settings, ToneSlider slider);
// Slider position to value, in double precision (stored as float).
double toneFromSlider(ToneSlider slider, double position);
// Stored value to slider position (the slider clamps it to its range).
double toneToSlider(ToneSlider slider, float value);

// The document the panels act on: the main window's current document
// window with its document and panorama, or nothing.
struct ToneDocument {
    MDIChildWin* window = nullptr;
    ProjectDocument* document = nullptr;
    PanoramaBase* panorama = nullptr;

    explicit operator bool() const { return panorama != nullptr; }
    TonemapSettings& settings() const;
};
ToneDocument currentToneDocument();
// The same for a given window (null: nothing).
ToneDocument toneDocumentOf(MDIChildWin* window);

// The document leaves its tool mode (the first step of OK and Cancel of
// the two tone panels).
void leaveToneMode(MDIChildWin* window);
// OK of the two tone panels: the tool mode left, the view repainted at
// level 6.
void leaveToneTool(MDIChildWin* window);
// After a change of the document's tone settings: the post-processor
// rebuilt, the renderer's overview restarted when asked, the view lowered
// to `level` and repainted, and the thumbnails refreshed (event 1711, sent
// at once) when asked.
void applyToneChange(const ToneDocument& d, int level, bool restartOverview, bool refreshThumbnails = true);

// The rows both tone forms have, under the same object names: the four
// tone-mapping sliders, and the light and colour groups with their
// separators. Texts are translated in the form's own context.
struct ToneSharedForm {
    // The tone-mapping rows into the section's content.
    void addToneMappingRows(QGroupBox* content, const char* context);
    // The "Licht" and "Farbe" separators and groups into the content.
    void addLightAndColourRows(QGroupBox* content, const char* context);
    // The twelve sliders with the value each edits, in form order.
    std::array<std::pair<DoubleSliderSpinBox*, ToneSlider>, 12> sharedSliders() const;

    QLabel* hdrExposureLabel = nullptr;
    QLabel* hdrCompressionLabel = nullptr;
    QLabel* hdrBlackPointLabel = nullptr;
    QLabel* hdrWhitePointLabel = nullptr;
    DoubleSliderSpinBox* hdrExposureSlider = nullptr;
    DoubleSliderSpinBox* hdrCompressionSlider = nullptr;
    DoubleSliderSpinBox* hdrBlackPointSlider = nullptr;
    DoubleSliderSpinBox* hdrWhitePointSlider = nullptr;

    QWidget* lightSeparator = nullptr;
    QGroupBox* lightBox = nullptr;
    QLabel* ppContrastLabel = nullptr;
    QLabel* ppLightsLabel = nullptr;
    // It labels the midtones slider.
    QLabel* ppExposureLabel = nullptr;
    QLabel* ppShadowLabel = nullptr;
    DoubleSliderSpinBox* ppContrastSlider = nullptr;
    DoubleSliderSpinBox* ppLightsSlider = nullptr;
    DoubleSliderSpinBox* ppMidtonesSlider = nullptr;
    DoubleSliderSpinBox* ppShadowsSlider = nullptr;
    QWidget* colorSeparator = nullptr;
    QGroupBox* colorBox = nullptr;
    QLabel* ppVibranceLabel = nullptr;
    QLabel* ppSaturationLabel = nullptr;
    QLabel* ppColorTempLabel = nullptr;
    QLabel* ppTintLabel = nullptr;
    DoubleSliderSpinBox* ppVibranceSlider = nullptr;
    DoubleSliderSpinBox* ppSaturationSlider = nullptr;
    DoubleSliderSpinBox* ppColorTempSlider = nullptr;
    DoubleSliderSpinBox* ppTintSlider = nullptr;
};

// The slots of the shared sliders, each named after its slider with
// "_valueChanged", and the value it edits (for the slot bodies and their
// connections; moc needs the declarations written out).
#define KORVANE_SHARED_TONE_SLIDERS(X)                                                                                \
    X(hdrExposureSlider, Exposure)                                                                                  \
    X(hdrWhitePointSlider, WhitePoint)                                                                              \
    X(hdrBlackPointSlider, BlackPoint)                                                                              \
    X(hdrCompressionSlider, Compression)                                                                            \
    X(ppContrastSlider, Contrast)                                                                                   \
    X(ppMidtonesSlider, Midtones)                                                                                   \
    X(ppShadowsSlider, Shadows)                                                                                     \
    X(ppLightsSlider, Lights)                                                                                       \
    X(ppSaturationSlider, Saturation)                                                                               \
    X(ppVibranceSlider, Vibrance)                                                                                   \
    X(ppColorTempSlider, Temperature)                                                                               \
    X(ppTintSlider, Tint)

// The form of the post-processing panel ("ppWidget").
struct PostProcessingForm : ToneSharedForm {
    void setupUi(QWidget* form);

    AccordionButton* hdrTonemappingAccordion = nullptr;
    QGroupBox* hdrContentWidget = nullptr;
    AccordionButton* postProcessingAccordion = nullptr;
    QGroupBox* postProcessingContentWidget = nullptr;

    AccordionButton* curvesAccordion = nullptr;
    QGroupBox* curvesContentWidget = nullptr;
    QWidget* curveSettings = nullptr;
    QButtonGroup* curveChannelsGroup = nullptr;
    QToolButton* curveChannelRGB = nullptr;
    QToolButton* curveChannelRed = nullptr;
    QToolButton* curveChannelGreen = nullptr;
    QToolButton* curveChannelBlue = nullptr;
    QWidget* curveContainer = nullptr;
    TCurveEdit* curveEdit = nullptr;
    TGradientBar* vertGradient = nullptr;
    TGradientBar* horzGradient = nullptr;

    AccordionButton* colorsAccordion = nullptr;
    QGroupBox* colorsContentWidget = nullptr;
    QWidget* lightsSeparator = nullptr;
    QGroupBox* lightsBalance = nullptr;
    QWidget* midsSeparator = nullptr;
    QGroupBox* midtonesBalance = nullptr;
    QWidget* shadowsSeparator = nullptr;
    QGroupBox* shadowsBalance = nullptr;
    // Lights, midtones, shadows; each red, green, blue.
    DoubleSliderSpinBox* redLightsBar = nullptr;
    DoubleSliderSpinBox* greenLightsBar = nullptr;
    DoubleSliderSpinBox* blueLightsBar = nullptr;
    DoubleSliderSpinBox* redMidtonesBar = nullptr;
    DoubleSliderSpinBox* greenMidtonesBar = nullptr;
    DoubleSliderSpinBox* blueMidtonesBar = nullptr;
    DoubleSliderSpinBox* redShadowsBar = nullptr;
    DoubleSliderSpinBox* greenShadowsBar = nullptr;
    DoubleSliderSpinBox* blueShadowsBar = nullptr;
};

// Pieces the two tone forms share: a section heading (27 high) and its
// content box (at most maximumHeight high, unlimited for 0), both added to
// the form's layout; a bold separator with a text and a line; a group of
// labelled slider rows; and the separators' style for the application
// palette.
AccordionButton* toneSectionHeading(QWidget* form, QVBoxLayout* layout, const char* name, const QString& text,
                                    const QString& tip);
QGroupBox* toneSectionContent(QWidget* form, QVBoxLayout* layout, const char* name, int maximumHeight);
QGroupBox* toneSliderGroup(QWidget* parent, const char* name);
QWidget* toneSeparator(QWidget* parent, const char* name, const QString& text);
void addSliderRow(QGroupBox* box, QLabel*& label, const char* labelName, const QString& text,
                  DoubleSliderSpinBox*& slider, const char* sliderName);
void styleToneSeparators(std::initializer_list<QWidget*> separators);

class ToolboxPostProcessing : public ToolboxBase {
    Q_OBJECT
public:
    explicit ToolboxPostProcessing(ToolboxDialog* host);
    ~ToolboxPostProcessing() override;

    void updateStyle(bool dark) override;
    QWidget* panelWidget() override;
    void loadFromCurrent(ProjectDocument* document) override;
    void onShow() override;
    void okClicked(MDIChildWin* window) override;
    void resetClicked(MDIChildWin* window) override;
    void cancelClicked(MDIChildWin* window) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The accordion button that is checked: "postProcessingAccordion",
    // "curvesAccordion", "colorsAccordion" or "hdrTonemappingAccordion".
    // The main window names the section to open before it shows the tool;
    // the panel opens it on show and follows the user's choice after.
    QString checkedAccordion;
    // The document's panorama can be tone mapped: HDR mode 2 or 6, or an
    // imported floating-point panorama image in any mode but 0.
    static bool isTonemappingAvailable(const PanoramaBase* panorama);
    // Named presets (folder "ppSettings"): the name and the sections asked
    // for and the preset written; a preset applied to the current document.
    void saveSettings();
    bool writeSettings(const QString& name, int32_t sections);
    bool loadSettings(const QString& name);
    // The sections a preset of the panorama may hold.
    static int32_t offeredSections(const PanoramaBase* panorama);

    // The settings' four curves into the curve records (tables not resampled).
    void copyCurvesFrom(const TonemapSettings& settings);

    // A curve's text: "%.3f,%.3f" points joined by "|", in the C locale.
    static std::string toneCurveToString(const CurvePoints& points);
    // The text back into points, in text order: pieces that are not two
    // numbers are skipped, NaN pairs too, coordinates clamped to 0 .. 1.
    static void toneCurveFromString(const std::string& text, CurvePoints& points);
    // One piece per delimiter-separated segment; no piece for an empty text
    // and none after a final delimiter.
    static std::vector<std::string> splitString(const std::string& text, char delimiter);
    // Puts points into one of the settings' curves (0 RGB, 1 red, 2 green,
    // 3 blue): sorted by x, and the identity for fewer than two points,
    // which the curve sampling and the editor cannot use.
    static void storeToneCurve(TonemapSettings& settings, int channel, const CurvePoints& points);

    PostProcessingForm ui;
    QWidget* content = nullptr;
    TonemapSettings snapshot;
    // RGB, red, green, blue.
    std::array<ToneCurveData, 4> curves;

public slots:
    void hdrExposureSlider_valueChanged(double value);
    void hdrWhitePointSlider_valueChanged(double value);
    void hdrBlackPointSlider_valueChanged(double value);
    void hdrCompressionSlider_valueChanged(double value);
    void ppContrastSlider_valueChanged(double value);
    void ppMidtonesSlider_valueChanged(double value);
    void ppShadowsSlider_valueChanged(double value);
    void ppLightsSlider_valueChanged(double value);
    void ppSaturationSlider_valueChanged(double value);
    void ppVibranceSlider_valueChanged(double value);
    void ppColorTempSlider_valueChanged(double value);
    void ppTintSlider_valueChanged(double value);
    void redLightsBar_valueChanged(double value);
    void greenLightsBar_valueChanged(double value);
    void blueLightsBar_valueChanged(double value);
    void redMidtonesBar_valueChanged(double value);
    void greenMidtonesBar_valueChanged(double value);
    void blueMidtonesBar_valueChanged(double value);
    void redShadowsBar_valueChanged(double value);
    void greenShadowsBar_valueChanged(double value);
    void blueShadowsBar_valueChanged(double value);
    void curveChannel_toggled(bool checked);
    void curveEdit_changed();

private:
    AccordionButton* sectionNamed(const QString& name) const;
    std::array<QToolButton*, 4> channelButtons() const;
};

// The common slider step of both tone panels: the value stored, the
// post-processor rebuilt, the view lowered to level 5 and repainted, and
// the thumbnails refreshed (event 1711, sent at once). Nothing without a
// current document.
void applyToneSlider(ToneSlider slider, double position);

} // namespace vdr
