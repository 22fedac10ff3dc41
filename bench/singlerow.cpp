// The single-row alignment of 10 views of 3000 x 2000 (a synthetic textured
// sphere seen through level pinhole cameras turned by 30 degrees each), with
// the feature-based aligner, stage by stage on a main pool of 1 worker and
// of all processors: the focal estimate, the in-place warp of every image
// and the overlap search of every pair. The process's peak resident set is
// reported with each figure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/SingleRowAlign.h"
#include "platform/SystemInfo.h"
#include "support/PinholeViews.h"
#include "support/SphereNoise.h"
#include "threading/ThreadPool.h"

namespace {

using namespace vdr;

constexpr int32_t width = 3000;
constexpr int32_t height = 2000;
constexpr int32_t viewCount = 10;
constexpr double fieldOfView = 50.0;

// The rendered views, made once; every iteration starts from copies.
const std::vector<std::unique_ptr<PanoImage>>& views()
{
    static const std::vector<std::unique_ptr<PanoImage>> rendered = [] {
        std::vector<std::unique_ptr<PanoImage>> out;
        const korvane::test::SphereNoise noise(3);
        const double f = width * 0.5 / std::tan(fieldOfView * 0.5 * korvane::test::pinholeDegree);
        for (int32_t i = 0; i < viewCount; ++i) {
            auto image = std::make_unique<PanoImage>(width, height, kPixelRgba8);
            double r[9];
            korvane::test::rotation(30.0 * i, 0.0, 0.0, r);
            mainPool.loop(
                0, height,
                [&](int y) {
                    uint8_t* row = image->getRow(y);
                    for (int32_t x = 0; x < width; ++x) {
                        const double c[3] = {x - (width - 1) * 0.5, y - (height - 1) * 0.5, f};
                        double d[3] = {r[0] * c[0] + r[1] * c[1] + r[2] * c[2],
                                       r[3] * c[0] + r[4] * c[1] + r[5] * c[2],
                                       r[6] * c[0] + r[7] * c[1] + r[8] * c[2]};
                        const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                        for (double& v : d)
                            v /= n;
                        const auto value = static_cast<uint8_t>(noise(d) + 0.5);
                        row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = value;
                        row[x * 4 + 3] = 0;
                    }
                },
                LoopChunked, {}, 0, 0, 0);
            out.push_back(std::move(image));
        }
        return out;
    }();
    return rendered;
}

void useWorkers(int workers)
{
    if (mainPool.threadCount() == workers && mainPool.startedWorkers() == workers)
        return;
    stopThreadPools();
    startThreadPools(workers);
}

void freshImages(InputImages& images, bool warped, PanoramaOptions& options, InternalCMS& cms)
{
    images.clear();
    for (const auto& view : views()) {
        auto* input = new InputImage();
        input->image = std::make_unique<PanoImage>(*view);
        input->workImage = std::make_unique<PanoImage>(*view);
        images.append(input);
    }
    if (warped)
        for (InputImage* input : images)
            singlerow::GlobalAlign::focal_correction(input->workImage.get(), &options,
                                                     options.layout.layoutFocalLength, 0.0, nullptr, 0.0, 0.0,
                                                     nullptr, cms, false, true, false, {});
}

enum Stage : int { FocalEstimate = 0, Warp = 1, OverlapSearch = 2 };

// Arguments: workers (0: all processors), stage.
void BM_SingleRowAlign(benchmark::State& state)
{
    const int workers = state.range(0) > 0 ? static_cast<int>(state.range(0)) : platform::processorCount();
    views();
    useWorkers(workers);
    const auto stage = static_cast<Stage>(state.range(1));
    PanoramaOptions options;
    options.layout.filmWidth = 36;
    options.layout.filmHeight = 24;
    options.layout.angleParameter = 0.5;
    options.layout.layoutFlagA = 1;
    options.layout.layoutFocalLength = width * 0.5 / std::tan(fieldOfView * 0.5 * korvane::test::pinholeDegree) *
                                       36.0 / width;
    InternalCMS cms;
    InputImages images;
    for (auto _ : state) {
        state.PauseTiming();
        freshImages(images, stage == OverlapSearch, options, cms);
        options.layout.focalSearch = 0;
        state.ResumeTiming();
        switch (stage) {
        case FocalEstimate: {
            singlerow::SingleRowAlign aligner;
            aligner.setup(true, &options, false, false);
            benchmark::DoNotOptimize(
                aligner.estimateFocalLength(images, 0, int32_t(images.size()) - 1, true, false, cms));
            break;
        }
        case Warp:
            for (InputImage* input : images)
                singlerow::GlobalAlign::focal_correction(input->workImage.get(), &options,
                                                         options.layout.layoutFocalLength, 0.0, nullptr, 0.0, 0.0,
                                                         nullptr, cms, false, true, false, {});
            break;
        case OverlapSearch:
            mainPool.loop(
                0, int32_t(images.size()) - 1,
                [&](int i) {
                    singlerow::findPairOverlap(images[size_t(i)]->workImage.get(),
                                               images[size_t(i) + 1]->workImage.get(), false);
                },
                LoopChunked, {}, 0, 0, 0);
            break;
        }
    }
    state.counters["workers"] = workers;
    if (stage == FocalEstimate)
        state.counters["focal_mm"] = options.layout.layoutFocalLength;
    state.counters["peak_RSS_MiB"] = double(platform::peakResidentBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SingleRowAlign)
    ->ArgNames({"workers", "stage"})
    ->ArgsProduct({{1, 0}, {FocalEstimate, Warp, OverlapSearch}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"korvane-bench-singlerow/");
}
