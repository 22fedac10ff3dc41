// Output megapixels per second of the image renderer: 12 views of 1600 x 1200
// around the horizon rendered into an 8000 x 4000 spherical RGBA8 image with
// vignetting correction on, bilinear and Lanczos3, on one thread and on all
// of mainPool. Also reported: the tile count and the share of the wall time
// that the tile loop's one task per tile costs, measured as the same number
// of empty one-index tasks on mainPool. MPix/s counts the whole output
// raster, coveredMPix/s the rectangle the views cover.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "interpolation/RenderImage.h"
#include "panorama/InputImage.h"
#include "render/ImageRenderer.h"
#include "threading/ThreadPool.h"

namespace {

constexpr int32_t kViewWidth = 1600, kViewHeight = 1200;
constexpr int32_t kWidth = 8000, kHeight = 4000;
constexpr int kViews = 12;

struct Scene {
    std::vector<std::unique_ptr<vdr::InputImage>> inputs;
    std::unique_ptr<vdr::tbaseImageData> target;

    Scene()
    {
        for (int k = 0; k < kViews; ++k) {
            auto input = std::make_unique<vdr::InputImage>();
            input->image = std::make_unique<vdr::PanoImage>(kViewWidth, kViewHeight, vdr::kPixelRgba8);
            for (int32_t y = 0; y < kViewHeight; ++y) {
                uint8_t* row = input->image->getRow(y);
                for (int32_t x = 0; x < kViewWidth; ++x) {
                    row[4 * x + 0] = uint8_t(x * 7 + k);
                    row[4 * x + 1] = uint8_t(y * 3);
                    row[4 * x + 2] = uint8_t((x ^ y) + k * 20);
                    row[4 * x + 3] = 0;
                }
            }
            input->geometry.yaw = k * 30.0;
            input->geometry.pitch = (k % 2) ? 8.0 : -8.0;
            input->geometry.fieldOfView = 45.0;
            input->geometry.correction()->vignettingEnabled = true;
            input->geometry.correction()->updateLUTs();
            inputs.push_back(std::move(input));
        }
        target = std::make_unique<vdr::tbaseImageData>(kWidth, kHeight, vdr::kPixelRgba8);
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

double emptyTaskSeconds(int tasks)
{
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        vdr::mainPool.loop(0, tasks, [](int i) { benchmark::DoNotOptimize(i); }, vdr::LoopPerIndex, nullptr, 0, 0,
                           0);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// args: interpolation mode, all threads (0: one thread).
void BM_RenderImages(benchmark::State& state)
{
    Scene& s = scene();
    const auto mode = vdr::tInterpolationMode(state.range(0));
    const bool allThreads = state.range(1) != 0;
    std::vector<vdr::RenderImage> records(s.inputs.size());
    for (size_t i = 0; i < s.inputs.size(); ++i)
        records[i].attach(s.inputs[i].get(), 2, false, false, mode, nullptr);
    vdr::RenderInImgData destination(s.target.get());
    const vdr::PanoramaProjection projection{vdr::projectionSpherical, {0.0, 360.0, -90.0, 90.0}};
    vdr::trect covered{};
    auto render = [&] {
        KvRenderer::renderImages(records, &destination, kWidth, kHeight, &covered, nullptr, projection, nullptr,
                                 nullptr, nullptr, nullptr);
    };
    double seconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (allThreads) {
            render();
        } else {
            // Inside a task of mainPool the tile loop finds the pool in use and
            // runs every tile on this one worker.
            vdr::mainPool.loop(0, 1, [&](int) { render(); }, vdr::LoopChunked, nullptr, 0, 0, 0);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const int tiles = ((covered.bottom - covered.top + 63) / 64) * ((covered.right - covered.left + 63) / 64);
    const double perRender = seconds / double(state.iterations());
    state.counters["MPix/s"] = double(kWidth) * kHeight / perRender / 1e6;
    state.counters["coveredMPix/s"] =
        double(covered.right - covered.left) * (covered.bottom - covered.top) / perRender / 1e6;
    state.counters["tiles"] = tiles;
    if (allThreads) {
        const double tasks = emptyTaskSeconds(tiles);
        state.counters["emptyTasks_ms"] = 1e3 * tasks;
        state.counters["taskShare%"] = 100.0 * tasks / perRender;
    }
}

BENCHMARK(BM_RenderImages)
    ->ArgNames({"mode", "allThreads"})
    ->ArgsProduct({{vdr::Bilinear, vdr::Lanczos3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-render/");
}
