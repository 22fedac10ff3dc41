// The main window's project commands: opening a project file into a new
// document window (with the question for a moved image folder), saving a
// document under its project path, and saving it under a new one.

#include "ui/KorvaneQT.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>

#include "app/AppSettings.h"
#include "app/TrFormat.h"
#include "image/Helpers.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "io/ProjectPaths.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "ui/CommandScopes.h"
#include "ui/CustomEvents.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/FileChoosers.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/UiCallbacks.h"
#include "ui/dialogs/PendingFileDialogs.h"
#include "ui/tools/ToolboxDialog.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

QString projectText(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

// A project file's identity: the file a symlink or a ".." leads to; the
// cleaned absolute path for a file that is not there (yet).
QString projectIdentity(const std::wstring& path)
{
    const QFileInfo info(projectText(path));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The message of a failed load; the file it names on a line of its own
// where the text itself does not.
QString loadErrorText(int result, const std::wstring& path)
{
    const QString file = QLatin1Char('\n') + projectText(path);
    switch (result) {
    case kProjectCannotOpen:
        return projectText(
            trFormat("QObject", QT_TRANSLATE_NOOP("QObject", "Datei %ls nicht gefunden!"), 1 << 16, path.c_str()));
    case kProjectNotAProject:
        return commandText(QT_TRANSLATE_NOOP("QObject", "Kein gültiges Panorama-Projekt!")) + file;
    case kProjectFaulty:
        return commandText(QT_TRANSLATE_NOOP("QObject", "Fehlerhaftes Panorama-Projekt!")) + file;
    case kProjectImageSizeChanged:
        return commandText(QT_TRANSLATE_NOOP(
                   "QObject", "Die Größe eines oder mehrerer Einzelbilder stimmt nicht mehr mit der ursprünglichen "
                              "Größe überein!")) +
               file;
    default:
        return {};
    }
}

void showSaveError(QWidget* parent)
{
    criticalBox(
        parent, commandText(QT_TRANSLATE_NOOP("QObject", "Fehler!")),
        commandText(QT_TRANSLATE_NOOP("QObject", "Fehler beim Speichern! Datenträger voll oder schreibgeschützt!")));
}

} // namespace

bool imageLoadRunning = false;

void offerHelpBox(MDIChildWin& window)
{
    if (window.renderer) {
        window.renderer->overlay.enabled = true;
        window.renderer->overlay.upToDate = false;
    }
    window.invalidateView(6);
}

void relocateMissingImage(QWidget* parent, const std::wstring& path, std::wstring& folder)
{
    folder.clear();
    // What stands at the path when it is there but no file: saying so tells
    // the user why the image was not taken from it.
    const char* text = nullptr;
    switch (vdr::nonFileKind(path)) {
    case vdr::NonFileKind::Folder:
        text = QT_TRANSLATE_NOOP("QObject", "Ein im Panorama enthaltenes Bild ist an seinem Speicherort ein Ordner, "
                                            "keine Datei: %ls\nSollen die Bilder in einem anderen Verzeichnis "
                                            "gesucht werden?");
        break;
    case vdr::NonFileKind::Pipe:
        text = QT_TRANSLATE_NOOP("QObject", "Ein im Panorama enthaltenes Bild ist an seinem Speicherort eine "
                                            "benannte Pipe (FIFO), keine Datei: %ls\nSollen die Bilder in einem "
                                            "anderen Verzeichnis gesucht werden?");
        break;
    case vdr::NonFileKind::Device:
        text = QT_TRANSLATE_NOOP("QObject", "Ein im Panorama enthaltenes Bild ist an seinem Speicherort ein Gerät, "
                                            "keine Datei: %ls\nSollen die Bilder in einem anderen Verzeichnis "
                                            "gesucht werden?");
        break;
    case vdr::NonFileKind::Other:
        text = QT_TRANSLATE_NOOP("QObject", "Ein im Panorama enthaltenes Bild ist an seinem Speicherort keine "
                                            "gewöhnliche Datei: %ls\nSollen die Bilder in einem anderen Verzeichnis "
                                            "gesucht werden?");
        break;
    case vdr::NonFileKind::None:
        text = QT_TRANSLATE_NOOP(
            "QObject", "Ein im Panorama enthaltenes Bild wurde nicht mehr an seinem ursprünglichen Speicherort "
                       "gefunden: %ls\nSollen die Bilder in einem anderen Verzeichnis gesucht werden?");
        break;
    }
    const std::wstring question = trFormat("QObject", text, 1 << 16, path.c_str());
    if (uiQuestionBox(question.c_str(), L"") != QMessageBox::Yes)
        return;
    const QString chosen = chooseFolder(parent, commandText(QT_TRANSLATE_NOOP("QObject", "Ordner auswählen:")));
    if (!chosen.isEmpty())
        folder = chosen.toStdWString();
}

void KorvaneQT::on_actionOpenProject_triggered(bool fromProjectDialog)
{
    if (projectState)
        projectState->selectedFile.clear();
    jobLog("currentPath: %s ", QDir::currentPath().toLocal8Bit().constData());
    projectDialogFolder = appSettings.recentFiles.loadProjDir;
    if (openProjectFileDialog() && projectState && !projectState->selectedFile.empty()) {
        loadProject(projectState->selectedFile, fromProjectDialog, false);
        return;
    }
    if (MDIChildWin* w = currentDocumentWindow())
        offerHelpBox(*w);
}

void KorvaneQT::loadProject(std::wstring path, bool fromProjectDialog, bool readerFlag)
{
    if (projectCommandProbe &&
        projectCommandProbe(QStringLiteral("loadProject (%1, %2, %3)")
                                .arg(projectText(path))
                                .arg(int(fromProjectDialog))
                                .arg(readerFlag ? QStringLiteral("true") : QStringLiteral("false"))))
        return;
    // The load's failing image index is one value for the process: a second
    // load (a queued shell request, a drop) waits for none and is refused.
    if (imageLoadRunning)
        return;

    // 1. An open project: its window, no second one (a later save of either
    // would silently undo the other's).
    const QString identity = projectIdentity(path);
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* w = qobject_cast<MDIChildWin*>(sub);
        PanoramaBase* pano = w ? w->panorama() : nullptr;
        if (pano && !pano->name.empty() && w->document()->state.hasProjectFile &&
            projectIdentity(pano->name) == identity) {
            w->showMaximized();
            w->raise();
            mdiArea->setActiveSubWindow(w);
            return;
        }
    }

    // 2. to 5.
    ++documentCounter;
    {
        const ImageLoadScope loadScope;
        const OverrideCursorScope cursor;
        progressState().cancelMode = 1;
        const ProgressScope progress(1, nullptr);
        if (progressWindow())
            progressWindow()->setWindowTitle(commandText(QT_TRANSLATE_NOOP("QObject", "Projekt laden...")));
        const bool multiRow = projectIsMultiRow(path);
        const std::wstring provisional =
            (QCoreApplication::translate("KorvaneQT", "Neues Panorama ") + QString::number(documentCounter + 1))
                .toStdWString();
        auto* window = new MDIChildWin(mdiArea, provisional, multiRow ? kPanoramaMultiRow : kPanoramaSingleRow);
        window->showMaximized();
        mdiArea->setActiveSubWindow(window);
        window->createViews();
        const QPointer<MDIChildWin> watched = window;
        const BusyScope busy(*this);

        // 6. Read until the images are found or the user gives up on them.
        int saveLevel = 0;
        std::wstring folder;
        int result = kProjectCannotOpen;
        for (;;) {
            std::wstring missing;
            result = vdr::loadProject(path, window->document(), saveLevel, &missing, folder, readerFlag);
            if (result != kProjectImageMissing)
                break;
            const int value = progressState().lastValue;
            const int total = progressState().lastTotal;
            endProgress();
            relocateMissingImage(this, missing, folder);
            progressState().cancelMode = 1;
            beginProgress(1, nullptr);
            setProgress(value, total);
            if (folder.empty())
                break;
        }
        if (!watched)
            return;

        ProjectDocument& document = *window->document();
        PanoramaBase* pano = window->panorama();
        // A cancelled read stopped before the alignment, masks and hotspots:
        // what it loaded stays, but under the provisional name and without a
        // project file, so no save can put the partial project over the whole.
        const bool cancelled = result == kProjectCancelled && document.state.stage >= 1;
        if (pano && (result == kProjectLoaded || cancelled)) {
            // The empty documents give way to the loaded one; a failed load
            // leaves them as they were.
            for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
                auto* other = qobject_cast<MDIChildWin*>(sub);
                if (other && other != window && other->isVisible() && other->panorama() &&
                    other->panorama()->images.empty())
                    other->close();
            }
            // 7.
            if (cancelled)
                document.state.hasProjectFile = 0;
            else
                pano->name = path;
            if (window->viewState)
                window->viewState->updateScrollRange();
            if (DocumentModeController* controller = window->modeController()) {
                if (saveLevel < 2) {
                    controller->enterMode(ToolMode::ImageSelection, -1);
                    window->setToolMode(ToolMode::ImageSelection);
                } else {
                    controller->enterMode(ToolMode::None, 0);
                    window->setToolMode(ToolMode::None);
                }
            }
            if (autoFitMode == 1)
                window->zoomToFitWidth();
            else if (autoFitMode == 2)
                window->zoomToFitHeight();
            appSettings.recentFiles.loadProjDir = directoryOfPath(path);
            if (!pano->images.empty()) {
                std::wstring importFolder = directoryOfPath(sourcePath(*pano->images.front()));
                if (importFolder.empty())
                    importFolder = directoryOfPath(path);
                if (!importFolder.empty())
                    appSettings.recentFiles.importDir = importFolder;
            }
            if (window->viewState)
                window->viewState->updateScrollRange();
            window->updateTitle();
            window->invalidateView(6);
            QEvent thumbnails(eventType(kThumbnailRenderEvent));
            QCoreApplication::sendEvent(this, &thumbnails);
            if (watched && pano->kind == kPanoramaMultiRow) {
                if (window->viewState)
                    window->viewState->updateScrollRange();
                window->updateTitle();
                window->setToolMode(ToolMode::None);
                if (window->renderer)
                    window->renderer->overview();
                const int32_t stage = document.state.stage;
                QTabWidget* tabs = window->ui->DisplayModeTab;
                if (stage <= 5) {
                    tabs->setCurrentWidget(window->ui->InputImagesTab);
                } else if (stage <= 11) {
                    QWidget* current = tabs->currentWidget();
                    if (current != window->ui->View2DTab && current != window->ui->View3DTab)
                        tabs->setCurrentWidget(window->ui->View2DTab);
                    if (tabs->currentWidget() == window->ui->View2DTab)
                        window->zoomToFitWidth();
                }
                window->invalidateView(6);
            }
            if (watched && saveLevel == 3 && document.state.stage < 12)
                if (DocumentModeController* controller = window->modeController()) {
                    controller->enterMode(ToolMode::Render, -1);
                    window->setToolMode(ToolMode::Render);
                }
        } else {
            // 8.
            const QString message = loadErrorText(result, path);
            if (!message.isEmpty())
                showErrorOverProgress(message.toStdWString().c_str(),
                                      commandText(QT_TRANSLATE_NOOP("QObject", "Fehler!")).toStdWString().c_str());
            // What the reader took in before it failed is no project: the
            // window goes, unless it is the only one (the last window's
            // going would open a new document and ask its type).
            document.state.modified = 0;
            bool others = false;
            for (QMdiSubWindow* sub : mdiArea->subWindowList())
                others = others || (sub != window && sub->isVisible() && qobject_cast<MDIChildWin*>(sub));
            if (others)
                window->close();
            MDIChildWin* shown = others ? currentDocumentWindow() : window;
            if (fromProjectDialog)
                QCoreApplication::postEvent(this, new DocumentWindowEvent(kProjectTypeEvent, window));
            else if (shown && (shown != window || !others))
                offerHelpBox(*shown);
        }
        if (watched && window->isVisible())
            window->updateTitle();
    } // 7.9: the scopes end the progress, the busy state and the cursor.
    updateWorkflowPanel(0);
}

bool KorvaneQT::saveProject(MDIChildWin* window)
{
    if (projectCommandProbe &&
        projectCommandProbe(QStringLiteral("saveProject (%1)")
                                .arg(window ? window->windowTitle() : QString())))
        return false;
    if (!window || !window->document() || !window->panorama())
        return false;
    leaveImageCrop(*window);
    if (!window->document()->state.hasProjectFile)
        return saveProjectFile(this, window, commandText(QT_TRANSLATE_NOOP("QObject", "Projekt speichern...")),
                               nullptr);
    if (vdr::saveProject(window->panorama()->name, window->document())) {
        window->updateTitle();
        return true;
    }
    showSaveError(this);
    return false;
}

void KorvaneQT::leaveImageCrop(MDIChildWin& window)
{
    // The crop tool keeps every image but the cropped one aside, where no
    // project file looks: it is finished as the close question finishes it,
    // and left when it is still on, which brings the whole list back.
    DocumentModeController* controller = window.modeController();
    if (!controller || controller->mode != ToolMode::ImageCrop)
        return;
    if (currentDocumentWindow() == &window)
        finishToolWindow(true);
    if (controller->mode == ToolMode::ImageCrop) {
        controller->enterMode(ToolMode::None, 0);
        window.setToolMode(ToolMode::None);
    }
}

bool KorvaneQT::saveProjectFile(QWidget* parent, MDIChildWin* window, QString caption,
                                std::function<void(QWidget*, const std::wstring&)> onFailure)
{
    if (!window || !window->document() || !window->panorama())
        return false;
    PanoramaBase* pano = window->panorama();
    if (pano->images.empty())
        return false;
    leaveImageCrop(*window);
    if (pano->images.empty())
        return false;

    const OverrideCursorScope cursor;
    struct TitleOnExit {
        MDIChildWin* window;
        ~TitleOnExit() { window->updateTitle(); }
    } title {window};

    std::wstring folder = directoryOfPath(pano->name);
    const bool named = !folder.empty();
    if (!named)
        folder = appSettings.useImportAsExportDir ? appSettings.recentFiles.importDir
                                                  : appSettings.recentFiles.saveProjDir;
    std::wstring proposal = pano->name;
    if (appSettings.suggestNameFromSrc && !named)
        proposal = folder + suggestPanoramaFileName(*pano);

    const std::wstring chosen = projectSaveFileDialog(
        parent, caption, projectText(folder), projectText(proposal),
        commandText(QT_TRANSLATE_NOOP("QObject", "Panorama Projekt (*.krv);;Alle Dateien (*.*)")));
    if (chosen.empty())
        return false;
    std::wstring path = chosen;
    if (QFileInfo(projectText(path)).suffix().isEmpty())
        path += L".krv";
    if (vdr::saveProject(path, window->document())) {
        pano->name = path;
        appSettings.recentFiles.saveProjDir = directoryOfPath(path);
        return true;
    }
    if (onFailure)
        onFailure(parent, path);
    else
        showSaveError(parent);
    return false;
}

void KorvaneQT::on_actionSaveProject_triggered()
{
    if (QApplication::activeModalWidget())
        return;
    if (MDIChildWin* w = currentDocumentWindow())
        saveProject(w);
}

void KorvaneQT::on_actionSaveProjectAs_triggered()
{
    if (QApplication::activeModalWidget())
        return;
    if (MDIChildWin* w = currentDocumentWindow())
        saveProjectFile(this, w, commandText(QT_TRANSLATE_NOOP("QObject", "Projekt speichern...")), nullptr);
}

} // namespace vdr
