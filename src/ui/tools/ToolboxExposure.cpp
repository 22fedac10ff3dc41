#include "ui/tools/ToolboxExposure.h"

#include <cmath>
#include <utility>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "io/DocumentModeController.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "registration/ExposureCorrection.h"
#include "registration/SingleRowExposure.h"
#include "ui/MDIChildWin.h"
#include "ui/ProgressDialog.h"
#include "ui/UiCallbacks.h"
#include "ui/tools/PanelDocument.h"
#include "ui/tools/PanelForm.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "view/PreviewRenderer.h"

namespace vdr {

using KvRegistration::ExposureCorrection;

namespace {
constexpr double kPositionSnap = 1e-3;
}

int exposureBarPosition(double value, int minimum, int maximum, int neutral)
{
    if (std::isnan(value))
        return neutral;
    if (value <= double(minimum))
        return minimum;
    if (value >= double(maximum))
        return maximum;
    // Factors are stored in single precision: the logarithm of one written
    // from bar value v comes back a hair off v, and cutting that towards
    // zero would move the bar (and, through its slot, the stored factor)
    // one step on every refill.
    return int(value + std::copysign(kPositionSnap, value));
}

namespace {

// A spin-box value the box can hold: NaN shows as 0.
double boxValue(double value)
{
    return std::isnan(value) ? 0.0 : value;
}

void setEvPrefix(QDoubleSpinBox* box, double value)
{
    box->setPrefix(value > 0.0 ? QStringLiteral("+") : QString());
}

// Sets an EV box with its sign prefix (the value signal stays live).
void setEvBox(QDoubleSpinBox* box, double value)
{
    value = boxValue(value);
    setEvPrefix(box, value);
    box->setValue(value);
}

QSlider* makeExposureBar(QWidget* parent, const char* name, int x, int y, int width, int minimum, int maximum,
                 int tickInterval, int pageStep = 0)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setGeometry(x, y, width, 22);
    bar->setRange(minimum, maximum);
    bar->setTickPosition(QSlider::TicksAbove);
    bar->setTickInterval(tickInterval);
    if (pageStep > 0)
        bar->setPageStep(pageStep);
    return bar;
}

QDoubleSpinBox* makeEvBox(QWidget* parent, const char* name, int y, double limit)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(216, y, 67, 22);
    box->setRange(-limit, limit);
    box->setSingleStep(0.01);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" EV"));
    box->setValue(0.0);
    return box;
}

QSpinBox* makePercentBox(QWidget* parent, const char* name, int y)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(216, y, 67, 22);
    box->setRange(0, 100);
    box->setSuffix(QStringLiteral("%"));
    box->setValue(100);
    return box;
}

// The rows of slider and number box are placed for a narrower font than
// many systems have: a box whose widest number (an EV box's with its plus
// sign) needs more room grows to the left, and its slider gives way.
void fitBoxBesideBar(QSlider* bar, QAbstractSpinBox* box)
{
    box->ensurePolished();
    int needed = box->sizeHint().width();
    if (auto* ev = qobject_cast<QDoubleSpinBox*>(box)) {
        const QString prefix = ev->prefix();
        ev->setPrefix(QStringLiteral("+"));
        needed = ev->sizeHint().width();
        ev->setPrefix(prefix);
    }
    const int grow = needed - box->width();
    if (grow <= 0)
        return;
    box->setGeometry(box->x() - grow, box->y(), needed, box->height());
    bar->resize(bar->width() - grow, bar->height());
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int width,
                  Qt::Alignment horizontal)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(x, y, width, 18);
    label->setAlignment(horizontal | Qt::AlignVCenter);
    return label;
}

QLabel* makeBoldLabel(QWidget* parent, const char* name, int y)
{
    QLabel* label = makeLabel(parent, name, QStringLiteral("Bild 1"), 10, y, 270, Qt::AlignLeft);
    makeBold(label);
    return label;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& text, int y)
{
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QLatin1String(name));
    check->setGeometry(10, y, 270, 20);
    return check;
}

QWidget* makeContent(QWidget* parent, const char* name, int height)
{
    auto* content = new QWidget(parent);
    content->setObjectName(QLatin1String(name));
    setOpenHeight(content, height);
    panelLayout(parent)->addWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(4);
    layout->setContentsMargins(4, 4, 4, 4);
    return content;
}

QGroupBox* makeGroup(QWidget* content, const char* name, const QString& title)
{
    auto* group = new QGroupBox(title, content);
    group->setObjectName(QLatin1String(name));
    content->layout()->addWidget(group);
    return group;
}

ExposureCorrection* correctionOf(InputImage* image)
{
    return image ? image->geometry.correction() : nullptr;
}

} // namespace

ToolboxExposure::ToolboxExposure(ToolboxDialog* hostWindow) : ToolboxBase(hostWindow)
{
    buildForm();
    flatViewWidget = exposureNoBandWidget;

    bindPanelSection(exposureAccordion, exposureContentWidget, widget, host);
    bindPanelSection(whiteBalanceAccordion, whiteBalanceContentWidget, widget, host);
    exposureAccordion->group = {whiteBalanceAccordion};
    whiteBalanceAccordion->group = {exposureAccordion};
    {
        const QSignalBlocker quiet(whiteBalanceAccordion);
        whiteBalanceAccordion->collapse(true);
        whiteBalanceAccordion->setStateIcon(whiteBalanceAccordion->closedStateIcon);
    }

    connect(expCorrCheck, &QCheckBox::clicked, this, &ToolboxExposure::expCorrCheckClicked);
    connect(expMatchCheck, &QCheckBox::clicked, this, &ToolboxExposure::expMatchCheckClicked);
    connect(exposureNoBandBox, &QCheckBox::clicked, this, &ToolboxExposure::exposureNoBandBoxClicked);
    connect(expCorrAmBar, &QSlider::valueChanged, this, &ToolboxExposure::expCorrAmBarValueChanged);
    connect(expCorrAmBox, qOverload<int>(&QSpinBox::valueChanged), this, &ToolboxExposure::expCorrAmBoxValueChanged);
    connect(manualOverallEVBar, &QSlider::valueChanged, this, &ToolboxExposure::manualOverallEVBarValueChanged);
    connect(manualOverallEVBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxExposure::manualOverallEVBoxValueChanged);
    connect(expMatchAmBar, &QSlider::valueChanged, this, &ToolboxExposure::expMatchAmBarValueChanged);
    connect(expMatchAmBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &ToolboxExposure::expMatchAmBoxValueChanged);
    connect(expMatchBrightBar, &QSlider::valueChanged, this, &ToolboxExposure::expMatchBrightBarValueChanged);
    connect(expMatchBrightBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxExposure::expMatchBrightBoxValueChanged);
    connect(wbMatchCheck, &QCheckBox::clicked, this, &ToolboxExposure::wbMatchCheckClicked);
    connect(wbGlobalRedBar, &QSlider::valueChanged, this, &ToolboxExposure::wbGlobalRedBarValueChanged);
    connect(wbGlobalRedBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxExposure::wbGlobalRedBoxValueChanged);
    connect(wbGlobalBlueBar, &QSlider::valueChanged, this, &ToolboxExposure::wbGlobalBlueBarValueChanged);
    connect(wbGlobalBlueBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxExposure::wbGlobalBlueBoxValueChanged);
    connect(wbImgRedBar, &QSlider::valueChanged, this, &ToolboxExposure::wbImgRedBarValueChanged);
    connect(wbImgRedBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxExposure::wbImgRedBoxValueChanged);
    connect(wbImgBlueBar, &QSlider::valueChanged, this, &ToolboxExposure::wbImgBlueBarValueChanged);
    connect(wbImgBlueBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxExposure::wbImgBlueBoxValueChanged);
}

ToolboxExposure::~ToolboxExposure()
{
    delete widget;
}

void ToolboxExposure::buildForm()
{
    widget = makePanelWidget(host, "exposureWidget", 6);
    widget->resize(306, 787);

    const auto formText = [](const char* text) { return QCoreApplication::translate("exposureWidget", text); };

    exposureAccordion = makePanelHeading(widget, "exposureAccordion",
                                         formText(QT_TRANSLATE_NOOP("exposureWidget", "Belichtung")), true);
    exposureContentWidget = makeContent(widget, "exposureContentWidget", 332);
    exposureBox = makeGroup(exposureContentWidget, "exposureBox",
                            formText(QT_TRANSLATE_NOOP("exposureWidget", "Belichtungskorrektur Panorama")));
    exposureBox->setMinimumHeight(160);
    expCorrCheck = makeCheck(exposureBox, "expCorrCheck",
                             formText(QT_TRANSLATE_NOOP("exposureWidget", "Automatische Korrektur")), 22);
    expAmLabel2 =
        makeLabel(exposureBox, "expAmLabel2", formText(QT_TRANSLATE_NOOP("exposureWidget", "Korrekturstärke")), 10, 46,
                  270, Qt::AlignLeft);
    expCorrAmBar = makeExposureBar(exposureBox, "expCorrAmBar", 10, 64, 191, 0, 100, 10);
    expCorrAmBox = makePercentBox(exposureBox, "expCorrAmBox", 64);
    expAmLabel2_2 =
        makeLabel(exposureBox, "expAmLabel2_2", formText(QT_TRANSLATE_NOOP("exposureWidget", "Gesamthelligkeit")), 10,
                  94, 270, Qt::AlignLeft);
    manualOverallEVBar = makeExposureBar(exposureBox, "manualOverallEVBar", 10, 112, 191, -200, 200, 40, 10);
    manualOverallEVBox = makeEvBox(exposureBox, "manualOverallEVBox", 112, 2.5);

    groupBox = makeGroup(exposureContentWidget, "groupBox",
                         formText(QT_TRANSLATE_NOOP("exposureWidget", "Belichtungsabgleich der Einzelbilder")));
    groupBox->setFixedHeight(171);
    expImageLabel = makeBoldLabel(groupBox, "expImageLabel", 22);
    expMatchCheck = makeCheck(groupBox, "expMatchCheck",
                              formText(QT_TRANSLATE_NOOP("exposureWidget", "Automatisches Abgleichen")), 42);
    expMatchLabel2 =
        makeLabel(groupBox, "expMatchLabel2", formText(QT_TRANSLATE_NOOP("exposureWidget", "Korrekturstärke")), 10, 66,
                  270, Qt::AlignLeft);
    expMatchAmBar = makeExposureBar(groupBox, "expMatchAmBar", 10, 84, 191, 0, 100, 10);
    expMatchAmBox = makePercentBox(groupBox, "expMatchAmBox", 84);
    Label2 = makeLabel(groupBox, "Label2", formText(QT_TRANSLATE_NOOP("exposureWidget", "Helligkeit des Einzelbildes")),
                       10, 114, 270, Qt::AlignLeft);
    expMatchBrightBar = makeExposureBar(groupBox, "expMatchBrightBar", 10, 132, 191, -400, 400, 80);
    expMatchBrightBox = makeEvBox(groupBox, "expMatchBrightBox", 132, 5.0);

    whiteBalanceAccordion = makePanelHeading(widget, "whiteBalanceAccordion",
                                             formText(QT_TRANSLATE_NOOP("exposureWidget", "Weißabgleich")), false);
    whiteBalanceContentWidget = makeContent(widget, "whiteBalanceContentWidget", 332);
    exposureBox_2 = makeGroup(whiteBalanceContentWidget, "exposureBox_2",
                              formText(QT_TRANSLATE_NOOP("exposureWidget", "Weißabgleich Panorama")));
    exposureBox_2->setMinimumHeight(153);
    expAmLabel2_4 = makeLabel(exposureBox_2, "expAmLabel2_4", formText(QT_TRANSLATE_NOOP("exposureWidget", "Rot:")), 2,
                              42, 64, Qt::AlignRight);
    wbGlobalRedBar = makeExposureBar(exposureBox_2, "wbGlobalRedBar", 68, 40, 139, -200, 200, 40, 10);
    wbGlobalRedBox = makeEvBox(exposureBox_2, "wbGlobalRedBox", 40, 2.5);
    expAmLabel2_5 = makeLabel(exposureBox_2, "expAmLabel2_5", formText(QT_TRANSLATE_NOOP("exposureWidget", "Blau:")), 2,
                              82, 64, Qt::AlignRight);
    wbGlobalBlueBar = makeExposureBar(exposureBox_2, "wbGlobalBlueBar", 68, 80, 139, -200, 200, 40, 10);
    wbGlobalBlueBox = makeEvBox(exposureBox_2, "wbGlobalBlueBox", 80, 2.5);

    groupBox_2 = makeGroup(whiteBalanceContentWidget, "groupBox_2",
                           formText(QT_TRANSLATE_NOOP("exposureWidget", "Weißabgleich der Einzelbilder")));
    groupBox_2->setFixedHeight(171);
    wbImageLabel = makeBoldLabel(groupBox_2, "wbImageLabel", 22);
    wbMatchCheck = makeCheck(groupBox_2, "wbMatchCheck",
                             formText(QT_TRANSLATE_NOOP("exposureWidget", "Automatisches Abgleichen")), 42);
    Label2_3 = makeLabel(groupBox_2, "Label2_3", formText(QT_TRANSLATE_NOOP("exposureWidget", "Rot:")), 2, 84, 64,
                         Qt::AlignRight);
    wbImgRedBar = makeExposureBar(groupBox_2, "wbImgRedBar", 68, 82, 139, -200, 200, 40);
    wbImgRedBox = makeEvBox(groupBox_2, "wbImgRedBox", 82, 2.5);
    Label2_2 = makeLabel(groupBox_2, "Label2_2", formText(QT_TRANSLATE_NOOP("exposureWidget", "Blau:")), 2, 124, 64,
                         Qt::AlignRight);
    wbImgBlueBar = makeExposureBar(groupBox_2, "wbImgBlueBar", 68, 122, 139, -200, 200, 40);
    wbImgBlueBox = makeEvBox(groupBox_2, "wbImgBlueBox", 122, 2.5);

    exposureNoBandWidget = new QWidget(widget);
    exposureNoBandWidget->setObjectName(QStringLiteral("exposureNoBandWidget"));
    exposureNoBandWidget->setFixedHeight(39);
    exposureNoBandBox = makeCheck(exposureNoBandWidget, "exposureNoBandBox",
                                  formText(QT_TRANSLATE_NOOP("exposureWidget", "Bildrahmen ausblenden")), 10);
    // Outside a group box the check has the panel's whole row.
    exposureNoBandBox->resize(286, exposureNoBandBox->height());

    panelLayout(widget)->addWidget(exposureNoBandWidget);

    const QWidget* order[] = {exposureAccordion, expCorrCheck,    expCorrAmBar,     expCorrAmBox,
                              manualOverallEVBar, manualOverallEVBox, expMatchCheck, expMatchAmBar,
                              expMatchAmBox,     expMatchBrightBar, expMatchBrightBox, whiteBalanceAccordion,
                              wbGlobalRedBar,    wbGlobalRedBox,  wbGlobalBlueBar,  wbGlobalBlueBox,
                              wbMatchCheck,      wbImgRedBar,     wbImgRedBox,      wbImgBlueBar,
                              wbImgBlueBox,      exposureNoBandBox};
    for (size_t k = 1; k < std::size(order); ++k)
        QWidget::setTabOrder(const_cast<QWidget*>(order[k - 1]), const_cast<QWidget*>(order[k]));

    const std::pair<QSlider*, QAbstractSpinBox*> rows[] = {
        {expCorrAmBar, expCorrAmBox},           {manualOverallEVBar, manualOverallEVBox},
        {expMatchAmBar, expMatchAmBox},         {expMatchBrightBar, expMatchBrightBox},
        {wbGlobalRedBar, wbGlobalRedBox},       {wbGlobalBlueBar, wbGlobalBlueBox},
        {wbImgRedBar, wbImgRedBox},             {wbImgBlueBar, wbImgBlueBox}};
    for (const auto& [bar, box] : rows)
        fitBoxBesideBar(bar, box);
}

QWidget* ToolboxExposure::panelWidget()
{
    return widget;
}

void ToolboxExposure::onShow()
{
    if (currentPanelDocument().window)
        exposureAccordion->setChecked(true);
}

InputImage* ToolboxExposure::currentImage() const
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return nullptr;
    const int i = current.controller->currentIndex;
    if (i < 0)
        return nullptr;
    if (current.panorama->kind == kPanoramaMultiRow) {
        PanoramaMultiRow* multi = current.multiRow();
        if (!multi || size_t(i) >= multi->selectedImages.size())
            return nullptr;
        return multi->selectedImages[size_t(i)];
    }
    if (size_t(i) >= current.panorama->images.size())
        return nullptr;
    return current.panorama->images[size_t(i)];
}

void ToolboxExposure::loadFromCurrent(ProjectDocument* document)
{
    if (!document || !document->panorama || !document->modeController)
        return;
    PanoramaBase* panorama = document->panorama.get();
    PanoramaOptions& options = document->options;
    const int i = document->modeController->currentIndex;
    const bool multi = panorama->kind == kPanoramaMultiRow;
    whiteBalanceAccordion->setVisible(multi);
    whiteBalanceContentWidget->setVisible(multi);

    // The image the texts are about, with its 1-based number.
    InputImage* textImage = nullptr;
    int number = 0;
    if (i >= 0) {
        if (multi) {
            auto* multiRow = static_cast<PanoramaMultiRow*>(panorama);
            if (size_t(i) < multiRow->selectedImages.size()) {
                textImage = multiRow->selectedImages[size_t(i)];
                number = panorama->images.indexOf(textImage) + 1;
            }
        } else if (size_t(i) < panorama->images.size()) {
            textImage = panorama->images[size_t(i)];
            number = i + 1;
        }
    }
    QString exposureText;
    if (textImage) {
        double e = 0.0;
        if (multi) {
            const ExposureCorrection* correction = correctionOf(textImage);
            e = correction ? correction->logExposure() : 0.0;
        } else {
            e = -std::log2(exposureFactor(exposureSettingsOf(options), *textImage));
        }
        if (e == 0.0)
            e = 0.0; // no sign on a negative zero
        const QString format = e > 0.0 ? tr("Bild %d: +%.2f EV") : tr("Bild %d: %.2f EV");
        exposureText = formatPanelText(format, number, e);
    }
    expImageLabel->setText(exposureText);

    QString balanceText;
    if (multi && textImage)
        if (const ExposureCorrection* correction = correctionOf(textImage)) {
            float red = 1.0f, blue = 1.0f, inverseRed = 1.0f, inverseBlue = 1.0f;
            correction->whiteBalanceGains(red, blue, inverseRed, inverseBlue);
            if (red > 0.0f)
                red = -std::log2(red);
            if (blue > 0.0f)
                blue = -std::log2(blue);
            const QString redText = formatPanelText(red > 0.0f ? QStringLiteral("+%.2f/") : QStringLiteral("%.2f/"),
                                                    double(red));
            const QString blueText = formatPanelText(
                blue > 0.0f ? QStringLiteral("+%.2f EV") : QStringLiteral("%.2f EV"), double(blue));
            balanceText = formatPanelText(tr("Bild %d: R/B %s %s"), number, redText.toLatin1().constData(),
                                          blueText.toLatin1().constData());
        }
    wbImageLabel->setText(balanceText);

    const LayoutGroup& layout = options.layout;
    expCorrCheck->setChecked(layout.autoCorrectExposure != 0);
    expMatchCheck->setChecked(layout.autoMatchExposure != 0);

    // Each value is read again after every set: a live slot may have
    // written back in between.
    manualOverallEVBar->setValue(exposureBarPosition(options.layout.layoutValueA, -200, 200, 0));
    expMatchAmBar->setValue(exposureBarPosition(options.exposureValue * 100.0 + 0.5, 0, 100, 100));
    expMatchAmBox->setValue(exposureBarPosition(options.exposureValue * 100.0 + 0.5, 0, 100, 100));
    setEvBox(manualOverallEVBox, double(float(float(options.layout.layoutValueA) * 0.0125f)));
    expCorrAmBar->setValue(exposureBarPosition(options.layout.layoutValueB, 0, 100, 100));
    expCorrAmBox->setValue(exposureBarPosition(options.layout.layoutValueB, 0, 100, 100));
    const bool matching = options.layout.autoMatchExposure != 0;
    expMatchAmBar->setEnabled(matching);
    expMatchAmBox->setEnabled(matching);
    expMatchLabel2->setEnabled(matching);
    const bool correcting = options.layout.autoCorrectExposure != 0;
    expCorrAmBar->setEnabled(correcting);
    expCorrAmBox->setEnabled(correcting);
    expAmLabel2->setEnabled(correcting);

    wbGlobalRedBar->setValue(exposureBarPosition(std::log2(options.colourFactors[0]) * 80.0, -200, 200, 0));
    setEvBox(wbGlobalRedBox, std::log2(options.colourFactors[0]));
    wbGlobalBlueBar->setValue(exposureBarPosition(std::log2(options.colourFactors[2]) * 80.0, -200, 200, 0));
    setEvBox(wbGlobalBlueBox, std::log2(options.colourFactors[2]));

    const int index = document->modeController->currentIndex;
    if (index < 0) {
        expMatchBrightBar->setValue(0);
        setEvBox(expMatchBrightBox, 0.0);
        expMatchBrightBar->setEnabled(false);
        expMatchBrightBox->setEnabled(false);
        for (QSlider* bar : {wbImgRedBar, wbImgBlueBar}) {
            bar->setValue(0);
            bar->setEnabled(false);
        }
        for (QDoubleSpinBox* box : {wbImgRedBox, wbImgBlueBox}) {
            setEvBox(box, 0.0);
            box->setEnabled(false);
        }
    } else {
        InputImage* image = currentImage();
        if (!image)
            return;
        if (ExposureCorrection* correction = correctionOf(image)) {
            expMatchBrightBar->setValue(
                exposureBarPosition(std::log2(double(correction->exposureScale)) * -80.0, -400, 400, 0));
            setEvBox(expMatchBrightBox, -std::log2(double(correctionOf(image)->exposureScale)));
            expMatchBrightBar->setEnabled(true);
            expMatchBrightBox->setEnabled(true);
            // The slots above may have refilled; the record stays the image's.
            correction = correctionOf(image);
            wbImgRedBar->setValue(
                exposureBarPosition(std::log2(double(correction->whiteBalanceReference[0])) * 80.0, -200, 200, 0));
            setEvBox(wbImgRedBox, std::log2(double(correction->whiteBalanceReference[0])));
            wbImgBlueBar->setValue(
                exposureBarPosition(std::log2(double(correction->whiteBalanceReference[2])) * 80.0, -200, 200, 0));
            setEvBox(wbImgBlueBox, std::log2(double(correction->whiteBalanceReference[2])));
            for (QWidget* control : {static_cast<QWidget*>(wbImgRedBar), static_cast<QWidget*>(wbImgRedBox),
                                     static_cast<QWidget*>(wbImgBlueBar), static_cast<QWidget*>(wbImgBlueBox)})
                control->setEnabled(true);
        }
    }
    Label2->setEnabled(index >= 0);
    exposureNoBandBox->setChecked(hideImageFrames != 0);
    wbMatchCheck->setChecked(options.autoWhiteBalance != 0);
}

// ---- Refresh.

void ToolboxExposure::refreshPanorama(int code, int level, QSlider* pairedBar)
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    current.panorama->updateExposureLUTs(code);
    if (current.window->renderer)
        current.window->renderer->overview();
    current.window->invalidateView(level);
    {
        const QSignalBlocker quiet(pairedBar);
        updateHostNavigation();
    }
    sendPreviewRefreshEvent();
}

void ToolboxExposure::refreshImage(QSlider* pairedBar)
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    current.panorama->updateExposureLUTs(current.controller->currentIndex);
    if (current.window->renderer)
        current.window->renderer->overview();
    current.window->invalidateView(3);
    {
        const QSignalBlocker quiet(pairedBar);
        updateHostNavigation();
    }
    sendPreviewRefreshEvent();
}

// ---- Check boxes.

void ToolboxExposure::expCorrCheckClicked()
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    current.document->options.layout.autoCorrectExposure = expCorrCheck->isChecked() ? 1 : 0;
    refreshPanorama(-1, 3);
}

void ToolboxExposure::expMatchCheckClicked()
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    current.document->options.layout.autoMatchExposure = expMatchCheck->isChecked() ? 1 : 0;
    refreshPanorama(-1, 1);
}

void ToolboxExposure::wbMatchCheckClicked()
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    PanoramaOptions& options = current.document->options;
    options.autoWhiteBalance = wbMatchCheck->isChecked() ? 1 : 0;
    if (options.autoWhiteBalance && !options.whiteBalanceFlag)
        if (PanoramaMultiRow* multi = current.multiRow()) {
            // Only the exposure stage is stale after the roll-back: it fits
            // the white balance this time.
            beginProgress(0, nullptr);
            multi->rollBackToStage5();
            multi->alignImages(false, false, false, false, false, true, false);
            endProgress();
        }
    refreshPanorama(-1, 1);
}

void ToolboxExposure::exposureNoBandBoxClicked()
{
    hideImageFrames = exposureNoBandBox->isChecked() ? 1 : 0;
    if (MDIChildWin* window = currentPanelDocument().window)
        window->invalidateView(3);
}

// ---- Panorama values.

void ToolboxExposure::writeOptions(const std::function<void(PanoramaOptions&)>& write, QSlider* pairedBar)
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    write(current.document->options);
    refreshPanorama(-2, 3, pairedBar);
}

void ToolboxExposure::expCorrAmBarValueChanged(int)
{
    writeOptions([this](PanoramaOptions& o) { o.layout.layoutValueB = expCorrAmBar->value(); });
}

void ToolboxExposure::expCorrAmBoxValueChanged(int)
{
    writeOptions([this](PanoramaOptions& o) { o.layout.layoutValueB = expCorrAmBox->value(); });
}

void ToolboxExposure::manualOverallEVBarValueChanged(int)
{
    writeOptions([this](PanoramaOptions& o) { o.layout.layoutValueA = manualOverallEVBar->value(); });
}

void ToolboxExposure::manualOverallEVBoxValueChanged(double)
{
    writeOptions(
        [this](PanoramaOptions& o) {
            const double x = manualOverallEVBox->value();
            setEvPrefix(manualOverallEVBox, x);
            o.layout.layoutValueA = double(float(float(x) * 80.0f));
        },
        manualOverallEVBar);
}

void ToolboxExposure::expMatchAmBarValueChanged(int)
{
    writeOptions([this](PanoramaOptions& o) { o.exposureValue = expMatchAmBar->value() * 0.01; });
}

void ToolboxExposure::expMatchAmBoxValueChanged(int)
{
    writeOptions([this](PanoramaOptions& o) { o.exposureValue = expMatchAmBox->value() * 0.01; });
}

void ToolboxExposure::wbGlobalRedBarValueChanged(int)
{
    writeOptions([this](PanoramaOptions& o) { o.colourFactors[0] = std::exp2(wbGlobalRedBar->value() * 0.0125); });
}

void ToolboxExposure::wbGlobalRedBoxValueChanged(double)
{
    writeOptions(
        [this](PanoramaOptions& o) {
            const double x = wbGlobalRedBox->value();
            setEvPrefix(wbGlobalRedBox, x);
            o.colourFactors[0] = std::exp2(x);
        },
        wbGlobalRedBar);
}

void ToolboxExposure::wbGlobalBlueBarValueChanged(int)
{
    writeOptions([this](PanoramaOptions& o) { o.colourFactors[2] = std::exp2(wbGlobalBlueBar->value() * 0.0125); });
}

void ToolboxExposure::wbGlobalBlueBoxValueChanged(double)
{
    writeOptions(
        [this](PanoramaOptions& o) {
            const double x = wbGlobalBlueBox->value();
            setEvPrefix(wbGlobalBlueBox, x);
            o.colourFactors[2] = std::exp2(x);
        },
        wbGlobalBlueBar);
}

// ---- The current image.

void ToolboxExposure::setImageBrightness(float factor, QSlider* pairedBar)
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    const int i = current.controller->currentIndex;
    if (i < 0)
        return;
    InputImage* image = currentImage();
    ExposureCorrection* correction = correctionOf(image);
    if (!correction)
        return;
    correction->exposureScale = factor;
    // The first and the last image of a closed circle are one view.
    singlerow::PanoramaSingleRow* single = current.singleRow();
    if (single && !single->isPanoramaAngleSet() && current.document->options.layout.fullCircle) {
        const InputImages& images = single->images;
        const int last = int(images.size()) - 1;
        InputImage* partner = nullptr;
        if (last > 0 && i == 0)
            partner = images[size_t(last)];
        else if (last > 0 && i == last)
            partner = images[0];
        if (ExposureCorrection* other = correctionOf(partner))
            other->exposureScale = factor;
    }
    refreshImage(pairedBar);
}

void ToolboxExposure::setImageColour(int channel, float factor, QSlider* pairedBar)
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    ExposureCorrection* correction = correctionOf(currentImage());
    if (!correction)
        return;
    correction->whiteBalanceReference[channel] = factor;
    refreshImage(pairedBar);
}

void ToolboxExposure::expMatchBrightBarValueChanged(int)
{
    if (!currentPanelDocument())
        return;
    setImageBrightness(std::exp2(float(expMatchBrightBar->value()) * -0.0125f), nullptr);
}

void ToolboxExposure::expMatchBrightBoxValueChanged(double)
{
    if (!currentPanelDocument())
        return;
    const double x = expMatchBrightBox->value();
    if (currentImage())
        setEvPrefix(expMatchBrightBox, x);
    setImageBrightness(std::exp2(-float(x)), expMatchBrightBar);
}

void ToolboxExposure::imageColourBarChanged(int channel, const QSlider* bar)
{
    if (!currentPanelDocument())
        return;
    setImageColour(channel, std::exp2(float(bar->value() * 0.0125)), nullptr);
}

void ToolboxExposure::imageColourBoxChanged(int channel, QDoubleSpinBox* box, QSlider* pairedBar)
{
    if (!currentPanelDocument())
        return;
    const double x = box->value();
    if (correctionOf(currentImage()))
        setEvPrefix(box, x);
    setImageColour(channel, std::exp2(float(x)), pairedBar);
}

void ToolboxExposure::wbImgRedBarValueChanged(int)
{
    imageColourBarChanged(0, wbImgRedBar);
}

void ToolboxExposure::wbImgRedBoxValueChanged(double)
{
    imageColourBoxChanged(0, wbImgRedBox, wbImgRedBar);
}

void ToolboxExposure::wbImgBlueBarValueChanged(int)
{
    imageColourBarChanged(2, wbImgBlueBar);
}

void ToolboxExposure::wbImgBlueBoxValueChanged(double)
{
    imageColourBoxChanged(2, wbImgBlueBox, wbImgBlueBar);
}

} // namespace vdr
