// One bundle adjustment of 50 images (two rings of 25) with 100 exact
// control points per overlapping pair: time of one minimiser iteration and
// of a run to convergence, with the Jacobian and residual loops on 1 task or
// on every worker of the main pool.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "registration/LevenbergMarquardt.h"
#include "registration/MinimizePanoFeaturesTask.h"
#include "support/PinholeViews.h"
#include "threading/ThreadPool.h"

namespace {

using namespace vdr;
using namespace vdr::KvRegistration;

constexpr double pi = 3.14159265358979323846;
constexpr double deg = pi / 180.0;
constexpr int width = 600;
constexpr int height = 400;

using View = korvane::test::PinholeView;
using korvane::test::project;

struct Scene {
    InputImages images;
    std::vector<std::unique_ptr<MatchingImgPair>> pairs;
    std::vector<MatchingImgPair*> pairPointers;
    std::vector<int32_t> slots;
    std::vector<View> truth;

    Scene()
    {
        for (int ring = 0; ring < 2; ++ring)
            for (int k = 0; k < 25; ++k)
                truth.push_back({k * 14.4 + ring * 7.2, ring ? 18.0 : -18.0, 0.5 * ((k + ring) % 3), 50.0});
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        for (size_t k = 0; k < truth.size(); ++k) {
            auto* image = new InputImage(std::make_unique<PanoImage>(width, height, kPixelRgba8));
            image->geometry.yaw = truth[k].yaw + (k ? unit(rng) : 0.0);
            image->geometry.pitch = truth[k].pitch + (k ? unit(rng) : 0.0);
            image->geometry.roll = truth[k].roll + (k ? unit(rng) : 0.0);
            image->geometry.fieldOfView = 52.0;
            if (k == 0)
                image->optimizeFlags = 0;
            images.append(image);
            slots.push_back(static_cast<int32_t>(k));
        }
        for (size_t i = 0; i < truth.size(); ++i)
            for (size_t j = i + 1; j < truth.size(); ++j) {
                std::vector<ControlPoint> points;
                const View& a = truth[i];
                for (int tries = 0; tries < 20000 && points.size() < 100; ++tries) {
                    const double yaw = (a.yaw + unit(rng) * 40.0) * deg;
                    const double pitch = (a.pitch + unit(rng) * 30.0) * deg;
                    const double d[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                         std::cos(yaw) * std::cos(pitch)};
                    ControlPoint cp;
                    cp.weight = 1.0;
                    if (project(truth[i], width, height, d, cp.x1, cp.y1) && project(truth[j], width, height, d, cp.x2, cp.y2))
                        points.push_back(cp);
                }
                if (points.size() < 100)
                    continue;
                pairs.push_back(std::make_unique<MatchingImgPair>());
                pairs.back()->index1 = static_cast<int32_t>(i);
                pairs.back()->index2 = static_cast<int32_t>(j);
                pairs.back()->controlPoints = points;
                pairPointers.push_back(pairs.back().get());
            }
    }
};

Scene& scene()
{
    static Scene* s = [] {
        if (mainPool.threadCount() <= 1 && mainPool.startedWorkers() == 0)
            startThreadPools(8);
        return new Scene;
    }();
    return *s;
}

// Arguments: tasks (1 or 0 = every worker), iteration limit.
void BM_BundleAdjustment(benchmark::State& state)
{
    Scene& s = scene();
    const int tasks = static_cast<int>(state.range(0));
    const int iterations = static_cast<int>(state.range(1));
    std::vector<LensGroupInfo> groups = {{1, 0.0, 0.0, true}};
    int32_t status = 0;
    int residuals = 0, parameters = 0, steps = 0;
    // FNV-1a over the bits of the fitted parameters: equal prints for 1 task
    // and every worker (and before and after a change) show the same fit.
    uint64_t fingerprint = 1469598103934665603ull;
    for (auto _ : state) {
        state.PauseTiming();
        auto task = std::make_unique<MinimizePanoFeaturesTask>(s.images, s.pairPointers, s.slots, false, false,
                                                               groups, nullptr);
        task->maxTasks = tasks;
        residuals = task->residualCount;
        parameters = task->parameterCount();
        LMOptions options;
        options.robustLoss = false;
        options.maxIterations = iterations;
        options.maxJacobianTasks = tasks;
        steps = 0;
        state.ResumeTiming();
        minimizeLM(*task, options, status, nullptr, [&](double) { ++steps; });
        benchmark::DoNotOptimize(task->parameters.data());
        state.PauseTiming();
        fingerprint = 1469598103934665603ull;
        for (const double& v : task->parameters) {
            const auto* b = reinterpret_cast<const unsigned char*>(&v);
            for (size_t i = 0; i < sizeof v; ++i)
                fingerprint = (fingerprint ^ b[i]) * 1099511628211ull;
        }
        state.ResumeTiming();
    }
    std::fprintf(stderr, "fingerprint tasks %d iterations %d: %016llx\n", tasks, iterations,
                 static_cast<unsigned long long>(fingerprint));
    state.counters["pairs"] = static_cast<double>(s.pairPointers.size());
    state.counters["residuals"] = residuals;
    state.counters["parameters"] = parameters;
    state.counters["status"] = status;
    state.counters["steps"] = steps;
}

BENCHMARK(BM_BundleAdjustment)
    ->ArgNames({"tasks", "iterations"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 50})
    ->Args({0, 50})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
