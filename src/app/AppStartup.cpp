#include "app/AppStartup.h"

#include <memory>

#include <QLocale>
#include <QPrinterInfo>

#include "app/AppSettings.h"
#include "app/CoreStartup.h"
#include "app/Language.h"
#include "app/PanoApplication.h"
#include "app/ProgramFolders.h"
#include "app/TempFolder.h"
#include "color/PostProcessTonemap.h"
#include "image/ImageSystem.h"
#include "platform/CpuFeatures.h"
#include "platform/ImmediateLayout.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/UiCallbacks.h"
#include "ui/dialogs/DConsoleDialog.h"
#include "ui/dialogs/RawSettingsDialog.h"
#include "ui/extraction/OverviewDrawing.h"
#include "ui/widgets/ScreenFit.h"
#include "ui/widgets/SvgIconTable.h"

// The cursor and tab images live in the GUI library's resources; a static library's
// resource objects are linked only when something names them.
static void initGuiResources()
{
    Q_INIT_RESOURCE(cursors);
    Q_INIT_RESOURCE(childwin);
}

namespace vdr {

namespace {
std::unique_ptr<KorvaneQT> window;
}

void appPrepare()
{
    readCpuFeatureFlags();
    captureMemoryStatus();
    hdr::initHdrTables();
    platform::layout::createProgramLayout({800.0f, 600.0f});
    // The program scales by logical DPI / 96 itself.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    QCoreApplication::setOrganizationName(QStringLiteral("Vendrel"));
}

void appConsoleLanguage()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Vendrel"));
    const QString folder = QCoreApplication::applicationDirPath();
    loadAvailableTranslations(folder, QLocale::system());
    installTranslators(readLanguageSetting(settingsFolderLocation() + L"Korvane.INI"), folder);
}

KorvaneQT& appStartup(PanoApplication& application, int workerCount)
{
    initGuiResources();
    (void)QPrinterInfo::availablePrinterNames();
    loadAvailableTranslations(QCoreApplication::applicationDirPath(), QLocale::system());
    initProgramFolders();
    installUiCallbacks();
    installRawSettingsDialog();
    coreStartupTables(programFolderPath(), settingsFolderPath(), workerCount);
    installTranslators(readLanguageSetting(settingsFolderPath() + L"Korvane.INI"),
                       QCoreApplication::applicationDirPath());
    initSvgIconTable();
    initSettingsGlobals();
    installScreenFit(application);
    window = std::make_unique<KorvaneQT>();
    mainWindow = window.get();
    new DConsoleDialog(window.get());
    window->show();
    return *window;
}

void postStartupContinuation(KorvaneQT& main)
{
    if (main.startPending)
        QCoreApplication::postEvent(&main, new DocumentWindowEvent(kStartupContinueEvent, main.currentDocumentWindow()));
}

void appShutdown()
{
    if (window) {
        // A document window deletes its panorama, stream images and colour
        // transforms, and cancels its live preview: all before the core
        // below them goes. Its deferred delete never runs once the event
        // loop is over, so it runs here, and what is left goes unasked.
        window->closing = true;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QMdiSubWindow* sub : window->mdiArea->subWindowList())
            if (auto* document = qobject_cast<MDIChildWin*>(sub))
                delete document;
    }
    coreShutdown();
    removeEmptyWorkFolder();
    releaseOverviewScratchImage();
    platform::layout::releaseProgramLayout();
    window.reset();
}

} // namespace vdr
