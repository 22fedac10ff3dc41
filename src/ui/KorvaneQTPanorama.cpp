// The main window's panorama commands: the scale of the rendered result,
// the poster print of it, the further projections of it, the geotag, the
// mask editor with the realignment it may ask for, the batch renderer and
// the post-processing pages.

#include "ui/KorvaneQT.h"

#include <cstring>

#include <QApplication>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "image/StreamImage.h"
#include "io/DocumentModeController.h"
#include "io/PanoramaMetadata.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "ui/CommandScopes.h"
#include "ui/CommandSteps.h"
#include "ui/CustomEvents.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/dialogs/BatchRenderDialog.h"
#include "ui/dialogs/LocationDialog.h"
#include "ui/dialogs/MaskDialog.h"
#include "ui/dialogs/SizeDialog.h"
#include "ui/export/WebExport.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/poster/PrintPosterDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

void KorvaneQT::on_actionScalePano_triggered()
{
    if (QApplication::activeModalWidget())
        return;
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || !pano->result || !pano->metadata)
        return;
    PanoramaMetadata& metadata = *pano->metadata;
    if (!pano->images.empty())
        metadata.resolutionValue = pano->images[0]->metadata.resolution;
    SizeDialog dialog(this);
    dialog.originalWidth = dialog.newWidth = float(pano->result->width);
    dialog.originalHeight = dialog.newHeight = float(pano->result->height);
    sizeDialogDpi = int(metadata.resolutionValue + 0.5);
    dialog.dpiEdit->setValue(sizeDialogDpi);
    dialog.connectEdits();
    if (runModal(dialog) != QDialog::Accepted)
        return;
    {
        const OverrideCursorScope cursor;
        const ProgressScope progress(0, nullptr);
        pano->scalePanorama(int32_t(dialog.newWidth), int32_t(dialog.newHeight));
        const int dpi = dialog.dpiEdit->value();
        metadata.resolutionValue = dpi;
        if (!pano->images.empty())
            pano->images[0]->metadata.resolution = dpi;
        appSettings.stitch.defaultDPI = dpi;
    }
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    w->invalidateView(6);
    sendToMainWindow(*this, kThumbnailRenderEvent);
}

void KorvaneQT::on_actionPrintPanorama_triggered()
{
    if (QApplication::activeModalWidget())
        return;
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || !pano->result)
        return;
    ColorManagement* colour = pano->colorManagement.get();
    const cmsHTRANSFORM display =
        displayColorManagementEnabled.load() && colour ? colour->displayTransform : nullptr;
    {
        PrintPosterDialog dialog(this, pano->result.get(), &pano->tonemap, 2, display,
                                 colour ? &colour->profiles.effective : nullptr);
        runModal(dialog);
    }
    w->invalidateView(6);
}

void KorvaneQT::on_actionPerspectiveProjection_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    if (!w)
        return;
    // The menu's rules decide whether the command is open now.
    on_menuPanorama_aboutToShow();
    QAction* action = ui->actionPerspectiveProjection;
    PanoramaBase* pano = w->panorama();
    if (!action->isVisible() || !action->isEnabled() || !pano || !pano->result)
        return;
    const PanoramaOptions& options = w->document()->options;
    // The range is a packed record: its values are copied, never pointed at.
    double extent[4];
    std::memcpy(extent, &pano->angleRange.extent, sizeof extent);
    const double horizontal = extent[1] - extent[0];
    const bool multiRow = pano->kind == kPanoramaMultiRow;
    const bool spherical = multiRow ? options.cylindricalOutput == 0 : options.layout.spherical != 0;
    const bool wraps = multiRow ? horizontal >= 359.99 : options.layout.fullCircle != 0;
    RectilinearDialog dialog(this);
    dialog.setSourcePanorama(pano->result.get(), horizontal, extent[2], extent[3], spherical, wraps,
                             pano->colorManagement.get(), pano, w->document(), nullptr);
    runModal(dialog);
}

void KorvaneQT::on_actionGeotag_triggered()
{
    if (!QApplication::activeModalWidget())
        editGeotag(this);
}

void KorvaneQT::editGeotag(QWidget* parent)
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || !pano->metadata || w->document()->state.stage <= 8)
        return;
    LocationDialog dialog(parent);
    if (runModal(dialog) == QDialog::Accepted)
        pano->metadata->geotag.assign(dialog.location);
}

void openBatchRenderer(QWidget* parent, const std::wstring& projectPath)
{
    auto* dialog = new BatchRenderDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    if (!projectPath.empty())
        (void)dialog->addProject(projectPath);
}

void KorvaneQT::on_actionSaveAsFlash_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    if (w && w->document())
        saveInteractivePanorama(*w->document());
}

void KorvaneQT::on_actionBatchRenderer_triggered()
{
    openBatchRenderer(this, std::wstring());
}

void KorvaneQT::on_actionEditMask_triggered()
{
    closeOpenTool(*this);
    on_actionInputImageMask_triggered();
}

void KorvaneQT::on_actionInputImageMask_triggered()
{
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || pano->images.empty() || w->busy || progressWindow())
        return;
    ProjectDocument& document = *w->document();
    DocumentModeController* controller = w->modeController();
    const int32_t current = controller ? controller->currentIndex : -1;
    bool realign = false;
    if (pano->kind == kPanoramaMultiRow && document.state.stage > 11) {
        if (confirmDiscardRenderedPanorama(this, pano))
            return;
        switchToolMode(*w, ToolMode::Exposure, current);
        switchToolMode(*w, ToolMode::None, current);
        realign = true;
    } else if (pano->kind != kPanoramaMultiRow && document.state.stage > 1) {
        if (document.state.stage > 11 && confirmDiscardRenderedPanorama(this, pano))
            return;
        pano->rollBackToStage2();
        switchToolMode(*w, ToolMode::ImageSelection, current);
        realign = true;
    }
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    w->invalidateView(6);
    w->selectImageInManager(current);
    updateWorkflowPanel(0);

    std::vector<bool> hadMask;
    for (const InputImage* image : pano->images)
        hadMask.push_back(image->mask.bits != nullptr);
    MaskDialog dialog(this, pano, current >= 0 ? current : 0);
    dialog.setGeometry(geometry());
    if (isMaximized())
        dialog.setWindowState(Qt::WindowMaximized);
    if (runModal(dialog) == QDialog::Accepted) {
        for (size_t i = 0; i < pano->images.size(); ++i) {
            InputImage& image = *pano->images[i];
            PanoImage* work = image.workImage ? image.workImage.get() : image.image.get();
            if (!work)
                continue;
            if (image.mask.bits)
                image.mask.applyToImage(*work);
            else if (i < hadMask.size() && hadMask[i])
                work->setOpaque();
        }
    }
    if (realign) {
        switchToolMode(*w, ToolMode::None, 0);
        on_actionStitchPartial_triggered();
    }
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    if (w->renderer)
        w->renderer->overview();
    w->invalidateView(1);
    updateWorkflowPanel(0);
    sendToMainWindow(*this, kThumbnailRenderEvent);
}

void KorvaneQT::openPostProcessing(const char* accordion)
{
    if (QApplication::activeModalWidget())
        return;
    MDIChildWin* w = currentDocumentWindow();
    if (!w || !w->panorama())
        return;
    if (ToolboxPostProcessing* panel = toolWindow ? toolWindow->postProcessingPanel : nullptr) {
        const bool tonemap = QLatin1String(accordion) == QLatin1String("hdrTonemappingAccordion");
        panel->checkedAccordion = QLatin1String(
            tonemap && !ToolboxPostProcessing::isTonemappingAvailable(w->panorama()) ? "postProcessingAccordion"
                                                                                      : accordion);
    }
    if (DocumentModeController* controller = w->modeController())
        controller->enterMode(ToolMode::PostProcessing, 0);
    w->setToolMode(ToolMode::PostProcessing);
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    w->invalidateView(5);
    updateWorkflowPanel(0);
    activateToolWindow();
}

void KorvaneQT::on_actionPostProcessingBasics_triggered()
{
    openPostProcessing("postProcessingAccordion");
}

void KorvaneQT::on_actionPostProcessingCurves_triggered()
{
    openPostProcessing("curvesAccordion");
}

void KorvaneQT::on_actionPostProcessingColors_triggered()
{
    openPostProcessing("colorsAccordion");
}

void KorvaneQT::on_actionPostProcessingTonemap_triggered()
{
    openPostProcessing("hdrTonemappingAccordion");
}

} // namespace vdr
