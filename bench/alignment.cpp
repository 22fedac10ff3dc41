// The alignment of 24 views of 1600 x 1200 in two rows of 12 (a synthetic
// textured sphere seen through pinhole cameras, about 55,000 keypoints at the
// default quality preset), stage by stage, on a main pool of 1 and of 8
// workers: features, neighbour search, pair stage and registration, and the
// whole run. A brute-force ceiling measures float-descriptor distance
// evaluations per second over the same descriptors on one thread, with the
// search's own leaf distance: the search's cost per leaf (ns/leaf of the
// neighbour stage with 1 worker) compares with its cost per evaluation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "matching/DescriptorExtractor.h"
#include "matching/FeatureDetector.h"
#include "matching/FeatureMatch.h"
#include "matching/GreyImage.h"
#include "matching/GreyImageOps.h"
#include "matching/ImageMatch.h"
#include "matching/KdTree.h"
#include "matching/KeypointSelection.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"
#include "platform/CpuFeatures.h"
#include "registration/LevenbergMarquardt.h"
#include "registration/MinimizePanoFeaturesTask.h"
#include "support/PinholeViews.h"
#include "support/SphereNoise.h"
#include "threading/ThreadPool.h"

namespace {

using namespace vdr;
using korvane::test::PinholeView;

constexpr int32_t width = 1600;
constexpr int32_t height = 1200;
constexpr int32_t columns = 12;

_REGISTRATION_CONFIG presetConfig()
{
    _REGISTRATION_CONFIG config;
    config.setDefaults();
    return config;
}

enum Stage { kFeatures, kNeighbours, kPairs, kRegistration, kWhole };

struct Scene {
    std::vector<PinholeView> truth;
    std::vector<std::unique_ptr<GreyImage>> greys;
    InputImages images;
    _REGISTRATION_CONFIG config = presetConfig();
    KvMatching::ImageMatch match;
    double detectionScale = 1.0;
    int64_t leafChecks = 0;

    Scene()
    {
        for (int row = 0; row < 2; ++row)
            for (int k = 0; k < columns; ++k)
                truth.push_back({k * 30.0 + row * 15.0, row ? 12.0 : -12.0, 0.4 * ((k + row) % 3) - 0.4, 50.0});
        const korvane::test::SphereNoise noise(11);
        greys.resize(truth.size());
        for (size_t v = 0; v < truth.size(); ++v) {
            auto* image = new InputImage(std::make_unique<PanoImage>(width, height, kPixelRgba8));
            image->geometry.fieldOfView = truth[v].fov;
            images.append(image);
            greys[v] = std::make_unique<GreyImage>(width, height);
        }
        mainPool.loop(
            0, static_cast<int>(truth.size()),
            [&](int v) {
                korvane::test::renderView(noise, truth[static_cast<size_t>(v)], width, height,
                                          greys[static_cast<size_t>(v)]->data);
            },
            LoopInterleaved, nullptr, 0, 0, 0);
        const int32_t d = config.detectorKind != 0 ? config.pyramidDetectionSize : config.detectionSize;
        detectionScale = std::min(1.0, d / static_cast<double>(std::max(width, height)));
        match.images = &images;
        resetOrientations();
    }

    // Starts every view but the first from its true orientation plus up to
    // two degrees of error, with the true lens.
    void resetOrientations()
    {
        std::mt19937 random(3);
        std::uniform_real_distribution<double> unit(-2.0, 2.0);
        for (size_t v = 0; v < truth.size(); ++v) {
            InputImage& image = *images[v];
            const double e = v ? 1.0 : 0.0;
            image.geometry.yaw = truth[v].yaw + e * unit(random);
            image.geometry.pitch = truth[v].pitch + e * unit(random);
            image.geometry.roll = truth[v].roll + e * unit(random);
            // The registration writes the lens and the sensor back as well.
            image.geometry.fieldOfView = truth[v].fov;
            image.geometry.tiltX = image.geometry.tiltY = 0.0;
            image.geometry.shiftX = image.geometry.shiftY = 0.0;
            image.geometry.logScale = 0.0;
            image.optimizeFlags = v ? image.optimizeFlags : 0;
        }
    }

    // The feature stage of the multi-row pipeline: one detection scale for
    // all views, views detected in parallel.
    void features()
    {
        mainPool.loop(
            0, static_cast<int>(images.size()),
            [&](int v) {
                InputImage& image = *images[static_cast<size_t>(v)];
                image.keypoints.clear();
                image.keypoints.valid = false;
                const GreyImage& full = *greys[static_cast<size_t>(v)];
                const int32_t w = static_cast<int32_t>(width * detectionScale + 0.5);
                const int32_t h = static_cast<int32_t>(height * detectionScale + 0.5);
                auto reduced = resizeGreyImage(full, w, h);
                FeatureDetector detector(reduced.get(), FeatureDetectorSettings::fromConfig(config), nullptr);
                detector.detect(image.keypoints, {0, 0, w, h});
                filterKeypointsToImageCircle(image.keypoints, nullptr, w, h);
                markMaskedKeypoints(image.keypoints, nullptr, w, h, false);
                detector.selectKeypoints(image.keypoints, config);
                DescriptorExtractor extractor(detector.pyramid.get());
                extractor.compute(image.keypoints, nullptr);
                if (detectionScale < 1.0)
                    for (Keypoint* k : image.keypoints.keypoints) {
                        k->x = static_cast<float>(k->x / detectionScale);
                        k->y = static_cast<float>(k->y / detectionScale);
                    }
                image.keypoints.valid = true;
            },
            LoopInterleaved, nullptr, 0, 0, 0);
    }

    void neighbours()
    {
        KvMatching::FeatureMatch search(&config);
        KvMatching::markSkyKeypoints(search, images);
        search.findNeighbours(images, nullptr, 0, nullptr, nullptr);
        leafChecks = search.leafChecks;
    }

    void pairs() { match.matchImages(nullptr, nullptr, config.maxPairControlPoints, false, config, nullptr, nullptr); }

    // One bundle adjustment of orientations over every accepted pair.
    int32_t registration()
    {
        std::vector<MatchingImgPair*> used;
        for (size_t p = 0; p < match.pairs.size(); ++p)
            used.push_back(match.pairs[p]);
        std::vector<int32_t> slots;
        for (size_t v = 0; v < images.size(); ++v)
            slots.push_back(static_cast<int32_t>(v));
        std::vector<KvRegistration::LensGroupInfo> groups = {{1, 0.0, 0.0, true}};
        KvRegistration::MinimizePanoFeaturesTask task(images, used, slots, false, false, groups, nullptr);
        KvRegistration::LMOptions options;
        int32_t status = 0;
        KvRegistration::minimizeLM(task, options, status, nullptr, nullptr);
        for (size_t v = 0; v < images.size(); ++v)
            task.writeBack(static_cast<int32_t>(v));
        return status;
    }

    size_t keypointCount() const
    {
        size_t n = 0;
        for (const InputImage* image : images)
            n += image->keypoints.keypoints.size();
        return n;
    }

    size_t controlPointCount() const
    {
        size_t n = 0;
        for (size_t p = 0; p < match.pairs.size(); ++p)
            n += match.pairs[p]->controlPoints.size();
        return n;
    }

    // FNV-1a over the results of every stage: each keypoint's candidate
    // slots, each pair's control points and each view's orientation. Equal
    // prints for 1 and 8 workers (and before and after a change of the
    // implementation) show that the results did not move by a bit.
    uint64_t fingerprint(Stage upTo) const
    {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](const void* data, size_t size) {
            const auto* b = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < size; ++i)
                h = (h ^ b[i]) * 1099511628211ull;
        };
        std::unordered_map<const Keypoint*, int64_t> number;
        for (size_t v = 0; v < images.size(); ++v)
            for (size_t i = 0; i < images[v]->keypoints.keypoints.size(); ++i)
                number[images[v]->keypoints.keypoints[i]] = static_cast<int64_t>(v << 32 | i);
        for (const InputImage* image : images)
            for (const Keypoint* k : image->keypoints.keypoints) {
                mix(&k->x, sizeof k->x);
                mix(&k->y, sizeof k->y);
                if (k->descriptor)
                    mix(k->descriptor.get(), Keypoint::descriptorLength * sizeof(float));
                if (upTo < kNeighbours)
                    continue;
                for (const KeypointCandidate& c : k->candidates) {
                    const int64_t m = c.match ? number.at(c.match) : -1;
                    mix(&m, sizeof m);
                    mix(&c.matchImage, sizeof c.matchImage);
                    mix(&c.distance, sizeof c.distance);
                    mix(&c.ratio, sizeof c.ratio);
                }
            }
        if (upTo >= kPairs)
            for (size_t p = 0; p < match.pairs.size(); ++p) {
                const MatchingImgPair& pair = *match.pairs[p];
                mix(&pair.index1, sizeof pair.index1);
                mix(&pair.index2, sizeof pair.index2);
                for (const ControlPoint& c : pair.controlPoints) {
                    const double xy[4] = {c.x1, c.y1, c.x2, c.y2};
                    mix(xy, sizeof xy);
                }
            }
        if (upTo >= kRegistration)
            for (const InputImage* image : images) {
                const double angles[3] = {image->geometry.yaw, image->geometry.pitch, image->geometry.roll};
                mix(angles, sizeof angles);
            }
        return h;
    }

    // Largest orientation error (degrees) of the registered views, as the
    // angle of R_true^T R_fit, with the first view as the shared reference.
    double largestOrientationError() const
    {
        double worst = 0.0;
        for (size_t v = 0; v < images.size(); ++v) {
            const InputImage& image = *images[v];
            double a[9], b[9];
            korvane::test::rotation(truth[v], a);
            korvane::test::rotation(image.geometry.yaw, image.geometry.pitch, image.geometry.roll, b);
            double trace = 0.0;
            for (int i = 0; i < 9; ++i)
                trace += a[i] * b[i];
            const double angle = std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0));
            worst = std::max(worst, angle / korvane::test::pinholeDegree);
        }
        return worst;
    }
};

Scene& scene()
{
    static Scene* s = [] {
        auto* made = new Scene;
        made->features();
        made->neighbours();
        made->pairs();
        return made;
    }();
    return *s;
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The main pool with the given worker count; the stages run on it as the
// pipeline runs them.
void useWorkers(int workers)
{
    if (mainPool.threadCount() == workers && mainPool.startedWorkers() == workers)
        return;
    stopThreadPools();
    startThreadPools(workers);
}

// Arguments: workers, stage.
void BM_Alignment(benchmark::State& state)
{
    Scene& s = scene();
    useWorkers(static_cast<int>(state.range(0)));
    const auto stage = static_cast<Stage>(state.range(1));
    int32_t status = 0;
    double cpuSeconds = 0.0, elapsedSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        s.resetOrientations();
        const double cpuBefore = processCpuSeconds();
        const auto started = std::chrono::steady_clock::now();
        state.ResumeTiming();
        if (stage == kFeatures || stage == kWhole)
            s.features();
        if (stage == kNeighbours || stage == kWhole)
            s.neighbours();
        if (stage == kPairs || stage == kWhole)
            s.pairs();
        if (stage == kRegistration || stage == kWhole)
            status = s.registration();
        cpuSeconds += processCpuSeconds() - cpuBefore;
        elapsedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    // The processor time of all threads: on a loaded machine it moves less
    // than the wall time, and with 1 worker it is the stage's own cost.
    state.counters["cpuMs"] = 1000.0 * cpuSeconds / static_cast<double>(state.iterations());
    const double keypoints = static_cast<double>(s.keypointCount());
    state.counters["keypoints"] = keypoints;
    state.counters["keypoints/s"] = benchmark::Counter(keypoints * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["pairs"] = static_cast<double>(s.match.pairs.size());
    if (stage == kNeighbours) {
        state.counters["leaves"] = static_cast<double>(s.leafChecks);
        state.counters["ns/leaf"] = 1e9 * elapsedSeconds / static_cast<double>(state.iterations()) /
                                    static_cast<double>(std::max<int64_t>(s.leafChecks, 1));
    }
    state.counters["controlPoints"] = static_cast<double>(s.controlPointCount());
    if (stage == kRegistration || stage == kWhole) {
        state.counters["status"] = status;
        state.counters["maxErrorDeg"] = s.largestOrientationError();
    }
    std::fprintf(stderr, "fingerprint workers %d stage %d: %016llx\n", static_cast<int>(state.range(0)),
                 static_cast<int>(stage), static_cast<unsigned long long>(s.fingerprint(stage)));
}

BENCHMARK(BM_Alignment)
    ->ArgNames({"workers", "stage"})
    ->ArgsProduct({{1, 8}, {kFeatures, kNeighbours, kPairs, kRegistration, kWhole}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 64-byte aligned storage, as the search keeps its leaf block.
template <class T>
struct AlignedAllocator {
    using value_type = T;
    AlignedAllocator() = default;
    template <class U>
    AlignedAllocator(const AlignedAllocator<U>&)
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(::operator new[](n * sizeof(T), std::align_val_t(64))); }
    void deallocate(T* p, size_t) { ::operator delete[](p, std::align_val_t(64)); }
    bool operator==(const AlignedAllocator&) const { return true; }
};

// Brute force over the scene's descriptors, copied into one contiguous
// block: every query against every other descriptor, one thread.
void BM_BruteForceDistanceCeiling(benchmark::State& state)
{
    Scene& s = scene();
    const KvMatching::KdDistanceFn distance = KvMatching::kdDistanceOfLevel(KvMatching::currentKdSearchLevel());
    std::vector<float, AlignedAllocator<float>> block;
    for (const InputImage* image : s.images)
        for (const Keypoint* k : image->keypoints.keypoints)
            if (k->descriptor)
                block.insert(block.end(), k->descriptor.get(), k->descriptor.get() + Keypoint::descriptorLength);
    const size_t n = block.size() / Keypoint::descriptorLength;
    constexpr size_t queries = 64;
    int64_t evaluations = 0;
    float best = 0.0f;
    for (auto _ : state) {
        for (size_t q = 0; q < queries; ++q) {
            const float* a = block.data() + (q * 997 % n) * Keypoint::descriptorLength;
            float nearest = 1e30f;
            for (size_t i = 0; i < n; ++i)
                nearest = std::min(nearest, distance(a, block.data() + i * Keypoint::descriptorLength));
            best += nearest;
        }
        evaluations += static_cast<int64_t>(queries * n);
    }
    benchmark::DoNotOptimize(best);
    state.counters["evaluations/s"] = benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
    state.counters["ns/evaluation"] =
        benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BruteForceDistanceCeiling)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    readCpuFeatureFlags();
    startThreadPools(8);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stopThreadPools();
    return 0;
}
