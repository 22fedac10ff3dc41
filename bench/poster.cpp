// The poster dialog's preview paint and the print run's row conversion: a
// 30000 x 6000 RGBA 16-bit stream panorama laid over 6 x 2 landscape pages
// and painted into a 1600 x 900 buffer, on the calling thread alone and
// over all of mainPool's workers; and one 1024-column row converted to
// 8-bit for each of the four pixel types.

#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QImage>

#include "ProgramBench.h"
#include "color/PostProcessTonemap.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "support/RecordingPrintDevice.h"
#include "threading/ThreadPool.h"
#include "ui/poster/PrintPosterDialog.h"
#include "ui/poster/PrinterChoice.h"

namespace {

constexpr int32_t kPanoramaWidth = 30000;
constexpr int32_t kPanoramaHeight = 6000;

// The panorama with a pattern in every row, made once and released before
// the image system stops.
std::unique_ptr<KvRenderer::StreamImage> madePanorama;

KvRenderer::StreamImage& panorama()
{
    if (madePanorama)
        return *madePanorama;
    madePanorama = std::make_unique<KvRenderer::StreamImage>(kPanoramaWidth, kPanoramaHeight, vdr::kPixelRgba16,
                                                             false, 0);
    for (int32_t y = 0; y < kPanoramaHeight; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(madePanorama->lockRow(y, false, 0));
        for (int32_t x = 0; x < kPanoramaWidth; ++x) {
            row[4 * x] = uint16_t(x * 3);
            row[4 * x + 1] = uint16_t(y * 11);
            row[4 * x + 2] = uint16_t((x + y) * 5);
            row[4 * x + 3] = 0;
        }
        madePanorama->unlockRow(y);
    }
    return *madePanorama;
}

void BM_PreviewPaint(benchmark::State& state)
{
    // Landscape pages: 6 printable widths across make two pages down.
    vdr::testing::setPrintDeviceSource(
        [] { return std::make_unique<korvane::test::RecordingPrintDevice>(6800, 4800, 600, 600); });
    KvRenderer::StreamImage& image = panorama();
    auto dialog = std::make_unique<vdr::PrintPosterDialog>(nullptr, &image, nullptr, 6, nullptr, nullptr);
    dialog->setPosterSizeInPages(6, true);
    if (dialog->columns != 6 || dialog->rows != 2) {
        state.SkipWithError("the poster is not 6 x 2 pages");
        return;
    }
    // Six sheets and their gaps fill the buffer's width.
    dialog->previewMarginX = 4;
    dialog->previewMarginY = 4;
    dialog->previewPageWidth = 1600 / 6 - 9;
    dialog->previewPageHeight = dialog->previewPageWidth * 4800 / 6800;
    dialog->previewMaxTasks = int32_t(state.range(0));
    QImage buffer(1600, 900, QImage::Format_RGB32);
    dialog->render(&buffer, nullptr);
    for (auto _ : state) {
        dialog->render(&buffer, nullptr);
        benchmark::DoNotOptimize(buffer.constBits());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * buffer.sizeInBytes());
    state.counters["threads"] = state.range(0) == 1 ? 1 : vdr::mainPool.threadCount();
    dialog.reset();
    vdr::testing::setPrintDeviceSource({});
}
BENCHMARK(BM_PreviewPaint)->ArgName("maxTasks")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// One row of 1024 columns per iteration, bytes counted on the source side.
void BM_RowToRgba8(benchmark::State& state)
{
    const auto type = int32_t(state.range(0));
    constexpr int32_t kWidth = 1024;
    KvRenderer::StreamImage image(kWidth, 4, uint32_t(type), true, 1);
    uint8_t* row = image.lockRow(0, false, 0);
    const int32_t bytes = vdr::pixelTypeBytes(type);
    for (int32_t i = 0; i < kWidth * bytes; ++i)
        row[i] = uint8_t(i * 7);
    if (type == vdr::kPixelRgbaFloat)
        for (int32_t i = 0; i < kWidth * 4; ++i) {
            const float v = float(i % 97) / 64.0f;
            std::memcpy(row + 4 * i, &v, 4);
        }
    image.unlockRow(0);
    vdr::PosterPlacement placement;
    placement.image = &image;
    placement.imageWidth = kWidth;
    placement.imageHeight = 4;
    placement.pixelType = type;
    vdr::hdr::PostProcessTonemap toneMapper;
    std::vector<uint8_t> band(size_t(kWidth) * 4);
    for (auto _ : state) {
        placement.rowToRgba8(0, band.data(), 0, kWidth, &toneMapper);
        benchmark::DoNotOptimize(band.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * bytes);
}
BENCHMARK(BM_RowToRgba8)
    ->ArgName("pixelType")
    ->Arg(vdr::kPixelRgba8)
    ->Arg(vdr::kPixelRgba16)
    ->Arg(vdr::kPixelRgbaHalf)
    ->Arg(vdr::kPixelRgbaFloat);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runProgramBenchmarks(
        "korvane-bench-poster", argc, argv,
        [](vdr::PanoApplication& app) { korvane::bench::startProgram(app, 8); }, [] {
            madePanorama.reset();
            vdr::appShutdown();
        });
}
