// The program's entry: the process state before the application object,
// start-up, the command-line mode or the event loop, shutdown.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <QGuiApplication>
#include <QScreen>

#include "app/AppStartup.h"
#include "app/PanoApplication.h"
#include "io/ProjectDocument.h"
#include "platform/Console.h"
#include "platform/DisplayProbe.h"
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

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The usage (-h or --help first) is all such a run does: it starts no
// window and no toolkit platform, and reads the language from the
// settings without writing them, nor any lock or work folder.
int printUsageAlone(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    vdr::appConsoleLanguage();
    vdr::printCommandLineUsage(QCoreApplication::arguments().value(0));
    return 0;
}

enum class Screen { available, none, unopened };

// Whether the window has a display to show on. A platform the user chose
// says for itself; the X platform, Qt's own choice, needs a display that
// opens: a run that ends by itself (-x) gets the offscreen platform
// without one, whatever DISPLAY holds (unset, or a server that is gone as
// a stale remote session leaves it). For the window Wayland is tried
// where it is named.
Screen chooseScreen(bool headless)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strcmp(platform, "xcb") != 0)
        return Screen::available;
    if (vdr::platform::xDisplayOpens(std::getenv("DISPLAY")))
        return Screen::available;
    if (headless) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return Screen::available;
    }
    if (unset("QT_QPA_PLATFORM") && !unset("WAYLAND_DISPLAY"))
        return Screen::available;
    return unset("DISPLAY") ? Screen::none : Screen::unopened;
}

// A window run without a display ends with 1 and one line in the user's
// language, before the toolkit's start would abort the process with lines
// about its platform plug-ins.
int sayNoDisplay(int argc, char** argv, Screen screen)
{
    QCoreApplication application(argc, argv);
    vdr::appConsoleLanguage();
    const QString line =
        screen == Screen::none
            ? QCoreApplication::translate("Startup", "korvane: Das Fenster braucht eine Anzeige, und keine ist "
                                                     "gesetzt (DISPLAY); ein Lauf mit -x braucht keine")
            : QCoreApplication::translate("Startup", "korvane: Das Fenster braucht eine Anzeige, und DISPLAY=%1 "
                                                     "lässt sich nicht öffnen; ein Lauf mit -x braucht keine")
                  .arg(QString::fromLocal8Bit(std::getenv("DISPLAY")));
    const QByteArray utf8 = (line + QLatin1Char('\n')).toUtf8();
    vdr::platform::writeToErrorStream(std::string_view(utf8.constData(), size_t(utf8.size())));
    return 1;
}

// A display that opened for the probe but not for the toolkit (gone in
// between, refused by its Wayland server, a platform that is not there)
// ends Qt's start in a fatal message: said in one line in the user's
// language, as a missing display is, and ended with 1. The application
// object is there by then (its platform is what failed), enough to read
// the language.
QtMessageHandler qtHandler = nullptr;

void platformStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        QString line = QStringLiteral("korvane: the window needs a display, and none could be opened; a run with -x "
                                      "needs none");
        if (QCoreApplication::instance()) {
            vdr::appConsoleLanguage();
            line = QCoreApplication::translate("Startup", "korvane: Das Fenster braucht eine Anzeige, und keine "
                                                          "ließ sich öffnen; ein Lauf mit -x braucht keine");
        }
        const QByteArray utf8 = (line + QLatin1Char('\n')).toUtf8();
        vdr::platform::writeToErrorStream(std::string_view(utf8.constData(), size_t(utf8.size())));
        std::_Exit(1);
    }
    if (qtHandler)
        qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    // Interrupted (Ctrl+C, a stop, a closed terminal) at any point, the
    // program removes its work files and unfinished outputs first.
    vdr::platform::endOnInterruption();
    {
        const QStringList arguments = argumentsOf(argc, argv);
        if (vdr::isHelpRequest(arguments))
            return printUsageAlone(argc, argv);
        if (const Screen screen = chooseScreen(vdr::isUnattendedCommandLine(arguments));
            screen != Screen::available)
            return sayNoDisplay(argc, argv, screen);
    }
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
