#pragma once

// The program's start-up and shutdown of everything the core needs, without
// any window: the program's main, the test executables and the benchmarks
// all run the same steps in the same order.

#include <string>

namespace vdr {

// Processor flags and memory status, the HDR tables, colour management, the
// core locks, the four pools (workerCount workers in the two shared pools),
// the default registration configuration, the lookup tables, the camera
// database over the program and settings folders' "camdb.dat" (missing
// files give an empty list), the settings defaults, the callback table with
// its defaults, the image system in a work folder of this process inside
// tempFolder (a private folder the caller made; startImageSystemIn), and
// the image plug-in host over the plug-ins below programFolder + "io/". An
// empty programFolder starts no host (a run that reads no files needs no
// plug-ins).
void coreStartup(const std::wstring& tempFolder, const std::wstring& programFolder, int workerCount,
                 const std::wstring& settingsFolder = {});

// The program's share of that start-up, in its order: colour management,
// the core locks, the four pools (workerCount workers in the two shared
// pools, clamped to 1..64), the worker point buffers, the registration
// defaults, the lookup tables and the camera database over both folders'
// "camdb.dat".
void coreStartupTables(const std::wstring& programFolder, const std::wstring& settingsFolder, int workerCount);

// The image system swapping into this process's work folder inside
// tempFolder (which processes may share; the work folders of processes that
// are gone are removed first), which also becomes the callback table's and
// the edit steps' temp folder.
void startImageSystemIn(const std::wstring& tempFolder);

// The image system's budget under the user's limit of the image memory
// (appSettings.images.memoryLimitMB), evicting down to it at once.
void applyMemoryLimit();

// The reverse: the host, the camera database, the image system, colour
// management, the pools and the work folder with every file in it. Every
// stream image must be gone. A later coreStartup starts everything again.
void coreShutdown();

// Moves the swap files made from now on and the callback table's and the
// edit steps' temp folder into a new work folder of this process inside
// tempFolder (the work folders of processes that are gone are removed
// first). The former work folder is removed at once when it holds nothing,
// else at shutdown, since open documents may still name files in it.
// Nothing moves while the work folder already lies in tempFolder. False,
// with nothing changed, when no work folder can be made there.
bool moveWorkFolderTo(const std::wstring& tempFolder);

// This process's work folder ("/" at the end) while the core runs; empty
// when none could be made (the shared folder is used then).
const std::wstring& coreWorkFolder();

} // namespace vdr
