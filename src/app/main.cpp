// The program's entry: the process state before the application object,
// start-up, the command-line mode or the event loop, shutdown.

#include "app/AppStartup.h"
#include "app/PanoApplication.h"
#include "io/ProjectDocument.h"
#include "ui/CommandLine.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"

int main(int argc, char** argv)
{
    vdr::appPrepare();
    vdr::PanoApplication application(argc, argv);
    vdr::KorvaneQT& window = vdr::appStartup(application);

    const QStringList arguments = QCoreApplication::arguments();
    const bool handled = arguments.size() >= 2 && vdr::runCommandLine(arguments);
    vdr::postStartupContinuation(window);
    int exitCode = 0;
    if (handled) {
        // The work is done: closing asks nothing and writes the settings.
        if (vdr::MDIChildWin* current = window.currentDocumentWindow())
            if (current->document())
                current->document()->state.modified = false;
        window.close();
    } else {
        exitCode = application.exec();
    }
    vdr::appShutdown();
    return exitCode;
}
