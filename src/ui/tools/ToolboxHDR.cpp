#include "ui/tools/ToolboxHDR.h"

#include <mutex>

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "io/DocumentModeController.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "render/PreviewBuffer.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/UiCallbacks.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DoubleSliderSpinBox.h"
#include "view/PreviewRenderer.h"

namespace vdr {

namespace {

// Texts of the status box and the form are cut here, as the status box's
// formatting buffer holds at most this many characters.
constexpr int kHdrStatusCapacity = 1024;

QString hdrText(const char* text)
{
    return QCoreApplication::translate("hdrWidget", text);
}

PanoramaMultiRow* multiRowOf(PanoramaBase* panorama)
{
    return panorama && panorama->kind == kPanoramaMultiRow ? static_cast<PanoramaMultiRow*>(panorama) : nullptr;
}

// printf-style with the integers only, cut to the status box's capacity.
QString formatStatus(const QString& format, int a, int b = 0)
{
    const QByteArray f = format.toUtf8();
    QString text = QString::asprintf(f.constData(), a, b);
    return text.left(kHdrStatusCapacity - 1);
}

} // namespace

void HdrForm::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("hdrWidget"));
    form->setWindowTitle(hdrText(QT_TRANSLATE_NOOP("hdrWidget", "Form")));
    form->resize(384, 773);
    form->setFixedWidth(384);
    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(4);
    layout->setContentsMargins(4, 2, 4, 4);

    hdrStatusLabel = new QLabel(hdrText(QT_TRANSLATE_NOOP("hdrWidget", "Status:")), form);
    hdrStatusLabel->setObjectName(QStringLiteral("hdrStatusLabel"));
    hdrStatusLabel->setTextFormat(Qt::RichText);
    hdrStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hdrStatusLabel->setWordWrap(true);
    layout->addWidget(hdrStatusLabel);

    hdrTonemappingAccordion = toneSectionHeading(
        form, layout, "hdrTonemappingAccordion", hdrText(QT_TRANSLATE_NOOP("hdrWidget", "HDR / Tone Mapping")),
        hdrText(QT_TRANSLATE_NOOP("hdrWidget",
                                  "Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung")));
    hdrContentWidget = toneSectionContent(form, layout, "hdrContentWidget", 136);
    addToneMappingRows(hdrContentWidget, "hdrWidget");

    exposureFusionAccordion = toneSectionHeading(
        form, layout, "exposureFusionAccordion",
        hdrText(QT_TRANSLATE_NOOP("hdrWidget", "Exposure Fusion (Belichtungsfusion)")),
        hdrText(QT_TRANSLATE_NOOP(
            "hdrWidget", "Vereint die am besten belichteten Bereiche einer Belichtungsreihe, so dass ein Bild mit "
                         "erweitertem Dynamikbereich und ausgewogener Farbwiedergabe entsteht.")));
    exposureFusionContentWidget = toneSectionContent(form, layout, "exposureFusionContentWidget", 136);
    QGroupBox* fusionBox = toneSliderGroup(exposureFusionContentWidget, "fusionBox");
    const struct {
        QLabel** label;
        const char* labelName;
        const char* text;
        DoubleSliderSpinBox** slider;
        const char* sliderName;
        const char* tip;
    } fusionRows[] = {
        {&sigmaLabel, "sigmaLabel", QT_TRANSLATE_NOOP("hdrWidget", "Divergenz:"), &sigmaSlider, "sigmaSlider",
         QT_TRANSLATE_NOOP(
             "hdrWidget",
             "Hohe Divergenz nutzt nur die besten Bereiche jeder Belichtung, geringe Divergenz mittelt die Bilder.")},
        {&efWeightingLabel, "efWeightingLabel", QT_TRANSLATE_NOOP("hdrWidget", "Gewichtung:"), &efWeightingSlider,
         "efWeightingSlider",
         QT_TRANSLATE_NOOP("hdrWidget",
                           "Dunkle oder helle Bereiche der Bilder bei der Fusionierung stärker gewichten")},
        {&efLightsLabel, "efLightsLabel", QT_TRANSLATE_NOOP("hdrWidget", "Trennung Lichter:"), &efLightsSlider,
         "efLightsSlider",
         QT_TRANSLATE_NOOP(
             "hdrWidget",
             "Helle Bereiche trennen oder angleichen. Kleinere Werte mitteln die hellen Bereiche aus allen Bildern.")},
        {&efShadowsLabel, "efShadowsLabel", QT_TRANSLATE_NOOP("hdrWidget", "Trennung Schatten:"), &efShadowsSlider,
         "efShadowsSlider",
         QT_TRANSLATE_NOOP("hdrWidget", "Dunkle Bereiche trennen oder angleichen. Kleinere Werte mitteln die dunklen "
                                        "Bereiche aus allen Bildern.")},
    };
    for (const auto& row : fusionRows) {
        addSliderRow(fusionBox, *row.label, row.labelName, hdrText(row.text), *row.slider, row.sliderName);
        (*row.label)->setToolTip(hdrText(row.tip));
        (*row.slider)->setToolTip(hdrText(row.tip));
    }

    postProcessingAccordion = toneSectionHeading(
        form, layout, "postProcessingAccordion",
        hdrText(QT_TRANSLATE_NOOP("hdrWidget", "Nachbearbeitung — Grundlagen")),
        hdrText(QT_TRANSLATE_NOOP("hdrWidget",
                                  "Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr")));
    postProcessingContentWidget = toneSectionContent(form, layout, "postProcessingContentWidget", 0);
    addLightAndColourRows(postProcessingContentWidget, "hdrWidget");
    claritySeparator = toneSeparator(postProcessingContentWidget, "claritySeparator", QString());
    vibranceBox = toneSliderGroup(postProcessingContentWidget, "vibranceBox");
    addSliderRow(vibranceBox, ppClarityLabel, "ppClarityLabel", hdrText(QT_TRANSLATE_NOOP("hdrWidget", "Klarheit:")),
                 ppClaritySlider, "ppClaritySlider");
    layout->addStretch(1);
}

ToolboxHDR::ToolboxHDR(ToolboxDialog* hostWindow) : ToolboxBase(hostWindow)
{
    content = new QWidget(hostWindow);
    content->hide();
    ui.setupUi(content);
    QFont small = ui.hdrStatusLabel->font();
    small.setPointSize(8);
    ui.hdrStatusLabel->setFont(small);

    auto resized = [this](int) {
        content->adjustSize();
        if (host)
            host->adjustSize();
    };
    ui.exposureFusionAccordion->setContentWidget(ui.exposureFusionContentWidget, true, true, resized);
    ui.hdrTonemappingAccordion->setContentWidget(ui.hdrContentWidget, true, true, resized);
    ui.exposureFusionAccordion->group = {ui.hdrTonemappingAccordion};
    ui.hdrTonemappingAccordion->group = {ui.exposureFusionAccordion};
    ui.postProcessingAccordion->setContentWidget(ui.postProcessingContentWidget, true, true, resized);
    ui.postProcessingAccordion->group.clear();

    // The mode sections show a green (open) or red (closed) dot.
    for (AccordionButton* mode : {ui.hdrTonemappingAccordion, ui.exposureFusionAccordion}) {
        mode->openStateIcon = 6;
        mode->closedStateIcon = 7;
        mode->setStateIcon(mode->isChecked() ? 6 : 7);
        mode->updateStyle();
    }
    connect(ui.hdrTonemappingAccordion, &QToolButton::toggled, this, &ToolboxHDR::onHdrTonemappingAccordion_toggled);
    connect(ui.exposureFusionAccordion, &QToolButton::toggled, this, &ToolboxHDR::onExposureFusionAccordion_toggled);

    struct SliderSetup {
        DoubleSliderSpinBox* slider;
        double minimum;
        double defaultValue;
        int tick;
        void (ToolboxHDR::*slot)(double);
    };
    const SliderSetup fusion[] = {
        {ui.sigmaSlider, 0, 58, 10, &ToolboxHDR::sigmaSlider_valueChanged},
        {ui.efLightsSlider, 0, 0, 10, &ToolboxHDR::efLightsSlider_valueChanged},
        {ui.efShadowsSlider, 0, 0, 10, &ToolboxHDR::efShadowsSlider_valueChanged},
        {ui.efWeightingSlider, -100, 0, 20, &ToolboxHDR::efWeightingSlider_valueChanged},
    };
    auto setUp = [this](const SliderSetup& s) {
        s.slider->setup(s.minimum, 100, s.defaultValue, QString(), 0, s.tick);
        connect(s.slider, &DoubleSliderSpinBox::valueChanged, this, s.slot);
    };
    for (const SliderSetup& s : fusion)
        setUp(s);
    setUp({ui.ppClaritySlider, -100, 0, 20, &ToolboxHDR::ppClaritySlider_valueChanged});
#define KORVANE_CONNECT_TONE_SLIDER(name, value)                                                                   \
    setUp({ui.name, -100, 0, 20, &ToolboxHDR::name##_valueChanged});
    KORVANE_SHARED_TONE_SLIDERS(KORVANE_CONNECT_TONE_SLIDER)
#undef KORVANE_CONNECT_TONE_SLIDER

    ui.hdrStatusLabel->setStyleSheet(
        QStringLiteral("QLabel { border-radius: 3px; border-width: 2px; border-style: solid; border-color: #96c8fd; "
                       "margin: 4px; padding: 4px; background-color: #c1dfff; color: #244b73;  }"));
    updateStyle(false);
}

ToolboxHDR::~ToolboxHDR()
{
    delete content;
}

void ToolboxHDR::updateStyle(bool)
{
    styleToneSeparators({ui.lightSeparator, ui.colorSeparator, ui.claritySeparator});
}

QWidget* ToolboxHDR::panelWidget()
{
    return content;
}

QString ToolboxHDR::modeName(int32_t mode)
{
    switch (mode) {
    case 1: return tr("Exposure Fusion aktiv");
    case 2: return tr("HDR/Tonemapping aktiv");
    case 3:
    case 4: return tr("Exposure Fusion auf Einzelbildern aktiv");
    default: return tr("HDR deaktiviert");
    }
}

void ToolboxHDR::modeText(PanoramaBase* panorama)
{
    if (!panorama || !panorama->options)
        return;
    const int32_t mode = panorama->options->hdrMode;
    const bool imported = panorama->isPanoramaAngleSet();
    const QString name = imported ? tr("Importiertes HDR-Panorama") : modeName(mode);

    PanoramaMultiRow* multi = multiRowOf(panorama);
    hdr::PanoHdrProperties& brackets = multi ? multi->hdrProperties : defaultBrackets;
    int32_t count = 0;
    int32_t size = 1;
    {
        const std::lock_guard<std::mutex> lock(brackets.mutex);
        count = brackets.bracketSetCount;
        size = brackets.bracketSize;
    }
    QString detail;
    if (imported)
        detail = tr("Tonemapping verfügbar");
    else if (count == 1)
        detail = formatStatus(tr("Eine Belichtungsreihe aus %d Bildern"), size);
    else if (count >= 2)
        detail = formatStatus(tr("%d Belichtungsreihen aus bis zu %d Bildern"), count, size);
    else if (mode == 2 || mode == 3 || mode == 4)
        detail = tr("<b>Keine Belichtungsreihen gefunden</b>");
    else
        detail = tr("Keine Belichtungsreihen gefunden");

    const QString text = QStringLiteral("<table><tr><td><b>Status:&nbsp;</b></td><td>%1</td></tr><tr><td></td>"
                                        "<td>%2</td></tr></table>")
                             .arg(name, detail)
                             .left(kHdrStatusCapacity - 1);
    ui.hdrStatusLabel->setText(text);
}

void ToolboxHDR::enableFusionSliders(const TonemapSettings& s)
{
    ui.efShadowsSlider->setEnabled(s.fusionBrightness > 0.01f);
    ui.efLightsSlider->setEnabled(s.fusionBrightness < 0.99f);
    ui.sigmaSlider->setEnabled(!(s.fusionLights >= 0.99f && s.fusionShadows >= 0.99f));
}

void ToolboxHDR::loadFromCurrent(ProjectDocument* document)
{
    PanoramaBase* panorama = document ? document->panorama.get() : nullptr;
    if (!panorama || !panorama->options)
        return;
    PanoramaOptions& options = *panorama->options;
    TonemapSettings& s = options.tonemap;

    const bool imported = panorama->isPanoramaAngleSet();
    ui.ppClaritySlider->setEnabled(!imported);
    ui.ppClarityLabel->setEnabled(!imported);
    ui.exposureFusionAccordion->setEnabled(!imported);
    ui.exposureFusionAccordion->setVisible(!imported);
    if (imported) {
        if (options.hdrMode == 1 || options.hdrMode == 3 || options.hdrMode == 5)
            options.hdrMode = 0;
        ui.exposureFusionAccordion->setChecked(false);
    }

    const struct {
        DoubleSliderSpinBox* slider;
        ToneSlider value;
    } fusion[] = {{ui.sigmaSlider, ToneSlider::Sigma},
                  {ui.efWeightingSlider, ToneSlider::FusionWeighting},
                  {ui.efLightsSlider, ToneSlider::LightsSeparation},
                  {ui.efShadowsSlider, ToneSlider::ShadowsSeparation},
                  {ui.ppClaritySlider, ToneSlider::Clarity}};
    for (const auto& row : fusion)
        row.slider->setValue(toneToSlider(row.value, toneValue(s, row.value)));
    enableFusionSliders(s);
    for (const auto& [slider, value] : ui.sharedSliders())
        slider->setValue(toneToSlider(value, toneValue(s, value)));

    switch (options.hdrMode) {
    case 1:
    case 3:
    case 4:
        ui.exposureFusionAccordion->setChecked(true);
        break;
    case 2:
        ui.hdrTonemappingAccordion->setChecked(true);
        break;
    default:
        keepMode_ = true;
        ui.hdrTonemappingAccordion->setChecked(false);
        ui.exposureFusionAccordion->setChecked(false);
        keepMode_ = false;
        break;
    }
    modeText(panorama);
}

void ToolboxHDR::modeChanged(const ToneDocument& d, int32_t before)
{
    if (d.panorama->options->hdrMode != before) {
        d.panorama->tonemap.update();
        if (PanoramaMultiRow* multi = multiRowOf(d.panorama))
            multi->renderPipeline.prepared = false;
        d.window->invalidateView(1);
    }
    modeText(d.panorama);
    sendPreviewRefreshEvent();
    if (mainWindow)
        mainWindow->updateHdrIcon();
}

void ToolboxHDR::onHdrTonemappingAccordion_toggled(bool)
{
    if (keepMode_)
        return;
    const ToneDocument d = currentToneDocument();
    if (!d)
        return;
    int32_t& mode = d.panorama->options->hdrMode;
    const int32_t before = mode;
    if (ui.hdrTonemappingAccordion->isChecked())
        mode = 2;
    else if (!ui.exposureFusionAccordion->isChecked())
        mode = 0;
    modeChanged(d, before);
}

void ToolboxHDR::onExposureFusionAccordion_toggled(bool)
{
    if (keepMode_)
        return;
    const ToneDocument d = currentToneDocument();
    PanoramaMultiRow* multi = d ? multiRowOf(d.panorama) : nullptr;
    if (!multi)
        return;
    int32_t& mode = multi->options->hdrMode;
    const int32_t before = mode;
    if (ui.exposureFusionAccordion->isChecked()) {
        int32_t brackets = 0;
        {
            const std::lock_guard<std::mutex> lock(multi->hdrProperties.mutex);
            brackets = multi->hdrProperties.bracketSetCount;
        }
        mode = brackets >= 1 ? 1 : 3;
    } else if (!ui.hdrTonemappingAccordion->isChecked()) {
        mode = 0;
    }
    modeChanged(d, before);
}

void ToolboxHDR::onShow()
{
    const ToneDocument d = currentToneDocument();
    if (!d)
        return;
    d.settings().copyTo(snapshot);
    d.panorama->tonemap.update();

    PanoramaMultiRow* multi = multiRowOf(d.panorama);
    // The live preview renders with the variant: it stops before the
    // variant changes under it.
    if (d.window->previewVariant != 8 && d.window->renderer && multi && multi->previewBuffer)
        multi->previewBuffer->livePreview.cancel();
    d.window->setPreviewMode(8);

    ui.postProcessingAccordion->expand(true);

    bool brackets = false;
    if (multi) {
        const std::lock_guard<std::mutex> lock(multi->hdrProperties.mutex);
        brackets = multi->hdrProperties.bracketSetCount >= 1;
    }
    const QString tip =
        brackets ? tr("Vereint die am besten belichteten Bereiche einer Belichtungsreihe, so dass ein Bild mit "
                      "erweitertem Dynamikbereich und ausgewogener Farbwiedergabe entsteht.")
                 : tr("Erstellt mehrere Belichtungen aus jedem Bild und vereint die am besten belichteten Bereiche "
                      "daraus, so dass ein Bild mit erweitertem Dynamikbereich und ausgewogener Farbwiedergabe "
                      "entsteht.");
    ui.exposureFusionAccordion->setToolTip(tip);
    ui.exposureFusionAccordion->setStatusTip(tip);
}

void ToolboxHDR::okClicked(MDIChildWin* window)
{
    leaveToneTool(window);
}

void ToolboxHDR::resetClicked(MDIChildWin* window)
{
    const ToneDocument d = toneDocumentOf(window);
    if (!d)
        return;
    d.settings().setDefaults();
    loadFromCurrent(d.document);
    applyToneChange(d, 3, true);
}

void ToolboxHDR::cancelClicked(MDIChildWin* window)
{
    leaveToneMode(window);
    const ToneDocument d = toneDocumentOf(window);
    if (!d)
        return;
    // The mode is no part of the snapshot: one chosen with the sections stays.
    snapshot.copyTo(d.settings());
    applyToneChange(d, 3, true);
}

void ToolboxHDR::applyFusionSlider(ToneSlider slider, double position)
{
    const ToneDocument d = currentToneDocument();
    PanoramaMultiRow* multi = d ? multiRowOf(d.panorama) : nullptr;
    if (!multi || (multi->options->hdrMode != 1 && multi->options->hdrMode != 3))
        return;
    TonemapSettings& s = d.settings();
    toneValue(s, slider) = float(toneFromSlider(slider, position));
    if (slider != ToneSlider::FusionWeighting)
        s.recomputeFusionFactors();
    // These steps repaint the view only: no thumbnail refresh.
    applyToneChange(d, 3, true, false);
    enableFusionSliders(s);
}

void ToolboxHDR::sigmaSlider_valueChanged(double v) { applyFusionSlider(ToneSlider::Sigma, v); }
void ToolboxHDR::efLightsSlider_valueChanged(double v) { applyFusionSlider(ToneSlider::LightsSeparation, v); }
void ToolboxHDR::efShadowsSlider_valueChanged(double v) { applyFusionSlider(ToneSlider::ShadowsSeparation, v); }
void ToolboxHDR::efWeightingSlider_valueChanged(double v) { applyFusionSlider(ToneSlider::FusionWeighting, v); }
#define KORVANE_TONE_SLOT(name, value)                                                                               \
    void ToolboxHDR::name##_valueChanged(double position)                                                           \
    {                                                                                                               \
        applyToneSlider(ToneSlider::value, position);                                                               \
    }
KORVANE_SHARED_TONE_SLIDERS(KORVANE_TONE_SLOT)
#undef KORVANE_TONE_SLOT

void ToolboxHDR::ppClaritySlider_valueChanged(double v)
{
    const ToneDocument d = currentToneDocument();
    if (!d)
        return;
    toneValue(d.settings(), ToneSlider::Clarity) = float(toneFromSlider(ToneSlider::Clarity, v));
    applyToneChange(d, 3, true);
}

} // namespace vdr
