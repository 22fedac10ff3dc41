#pragma once

// The program's start-up and shutdown around its application object, shared
// by main and the GUI tests: appPrepare before the application object
// exists, appStartup after it until the main window is shown,
// postStartupContinuation once the arguments are handled, appShutdown when
// the event loop (or the command-line mode) has ended.

#include <QStringList>

#include "threading/ThreadPool.h"

namespace vdr {

class KorvaneQT;
class PanoApplication;

// Processor flags and memory status, the HDR tables, the layout arena, Qt's
// own high-DPI scaling off and the organisation name.
void appPrepare();

// The interface language alone, for a run that shows no window and writes
// nothing (the usage, a line saying that the window has no display): the
// translations beside the program, in the language the settings file
// names, read without making the settings folder. Needs the application
// object (a core one is enough).
void appConsoleLanguage();

// Printers, translations, the program folders, the callback table, the
// core's tables, locks, pools and camera database (workerCount workers in
// the two shared pools), the interface language, the main window (which
// reads the settings, sets up the temp folder and starts the image system),
// the hidden developer console, then the main window shown. The main window
// it returns lives until appShutdown.
KorvaneQT& appStartup(PanoApplication& application, int workerCount = defaultPoolWorkerCount());

// Posts the start-up continuation (event 1713) while the main window's start
// flag is set; its child is the current document window (normally none).
void postStartupContinuation(KorvaneQT& window);

// Deletes the document windows left (pending deferred deletes first, asking
// nothing), releases the core in its order (host, camera database, image
// system, colour management, pools), the layout arena, then destroys the
// main window.
void appShutdown();

} // namespace vdr
