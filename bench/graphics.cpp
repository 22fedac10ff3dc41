// Inserted graphics and hotspot animations: a flat 2000 x 1000 RGBA8
// graphic composited into an 8000 x 4000 float stream image (megapixels of
// the graphic's bounding box per second; with several threads each takes
// its own band of rows through the clip rectangle), and one tick of the
// animation clock over 100 animated hotspots.

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "io/HotspotBitmaps.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "render/blend/GraphicCompositing.h"
#include "render/blend/InsertedGraphics.h"

namespace {

constexpr int32_t kWidth = 8000;
constexpr int32_t kHeight = 4000;

KvRenderer::StreamImage& destination()
{
    static KvRenderer::StreamImage image(kWidth, kHeight, vdr::kPixelRgbaFloat, true, 2);
    return image;
}

vdr::InsertedGraphics& graphic()
{
    static vdr::InsertedGraphics list = [] {
        vdr::InsertedGraphics l;
        auto pixels = std::make_unique<vdr::PanoImage>(2000, 1000, uint32_t(vdr::kPixelRgba8));
        for (int32_t y = 0; y < 1000; ++y) {
            uint8_t* row = pixels->getRow(y);
            for (int32_t x = 0; x < 2000; ++x) {
                row[4 * x + 0] = uint8_t(x);
                row[4 * x + 1] = uint8_t(y);
                row[4 * x + 2] = 200;
                row[4 * x + 3] = uint8_t((x + y) % 3 == 0 ? 0 : 128);
            }
        }
        auto item = std::make_unique<vdr::InsertedGraphic>();
        item->image = new vdr::InputImage(std::move(pixels));
        item->image->addReference();
        item->position2[0] = 0.5;
        item->position2[1] = 0.5;
        item->size2[0] = 0.25; // 2000 destination pixels: one sample per pixel
        item->size2[1] = 0.2;
        l.items.push_back(std::move(item));
        return l;
    }();
    return list;
}

void BM_CompositeFlatIntoFloat(benchmark::State& state)
{
    KvRenderer::StreamImage& image = destination();
    // The stream image allocates its blocks on the first write; that is
    // not the compositing's cost.
    static const bool warm = [&] {
        vdr::RenderInStreamImage target(&image);
        vdr::compositeGraphic(&graphic(), target, 2, kWidth, kHeight, *graphic().items[0], true,
                              vdr::PanoramaProjection{}, 1.0, vdr::trect{0, 0, kWidth, kHeight}, false);
        return true;
    }();
    benchmark::DoNotOptimize(warm);
    const vdr::InsertedGraphic& item = *graphic().items[0];
    // The rotated graphic's bounding box, cut into one band per thread.
    const auto corners = vdr::flatGraphicCorners(item, kWidth, kHeight, true);
    double left = kWidth, right = 0, top = kHeight, bottom = 0;
    for (const auto& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int32_t rows = int32_t(bottom) - int32_t(top) + 1;
    const int32_t band = (rows + state.threads() - 1) / state.threads();
    const int32_t from = int32_t(top) + band * state.thread_index();
    const vdr::trect clip{0, from, kWidth, std::min(int32_t(bottom) + 1, from + band)};
    const vdr::PanoramaProjection sphere;
    vdr::RenderInStreamImage target(&image);
    for (auto _ : state)
        vdr::compositeGraphic(&graphic(), target, 2, kWidth, kHeight, item, true, sphere, 1.0, clip, false);
    // Each thread's band over the run's time, averaged over the threads:
    // the bounding box's megapixels per second of the whole composite.
    state.counters["MP/s"] = benchmark::Counter(
        (right - left) * (clip.bottom - clip.top) * 1e-6,
        benchmark::Counter::Flags(benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kAvgThreads));
}
BENCHMARK(BM_CompositeFlatIntoFloat)
    ->Threads(1)
    ->Threads(int(std::max(1u, std::thread::hardware_concurrency())))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_TickHundredAnimations(benchmark::State& state)
{
    vdr::HotspotSet set;
    for (int i = 0; i < 100; ++i) {
        auto entry = std::make_unique<vdr::HotspotEntry>();
        entry->kind = 14;
        entry->bitmap = new vdr::InputImage(std::make_unique<vdr::PanoImage>(64 * 23, 64, uint32_t(vdr::kPixelRgba8)));
        entry->bitmap->addReference();
        entry->frameWidth = 64;
        entry->frameHeight = 64;
        entry->frameCount = 23;
        entry->duration = 0.92;
        entry->animationValue = i % 23;
        vdr::splitHotspotFrames(*entry);
        set.add(std::move(entry));
    }
    double now = 0.0;
    set.tickAt(nullptr, now);
    for (auto _ : state)
        benchmark::DoNotOptimize(set.tickAt(nullptr, now += 16.0));
}
BENCHMARK(BM_TickHundredAnimations)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-graphics/");
}
