#include "ui/KorvaneQT.h"

#include <cstdio>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QTimer>

#include "app/AppSettings.h"
#include "app/CoreStartup.h"
#include "app/Language.h"
#include "app/PanoApplication.h"
#include "app/ProgramFolders.h"
#include "app/SettingsFile.h"
#include "app/TempFolder.h"
#include "app/Version.h"
#include "io/ImagePluginHost.h"
#include "io/InteractiveExport.h"
#include "platform/InstanceLock.h"
#include "ui/CustomEvents.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/MyMDIArea.h"
#include "ui/PFilters.h"
#include "ui/PanoPreviewThumb.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/dialogs/PopupOverviewDialog.h"
#include "ui/dialogs/ProjectTypeDialog.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/Design.h"
#include "ui/widgets/DpiScale.h"
#include "view/ViewState.h"

namespace vdr {

KorvaneQT* mainWindow = nullptr;
QDialog* projectTypeDialog = nullptr;
LayerExportTexts layerExportTexts;

namespace {

constexpr const char* kCursorFiles[9] = {
    "cursor_CRROTATE.png",   "cursor_CRLEFT.png",      "cursor_CRRIGHT.png",
    "cursors_CRUP.png",      "cursor_CRDOWN.png",      "cursor_CRLEFTUP.png",
    "cursor_CRRIGHTUP.png",  "cursor_CRLEFTDOWN.png",  "cursors_CRRIGHTDOWN.png",
};

// The mode box entries of events 1704 to 1706.
int modeEntryOf(int type)
{
    switch (type) {
    case kPanoramaModeEvent:
        return 0;
    case kDocumentModeEvent:
        return 2;
    case kSingleRowModeEvent:
        return 1;
    default:
        return -1;
    }
}

} // namespace

KorvaneQT::KorvaneQT(Qt::WindowFlags flags) : QMainWindow(nullptr, flags)
{
    instanceLock_ = std::make_unique<platform::InstanceLock>(settingsFolderPath());
    // The light design restores the platform's style and palette as they
    // are now, before any design is applied.
    captureSavedDesign();
    QIcon::setThemeSearchPaths({QStringLiteral(":/icons"), QStringLiteral(":/icons/icons"),
                                QStringLiteral(":/icons/icons/KorvaIcons")});
    QIcon::setThemeName(QStringLiteral("KorvaIcons"));
    settingsFile_ = settingsFolderPath() + L"Korvane.INI";

    setupUi();
    completeMenus();

    mdiArea = new MyMDIArea(this);
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setBackground(QBrush(QColor(0x80, 0x80, 0x80)));
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &KorvaneQT::childWinActivated);
    windowMapper = new QSignalMapper(this);
    connect(windowMapper, &QSignalMapper::mappedWidget, this, &KorvaneQT::setActiveSubWindow);

    completeToolBars();
    arrangeToolBars();

    startPending = true;
    closing = false;
    for (size_t i = 0; i < cursors.size(); ++i)
        cursors[i] = QCursor(QPixmap(QStringLiteral(":/cursors/BMPS/") + QLatin1String(kCursorFiles[i])), 16, 16);

    readSettings();

    documentCounter = 0;
    setWindowTitle(QStringLiteral("Korvane ") + QLatin1String(versionText()));
    updateThemeIcons();
    updateManualAction();

    layerExportTexts = {
        QCoreApplication::translate("QObject", "Bilder in Ebenen speichern...").toStdWString(),
        QCoreApplication::translate("QObject", "Bilder in nummerierter Folge von TIFFs speichern...").toStdWString(),
        QCoreApplication::translate("QObject", "Bilder in einem Multipage-TIFF speichern...").toStdWString(),
        QCoreApplication::translate("QObject", "Adobe Photoshop (*.psd)|*.psd").toStdWString(),
        QCoreApplication::translate("QObject", "Multiple TIFFs (*.tif;*.tiff)|*.tif;*.tiff").toStdWString(),
        QCoreApplication::translate("QObject", "Multipage-TIFF (*.tif;*.tiff)|*.tif;*.tiff").toStdWString(),
    };
    setActionIcons();
}

KorvaneQT::~KorvaneQT()
{
    if (destructorProbe)
        destructorProbe();
    setFileDialogRecords(nullptr, nullptr);
    importState.reset();
    saveImageState.reset();
    projectState.reset();
    saveImageStateLayers.reset();
    delete saveAsImageDialog;
    saveAsImageDialog = nullptr;
    setImagePluginHost(nullptr);
    delete toolWindow;
    toolWindow = nullptr;
    delete overviewPopup;
    overviewPopup = nullptr;
    instanceLock_.reset();
    if (mainWindow == this)
        mainWindow = nullptr;
}

void KorvaneQT::readSettings()
{
    SettingsReadContext context;
    context.documentsFolder = documentsFolderPath();
    context.tempBase = defaultTempBase();
    context.dpiFactor = dpiScaleFactor(this);
    context.afterFolders = [this] {
        if (!setupTempFolder()) {
            std::fprintf(stderr, "korvane: the temp folder %ls cannot be used\n%ls\n", tempFolders.workFolder.c_str(),
                         tempFolderFailureText().c_str());
            // Qt drops a direct quit before the event loop runs; a queued
            // one ends that loop as soon as it starts.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        claimSingleInstance();
        autoFitMode = 2;
    };
    context.startImageSystem = [] { startImageSystemIn(tempFolders.workFolder); };
    readAllSettings(settingsFile_, context);
}

MDIChildWin* KorvaneQT::currentDocumentWindow() const
{
    if (testDocumentWindowSet_)
        return qobject_cast<MDIChildWin*>(testDocumentWindow_.data());
    return qobject_cast<MDIChildWin*>(mdiArea->currentSubWindow());
}

void KorvaneQT::setCurrentDocumentWindowForTest(MDIChildWin* window)
{
    testDocumentWindow_ = window;
    testDocumentWindowSet_ = window != nullptr;
}

QString KorvaneQT::nextDocumentTitle() const
{
    return QCoreApplication::translate("KorvaneQT", "Neues Panorama ") + QString::number(documentCounter + 1);
}

QWidget* KorvaneQT::newDocument(const std::wstring& title)
{
    auto* window = new MDIChildWin(mdiArea, title, 2);
    window->showMaximized();
    mdiArea->setActiveSubWindow(window);
    if (!startPending)
        runProjectTypeDialog();
    ++documentCounter;
    if (!tempFolders.checkDone)
        QTimer::singleShot(0, this, [this] { checkTempFolderAccess(true); });
    return window;
}

void KorvaneQT::onNewProject()
{
    if (closing || QApplication::activeModalWidget())
        return;
    newDocument(nextDocumentTitle().toStdWString());
}

void KorvaneQT::runProjectTypeDialog()
{
    if (!appSettings.form.showProjectDialog)
        return;
    auto* dialog = new ProjectTypeDialog(this);
    projectTypeDialog = dialog;
    runModal(*dialog);
    // A shell request during the run rejects the dialog and takes it over
    // (its deferred delete); then the pointer is empty here.
    if (projectTypeDialog == dialog)
        delete dialog;
    projectTypeDialog = nullptr;
}

void KorvaneQT::checkTempFolderAccess(bool openPreferences)
{
    ++tempFolderChecks;
    vdr::checkTempFolderAccess(
        openPreferences, [this](const QString& title, const QString& text) { criticalBox(this, title, text); },
        [this] { showPreferences(1); });
}

bool KorvaneQT::claimSingleInstance()
{
    return vdr::claimSingleInstance(*instanceLock_);
}

void KorvaneQT::applyDesign(bool* darkDesign)
{
    vdr::applyDesign(*darkDesign, this, [this] { updateWorkflowPanel(0); });
}

void KorvaneQT::on_actionDesignMode_triggered()
{
    appSettings.form.winDarkMode4 = !appSettings.form.winDarkMode4;
    applyDesign(&appSettings.form.winDarkMode4);
}

void KorvaneQT::childWinActivated(QMdiSubWindow*)
{
    MDIChildWin* w = currentDocumentWindow();
    if (w && w->panorama() && w->viewState) {
        // The box follows the window; that is no zoom request.
        const QSignalBlocker blocker(viewBox);
        viewBox->setCurrentIndex(18 - w->viewState->zoomStep);
    }
    updateWorkflowPanel(0);
}

void KorvaneQT::setActiveSubWindow(QWidget* window)
{
    if (window)
        mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window));
}

void KorvaneQT::applyMainMode(int entry)
{
    if (!currentDocumentWindow())
        return;
    modeIndexChanged(entry);
    updateWorkflowPanel(0);
}

void KorvaneQT::customEvent(QEvent* event)
{
    const int type = event->type();
    switch (type) {
    case kStartupContinueEvent: {
        if (!documentWindowOf(event))
            newDocument(nextDocumentTitle().toStdWString());
        startPending = false;
        if (appSettings.form.autoUpdateCheck)
            checkForUpdates(false, 1, 3, false);
        runProjectTypeDialog();
        break;
    }
    case kCommandLineDoneEvent:
        if (appSettings.form.autoUpdateCheck)
            checkForUpdates(false, 1, 3, false);
        break;
    case kProjectTypeEvent:
        runProjectTypeDialog();
        break;
    case kOpenProjectDialogEvent:
        updateWorkflowPanel(0);
        on_actionOpenProject_triggered(true);
        break;
    case kImportPanoImageEvent:
        updateWorkflowPanel(0);
        on_actionImportPanoImage_triggered(true);
        break;
    case kPanoramaModeEvent:
    case kDocumentModeEvent:
    case kSingleRowModeEvent:
        applyMainMode(modeEntryOf(type));
        break;
    case kThumbnailViewEvent:
        for (PanoPreviewThumb* thumb : visibleThumbnails()) {
            if (thumb->rectangleDrawn)
                thumb->drawViewRectangle();
            else
                thumb->renderThumbnail();
        }
        break;
    case kThumbnailRenderEvent:
        for (PanoPreviewThumb* thumb : visibleThumbnails())
            thumb->renderThumbnail();
        break;
    case kOpenProjectEvent: {
        if (mainWindow)
            mainWindow->startPending = false;
        // The dialog may be inside a slot of its own (a notice box open in
        // its modal run): reject it and let the event loop delete it later;
        // the run then finds the pointer empty.
        if (QDialog* dialog = projectTypeDialog) {
            projectTypeDialog = nullptr;
            dialog->reject();
            dialog->deleteLater();
        }
        QCoreApplication::postEvent(this, new LoadProjectEvent(static_cast<OpenProjectEvent*>(event)->path, false));
        break;
    }
    case kLoadProjectEvent: {
        auto* load = static_cast<LoadProjectEvent*>(event);
        loadProject(load->path, 0, load->readerFlag);
        break;
    }
    case kGridAlignEvent:
        // The focal-length panel's grid-alignment button follows with the
        // tool window.
        on_actionEditFocal_triggered();
        break;
    default:
        break;
    }
}

void KorvaneQT::closeEvent(QCloseEvent* event)
{
    if (!closing) {
        closing = true;
        // Last to first; every document that agrees closes, even after a
        // refusal.
        const QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
        bool refused = false;
        for (int i = windows.size() - 1; i >= 0; --i)
            if (!windows[i]->close())
                refused = true;
        if (refused) {
            closing = false;
            event->ignore();
            updateWorkflowPanel(0);
            return;
        }
    }
    closing = true;
    const QRect normal = normalGeometry();
    WindowPlacement placement {normal.left(), normal.top(), normal.width(), normal.height(), isMaximized()};
    writeAllSettings(settingsFile_, placement, selectedLanguageCode().toStdWString());

    interactiveExport.reset();
    if (effectsHost() == effects.get())
        setEffectsHost(nullptr);
    effects.reset();
    delete thumbnailWidget;
    thumbnailWidget = nullptr;
    delete openToolDialog.data();
    if (progressWindow())
        endProgress();
    if (toolWindow)
        toolWindow->close();
    event->accept();
}

std::vector<PanoPreviewThumb*> KorvaneQT::visibleThumbnails() const
{
    std::vector<PanoPreviewThumb*> thumbs;
    if (thumbnailWidget)
        thumbs.push_back(thumbnailWidget);
    if (overviewPopup && overviewPopup->isVisible() && overviewPopup->thumbnail)
        thumbs.push_back(overviewPopup->thumbnail);
    return thumbs;
}

} // namespace vdr
