// The main window's commands that bring image files into the current
// document (import, import of a finished panorama image, replacing the
// selected images) and the small file choosers other parts ask through it.

#include "ui/KorvaneQT.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QComboBox>

#include "app/AppSettings.h"
#include "app/TrFormat.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/DialogState.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "render/PreviewBuffer.h"
#include "ui/CommandScopes.h"
#include "ui/CustomEvents.h"
#include "ui/FileChoosers.h"
#include "ui/MDIChildWin.h"
#include "ui/Prompt.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/dialogs/PanoImportDialog.h"
#include "ui/dialogs/PendingFileDialogs.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxRender.h"
#include "ui/widgets/DpiScale.h"
#include "view/MouseHandlers.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

QString text(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

void refreshAfterImport(KorvaneQT& main, MDIChildWin& window)
{
    if (window.viewState)
        window.viewState->updateScrollRange();
    window.updateTitle();
    main.updateWorkflowPanel(0);
    window.invalidateView(6);
}

void cancelLivePreview(PanoramaBase& panorama)
{
    if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(&panorama))
        if (multiRow->previewBuffer)
            multiRow->previewBuffer->livePreview.cancel();
}

// The import dialog's title (and selection mode) back as they were on
// every way out.
struct ImportDialogRestore {
    std::wstring title = importDialogTitle;
    ~ImportDialogRestore()
    {
        importDialogTitle = title;
        if (mainWindow && mainWindow->importState)
            mainWindow->importState->multiSelect = true;
    }
};

// The import dialog's files in code-unit order; their folder, unless
// empty, becomes the import folder.
std::vector<std::wstring> takeImportSelection()
{
    std::vector<std::wstring> files;
    const std::wstring folder = importDialogSelection(files);
    if (!folder.empty())
        appSettings.recentFiles.importDir = folder;
    return files;
}

// A chooser's answer into the caller's path, its folder remembered.
bool chooseInto(QWidget* parent, const char* caption, const char* filter, std::wstring& folder, std::wstring& path)
{
    const QString chosen = chooseOpenFile(parent, commandText(caption), text(folder), commandText(filter));
    if (chosen.isEmpty())
        return false;
    path = chosen.toStdWString();
    folder = directoryOfPath(path);
    return true;
}

} // namespace

void KorvaneQT::on_actionImportImages_triggered()
{
    if (QApplication::activeModalWidget() || imageLoadRunning)
        return;
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || !importState || w->document()->state.stage > 1)
        return;
    importDialogFolder = appSettings.recentFiles.importDir;
    if (!openImagesFileDialog())
        return;
    const QPointer<MDIChildWin> watched = w;
    {
        const ImageLoadCommandScope scope(*this);
        std::vector<std::wstring> files = takeImportSelection();
        pano->loadImages(files, appSettings.exifAutoRotate, nullptr, appSettings.images.mpsr, false);
    }
    if (!watched)
        return;
    applyAutoFit();
    if (DocumentModeController* controller = w->modeController())
        controller->enterMode(ToolMode::ImageSelection, -1);
    w->setToolMode(ToolMode::ImageSelection);
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->updateTitle();
    updateWorkflowPanel(0);
    w->invalidateView(6);
    w->refreshImageManager();
}

void KorvaneQT::on_actionImportPanoImage_triggered(bool fromProjectDialog)
{
    if (imageLoadRunning)
        return;
    MDIChildWin* w = currentDocumentWindow();
    if (!w || !w->panorama() || !importState || w->document()->state.stage > 1 || !w->panorama()->images.empty())
        return;
    modeIndexChanged(1);
    w->closeImageManager();
    const ImportDialogRestore restore;
    importState->multiSelect = false;
    importDialogTitle = commandText(QT_TRANSLATE_NOOP("QObject", "Panoramabild importieren...")).toStdWString();
    importDialogFolder = appSettings.recentFiles.importDir;
    if (!openImagesFileDialog()) {
        modeIndexChanged(0);
        offerHelpBox(*w);
        return;
    }
    const QPointer<MDIChildWin> watched = w;
    auto* pano = dynamic_cast<singlerow::PanoramaSingleRow*>(w->panorama());
    bool loaded = false;
    {
        const ImageLoadCommandScope scope(*this);
        std::vector<std::wstring> files;
        // Here an empty folder is remembered too.
        appSettings.recentFiles.importDir = importDialogSelection(files);
        if (pano) {
            pano->setPanoramaAngle(180.0, 0.5);
            pano->loadImages(files, false, nullptr, -1, false);
            loaded = !pano->images.empty();
        }
    }
    if (!watched)
        return;
    applyAutoFit();
    ProjectDocument& document = *w->document();
    if (!loaded) {
        if (fromProjectDialog)
            QCoreApplication::postEvent(this, new DocumentWindowEvent(kProjectTypeEvent, w));
        else
            offerHelpBox(*w);
        refreshAfterImport(*this, *w);
        return;
    }
    DocumentModeController* controller = w->modeController();
    if (controller)
        controller->enterMode(ToolMode::ImageSelection, -1);
    w->setToolMode(ToolMode::ImageSelection);
    pano->setPanoramaAngle(180.0, 0.5);
    const PanoImage* first = pano->images.front()->workImage.get();
    if (first && pixelTypeBytes(first->pixelType) == 8)
        pano->sixteenBit = true;
    document.options.layout.autoMatchExposure = 0;
    document.options.layout.autoCorrectExposure = 0;
    document.options.autoWhiteBalance = 0;
    document.options.exposureFlag = 0;

    std::wstring xmp;
    const std::wstring path = sourcePath(*pano->images.front());
    if (pano->importPanoramaImage(path, xmp)) {
        // The file describes itself: the panorama is complete.
        pano->stitch(document.options.layout.fullCircle != 0, false, nullptr, nullptr, true);
        if (controller)
            controller->enterMode(ToolMode::None, 0);
        w->setToolMode(ToolMode::None);
        refreshAfterImport(*this, *w);
        on_actionRender_triggered();
        return;
    }
    // Otherwise the user describes it, on the panorama in the horizon mode.
    if (!panoImportDialog)
        panoImportDialog = new PanoImportDialog(this);
    panoImportDialog->setDocument(w, pano);
    if (controller)
        controller->enterMode(ToolMode::FocalLength, 0);
    w->mouseHandler.reset();
    w->mouseHandler = std::make_unique<HorizonMouseHandler>(w, &document, w->viewState.get(), w->renderer.get());
    pano->stitch(false, false, nullptr, nullptr, true);
    panoImportDialog->show();
    refreshAfterImport(*this, *w);
}

void KorvaneQT::on_actionReplaceImages_triggered()
{
    if (QApplication::activeModalWidget() || imageLoadRunning)
        return;
    MDIChildWin* w = currentDocumentWindow();
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (!pano || !importState)
        return;
    if (toolWindow && toolWindow->isVisible()) {
        // The import goes on from what the render tool left.
        if (toolWindow->renderPanel)
            toolWindow->renderPanel->dropKeptRender();
        toolWindow->CancelButton->click();
    }
    ProjectDocument& document = *w->document();
    if (document.state.stage >= 12 && confirmDiscardRenderedPanorama(this, pano))
        return;
    cancelLivePreview(*pano);

    const ImportDialogRestore restore;
    int selected = 0;
    for (const InputImage* image : pano->images)
        selected += image->selected ? 1 : 0;
    importDialogTitle = trFormat("QObject",
                                 selected == 1 ? QT_TRANSLATE_NOOP("QObject", "%d Bild ersetzen...")
                                               : QT_TRANSLATE_NOOP("QObject", "%d Bilder ersetzen..."),
                                 1024, selected);
    importDialogFolder = appSettings.recentFiles.importDir;
    if (!openImagesFileDialog())
        return;

    const QPointer<MDIChildWin> watched = w;
    int32_t result = 0;
    {
        const ImageLoadCommandScope scope(*this);
        std::vector<std::wstring> files = takeImportSelection();
        if (document.state.stage >= 12) {
            // The result goes: through the exposure tool and back, with
            // the selection kept across.
            std::vector<bool> flags;
            for (const InputImage* image : pano->images)
                flags.push_back(image->selected);
            if (DocumentModeController* controller = w->modeController()) {
                controller->enterMode(ToolMode::Exposure, 0);
                w->setToolMode(ToolMode::Exposure);
                controller->enterMode(ToolMode::None, 0);
                w->setToolMode(ToolMode::None);
            }
            for (size_t i = 0; i < pano->images.size() && i < flags.size(); ++i)
                pano->images[i]->selected = flags[i];
        }
        result = pano->replaceImages(files);
        if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(pano)) {
            cancelLivePreview(*multiRow);
            if (multiRow->previewBuffer)
                multiRow->previewBuffer->livePreview.forceCollect = 1;
        }
    }
    if (!watched)
        return;
    w->updateTitle();
    if (w->renderer)
        w->renderer->overview();
    updateWorkflowPanel(0);
    if (w->viewState)
        w->viewState->updateScrollRange();
    w->invalidateView(6);
    w->refreshImageManager();
    QEvent thumbnails(eventType(kThumbnailRenderEvent));
    QCoreApplication::sendEvent(this, &thumbnails);
    if (result == -1)
        criticalBox(this, commandText(QT_TRANSLATE_NOOP("QObject", "Fehler")),
                    commandText(QT_TRANSLATE_NOOP(
                        "QObject", "Mindestens ein zu ersetzendes Bild hat eine vom neuen Bild abweichende Größe.")));
    else if (result == -2)
        criticalBox(
            this, commandText(QT_TRANSLATE_NOOP("QObject", "Fehler")),
            commandText(QT_TRANSLATE_NOOP("QObject", "Mindestens eine Datei konnte nicht als Bild geladen werden.")));
}

int chooseHotspotBitmap(std::wstring& path)
{
    return chooseInto(mainWindow, QT_TRANSLATE_NOOP("QObject", "Hotspot-Bitmap öffnen"),
                      QT_TRANSLATE_NOOP("QObject", "Hotspot Bitmaps (*.png *.gif *.jpg *.webp)"),
                      appSettings.recentFiles.bitmapHotspotsDir, path)
               ? 1
               : 0;
}

int chooseGraphicFile(std::wstring& path)
{
    return chooseInto(mainWindow, QT_TRANSLATE_NOOP("QObject", "Bilddatei öffnen"),
                      QT_TRANSLATE_NOOP("QObject", "Bitmaps (*.png *.gif *.jpg *.tif *.webp)"),
                      appSettings.recentFiles.overlayBitmapDir, path)
               ? 1
               : 0;
}

bool loadMaskImage(QWidget* parent, std::wstring& path)
{
    return chooseInto(parent, "Maske laden", "Korvane Maske (*.png)", appSettings.recentFiles.maskSaveDir, path);
}

} // namespace vdr
