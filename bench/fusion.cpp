// The stripe blender of the multi-row render. Plain multi-band with seams:
// 12 views of 1600 x 1200 around the horizon, each its own set, cut by the
// adaptive seam pass and blended into an 8000 x 4000 spherical half result.
// Exposure fusion: 8 views in brackets of 3 (EV -2, 0, +2), each view one
// set of three layers, fused into 6000 x 3000, and into the 6000 x 1067 band
// round the horizon that they cover. Reports the wall time of
// each stage and the image system's peak memory.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "BenchMain.h"
#include "color/ColorManagement.h"
#include "image/BlenderProgress.h"
#include "image/ImageSystem.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/InputImage.h"
#include "panorama/PanoHdrProperties.h"
#include "render/PanoramaProjection.h"
#include "render/blend/BlendMask.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/RenderPipeline.h"
#include "render/seams/SeamCreator.h"
#include "threading/ThreadPool.h"

namespace {

using KvRenderer::FmbBlendHDR;
using KvRenderer::RenderGroup;

constexpr int32_t kViewWidth = 1600, kViewHeight = 1200;
const vdr::PanoramaProjection kSphere{vdr::projectionSpherical, {0.0, 360.0, -90.0, 90.0}};

struct Scene {
    std::vector<std::unique_ptr<vdr::InputImage>> inputs;
    std::vector<vdr::RenderImage> records;

    // `views` views around the horizon, `brackets` exposures of each: image
    // b of a view is 4^(b - 1) times as bright and carries that factor.
    Scene(int views, int brackets, double fieldOfView)
    {
        for (int k = 0; k < views; ++k)
            for (int b = 0; b < brackets; ++b) {
                const float factor = brackets > 1 ? std::exp2(2.0f * float(b - 1)) : 1.0f;
                auto input = std::make_unique<vdr::InputImage>();
                input->image = std::make_unique<vdr::PanoImage>(kViewWidth, kViewHeight, vdr::kPixelRgba8);
                for (int32_t y = 0; y < kViewHeight; ++y) {
                    uint8_t* row = input->image->getRow(y);
                    for (int32_t x = 0; x < kViewWidth; ++x) {
                        const float v = 0.25f + 0.2f * std::sin(0.01f * float(x + 40 * k)) * std::cos(0.013f * float(y));
                        row[4 * x + 0] = uint8_t(std::min(255.0f, 255.0f * v * factor * 0.6f));
                        row[4 * x + 1] = uint8_t(std::min(255.0f, 255.0f * v * factor));
                        row[4 * x + 2] = uint8_t(std::min(255.0f, 255.0f * (0.5f - v * 0.5f) * factor));
                        row[4 * x + 3] = 0;
                    }
                }
                input->geometry.yaw = k * 360.0 / views;
                input->geometry.pitch = (k % 2) ? 8.0 : -8.0;
                input->geometry.fieldOfView = fieldOfView;
                input->geometry.correction()->exposure = factor;
                input->geometry.correction()->updateLUTs();
                inputs.push_back(std::move(input));
            }
        records.resize(inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            records[i].attach(inputs[i].get(), 2, true, true, vdr::Bilinear, nullptr);
    }
};

// Samples the image system's memory in use while it lives.
class PeakSampler {
public:
    PeakSampler()
        : thread([this] {
              while (running.load()) {
                  peak.store(std::max(peak.load(), vdr::usedMemoryBytes()));
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          })
    {
    }
    ~PeakSampler() { stop(); }
    double stopMiB()
    {
        stop();
        return double(peak.load()) / (1024.0 * 1024.0);
    }

private:
    void stop()
    {
        running.store(false);
        if (thread.joinable())
            thread.join();
    }
    std::atomic<bool> running{true};
    std::atomic<int64_t> peak{vdr::usedMemoryBytes()};
    std::thread thread;
};

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ModeZeroWithSeams(benchmark::State& state)
{
    Scene scene(12, 1, 45.0);
    std::vector<RenderGroup> sets;
    for (int k = 0; k < 12; ++k)
        sets.push_back({{k}});
    vdr::ColorManagement colour;
    double seamSeconds = 0.0, blendSeconds = 0.0, peakMiB = 0.0;
    bool ok = true;
    for (auto _ : state) {
        PeakSampler sampler;
        KvRenderer::BlenderStatus status;
        std::vector<KvRenderer::BlendMask> masks;
        const auto t0 = std::chrono::steady_clock::now();
        {
            KvRenderer::SeamCreator creator(&status, &colour, true);
            creator.prepare(kSphere, 8000, 4000, scene.records);
            ok = creator.createSeams(sets, scene.records, masks) && ok;
        }
        seamSeconds = secondsSince(t0);
        KvRenderer::BlenderOptions options;
        options.adaptive = true;
        options.levelPixelType = vdr::kPixelRgbaHalf;
        options.colorManagement = &colour;
        KvRenderer::RenderPipeline pipeline;
        pipeline.groups = sets;
        pipeline.prepared = true;
        vdr::hdr::PanoHdrProperties stacks;
        const auto t1 = std::chrono::steady_clock::now();
        KvRenderer::StreamImage* result = nullptr;
        {
            FmbBlendHDR blender(&options, &status, &masks, &stacks, nullptr);
            blender.prepare(kSphere, 8000, 4000, scene.records);
            ok = blender.blend(&result, &pipeline, &scene.records, nullptr) && ok;
        }
        blendSeconds = secondsSince(t1);
        delete result;
        peakMiB = sampler.stopMiB();
    }
    state.counters["seam_s"] = seamSeconds;
    state.counters["blend_s"] = blendSeconds;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["ok"] = ok ? 1 : 0;
}

// Fuses 8 views in brackets of 3 into a width x height output of `section`.
void fuseBrackets(benchmark::State& state, const vdr::PanoramaProjection& section, int32_t width, int32_t height)
{
    Scene scene(8, 3, 60.0);
    vdr::hdr::PanoHdrProperties stacks;
    stacks.bracketSize = 3;
    std::vector<RenderGroup> sets;
    for (int k = 0; k < 8; ++k) {
        stacks.stacks.push_back({3 * k, 3 * k + 1, 3 * k + 2});
        sets.push_back({{3 * k}, {3 * k + 1}, {3 * k + 2}});
    }
    vdr::ColorManagement colour;
    double blendSeconds = 0.0, peakMiB = 0.0;
    int32_t levels = 0;
    bool ok = true;
    for (auto _ : state) {
        PeakSampler sampler;
        KvRenderer::BlenderStatus status;
        KvRenderer::BlenderOptions options;
        options.hdrMode = 1;
        options.levelPixelType = vdr::kPixelRgbaHalf;
        options.colorManagement = &colour;
        KvRenderer::RenderPipeline pipeline;
        pipeline.groups = sets;
        pipeline.prepared = true;
        const auto t0 = std::chrono::steady_clock::now();
        KvRenderer::StreamImage* result = nullptr;
        {
            FmbBlendHDR blender(&options, &status, nullptr, &stacks, nullptr);
            blender.prepare(section, width, height, scene.records);
            levels = blender.levelCount;
            ok = blender.blend(&result, &pipeline, &scene.records, nullptr) && ok;
        }
        blendSeconds = secondsSince(t0);
        delete result;
        peakMiB = sampler.stopMiB();
    }
    state.counters["blend_s"] = blendSeconds;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["levels"] = levels;
    state.counters["ok"] = ok ? 1 : 0;
}

void BM_FusionOfBrackets(benchmark::State& state)
{
    fuseBrackets(state, kSphere, 6000, 3000);
}

// The same brackets into the band round the horizon that they cover, as a
// row of brackets is rendered: its height, not the views, sets how deep
// the pyramid goes.
void BM_FusionOfBracketsInABand(benchmark::State& state)
{
    const vdr::PanoramaProjection band{vdr::projectionSpherical, {0.0, 360.0, -32.0, 32.0}};
    fuseBrackets(state, band, 6000, 1067);
}

BENCHMARK(BM_ModeZeroWithSeams)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FusionOfBrackets)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FusionOfBracketsInABand)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-fusion-swap/");
}
