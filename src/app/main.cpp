// The program's entry: the process state before the application object,
// start-up, the command-line mode or the event loop, shutdown.

#include <cstdlib>
#include <cstring>
#include <memory>

#include <QGuiApplication>
#include <QScreen>

#include "app/AppStartup.h"
#include "app/PanoApplication.h"
#include "io/ProjectDocument.h"
#include "platform/Console.h"
#include "platform/Interruption.h"
#include "platform/LeakCheck.h"
#include "ui/CommandLine.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"

#if defined(__SANITIZE_ADDRESS__)
// For the leak checker of sanitizer builds: the font configuration library
// keeps its caches for the whole process, and how much of them the checker
// meets at exit follows the length of the cache folder's path.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
#endif

namespace {

bool unset(const char* name)
{
    const char* value = std::getenv(name);
    return !value || !*value;
}

// A run that ends by itself (-x) or only prints the usage (-h or --help
// first) needs no screen: on a machine without a display it gets the
// offscreen platform, so a script there does not fail in the platform's
// start.
bool chooseHeadlessPlatform(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool headless = vdr::isHelpRequest(arguments) || vdr::isUnattendedCommandLine(arguments);
    if (headless && unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return headless;
}

// Whether the window has a display to show on: one named for X or
// Wayland, or a platform the user chose. Without one Qt's start aborts
// the process with lines about its platform plug-ins.
bool displayAvailable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strcmp(platform, "xcb") != 0)
        return true; // the chosen platform says for itself
    return !unset("DISPLAY") || (unset("QT_QPA_PLATFORM") && !unset("WAYLAND_DISPLAY"));
}

// A display that is named but cannot be opened ends Qt's start in a fatal
// message: said in one line, as a missing display is, and ended with 1.
QtMessageHandler qtHandler = nullptr;

[[noreturn]] void endWithoutDisplay(const char* line)
{
    vdr::platform::writeToErrorStream(line);
    std::_Exit(1);
}

void platformStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        endWithoutDisplay("korvane: the window needs a display, and none could be opened; a run with -x needs none "
                          "when DISPLAY is unset\n");
    if (qtHandler)
        qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    // Interrupted (Ctrl+C, a stop, a closed terminal) at any point, the
    // program removes its work files and unfinished outputs first.
    vdr::platform::endOnInterruption();
    if (!chooseHeadlessPlatform(argc, argv) && !displayAvailable())
        endWithoutDisplay("korvane: the window needs a display, and none is set (DISPLAY); a run with -x needs "
                          "none\n");
    vdr::appPrepare();
    qtHandler = qInstallMessageHandler(&platformStartMessage);
    vdr::PanoApplication application(argc, argv);
    qInstallMessageHandler(qtHandler);
    // Qt's platform integrations (the offscreen one among them) never delete
    // the screens they add, nor the cursors those hold: not ours to free,
    // and no leak of the program's.
    for (QScreen* screen : QGuiApplication::screens())
        vdr::platform::keepPastExit(screen);
    vdr::KorvaneQT& window = vdr::appStartup(application);

    QStringList arguments = QCoreApplication::arguments();
    // Nobody answers a run that ends by itself: its questions and dialogs
    // are answered on the console until the window has closed.
    std::unique_ptr<vdr::UnattendedRun> unattended;
    if (vdr::isUnattendedCommandLine(arguments))
        unattended = std::make_unique<vdr::UnattendedRun>();
    bool failed = false;
    const bool handled = arguments.size() >= 2 && vdr::runCommandLine(arguments, &failed);
    vdr::postStartupContinuation(window);
    int exitCode = 0;
    if (handled) {
        // The work is done: closing asks nothing and writes the settings.
        if (vdr::MDIChildWin* current = window.currentDocumentWindow())
            if (current->document())
                current->document()->state.modified = false;
        window.close();
        exitCode = failed ? 1 : 0;
    } else {
        unattended.reset();
        exitCode = application.exec();
    }
    unattended.reset();
    vdr::appShutdown();
    return exitCode;
}
