#pragma once

// The program's core start-up for the benchmarks: everything coreStartup
// runs, with 8 pool workers (as the figures are reported for) and a private
// swap folder. Benchmarks that read image files pass withImageHost, which
// installs the image plug-in host over the plug-ins staged beside the
// benchmark binary. A benchmark with a headless mode passes `instead`: when
// set, it runs in place of the benchmarks, under the same start-up, and its
// result is the exit code.

#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "app/CoreStartup.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"

namespace korvane::bench {

inline int runWithImageSystem(int argc, char** argv, const std::wstring& swapFolderName, bool withImageHost = false,
                              const std::function<int()>& instead = {})
{
    const std::wstring base = vdr::platform::userTempFolder();
    if (base.empty() || !vdr::platform::makePrivateFolder(base + swapFolderName))
        return 1;
    vdr::coreStartup(base + swapFolderName, withImageHost ? vdr::platform::programFolder() : std::wstring(), 8);

    int status = 0;
    if (instead) {
        status = instead();
    } else {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            vdr::coreShutdown();
            return 1;
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    vdr::coreShutdown();
    return status;
}

} // namespace korvane::bench
