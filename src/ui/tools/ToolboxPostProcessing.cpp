#include "ui/tools/ToolboxPostProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include "io/DocumentModeController.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "platform/Locale.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/UiCallbacks.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DoubleSliderSpinBox.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/TCurveEdit.h"
#include "ui/widgets/TGradientBar.h"
#include "view/PreviewRenderer.h"

namespace vdr {

// The colour-balance sliders and their values, as the shared ones.
#define KORVANE_BALANCE_TONE_SLIDERS(X)                                                                               \
    X(redLightsBar, BalanceLightsR)                                                                                 \
    X(greenLightsBar, BalanceLightsG)                                                                               \
    X(blueLightsBar, BalanceLightsB)                                                                                \
    X(redMidtonesBar, BalanceMidtonesR)                                                                             \
    X(greenMidtonesBar, BalanceMidtonesG)                                                                           \
    X(blueMidtonesBar, BalanceMidtonesB)                                                                            \
    X(redShadowsBar, BalanceShadowsR)                                                                               \
    X(greenShadowsBar, BalanceShadowsG)                                                                             \
    X(blueShadowsBar, BalanceShadowsB)

namespace {

double clampTo(double x, double low, double high)
{
    return std::min(std::max(x, low), high);
}

QString ppText(const char* text)
{
    return QCoreApplication::translate("ppWidget", text);
}

} // namespace

// ---- Mappings ------------------------------------------------------------------

float& toneValue(TonemapSettings& s, ToneSlider slider)
{
    switch (slider) {
    case ToneSlider::Exposure: return s.exposure;
    case ToneSlider::Compression: return s.compression;
    case ToneSlider::BlackPoint: return s.blackpoint;
    case ToneSlider::WhitePoint: return s.whitepoint;
    case ToneSlider::Contrast: return s.contrast;
    case ToneSlider::Lights: return s.lights;
    case ToneSlider::Midtones: return s.midtones;
    case ToneSlider::Shadows: return s.shadows;
    case ToneSlider::Vibrance: return s.vibrance;
    case ToneSlider::Saturation: return s.saturation;
    case ToneSlider::Temperature: return s.temperature;
    case ToneSlider::Tint: return s.tint;
    case ToneSlider::Sigma: return s.fusionSigma;
    case ToneSlider::FusionWeighting: return s.fusionBrightness;
    case ToneSlider::LightsSeparation: return s.fusionLights;
    case ToneSlider::ShadowsSeparation: return s.fusionShadows;
    case ToneSlider::Clarity: return s.clarity;
    default: break;
    }
    const int balance = int(slider) - int(ToneSlider::BalanceLightsR);
    return s.balance[std::clamp(balance, 0, 8)];
}

double toneFromSlider(ToneSlider slider, double v)
{
    switch (slider) {
    case ToneSlider::Exposure: return v * 0.05;
    case ToneSlider::Compression: return -clampTo(v * 0.01, -1.0, 1.0);
    case ToneSlider::BlackPoint:
    case ToneSlider::Contrast: return clampTo(v * 0.01, -1.0, 1.0);
    case ToneSlider::Vibrance:
    case ToneSlider::Saturation: return clampTo(1.0 + v * 0.01, 0.0, 2.0);
    case ToneSlider::Sigma: return std::pow(1.0 - v * 0.01, 2.5709) * 0.99 + 0.01;
    case ToneSlider::FusionWeighting: return clampTo(v * 0.005 + 0.5, 0.0, 1.0);
    case ToneSlider::LightsSeparation:
    case ToneSlider::ShadowsSeparation: return 1.0 - clampTo(v * 0.01, 0.0, 1.0);
    case ToneSlider::Clarity: return clampTo(v * 0.005, -0.5, 0.5);
    default: return clampTo(v, -100.0, 100.0);
    }
}

double toneToSlider(ToneSlider slider, float stored)
{
    const double value = stored;
    switch (slider) {
    case ToneSlider::Exposure: return value * 20.0;
    case ToneSlider::Compression: return value * -100.0;
    case ToneSlider::BlackPoint:
    case ToneSlider::Contrast: return value * 100.0;
    case ToneSlider::Vibrance:
    case ToneSlider::Saturation: return (value - 1.0) * 100.0;
    // The inverses of 0.99 and 2.5709 of the position-to-value mapping.
    case ToneSlider::Sigma:
        return (1.0 - std::pow(std::max(0.0, (value - 0.01) * 1.0101010101010102), 0.388968843595628)) * 100.0;
    case ToneSlider::FusionWeighting: return (value - 0.5) * 200.0;
    case ToneSlider::LightsSeparation:
    case ToneSlider::ShadowsSeparation: return (1.0 - value) * 100.0;
    case ToneSlider::Clarity: return value * 200.0;
    default: return value;
    }
}

// ---- The current document ---------------------------------------------------------

TonemapSettings& ToneDocument::settings() const
{
    return panorama->options->tonemap;
}

ToneDocument toneDocumentOf(MDIChildWin* window)
{
    ToneDocument d;
    d.window = window;
    d.document = window ? window->document() : nullptr;
    PanoramaBase* panorama = d.document ? d.document->panorama.get() : nullptr;
    if (panorama && panorama->options)
        d.panorama = panorama;
    return d;
}

ToneDocument currentToneDocument()
{
    return toneDocumentOf(mainWindow ? mainWindow->currentDocumentWindow() : nullptr);
}

void leaveToneMode(MDIChildWin* window)
{
    DocumentModeController* controller = window ? window->modeController() : nullptr;
    if (controller && controller->mode != ToolMode::None) {
        controller->enterMode(ToolMode::None, 0);
        window->setToolMode(ToolMode::None);
    }
}

void leaveToneTool(MDIChildWin* window)
{
    if (!window)
        return;
    leaveToneMode(window);
    window->invalidateView(6);
}

void applyToneChange(const ToneDocument& d, int level, bool restartOverview, bool refreshThumbnails)
{
    d.panorama->tonemap.update();
    if (restartOverview && d.window->renderer)
        d.window->renderer->overview();
    d.window->invalidateView(level);
    if (refreshThumbnails)
        sendPreviewRefreshEvent();
}

void applyToneSlider(ToneSlider slider, double position)
{
    const ToneDocument d = currentToneDocument();
    if (!d)
        return;
    toneValue(d.settings(), slider) = float(toneFromSlider(slider, position));
    applyToneChange(d, 5, false);
}

// ---- The form ------------------------------------------------------------------

QWidget* toneSeparator(QWidget* parent, const char* name, const QString& text)
{
    auto* separator = new QWidget(parent);
    separator->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(separator);
    row->setContentsMargins(2, 4, 2, 0);
    row->setSpacing(6);
    if (!text.isEmpty()) {
        auto* label = new QLabel(text, separator);
        label->setMinimumWidth(40);
        row->addWidget(label);
    }
    auto* line = new QFrame(separator);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(line, 1);
    parent->layout()->addWidget(separator);
    return separator;
}

void addSliderRow(QGroupBox* box, QLabel*& label, const char* labelName, const QString& text,
                  DoubleSliderSpinBox*& slider, const char* sliderName)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    const int row = grid->rowCount() == 1 && !grid->itemAtPosition(0, 0) ? 0 : grid->rowCount();
    label = new QLabel(text, box);
    label->setObjectName(QLatin1String(labelName));
    label->setMinimumWidth(100);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slider = new DoubleSliderSpinBox(box);
    slider->setObjectName(QLatin1String(sliderName));
    grid->addWidget(label, row, 0);
    grid->addWidget(slider, row, 1);
}

AccordionButton* toneSectionHeading(QWidget* form, QVBoxLayout* layout, const char* name, const QString& text,
                                const QString& tip)
{
    auto* heading = new AccordionButton(form);
    heading->setObjectName(QLatin1String(name));
    heading->setFixedHeight(27);
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    heading->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    heading->setText(text);
    heading->setToolTip(tip);
    heading->setStatusTip(tip);
    layout->addWidget(heading);
    return heading;
}

QGroupBox* toneSectionContent(QWidget* form, QVBoxLayout* layout, const char* name, int maximumHeight)
{
    auto* box = new QGroupBox(form);
    box->setObjectName(QLatin1String(name));
    box->setFlat(true);
    if (maximumHeight > 0)
        box->setMaximumHeight(maximumHeight);
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(2);
    layout->addWidget(box);
    return box;
}

QGroupBox* toneSliderGroup(QWidget* parent, const char* name)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    parent->layout()->addWidget(box);
    return box;
}

void styleToneSeparators(std::initializer_list<QWidget*> separators)
{
    const QColor base = QApplication::palette().color(QPalette::Base);
    const QString sheet = base.red() + base.green() + base.blue() < 384
                              ? QStringLiteral("QWidget {font-weight: bold; color: #AAAAAA; }")
                              : QStringLiteral("QWidget {font-weight: bold; color: #555555;}");
    for (QWidget* separator : separators)
        if (separator)
            separator->setStyleSheet(sheet);
}

// The tone-mapping and light-and-colour rows appear on the HDR panel and on
// the post-processing panel and take that panel's context: their texts are
// listed here once for each.
[[maybe_unused]] const char* const kSharedRowTexts[] = {
    QT_TRANSLATE_NOOP("hdrWidget", "Belichtung:"),     QT_TRANSLATE_NOOP("ppWidget", "Belichtung:"),
    QT_TRANSLATE_NOOP("hdrWidget", "Kompression:"),    QT_TRANSLATE_NOOP("ppWidget", "Kompression:"),
    QT_TRANSLATE_NOOP("hdrWidget", "Schwarzpunkt:"),   QT_TRANSLATE_NOOP("ppWidget", "Schwarzpunkt:"),
    QT_TRANSLATE_NOOP("hdrWidget", "Weißpunkt:"),      QT_TRANSLATE_NOOP("ppWidget", "Weißpunkt:"),
    QT_TRANSLATE_NOOP("hdrWidget", "Licht"),           QT_TRANSLATE_NOOP("ppWidget", "Licht"),
    QT_TRANSLATE_NOOP("hdrWidget", "Kontrast:"),       QT_TRANSLATE_NOOP("ppWidget", "Kontrast:"),
    QT_TRANSLATE_NOOP("hdrWidget", "Lichter:"),        QT_TRANSLATE_NOOP("ppWidget", "Lichter:"),
    QT_TRANSLATE_NOOP("hdrWidget", "Mitteltöne:"),     QT_TRANSLATE_NOOP("ppWidget", "Mitteltöne:"),
    QT_TRANSLATE_NOOP("hdrWidget", "Schatten:"),       QT_TRANSLATE_NOOP("ppWidget", "Schatten:"),
    QT_TRANSLATE_NOOP("hdrWidget", "Farbe"),           QT_TRANSLATE_NOOP("ppWidget", "Farbe"),
    QT_TRANSLATE_NOOP("hdrWidget", "Dynamik:"),        QT_TRANSLATE_NOOP("ppWidget", "Dynamik:"),
    QT_TRANSLATE_NOOP("hdrWidget", "Sättigung:"),      QT_TRANSLATE_NOOP("ppWidget", "Sättigung:"),
    QT_TRANSLATE_NOOP("hdrWidget", "Farbtemperatur:"), QT_TRANSLATE_NOOP("ppWidget", "Farbtemperatur:"),
    QT_TRANSLATE_NOOP("hdrWidget", "Tönung:"),         QT_TRANSLATE_NOOP("ppWidget", "Tönung:"),
};

void ToneSharedForm::addToneMappingRows(QGroupBox* content, const char* context)
{
    auto text = [context](const char* source) { return QCoreApplication::translate(context, source); };
    QGroupBox* box = toneSliderGroup(content, "hdrBox");
    addSliderRow(box, hdrExposureLabel, "hdrExposureLabel", text("Belichtung:"), hdrExposureSlider,
                 "hdrExposureSlider");
    addSliderRow(box, hdrCompressionLabel, "hdrCompressionLabel", text("Kompression:"), hdrCompressionSlider,
                 "hdrCompressionSlider");
    addSliderRow(box, hdrBlackPointLabel, "hdrBlackPointLabel", text("Schwarzpunkt:"), hdrBlackPointSlider,
                 "hdrBlackPointSlider");
    addSliderRow(box, hdrWhitePointLabel, "hdrWhitePointLabel", text("Weißpunkt:"), hdrWhitePointSlider,
                 "hdrWhitePointSlider");
}

void ToneSharedForm::addLightAndColourRows(QGroupBox* content, const char* context)
{
    auto text = [context](const char* source) { return QCoreApplication::translate(context, source); };
    lightSeparator = toneSeparator(content, "lightSeparator", text("Licht"));
    lightBox = toneSliderGroup(content, "lightBox");
    addSliderRow(lightBox, ppContrastLabel, "ppContrastLabel", text("Kontrast:"), ppContrastSlider,
                 "ppContrastSlider");
    addSliderRow(lightBox, ppLightsLabel, "ppLightsLabel", text("Lichter:"), ppLightsSlider, "ppLightsSlider");
    addSliderRow(lightBox, ppExposureLabel, "ppExposureLabel", text("Mitteltöne:"), ppMidtonesSlider,
                 "ppMidtonesSlider");
    addSliderRow(lightBox, ppShadowLabel, "ppShadowLabel", text("Schatten:"), ppShadowsSlider, "ppShadowsSlider");
    colorSeparator = toneSeparator(content, "colorSeparator", text("Farbe"));
    colorBox = toneSliderGroup(content, "colorBox");
    addSliderRow(colorBox, ppVibranceLabel, "ppVibranceLabel", text("Dynamik:"), ppVibranceSlider,
                 "ppVibranceSlider");
    addSliderRow(colorBox, ppSaturationLabel, "ppSaturationLabel", text("Sättigung:"), ppSaturationSlider,
                 "ppSaturationSlider");
    addSliderRow(colorBox, ppColorTempLabel, "ppColorTempLabel", text("Farbtemperatur:"), ppColorTempSlider,
                 "ppColorTempSlider");
    addSliderRow(colorBox, ppTintLabel, "ppTintLabel", text("Tönung:"), ppTintSlider, "ppTintSlider");
    lightBox->setStyleSheet(QStringLiteral("QGroupBox {font-weight: bold; }"));
    colorBox->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
}

std::array<std::pair<DoubleSliderSpinBox*, ToneSlider>, 12> ToneSharedForm::sharedSliders() const
{
    return {{{hdrExposureSlider, ToneSlider::Exposure},
             {hdrCompressionSlider, ToneSlider::Compression},
             {hdrBlackPointSlider, ToneSlider::BlackPoint},
             {hdrWhitePointSlider, ToneSlider::WhitePoint},
             {ppContrastSlider, ToneSlider::Contrast},
             {ppLightsSlider, ToneSlider::Lights},
             {ppMidtonesSlider, ToneSlider::Midtones},
             {ppShadowsSlider, ToneSlider::Shadows},
             {ppVibranceSlider, ToneSlider::Vibrance},
             {ppSaturationSlider, ToneSlider::Saturation},
             {ppColorTempSlider, ToneSlider::Temperature},
             {ppTintSlider, ToneSlider::Tint}}};
}

void PostProcessingForm::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("ppWidget"));
    form->setWindowTitle(ppText(QT_TRANSLATE_NOOP("ppWidget", "Form")));
    form->resize(384, 1238);
    form->setFixedWidth(384);
    auto* layout = new QVBoxLayout(form);
    layout->setSpacing(4);
    layout->setContentsMargins(4, 2, 4, 4);

    hdrTonemappingAccordion = toneSectionHeading(
        form, layout, "hdrTonemappingAccordion", ppText(QT_TRANSLATE_NOOP("ppWidget", "HDR / Tone Mapping")),
        ppText(QT_TRANSLATE_NOOP("ppWidget",
                                 "Komprimiere den Dynamikbereich eines HDR-Bildes für eine optimale Darstellung")));
    hdrContentWidget = toneSectionContent(form, layout, "hdrContentWidget", 136);
    addToneMappingRows(hdrContentWidget, "ppWidget");

    postProcessingAccordion = toneSectionHeading(
        form, layout, "postProcessingAccordion", ppText(QT_TRANSLATE_NOOP("ppWidget", "Licht && Farbe")),
        ppText(
            QT_TRANSLATE_NOOP("ppWidget", "Verfeinere Lichter, Schatten, Kontrast, Weißabgleich, Sättigung und mehr")));
    postProcessingContentWidget = toneSectionContent(form, layout, "postProcessingContentWidget", 276);
    addLightAndColourRows(postProcessingContentWidget, "ppWidget");

    curvesAccordion = toneSectionHeading(
        form, layout, "curvesAccordion", ppText(QT_TRANSLATE_NOOP("ppWidget", "Tonkurve")),
        ppText(QT_TRANSLATE_NOOP("ppWidget", "Justiere präzise Helligkeit, Kontrast und Farbe durch Bearbeiten der "
                                             "Tonwerte des Bildes mithilfe einer grafischen Kurve.")));
    curvesContentWidget = toneSectionContent(form, layout, "curvesContentWidget", 408);
    curveSettings = new QWidget(curvesContentWidget);
    curveSettings->setObjectName(QStringLiteral("curveSettings"));
    auto* channels = new QHBoxLayout(curveSettings);
    channels->setContentsMargins(23, 4, 4, 0);
    channels->setSpacing(4);
    curveChannelsGroup = new QButtonGroup(form);
    curveChannelsGroup->setObjectName(QStringLiteral("curveChannelsGroup"));
    curveChannelsGroup->setExclusive(true);
    const struct {
        QToolButton** button;
        const char* name;
        const char* text;
    } channelRows[] = {{&curveChannelRGB, "curveChannelRGB", QT_TRANSLATE_NOOP("ppWidget", "RGB")},
                       {&curveChannelRed, "curveChannelRed", QT_TRANSLATE_NOOP("ppWidget", "Rot")},
                       {&curveChannelGreen, "curveChannelGreen", QT_TRANSLATE_NOOP("ppWidget", "Grün")},
                       {&curveChannelBlue, "curveChannelBlue", QT_TRANSLATE_NOOP("ppWidget", "Blau")}};
    for (const auto& row : channelRows) {
        auto* button = new QToolButton(curveSettings);
        button->setObjectName(QLatin1String(row.name));
        button->setText(ppText(row.text));
        button->setCheckable(true);
        button->setMinimumWidth(53);
        curveChannelsGroup->addButton(button);
        channels->addWidget(button);
        *row.button = button;
    }
    channels->addStretch(1);
    curveChannelRGB->setChecked(true);
    curvesContentWidget->layout()->addWidget(curveSettings);
    curveContainer = new QWidget(curvesContentWidget);
    curveContainer->setObjectName(QStringLiteral("curveContainer"));
    curveContainer->setFixedHeight(370);
    curveEdit = new TCurveEdit(curveContainer);
    curveEdit->setObjectName(QStringLiteral("curveEdit"));
    curveEdit->setGeometry(23, 8, 341, 341);
    vertGradient = new TGradientBar(curveContainer);
    vertGradient->setObjectName(QStringLiteral("vertGradient"));
    vertGradient->setGeometry(11, 8, 10, 341);
    horzGradient = new TGradientBar(curveContainer);
    horzGradient->setObjectName(QStringLiteral("horzGradient"));
    horzGradient->setGeometry(23, 351, 341, 10);
    curvesContentWidget->layout()->addWidget(curveContainer);

    colorsAccordion = toneSectionHeading(
        form, layout, "colorsAccordion", ppText(QT_TRANSLATE_NOOP("ppWidget", "Farbbalance")),
        ppText(QT_TRANSLATE_NOOP("ppWidget", "Passe Farben von Lichtern, Schatten und Mitteltönen an")));
    colorsContentWidget = toneSectionContent(form, layout, "colorsContentWidget", 281);
    struct BalanceRow {
        QWidget** separator;
        const char* separatorName;
        const char* separatorText;
        QGroupBox** box;
        const char* boxName;
        DoubleSliderSpinBox** bars[3];
        const char* barNames[3];
    };
    const BalanceRow balanceRows[] = {
        {&lightsSeparator,
         "lightsSeparator",
         QT_TRANSLATE_NOOP("ppWidget", "Lichter"),
         &lightsBalance,
         "lightsBalance",
         {&redLightsBar, &greenLightsBar, &blueLightsBar},
         {"redLightsBar", "greenLightsBar", "blueLightsBar"}},
        {&midsSeparator,
         "midsSeparator",
         QT_TRANSLATE_NOOP("ppWidget", "Mitteltöne"),
         &midtonesBalance,
         "midtonesBalance",
         {&redMidtonesBar, &greenMidtonesBar, &blueMidtonesBar},
         {"redMidtonesBar", "greenMidtonesBar", "blueMidtonesBar"}},
        {&shadowsSeparator,
         "shadowsSeparator",
         QT_TRANSLATE_NOOP("ppWidget", "Schatten"),
         &shadowsBalance,
         "shadowsBalance",
         {&redShadowsBar, &greenShadowsBar, &blueShadowsBar},
         {"redShadowsBar", "greenShadowsBar", "blueShadowsBar"}},
    };
    const char* balanceLabels[3] = {QT_TRANSLATE_NOOP("ppWidget", "Cyan - Rot:"),
                                    QT_TRANSLATE_NOOP("ppWidget", "Magenta - Grün:"),
                                    QT_TRANSLATE_NOOP("ppWidget", "Gelb - Blau:")};
    for (const BalanceRow& row : balanceRows) {
        *row.separator = toneSeparator(colorsContentWidget, row.separatorName, ppText(row.separatorText));
        *row.box = toneSliderGroup(colorsContentWidget, row.boxName);
        for (int i = 0; i < 3; ++i) {
            QLabel* label = nullptr;
            addSliderRow(*row.box, label, "", ppText(balanceLabels[i]), *row.bars[i], row.barNames[i]);
        }
    }
    // The default focus chain (creation order) follows the sections from
    // top to bottom.
    layout->addStretch(1);
}

// ---- The panel ------------------------------------------------------------------

ToolboxPostProcessing::ToolboxPostProcessing(ToolboxDialog* hostWindow) : ToolboxBase(hostWindow)
{
    content = new QWidget(hostWindow);
    content->hide();
    ui.setupUi(content);

    auto resized = [this](int) {
        content->adjustSize();
        if (host)
            host->adjustSize();
    };
    const std::array<AccordionButton*, 4> sections = {ui.hdrTonemappingAccordion, ui.postProcessingAccordion,
                                                      ui.curvesAccordion, ui.colorsAccordion};
    ui.postProcessingAccordion->setContentWidget(ui.postProcessingContentWidget, true, true, resized);
    ui.curvesAccordion->setContentWidget(ui.curvesContentWidget, true, true, resized);
    ui.colorsAccordion->setContentWidget(ui.colorsContentWidget, true, true, resized);
    ui.hdrTonemappingAccordion->resetState(true);
    ui.hdrTonemappingAccordion->setContentWidget(ui.hdrContentWidget, true, true, resized);
    for (AccordionButton* section : sections) {
        section->group.clear();
        for (AccordionButton* other : sections)
            if (other != section)
                section->group.push_back(other);
        connect(section, &QToolButton::toggled, this, [this, section](bool checked) {
            if (checked)
                checkedAccordion = section->objectName();
        });
    }

    // Every slider: -100 .. 100 around 0, no decimals, ticks every 20.
#define KORVANE_CONNECT_TONE_SLIDER(name, value)                                                                   \
    ui.name->setup(-100, 100, 0, QString(), 0, 20);                                                                \
    connect(ui.name, &DoubleSliderSpinBox::valueChanged, this, &ToolboxPostProcessing::name##_valueChanged);
    KORVANE_SHARED_TONE_SLIDERS(KORVANE_CONNECT_TONE_SLIDER)
    KORVANE_BALANCE_TONE_SLIDERS(KORVANE_CONNECT_TONE_SLIDER)
#undef KORVANE_CONNECT_TONE_SLIDER
    ui.lightsBalance->setStyleSheet(QStringLiteral("QGroupBox {font-weight: bold; }"));
    for (QGroupBox* box : {ui.midtonesBalance, ui.shadowsBalance})
        box->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));

    ui.vertGradient->vertical = 1;
    ui.horzGradient->vertical = 0;

    ui.curveEdit->setCurveType(1);
    connect(ui.curveEdit, &TCurveEdit::changed, this, &ToolboxPostProcessing::curveEdit_changed);
    for (QToolButton* button : channelButtons()) {
        connect(button, &QToolButton::toggled, this, &ToolboxPostProcessing::curveChannel_toggled);
        button->installEventFilter(this);
        button->setStyleSheet(QStringLiteral("QToolButton:checked {font-weight: bold; }"));
    }
    ui.curveEdit->handleScale = dpiScaleFactor(hostWindow ? static_cast<QWidget*>(hostWindow) : content);

    updateStyle(false);
}

ToolboxPostProcessing::~ToolboxPostProcessing()
{
    for (QToolButton* button : channelButtons())
        button->removeEventFilter(this);
    delete content;
}

std::array<QToolButton*, 4> ToolboxPostProcessing::channelButtons() const
{
    return {ui.curveChannelRGB, ui.curveChannelRed, ui.curveChannelGreen, ui.curveChannelBlue};
}

AccordionButton* ToolboxPostProcessing::sectionNamed(const QString& name) const
{
    for (AccordionButton* section :
         {ui.hdrTonemappingAccordion, ui.postProcessingAccordion, ui.curvesAccordion, ui.colorsAccordion})
        if (section->objectName() == name)
            return section;
    return nullptr;
}

void ToolboxPostProcessing::updateStyle(bool)
{
    styleToneSeparators({ui.lightSeparator, ui.colorSeparator, ui.lightsSeparator, ui.midsSeparator,
                         ui.shadowsSeparator});
}

QWidget* ToolboxPostProcessing::panelWidget()
{
    return content;
}

bool ToolboxPostProcessing::isTonemappingAvailable(const PanoramaBase* panorama)
{
    if (!panorama || !panorama->options)
        return false;
    const int32_t mode = panorama->options->hdrMode;
    if (mode == 2 || mode == 6)
        return true;
    if (mode == 0)
        return false;
    // The imported-panorama test only reads a flag.
    auto* pano = const_cast<PanoramaBase*>(panorama);
    return pano->isPanoramaAngleSet() && firstImageIsFloat(*pano);
}

void ToolboxPostProcessing::loadFromCurrent(ProjectDocument* document)
{
    PanoramaBase* panorama = document ? document->panorama.get() : nullptr;
    if (!panorama || !panorama->options)
        return;
    TonemapSettings& s = panorama->options->tonemap;
    const bool available = isTonemappingAvailable(panorama);
    ui.hdrTonemappingAccordion->setLocked(!available);
    QString heading;
    if (available)
        heading = tr("HDR / Tone Mapping");
    else if (panorama->isPanoramaAngleSet() && !panorama->images.empty() && !firstImageIsFloat(*panorama))
        heading = tr("HDR / Tone Mapping (erfordert HDR-Bild)");
    else
        heading = tr("HDR / Tone Mapping (erfordert aktiven HDR-Modus)");
    ui.hdrTonemappingAccordion->setText(heading);

    for (const auto& [slider, value] : ui.sharedSliders())
        slider->setValue(toneToSlider(value, toneValue(s, value)));
#define KORVANE_LOAD_TONE_SLIDER(name, value) \
    ui.name->setValue(toneToSlider(ToneSlider::value, toneValue(s, ToneSlider::value)));
    KORVANE_BALANCE_TONE_SLIDERS(KORVANE_LOAD_TONE_SLIDER)
#undef KORVANE_LOAD_TONE_SLIDER

    curveChannel_toggled(false);
}

void ToolboxPostProcessing::onShow()
{
    const ToneDocument d = currentToneDocument();
    if (!d)
        return;
    // The section the main window asked for; the tone-mapping one only
    // opens once its lock follows this document.
    if (AccordionButton* section = sectionNamed(checkedAccordion)) {
        if (section == ui.hdrTonemappingAccordion)
            section->setLocked(!isTonemappingAvailable(d.panorama));
        if (section->isCheckable() && !section->isChecked())
            section->setChecked(true);
    }
    d.settings().copyTo(snapshot);
    copyCurvesFrom(d.settings());
    curveChannel_toggled(false);
    ui.curveChannelRGB->setChecked(true);
}

void ToolboxPostProcessing::okClicked(MDIChildWin* window)
{
    leaveToneTool(window);
}

void ToolboxPostProcessing::resetClicked(MDIChildWin* window)
{
    const ToneDocument d = toneDocumentOf(window);
    if (!d)
        return;
    d.settings().setDefaults();
    copyCurvesFrom(d.settings());
    ui.curveChannelRGB->setChecked(true);
    curveChannel_toggled(false);
    loadFromCurrent(d.document);
    applyToneChange(d, 3, true);
}

void ToolboxPostProcessing::cancelClicked(MDIChildWin* window)
{
    leaveToneMode(window);
    const ToneDocument d = toneDocumentOf(window);
    if (!d)
        return;
    // The controls and the curve records stay as they are.
    snapshot.copyTo(d.settings());
    applyToneChange(d, 5, false);
}

bool ToolboxPostProcessing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(watched, event);
    const std::array<QToolButton*, 4> buttons = channelButtons();
    const auto found = std::find(buttons.begin(), buttons.end(), watched);
    if (found == buttons.end())
        return QObject::eventFilter(watched, event);
    const ToneDocument d = currentToneDocument();
    if (!d)
        return true;
    TonemapSettings& s = d.settings();
    switch (found - buttons.begin()) {
    case 0: s.resetCurve0(); break;
    case 1: s.resetCurve1(); break;
    case 2: s.resetCurve2(); break;
    default: s.resetCurve3(); break;
    }
    copyCurvesFrom(s);
    ui.curveEdit->setCurveType(ui.curveEdit->curveType);
    applyToneChange(d, 3, true);
    // The first click of the double-click has checked the button already.
    return true;
}

void ToolboxPostProcessing::copyCurvesFrom(const TonemapSettings& settings)
{
    for (size_t i = 0; i < curves.size(); ++i)
        curves[i].points = settings.toneCurves[i];
}

void ToolboxPostProcessing::curveChannel_toggled(bool)
{
    const std::array<QToolButton*, 4> buttons = channelButtons();
    int channel = -1;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            channel = int(i);
    if (channel < 0 || !currentToneDocument())
        return;
    ToneCurveData& record = curves[size_t(channel)];
    // The editor and the curve sampling need a segment.
    if (record.points.size() < 2)
        record.points = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    ui.curveEdit->curve = &record;
    ui.curveEdit->channel = channel;
    ui.curveEdit->setCurveType(ui.curveEdit->curveType);
}

void ToolboxPostProcessing::curveEdit_changed()
{
    const ToneDocument d = currentToneDocument();
    if (!d)
        return;
    const int channel = ui.curveEdit->channel;
    if (channel >= 0 && channel < 4)
        storeToneCurve(d.settings(), channel, curves[size_t(channel)].points);
    applyToneChange(d, 5, false);
}

// ---- Curve texts -------------------------------------------------------------------

std::string ToolboxPostProcessing::toneCurveToString(const CurvePoints& points)
{
    const platform::ScopedThreadLocale c(platform::ScopedThreadLocale::Kind::C);
    std::string text;
    char piece[96];
    for (size_t i = 0; i < points.size(); ++i) {
        const int n = std::snprintf(piece, sizeof piece, "%.3f,%.3f", double(points[i].x), double(points[i].y));
        if (n < 0 || size_t(n) >= sizeof piece)
            continue;
        if (i > 0)
            text += '|';
        text.append(piece, size_t(n));
    }
    return text;
}

void ToolboxPostProcessing::toneCurveFromString(const std::string& text, CurvePoints& points)
{
    const platform::ScopedThreadLocale c(platform::ScopedThreadLocale::Kind::C);
    points.clear();
    for (const std::string& piece : splitString(text, '|')) {
        const std::vector<std::string> parts = splitString(piece, ',');
        if (parts.size() != 2)
            continue;
        const float x = float(std::atof(parts[0].c_str()));
        const float y = float(std::atof(parts[1].c_str()));
        if (std::isnan(x) || std::isnan(y))
            continue;
        points.push_back(CurvePoint{std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)});
    }
}

std::vector<std::string> ToolboxPostProcessing::splitString(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(delimiter, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

void ToolboxPostProcessing::storeToneCurve(TonemapSettings& settings, int channel, const CurvePoints& points)
{
    if (channel < 0 || channel > 3)
        return;
    CurvePoints& curve = settings.toneCurves[channel];
    curve = points;
    std::stable_sort(curve.begin(), curve.end(),
                     [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    if (curve.size() < 2)
        curve = {{0.0f, 0.0f}, {1.0f, 1.0f}};
}

// ---- Slider slots ------------------------------------------------------------------

#define KORVANE_TONE_SLOT(name, value)                                                                               \
    void ToolboxPostProcessing::name##_valueChanged(double position)                                                \
    {                                                                                                               \
        applyToneSlider(ToneSlider::value, position);                                                               \
    }
KORVANE_SHARED_TONE_SLIDERS(KORVANE_TONE_SLOT)
KORVANE_BALANCE_TONE_SLIDERS(KORVANE_TONE_SLOT)
#undef KORVANE_TONE_SLOT

} // namespace vdr
