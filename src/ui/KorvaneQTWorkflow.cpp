// The workflow panel of the main window: the step controls brought into
// line with the current document, the task change through the mode box,
// the busy state and the small helpers the commands share.

#include "ui/KorvaneQT.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QWidgetAction>

#include "app/AppSettings.h"
#include "image/PixelTypes.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/HotspotSet.h"
#include "render/PreviewBuffer.h"
#include "render/blend/InsertedGraphics.h"
#include "ui/CustomEvents.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/poster/PrinterChoice.h"
#include "ui/tools/ToolboxDialog.h"
#include "view/PreviewRenderer.h"

namespace vdr {

namespace {

// Set while updateWorkflowPanel runs (signals it causes call it again).
bool workflowPanelRunning = false;
// Set while the tool window or the open tool dialog is finished on a
// change of document.
bool focusHandOver = false;

// The panel brought into line while the progress window showed sees the
// document locked and closes its commands; when the window hides, the
// panel runs again, or the commands (and their keys) stayed closed until
// some later change.
class PanelAfterProgress : public QObject {
public:
    static void arm(ProgressDialog& progress)
    {
        if (armed)
            return;
        armed = true;
        progress.installEventFilter(new PanelAfterProgress(&progress));
    }

    ~PanelAfterProgress() override { armed = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            deleteLater();
            if (mainWindow)
                QMetaObject::invokeMethod(
                    mainWindow, [] { if (mainWindow) mainWindow->updateWorkflowPanel(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    using QObject::QObject;
    static inline bool armed = false;
};

QString trMessage(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// The kind of a mode box index; every other index is multi-row.
int32_t kindOfModeIndex(int index)
{
    switch (index) {
    case 1:
        return kPanoramaSingleRow;
    case 2:
        return kPanoramaPlanar;
    default:
        return kPanoramaMultiRow;
    }
}

int modeIndexOfKind(int32_t kind)
{
    switch (kind) {
    case kPanoramaSingleRow:
        return 1;
    case kPanoramaPlanar:
        return 2;
    default:
        return 0;
    }
}

void enableMenuAndEntries(QMenu* menu, bool enabled)
{
    menu->menuAction()->setEnabled(enabled);
    for (QAction* action : menu->actions())
        action->setEnabled(enabled);
}

void enableToolBar(QToolBar* bar, bool enabled, const QAction* except = nullptr)
{
    for (QAction* action : bar->actions())
        if (action != except)
            action->setEnabled(enabled);
}

} // namespace

bool firstImageIsFloat(const PanoramaBase& pano)
{
    if (pano.images.empty())
        return false;
    const InputImage* image = pano.images[0];
    const PanoImage* pixels = image->workImage ? image->workImage.get() : image->image.get();
    return pixels && isFloatPixelType(int32_t(pixels->pixelType));
}

void KorvaneQT::updateWorkflowPanel(int level)
{
    if (workflowPanelProbe && workflowPanelProbe(level))
        return;
    if (workflowPanelRunning || closing)
        return;
    if (ProgressDialog* progress = progressWindow(); progress && progress->isVisible())
        PanelAfterProgress::arm(*progress);
    workflowPanelRunning = true;

    // 2.
    MDIChildWin* w = currentDocumentWindow();
    ProjectDocument* d = w ? w->document() : nullptr;
    PanoramaBase* p = d ? d->panorama.get() : nullptr;
    DocumentModeController* c = d ? d->modeController.get() : nullptr;
    const bool thumbnailMode = p && p->kind == kPanoramaMultiRow && d->state.viewTab == 0 && d->state.stage <= 11;

    // 3.
    updateViewToolBar(thumbnailMode, w);
    updateHdrIcon();
    updatePreviewButton();

    // 4.
    if (w) {
        on_menuFile_aboutToShow();
        if (!d || d->state.stage < 10) {
            // The Panorama menu's keys (F2 presets, F3 align) act before
            // the menu was ever opened: an opened project takes their
            // states from here, not from whatever document was before.
            on_menuPanorama_aboutToShow();
            on_menuInputImages_aboutToShow();
        } else {
            on_menuPanorama_aboutToShow();
            if (w->imageManager)
                on_menuInputImages_aboutToShow();
        }
        on_menuView_aboutToShow();
    }

    // 5.
    if (p) {
        stitchTBAction->setMenu(p->kind == kPanoramaSingleRow ? stitchPopup : nullptr);
        ui->actionHDRTonemapping->setVisible(
            p->kind == kPanoramaMultiRow ||
            (p->kind == kPanoramaSingleRow && p->isPanoramaAngleSet() && firstImageIsFloat(*p)));
    } else {
        stitchTBAction->setMenu(nullptr);
        ui->actionHDRTonemapping->setVisible(false);
    }

    // 6.
    const bool multiRow = p && p->kind == kPanoramaMultiRow;
    ui->arrangeToolBar->show();
    ui->actionRotate90->setVisible(true);
    ui->actionRotate270->setVisible(true);
    ui->actionReverseOrder->setVisible(!multiRow);
    ui->actionRotate180->setVisible(!multiRow);

    // 7.
    if (w != lastDocumentWindow.data()) {
        if (toolWindow && toolWindow->isVisible() && !focusHandOver) {
            focusHandOver = true;
            finishToolWindow(true);
            focusHandOver = false;
        }
        if (openToolDialog && openToolDialog->isVisible() && !focusHandOver) {
            focusHandOver = true;
            openToolDialog->close();
            focusHandOver = false;
        }
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(kThumbnailRenderEvent)));
        lastDocumentWindow = w;
    }

    // 8.
    const int32_t stage = d ? d->state.stage : 0;
    const bool usable = p && !w->busy;
    QAction* zoomActions[] = {ui->actionZoomIn, ui->actionZoomOut, ui->actionZoomOriginal, ui->actionOverview};
    if (usable) {
        const int32_t n = int32_t(p->images.size());
        const int32_t kind = p->kind;
        const int32_t mode = c ? c->mode : 0;
        const bool selecting = mode == ToolMode::ImageSelection && n > 0;
        const bool current = selecting && c->currentIndex >= 0 && c->currentIndex < n;
        viewLabel->setEnabled(true);
        viewBox->setEnabled(true);
        viewSlider->setEnabled(true);
        for (QAction* action : zoomActions)
            action->setEnabled(true);
        ui->actionReverseOrder->setEnabled(selecting && c->selectedImageCount() != 1);
        ui->actionRotate90->setEnabled(selecting);
        ui->actionRotate180->setEnabled(selecting);
        ui->actionRotate270->setEnabled(selecting);
        ui->actionSaveProject->setEnabled(stage > 0);
        exportTBAction->setEnabled(stage > 0);
        ui->actionImgPanoInfo->setEnabled(stage > 9 || current);
        taskLabel->setEnabled(stage < 2);
        modeBox->setEnabled(stage < 2);
        ui->taskToolBar->setVisible(stage < 2 && (mode == 0 || mode == 1) && n == 0);
        ui->actionImportImages->setEnabled(stage < 2);
        ui->actionImportImages2->setEnabled(stage < 2);
        w->acceptDrops = stage < 2 ? 1 : 0;
        imagesTBAction->setEnabled(stage < 2 && n > 0);
        if (stage < 2 && n >= 2 && (kind == kPanoramaSingleRow || kind == kPanoramaMultiRow)) {
            ui->actionPresets->setEnabled(true);
            stitchTBAction->setEnabled(true);
        } else {
            ui->actionPresets->setEnabled(false);
            stitchTBAction->setEnabled(stage < 10 && n > 0);
        }
        ui->menuBearbeiten->menuAction()->setEnabled(stage > 8);
        ui->actionHDRTonemapping->setEnabled(stage > 8);
        ui->actionRender->setEnabled(stage > 8);
        ui->actionScalePano->setEnabled(stage > 11);
        ui->menuOptimize->menuAction()->setEnabled(stage > 11);
        ui->menuOptimize->setEnabled(stage > 11);
        ui->actionHotspots->setEnabled(stage > 11);
        ui->actionPerspectiveProjection->setEnabled(stage > 11 && kind != kPanoramaPlanar);
        ui->actionPrintPanorama->setEnabled(stage > 11 && printingAvailable());
        ui->actionImgManage2->setEnabled(!p->isPanoramaAngleSet());
    } else {
        viewLabel->setEnabled(p != nullptr);
        viewBox->setEnabled(p != nullptr);
        viewSlider->setEnabled(p != nullptr);
        for (QAction* action : zoomActions)
            action->setEnabled(p != nullptr);
        if (!p) {
            for (QAction* action : {ui->actionShowImgNumbers, ui->actionShowHotspots}) {
                action->setVisible(false);
                action->setEnabled(false);
            }
        }
        for (QAction* action :
             {ui->actionReverseOrder, ui->actionRotate90, ui->actionRotate180, ui->actionRotate270,
              ui->actionImportImages, ui->actionImportImages2, imagesTBAction, ui->actionPresets, stitchTBAction,
              ui->menuBearbeiten->menuAction(), ui->actionHDRTonemapping, ui->actionRender, ui->actionScalePano,
              ui->menuOptimize->menuAction(), ui->actionHotspots, exportTBAction, ui->actionPerspectiveProjection,
              ui->actionPrintPanorama, ui->actionSaveProject, ui->actionImgManage2})
            action->setEnabled(false);
        ui->menuOptimize->setEnabled(false);
        if (w)
            w->acceptDrops = 0;
        taskLabel->setEnabled(p != nullptr);
        modeBox->setEnabled(p != nullptr);
        ui->taskToolBar->hide();
    }

    // 9.
    if (!p) {
        modeBox->setCurrentIndex(0);
    } else {
        modeBox->setCurrentIndex(modeIndexOfKind(p->kind));
        const bool zoomable = p->kind != kPanoramaMultiRow || stage >= 12 || d->state.viewTab == 2;
        if (p->kind == kPanoramaMultiRow && stage < 12 && d->state.viewTab != 2) {
            const bool overview = d->state.viewTab == 0;
            viewLabel->setEnabled(overview);
            viewBox->setEnabled(false);
            for (QAction* action : zoomActions)
                action->setEnabled(false);
            viewSlider->setEnabled(overview && !p->images.empty());
        } else if (zoomable) {
            viewLabel->setEnabled(true);
            viewBox->setEnabled(true);
            for (QAction* action : zoomActions)
                action->setEnabled(true);
            viewSlider->setEnabled(false);
        }
        const int32_t mode = c ? c->mode : 0;
        const bool hasHotspots = p->hotspots && !p->hotspots->empty();
        ui->actionShowImgNumbers->setVisible(p->kind == kPanoramaMultiRow);
        ui->actionShowImgNumbers->setEnabled(stage < 12 && !p->images.empty());
        ui->actionShowHotspots->setVisible(hasHotspots);
        ui->actionShowHotspots->setEnabled(hasHotspots && mode != ToolMode::Hotspots);
    }

    // 10.
    const int index = modeBox->currentIndex();
    const QString modeTip =
        index == 1
            ? formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Bilder eines einreihigen (Teil-)Panoramas ausrichten"))
        : index == 2
            ? formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Eine Reihe von Teilbildern eines Dokuments zusammenfügen"))
            : formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Panorama erstellen"));
    modeBox->setToolTip(modeTip);
    modeBox->setStatusTip(modeTip);

    // 11.
    if (p) {
        if (multiRow) {
            imagesTBAction->setStatusTip(formText(
                QT_TRANSLATE_NOOP("KorvaneQTClass", "2. Schritt: Einzelbilder kontrollieren, Infos abrufen...")));
            imagesTBAction->setToolTip(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Einzelbilder")));
            ui->actionPresets->setStatusTip(formText(QT_TRANSLATE_NOOP(
                "KorvaneQTClass", "3. Schritt: Angaben über die Kamera und die Brennweite vorgeben")));
            ui->actionPresets->setToolTip(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Kamerabrennweite vorgeben")));
        } else {
            imagesTBAction->setStatusTip(formText(
                QT_TRANSLATE_NOOP("KorvaneQTClass", "2. Schritt: Einzelbilder anordnen, drehen, vorbereiten...")));
            imagesTBAction->setToolTip(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Einzelbilder bearbeiten")));
            ui->actionPresets->setStatusTip(formText(QT_TRANSLATE_NOOP(
                "KorvaneQTClass",
                "3. Schritt: Angaben über die Kamera, die Brennweite und den Horizont in den Bildern vorgeben")));
            ui->actionPresets->setToolTip(
                formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Kamerabrennweite und Horizont vorgeben")));
        }
        ui->menuInputImages->setStatusTip(imagesTBAction->statusTip());
        ui->menuInputImages->setToolTip(imagesTBAction->toolTip());
    }

    // 12.
    updateToolButtonLabels(!p || w->busy, p ? stage : 0, p ? p->kind : kPanoramaPlanar);

    // 13.
    if (p) {
        if (stage < 5 && !p->gridAlign.enabled) {
            w->setTabVisible(w->ui->View2DTab, false);
            w->setTabVisible(w->ui->View3DTab, false);
        } else if (!c || c->mode == 0 || c->mode == 1) {
            if (stage >= 5)
                w->setTabVisible(w->ui->View3DTab, true);
            w->setTabVisible(w->ui->View2DTab, true);
        }
    }

    // A button's status tip stays in the bar until the pointer leaves it,
    // and no leave comes while the step's dialog or progress window holds
    // the input, nor to a pointer resting there while a key does the next
    // step: once the step has changed, the old step's text goes.
    const int shownStep = d ? int(d->state.stage) : -1;
    if (w != statusStepWindow || shownStep != statusStep) {
        statusStepWindow = w;
        statusStep = shownStep;
        statusBar()->clearMessage();
    }

    // 14.
    on_menuBearbeiten_aboutToShow();
    workflowPanelRunning = false;
}

void KorvaneQT::updateViewToolBar(bool thumbnailMode, MDIChildWin* w)
{
    QAction* zoomActions[] = {ui->actionZoomIn, ui->actionZoomOut, ui->actionZoomOriginal, ui->actionOverview};
    QAction* previews[] = {ui->previewNonBlendedImages, ui->previewBlendedImageLinear, ui->previewBlendedImagesMB};
    const bool dark = appSettings.form.winDarkMode4;
    ProjectDocument* d = w ? w->document() : nullptr;
    PanoramaBase* p = d ? d->panorama.get() : nullptr;
    bool previewsAvailable = false;
    if (thumbnailMode) {
        viewSliderAction->setVisible(true);
        ignoreSliderValue = true;
        viewSlider->setValue(appSettings.form.thumbnailSize);
        ignoreSliderValue = false;
        ui->actionShowImgNumbers->setChecked(appSettings.form.showImgNumber);
        ui->actionShowHotspots->setChecked(appSettings.form.showHotspotsPermanently);
        viewBoxAction->setVisible(false);
        for (QAction* action : zoomActions)
            action->setVisible(false);
        viewLabel->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Größe Miniaturbilder:")) + QLatin1Char(' '));
        previewButtonAction->setVisible(false);
        previewSeparator->setVisible(false);
        previewWidgetAction->setVisible(false);
        previewWidgetAction->defaultWidget()->setVisible(false);
        for (QAction* action : previews)
            action->setVisible(false);
    } else {
        viewSliderAction->setVisible(false);
        viewBoxAction->setVisible(true);
        for (QAction* action : zoomActions)
            action->setVisible(true);
        viewLabel->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Ansicht:")) + QLatin1Char(' '));
        const int32_t stage = d ? d->state.stage : 0;
        previewsAvailable = p && ((p->kind == kPanoramaMultiRow && stage >= 5 && stage <= 11) ||
                                  (stage < 5 && p->gridAlign.enabled));
        previewButtonAction->setVisible(previewsAvailable);
        previewButtonAction->setEnabled(previewsAvailable);
        for (QAction* action : previews)
            action->setVisible(previewsAvailable);
        previewSeparator->setVisible(previewsAvailable && dark);
        previewWidgetAction->setVisible(previewsAvailable && !dark);
        previewWidgetAction->defaultWidget()->setVisible(previewsAvailable && !dark);
    }

    if (w) {
        const int32_t tool = w->toolMode;
        const bool gridOn = p && p->gridAlign.enabled;
        if (tool == ToolMode::Alignment || (tool == ToolMode::FocalLength && gridOn)) {
            if (w->previewVariant == 8 || w->previewVariant == 16) {
                w->savedPreviewVariant = w->previewVariant;
                w->previewVariant = 4;
            }
            ui->previewBlendedImagesMB->setEnabled(false);
        } else if (tool == ToolMode::HdrToneMapping) {
            if (w->previewVariant == 0 || w->previewVariant == 1 || w->previewVariant == 4) {
                w->savedPreviewVariant = w->previewVariant;
                w->previewVariant = 8;
            }
            ui->previewBlendedImagesMB->setEnabled(true);
        } else {
            if (w->savedPreviewVariant >= 0) {
                w->previewVariant = w->savedPreviewVariant;
                w->savedPreviewVariant = -1;
            }
            ui->previewBlendedImagesMB->setEnabled(true);
        }
        ui->previewNonBlendedImages->setEnabled(tool != ToolMode::HdrToneMapping);
        ui->previewBlendedImageLinear->setEnabled(tool != ToolMode::HdrToneMapping);
        if (previewsAvailable) {
            switch (w->previewVariant) {
            case 1:
                ui->previewNonBlendedImages->setChecked(true);
                break;
            case 4:
                ui->previewBlendedImageLinear->setChecked(true);
                break;
            case 8:
                ui->previewBlendedImagesMB->setChecked(true);
                break;
            default:
                break;
            }
        }
    }
}

void KorvaneQT::modeIndexChanged(int index)
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* p = w ? w->panorama() : nullptr;
    if (!p)
        return;
    const int32_t a = p->kind;
    const int32_t b = kindOfModeIndex(index);
    const bool hadManager = w->imageManager != nullptr;
    if (a != b && hadManager)
        w->closeImageManager();
    if (w->document()->state.stage <= 2)
        p->kind = b;
    if ((b == kPanoramaMultiRow) != (a == kPanoramaMultiRow))
        w->replaceDocument(b);
    if (hadManager && a != b)
        w->showImageManager();
    updateWorkflowPanel(0);
    if (w->renderer)
        w->renderer->overlay.upToDate = false;
    w->invalidateView(6);
}

void KorvaneQT::beginBusy()
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w)
        return;
    w->busy = 1;
    for (QMenu* menu : {ui->menuFile, ui->menuInputImages, ui->menuPanorama, ui->menuExtras, ui->menuWindow})
        enableMenuAndEntries(menu, false);
    enableToolBar(ui->projectBar, false, ui->actionOpenManual);
    enableToolBar(ui->arrangeToolBar, false);
    enableToolBar(ui->viewToolBar, false);
    enableToolBar(ui->mainToolBar, false);
}

void KorvaneQT::endBusy(bool force)
{
    bool wasBusy = false;
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* w = qobject_cast<MDIChildWin*>(sub)) {
            wasBusy = wasBusy || w->busy;
            w->busy = 0;
        }
    if (MDIChildWin* w = currentDocumentWindow()) {
        wasBusy = wasBusy || w->busy;
        w->busy = 0;
    }
    if (!wasBusy && !force)
        return;
    for (QMenu* menu : {ui->menuFile, ui->menuInputImages, ui->menuPanorama, ui->menuExtras, ui->menuWindow})
        enableMenuAndEntries(menu, true);
    on_menuFile_aboutToShow();
    on_menuInputImages_aboutToShow();
    on_menuPanorama_aboutToShow();
    on_menuWindow_aboutToShow();
    // The manual's entry was never locked, and it stays disabled when no
    // reader is registered for it.
    enableToolBar(ui->projectBar, true, ui->actionOpenManual);
    for (QToolBar* bar : {ui->arrangeToolBar, ui->viewToolBar, ui->mainToolBar})
        enableToolBar(bar, true);
    updateWorkflowPanel(0);
}

bool KorvaneQT::confirmDiscardRenderedPanorama(QWidget* parent, PanoramaBase* p)
{
    const char* text = QT_TRANSLATE_NOOP(
        "QObject", "Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!\n"
                   "Fortfahren?");
    if (p && p->state && p->state->stage >= 12) {
        const bool hotspots = p->hotspots && !p->hotspots->empty();
        const bool postEdits = p->graphics && !p->graphics->items.empty();
        if (hotspots && postEdits)
            text = QT_TRANSLATE_NOOP(
                "QObject", "Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!\n"
                           "Eingefügte Hotspots und Nachbearbeitungen gehen verloren.\nFortfahren?");
        else if (hotspots)
            text = QT_TRANSLATE_NOOP(
                "QObject", "Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!\n"
                           "Eingefügte Hotspots gehen verloren.\nFortfahren?");
        else if (postEdits)
            text = QT_TRANSLATE_NOOP(
                "QObject", "Das bereits erstellte Panoramabild wird bei einer Änderung oder Neuberechung verworfen!\n"
                           "Nachbearbeitungen gehen verloren.\nFortfahren?");
    }
    if (askYesNo(parent, QMessageBox::Warning, trMessage(QT_TRANSLATE_NOOP("QObject", "Hinweis")), trMessage(text)) !=
        QMessageBox::Yes)
        return true;
    if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(p)) {
        if (multiRow->previewBuffer)
            multiRow->previewBuffer->livePreview.cancel();
        // The next preview is computed anew.
        if (MDIChildWin* w = windowShowing(p))
            w->invalidateView(0);
    }
    return false;
}

MDIChildWin* KorvaneQT::windowShowing(const PanoramaBase* p) const
{
    if (MDIChildWin* w = currentDocumentWindow(); w && w->panorama() == p)
        return w;
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (auto* w = qobject_cast<MDIChildWin*>(sub); w && w->panorama() == p)
            return w;
    return nullptr;
}

void KorvaneQT::applyAutoFit()
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w)
        return;
    if (autoFitMode == 1)
        w->zoomToFitWidth();
    else if (autoFitMode == 2)
        w->zoomToFitHeight();
}

bool KorvaneQT::warnMixedFocalLengths(QWidget* parent, MDIChildWin* w)
{
    PanoramaBase* p = w ? w->panorama() : nullptr;
    if (!p || p->kind == kPanoramaPlanar || p->options->focalNoticeShown || p->images.empty())
        return true;
    std::vector<double> focal;
    double sum = 0.0;
    for (InputImage* image : p->images) {
        double millimetres = 0.0;
        if (!image->metadata.exif || !image->metadata.exif->focalLength(millimetres))
            return true;
        focal.push_back(millimetres);
        sum += millimetres;
    }
    if (sum < 0.001)
        return true;
    const double mean = sum / double(focal.size());
    for (double f : focal) {
        const double ratio = f / mean;
        if (ratio >= 0.9 && ratio <= 1.1)
            continue;
        const QString text = trMessage(QT_TRANSLATE_NOOP(
            "QObject", "Die Bilder wurden offenbar mit unterschiedlicher Brennweite aufgenommen.\n"
                       "Korvane erwartet, dass alle Bilder mit gleicher Brennweite aufgenommen wurden,\n"
                       "ansonsten kann es zu Problemen beim Zusammenfügen kommen.\nFortfahren?"));
        if (askYesNo(parent, QMessageBox::Warning, trMessage(QT_TRANSLATE_NOOP("QObject", "Hinweis")), text) !=
            QMessageBox::Yes)
            return false;
        p->options->focalNoticeShown = 1;
        break;
    }
    return true;
}

bool KorvaneQT::finishToolWindow(bool accept)
{
    if (!toolWindow || !toolWindow->isVisible())
        return false;
    if (!accept)
        toolWindow->CancelButton->click();
    else if (!toolWindow->ReadyButton->isHidden())
        toolWindow->ReadyButton->click();
    else
        toolWindow->OkButton->click();
    return false;
}

void KorvaneQT::updateToolButtonLabels(bool iconsOnly, int stage, int mode)
{
    const bool hdrPanel = toolWindow && toolWindow->isVisible() && toolWindow->toolType == ToolMode::HdrToneMapping;
    bool early = false;
    bool hdr = true;
    bool late = false;
    bool projection = false;
    bool print = false;
    if (iconsOnly) {
        hdr = hdrPanel;
    } else if (stage > 9) {
        late = true;
        projection = stage >= 12 && mode != 1;
        print = true;
    } else {
        early = true;
    }
    for (QAction* action : {ui->menuInputImages->menuAction(), imagesTBAction, ui->actionImportImages})
        setActionButtonStyle(action, early);
    setActionButtonStyle(ui->actionPresets, early);
    setActionButtonStyle(ui->actionHDRTonemapping, hdr);
    for (QAction* action : {ui->actionRender, ui->actionScalePano, ui->menuOptimize->menuAction(), ui->actionHotspots})
        setActionButtonStyle(action, late);
    setActionButtonStyle(ui->actionPerspectiveProjection, projection);
    setActionButtonStyle(ui->actionPrintPanorama, print);
}

void KorvaneQT::updateHdrIcon()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* p = w ? w->panorama() : nullptr;
    int mode = 0;
    if (p && (p->kind == kPanoramaMultiRow || (p->kind == kPanoramaSingleRow && p->isPanoramaAngleSet())))
        mode = p->options->hdrMode;
    if (mode == shownHdrMode)
        return;
    ui->actionHDRTonemapping->setIcon(mode != 0 ? hdrActiveIcon : hdrIcon);
    ui->actionHDRTonemapping->setProperty("iconId", mode != 0 ? 18 : 17);
    shownHdrMode = mode;
}

void KorvaneQT::updatePreviewButton()
{
    QAction* checked = previewGroup->checkedAction();
    previewButton->setIcon(checked ? checked->icon() : QIcon());
    const QString tip =
        formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Vorschau: ")) + (checked ? checked->text() : QString());
    previewButton->setToolTip(tip);
    previewButton->setStatusTip(tip);
}

} // namespace vdr
