// The image manager's full refresh: the value texts of 500 images, and the
// texts of their 500 tree items (value texts, the five HTML cells and the
// tooltip), over a matched multi-row panorama with Exif data, lens
// distortion and photometric corrections; and the panel's first filling of
// its tree with those images, thumbnails of 96 pixels included.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchMain.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/ExifData.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "ui/imagemanager/IMTreeModel.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/imagemanager/ImageManagerTexts.h"

namespace {

constexpr int kImages = 500;

std::unique_ptr<vdr::PanoImage> headerImage(int32_t w, int32_t h)
{
    auto image = std::make_unique<vdr::PanoImage>(1, 1, vdr::kPixelRgba16);
    image->resetGeometry(w, h);
    return image;
}

struct Refresh {
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
    std::unique_ptr<vdr::PanoramaMultiRow> panorama;
    std::vector<std::unique_ptr<vdr::IMTreeItem>> items;
    vdr::ImageManagerTexts texts;

    Refresh()
    {
        panorama = std::make_unique<vdr::PanoramaMultiRow>(L"bench", 1, &state, &options, &metadata, nullptr);
        state.stage = 10;
        state.flags = 1 | 2 | 4;
        options.focalLength = 24.0;
        for (int k = 0; k < kImages; ++k) {
            auto* image = new vdr::InputImage(headerImage(6000, 4000));
            image->workImage = headerImage(1500, 1000);
            image->workImage->sourceInfo.source.path = L"/photos/IMG_" + std::to_wstring(1000 + k) + L".CR2";
            image->lensGroup = k % 3;
            image->thumbnail = std::make_unique<vdr::PanoImage>(96, 64, vdr::kPixelRgba8);
            image->geometry.distortion = std::make_unique<vdr::KvRegistration::ImageDistortion>();
            image->metadata.exif = std::make_unique<vdr::ExifData>();
            vdr::ExifData& exif = *image->metadata.exif;
            exif.setTag(vdr::ExifData::tagFocalLength, "FocalLength", "", {180, 10});
            exif.setTag(vdr::ExifData::tagFocalLength35mm, "FocalLengthIn35mmFilm", "", {27, 0});
            exif.setTag(vdr::ExifData::tagExposureTime, "ExposureTime", "", {1, 250});
            exif.setTag(vdr::ExifData::tagFNumber, "FNumber", "", {80, 10});
            exif.setTag(vdr::ExifData::tagIso, "ISOSpeedRatings", "", {200, 0});
            exif.setTag(vdr::ExifData::tagDateTimeOriginal, "DateTimeOriginal", "2024:06:01 12:30:00");
            panorama->images.append(image);
            panorama->selectedImages.append(image);
        }
        texts.panorama = panorama.get();
        texts.aligned = true;
        texts.categories = 7;
        for (int k = 0; k < kImages; ++k)
            items.emplace_back(new vdr::IMTreeItem(true, panorama->images[k], 0));
    }
};

Refresh& refresh()
{
    static Refresh r;
    return r;
}

void BM_ImageValueTexts(benchmark::State& state)
{
    Refresh& r = refresh();
    vdr::ImageManagerTexts::Texts texts;
    vdr::ImageOptimisationSummary summary;
    for (auto _ : state) {
        for (int k = 0; k < kImages; ++k) {
            vdr::ImageManagerTexts::imageValueTexts(r.panorama.get(), k, texts, summary);
            benchmark::DoNotOptimize(texts.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_ImageValueTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SetImageItemTexts(benchmark::State& state)
{
    Refresh& r = refresh();
    for (auto _ : state) {
        for (int k = 0; k < kImages; ++k)
            r.texts.setImageItemTexts(k, r.items[static_cast<size_t>(k)].get());
        benchmark::DoNotOptimize(r.items.back()->values.data());
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_SetImageItemTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillTree(benchmark::State& state)
{
    Refresh& r = refresh();
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = std::make_unique<vdr::ImageManageWidget>(nullptr, r.panorama.get());
        state.ResumeTiming();
        panel->fillTree();
        benchmark::DoNotOptimize(panel->imageTree->model->root->childCount());
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int status = korvane::bench::runWithImageSystem(argc, argv, L"korvane-bench-imagemanager");
    refresh().items.clear();
    return status;
}
