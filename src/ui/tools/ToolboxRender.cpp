#include "ui/tools/ToolboxRender.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "app/AppSettings.h"
#include "image/Helpers.h"
#include "image/PixelTypes.h"
#include "interpolation/AutoCrop.h"
#include "interpolation/InterpolationKernelTable.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/UiCallbacks.h"
#include "ui/export/WebExport.h"
#include "ui/tools/KeptRender.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/SvgIconEngine.h"
#include "ui/widgets/SvgIconTable.h"
#include "view/MouseHandlers.h"
#include "view/ViewState.h"
#include "ui/tools/ToolboxRenderDocument.h"

namespace vdr {

ToolboxRender::Neighbours ToolboxRender::neighbours = ToolboxRender::defaultNeighbours();

ToolboxRender::Neighbours ToolboxRender::defaultNeighbours()
{
    Neighbours n;
    n.prepareOutputs = &BatchRenderer::prepareOutputs;
    n.saveOutputs = [](ProjectDocument& document, int width, int height, const BatchRenderer::FormatCheck& check,
                       const BatchRenderer::RenderStateReport& report, bool quiet, bool skipExisting) {
        return BatchRenderer::saveOutputs(document, width, height, check, report, quiet, skipExisting);
    };
    n.openBatchRenderer = &vdr::openBatchRenderer;
    n.fillExportParams = &vdr::fillExportParams;
    n.autoCrop = &computeAutoCrop;
    return n;
}

int internalRenderLimit()
{
    return std::max(1000, appSettings.images.maxInternalRenderSize);
}

namespace renderpanel {

Current current()
{
    Current c;
    c.window = mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
    c.document = c.window ? c.window->document() : nullptr;
    c.panorama = c.document ? c.document->panorama.get() : nullptr;
    if (!c.panorama)
        c.document = nullptr;
    return c;
}

PanoramaMultiRow* multiRowOf(PanoramaBase* panorama)
{
    return panorama && panorama->kind == kPanoramaMultiRow ? static_cast<PanoramaMultiRow*>(panorama) : nullptr;
}

singlerow::PanoramaSingleRow* singleRowOf(PanoramaBase* panorama)
{
    return panorama && panorama->kind != kPanoramaMultiRow ? static_cast<singlerow::PanoramaSingleRow*>(panorama)
                                                           : nullptr;
}

void fullOutputSize(PanoramaBase& panorama, int& width, int& height)
{
    const double scale = panorama.options->outputScale;
    panorama.options->outputScale = 1.0;
    width = height = 0;
    panorama.outputSize(width, height);
    panorama.options->outputScale = scale;
}

} // namespace renderpanel

using namespace renderpanel;

namespace {

// Item texts of the aspect-ratio box with the ratio each stands for (0: no
// ratio of its own).
struct AspectItem {
    const char* text;
    double ratio;
};
const AspectItem kAspectItems[] = {
    {QT_TRANSLATE_NOOP("vdr::ToolboxRender", "aktuell"), 0.0},
    {QT_TRANSLATE_NOOP("vdr::ToolboxRender", "maximale Überdeckung"), 0.0},
    {"2:1", 2.0},
    {"3:1", 3.0},
    {"4:1", 4.0},
    {"5:1", 5.0},
    {"6:1", 6.0},
    {"7:1", 7.0},
    {"8:1", 8.0},
    {"9:1", 9.0},
    {"10:1", 10.0},
    {"1:10", 0.1},
    {"1:9", 1.0 / 9.0},
    {"1:8", 0.125},
    {"1:7", 1.0 / 7.0},
    {"1:6", 1.0 / 6.0},
    {"1:5", 0.2},
    {"1:4", 0.25},
    {"1:3", 1.0 / 3.0},
    {"1:2", 0.5},
    {"1:1", 1.0},
};

constexpr double kDegree = 0.017453292519943295;

QIcon paletteIcon(const char* name)
{
    return QIcon(new SvgIconEngine(QStringLiteral(":/svgs/duotoneSvgs/") + QLatin1String(name), true, -1, -1));
}

void setBold(QComboBox* box, int index)
{
    QFont font = box->font();
    font.setBold(true);
    box->setItemData(index, font, Qt::FontRole);
}

} // namespace

ToolboxRender::ToolboxRender(ToolboxDialog* hostWindow)
    : ToolboxBase(hostWindow), form(std::make_unique<Ui::renderWidget>()), content(new QWidget(hostWindow))
{
    content->hide();
    form->setupUi(content);

    const QIcon save = svgIconById(4);
    for (QPushButton* button : {form->renderSaveImgButton, form->renderSaveHdrImgButton, form->renderSaveFlashButton})
        button->setIcon(save);
    form->resetFOVButton->setIcon(paletteIcon("reset.svg"));
    form->resetFOVButton->setIconSize(QSize(18, 18));
    form->resetFOVButton->setProperty("dark", false);
    form->editSwitchButton->setIcon(paletteIcon("leftBack.svg"));
    form->editSwitchButton->setIconSize(QSize(20, 20));
    form->batchRenderButton->setIcon(paletteIcon("addToStack.svg"));
    form->batchRenderButton->setIconSize(QSize(20, 20));
    form->batchRenderButton->setText(QStringLiteral("  ") + form->batchRenderButton->text());

    // A section that opens or closes resizes the panel and the window; the
    // options section may grow the window past the main window's bottom.
    auto refit = [this](int) {
        content->adjustSize();
        if (host)
            host->adjustSize();
    };
    auto refitOnScreen = [this](int) { fitAndKeepOnScreen(); };
    form->renderSizeAccordion->setContentWidget(form->renderSizeWidget, false, true, refit);
    form->renderSaveAccordion->setContentWidget(form->renderSaveWidget, false, true, refit);
    form->renderOptionsAccordion->setContentWidget(form->renderOptionsWidget, true, true, refitOnScreen);

    for (const AspectItem& item : kAspectItems) {
        const bool translated = item.ratio == 0.0;
        form->aspectRatioBox->addItem(translated ? tr(item.text) : QString::fromLatin1(item.text),
                                      translated ? QVariant() : QVariant(item.ratio));
    }
    setBold(form->aspectRatioBox, 0);
    form->sizeInfoLabel->setStyleSheet(QStringLiteral(
        "QLabel { border-radius: 3px; padding: 1px; margin: 4px; border-width: 1px; border-style: solid; "
        "border-color: #f7e38a; background-color: #fff0ac; color: #3a3109; font-weight: normal; }"));

    connect(form->aspectRatioBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxRender::aspectRatioBoxChanged);
    connect(form->cropProjectionBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxRender::cropProjectionBoxIndexChanged);
    connect(form->completionBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxRender::completionBoxIndexChanged);
    connect(form->equirectangularButton, &QPushButton::clicked, this, &ToolboxRender::equirectangularButtonClicked);
    connect(form->resetFOVButton, &QPushButton::clicked, this, &ToolboxRender::resetFOVButtonClicked);
    connect(form->cropSizeBar, &QSlider::valueChanged, this, &ToolboxRender::cropSizeBarValueChanged);
    connect(form->cropSizeEdit, qOverload<int>(&QSpinBox::valueChanged), this,
            &ToolboxRender::cropSizeEditValueChanged);
    connect(form->completionColorButton, &QPushButton::clicked, this, &ToolboxRender::completionColorButtonClicked);
    connect(form->pixelXEdit, qOverload<int>(&QSpinBox::valueChanged), this, &ToolboxRender::pixelXEditValueChanged);
    connect(form->pixelYEdit, qOverload<int>(&QSpinBox::valueChanged), this, &ToolboxRender::pixelYEditValueChanged);
    connect(form->renderSaveImgButton, &QPushButton::clicked, this, &ToolboxRender::renderSaveImgButtonClicked);
    connect(form->renderSaveHdrImgButton, &QPushButton::clicked, this,
            &ToolboxRender::renderSaveHdrImgButtonClicked);
    connect(form->renderSaveFlashButton, &QPushButton::clicked, this, &ToolboxRender::renderSaveFlashButtonClicked);
    connect(form->enableTonemappingBox, &QCheckBox::stateChanged, this,
            &ToolboxRender::enableTonemappingBox_stateChanged);
    connect(form->batchRenderButton, &QPushButton::toggled, this, &ToolboxRender::batchRenderButton_toggled);
    connect(form->actionHDR, &QAction::triggered, this, &ToolboxRender::actionHDR_triggered);

    form->actionHDR->setText(tr("HDR..."));
    editModesMenu = new QMenu(content);
    if (mainWindow && mainWindow->ui) {
        const Ui::KorvaneQTClass& m = *mainWindow->ui;
        for (QAction* action : {m.actionEditFocal, m.actionEditMask, m.actionEditKeyPoints, m.actionEditImgAlignment,
                                m.actionEditDetails, m.actionEditBlendings, m.actionEditExposure,
                                m.actionEditMRHorizon, m.actionInsertGraphics})
            if (action)
                editModesMenu->addAction(action);
    }
    editModesMenu->addAction(form->actionHDR);
    connect(editModesMenu, &QMenu::aboutToShow, this, &ToolboxRender::editModesButtonMenu_aboutToShow);
    form->editSwitchButton->setMenu(editModesMenu);

    for (QLineEdit* field : {form->imgFileName, form->hdrImgFileName, form->flashFileName})
        field->installEventFilter(this);
    for (QSpinBox* edit : {form->pixelXEdit, form->pixelYEdit, form->cropSizeEdit})
        edit->installEventFilter(this);
    batchIcon = form->batchRenderButton->icon();
    batchIconActive = paletteIcon("addToStackActive.svg");
}

ToolboxRender::~ToolboxRender()
{
    delete content;
}

QWidget* ToolboxRender::panelWidget()
{
    return content;
}

bool ToolboxRender::isImportedHdrPanorama(ProjectDocument* document)
{
    PanoramaBase* panorama = document ? document->panorama.get() : nullptr;
    if (!panorama || panorama->kind == kPanoramaMultiRow || !panorama->isPanoramaAngleSet() ||
        panorama->images.empty())
        return false;
    const InputImage* first = panorama->images[0];
    return first && first->image && isFloatPixelType(int32_t(first->image->getPixelType()));
}

void ToolboxRender::loadFromCurrent(ProjectDocument* document)
{
    PanoramaBase* panorama = document ? document->panorama.get() : nullptr;
    if (!panorama || !current().document)
        return;
    PanoramaMultiRow* multi = multiRowOf(panorama);
    const bool hdr = isImportedHdrPanorama(document);
    if (multi) {
        const QSignalBlocker block(form->cropProjectionBox);
        form->cropProjectionBox->setCurrentIndex(multi->spherical ? 0 : 1);
        form->equirectangularButton->setVisible(multi->spherical);
    } else {
        form->equirectangularButton->hide();
    }
    form->projectionContainer->setVisible(multi != nullptr);
    form->blendContainer->setVisible(multi != nullptr);
    form->aspectRatioContainer->setVisible(multi != nullptr);
    form->tonemappingContainer->setVisible(hdr);

    updateScaleControls();
    updatePixelEdits();

    const RenderOutputSettings& outputs = document->outputSettings;
    form->imgFileName->setText(QString::fromStdWString(outputs.imagePath));
    form->hdrImgFileName->setText(QString::fromStdWString(outputs.hdrImagePath));
    form->flashFileName->setText(QString::fromStdWString(outputs.html5Path));

    // The batch state is the document's: the button takes it before the
    // output display copies the button back, or the button left by the
    // previous document would overwrite this one's flag.
    {
        const QSignalBlocker block(form->batchRenderButton);
        form->batchRenderButton->setChecked(document->batchRender);
    }
    batchRenderButton_toggled(document->batchRender);
    updateOutputInfo();
}

void ToolboxRender::keepRenderedResult(MDIChildWin& window)
{
    keptRender = keepRender(window);
}

void ToolboxRender::dropKeptRender()
{
    keptRender.reset();
}

void ToolboxRender::onShow()
{
    // A render kept for this visit is marked; one kept for an earlier
    // visit is stale.
    if (keptRender) {
        if (keptRender->shown)
            keptRender.reset();
        else
            keptRender->shown = true;
    }
    const Current c = current();
    if (!c.document)
        return;
    updateControls(false, false);
    const bool hdr = isImportedHdrPanorama(c.document);
    if (hdr) {
        savedToneMapping = c.document->options.hdrMode;
        {
            const QSignalBlocker block(form->enableTonemappingBox);
            form->enableTonemappingBox->setChecked(appSettings.hdr.tonemapperOnImportedHDR);
        }
        enableTonemappingBox_stateChanged(form->enableTonemappingBox->checkState());
    }
    const bool hdrRow = c.panorama->kind == kPanoramaMultiRow || hdr;
    form->saveHdrImgContainer->setVisible(hdrRow);
    form->hdrImgFileName->setVisible(hdrRow);
    form->renderSaveHdrImgButton->setVisible(hdrRow);
    savedOutputSettings = c.document->outputSettings;
    form->imgFileName->clear();
    form->hdrImgFileName->clear();
    form->flashFileName->clear();
    setBold(form->interpolationBox, 1);
}

void ToolboxRender::onHide()
{
    if (host)
        host->resetOkButton();
    // Left without Cancel: the tool's road stands.
    if (keptRender && keptRender->shown)
        keptRender.reset();
}

void ToolboxRender::applyToneMapping(int mode)
{
    const Current c = current();
    if (!c.document)
        return;
    c.document->options.hdrMode = mode;
    c.panorama->tonemap.update();
}

void ToolboxRender::cancelClicked(MDIChildWin* window)
{
    ProjectDocument* document = window ? window->document() : nullptr;
    if (!document || !document->panorama)
        return;
    if (isImportedHdrPanorama(document)) {
        document->options.hdrMode = savedToneMapping;
        document->panorama->tonemap.update();
    }
    document->outputSettings = savedOutputSettings;
    // The panorama rendered before the visit comes back as it was.
    if (keptRender && keptRender->shown)
        putBackRender(*keptRender, *window);
    keptRender.reset();
    window->invalidateView(5);
    if (mainWindow)
        mainWindow->updateWorkflowPanel(0);
    sendPreviewRefreshEvent();
}

void ToolboxRender::resetClicked(MDIChildWin* window)
{
    ProjectDocument* document = window ? window->document() : nullptr;
    PanoramaBase* panorama = document ? document->panorama.get() : nullptr;
    if (!panorama)
        return;
    PanoramaOptions& options = document->options;
    if (isImportedHdrPanorama(document)) {
        const int before = options.hdrMode;
        options.hdrMode = savedToneMapping;
        panorama->tonemap.update();
        if (before != options.hdrMode) {
            window->invalidateView(5);
            sendPreviewRefreshEvent();
        }
    }
    options.cylindricalOutput = 0;
    options.completionColor = int32_t(workAreaColour() & 0xFFFFFFu);
    if (PanoramaMultiRow* multi = multiRowOf(panorama)) {
        multi->spherical = true;
        int32_t w = 0, h = 0;
        multi->canvasSize(w, h);
    }
    panorama->updateBounds(options.layout.fullCircle);
    updateControls(true, true);
    {
        const QSignalBlocker block(form->batchRenderButton);
        form->batchRenderButton->setChecked(false);
    }
    document->batchRender = false;
    document->outputSettings.imagePath.clear();
    document->outputSettings.hdrImagePath.clear();
    document->outputSettings.html5Path.clear();
    loadFromCurrent(document);
}

void ToolboxRender::updateOutputInfo()
{
    const Current c = current();
    if (!c.document)
        return;
    PanoramaBase& panorama = *c.panorama;
    int w = 0, h = 0;
    panorama.outputSize(w, h);
    const double mp = double(w) * double(h) * 0.000001;
    form->renderSizeAccordion->setText(tr("Ausgabegröße:") + QLatin1Char(' ') +
                                       formatC(tr("%.2f Megapixel"), mp));

    const bool batch = form->batchRenderButton->isChecked();
    c.document->batchRender = batch;
    const int limit = internalRenderLimit();
    const int64_t m = int64_t(std::floor(mp));
    if (m > limit || batch) {
        form->sizeInfoLabel->setVisible(m > limit);
        form->sizeInfoLabel->setText(
            formatC(tr("Größen über %d Megapixel können nur direkt auf Festplatte ausgegeben werden!"), limit));
        form->renderSaveAccordion->setText(batch ? tr("Ausgabe - in Batch-Renderer") : tr("Ausgabe - auf Datenträger"));
        const bool wasHidden = form->renderSaveWidget->isHidden();
        form->renderSaveWidget->show();
        form->renderSaveAccordion->show();
        if (wasHidden)
            fitAndKeepOnScreen();
    } else {
        form->sizeInfoLabel->hide();
        form->renderSaveWidget->hide();
        form->renderSaveAccordion->hide();
    }

    if (panorama.kind == kPanoramaPlanar) {
        form->cropFovInfo->hide();
    } else {
        double pan = 0.0, tilt = 0.0;
        if (PanoramaMultiRow* multi = multiRowOf(&panorama)) {
            pan = multi->panoramaRange.extent[1] - multi->panoramaRange.extent[0];
            tilt = multi->panoramaRange.extent[3] - multi->panoramaRange.extent[2];
        } else {
            panorama.updateAngleRange(5);
            pan = panorama.angleRange.extent[1] - panorama.angleRange.extent[0];
            tilt = panorama.angleRange.extent[3] - panorama.angleRange.extent[2];
        }
        form->cropFovInfo->show();
        form->cropFovInfo->setText(formatC(tr("Sichtfeld: %.1f° x %.1f°"), pan, tilt));

        const QSignalBlocker block(form->aspectRatioBox);
        w = h = 0;
        panorama.outputSize(w, h);
        QString ratio;
        if (w > 0 && h > 0)
            ratio = w >= h ? formatC(QStringLiteral("%.1f:%.1f"), double(w) / double(h), 1.0)
                           : formatC(QStringLiteral("%.1f:%.1f"), 1.0, double(h) / double(w));
        form->aspectRatioBox->setItemText(0, ratio);
        form->aspectRatioBox->setCurrentIndex(0);
    }

    if (host) {
        const RenderOutputSettings& outputs = c.document->outputSettings;
        const bool anyPath = !outputs.imagePath.empty() || !outputs.hdrImagePath.empty() || !outputs.html5Path.empty();
        host->OkButton->setEnabled(form->renderSaveWidget->isHidden() || anyPath);
        host->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void ToolboxRender::fitAndKeepOnScreen()
{
    content->adjustSize();
    if (host)
        host->adjustSize();
    keepOnScreen();
}

void ToolboxRender::keepOnScreen()
{
    if (host)
        host->keepClearOfMainWindowBottom();
}

void ToolboxRender::batchRenderButton_toggled(bool checked)
{
    const Current c = current();
    if (!c.window)
        return;
    if (c.document)
        c.document->batchRender = checked;
    form->batchRenderButton->setIcon(checked ? batchIconActive : batchIcon);
    if (host) {
        host->OkButton->setText(checked ? tr("Hinzufügen") : tr("Berechnen"));
        const QString tip = checked ? tr("Panorama für spätere Berechnung zur Warteschlange des Batch-Renderers "
                                         "hinzufügen")
                                    : tr("Panorama jetzt in voller Qualität berechnen");
        host->OkButton->setToolTip(tip);
        host->OkButton->setStatusTip(tip);
    }
    updateOutputInfo();
    updatePixelEdits();
}

void ToolboxRender::enableTonemappingBox_stateChanged(int)
{
    const Current c = current();
    if (!c.document || !isImportedHdrPanorama(c.document))
        return;
    const int mode = form->enableTonemappingBox->isChecked() ? 2 : 0;
    if (mode == c.document->options.hdrMode)
        return;
    applyToneMapping(mode);
    c.window->invalidateView(5);
    sendPreviewRefreshEvent();
}

void ToolboxRender::completionBoxIndexChanged(int)
{
    form->completionColorButton->setEnabled(form->completionBox->currentIndex() == 0);
}

void ToolboxRender::completionColorButtonClicked()
{
    const Current c = current();
    if (!c.window)
        return;
    if (c.window->mouseHandler) {
        RepaintRect none;
        c.window->mouseHandler->focusOut(none);
    }
    const QColor initial = QColor::fromRgb(QRgb(0xFF000000u | uint32_t(completionColor)));
    const QColor chosen = QColorDialog::getColor(initial, content, QString(), QColorDialog::ColorDialogOptions());
    if (!chosen.isValid())
        return;
    completionColor = chosen.red() * 65536 + chosen.green() * 256 + chosen.blue();
    setColourButtonIcon(form->completionColorButton, chosen);
}

void ToolboxRender::editModesButtonMenu_aboutToShow()
{
    const Current c = current();
    if (!c.document || !mainWindow || !mainWindow->ui)
        return;
    mainWindow->on_menuBearbeiten_aboutToHide();
    PanoramaBase& panorama = *c.panorama;
    const int mode = panorama.kind;
    const int i = int(panorama.images.size());
    int n = i;
    if (mode == kPanoramaMultiRow) {
        int32_t stacks = 0, largest = 0;
        std::vector<std::vector<int32_t>> lists;
        if (panorama.images.stackLists(panorama.images, &panorama.gridAlign, stacks, lists, largest))
            n = int(lists.size());
    }
    const bool imported = panorama.isPanoramaAngleSet();
    const Ui::KorvaneQTClass& m = *mainWindow->ui;
    m.actionEditFocal->setVisible(mode != kPanoramaPlanar && n > 1);
    m.actionEditMask->setVisible(i > 1);
    m.actionEditKeyPoints->setVisible(mode == kPanoramaMultiRow && i > 1);
    m.actionEditImgAlignment->setVisible(n > 1);
    m.actionEditDetails->setVisible(mode == kPanoramaSingleRow && n > 1);
    m.actionEditBlendings->setVisible(mode != kPanoramaMultiRow && n > 1);
    m.actionEditExposure->setVisible(true);
    m.actionEditMRHorizon->setVisible(mode == kPanoramaMultiRow || (imported && mode != kPanoramaPlanar));
    m.actionInsertGraphics->setVisible(true);
    form->actionHDR->setVisible(mode == kPanoramaMultiRow || isImportedHdrPanorama(c.document));
}

void ToolboxRender::actionHDR_triggered()
{
    if (!current().window || !mainWindow)
        return;
    // The HDR tool goes on from what the render tool left.
    keptRender.reset();
    if (host && host->isVisible())
        host->CancelButton->click();
    mainWindow->on_actionHDRTonemapping_triggered();
}

bool ToolboxRender::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a size field takes the typed value; passed on, it would
    // press the tool window's default button and start the render.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* edit = qobject_cast<QSpinBox*>(watched);
        if (edit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            edit->interpretText();
            edit->selectAll();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == form->imgFileName)
            saveRenderedImage(tSaveDialogInitState::imageFormatUnfit);
        else if (watched == form->hdrImgFileName)
            saveRenderedImage(tSaveDialogInitState::hdrFormatUnfit);
        else if (watched == form->flashFileName)
            renderSaveFlashButtonClicked();
    }
    return false;
}

// ---- Output size and field of view.

void ToolboxRender::updateControls(bool reset, bool proposeSize)
{
    const Current c = current();
    if (!c.document)
        return;
    form->renderSizeAccordion->expand(false);
    {
        const QSignalBlocker block(form->batchRenderButton);
        form->batchRenderButton->setChecked(c.document->batchRender);
    }
    batchRenderButton_toggled(c.document->batchRender);
    updateRenderGeometry(reset, proposeSize);

    const PanoramaOptions& options = c.document->options;
    {
        const QSignalBlocker block(form->interpolationBox);
        form->interpolationBox->setCurrentIndex(interpolationBoxIndexOfMode(options.layout.interpolationMode));
    }
    int blend = options.adaptiveBlending ? 1 : 0;
    if (c.panorama->kind == kPanoramaMultiRow && !c.document->state.orientationApplied) {
        int w = 0, h = 0;
        fullOutputSize(*c.panorama, w, h);
        const int64_t mp = int64_t(w) * int64_t(h) / 1000000;
        blend = int64_t(appSettings.stitch.adaptiveBlendingMP) >= mp ? 1 : 0;
    }
    {
        const QSignalBlocker block(form->blendMethodBox);
        form->blendMethodBox->setCurrentIndex(blend);
    }
    {
        const QSignalBlocker block(form->completionBox);
        form->completionBox->setCurrentIndex(options.fillGaps == 2 ? 1 : 0);
    }
    completionColor = options.completionColor & 0xFFFFFF;
    setColourButtonIcon(form->completionColorButton, QColor::fromRgb(QRgb(0xFF000000u | uint32_t(completionColor))));
    form->completionColorButton->setEnabled(form->completionBox->currentIndex() == 0);
}

void ToolboxRender::updateRenderGeometry(bool reset, bool proposeSize)
{
    const Current c = current();
    if (!c.document)
        return;
    PanoramaBase& panorama = *c.panorama;
    PanoramaOptions& options = c.document->options;
    const PanoramaState& state = c.document->state;
    PanoramaMultiRow* multi = multiRowOf(&panorama);
    singlerow::PanoramaSingleRow* single = singleRowOf(&panorama);

    if (!reset && state.orientationApplied && state.renderedExtentValid && !state.renderStale) {
        const LastRenderRecord& last = state.lastRender;
        if (single) {
            single->outputShift = last.shift;
            for (int k = 0; k < 4; ++k)
                single->cropQuad[k] = {last.cropQuad[2 * k], last.cropQuad[2 * k + 1]};
        }
        if (proposeSize)
            options.outputScale = last.scale;
        options.cylindricalOutput = last.projection;
        if (multi) {
            for (int k = 0; k < 4; ++k)
                multi->panoramaRange.extent[k] = last.range[k];
            multi->spherical = options.cylindricalOutput == 0;
            int32_t w = 0, h = 0;
            multi->canvasSize(w, h);
        }
    } else {
        if (proposeSize) {
            int w = 0, h = 0;
            fullOutputSize(panorama, w, h);
            const double pixels = double(w) * double(h);
            const double wanted = double(std::clamp(appSettings.stitch.proposedRenderSize, 10, 10000)) * 1e6;
            options.outputScale = pixels > wanted ? std::sqrt(wanted / pixels) : 1.0;
        }
        const bool imported = single && panorama.isPanoramaAngleSet();
        if (multi) {
            multi->spherical = true;
            int32_t w = 0, h = 0;
            multi->canvasSize(w, h);
        } else if (imported) {
            panorama.angleRange.extent[0] = 0.0;
            panorama.angleRange.extent[1] = options.layout.fullCircle ? 360.0 : single->panoramaAngle;
        }
        if (!imported)
            options.cylindricalOutput = 0;
    }

    // The percent controls hold whole percents: the exact scale is put back
    // after them, so the size shown next is that of the proposed scale.
    const double s = options.outputScale;
    const int percent = int(s * 100.0);
    form->cropSizeBar->setValue(percent);
    cropSizeBarValueChanged(form->cropSizeBar->value());
    options.outputScale = s;
}

void ToolboxRender::updateScaleControls()
{
    const Current c = current();
    if (!c.document)
        return;
    const int percent = int(c.document->options.outputScale * 100.0);
    const QSignalBlocker blockBar(form->cropSizeBar);
    const QSignalBlocker blockEdit(form->cropSizeEdit);
    form->cropSizeBar->setValue(percent);
    form->cropSizeEdit->setValue(percent);
}

void ToolboxRender::updatePixelEdits()
{
    const Current c = current();
    if (!c.document)
        return;
    int w = 0, h = 0;
    c.panorama->outputSize(w, h);
    const QSignalBlocker blockX(form->pixelXEdit);
    const QSignalBlocker blockY(form->pixelYEdit);
    form->pixelXEdit->setValue(w);
    form->pixelYEdit->setValue(h);
}

void ToolboxRender::cropSizeBarValueChanged(int)
{
    applyPercent(form->cropSizeBar->value());
}

void ToolboxRender::cropSizeEditValueChanged(int)
{
    applyPercent(form->cropSizeEdit->value());
}

void ToolboxRender::applyPercent(int value)
{
    const Current c = current();
    if (!c.document)
        return;
    {
        const QSignalBlocker blockBar(form->cropSizeBar);
        const QSignalBlocker blockEdit(form->cropSizeEdit);
        form->cropSizeBar->setValue(value);
        form->cropSizeEdit->setValue(value);
    }
    c.document->options.outputScale = value * 0.01;
    updateOutputInfo();
    updatePixelEdits();
}

namespace {

// Sets the scale from one typed side (at most the full size) and shows the
// other side at that scale.
void scaleFromSide(PanoramaBase& panorama, QSpinBox* edited, QSpinBox* other, bool width)
{
    PanoramaOptions& options = *panorama.options;
    options.outputScale = 1.0;
    int fullW = 0, fullH = 0;
    panorama.outputSize(fullW, fullH);
    const int full = width ? fullW : fullH;
    double s = full > 0 ? double(edited->value()) / double(full) : 1.0;
    if (s > 1.0) {
        s = 1.0;
        const QSignalBlocker block(edited);
        edited->setValue(full);
    }
    options.outputScale = s;
    int w = 0, h = 0;
    panorama.outputSize(w, h);
    const QSignalBlocker block(other);
    other->setValue(width ? h : w);
}

} // namespace

void ToolboxRender::pixelXEditValueChanged(int)
{
    const Current c = current();
    if (!c.document)
        return;
    scaleFromSide(*c.panorama, form->pixelXEdit, form->pixelYEdit, true);
    updateScaleControls();
    updateOutputInfo();
}

void ToolboxRender::pixelYEditValueChanged(int)
{
    const Current c = current();
    if (!c.document)
        return;
    scaleFromSide(*c.panorama, form->pixelYEdit, form->pixelXEdit, false);
    updateScaleControls();
    updateOutputInfo();
}

void ToolboxRender::equirectangularButtonClicked()
{
    const Current c = current();
    PanoramaMultiRow* multi = multiRowOf(c.panorama);
    if (!c.document || !multi)
        return;
    multi->panoramaRange.extent[0] = 0.0;
    multi->panoramaRange.extent[1] = 360.0;
    multi->panoramaRange.extent[2] = -90.0;
    multi->panoramaRange.extent[3] = 90.0;
    c.window->invalidateView(0);
    updateHostNavigation();
}

void ToolboxRender::resetFOVButtonClicked()
{
    const Current c = current();
    if (!c.document)
        return;
    c.document->options.cylindricalOutput = 0;
    if (PanoramaMultiRow* multi = multiRowOf(c.panorama)) {
        multi->spherical = true;
        int32_t w = 0, h = 0;
        multi->canvasSize(w, h);
    }
    c.panorama->updateBounds(c.document->options.layout.fullCircle);
    updateRenderGeometry(true, false);
    c.window->invalidateView(6);
    updateHostNavigation();
}

void ToolboxRender::cropProjectionBoxIndexChanged(int)
{
    const Current c = current();
    if (!c.document)
        return;
    PanoramaMultiRow* multi = multiRowOf(c.panorama);
    const bool spherical = multi && multi->spherical;
    const int index = form->cropProjectionBox->currentIndex();
    if (index == 0 && !spherical) {
        if (multi)
            multi->spherical = true;
    } else if (index == 1 && spherical) {
        multi->spherical = false;
    } else {
        return;
    }
    int32_t w = 0, h = 0;
    c.panorama->canvasSize(w, h);
    if (c.window->viewState)
        c.window->viewState->updateScrollRange();
    c.window->invalidateView(2);
    updateHostNavigation();
}

void ToolboxRender::aspectRatioBoxChanged(int)
{
    const Current c = current();
    if (!c.document)
        return;
    const int index = form->aspectRatioBox->currentIndex();
    if (index <= 0)
        return;
    if (index == 1) {
        if (!form->cropProjectionBox->isHidden()) {
            const int projection = form->cropProjectionBox->currentIndex();
            resetFOVButtonClicked();
            if (projection == 1)
                form->cropProjectionBox->setCurrentIndex(1);
        } else {
            resetFOVButtonClicked();
        }
        return;
    }
    const double a = form->aspectRatioBox->itemData(index).toDouble();
    PanoramaMultiRow* multi = multiRowOf(c.panorama);
    if (a == 0.0 || !multi)
        return;

    const double limit = c.document->options.cylindricalOutput != 0 ? 70.0 : 90.0;
    PanoramaBounds crop;
    crop.yawMin = 0.0;
    crop.yawMax = 360.0;
    crop.pitchMin = -limit;
    crop.pitchMax = limit;
    const InputImages& images = multi->selectedImages.empty() ? multi->images : multi->selectedImages;
    if (neighbours.autoCrop)
        neighbours.autoCrop(images, crop, c.document->options.cylindricalOutput, multi->colorManagement.get());

    const double t0 = std::clamp(crop.pitchMin, -70.0, 70.0) * kDegree;
    const double t1 = std::clamp(crop.pitchMax, -70.0, 70.0) * kDegree;
    const double width = (crop.yawMax - crop.yawMin) * kDegree;
    const double height =
        multi->spherical ? (crop.pitchMax - crop.pitchMin) * kDegree : std::tan(t1) - std::tan(t0);
    if (width != 0.0 && height != 0.0) {
        const double r = width / height;
        tFOVSection& range = multi->panoramaRange;
        if (a > r) {
            const double v = r / a;
            double tiltMin = 0.0, tiltMax = 0.0;
            if (multi->spherical) {
                const double centre = crop.pitchMin + (crop.pitchMax - crop.pitchMin) / 2.0;
                const double half = v * (crop.pitchMax - crop.pitchMin) / 2.0;
                tiltMin = centre - half;
                tiltMax = centre + half;
            } else {
                const double b = std::tan(t0 + (t1 - t0) / 2.0);
                const double lower = std::tan(t0);
                const double upper = std::tan(t1);
                tiltMin = std::atan(b - v * (b - lower)) / kDegree;
                tiltMax = std::atan(b + v * (upper - b)) / kDegree;
            }
            range.extent[0] = crop.yawMin;
            range.extent[1] = crop.yawMax;
            range.extent[2] = tiltMin;
            range.extent[3] = tiltMax;
        } else if (a < r) {
            const double centre = crop.yawMin + (crop.yawMax - crop.yawMin) / 2.0;
            const double half = (a / r) * (crop.yawMax - crop.yawMin) / 2.0;
            range.extent[0] = centre - half;
            range.extent[1] = centre + half;
            range.extent[2] = crop.pitchMin;
            range.extent[3] = crop.pitchMax;
        }
    }
    updateOutputInfo();
    updatePixelEdits();
    c.window->invalidateView(6);
    updateHostNavigation();
}

} // namespace vdr
