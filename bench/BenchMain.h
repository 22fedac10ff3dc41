#pragma once

// The program's core start-up for the benchmarks: everything coreStartup
// runs, with 8 pool workers (as the figures are reported for) and a private
// swap folder. Benchmarks that read image files pass withImageHost, which
// installs the image plug-in host over the plug-ins staged beside the
// benchmark binary.

#include <string>

#include <benchmark/benchmark.h>

#include "app/CoreStartup.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"

namespace korvane::bench {

inline int runWithImageSystem(int argc, char** argv, const std::wstring& swapFolderName, bool withImageHost = false)
{
    const std::wstring base = vdr::platform::userTempFolder();
    if (base.empty() || !vdr::platform::makePrivateFolder(base + swapFolderName))
        return 1;
    vdr::coreStartup(base + swapFolderName, withImageHost ? vdr::platform::programFolder() : std::wstring(), 8);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    vdr::coreShutdown();
    return 0;
}

} // namespace korvane::bench
