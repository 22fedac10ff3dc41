// The main of the GUI tests: a fresh user (home, configuration, data,
// runtime and temp folders of its own), the offscreen platform at 96 DPI
// unless CTest sets another, and one application with the program's own
// start-up and shutdown around every case of the process, watched by the
// guard that fails a case on a dialog nobody answers. The start-up
// continuation is delivered once before the cases run, as the event loop
// would deliver it first.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "app/AppStartup.h"
#include "app/PanoApplication.h"
#include "support/ModalGuard.h"
#include "support/TestEnvironment.h"
#include "ui/KorvaneQT.h"
#include "ui/ProbeCalls.h"
#include "ui/widgets/Design.h"

namespace {

std::filesystem::path makeFreshUser()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-gui-tests-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    const std::filesystem::path root(pattern);
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", "home"},         {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
                   {"XDG_RUNTIME_DIR", "run"}, {"TMPDIR", "tmp"}};
    for (const auto& f : folders) {
        const std::filesystem::path path = root / f.folder;
        std::filesystem::create_directory(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        ::setenv(f.variable, path.c_str(), 1);
    }
    // Documents below the fresh home.
    std::filesystem::create_directory(root / "home" / "Documents");
    // No printers: the print system is asked at a socket nobody listens on.
    ::setenv("CUPS_SERVER", (root / "run" / "no-cups.sock").c_str(), 1);
    // Offscreen unless the run asks for a real display (the X server case).
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_FONT_DPI", "96", 0);
    return root;
}

// A click with a key held (Shift and a click) leaves Qt taking the key for
// still down, and the next case's selections extend or toggle: before each
// case the keys are let go, as the user lets go of them.
class KeysLetGo : public ::testing::EmptyTestEventListener {
public:
    explicit KeysLetGo(QWidget& window) : window_(window) {}
    void OnTestStart(const ::testing::TestInfo&) override
    {
        const struct {
            Qt::KeyboardModifier modifier;
            Qt::Key key;
        } keys[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                    {Qt::ControlModifier, Qt::Key_Control},
                    {Qt::AltModifier, Qt::Key_Alt},
                    {Qt::MetaModifier, Qt::Key_Meta}};
        Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
        for (const auto& k : keys)
            if (held & k.modifier) {
                held &= ~k.modifier;
                QTest::keyRelease(&window_, k.key, held);
            }
    }

private:
    QWidget& window_;
};

// A case that changes the design and puts the setting back (a copy of the
// settings restored, or an early return) can leave the other design
// applied: after each case the design is the one the program started in,
// setting and look alike.
class DesignAsStarted : public ::testing::EmptyTestEventListener {
public:
    explicit DesignAsStarted(vdr::KorvaneQT& window)
        : window_(window), dark_(vdr::appSettings.form.winDarkMode4)
    {
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        bool& setting = vdr::appSettings.form.winDarkMode4;
        if (setting == dark_ && vdr::isDarkPalette() == dark_)
            return;
        setting = dark_;
        vdr::applyDesign(setting, &window_, {});
        window_.updateThemeIcons();
    }

private:
    vdr::KorvaneQT& window_;
    const bool dark_;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The shutdown cases close the main window, and the cases for 72, 108,
    // 120, 144 and 192 dpi need a screen of that resolution: they run in processes of
    // their own, asked for by name. A filter that only leaves cases out (a
    // tree's own skips) leaves them out as well.
    const std::string elsewhere = "AppShutdown.*:*At72Dpi*:*At108Dpi*:*At120Dpi*:*At144Dpi*:*At192Dpi*";
    const std::string filter = GTEST_FLAG_GET(filter);
    if (filter == "*")
        GTEST_FLAG_SET(filter, "-" + elsewhere);
    else if (filter.rfind('-', 0) == 0)
        GTEST_FLAG_SET(filter, filter + ":" + elsewhere);
    const std::filesystem::path root = makeFreshUser();

    korvane::test::installConnectionWarningCheck();
    korvane::test::installGuiRecorder();
    vdr::appPrepare();
    int result = 1;
    {
        vdr::PanoApplication application(argc, argv);
        korvane::test::installModalGuard();
        vdr::KorvaneQT& window = vdr::appStartup(application, korvane::test::kPoolWorkers);
        // The update check is recorded, not run; its own cases take the
        // probe away.
        window.updateCheckProbe = [](bool upToDate, int timeout, int interval, bool errors) {
            const auto text = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
            korvane::test::recordProbeCall(QStringLiteral("checkForUpdates (%1, %2, %3, %4)")
                                       .arg(text(upToDate), QString::number(timeout), QString::number(interval),
                                            text(errors)));
            return true;
        };
        vdr::postStartupContinuation(window);
        // The continuation, then the zero-time temp-folder check it
        // schedules.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        korvane::test::recordStartup();
        // The cases of other members see the panel's calls recorded, not
        // run; the panel's own cases take the probe away.
        window.workflowPanelProbe = [](int level) {
            korvane::test::recordProbeCall(QStringLiteral("updateWorkflowPanel (%1)").arg(level));
            return true;
        };
        // So do the project load and save; the project commands' own cases
        // take this probe away.
        window.projectCommandProbe = [](const QString& call) {
            korvane::test::recordProbeCall(call);
            return true;
        };

        ::testing::UnitTest::GetInstance()->listeners().Append(new KeysLetGo(window));
        ::testing::UnitTest::GetInstance()->listeners().Append(new DesignAsStarted(window));
        result = RUN_ALL_TESTS();
        vdr::appShutdown();
        if (!korvane::test::runShutdownChecks())
            result = 1;
        // A dialog nobody answered outside every case fails the run.
        if (korvane::test::unansweredModalsOutsideCases() > 0)
            result = 1;
    }
    // A connection that start-up or shutdown could not make fails the run
    // as one inside a case fails that case.
    const std::vector<QString> warnings = korvane::test::connectionWarningsOutsideCases();
    for (const QString& warning : warnings)
        std::fprintf(stderr, "Qt could not make a connection outside every case: %s\n", qPrintable(warning));
    if (!warnings.empty())
        result = 1;
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return result;
}
