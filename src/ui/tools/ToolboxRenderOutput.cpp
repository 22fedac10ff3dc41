// The render panel's OK (render now or queue), its output files and the
// hand-over to the batch renderer.

#include <cmath>
#include <cstdint>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "app/AppSettings.h"
#include "image/Helpers.h"
#include "image/PixelTypes.h"
#include "interpolation/InterpolationKernelTable.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "io/ProjectWriter.h"
#include "panorama/PanoramaBase.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/UiCallbacks.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/tools/KeptRender.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxRender.h"
#include "ui/tools/ToolboxRenderDocument.h"
#include "view/ViewState.h"

namespace vdr {

using namespace renderpanel;

namespace {

// The pixel type a render of the panorama produces: half float for a
// multi-row panorama or an imported one, else 16 bits.
int32_t outputPixelType(PanoramaBase& panorama)
{
    return panorama.kind == kPanoramaMultiRow || panorama.isPanoramaAngleSet() ? int32_t(kPixelRgbaHalf)
                                                                                : int32_t(kPixelRgba16);
}

// The path without its extension: folder and name.
void splitProjectPath(const std::wstring& path, std::wstring& folder, std::wstring& name)
{
    std::wstring stem = path;
    const size_t slash = stem.find_last_of(L"/\\");
    const size_t dot = stem.find_last_of(L'.');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
        stem.erase(dot);
    folder = directoryOfPath(stem);
    name = stem.substr(folder.size());
}

} // namespace

BatchRenderer::FormatCheck ToolboxRender::saveCallback()
{
    return [this](tSaveDialogInitState state) { return saveRenderedImage(state); };
}

BatchRenderer::RenderStateReport ToolboxRender::renderStateCallback()
{
    return [](tRenderState) {};
}

void ToolboxRender::reportProjectWriteError(QWidget* parent, const std::wstring& path)
{
    criticalBox(parent, tr("Fehler!"),
                tr("Fehler beim Senden des Projekts an Batch-Renderer.\nSchreiben von %1 nicht möglich!")
                    .arg(QString::fromStdWString(path)));
}

void ToolboxRender::okClicked(MDIChildWin* window)
{
    keepToolOpen = false;
    // The new settings render anew.
    keptRender.reset();
    ProjectDocument* document = window ? window->document() : nullptr;
    PanoramaBase* panorama = document ? document->panorama.get() : nullptr;
    if (!panorama)
        return;
    PanoramaOptions& options = document->options;
    const bool multi = panorama->kind == kPanoramaMultiRow;
    const bool imported = panorama->isPanoramaAngleSet();
    progressState().cancelMode = multi ? 2 : 0;

    const tInterpolationMode interpolation = interpolationModeOfBoxIndex(form->interpolationBox->currentIndex());
    options.layout.interpolationMode = uint8_t(interpolation);
    appSettings.stitch.interpolation = int32_t(interpolation);
    options.adaptiveBlending = form->blendMethodBox->currentIndex() == 1 && !imported ? 1 : 0;
    const int box = form->completionBox->currentIndex();
    const int32_t fill = box == 0 ? 1 : box == 1 ? 2 : 0;
    options.fillGaps = fill;
    appSettings.stitch.fillGaps = fill;
    if (fill == 1) {
        options.completionColor = completionColor;
        appSettings.stitch.completionColor = completionColor;
    }
    options.cylindricalOutput = form->cropProjectionBox->currentIndex();
    options.pixelType = outputPixelType(*panorama);

    int w = 0, h = 0;
    panorama->outputSize(w, h);
    if (document->batchRender) {
        if (!prepareForBatchRenderer(w, h)) {
            keepToolOpen = true;
            return;
        }
    } else {
        if (host)
            host->hide();
        const int64_t megapixels = int64_t(std::floor(double(w) * double(h) * 0.000001));
        if (megapixels > internalRenderLimit()) {
            const tRenderError answer = neighbours.saveOutputs(*document, w, h, saveCallback(),
                                                               renderStateCallback(), false, false);
            // Only a render whose outputs were all written is rendered; the
            // batch renderer told of memory, disk and writer failures, and
            // a cancel needs no word.
            if (answer == tRenderError::noError)
                document->state.stage = 11;
            else if (answer == tRenderError::unspecifiedError)
                criticalBox(mainWindow, tr("Fehler"),
                            QString::fromStdWString(renderErrorText(tRenderError::unspecifiedError)));
        } else {
            beginProgress(1, mainWindow);
            panorama->renderToFile(std::wstring());
            endProgress();
            window->updateRendererForStage();
        }
    }

    if (mainWindow)
        mainWindow->showRenderedState(*window);
}

bool ToolboxRender::prepareForBatchRenderer(int width, int height)
{
    const Current c = current();
    if (!c.document)
        return false;
    ProjectDocument& document = *c.document;
    const RenderOutputSettings& outputs = document.outputSettings;
    if (outputs.imagePath.empty() && outputs.hdrImagePath.empty() && outputs.html5Path.empty())
        return false;
    // A format that cannot take the panorama is the batch run's to report:
    // the job is queued whatever the check answers.
    int w = width, h = height;
    neighbours.prepareOutputs(*c.panorama, w, h, outputs, saveCallback());
    document.state.stage = 11;

    std::wstring path;
    if (document.state.hasProjectFile) {
        path = c.panorama->name;
        if (!saveProject(path, &document)) {
            reportProjectWriteError(content, path);
            return false;
        }
    } else {
        if (!mainWindow ||
            !mainWindow->saveProjectFile(content, c.window, tr("Projekt für Batch-Renderer speichern..."),
                                         &ToolboxRender::reportProjectWriteError))
            return false;
        path = c.panorama->name;
    }
    if (host)
        host->hide();
    neighbours.openBatchRenderer(mainWindow, path);
    return true;
}

bool ToolboxRender::saveRenderedImage(tSaveDialogInitState state)
{
    const Current c = current();
    if (!c.document)
        return false;
    ProjectDocument& document = *c.document;
    PanoramaBase& panorama = *c.panorama;
    int w = 0, h = 0;
    panorama.outputSize(w, h);
    if (int64_t(w) * int64_t(h) * 3 > 2096103424LL || w > 30000 || h > 30000)
        warnMaxImageSize(mainWindow);

    // The dialog is given its folder; the process's current folder stays
    // as it is.
    std::wstring projectFolder, projectName;
    splitProjectPath(panorama.name, projectFolder, projectName);
    const std::wstring folder =
        appSettings.useImportAsExportDir ? appSettings.recentFiles.importDir : appSettings.recentFiles.saveImgDir;
    const RenderOutputSettings& outputs = document.outputSettings;
    std::wstring proposal = projectName;
    if (appSettings.suggestNameFromSrc && projectFolder.empty() && !panorama.images.empty())
        proposal = suggestPanoramaFileName(panorama);
    if (!outputs.imagePath.empty())
        proposal = outputs.imagePath;

    SaveAsImageDialog* dialog = saveAsImageDialog;
    if (!dialog)
        return false;
    dialog->setOutputPath(proposal, folder);
    dialog->setPresetPath(outputs.imagePath, outputs.hdrImagePath);

    const bool image = !outputs.imagePath.empty();
    const bool hdr = !outputs.hdrImagePath.empty();
    const int s = int(state);
    const int mode = (image && (hdr || s == 1)) || (!image && hdr && s == 0) ? 2 : s;

    const int32_t pixelType = outputPixelType(panorama);
    InputImage* first = panorama.images.empty() ? nullptr : panorama.images[0];
    dialog->setSourceImage(nullptr, &panorama, pixelType, first ? &first->metadata : nullptr, outputs,
                           tSaveDialogInitState(mode));
    int sourceType = 4;
    if (first) {
        const PanoImage* source = panorama.isPanoramaAngleSet() ? first->image.get() : first->workImage.get();
        if (source)
            sourceType = int(source->getPixelType());
    }
    dialog->sourcePixelType = sourceType;
    dialog->sourceWidth = w;
    dialog->sourceHeight = h;

    int32_t ldrDefault = -1, hdrDefault = -1;
    panorama.defaultSaveFormats(pixelType, ldrDefault, hdrDefault);
    dialog->selectFormats(ldrDefault, hdrDefault);
    dialog->selectColorSpaces(appSettings.exportFormats.ldrOutputColorspace,
                              appSettings.exportFormats.hdrOutputColorspace);
    if (image) {
        dialog->selectFormats(outputs.ldrFormat, outputs.hdrFormat);
        dialog->selectColorSpaces(outputs.ldrColorSpace, outputs.hdrColorSpace);
    }
    if (image || hdr) {
        dialog->selectLdrDepth(outputs.ldrPixelType);
        dialog->selectHdrDepth(outputs.hdrPixelType);
    }

    dialog->ldrNameChosen = false;
    dialog->hdrNameChosen = false;
    const bool accepted = runModal(*dialog) == QDialog::Accepted;
    if (accepted) {
        dialog->outputSettings(document.outputSettings);
        document.projectOutputs.imagePath.clear();
        document.projectOutputs.hdrImagePath.clear();
    }
    updateHostNavigation();
    return accepted;
}

void ToolboxRender::renderSaveImgButtonClicked()
{
    saveRenderedImage(tSaveDialogInitState::imageFormatUnfit);
}

void ToolboxRender::renderSaveHdrImgButtonClicked()
{
    saveRenderedImage(tSaveDialogInitState::hdrFormatUnfit);
}

void ToolboxRender::renderSaveFlashButtonClicked()
{
    const Current c = current();
    if (!c.document)
        return;
    int w = 0, h = 0;
    c.panorama->outputSize(w, h);
    const std::wstring page = c.document->outputSettings.html5Path;
    content->winId();
    c.document->outputSettings.html5Path = neighbours.fillExportParams(*c.panorama, w, h, 0, page);
    c.document->projectOutputs.html5Path.clear();
    updateHostNavigation();
}

} // namespace vdr
