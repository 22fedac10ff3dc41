#include "ui/CommandLine.h"

#include <cstdio>

#include <QCoreApplication>

#include "io/ProjectReader.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"

namespace vdr {

bool runCommandLine(const QStringList& arguments)
{
    if (mainWindow && arguments.size() == 2 && isProjectFile(arguments[1].toStdWString())) {
        // The document the project goes into asks no project type: it is
        // made while the start is still pending, which then ends.
        mainWindow->startPending = true;
        mainWindow->onNewProject();
        mainWindow->startPending = false;
        // The load runs in the event loop, as a shell request's does.
        QCoreApplication::postEvent(mainWindow, new LoadProjectEvent(arguments[1].toStdWString(), false));
        return false;
    }
    std::fputs("command line not available yet\n", stderr);
    return false;
}

} // namespace vdr
