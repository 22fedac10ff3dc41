// Start-up and shutdown around the main window: the program folders, the
// command-line stand-in, and the order in which shutdown releases the core
// and the windows (in a process of its own, as it closes the main window).

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "app/AppStartup.h"
#include "app/ProgramFolders.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "image/ImageSystem.h"
#include "io/PluginCallbacks.h"
#include "io/PluginProtocol.h"
#include "panorama/PanoramaBase.h"
#include "platform/DynamicLibrary.h"
#include "platform/ImmediateLayout.h"
#include "threading/ThreadPool.h"
#include "ui/CommandLine.h"
#include "ui/KorvaneQT.h"
#include "ui/MyMDIArea.h"
#include "ui/PFilters.h"
#include "ui/ProbeCalls.h"
#include "ui/extraction/OverviewDrawing.h"
#include "ui/extraction/RectilinearDialog.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;

std::wstring pluginBlockSettingsFolder()
{
    vdr::PluginParamBlock block {};
    vdr::initReadBlock(block);
    return block.settingsFolder ? QString::fromUtf16(block.settingsFolder).toStdWString() : std::wstring();
}

TEST(ProgramFolders, EachEndsInOneSlashAndThePluginsShareTheSettingsFolder)
{
    const QString configHome = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    const std::wstring settings = configHome.toStdWString() + L"/Vendrel/Korvane3/";
    struct Case {
        const char* applicationFolder;
        const wchar_t* programFolder;
    };
    const Case cases[] = {
        {"/opt/k", L"/opt/k/"},
        {"/opt/k/", L"/opt/k/"},
        {"/", L"/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.applicationFolder);
        vdr::initProgramFolders(QString::fromLatin1(c.applicationFolder));
        EXPECT_EQ(vdr::programFolderPath(), c.programFolder);
        EXPECT_EQ(vdr::platform::programFolder(), c.programFolder);
        EXPECT_EQ(vdr::settingsFolderPath(), settings);
        EXPECT_EQ(pluginBlockSettingsFolder(), settings);
        EXPECT_TRUE(QDir(QString::fromStdWString(settings)).exists());
        EXPECT_EQ(vdr::documentsFolderPath(),
                  QString::fromLocal8Bit(qgetenv("HOME")).toStdWString() + L"/Documents/");
    }
    vdr::initProgramFolders();
    EXPECT_EQ(vdr::programFolderPath(), vdr::folderWithSlash(QCoreApplication::applicationDirPath()));

    // Without a Documents folder the home folder stands for it.
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    ASSERT_TRUE(QDir(home).rename(QStringLiteral("Documents"), QStringLiteral("Documents.away")));
    vdr::initProgramFolders();
    EXPECT_EQ(vdr::documentsFolderPath(), home.toStdWString() + L"/");
    ASSERT_TRUE(QDir(home).rename(QStringLiteral("Documents.away"), QStringLiteral("Documents")));
    vdr::initProgramFolders();
    EXPECT_EQ(vdr::documentsFolderPath(), home.toStdWString() + L"/Documents/");

    EXPECT_EQ(vdr::folderWithSlash(QStringLiteral("/opt/k\\")), L"/opt/k/");
    EXPECT_EQ(vdr::folderWithSlash(QString()), L"");
}

class CommandLineModes : public ::testing::Test {
protected:
    void SetUp() override
    {
        deliverPostedEvents();
        korvane::test::probeCalls.clear();
        korvane::test::guiRecorder().clear();
        project = QDir::tempPath() + QStringLiteral("/Berge.krv");
        std::ofstream out(project.toStdString(), std::ios::binary);
        const char header[16] = {'K', 'R', 'V', 'F', 53};
        out.write(header, sizeof header);
        for (QMdiSubWindow* sub : guiMainWindow().mdiArea->subWindowList())
            before.push_back(sub);
        settings = vdr::appSettings;
    }
    // The documents a command line opened go (one whose images failed to
    // load stays modified and would ask to be saved when a later case's
    // project load closes the empty documents), and the folders it noted
    // are forgotten.
    void TearDown() override
    {
        guiMainWindow().startPending = false;
        korvane::test::closeDocumentWindowsBut(before);
        vdr::appSettings = settings;
    }

    QString project;
    std::vector<QMdiSubWindow*> before;
    vdr::AppSettings settings;
};

TEST_F(CommandLineModes, AProjectFirstOrLastIsLoadedAtOnceWithoutTheContinuation)
{
    vdr::KorvaneQT& window = guiMainWindow();
    const QStringList lists[] = {
        {QStringLiteral("korvane"), project},
        {QStringLiteral("korvane"), QStringLiteral("-o"), project, project},
    };
    for (QStringList arguments : lists) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        window.startPending = true;
        korvane::test::probeCalls.clear();
        bool failed = false;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(vdr::runCommandLine(arguments, &failed));
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(window.startPending);
        EXPECT_EQ(korvane::test::callsWithout(korvane::test::probeCalls, "updateWorkflowPanel"),
                  std::vector<QString>{QStringLiteral("loadProject (") + project + QStringLiteral(", 0, false)")});
        // The probe opened nothing: the failure is told, no output named.
        EXPECT_TRUE(failed);
        EXPECT_EQ(out.find("Error loading project"), 0u) << out;
    }
}

TEST_F(CommandLineModes, AProjectInTheMiddleIsAnImage)
{
    vdr::KorvaneQT& window = guiMainWindow();
    window.startPending = true;
    korvane::test::probeCalls.clear();
    const int documents = window.documentCounter;
    QStringList arguments{QStringLiteral("korvane"), QStringLiteral("-o"), QStringLiteral("out.jpg"), project,
                          QStringLiteral("-x")};
    bool failed = false;
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(vdr::runCommandLine(arguments, &failed));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Error loading images\n"), 0u) << out;
    EXPECT_TRUE(failed);
    EXPECT_EQ(window.documentCounter, documents + 1);
    for (const QString& call : korvane::test::probeCalls)
        EXPECT_FALSE(call.startsWith(QStringLiteral("loadProject"))) << call.toStdString();
    deliverPostedEvents();
}

TEST_F(CommandLineModes, HelpOnlyAsTheFirstArgumentAndTheQuitFlagFromMinusX)
{
    vdr::KorvaneQT& window = guiMainWindow();
    QStringList help{QStringLiteral("korvane"), QStringLiteral("-help")};
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(vdr::runCommandLine(help));
    // The usage in the tests' language.
    const QString title = QCoreApplication::translate("CommandLine", "\nKorvane-Befehlszeilenoptionen:\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find(title.toStdString()), 0u);
    window.show();

    // An image first: no help, an image document; -x sets the quit flag.
    window.startPending = true;
    const int documents = window.documentCounter;
    QStringList images{QStringLiteral("korvane"), QStringLiteral("/nowhere/a.jpg"), QStringLiteral("-h"),
                       QStringLiteral("-x")};
    bool failed = false;
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(vdr::runCommandLine(images, &failed));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(QString::fromStdString(out), QStringLiteral("Error loading images\n/nowhere/a.jpg: ") +
                               QCoreApplication::translate("CommandLine", "keine solche Datei") +
                               QLatin1Char('\n'));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(window.startPending);
    EXPECT_EQ(window.documentCounter, documents + 1);
    deliverPostedEvents();
}

// A run that leaves the window open shows every error it printed in one
// box, in the words the console got (on standard output or, for a value
// the line got wrong, standard error); a run with -x only prints them.
TEST_F(CommandLineModes, AWindowRunShowsTheErrorsItPrintsInTheWindow)
{
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString missing = scratch.filePath(QStringLiteral("fehlt.txt"));
    const QString folder = scratch.filePath(QStringLiteral("bilder.jpg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The console's headline reads the same in every language; the box
    // says it in the user's.
    const QString reason = missing + QStringLiteral(": No such file or directory");
    const QString notRead = QStringLiteral("Error reading parameters\n") + reason;
    const QString notReadShown =
        QCoreApplication::translate("CommandLine", "Fehler beim Lesen der Parameter") + QLatin1Char('\n') + reason;
    const QString notAnImage =
        folder + QStringLiteral(": ") + QCoreApplication::translate("CommandLine", "ein Ordner, kein Bild");
    // A pipe would be waited on for ever if read: it is named and not read.
    const QString pipe = scratch.filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const QString aPipe = pipe + QStringLiteral(": ") +
                          QCoreApplication::translate("CommandLine", "eine benannte Pipe (FIFO), keine Bilddatei");
    const QString badQuality =
        QCoreApplication::translate("CommandLine", "%1 %2: außerhalb des Bereichs, erwartet wird %3")
            .arg(QStringLiteral("-pq"))
            .arg(QStringLiteral("7"), QCoreApplication::translate(
                                          "CommandLine", "0 (niedrigste), 1 (normal), 2 (hoch) oder 3 (höchste)"));
    struct Case {
        const char* name;
        QStringList arguments;
        QString printed; // on standard output
        QString shown;   // the box's text below its first line; none for -x
    };
    const Case cases[] = {
        {"a parameter file that is not there", {QStringLiteral("-P"), missing}, notRead + QLatin1Char('\n'),
         notReadShown},
        {"a folder given as an image", {folder},
         QStringLiteral("Error loading images\n") + notAnImage + QLatin1Char('\n'),
         QCoreApplication::translate("CommandLine", "Fehler beim Laden der Bilder") + QLatin1Char('\n') + notAnImage},
        {"a named pipe given as an image", {pipe},
         QStringLiteral("Error loading images\n") + aPipe + QLatin1Char('\n'),
         QCoreApplication::translate("CommandLine", "Fehler beim Laden der Bilder") + QLatin1Char('\n') + aPipe},
        {"a value out of its range", {QStringLiteral("-pq"), QStringLiteral("7"), folder}, QString(), badQuality},
        {"the parameter file with -x", {QStringLiteral("-P"), missing, QStringLiteral("-x")},
         notRead + QLatin1Char('\n'), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvane::test::guiRecorder().clear();
        QStringList arguments = QStringList{QStringLiteral("korvane")} + c.arguments;
        bool failed = false;
        ::testing::internal::CaptureStdout();
        vdr::runCommandLine(arguments, &failed);
        const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
        deliverPostedEvents();
        EXPECT_TRUE(failed);
        EXPECT_EQ(out, c.printed);
        const std::vector<vdr::PromptRequest>& prompts = korvane::test::guiRecorder().prompts;
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(prompts.empty()) << prompts.front().text.toStdString();
            continue;
        }
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].icon, QMessageBox::Critical);
        EXPECT_EQ(prompts[0].text, QCoreApplication::translate("CommandLine", "Die Befehlszeile meldet:") +
                                       QStringLiteral("\n\n") + c.shown);
        korvane::test::closeDocumentWindowsBut(before);
    }
}

// Shutdown: documents still open (one whose delete is deferred, one left
// standing) go while the image system and the pools still run; the main
// window goes after the pools stopped. Closing the main window without an
// event loop is the command-line mode's way out.
std::vector<bool> panoramaProbes;
std::vector<bool> mainWindowProbes;

TEST(AppShutdown, DocumentsGoBeforeTheCoreAndTheMainWindowAfterThePools)
{
    // The overview strip's layout is made at start-up with 800 x 600; its
    // image drawer keeps a scratch image once it has drawn a picture.
    vdr::platform::layout::ImmediateLayout* strip = vdr::platform::layout::programLayout();
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->layoutSize().width, 800.0f);
    EXPECT_FLOAT_EQ(strip->layoutSize().height, 600.0f);
    {
        vdr::OverviewEntry entry(4);
        entry.thumbnail = std::make_unique<KvRenderer::StreamImage>(8, 4, vdr::kPixelRgba8, true, 0);
        vdr::BaseImage target(16, 16, vdr::kPixelRgba8);
        vdr::clayDrawImage(&target, &vdr::hdr::globalTonemap(), {0, 0, 16, 16}, {&entry, {8, 8}, false});
    }
    ASSERT_NE(vdr::overviewScratchImage(), nullptr);

    vdr::KorvaneQT& window = guiMainWindow();
    window.newDocument(L"zweites");
    window.newDocument(L"drittes");
    const int documents = window.mdiArea->subWindowList().size();
    ASSERT_GE(documents, 3);
    vdr::testing::setDestructorProbe([] {
        panoramaProbes.push_back(vdr::isImageSystemInitialized() && vdr::mainPool.isRunning() &&
                                 vdr::streamPool.isRunning());
    });
    window.destructorProbe = [] {
        mainWindowProbes.push_back(!vdr::mainPool.isRunning() && !vdr::streamPool.isRunning() &&
                                   !vdr::isImageSystemInitialized());
    };
    // One document closes with its delete deferred; then the main window
    // closes as the command-line mode closes it.
    window.mdiArea->subWindowList().front()->close();
    korvane::test::guiRecorder().clear();
    const int counter = window.documentCounter;
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(panoramaProbes.empty()); // every delete still deferred
    // Nothing was modified: no question, every document closed, none new.
    EXPECT_TRUE(korvane::test::guiRecorder().prompts.empty());
    for (QMdiSubWindow* sub : window.mdiArea->subWindowList())
        EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(window.documentCounter, counter);
    // The last top-level window is gone, which ends the event loop.
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
    EXPECT_EQ(vdr::effectsHost(), nullptr);
    EXPECT_EQ(window.thumbnailWidget, nullptr);
    EXPECT_TRUE(QFile::exists(QString::fromStdWString(vdr::settingsFolderPath()) + QStringLiteral("Korvane.INI")));

    korvane::test::checkAfterShutdown("every panorama went before the core", [documents] {
        return int(panoramaProbes.size()) == documents &&
               std::all_of(panoramaProbes.begin(), panoramaProbes.end(), [](bool b) { return b; });
    });
    korvane::test::checkAfterShutdown("the strip's layout and scratch image went at shutdown", [] {
        return vdr::platform::layout::programLayout() == nullptr && vdr::overviewScratchImage() == nullptr;
    });
    korvane::test::checkAfterShutdown("the main window went after the pools", [] {
        return mainWindowProbes == std::vector<bool>{true};
    });
}

} // namespace
