// Build and collapse of a 9-level Laplacian pyramid of an 8000 x 4000 half
// image on stream images: Gaussian levels reduced from level 0, every level
// turned into a difference level, then the collapse back with the output
// form. With an unlimited budget and with 256 MiB (level blocks go to swap
// and come back), on 1 and 8 workers. Reports level-0 megapixels per second
// and the image system's peak memory.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>

#include "image/BlenderProgress.h"
#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/LaplacePyramid.h"
#include "render/blend/PyramidOperations.h"
#include "threading/ThreadPool.h"

#include "BenchMain.h"

namespace {

using KvRenderer::DiskBlending;
using KvRenderer::LaplacePyramid;
using KvRenderer::PyramidOperations;

constexpr int32_t kWidth = 8000;
constexpr int32_t kHeight = 4000;
constexpr int32_t kLevels = 9;

void fillPattern(KvRenderer::StreamImage& level)
{
    vdr::mainPool.loop(
        0, level.getHeight(),
        [&](int y) {
            uint8_t* row = level.lockRow(y, false, vdr::ThreadPool::currentWorkerSlot());
            for (int32_t x = 0; x < level.getWidth(); ++x) {
                const float v = 0.5f + 0.45f * std::sin(0.01f * float(x)) * std::cos(0.013f * float(y));
                const float pixel[4] = {v, v * 0.5f, 1.0f - v, 1.0f};
                vdr::half h[4];
                vdr::floatRgbaToHalf(pixel, h);
                std::memcpy(row + size_t(x) * 8, h, 8);
            }
            level.unlockRow(y);
        },
        vdr::LoopChunked, nullptr, 0, 0, 0);
}

void buildAndCollapse(LaplacePyramid& pyramid, KvRenderer::BlenderStatus& status)
{
    const auto whole = [](KvRenderer::StreamImage* l) { return vdr::trect{0, 0, l->getWidth(), l->getHeight()}; };
    for (int32_t k = 0; k + 1 < pyramid.count(); ++k)
        PyramidOperations::reduceLevel(pyramid[size_t(k)], pyramid[size_t(k + 1)], whole(pyramid[size_t(k)]), false);
    for (int32_t k = 0; k + 1 < pyramid.count(); ++k)
        DiskBlending::buildLaplaceLevel_mp<0>(pyramid[size_t(k)], pyramid[size_t(k + 1)], whole(pyramid[size_t(k)]),
                                              false, status, false);
    for (int32_t k = pyramid.count() - 2; k >= 0; --k)
        DiskBlending::buildLaplaceLevel_mp<1>(pyramid[size_t(k)], pyramid[size_t(k + 1)], whole(pyramid[size_t(k)]),
                                              false, status, k == 0);
}

void BM_LaplacePyramidBuildCollapse(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
    const int64_t budget = state.range(1) * 1024 * 1024;
    vdr::testing::setMemoryBudgetOverride(budget);
    vdr::updateMemoryBudget();
    LaplacePyramid pyramid;
    pyramid.allocateLevels(kLevels, kWidth, kHeight, vdr::kPixelRgbaHalf, 0, -1, false, 2);
    fillPattern(*pyramid[0]);
    KvRenderer::BlenderStatus status;

    std::atomic<bool> sampling{true};
    std::atomic<int64_t> peak{vdr::usedMemoryBytes()};
    std::thread sampler([&] {
        while (sampling.load()) {
            peak.store(std::max(peak.load(), vdr::usedMemoryBytes()));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (auto _ : state) {
        if (workers == 1) {
            // A loop nested in a pool task runs on that task's worker alone.
            vdr::mainPool.loop(
                0, 1, [&](int) { buildAndCollapse(pyramid, status); }, vdr::LoopPerIndex, nullptr, 0, 0, 0);
        } else {
            buildAndCollapse(pyramid, status);
        }
    }
    sampling.store(false);
    sampler.join();
    state.counters["Mpx/s"] = benchmark::Counter(double(kWidth) * kHeight * 1e-6 * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = double(peak.load()) / (1024.0 * 1024.0);
    state.counters["io_error"] = pyramid[0]->hasIoError() ? 1 : 0;
    pyramid.clear();
    vdr::testing::setMemoryBudgetOverride(0);
    vdr::updateMemoryBudget();
}

// Budget 0 leaves the image system's own budget (unlimited for this size).
BENCHMARK(BM_LaplacePyramidBuildCollapse)
    ->ArgNames({"workers", "budget_MiB"})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({1, 256})
    ->Args({8, 256})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-blending-swap/");
}
