// The main window's edit, image and view commands: zooming and the
// thumbnail size, the render and HDR stages, the focal-length tool, the
// image tools opened from the image manager, the control-point editor loop,
// the preferences, the image information and the free rotation of the
// current image.

#include "ui/KorvaneQT.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QStackedWidget>

#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "ui/CommandScopes.h"
#include "ui/CommandSteps.h"
#include "ui/CustomEvents.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/MyMDIArea.h"
#include "ui/PanoPreviewThumb.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/UiCallbacks.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "ui/dialogs/PanoInfoDialog.h"
#include "ui/widgets/DpiScale.h"
#include "ui/dialogs/PicInfoDialog.h"
#include "ui/dialogs/PrefsDialog.h"
#include "ui/dialogs/RotateDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxRender.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

// The thumbnails render again (and wait for it).
void thumbnailRefresh(KorvaneQT& window)
{
    sendToMainWindow(window, kThumbnailRenderEvent);
}

// The thumbnails' view rectangle follows the current view.
void overviewRefresh(KorvaneQT& window)
{
    sendToMainWindow(window, kThumbnailViewEvent);
}

} // namespace

// ---- View commands -------------------------------------------------------------

void KorvaneQT::zoomStep(bool in)
{
    // Only the 2D page of the spherical view zooms by steps.
    MDIChildWin* w = currentDocumentWindow();
    if (!w || !w->viewState || !w->renderer3D() || w->ui->DisplayModeTab->currentWidget() != w->ui->View2DTab)
        return;
    if (!(in ? w->viewState->zoomIn() : w->viewState->zoomOut()))
        return;
    viewBox->setCurrentIndex(18 - w->viewState->zoomStep);
    overviewRefresh(*this);
    w->updateTitle();
    w->invalidateView(2);
}

void KorvaneQT::on_actionZoomIn_triggered()
{
    zoomStep(true);
}

void KorvaneQT::on_actionZoomOut_triggered()
{
    zoomStep(false);
}

void KorvaneQT::viewBoxIndexChanged(int index)
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w)
        return;
    // A document window that zooms itself moves the box too; that echo
    // changes nothing.
    const int32_t level = index == 0 ? 0 : 18 - index;
    if (index != 1 && index != 2 && w->viewState && w->viewState->zoomStep == level)
        return;
    if (index == 0)
        w->zoomBy(0);
    else if (index == 1)
        w->zoomToFitHeight();
    else if (index == 2)
        w->zoomToFitWidth();
    else
        w->zoomBy(18 - index);
    overviewRefresh(*this);
}

void KorvaneQT::viewSliderValueChanged(int value)
{
    // Values the window sets itself are not the user's.
    if (ignoreSliderValue || !currentDocumentWindow())
        return;
    appSettings.form.thumbnailSize = value;
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* w = qobject_cast<MDIChildWin*>(sub);
        if (!w || !w->panorama())
            continue;
        if (w->viewState)
            w->viewState->updateScrollRange();
        if (w->canvas) {
            w->canvas->viewport()->update();
            w->canvas->viewport()->repaint();
        }
        w->invalidateView(6);
    }
    overviewRefresh(*this);
}

// ---- Stages and tools ----------------------------------------------------------

namespace {

// The render and the HDR command: the tool mode after the discard question.
void enterResultStage(KorvaneQT& main, int32_t mode)
{
    if (QApplication::activeModalWidget())
        return;
    MDIChildWin* w = main.currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano)
        return;
    if (w->document()->state.stage > 11 && main.confirmDiscardRenderedPanorama(&main, pano))
        return;
    // The render panel's Cancel gives back what its tool drops.
    if (mode == ToolMode::Render && toolWindow && toolWindow->renderPanel)
        toolWindow->renderPanel->keepRenderedResult(*w);
    {
        const ProgressScope progress(0, nullptr);
        switchToolMode(*w, mode, 0);
    }
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    w->invalidateView(6);
    main.updateWorkflowPanel(0);
    activateToolWindow();
}

} // namespace

void KorvaneQT::on_actionRender_triggered()
{
    enterResultStage(*this, ToolMode::Render);
}

void KorvaneQT::on_actionHDRTonemapping_triggered()
{
    enterResultStage(*this, ToolMode::HdrToneMapping);
}

void KorvaneQT::stitchTBAction_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (pano && (pano->kind == kPanoramaPlanar || pano->kind == kPanoramaMultiRow))
        on_actionStitchPartial_triggered();
}

void KorvaneQT::enterToolMode(MDIChildWin& window, int32_t mode, int32_t image, bool updateTitleToo, int level)
{
    {
        const ProgressScope progress(0, nullptr);
        if (DocumentModeController* controller = window.modeController()) {
            controller->enterMode(mode, image);
            window.setToolMode(mode);
            const bool imageTool = mode == ToolMode::Alignment || mode == ToolMode::Exposure ||
                                   mode == ToolMode::Details || mode == ToolMode::Blending;
            if (imageTool) {
                controller->currentIndex = image;
                controller->selectOnly(image);
            }
        } else {
            window.setToolMode(mode);
        }
    }
    if (window.viewState)
        window.viewState->updateScrollRange();
    if (updateTitleToo)
        window.updateTitle();
    window.invalidateView(level);
    updateWorkflowPanel(0);
    activateToolWindow();
}

void KorvaneQT::on_actionEditFocal_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || pano->images.size() < 2 || (pano->kind != kPanoramaSingleRow && pano->kind != kPanoramaMultiRow))
        return;
    cancelOpenTool();
    if (w->document()->state.stage > 11 && confirmDiscardRenderedPanorama(this, pano))
        return;
    enterToolMode(*w, ToolMode::FocalLength, 0, true, 6);
}

void KorvaneQT::editImageAlignment(MDIChildWin* window, int image, int flag)
{
    closeOpenTool(*this);
    PanoramaBase* pano = window ? window->panorama() : nullptr;
    if (!pano || window->busy || progressWindow() || window->document()->state.stage < 9)
        return;
    auto* multiRow = dynamic_cast<PanoramaMultiRow*>(pano);
    if (pano->kind == kPanoramaMultiRow ? (!multiRow || multiRow->selectedImages.empty()) : pano->images.size() < 2)
        return;
    cancelOpenTool();
    if (window->document()->state.stage > 11 && confirmDiscardRenderedPanorama(this, pano))
        return;
    enterToolMode(*window, ToolMode::Alignment, image, true, 6);
    // The tool window moves to the image's item: its place among the matched
    // images of a multi-row panorama, else its overlap.
    int32_t item = image;
    if (multiRow) {
        item = -1;
        for (size_t i = 0; i < multiRow->selectedImages.size(); ++i)
            if (validImage(pano, image) && multiRow->selectedImages[i] == pano->images[size_t(image)])
                item = int32_t(i);
    } else if (auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(pano)) {
        if (item >= int32_t(singleRow->pairs.size()))
            --item;
        item = std::max(item, 0);
    }
    uiToolSelectItem(item, true, flag);
}

void KorvaneQT::on_actionEditImgAlignment_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w)
        return;
    const int row = w->imageManager && w->imageManager->isVisible() ? w->imageManager->currentImageRow() : -1;
    editImageAlignment(w, row, 0);
}

void KorvaneQT::on_actionEditKeyPoints_triggered()
{
    closeOpenTool(*this);
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano)
        return;
    if (pano->kind == kPanoramaMultiRow &&
        (w->busy || progressWindow() || w->document()->state.stage < 9 || pano->images.size() < 2))
        return;
    const DocumentModeController* controller = w->modeController();
    editControlPoints(w, controller ? controller->currentIndex : 0, -1);
}

void KorvaneQT::editControlPoints(MDIChildWin* window, int imageA, int imageB)
{
    cancelOpenTool();
    PanoramaBase* pano = window ? window->panorama() : nullptr;
    if (!pano || pano->kind != kPanoramaMultiRow)
        return;
    if (window->document()->state.stage > 11 && confirmDiscardRenderedPanorama(this, pano))
        return;
    const bool inputImages = window->ui->DisplayModeTab->currentWidget() == window->ui->InputImagesTab;
    switchToolMode(*window, ToolMode::Alignment, 0);
    switchToolMode(*window, ToolMode::None, 0);
    if (inputImages) {
        window->ui->DisplayModeTab->setCurrentWidget(window->ui->InputImagesTab);
        window->invalidateView(6);
    }
    auto* multiRow = dynamic_cast<PanoramaMultiRow*>(pano);
    if (!multiRow)
        return;
    const QPointer<MDIChildWin> watched = window;
    bool again = true;
    while (again && watched) {
        KeypointEditorDialog editor(this, multiRow, imageA, imageB);
        editor.setGeometry(geometry());
        if (isMaximized())
            editor.setWindowState(Qt::WindowMaximized);
        const bool accepted = runModal(editor) == QDialog::Accepted;
        again = editor.reopen;
        imageA = editor.imageA;
        imageB = editor.imageB;
        if (!watched)
            return;
        window->document()->state.stage = accepted && editor.changed ? 3 : 10;
        alignPanorama(true, true, false, false, 0, 0, false, 1);
        if (!watched)
            return;
        if (window->viewState)
            window->viewState->updateScrollRange();
        window->invalidateView(6);
    }
}

// ---- Preferences and information ---------------------------------------------------

void KorvaneQT::showPreferences(int page)
{
    PrefsDialog dialog(this);
    if (page)
        dialog.tabWidget->setCurrentWidget(dialog.tempSheet);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    repaint();
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* w = qobject_cast<MDIChildWin*>(sub);
        if (!w)
            continue;
        PanoramaBase* pano = w->panorama();
        ProjectDocument* document = w->document();
        if (pano && document && document->state.stage < 2) {
            document->options.adaptiveBlending = appSettings.stitch.adaptive ? 1 : 0;
            if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(pano))
                multiRow->presetChanged =
                    document->options.registrationConfig.applyQualityPreset(document->options.detectionQuality);
        }
        w->invalidateView(6);
        if (pano && pano->metadata)
            pano->metadata->readCamera(pano->cameraExif());
    }
    if (thumbnailWidget)
        thumbnailWidget->renderThumbnail();
    for (PanoPreviewThumb* thumb : visibleThumbnails())
        if (thumb != thumbnailWidget)
            thumb->renderThumbnail();
}

void KorvaneQT::on_actionPreferences_triggered()
{
    showPreferences(0);
}

void KorvaneQT::on_actionImgPanoInfo_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano)
        return;
    if (w->document()->state.stage >= 9) {
        on_actionPanoProps_triggered();
        return;
    }
    const DocumentModeController* controller = w->modeController();
    const int32_t image = controller ? controller->currentIndex : -1;
    if (!validImage(pano, image))
        return;
    PicInfoDialog dialog(this, pano, image);
    runModal(dialog);
}

void KorvaneQT::on_actionPanoProps_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || w->document()->state.stage <= 8)
        return;
    PanoInfoDialog dialog(this);
    runModal(dialog);
}

// ---- Free rotation ---------------------------------------------------------------

void KorvaneQT::on_actionRotateArb_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    const DocumentModeController* controller = w ? w->modeController() : nullptr;
    const int32_t index = controller ? controller->currentIndex : -1;
    if (!validImage(pano, index))
        return;
    RotateDialog dialog(this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    const bool crop = dialog.autoCropChosen();
    const double angle = dialog.angleDegrees * 0.017453292519943295;
    InputImage& image = *pano->images[size_t(index)];
    {
        const OverrideCursorScope cursor;
        const ProgressScope progress(0, nullptr);
        PanoImage* work = image.workImage ? image.workImage.get() : image.image.get();
        // The mask goes whatever the outcome: it no longer fits the picture.
        if (image.mask.bits && work)
            work->setOpaque();
        image.mask.bits.reset();
        if (work && work->rotateBy(crop, angle, uiProgressFraction)) {
            if (image.thumbnail)
                image.thumbnail->rotateBy(crop, angle, {});
            image.history.addAngleRotation(angle, crop);
        }
    }
    w->document()->state.modified = 1;
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    w->invalidateView(6);
    w->selectImageInManager(index);
    thumbnailRefresh(*this);
}

} // namespace vdr
