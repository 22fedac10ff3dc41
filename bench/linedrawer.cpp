// The line drawer over a full-HD back buffer: a closed 64-point outline (as
// a projected image outline) and a gradient over the whole image.

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include <QImage>

#include "view/LineDrawer.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_DrawPolyline64(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(0u);
    std::vector<vdr::PolylinePoint> outline;
    for (int i = 0; i < 64; ++i) {
        const double a = i * 2.0 * M_PI / 64.0;
        outline.push_back({960.0 + 700.0 * std::cos(a), 540.0 + 400.0 * std::sin(a) + 60.0 * std::sin(5.0 * a), 1.0});
    }
    const bool wide = state.range(0) != 0;
    for (auto _ : state) {
        vdr::LineDrawerQt drawer(&image, true);
        drawer.drawPolyline(outline, 0x00FFFF00, wide, kWidth / 2, false, 0);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawPolyline64)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FillGradientWholeImage(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(0u);
    for (auto _ : state) {
        vdr::LineDrawerQt drawer(&image, false);
        drawer.fillGradientRect({0, 0, kWidth, kHeight}, 0x00204080, 0x00E0C060);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FillGradientWholeImage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
