// The editor dialogs' drawing: one 80 x 76 thumbnail of a 6000 x 4000
// RGBA 16-bit image (the crop and mask editors' image rows), and one frame
// of the RAW settings dialog's preview, a 1000 x 700 canvas at zoom 1 over
// a larger RGBA 16-bit image; and one full 400 x 360 preview of the rotate
// dialog over a 6000 x 4000 RGBA 8-bit work image, turned by 12.34 degrees
// with grid and crop marks.

#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QRect>

#include "BenchMain.h"
#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "ui/dialogs/MaskDialog.h"
#include "ui/dialogs/RawSettingsDialog.h"
#include "ui/dialogs/RotateDialog.h"
#include "ui/widgets/ScrollCanvasWidget.h"

namespace {

std::unique_ptr<vdr::PanoImage> pattern16(int32_t w, int32_t h)
{
    auto image = std::make_unique<vdr::PanoImage>(w, h, vdr::kPixelRgba16);
    for (int32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(image->getRow(y));
        for (int32_t x = 0; x < w; ++x) {
            row[4 * x] = uint16_t(x * 11);
            row[4 * x + 1] = uint16_t(y * 13);
            row[4 * x + 2] = uint16_t((x + y) * 7);
            row[4 * x + 3] = 0;
        }
    }
    return image;
}

void BM_CreateThumbImage16(benchmark::State& state)
{
    static std::unique_ptr<vdr::PanoImage> source = pattern16(6000, 4000);
    vdr::ColorManagement colour;
    QImage target(80, 76, QImage::Format_ARGB32);
    for (auto _ : state) {
        vdr::MaskDialog::createThumbImage(&colour, source.get(), target, 0xFF303030u, 4);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_CreateThumbImage16)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RawPreviewFrame(benchmark::State& state)
{
    vdr::RawSettingsDialog dialog(nullptr, L"", -1);
    dialog.preview->setFrameShape(QFrame::NoFrame);
    dialog.preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dialog.preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dialog.preview->resize(1000, 700);
    dialog.previewImages[0] = pattern16(2000, 1400);
    dialog.loadSlot = dialog.shownSlot = 0;
    dialog.zoom = 1.0;
    QImage target(1000, 700, QImage::Format_RGB32);
    QRect dirty(0, 0, 1000, 700);
    for (auto _ : state) {
        dialog.render(&target, &dirty);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_RawPreviewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotatePreview(benchmark::State& state)
{
    static std::unique_ptr<vdr::PanoImage> source = [] {
        auto image = std::make_unique<vdr::PanoImage>(6000, 4000, vdr::kPixelRgba8);
        for (int32_t y = 0; y < 4000; ++y) {
            uint8_t* row = image->getRow(y);
            for (int32_t x = 0; x < 6000; ++x) {
                row[x * 4] = uint8_t(x);
                row[x * 4 + 1] = uint8_t(y);
                row[x * 4 + 2] = uint8_t(x + y);
                row[x * 4 + 3] = 0;
            }
        }
        return image;
    }();
    vdr::RotatePreviewState preview;
    preview.image = source.get();
    preview.angle = 12.34 * 3.14159265358979323846 / 180.0;
    preview.grid = true;
    preview.autoCrop = true;
    std::vector<uint8_t> pixels(400 * 4);
    for (auto _ : state) {
        vdr::computePreviewGeometry(preview, 400, 360);
        for (int32_t y = 0; y < 360; ++y)
            vdr::fillPreviewRow(preview, y, pixels.data(), 400);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_RotatePreview)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return korvane::bench::runWithImageSystem(argc, argv, L"korvane-bench-dialogs");
}
