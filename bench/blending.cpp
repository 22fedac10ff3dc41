// Build and collapse of a 9-level Laplacian pyramid of an 8000 x 4000 half
// image on stream images: Gaussian levels reduced from level 0, every level
// turned into a difference level, then the collapse back with the output
// form. With an unlimited budget and with 256 MiB (level blocks go to swap
// and come back), on 1 and 8 workers. Reports level-0 megapixels per second
// and the image system's peak memory.
//
// The disk blender end to end: 12 views of 1600 x 1200 around the horizon
// blended into an 8000 x 4000 spherical output, static and adaptive seams,
// unlimited and 256 MiB; and the adaptive seam pass of the multi-row render
// over the same views. Each reports its time and the peak memory.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "image/BlenderProgress.h"
#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/InputImage.h"
#include "render/PanoramaProjection.h"
#include "render/blend/BlendMask.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/LaplacePyramid.h"
#include "render/blend/PyramidOperations.h"
#include "render/blend/RenderPipeline.h"
#include "render/seams/SeamCreator.h"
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

// ---- The disk blender and the seam pass over twelve views -----------------

constexpr int32_t kViewWidth = 1600, kViewHeight = 1200;
constexpr int kViews = 12;
const vdr::PanoramaProjection kSphere{vdr::projectionSpherical, {0.0, 360.0, -90.0, 90.0}};

// Views every 30 degrees of yaw, 45 degrees wide, alternately 8 degrees up
// and down, with a smooth pattern each.
struct Views {
    std::vector<std::unique_ptr<vdr::InputImage>> inputs;

    Views()
    {
        for (int k = 0; k < kViews; ++k) {
            auto input = std::make_unique<vdr::InputImage>();
            input->image = std::make_unique<vdr::PanoImage>(kViewWidth, kViewHeight, vdr::kPixelRgba8);
            for (int32_t y = 0; y < kViewHeight; ++y) {
                uint8_t* row = input->image->getRow(y);
                for (int32_t x = 0; x < kViewWidth; ++x) {
                    row[4 * x + 0] = uint8_t(128 + 90 * std::sin(x / 41.0 + k));
                    row[4 * x + 1] = uint8_t(128 + 90 * std::cos(y / 37.0 + k));
                    row[4 * x + 2] = uint8_t(40 + (x + y) * 150 / (kViewWidth + kViewHeight));
                    row[4 * x + 3] = 0;
                }
            }
            input->geometry.yaw = k * 30.0;
            input->geometry.pitch = (k % 2) ? 8.0 : -8.0;
            input->geometry.fieldOfView = 45.0;
            input->geometry.correction()->updateLUTs();
            inputs.push_back(std::move(input));
        }
    }

    std::vector<vdr::RenderImage> records() const
    {
        std::vector<vdr::RenderImage> r(inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            r[i].attach(inputs[i].get(), 2, true, true, vdr::Bilinear, nullptr);
        return r;
    }
};

Views& views()
{
    static Views v;
    return v;
}

// Samples the image system's memory in use while it lives.
class PeakSampler {
public:
    PeakSampler() : peak(vdr::usedMemoryBytes())
    {
        sampler = std::thread([this] {
            while (sampling.load()) {
                peak.store(std::max(peak.load(), vdr::usedMemoryBytes()));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~PeakSampler() { stop(); }
    double stop()
    {
        if (sampler.joinable()) {
            sampling.store(false);
            sampler.join();
        }
        return double(peak.load()) / (1024.0 * 1024.0);
    }

private:
    std::atomic<bool> sampling{true};
    std::atomic<int64_t> peak;
    std::thread sampler;
};

void setBudget(int64_t mebibytes)
{
    vdr::testing::setMemoryBudgetOverride(mebibytes * 1024 * 1024);
    vdr::updateMemoryBudget();
}

// args: adaptive, budget in MiB (0: the image system's own).
void BM_DiskBlend(benchmark::State& state)
{
    const bool adaptive = state.range(0) != 0;
    std::vector<vdr::RenderImage> records = views().records();
    setBudget(state.range(1));
    bool ok = true;
    PeakSampler peak;
    for (auto _ : state) {
        KvRenderer::BlenderOptions options;
        options.adaptive = adaptive;
        KvRenderer::BlenderStatus status;
        KvRenderer::RenderPipeline pipeline;
        for (int k = 0; k < kViews; ++k)
            pipeline.groups.push_back({{k}});
        pipeline.prepared = true;
        KvRenderer::DiskBlending blender(&options, &status);
        blender.prepare(kSphere, kWidth, kHeight, records);
        KvRenderer::StreamImage* result = nullptr;
        ok = blender.blend(&result, &pipeline, &records, nullptr) && ok;
        delete result;
    }
    state.counters["peak_MiB"] = peak.stop();
    state.counters["ok"] = ok ? 1 : 0;
    setBudget(0);
}

BENCHMARK(BM_DiskBlend)
    ->ArgNames({"adaptive", "budget_MiB"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 256})
    ->Args({1, 256})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// args: budget in MiB (0: the image system's own).
void BM_CreateSeamsAdaptive(benchmark::State& state)
{
    std::vector<vdr::RenderImage> records = views().records();
    setBudget(state.range(0));
    std::vector<KvRenderer::RenderGroup> steps;
    for (int k = 0; k < kViews; ++k)
        steps.push_back({{k}});
    bool ok = true;
    size_t masks = 0;
    PeakSampler peak;
    for (auto _ : state) {
        KvRenderer::BlenderStatus status;
        KvRenderer::SeamCreator creator(&status, nullptr, true);
        creator.prepare(kSphere, kWidth, kHeight, records);
        std::vector<KvRenderer::BlendMask> out;
        ok = creator.createSeams(steps, records, out) && ok;
        masks = out.size();
    }
    state.counters["peak_MiB"] = peak.stop();
    state.counters["masks"] = double(masks);
    state.counters["ok"] = ok ? 1 : 0;
    setBudget(0);
}

BENCHMARK(BM_CreateSeamsAdaptive)
    ->ArgNames({"budget_MiB"})
    ->Args({0})
    ->Args({256})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-blending-swap/");
}
