// The rules by which the main window's menus and popups set the enabled,
// checked and visible states of their entries each time they open (and
// two of them when they close), and the "Fenster" window list.

#include "ui/KorvaneQT.h"

#include <QSignalMapper>

#include "app/AppSettings.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/PFilters.h"
#include "ui/ProgressDialog.h"
#include "ui/poster/PrinterChoice.h"
#include "ui/tools/ToolboxDialog.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

// What the rules read of the current document; every field false or 0
// without a usable document.
struct RuleFacts {
    MDIChildWin* window = nullptr;
    ProjectDocument* document = nullptr;
    PanoramaBase* panorama = nullptr;
    bool usable = false;
    int32_t stage = 0;
    int32_t kind = 0;
    int32_t images = 0;
    int32_t selected = 0;
    int32_t mode = 0;
    int32_t currentIndex = -1;
    bool fixedAngle = false;
};

RuleFacts factsOf(MDIChildWin* w, bool usable)
{
    RuleFacts f;
    f.window = w;
    f.document = w ? w->document() : nullptr;
    f.panorama = f.document ? f.document->panorama.get() : nullptr;
    f.usable = usable;
    if (!usable)
        return f;
    f.stage = f.document->state.stage;
    f.kind = f.panorama->kind;
    f.images = int32_t(f.panorama->images.size());
    f.fixedAngle = f.panorama->isPanoramaAngleSet();
    if (DocumentModeController* c = f.document->modeController.get()) {
        f.selected = c->selectedImageCount();
        f.mode = c->mode;
        f.currentIndex = c->currentIndex;
    }
    return f;
}

void setStates(std::initializer_list<QAction*> actions, bool enabled)
{
    for (QAction* action : actions)
        action->setEnabled(enabled);
}

} // namespace

bool KorvaneQT::usableDocument() const
{
    MDIChildWin* w = currentDocumentWindow();
    ProjectDocument* d = w ? w->document() : nullptr;
    const ProgressDialog* progress = progressWindow();
    return d && d->panorama && !w->busy && !(progress && progress->isVisible());
}

void KorvaneQT::on_menuFile_aboutToShow()
{
    const RuleFacts f = factsOf(currentDocumentWindow(), usableDocument());
    if (!f.usable) {
        setStates({ui->actionImportImages, ui->actionImportImages2, ui->actionSaveAsImage, ui->actionSaveProject,
                   ui->actionSaveProjectAs, ui->actionCloseProject, ui->actionSaveAsFlash, ui->actionPrintPanorama,
                   ui->menuExportSingleImages->menuAction(), ui->actionImportPanoImage},
                  false);
        return;
    }
    ui->actionImportImages->setEnabled(f.stage < 2);
    ui->actionImportImages2->setEnabled(f.stage < 2);
    ui->actionSaveAsImage->setEnabled(f.stage >= 12);
    ui->actionSaveAsFlash->setEnabled(f.stage >= 12);
    ui->menuExportSingleImages->menuAction()->setEnabled(f.stage >= 12);
    ui->actionSaveProject->setEnabled(f.stage >= 1 && f.images >= 1);
    ui->actionSaveProjectAs->setEnabled(f.stage >= 1 && f.images >= 1);
    ui->actionCloseProject->setEnabled(true);
    ui->actionPrintPanorama->setEnabled(f.stage >= 12 && printingAvailable());
    ui->actionImportPanoImage->setEnabled(f.stage < 2 && f.images == 0 &&
                                          (f.kind == kPanoramaSingleRow || f.kind == kPanoramaMultiRow));
}

void KorvaneQT::on_menuFile_aboutToHide()
{
    ui->actionCloseProject->setEnabled(true);
}

void KorvaneQT::on_menuView_aboutToShow()
{
    MDIChildWin* w = currentDocumentWindow();
    ProjectDocument* d = w ? w->document() : nullptr;
    PanoramaBase* p = d ? d->panorama.get() : nullptr;
    QTabWidget* tabs = w ? w->ui->DisplayModeTab : nullptr;
    const bool zoomable = w && (!w->renderer3D() || tabs->currentWidget() == w->ui->View2DTab);
    setStates({ui->actionZoomIn, ui->actionZoomOut, ui->actionZoomOriginal, ui->actionOverview}, zoomable);

    const bool manage = p && !p->isPanoramaAngleSet() && !(toolWindow && toolWindow->isVisible());
    ui->actionImgManage->setEnabled(manage);
    ui->actionImgManage->setChecked(manage && w->imageManager);
    ui->actionShowHotspots->setChecked(appSettings.form.showHotspotsPermanently);

    const bool gridShown = p && d->state.stage < 12 && p->kind == kPanoramaMultiRow &&
                           (tabs->currentWidget() == w->ui->View2DTab ||
                            tabs->currentWidget() == w->ui->View3DTab) &&
                           tabs->isVisible();
    ui->actionShowGrid->setVisible(gridShown);
    if (gridShown && w->viewState) {
        ui->actionShowGrid->setChecked(w->viewState->showGrid);
        ui->actionShowGrid->setEnabled(!d->modeController || d->modeController->mode != ToolMode::Horizon3D);
        appSettings.form.editorGrid = w->viewState->showGrid;
    }
    ui->actionWAWhite->setChecked(appSettings.form.workSpaceProfile == 0);
    ui->actionWADarkGray->setChecked(appSettings.form.workSpaceProfile == 1);
    ui->actionWABlack->setChecked(appSettings.form.workSpaceProfile == 2);
    ui->actionDesignLight->setChecked(!appSettings.form.winDarkMode4);
    ui->actionDesignDark->setChecked(appSettings.form.winDarkMode4);
}

void KorvaneQT::on_menuInputImages_aboutToShow()
{
    const RuleFacts f = factsOf(currentDocumentWindow(), usableDocument());
    const bool selecting = f.usable && f.mode == ToolMode::ImageSelection;
    const bool managing = f.usable && f.window->imageManager;
    const bool current = f.usable && f.currentIndex >= 0 && f.currentIndex < f.images;
    const bool firstSelected = f.usable && f.images > 0 && f.panorama->images[0]->selected;
    const bool lastSelected = f.usable && f.images > 0 && f.panorama->images[size_t(f.images - 1)]->selected;
    bool bracketed = false;
    if (f.usable && f.kind == kPanoramaMultiRow && f.document->options.hdrMode != 0)
        if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(f.panorama))
            bracketed = multiRow->hdrProperties.bracketSetCount > 0;
    const bool either = selecting || managing;
    const bool ownKind = f.usable && f.kind != kPanoramaMultiRow;

    ui->actionRestoreOriginals->setEnabled(f.usable && f.stage == 1);
    ui->actionRestoreOriginals->setVisible(ownKind);
    ui->actionImgSelectAll->setEnabled(either);
    ui->actionSelectedAllBracketed->setEnabled(either && current);
    ui->actionSelectedAllBracketed->setVisible(bracketed);
    ui->actionDeselectAll->setEnabled(either && f.selected > 0);
    ui->actionRemoveSelectedImages->setEnabled(selecting && f.selected > 0);
    ui->actionReplaceImages->setEnabled(either && f.selected > 0);
    ui->actionMoveLeft->setEnabled(either && f.selected > 0 && !firstSelected);
    ui->actionMoveRight->setEnabled(either && f.selected > 0 && !lastSelected);
    ui->actionReverseOrder->setEnabled(selecting && f.selected != 1);
    for (QAction* action : {ui->actionRotate90, ui->actionRotate180, ui->actionRotate270})
        action->setEnabled(selecting);
    for (QAction* action : {ui->actionReverseOrder, ui->actionRotate90, ui->actionRotate180, ui->actionRotate270,
                            ui->actionRotateArb, ui->actionImageCrop})
        action->setVisible(ownKind);
    ui->actionRotateArb->setEnabled(selecting && current);
    ui->actionImageCrop->setEnabled(selecting && current);
    ui->actionInputImageMask->setEnabled(selecting && current);
    ui->actionImageProperties->setEnabled(either && current);
    ui->actionOpenContainingFolder->setEnabled(either && current);
}

void KorvaneQT::on_menuPanorama_aboutToShow()
{
    const RuleFacts f = factsOf(currentDocumentWindow(), usableDocument());
    if (f.usable && f.kind == kPanoramaMultiRow) {
        ui->actionStitchPartial->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Panorama ausrichten")));
        ui->actionStitchPartial->setToolTip(
            formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Bilder eines mehrreihigen Panoramas ausrichten")));
        setTableIcon(ui->actionStitchPartial, 15);
    } else if (f.usable && f.kind == kPanoramaPlanar) {
        ui->actionStitchPartial->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Dokument zusammenfügen")));
        ui->actionStitchPartial->setToolTip(
            formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Eine Reihe von Teilbildern eines Dokuments zusammenfügen")));
        setTableIcon(ui->actionStitchPartial, 5);
    } else {
        ui->actionStitchPartial->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "(Teil-)Panorama ausrichten")));
        ui->actionStitchPartial->setToolTip(
            formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Bilder eines einreihigen (Teil-)Panoramas ausrichten")));
        setTableIcon(ui->actionStitchPartial, 5);
    }
    if (!f.usable) {
        setStates({ui->actionPresets, ui->actionStitchPartial, ui->actionStitch360, ui->menuBearbeiten->menuAction(),
                   ui->actionHDRTonemapping, ui->actionRender, ui->actionScalePano, ui->actionHotspots,
                   ui->menuOptimize->menuAction(), ui->actionPanoProps, ui->actionResetPano,
                   ui->actionPerspectiveProjection, ui->actionGeotag, ui->actionImgManage2},
                  false);
        return;
    }
    ui->actionPresets->setEnabled(f.stage < 2 && f.images >= 2 &&
                                  (f.kind == kPanoramaSingleRow || f.kind == kPanoramaMultiRow));
    ui->actionStitchPartial->setEnabled(f.stage < 10 && f.images >= 1);
    ui->actionStitch360->setEnabled(f.stage < 10 && f.images >= 1);
    ui->actionStitch360->setVisible(f.kind == kPanoramaSingleRow);
    setStates({ui->menuBearbeiten->menuAction(), ui->actionHDRTonemapping, ui->actionRender, ui->actionPanoProps,
               ui->actionGeotag},
              f.stage >= 9);
    setStates({ui->actionScalePano, ui->actionHotspots, ui->menuOptimize->menuAction()}, f.stage >= 12);
    ui->actionResetPano->setEnabled(f.stage >= 2 && !f.fixedAngle);
    ui->actionPerspectiveProjection->setEnabled(f.stage >= 12 && f.kind != kPanoramaPlanar);
    ui->actionImgManage2->setEnabled(!f.fixedAngle);
}

void KorvaneQT::on_menuPanorama_aboutToHide()
{
    const RuleFacts f = factsOf(currentDocumentWindow(), usableDocument());
    ui->actionPerspectiveProjection->setEnabled(f.usable && f.stage >= 12 && f.kind != kPanoramaPlanar);
}

void KorvaneQT::on_menuBearbeiten_aboutToShow()
{
    const RuleFacts f = factsOf(currentDocumentWindow(), usableDocument());
    const bool ready = f.usable && f.stage >= 9;
    const bool ownImages = f.usable && f.kind != kPanoramaMultiRow && !f.fixedAngle;
    const bool focalKind = f.kind == kPanoramaSingleRow || f.kind == kPanoramaMultiRow;
    ui->menuBearbeiten->menuAction()->setEnabled(ready);
    if (ready) {
        ui->actionEditFocal->setEnabled(f.images >= 2 && focalKind);
        ui->actionEditDetails->setEnabled(f.images >= 2 && f.kind == kPanoramaSingleRow);
        bool alignment = f.images >= 2;
        if (f.kind == kPanoramaMultiRow) {
            auto* multiRow = dynamic_cast<PanoramaMultiRow*>(f.panorama);
            alignment = multiRow && !multiRow->hdrProperties.stacks.empty();
        }
        ui->actionEditImgAlignment->setEnabled(alignment);
        ui->actionEditBlendings->setEnabled(f.images >= 2);
        ui->actionEditMask->setEnabled(f.images >= 1 && !f.fixedAngle);
        ui->actionEditExposure->setEnabled(f.images >= 1);
        ui->actionInsertGraphics->setEnabled(f.images >= 1);
    } else {
        setStates({ui->actionEditDetails, ui->actionEditImgAlignment, ui->actionEditMask, ui->actionEditExposure,
                   ui->actionEditBlendings, ui->actionInsertGraphics},
                  false);
        ui->actionEditFocal->setEnabled(f.usable && f.images >= 2 && focalKind);
    }
    ui->actionEditBlendings->setVisible(ownImages);
    ui->actionEditDetails->setVisible(ownImages);
    ui->actionEditKeyPoints->setVisible(!ownImages);
    if (f.usable && !ownImages)
        ui->actionEditKeyPoints->setEnabled(f.images >= 2);
    ui->actionEditMRHorizon->setVisible(!ownImages);
    ui->actionEditMRHorizon->setEnabled(!ownImages);
}

void KorvaneQT::on_menuBearbeiten_aboutToHide()
{
    const RuleFacts f = factsOf(currentDocumentWindow(), usableDocument());
    ui->menuBearbeiten->menuAction()->setEnabled(f.usable && f.stage >= 9);
    setStates({ui->actionEditFocal, ui->actionEditImgAlignment, ui->actionEditMask, ui->actionEditExposure,
               ui->actionEditKeyPoints, ui->actionEditMRHorizon, ui->actionInsertGraphics},
              true);
}

void KorvaneQT::on_menuOptimize_aboutToShow()
{
    if (!effects)
        return;
    MDIChildWin* w = currentDocumentWindow();
    ProjectDocument* d = w ? w->document() : nullptr;
    PanoramaBase* p = d ? d->panorama.get() : nullptr;
    const bool ownImages = p && p->kind != kPanoramaMultiRow && !p->isPanoramaAngleSet();
    for (QAction* action : effects->firstActions)
        action->setVisible(ownImages);
    for (QAction* action : {ui->actionPostProcessingBasics, ui->actionPostProcessingCurves,
                            ui->actionPostProcessingColors, ui->actionPostProcessingTonemap})
        action->setVisible(!ownImages);

    QAction* tonemap = ui->actionPostProcessingTonemap;
    const int32_t hdrMode = p ? d->options.hdrMode : 0;
    const bool fixedAngle = p && p->isPanoramaAngleSet();
    if (p && (hdrMode == 2 || hdrMode == 6)) {
        tonemap->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Tone Mapping")));
        tonemap->setEnabled(true);
    } else if (p && hdrMode != 0 && fixedAngle && firstImageIsFloat(*p)) {
        tonemap->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Tone Mapping")));
        tonemap->setEnabled(true);
    } else if (p && fixedAngle && !p->images.empty() && !firstImageIsFloat(*p)) {
        tonemap->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Tone Mapping (erfordert HDR-Bild)")));
        tonemap->setEnabled(false);
    } else {
        tonemap->setText(
            formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Tone Mapping (erfordert aktivierten HDR-Modus)")));
        tonemap->setEnabled(false);
    }
}

void KorvaneQT::on_menuExtras_aboutToShow()
{
    ui->actionBatchRenderer->setEnabled(currentDocumentWindow() != nullptr);
}

void KorvaneQT::savePopup_aboutToShow()
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w)
        return;
    const ProgressDialog* progress = progressWindow();
    ProjectDocument* d = w->document();
    PanoramaBase* p = d ? d->panorama.get() : nullptr;
    if (w->busy || (progress && progress->isVisible()) || !p) {
        setStates({ui->actionSaveAsFlash, ui->actionSaveAsImage, ui->actionPerspectiveProjection,
                   ui->actionSaveProjectAs},
                  false);
        return;
    }
    const int32_t stage = d->state.stage;
    ui->actionSaveAsFlash->setEnabled(stage >= 12);
    ui->actionSaveAsImage->setEnabled(stage >= 12);
    ui->actionPerspectiveProjection->setEnabled(stage >= 12 && p->kind != kPanoramaPlanar);
    ui->actionSaveProjectAs->setEnabled(stage >= 1 && !p->images.empty());
}

void KorvaneQT::stitchPopup_aboutToShow()
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w)
        return;
    on_menuPanorama_aboutToShow();
    PanoramaBase* p = w->panorama();
    const int32_t kind = p ? p->kind : kPanoramaSingleRow;
    ui->actionStitch360->setVisible(kind == kPanoramaSingleRow);
    if (kind == kPanoramaMultiRow) {
        ui->actionStitchPartial->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Panorama ausrichten")));
        ui->actionStitchPartial->setToolTip(
            formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Bilder eines Panoramas ausrichten")));
    } else if (kind == kPanoramaPlanar) {
        ui->actionStitchPartial->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Dokument zusammenfügen")));
        ui->actionStitchPartial->setToolTip(
            formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Eine Reihe von Teilbildern eines Dokuments zusammenfügen")));
    } else {
        ui->actionStitchPartial->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "(Teil-)Panorama ausrichten")));
        ui->actionStitchPartial->setToolTip(
            formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Bilder eines einreihigen (Teil-)Panoramas ausrichten")));
    }
}

void KorvaneQT::on_menuWindow_aboutToShow()
{
    QMenu* menu = ui->menuWindow;
    // Clearing deletes the window entries of the last opening, which the
    // menu owns, and keeps the three window actions.
    menu->clear();
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QAction* action : {ui->windowCascadeAction, ui->windowTileAction, ui->windowMinimizeAction}) {
        menu->addAction(action);
        action->setEnabled(!windows.isEmpty());
    }
    if (!windows.isEmpty())
        menu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        auto* w = qobject_cast<MDIChildWin*>(windows[i]);
        if (!w || !w->panorama())
            continue;
        const QString name = QString::fromStdWString(w->panorama()->name);
        const QString text = (i < 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2")).arg(i + 1).arg(name);
        QAction* entry = menu->addAction(text);
        entry->setCheckable(true);
        entry->setChecked(w == currentDocumentWindow());
        connect(entry, &QAction::triggered, windowMapper, QOverload<>::of(&QSignalMapper::map));
        windowMapper->setMapping(entry, w);
    }
}

} // namespace vdr
