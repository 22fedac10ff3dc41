// The extraction dialog's preview frame: one renderPreview on a 1200 x 800
// canvas of an 8000 x 4000 spherical panorama (RGBA 8-bit or half float) in
// the rectilinear, Pannini, little-planet, fisheye and spherical views, with
// cubic sampling and with the nearest-neighbour sampling of a drag. The pan
// tick is 16 ms: a dragging frame should stay below it.
//
// The first overview render: the fifteen thumbnails of a fresh dialog
// (the panorama reduced, the grids drawn, the views rendered and laid over
// them) and the strip drawn once, on a 1100 x 700 canvas.
//
// The pool has 8 workers; KORVANE_BENCH_WORKERS=1 runs the same frames with
// one.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "ProgramBench.h"
#include "color/PostProcessTonemap.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "threading/ThreadPool.h"
#include "ui/extraction/RectilinearDialog.h"

namespace {

constexpr int32_t kWidth = 8000;
constexpr int32_t kHeight = 4000;

// Made once per pixel type, released before the program stops.
std::map<uint32_t, std::unique_ptr<KvRenderer::StreamImage>> panoramas;

KvRenderer::StreamImage& panorama(uint32_t type)
{
    std::unique_ptr<KvRenderer::StreamImage>& made = panoramas[type];
    if (made)
        return *made;
    made = std::make_unique<KvRenderer::StreamImage>(kWidth, kHeight, type, false, 0);
    const uint16_t halfLine = 0x2E66;  // 0.1
    const uint16_t halfField = 0x3A66; // 0.8
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = made->lockRow(y, false, 0);
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool line = x % 200 < 4 || y % 200 < 4;
            if (type == vdr::kPixelRgba8) {
                const uint8_t v = line ? 20 : uint8_t(60 + (x * 150) / kWidth);
                uint8_t* p = row + 4 * x;
                p[0] = v;
                p[1] = line ? 20 : uint8_t(200 - (y * 100) / kHeight);
                p[2] = v;
                p[3] = 0;
            } else {
                auto* p = reinterpret_cast<uint16_t*>(row) + 4 * x;
                p[0] = p[1] = p[2] = line ? halfLine : halfField;
                p[3] = 0x3C00; // 1.0: opaque in half images
            }
        }
        made->unlockRow(y);
    }
    return *made;
}

// Projection box index and view of each case.
struct View {
    int kind;
    double width, height;
};

int boxIndex(const vdr::RectilinearDialog& d, int kind)
{
    for (size_t i = 0; i < d.projections.size(); ++i)
        if (static_cast<int>(d.projections[i].kind) == kind)
            return static_cast<int>(i);
    return -1;
}

void BM_PreviewFrame(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const auto type = uint32_t(state.range(1));
    const bool dragging = state.range(2) != 0;
    KvRenderer::StreamImage& image = panorama(type);
    auto dialog = std::make_unique<vdr::RectilinearDialog>(nullptr);
    dialog->ui->previewCanvas->resize(1200, 800);
    dialog->setSourcePanorama(&image, 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr,
                              &vdr::hdr::globalTonemap());
    const int index = boxIndex(*dialog, kind);
    if (index < 0) {
        state.SkipWithError("no such projection");
        return;
    }
    dialog->ui->projectionBox->setCurrentIndex(index);
    dialog->viewSettings.outputWidth = 3000;
    dialog->viewSettings.outputHeight = kind == 8 || kind == 0x10000 ? 3000 : 2000;
    dialog->viewSettings.interpolation = 3;
    dialog->previewDragging = dragging;
    dialog->updateWrapProjection();
    dialog->renderPreview();
    double pan = dialog->viewSettings.pan;
    for (auto _ : state) {
        // A new view every frame, as while panning.
        pan = pan >= 359.0 ? 1.0 : pan + 0.5;
        dialog->viewSettings.pan = pan;
        dialog->renderPreview();
        benchmark::DoNotOptimize(dialog->ui->previewCanvas->buffer.constBits());
    }
    state.counters["threads"] = vdr::mainPool.threadCount();
    dialog.reset();
}

void previewArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"kind", "pixelType", "drag"});
    for (int kind : {1, 64, 8, 0x10000, 4})
        for (int type : {int(vdr::kPixelRgba8), int(vdr::kPixelRgbaHalf)})
            for (int drag : {0, 1})
                b->Args({kind, type, drag});
}
BENCHMARK(BM_PreviewFrame)->Apply(previewArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstOverviewRender(benchmark::State& state)
{
    const auto type = uint32_t(state.range(0));
    KvRenderer::StreamImage& image = panorama(type);
    for (auto _ : state) {
        state.PauseTiming();
        // Shown without a panorama, the strip has nothing to render yet;
        // the hand-over renders it at once.
        auto dialog = std::make_unique<vdr::RectilinearDialog>(nullptr);
        dialog->resize(1500, 900);
        dialog->show();
        dialog->ui->previewCanvas->resize(1100, 700);
        state.ResumeTiming();
        dialog->setSourcePanorama(&image, 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr,
                                  &vdr::hdr::globalTonemap());
        state.PauseTiming();
        const bool complete = std::all_of(dialog->overviewEntries.begin(), dialog->overviewEntries.end(),
                                          [](const vdr::OverviewEntry& e) { return e.thumbnail != nullptr; });
        dialog.reset();
        state.ResumeTiming();
        if (!complete) {
            state.SkipWithError("a thumbnail is missing");
            break;
        }
    }
    state.counters["threads"] = vdr::mainPool.threadCount();
}
// A later strip render, as on every pointer move: layout, scaled pictures,
// names and the copy to the canvas.
void BM_OverviewFrame(benchmark::State& state)
{
    KvRenderer::StreamImage& image = panorama(vdr::kPixelRgba8);
    auto dialog = std::make_unique<vdr::RectilinearDialog>(nullptr);
    dialog->resize(1500, 900);
    dialog->show();
    dialog->ui->previewCanvas->resize(1100, 700);
    dialog->setSourcePanorama(&image, 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr,
                              &vdr::hdr::globalTonemap());
    for (auto _ : state) {
        dialog->renderOverview();
        benchmark::DoNotOptimize(dialog->ui->previewCanvas->buffer.constBits());
    }
    state.counters["threads"] = vdr::mainPool.threadCount();
}
BENCHMARK(BM_OverviewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_FirstOverviewRender)
    ->ArgName("pixelType")
    ->Arg(int(vdr::kPixelRgba8))
    ->Arg(int(vdr::kPixelRgbaHalf))
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const char* workers = std::getenv("KORVANE_BENCH_WORKERS");
    const int count = workers && std::atoi(workers) > 0 ? std::atoi(workers) : 8;
    return korvane::bench::runProgramBenchmarks(
        "korvane-bench-extraction", argc, argv,
        [count](vdr::PanoApplication& app) { korvane::bench::startProgram(app, count); }, [] {
            panoramas.clear();
            vdr::appShutdown();
        });
}
