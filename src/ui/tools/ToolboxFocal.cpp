#include "ui/tools/ToolboxFocal.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLayout>
#include <QPointer>

#include "app/AppSettings.h"
#include "image/Helpers.h"
#include "io/DocumentModeController.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/CameraDatabase.h"
#include "panorama/FieldOfView.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "registration/MetadataAlignment.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "ui/dialogs/CamEditDialog.h"
#include "ui/dialogs/CropDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxGridAlign.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/Base64SvgIconEngine.h"
#include "ui/widgets/ButtonTextWrap.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SvgIconTable.h"

namespace vdr {

namespace {

// The text room of the advanced settings' check boxes in the panel's
// width at 96 dpi.
constexpr int kAdvancedTextRoom = 338;

constexpr int kCircleCropIcon = 47;
// The accordion's green and red dot drawings are the Exif button's states.
constexpr int kGreenDot = 6;
constexpr int kRedDot = 7;
// Focal lengths up to this value (mm, 35 mm equivalent) are fisheye
// lenses; up to the second, circular ones.
constexpr double kFisheyeFocal = 15.99;
constexpr double kCircularFocal = 13.5;

// The document a slot works on: the main window's current document window
// with its document and panorama, or nothing.
struct Current {
    MDIChildWin* window = nullptr;
    ProjectDocument* document = nullptr;
    PanoramaBase* panorama = nullptr;

    explicit operator bool() const { return panorama != nullptr; }
    PanoramaOptions& options() const { return document->options; }
    PanoramaMetadata& metadata() const { return document->metadata; }
    bool multiRow() const { return panorama->kind == kPanoramaMultiRow; }
    // The lens kind and the falloff mode of the panorama's own kind.
    int32_t& lensKind() const { return multiRow() ? options().mrBarrelMode : options().srBarrelMode; }
    int32_t& falloffMode() const { return multiRow() ? options().mrFalloffMode : options().srFalloffMode; }
};

Current currentFocalDocument()
{
    Current c;
    c.window = mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
    c.document = c.window ? c.window->document() : nullptr;
    c.panorama = c.document ? c.document->panorama.get() : nullptr;
    return c;
}

Current documentOf(MDIChildWin* window)
{
    Current c;
    c.window = window;
    c.document = window ? window->document() : nullptr;
    c.panorama = c.document ? c.document->panorama.get() : nullptr;
    return c;
}

bool isFisheye(int32_t kind)
{
    return kind == 3 || kind == 4;
}

// Combo rows and spin-box positions from stored values: saturated at the
// control's range, so that a value from a file never leaves it.
int comboRow(const QComboBox* combo, int32_t value)
{
    return std::clamp<int32_t>(value, 0, std::max(0, combo->count() - 1));
}

double finiteOr(double value, double neutral)
{
    return std::isfinite(value) ? value : neutral;
}

// The horizon's percent of the height measured from the bottom; 50 for a
// position that is not a number.
int horizonPercent(double fromTop)
{
    if (std::isnan(fromTop))
        return 50;
    const double percent = std::clamp(100.0 - 100.0 * fromTop + 0.5, 0.0, 100.0);
    return int(percent);
}

// The translated format made Latin-1 and filled in under the C locale.
template <typename... Args>
QString latin1Text(const QString& format, Args... args)
{
    const QByteArray f = format.toLatin1();
    char buffer[1024];
    if (sprintfC(buffer, sizeof buffer, f.constData(), args...) < 0)
        return {};
    return QString::fromLatin1(buffer);
}

// The Exif focal length as the panel applies it, at the focal length
// field's precision.
bool sameFocalLength(double typed, const PanoramaOptions& o, const PanoramaMetadata& m)
{
    double applied = m.focalLength35mm;
    if (o.layout.useConverter && o.layout.converterFactor != 0)
        applied = o.layout.converterFactor * 0.001 * m.focalLength35mm;
    return std::round(typed * 100.0) == std::round(applied * 100.0);
}

// A change of the field of view moves the grid's images while the grid is on.
void placeByGridAgain(ToolboxDialog* host, const Current& c)
{
    if (c && c.panorama->gridAlign.enabled && host && host->gridAlignPanel)
        ToolboxGridAlign::updateGridPlacement(c.window);
}

void enterToolMode(MDIChildWin* window, int32_t mode)
{
    if (DocumentModeController* controller = window->modeController())
        controller->enterMode(mode, controller->currentIndex);
    window->setToolMode(mode);
}

} // namespace

ToolboxFocal::ToolboxFocal(ToolboxDialog* hostWindow) : ToolboxBase(hostWindow)
{
    // The tool window deletes its panels; as its child the panel also goes
    // with it when its pointer was replaced.
    setParent(hostWindow);
    content = new QWidget(hostWindow);
    content->hide();
    setupUi(content);

    for (QLabel* label : {converterLabel1, converterLabel2}) {
        QFont small = label->font();
        small.setPointSizeF(8.5);
        label->setFont(small);
    }
    cropImgButton->setIcon(svgIconById(kCircleCropIcon));

    const auto adjust = [this](int) {
        content->adjustSize();
        if (host)
            host->adjustSize();
    };
    hideToolButtonArrow(cameraAccordion);
    hideToolButtonArrow(advancedAccordion);
    hideToolButtonArrow(gridAccordion);
    // The advanced settings' two long check boxes take a second line where
    // the panel is narrower than their texts, and the section grows by
    // what that needs; in 96-dpi pixels, as the section heights are scaled
    // to the screen.
    const double scale = dpiScaleFactor(advancedWidget);
    for (QCheckBox* box : {badCPRemovalBox, metaDataAlignBox})
        wrapButtonText(box, int(kAdvancedTextRoom * scale));
    advancedWidget->layout()->invalidate();
    const int advancedHeight =
        std::max(advancedWidget->maximumHeight(),
                 int(std::ceil(advancedWidget->layout()->minimumSize().height() / scale)));
    advancedWidget->setMinimumHeight(advancedHeight);
    advancedWidget->setMaximumHeight(advancedHeight);
    // The grid heading has no section of its own: it works as a push button
    // (a heading starts disabled until a section is bound to it).
    gridAccordion->setEnabled(true);
    gridAccordion->setCheckable(false);
    gridAccordion->setCursor(Qt::PointingHandCursor);
    cameraAccordion->setContentWidget(cameraWidget, false, true, adjust);
    advancedAccordion->setContentWidget(advancedWidget, true, true, adjust);

    exifOffIcon = QIcon(new Base64SvgIconEngine(accordionStateDrawing(kRedDot), false, -1));
    exifOnIcon = QIcon(new Base64SvgIconEngine(accordionStateDrawing(kGreenDot), false, -1));

    camTypeBox->addItems({tr("Digitalkamera"), tr("Analog 35mm-Film"), tr("APS Panorama"), tr("APS HD"),
                          tr("APS Classic"), tr("Andere Filmgröße")});
    lensCombo->addItems({tr("Regulär  (keine Verzeichnung)"), tr("Regulär  (geringe Verzeichnung)"),
                         tr("Regulär  (starke Verzeichnung)"), tr("Vollbild-Fischauge  (fullframe)"),
                         tr("Rundbild-Fischauge  (circular)")});
    detectionBox->addItems({tr("Niedrig (schnell)"), tr("Normal"), tr("Hoch"), tr("Sehr Hoch (langsam)")});

    connect(estEdit, qOverload<int>(&QSpinBox::valueChanged), this, &ToolboxFocal::estEditValueChanged);
    connect(focalLengthMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxFocal::focalLengthModeIndexChanged);
    connect(filmWidth, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxFocal::filmWidthValueChanged);
    connect(filmHeight, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxFocal::filmHeightValueChanged);
    connect(exifButton, &QPushButton::clicked, this, &ToolboxFocal::exifButtonClicked);
    connect(defineButton, &QPushButton::clicked, this, &ToolboxFocal::defineButtonClicked);
    connect(converterBox, &QCheckBox::clicked, this, &ToolboxFocal::converterBoxClicked);
    connect(converterEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxFocal::converterEditValueChanged);
    connect(cropImgButton, &QPushButton::clicked, this, &ToolboxFocal::cropImgButtonClicked);
    connect(focalLength, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxFocal::focalLengthValueChanged);
    connect(detectionBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxFocal::detectionBoxIndexChanged);
    connect(badCPRemovalBox, &QCheckBox::clicked, this, &ToolboxFocal::badCPRemovalBoxClicked);
    connect(metaDataAlignBox, &QCheckBox::clicked, this, &ToolboxFocal::metaDataAlignBoxClicked);
    connect(vignettingBox, &QCheckBox::clicked, this, &ToolboxFocal::vignettingBoxClicked);
    connect(projComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxFocal::projComboBoxIndexChanged);
    connect(lensCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxFocal::lensComboIndexChanged);
    connect(horizonEdit, qOverload<int>(&QSpinBox::valueChanged), this, &ToolboxFocal::horizonEditValueChanged);
    connect(camTypeBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxFocal::camTypeBoxIndexChanged);
    connect(gridAccordion, &QToolButton::clicked, this, &ToolboxFocal::gridAlignButtonClicked);
    connect(exifButton, &QPushButton::toggled, this, &ToolboxFocal::exifButtonToggled);

    const int cap = int(QFontMetrics(exifButton->font()).capHeight());
    exifButton->setIconSize(QSize(cap * 3 / 2, cap));
    exifButton->setText(QLatin1Char(' ') + exifButton->text());
    exifButtonToggled(exifButton->isChecked());
    loading = false;
    stitchPending = false;
    gridRequested = false;
}

ToolboxFocal::~ToolboxFocal()
{
    // Inside a tool window the content goes with the window's widgets.
    if (content && !content->parentWidget())
        delete content;
}

QWidget* ToolboxFocal::panelWidget()
{
    return content;
}

void ToolboxFocal::adjustSizes()
{
    content->adjustSize();
    if (host)
        host->adjustSize();
}

// ---- Filling ---------------------------------------------------------------------

void ToolboxFocal::loadFromCurrent(ProjectDocument* document)
{
    if (!document || !document->panorama)
        return;
    Current c;
    c.document = document;
    c.panorama = document->panorama.get();
    PanoramaOptions& o = c.options();
    LayoutGroup& layout = o.layout;
    const PanoramaMetadata& m = c.metadata();

    loading = true;
    // The stitch commands ask for the presets only while this is clear.
    layout.layoutValid = 1;

    const bool regularSingleRow = !c.multiRow() && o.srBarrelMode <= 2;
    horBox->setVisible(regularSingleRow);
    projectionBox->setVisible(regularSingleRow);
    projHorWidget->setVisible(regularSingleRow);
    const double scale = host ? dpiScaleFactor(host) : 1.0;
    // The form's height, or what the texts need when they take more rows.
    QLayout* cameraRows = cameraWidget->layout();
    cameraRows->invalidate();
    const int cameraHeight = std::max(int((regularSingleRow ? 425 : 340) * scale), cameraRows->minimumSize().height());
    cameraAccordion->setContentHeight(cameraHeight, cameraHeight);
    advancedAccordion->setVisible(!regularSingleRow);
    advancedWidget->setVisible(!regularSingleRow);
    gridAccordion->setVisible(c.multiRow());
    adjustSizes();
    adjustSizes();
    if (host)
        host->updateButtons();

    // Camera type.
    camTypeBox->setCurrentIndex(comboRow(camTypeBox, layout.focalType));
    switch (layout.focalType) {
    case 0: {
        focalBox->setTitle(tr("Brennweite (35mm-Kleinbild-Äquivalent)"));
        for (QWidget* w : std::initializer_list<QWidget*>{filmWidth, filmHeight, filmWidthLabel}) {
            w->setEnabled(false);
            w->hide();
        }
        filmSizeLabel->hide();
        camLabel1->show();
        camLabel2->show();
        exifButton->setVisible(m.focalLength35mm != 0.0);
        for (QWidget* w :
             std::initializer_list<QWidget*>{converterLabel1, converterLabel2, converterBox, converterEdit})
            w->show();
        if (m.focalLength35mm == 0.0)
            layout.useExif = 0;
        const bool inEffect = m.focalLength35mm != 0.0 && layout.useConverter && layout.useExif;
        converterBox->setChecked(layout.useConverter != 0);
        converterBox->setEnabled(layout.useExif != 0);
        for (QWidget* w : std::initializer_list<QWidget*>{converterLabel1, converterLabel2, converterEdit})
            w->setEnabled(inEffect);
        converterEdit->setValue(inEffect ? layout.converterFactor * 0.001 : 1.0);
        focalLengthMode->setEnabled(!layout.useExif);
        defineButton->setVisible(!m.exifMake.empty() && !m.exifModel.empty() && m.focalLengthMm != 0.0 &&
                                 m.cameraDbModel.empty());
        break;
    }
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        const bool ownSize = layout.focalType == 5;
        focalBox->setTitle(tr("Brennweite"));
        focalLengthMode->setEnabled(true);
        for (QWidget* w : std::initializer_list<QWidget*>{filmWidth, filmHeight, filmWidthLabel, filmSizeLabel}) {
            w->show();
            w->setEnabled(ownSize);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{camLabel1, camLabel2, exifButton, converterLabel1,
                                                          converterLabel2, converterBox, converterEdit, defineButton})
            w->hide();
        break;
    }
    default:
        break;
    }

    if (c.multiRow() && layout.useExif)
        takeExifFocalLength(o, m);

    focalLength->setValue(finiteOr(o.focalLength, 35.0));
    if (!c.panorama->images.empty())
        updateHfovLabel();
    else
        hfovLabel1->setText(tr("( HFOV: - )"));

    vignettingBox->setChecked(c.falloffMode() == 1);

    int32_t kind = c.lensKind();
    if (kind == 128)
        kind = 1;
    lensCombo->setCurrentIndex(comboRow(lensCombo, kind));
    const std::initializer_list<QWidget*> converterControls{converterBox, converterLabel1, converterLabel2,
                                                            converterEdit};
    if (kind >= 3) {
        cropImgButton->setVisible(kind == 4);
        layout.useConverter = 0;
        for (QWidget* w : converterControls)
            w->hide();
    } else {
        cropImgButton->hide();
        for (QWidget* w : converterControls)
            w->show();
    }

    filmWidth->setValue(finiteOr(layout.filmWidth, 36.0));
    filmHeight->setValue(finiteOr(layout.filmHeight, 24.0));
    estEdit->setValue(layout.focalRange);

    const int32_t mode = layout.focalSearch;
    if (mode >= 0 && mode <= 2) {
        focalLengthMode->setCurrentIndex(mode);
        const bool exifFocal = layout.useExif && layout.focalType == 0;
        estLabel1->setEnabled(mode == 1);
        estEdit->setEnabled(mode == 1);
        focLabel1->setEnabled(mode != 0);
        focalLength->setEnabled(mode != 0 && !exifFocal);
        hfovLabel1->setEnabled(mode != 0 && !exifFocal);
    }

    projComboBox->setCurrentIndex(layout.spherical ? 1 : 0);

    if (layout.layoutFlagA) {
        horizonEdit->setValue(horizonPercent(layout.angleParameter));
        horizonEdit->setEnabled(true);
    } else {
        horizonEdit->setValue(50);
        horizonEdit->setEnabled(false);
    }

    detectionBox->setCurrentIndex(comboRow(detectionBox, o.detectionQuality));
    badCPRemovalBox->setChecked(o.cpOptimize != 0);

    MetadataOrGridAlign& grid = c.panorama->gridAlign;
    metaDataAlignBox->setChecked(grid.useOrientationMetadata());
    metaDataAlignBox->setEnabled(hasOrientationMetadata(grid, c.panorama->images));

    loading = false;
}

void ToolboxFocal::onShow()
{
    QFont bold = lensCombo->font();
    bold.setBold(true);
    lensCombo->setItemData(1, bold, Qt::FontRole);
    const Current c = currentFocalDocument();
    if (!c)
        return;
    PanoramaOptions& o = c.options();
    o.layout.focalSearch = o.focalMode;
    focalInfoText();
    if (o.focalLength <= kFisheyeFocal && appSettings.stitch.autoStrongDistortion && !c.document->state.focalChanged)
        c.lensKind() = o.focalLength > kCircularFocal ? 3 : 4;
    loadFromCurrent(c.document);
}

// ---- The tool window's buttons ---------------------------------------------------

void ToolboxFocal::resumeWorkflow(MDIChildWin* window)
{
    enterToolMode(window, ToolMode::None);
    if (stitchPending) {
        stitchPending = false;
        const int kind = host ? host->toolKind : 0;
        if (mainWindow && kind == ToolboxDialog::KindStandard)
            mainWindow->on_actionStitchPartial_triggered();
        else if (mainWindow && kind == ToolboxDialog::KindStitch360)
            mainWindow->on_actionStitch360_triggered();
    } else {
        enterToolMode(window, ToolMode::ImageSelection);
    }
}

void ToolboxFocal::okClicked(MDIChildWin* window)
{
    Current c = documentOf(window);
    if (!c)
        return;
    const QPointer<MDIChildWin> watched = window;
    const bool multiRow = c.multiRow();
    PanoramaOptions* o = &c.options();
    o->fixedLensGeometry = 0;
    o->fixedVignetting = 0;

    if (!multiRow && isFisheye(o->srBarrelMode)) {
        if (appSettings.stitch.fisheyeModeMessage &&
            showHintBox(content, tr("Hinweis"),
                        tr("Für Fischaugenbilder wird in den kontrollpunkt-gestützten Modus umgeschaltet!")))
            appSettings.stitch.fisheyeModeMessage = false;
        window->convertToMultiRow();
        window->updateTitle();
        if (mainWindow)
            mainWindow->updateWorkflowPanel(0);
        window->invalidateView(6);
        // The conversion built a new document.
        c = documentOf(window);
        if (!c)
            return;
        o = &c.options();
    }

    const auto applyDetection = [&] {
        if (auto* multi = dynamic_cast<PanoramaMultiRow*>(c.panorama))
            multi->setDetectionQuality(o->detectionQuality);
        o->cpOptimize = badCPRemovalBox->isChecked() ? 1 : 0;
    };
    if (c.document->state.stage < 2) {
        if (multiRow)
            applyDetection();
        resumeWorkflow(window);
        if (!watched)
            return;
        if (mainWindow)
            mainWindow->updateWorkflowPanel(0);
        window->invalidateView(6);
    } else {
        if (multiRow) {
            applyDetection();
            c.document->state.stage = 2;
        }
        enterToolMode(window, ToolMode::None);
        if (mainWindow)
            mainWindow->on_actionStitchPartial_triggered();
    }
}

void ToolboxFocal::cancelClicked(MDIChildWin* window)
{
    const Current c = documentOf(window);
    if (!c)
        return;
    const QPointer<MDIChildWin> watched = window;
    if (c.document->state.stage < 2) {
        resumeWorkflow(window);
        if (!watched)
            return;
        if (mainWindow)
            mainWindow->updateWorkflowPanel(0);
        window->invalidateView(6);
    } else if (c.multiRow() && c.document->state.stage >= 5) {
        // An aligned panorama: the tool window has put the options back, so
        // the alignment still fits them and nothing is redone.
        enterToolMode(window, ToolMode::None);
        if (!watched)
            return;
        if (mainWindow)
            mainWindow->updateWorkflowPanel(0);
        window->invalidateView(6);
    } else {
        enterToolMode(window, ToolMode::None);
        if (mainWindow)
            mainWindow->on_actionStitchPartial_triggered();
    }
}

// ---- Focal length and camera -----------------------------------------------------

void ToolboxFocal::estEditValueChanged(int value)
{
    if (const Current c = currentFocalDocument())
        c.options().layout.focalRange = value;
}

void ToolboxFocal::setFocalModes(int mode)
{
    const Current c = currentFocalDocument();
    if (!c || loading)
        return;
    c.options().layout.focalSearch = mode;
    c.options().focalMode = mode;
    updateHostNavigation();
}

void ToolboxFocal::takeEstimatedMode()
{
    focLenEsRadioClicked();
    // The mode box shows the estimated mode even while the panel is not the
    // tool window's current one (a stitch command asks first), so that
    // taking its row keeps the mode just set.
    if (const Current c = currentFocalDocument()) {
        const QSignalBlocker quiet(focalLengthMode);
        focalLengthMode->setCurrentIndex(comboRow(focalLengthMode, c.options().layout.focalSearch));
    }
    focalLengthModeIndexChanged(focalLengthMode->currentIndex());
}

void ToolboxFocal::focalLengthModeIndexChanged(int)
{
    setFocalModes(focalLengthMode->currentIndex());
}

void ToolboxFocal::focLenUnRadioClicked()
{
    setFocalModes(0);
}

void ToolboxFocal::focLenEsRadioClicked()
{
    setFocalModes(1);
}

void ToolboxFocal::focLenExRadioClicked()
{
    setFocalModes(2);
}

void ToolboxFocal::filmWidthValueChanged(double value)
{
    if (const Current c = currentFocalDocument()) {
        c.options().layout.filmWidth = value;
        placeByGridAgain(host, c);
    }
}

void ToolboxFocal::filmHeightValueChanged(double value)
{
    if (const Current c = currentFocalDocument()) {
        c.options().layout.filmHeight = value;
        placeByGridAgain(host, c);
    }
}

void ToolboxFocal::exifButtonClicked()
{
    const Current c = currentFocalDocument();
    if (!c || loading)
        return;
    PanoramaOptions& o = c.options();
    const PanoramaMetadata& m = c.metadata();
    if (m.focalLength35mm == 0.0) {
        o.layout.useExif = 0;
        updateHostNavigation();
        return;
    }
    const bool checked = exifButton->isChecked();
    o.layout.useExif = checked ? 1 : 0;
    if (checked) {
        takeEstimatedMode();
        takeExifFocalLength(o, m);
        o.layout.focalRange = exifFocalRange(o.focalLength, c.multiRow());
    }
    updateHostNavigation();
    placeByGridAgain(host, c);
    if (checked && !appSettings.askForExifFL && !appSettings.useExifFocalLength) {
        appSettings.askForExifFL = true;
        if (askYesNo(content, QMessageBox::Question, tr("Frage"),
                     tr("Soll diese Auswahl künftig immer voreingestellt sein?")) == QMessageBox::Yes)
            appSettings.useExifFocalLength = true;
    }
}

void ToolboxFocal::converterBoxClicked()
{
    const Current c = currentFocalDocument();
    if (!c)
        return;
    PanoramaOptions& o = c.options();
    o.layout.useConverter = converterBox->isChecked() ? 1 : 0;
    if (o.layout.useExif)
        takeExifFocalLength(o, c.metadata());
    updateHostNavigation();
    placeByGridAgain(host, c);
}

void ToolboxFocal::converterEditValueChanged(double value)
{
    const Current c = currentFocalDocument();
    if (!c || loading)
        return;
    PanoramaOptions& o = c.options();
    o.layout.converterFactor = static_cast<int16_t>(static_cast<uint16_t>(value * 1000.0 + 0.5));
    if (o.layout.useExif)
        takeExifFocalLength(o, c.metadata());
    focalLength->setValue(finiteOr(o.focalLength, 35.0));
    if (!c.panorama->images.empty())
        updateHfovLabel();
    placeByGridAgain(host, c);
}

void ToolboxFocal::focalLengthValueChanged(double value)
{
    const Current c = currentFocalDocument();
    if (!c || loading)
        return;
    PanoramaOptions& o = c.options();
    o.focalLength = value;
    // A typed focal length overrides the Exif one.
    if (!sameFocalLength(o.focalLength, o, c.metadata()))
        o.layout.useExif = 0;
    if (appSettings.stitch.autoStrongDistortion) {
        if (o.focalLength <= kFisheyeFocal) {
            if (!c.document->state.focalChanged) {
                c.lensKind() = o.focalLength <= kCircularFocal ? 4 : 3;
                updateHostNavigation();
            }
        } else {
            c.lensKind() = 1;
            updateHostNavigation();
        }
    }
    if (!c.panorama->images.empty())
        updateHfovLabel();
    placeByGridAgain(host, c);
}

void ToolboxFocal::camTypeBoxIndexChanged(int)
{
    const Current c = currentFocalDocument();
    if (!c || loading)
        return;
    PanoramaOptions& o = c.options();
    LayoutGroup& layout = o.layout;
    layout.focalType = camTypeBox->currentIndex();
    if (layout.focalType == 0 && layout.useExif) {
        takeEstimatedMode();
        layout.focalRange = 10;
        takeExifFocalLength(o, c.metadata());
    }
    if (layout.focalType == 5) {
        layout.filmWidth = 36.0;
        layout.filmHeight = 24.0;
    } else if (layout.focalType >= 0 && layout.focalType < 5) {
        applyFilmType(layout);
    }
    updateHostNavigation();
    placeByGridAgain(host, c);
}

void ToolboxFocal::exifButtonToggled(bool checked)
{
    exifButton->setIcon(exifButton->isEnabled() && checked ? exifOnIcon : exifOffIcon);
}

void ToolboxFocal::updateHfovLabel()
{
    const Current c = currentFocalDocument();
    if (!c || c.panorama->images.empty())
        return;
    const PanoramaOptions& o = c.options();
    const InputImage& first = *c.panorama->images[0];
    const PanoImage* image = first.workImage ? first.workImage.get() : first.image.get();
    const int32_t w = image ? image->width : 0;
    const int32_t h = image ? image->height : 0;
    int32_t kind = c.lensKind();
    if (kind == 128)
        kind = 1;
    const double fov = fieldOfViewFromFocal(o.focalLength, o.layout.filmWidth, o.layout.filmHeight, w, h, kind);
    const QByteArray format = tr("( HFoV: %.2f° )").toUtf8();
    char buffer[256];
    if (sprintfC(buffer, sizeof buffer, format.constData(), fov) >= 0)
        hfovLabel1->setText(QString::fromUtf8(buffer));
}

QString ToolboxFocal::shortenedToFit(const QString& name, const QFontMetrics& metrics, int width)
{
    QString text = name;
    while (metrics.horizontalAdvance(text) > width && text.size() > 4) {
        text.chop(1);
        if (text.size() > 2)
            text.replace(text.size() - 2, 2, QStringLiteral(".."));
    }
    return text;
}

void ToolboxFocal::focalInfoText()
{
    const Current c = currentFocalDocument();
    if (!c)
        return;
    PanoramaOptions& o = c.options();
    LayoutGroup& layout = o.layout;
    const PanoramaMetadata& m = c.metadata();
    if (m.focalLength35mm != 0.0 && !m.cameraDbModel.empty()) {
        if (layout.focalType == 1)
            layout.focalType = 0;
        camLabel1->setText(latin1Text(tr("Kamera: %s %s"), m.cameraDbMaker.c_str(), m.cameraDbModel.c_str()));
        camLabel2->setText(latin1Text(tr("Brennweite: %.2fmm ( = %.2fmm im KB-Format)"), m.focalLengthMm,
                                      m.focalLength35mm));
    } else if (!m.exifModel.empty() || !m.exifMake.empty() || m.focalLengthMm != 0.0) {
        if (layout.focalType == 1)
            layout.focalType = 0;
        if (m.focalLengthMm != 0.0 && m.focalLength35mm != 0.0) {
            camLabel2->setText(latin1Text(tr("Brennweite: %.2fmm ( = %.2fmm im 35mm-Format)"), m.focalLengthMm,
                                          m.focalLength35mm));
            layout.useExif = 1;
        } else if (m.focalLengthMm != 0.0) {
            camLabel2->setText(latin1Text(tr("Brennweite: %.2fmm ( = ?? im 35mm-Format)"), m.focalLengthMm));
            layout.useExif = 0;
        } else {
            camLabel2->clear();
            layout.useExif = 0;
        }
        const QFontMetrics metrics(camLabel1->font());
        const QByteArray make =
            shortenedToFit(QString::fromLatin1(m.exifMake.c_str()), metrics, kCameraNameWidth).toLatin1();
        const QByteArray model =
            shortenedToFit(QString::fromLatin1(m.exifModel.c_str()), metrics, kCameraNameWidth).toLatin1();
        // Photos that name no camera may still give their focal length.
        if (m.exifMake.empty() && m.exifModel.empty())
            camLabel1->setText(tr("Unbekannte Kamera"));
        else
            camLabel1->setText(latin1Text(tr("Unbekannte Kamera: %s; %s"), make.constData(), model.constData()));
    } else {
        camLabel1->setText(tr("Keine EXIF-Information"));
        camLabel2->clear();
        layout.useExif = 0;
    }
    exifButton->setChecked(layout.focalType == 0 && layout.useExif);
    exifButtonClicked();
}

void ToolboxFocal::defineButtonClicked()
{
    const Current c = currentFocalDocument();
    if (!c)
        return;
    PanoramaMetadata& m = c.metadata();
    CameraDatabase* database = globalCameraDatabase();
    if (!database || m.exifMake.empty() || m.exifModel.empty() || !m.cameraDbMaker.empty() ||
        m.focalLengthMm == 0.0)
        return;
    const int32_t found = database->indexOf(m.exifMake, m.exifModel);
    CameraDatabaseEntry entry;
    if (found >= 0) {
        entry = database->entries[size_t(found)];
    } else {
        entry.maker = entry.exifMake = m.exifMake;
        entry.model = entry.exifModel = m.exifModel;
        entry.cropFactor = 1.0;
    }
    auto* dialog = new CamEditDialog(content);
    dialog->entry = entry;
    if (runModal(*dialog) == QDialog::Accepted) {
        if (found >= 0 && size_t(found) < database->entries.size())
            database->entries[size_t(found)] = dialog->entry;
        else
            database->entries.push_back(dialog->entry);
        database->invalidateCache();
        // The settings folder's copy only: the program folder's list is the
        // installation's, shared by every user and often read-only; the next
        // start reads both.
        if (!database->userPath.empty())
            database->save(database->userPath);
        PanoramaBase& panorama = *c.panorama;
        m.readCamera(panorama.cameraExif());
        focalInfoText();
        updateHostNavigation();
    }
    delete dialog;
}

// ---- Lens, projection, horizon, detection ----------------------------------------

void ToolboxFocal::lensComboIndexChanged(int index)
{
    const Current c = currentFocalDocument();
    if (!c || loading)
        return;
    int32_t& kind = c.lensKind();
    const int32_t old = kind;
    kind = index;
    const bool fisheyeSwitch = (old == 3 && index == 4) || (old == 4 && index == 3);
    if (old <= 2 && index <= 2)
        return;
    if ((old <= 2 && index > 2) || fisheyeSwitch) {
        c.options().layout.converterFactor = 1000;
        c.document->state.focalChanged = true;
        updateHostNavigation();
        c.window->invalidateView(6);
    } else if (old > 2 && index <= 2) {
        updateHostNavigation();
        c.window->invalidateView(6);
    }
    placeByGridAgain(host, c);
}

void ToolboxFocal::vignettingBoxClicked()
{
    if (const Current c = currentFocalDocument())
        c.falloffMode() = vignettingBox->isChecked() ? 1 : 0;
}

void ToolboxFocal::projComboBoxIndexChanged(int index)
{
    const Current c = currentFocalDocument();
    if (!c)
        return;
    c.options().layout.spherical = index == 1 ? 1 : 0;
    const QString tip = index == 1 ? tr("Panorama wird auf eine Kugelform projiziert")
                                   : tr("Panorama wird auf eine Zylinderform projiziert");
    projComboBox->setToolTip(tip);
    projComboBox->setStatusTip(tip);
}

void ToolboxFocal::horizonEditValueChanged(int value)
{
    const Current c = currentFocalDocument();
    if (!c || loading)
        return;
    c.options().layout.angleParameter = (100 - value) * 0.01;
    c.window->invalidateView(6);
}

void ToolboxFocal::detectionBoxIndexChanged(int index)
{
    if (const Current c = currentFocalDocument())
        c.options().detectionQuality = index;
}

void ToolboxFocal::badCPRemovalBoxClicked()
{
    if (const Current c = currentFocalDocument())
        c.options().cpOptimize = badCPRemovalBox->isChecked() ? 1 : 0;
}

void ToolboxFocal::metaDataAlignBoxClicked()
{
    const Current c = currentFocalDocument();
    if (!c || !c.multiRow())
        return;
    c.panorama->gridAlign.setUseOrientationMetadata(metaDataAlignBox->isChecked());
    updateHostNavigation();
}

void ToolboxFocal::cropImgButtonClicked()
{
    const Current c = currentFocalDocument();
    if (!c)
        return;
    auto* dialog = new CropDialog(content, c.panorama);
    if (mainWindow) {
        dialog->move(mainWindow->pos());
        dialog->resize(mainWindow->size());
        if (mainWindow->isMaximized())
            dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    }
    if (runModal(*dialog) != QDialog::Accepted)
        dialog->restoreSavedCircles();
    delete dialog;
}

void ToolboxFocal::gridAlignButtonClicked()
{
    const Current c = currentFocalDocument();
    if (!c || !host || content->window() != host)
        return;
    gridRequested = true;
    host->showTool(host->toolType, host->toolKind);
}

} // namespace vdr
