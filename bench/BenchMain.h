#pragma once

// The program's start-up as far as the benchmarks need it: processor flags,
// the pools (8 workers, as the figures are reported for) and, for benchmarks
// of stream images, the image system with a private swap folder.

#include <string>

#include <benchmark/benchmark.h>

#include "color/PostProcessTonemap.h"
#include "image/ImageSystem.h"
#include "platform/CpuFeatures.h"
#include "platform/FileSystem.h"
#include "render/Projection.h"
#include "threading/ThreadPool.h"

namespace korvane::bench {

inline int runWithImageSystem(int argc, char** argv, const std::wstring& swapFolderName)
{
    vdr::readCpuFeatureFlags();
    vdr::startThreadPools(8);
    vdr::initWorkerPointBuffers();
    vdr::hdr::initHdrTables();
    const std::wstring base = vdr::platform::userTempFolder();
    if (base.empty() || !vdr::platform::makePrivateFolder(base + swapFolderName))
        return 1;
    vdr::initImageSystem(base + swapFolderName);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    vdr::shutdownImageSystem();
    vdr::stopThreadPools();
    return 0;
}

} // namespace korvane::bench
