// Feature detection and matching: keypoints with descriptors for a
// 6-megapixel grey image at quality preset 1 (the reduction to the detection
// size and the detection itself measured apart), and the matching of one
// image pair with 2,000 keypoints each on pools of 1 and 8 workers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "matching/DescriptorExtractor.h"
#include "matching/FeatureDetector.h"
#include "matching/FeatureMatch.h"
#include "matching/ImageMatch.h"
#include "matching/GreyImageOps.h"
#include "matching/MatchingImgPair.h"
#include "matching/Ransac.h"
#include "image/PixelTypes.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"
#include "threading/ThreadPool.h"

namespace {

vdr::_REGISTRATION_CONFIG presetConfig()
{
    vdr::_REGISTRATION_CONFIG config;
    config.setDefaults();
    config.applyQualityPreset(1);
    return config;
}

const vdr::GreyImage& sixMegapixels()
{
    static std::unique_ptr<vdr::GreyImage> image = [] {
        // Random Gaussian blobs of 6 to 24 pixels on a soft gradient: structure
        // at the scales the detector sees after the reduction.
        auto g = std::make_unique<vdr::GreyImage>(3000, 2000);
        std::vector<float> v(static_cast<size_t>(g->width) * g->height);
        for (int32_t y = 0; y < g->height; ++y)
            for (int32_t x = 0; x < g->width; ++x)
                v[static_cast<size_t>(y) * g->width + x] = 110.0f + 0.01f * x;
        std::mt19937 random(5);
        std::uniform_real_distribution<float> xs(0, 3000), ys(0, 2000), sigmas(6, 24), amplitude(-70, 70);
        for (int b = 0; b < 6000; ++b) {
            const float cx = xs(random), cy = ys(random), s = sigmas(random), a = amplitude(random);
            const int32_t r = static_cast<int32_t>(3 * s);
            for (int32_t y = std::max(0, int32_t(cy) - r); y < std::min(g->height, int32_t(cy) + r); ++y)
                for (int32_t x = std::max(0, int32_t(cx) - r); x < std::min(g->width, int32_t(cx) + r); ++x)
                    v[static_cast<size_t>(y) * g->width + x] +=
                        a * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (2 * s * s));
            }
        for (size_t i = 0; i < v.size(); ++i)
            g->data[i] = static_cast<uint8_t>(std::clamp(v[i], 0.0f, 255.0f));
        return g;
    }();
    return *image;
}

int32_t detectionWidth(const vdr::_REGISTRATION_CONFIG& config, const vdr::GreyImage& image, int32_t& height)
{
    const double scale = std::min(1.0, config.detectionSize / static_cast<double>(std::max(image.width, image.height)));
    height = std::max(1, static_cast<int32_t>(image.height * scale));
    return std::max(1, static_cast<int32_t>(image.width * scale));
}

void BM_ReduceToDetectionSize(benchmark::State& state)
{
    const auto config = presetConfig();
    const vdr::GreyImage& image = sixMegapixels();
    int32_t h = 0;
    const int32_t w = detectionWidth(config, image, h);
    for (auto _ : state) {
        auto reduced = vdr::resizeGreyImage(image, w, h);
        benchmark::DoNotOptimize(reduced->data);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(image.width) * image.height);
}
BENCHMARK(BM_ReduceToDetectionSize)->Unit(benchmark::kMillisecond);

void BM_DetectAndDescribe(benchmark::State& state)
{
    const auto config = presetConfig();
    const vdr::GreyImage& image = sixMegapixels();
    int32_t h = 0;
    const int32_t w = detectionWidth(config, image, h);
    auto reduced = vdr::resizeGreyImage(image, w, h);
    int64_t keypoints = 0;
    for (auto _ : state) {
        vdr::KeypointList list;
        vdr::FeatureDetector detector(reduced.get(), vdr::FeatureDetectorSettings::fromConfig(config), nullptr);
        detector.detect(list, {0, 0, w, h});
        detector.selectKeypoints(list, config);
        vdr::DescriptorExtractor extractor(detector.pyramid.get());
        extractor.compute(list, nullptr);
        keypoints += static_cast<int64_t>(list.keypoints.size());
    }
    state.counters["keypoints"] = benchmark::Counter(static_cast<double>(keypoints) / state.iterations());
    state.SetItemsProcessed(keypoints);
}
BENCHMARK(BM_DetectAndDescribe)->Unit(benchmark::kMillisecond);

vdr::ThreadPool* poolOf(int workers)
{
    static vdr::ThreadPool one;
    static vdr::ThreadPool eight;
    vdr::ThreadPool& pool = workers == 1 ? one : eight;
    pool.start(workers, vdr::nextWorkerSlot.load(), false);
    return &pool;
}

// Two images of 2,000 keypoints; 1,200 of the second are noisy, shifted copies.
struct PairScene {
    vdr::InputImages images;
    PairScene()
    {
        std::mt19937 random(17);
        std::uniform_real_distribution<float> xs(0, 1000), ys(0, 800), unit(-1, 1);
        for (int i = 0; i < 2; ++i) {
            auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(1000, 800, vdr::kPixelRgba8));
            images.append(image);
        }
        for (int k = 0; k < 2000; ++k) {
            auto* a = new vdr::Keypoint();
            auto* b = new vdr::Keypoint();
            a->x = xs(random);
            a->y = ys(random);
            a->descriptor = std::make_unique<float[]>(64);
            b->descriptor = std::make_unique<float[]>(64);
            float norm = 0;
            for (int c = 0; c < 64; ++c) {
                a->descriptor[c] = unit(random);
                norm += a->descriptor[c] * a->descriptor[c];
            }
            for (int c = 0; c < 64; ++c)
                a->descriptor[c] /= std::sqrt(norm);
            const bool copy = k % 5 < 3;
            for (int c = 0; c < 64; ++c)
                b->descriptor[c] = copy ? a->descriptor[c] + 0.01f * unit(random) : unit(random) * 0.125f;
            b->x = copy ? a->x - 200 : xs(random);
            b->y = copy ? a->y + 10 : ys(random);
            images[0]->keypoints.keypoints.push_back(a);
            images[1]->keypoints.keypoints.push_back(b);
        }
    }
};

void BM_MatchPair(benchmark::State& state)
{
    static PairScene scene;
    const auto config = presetConfig();
    vdr::ThreadPool* pool = poolOf(static_cast<int>(state.range(0)));
    size_t points = 0;
    for (auto _ : state) {
        vdr::KvMatching::FeatureMatch match(&config);
        match.pool = pool;
        match.findNeighbours(scene.images, nullptr, 0, nullptr, nullptr);
        const int32_t links = vdr::KvMatching::countLinkedFeatures(scene.images, 0, 1);
        vdr::MatchingImgPair pair(scene.images, 0, 1, {1000, 800}, {1000, 800}, 900, 900, links, nullptr, nullptr,
                                  false);
        vdr::KvMatching::Ransac ransac(pair.matches, pair.matches, pair.controlPoints, pair.overlapCount, 1000, 800, 1);
        ransac.pool = pool;
        ransac.execute(config.ransacIterations, 0.03 * std::hypot(1000.0, 800.0), 36 * 0.017453292519943295, 2.0,
                       1.5, nullptr, nullptr, 900, 900, {1000, 800}, {1000, 800});
        points = pair.controlPoints.size();
    }
    state.counters["controlPoints"] = static_cast<double>(points);
}
BENCHMARK(BM_MatchPair)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
