// The main window's input-image commands (selection, order, quarter turns,
// crop, restore, removal, the image manager), the view switches and the
// working-area colour, the remaining edit tools, the preview variants and
// the window commands.

#include "ui/KorvaneQT.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPixmapCache>
#include <QTabWidget>
#include <QUrl>

#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "io/RenderOutputSettings.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "render/PreviewBuffer.h"
#include "ui/CommandScopes.h"
#include "ui/CommandSteps.h"
#include "ui/CustomEvents.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/MyMDIArea.h"
#include "ui/Prompt.h"
#include "ui/UiCallbacks.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/dialogs/PicInfoDialog.h"
#include "ui/platform/FileManager.h"
#include "ui/tools/ToolboxDialog.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

// Scroll range, title, view at the level, thumbnails.
void imageRefresh(KorvaneQT& main, MDIChildWin& w, int level)
{
    if (w.viewState)
        w.viewState->updateScrollRange();
    w.updateTitle();
    w.invalidateView(level);
    sendToMainWindow(main, kThumbnailRenderEvent);
}

void stopLivePreview(PanoramaMultiRow& panorama)
{
    if (panorama.previewBuffer)
        panorama.previewBuffer->livePreview.cancel();
}

bool managerShown(const MDIChildWin& w)
{
    return w.imageManager && w.imageManager->isVisible();
}

// The discard question above stage 11: true when the command must stop.
bool declinedDiscard(KorvaneQT& main, MDIChildWin& w)
{
    return w.document()->state.stage > 11 && main.confirmDiscardRenderedPanorama(&main, w.panorama());
}

// Every document window with a panorama.
template <class F>
void forEachDocument(MyMDIArea* area, F&& f)
{
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (auto* w = qobject_cast<MDIChildWin*>(sub); w && w->panorama())
            f(*w);
}

// The image an image tool works on: the image manager's current row when
// it shows, else the image at the scroll position; `fromManager` says which.
int32_t chosenImage(MDIChildWin& w, bool& fromManager)
{
    fromManager = managerShown(w);
    if (fromManager)
        return w.imageManager->currentImageRow();
    return w.imageAtScrollPosition();
}

// The tool window's item for an image of an image tool.
int32_t toolItem(PanoramaBase& pano, int32_t image, bool given)
{
    int32_t item = image;
    if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(&pano)) {
        if (given) {
            item = -1;
            if (image >= 0 && image < int32_t(pano.images.size()))
                item = multiRow->selectedImages.indexOf(pano.images[size_t(image)]);
        }
    } else if (auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(&pano)) {
        if (item >= int32_t(singleRow->pairs.size()))
            --item;
        item = std::max(item, 0);
    }
    return item;
}

} // namespace

// ---- View switches ---------------------------------------------------------------

void KorvaneQT::on_actionZoomOriginal_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    if (w && w->renderer3D() && w->ui->DisplayModeTab->currentWidget() == w->ui->View2DTab)
        w->zoomBy(0);
}

void KorvaneQT::on_actionOverview_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    if (w && w->renderer3D() && w->ui->DisplayModeTab->currentWidget() == w->ui->View2DTab)
        w->zoomToFitWidth();
}

void KorvaneQT::on_actionShowImgNumbers_triggered()
{
    appSettings.form.showImgNumber = ui->actionShowImgNumbers->isChecked();
    forEachDocument(mdiArea, [](MDIChildWin& w) {
        if (w.renderer)
            w.renderer->overview();
        w.invalidateView(6);
    });
}

void KorvaneQT::on_actionShowHotspots_triggered()
{
    appSettings.form.showHotspotsPermanently = ui->actionShowHotspots->isChecked();
    forEachDocument(mdiArea, [](MDIChildWin& w) {
        if (w.renderer)
            w.renderer->overview();
        w.invalidateView(6);
    });
}

void KorvaneQT::on_actionShowGrid_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w)
        return;
    const bool on = ui->actionShowGrid->isChecked();
    if (w->viewState)
        w->viewState->showGrid = on;
    appSettings.form.editorGrid = on;
    w->invalidateView(6);
}

void KorvaneQT::setWorkingAreaColor(int profile)
{
    setViewColourScheme(profile);
    static const int32_t colours[] = {0xFFFFFF, 0x444444, 0x000000};
    appSettings.stitch.completionColor = colours[std::clamp(profile, 0, 2)];
    forEachDocument(mdiArea, [](MDIChildWin& w) {
        if (w.renderer) {
            w.renderer->updateColours();
            w.renderer->overview();
        }
        w.invalidateView(3);
    });
    sendToMainWindow(*this, kThumbnailRenderEvent);
}

void KorvaneQT::chooseWorkingArea(int profile)
{
    setWorkingAreaColor(profile);
    ui->actionWAWhite->setChecked(profile == 0);
    ui->actionWADarkGray->setChecked(profile == 1);
    ui->actionWABlack->setChecked(profile == 2);
}

void KorvaneQT::on_actionWAWhite_triggered()
{
    chooseWorkingArea(0);
}

void KorvaneQT::on_actionWADarkGray_triggered()
{
    chooseWorkingArea(1);
}

void KorvaneQT::on_actionWABlack_triggered()
{
    chooseWorkingArea(2);
}

void KorvaneQT::on_actionDesignLight_triggered()
{
    appSettings.form.winDarkMode4 = false;
    applyDesign(&appSettings.form.winDarkMode4);
    QPixmapCache::clear();
}

void KorvaneQT::on_actionDesignDark_triggered()
{
    appSettings.form.winDarkMode4 = true;
    applyDesign(&appSettings.form.winDarkMode4);
}

// ---- Input images ------------------------------------------------------------------

void KorvaneQT::on_actionImgSelectAll_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w)
        return;
    if (PanoramaBase* pano = w->panorama()) {
        if (w->imageManager)
            w->imageManager->selectAll();
        for (InputImage* image : pano->images)
            image->selected = true;
    }
    w->invalidateView(6);
    updateWorkflowPanel(0);
}

void KorvaneQT::on_actionSelectedAllBracketed_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w || !w->panorama())
        return;
    const DocumentModeController* controller = w->modeController();
    w->selectImageWithBracket(controller ? controller->currentIndex : -1);
    w->invalidateView(6);
    updateWorkflowPanel(0);
}

void KorvaneQT::on_actionDeselectAll_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w)
        return;
    w->clearImageSelection();
    w->invalidateView(6);
    updateWorkflowPanel(0);
}

void KorvaneQT::on_actionReverseOrder_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    DocumentModeController* controller = w ? w->modeController() : nullptr;
    if (!w || !controller)
        return;
    const int32_t selected = controller->selectedImageCount();
    if (selected == 1)
        return;
    if (w->panorama()) {
        controller->reverseOrder(selected > 0);
        if (managerShown(*w))
            w->imageManager->updateGroups();
    }
    imageRefresh(*this, *w, 6);
}

void KorvaneQT::quarterTurn(int degrees)
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano)
        return;
    if (degrees != 180 && pano->kind == kPanoramaMultiRow) {
        if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(pano)) {
            multiRow->gridAlign.setRollAngle(multiRow->gridAlign.rollAngle + (degrees == 90 ? 90.0 : -90.0));
            w->invalidateView(6);
        }
        return;
    }
    const bool anySelected = std::any_of(pano->images.begin(), pano->images.end(),
                                         [](const InputImage* image) { return image->selected; });
    const OverrideCursorScope cursor;
    {
        const ProgressScope progress(0, nullptr);
        w->rotateImages(degrees, anySelected);
    }
    imageRefresh(*this, *w, 6);
}

void KorvaneQT::on_actionRotate90_triggered()
{
    quarterTurn(90);
}

void KorvaneQT::on_actionRotate180_triggered()
{
    quarterTurn(180);
}

void KorvaneQT::on_actionRotate270_triggered()
{
    quarterTurn(270);
}

void KorvaneQT::on_actionImageCrop_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    DocumentModeController* controller = w ? w->modeController() : nullptr;
    if (!pano || !controller || w->document()->state.stage >= 2)
        return;
    const int32_t index = controller->currentIndex;
    if (index >= 0 && index < int32_t(pano->images.size())) {
        InputImage& image = *pano->images[size_t(index)];
        if (image.mask.bits) {
            if (PanoImage* work = image.workImage ? image.workImage.get() : image.image.get())
                work->setOpaque();
            image.mask.bits.reset();
        }
    }
    controller->enterMode(ToolMode::ImageCrop, index);
    w->setToolMode(ToolMode::ImageCrop);
    imageRefresh(*this, *w, 6);
    updateWorkflowPanel(0);
    activateToolWindow();
}

void KorvaneQT::on_actionImageProperties_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano)
        return;
    int32_t image = managerShown(*w) ? w->imageManager->currentImageRow() : -1;
    const bool valid = image >= 0 && image < int32_t(pano->images.size());
    if (w->document()->state.stage < 9) {
        if (!valid)
            image = w->modeController() ? w->modeController()->currentIndex : -1;
    } else if (!valid) {
        on_actionPanoProps_triggered();
        return;
    }
    if (image < 0 || image >= int32_t(pano->images.size()))
        return;
    PicInfoDialog dialog(this, pano, image);
    runModal(dialog);
}

void KorvaneQT::on_actionOpenContainingFolder_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    const int32_t index = w && w->modeController() ? w->modeController()->currentIndex : -1;
    if (pano && index >= 0 && index < int32_t(pano->images.size()))
        showInExplorer(sourcePath(*pano->images[size_t(index)]));
}

void KorvaneQT::on_actionRestoreOriginals_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano)
        return;
    const OverrideCursorScope cursor;
    {
        const ProgressScope progress(0, nullptr);
        if (DocumentModeController* controller = w->modeController())
            controller->currentIndex = -1;
        pano->reloadImages();
    }
    autoFitMode == 1 ? w->zoomToFitWidth() : w->zoomToFitHeight();
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(pano)) {
        stopLivePreview(*multiRow);
        w->invalidateView(0);
    }
    w->invalidateView(1);
    if (managerShown(*w)) {
        w->imageManager->updateGroups();
        w->syncImageManagerSelection();
    }
    sendToMainWindow(*this, kThumbnailRenderEvent);
}

void KorvaneQT::on_actionRemoveSelectedImages_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    DocumentModeController* controller = w ? w->modeController() : nullptr;
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!controller || !pano)
        return;
    controller->removeSelectedImages();
    if (managerShown(*w)) {
        w->imageManager->updateGroups();
        w->syncImageManagerSelection();
    }
    if (w->document()->state.stage < 5)
        pano->placeByGrid();
    updateWorkflowPanel(0);
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    w->invalidateView(0);
    sendToMainWindow(*this, kThumbnailRenderEvent);
}

void KorvaneQT::afterImageMove(MDIChildWin& w)
{
    if (managerShown(w)) {
        w.imageManager->updateGroups();
        w.syncImageManagerSelection();
    }
    updateWorkflowPanel(0);
    imageRefresh(*this, w, 2);
}

void KorvaneQT::on_actionMoveRight_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    DocumentModeController* controller = w ? w->modeController() : nullptr;
    if (!pano || !controller)
        return;
    const int32_t count = int32_t(pano->images.size());
    int32_t last = -1;
    for (int32_t i = count - 1; i >= 0 && last < 0; --i)
        if (pano->images[size_t(i)]->selected)
            last = i;
    if (last >= 0)
        controller->moveSelectedTo(std::min(last + 2, count));
    afterImageMove(*w);
}

void KorvaneQT::on_actionMoveLeft_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    DocumentModeController* controller = w ? w->modeController() : nullptr;
    if (!w || !w->panorama() || !controller)
        return;
    controller->moveSelectedLeft();
    afterImageMove(*w);
}

void KorvaneQT::on_actionImgManage_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || pano->isPanoramaAngleSet() || (toolWindow && toolWindow->isVisible()))
        return;
    if (w->imageManager)
        w->closeImageManager();
    else
        w->showImageManager();
}

void KorvaneQT::on_actionImgManage2_triggered()
{
    on_actionImgManage_triggered();
}

// ---- Edit tools --------------------------------------------------------------------

void KorvaneQT::openImageTool(int32_t mode, bool requireAligned)
{
    if (requireAligned)
        closeOpenTool(*this);
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano)
        return;
    if (requireAligned &&
        (w->busy || progressWindow() || w->document()->state.stage < 9 || pano->images.empty()))
        return;
    cancelOpenTool();
    if (declinedDiscard(*this, *w))
        return;
    if (mode == ToolMode::Details && pano->kind == kPanoramaPlanar)
        return;
    bool fromManager = false;
    const int32_t image = chosenImage(*w, fromManager);
    enterToolMode(*w, mode, image, false, 6);
    uiToolSelectItem(toolItem(*pano, image, fromManager), true, 0);
}

void KorvaneQT::on_actionEditDetails_triggered()
{
    openImageTool(ToolMode::Details, false);
}

void KorvaneQT::on_actionEditBlendings_triggered()
{
    openImageTool(ToolMode::Blending, false);
}

void KorvaneQT::on_actionEditExposure_triggered()
{
    openImageTool(ToolMode::Exposure, true);
}

void KorvaneQT::onImageLinkActivated(MDIChildWin* window, int image, int argument)
{
    PanoramaBase* pano = window ? window->panorama() : nullptr;
    if (!pano)
        return;
    cancelOpenTool();
    if (declinedDiscard(*this, *window))
        return;
    if (pano->kind != kPanoramaMultiRow || pano->images.empty())
        return;
    enterToolMode(*window, ToolMode::Exposure, image, true, 6);
    uiToolSelectItem(toolItem(*pano, image, true), true, argument);
}

void KorvaneQT::on_actionEditMRHorizon_triggered()
{
    closeOpenTool(*this);
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || w->busy || progressWindow() || w->document()->state.stage < 9 || pano->images.empty())
        return;
    const bool fixed = pano->isPanoramaAngleSet();
    if (pano->kind != kPanoramaMultiRow && !(fixed && pano->kind != kPanoramaPlanar))
        return;
    cancelOpenTool();
    if (declinedDiscard(*this, *w))
        return;
    if (fixed) {
        CameraGeometry& g = pano->images[0]->geometry;
        g.yaw = (pano->angleRange.extent[1] - pano->angleRange.extent[0]) * 0.5;
        g.pitch = 0.0;
        g.roll = 0.0;
    }
    enterToolMode(*w, ToolMode::Horizon3D, 0, false, 1);
}

void KorvaneQT::on_actionInsertGraphics_triggered()
{
    closeOpenTool(*this);
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || w->busy || progressWindow() || w->document()->state.stage <= 8 || pano->images.empty())
        return;
    cancelOpenTool();
    if (declinedDiscard(*this, *w))
        return;
    enterToolMode(*w, ToolMode::Graphics, -1, false, 6);
}

void KorvaneQT::on_actionHotspots_triggered()
{
    if (QApplication::activeModalWidget())
        return;
    MDIChildWin* w = currentDocumentWindow();
    if (w && w->panorama())
        enterToolMode(*w, ToolMode::Hotspots, 0, true, 6);
}

// ---- Preview variants --------------------------------------------------------------

void KorvaneQT::choosePreviewVariant(int32_t variant)
{
    MDIChildWin* w = currentDocumentWindow();
    auto* multiRow = w ? dynamic_cast<PanoramaMultiRow*>(w->panorama()) : nullptr;
    if (multiRow && w->previewVariant != variant) {
        w->previewVariant = variant;
        if (w->renderer) {
            stopLivePreview(*multiRow);
            w->renderer->overview();
            w->invalidateView(0);
        }
    }
    updatePreviewButton();
}

void KorvaneQT::on_previewNonBlendedImages_triggered()
{
    choosePreviewVariant(1);
}

void KorvaneQT::on_previewBlendedImagesMB_triggered()
{
    choosePreviewVariant(8);
}

void KorvaneQT::on_previewBlendedImageLinear_triggered()
{
    choosePreviewVariant(4);
}

// ---- Panorama and window commands ---------------------------------------------------------

void KorvaneQT::on_actionResetPano_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || w->document()->state.stage <= 1)
        return;
    PromptRequest request;
    request.parent = this;
    request.icon = QMessageBox::Warning;
    request.title = commandText(QT_TRANSLATE_NOOP("QObject", "Achtung"));
    request.text = commandText(QT_TRANSLATE_NOOP(
        "QObject", "Beim Zurücksetzen auf Einzelbilder gehen alle Berechnungen am Panorama verloren! Fortfahren ?"));
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    if (prompt(request).button != QMessageBox::Yes)
        return;
    const OverrideCursorScope cursor;
    pano->reset();
    if (DocumentModeController* controller = w->modeController()) {
        controller->mode = ToolMode::None;
        controller->enterMode(ToolMode::ImageSelection, -1);
    }
    w->document()->outputSettings.reset();
    if (pano->kind == kPanoramaMultiRow) {
        w->ui->DisplayModeTab->setCurrentWidget(w->ui->InputImagesTab);
        w->setToolMode(ToolMode::None);
    } else {
        w->setToolMode(ToolMode::ImageSelection);
    }
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    w->invalidateView(0);
    updateWorkflowPanel(0);
}

void KorvaneQT::on_actionQuit_triggered()
{
    close();
}

void KorvaneQT::on_actionCloseProject_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w)
        return;
    on_menuFile_aboutToShow();
    if (ui->actionCloseProject->isEnabled() && ui->actionCloseProject->isVisible())
        w->close();
}

void KorvaneQT::saveAsScreensaver()
{
    if (QApplication::activeModalWidget())
        return;
}

void KorvaneQT::on_windowCascadeAction_triggered()
{
    mdiArea->cascadeSubWindows();
}

void KorvaneQT::on_windowTileAction_triggered()
{
    mdiArea->tileSubWindows();
}

void KorvaneQT::on_windowMinimizeAction_triggered()
{
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        sub->showMinimized();
}

void showInExplorer(const std::wstring& path)
{
    platform::revealInFileManager(path);
}

} // namespace vdr
