// The control-point editor's image lists: the items of 200 images of
// 6000 x 4000, drawn from their images at the working scale (1500 x 1000)
// and from their 128-pixel thumbnails, with the row loops on the pool's 8
// workers. The figure per image is the counter "s/image".

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidgetItem>

#include "BenchMain.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "ui/cpeditor/KeypointEditorDialog.h"

namespace {

constexpr int kImages = 200;

std::unique_ptr<vdr::PanoImage> pattern8(int32_t w, int32_t h)
{
    auto image = std::make_unique<vdr::PanoImage>(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = image->getRow(y);
        for (int32_t x = 0; x < w; ++x) {
            row[4 * x] = uint8_t(x * 3);
            row[4 * x + 1] = uint8_t(y * 5);
            row[4 * x + 2] = uint8_t(x + y);
            row[4 * x + 3] = 0;
        }
    }
    return image;
}

void itemsOf(benchmark::State& state, int32_t w, int32_t h)
{
    vdr::PanoramaState panoState;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
    vdr::PanoramaMultiRow panorama(L"bench", 1, &panoState, &options, &metadata,
                                   vdr::PanoramaMultiRow::PreviewCallback{});
    vdr::KeypointEditorDialog dialog(nullptr, &panorama, -1, -1);
    // One image stands for all 200: each item samples the same 80 x 53 pixels.
    const std::unique_ptr<vdr::PanoImage> source = pattern8(w, h);
    for (auto _ : state) {
        for (int i = 0; i < kImages; ++i) {
            std::unique_ptr<QTableWidgetItem> item(
                dialog.createThumbItem(source.get(), QStringLiteral("#1 (a.jpg)"), dialog.leftImgRow, i + 1));
            benchmark::DoNotOptimize(item.get());
        }
    }
    // Seconds per image (the time per iteration over 200).
    state.counters["s/image"] = benchmark::Counter(
        kImages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ImageListItemsWorkingScale(benchmark::State& state)
{
    itemsOf(state, 1500, 1000);
}
BENCHMARK(BM_ImageListItemsWorkingScale)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageListItemsThumbnail(benchmark::State& state)
{
    itemsOf(state, 128, 85);
}
BENCHMARK(BM_ImageListItemsThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return korvane::bench::runWithImageSystem(argc, argv, L"korvane-bench-cpeditor");
}
