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
// files give an empty list), the image system swapping into this process's
// work folder inside tempFolder (a private folder the caller made, which
// processes may share; the work folders of processes that are gone are
// removed first), the settings defaults, the callback table
// with its defaults and its temp folder, and the image plug-in host over the
// plug-ins below programFolder + "io/". An empty programFolder starts no
// host (a run that reads no files needs no plug-ins).
void coreStartup(const std::wstring& tempFolder, const std::wstring& programFolder, int workerCount,
                 const std::wstring& settingsFolder = {});

// The reverse: the host, the camera database, the image system, colour
// management, the pools and the work folder with every file in it. Every
// stream image must be gone. A later coreStartup starts everything again.
void coreShutdown();

// This process's work folder ("/" at the end) while the core runs; empty
// when none could be made (the shared folder is used then).
const std::wstring& coreWorkFolder();

} // namespace vdr
