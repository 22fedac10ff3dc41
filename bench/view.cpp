// The views' copy of the overview buffer to the screen image and the
// thumbnail drawer: a full-HD transfer with and without a display
// transform (the working space to a wide-gamut built-in space, as a
// monitor profile would), and 200 RGBA 8-bit thumbnails of width 196 drawn
// on the calling thread alone and over all of mainPool's workers; the
// panorama's small picture and one pass of the callback preview.

#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QRect>

#include "BenchMain.h"
#include "color/ColorManagement.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "threading/ThreadPool.h"
#include "view/RenderBuffer.h"
#include "view/ThumbnailDrawing.h"
#include "view/renderers/CropRenderer.h"
#include "view/renderers/EditorRenderer.h"
#include "view/renderers/MaskBrush.h"
#include "view/renderers/MaskRenderer.h"
// The flat preview's benchmarks.
#include <QApplication>
#include <QRect>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "image/StreamImage.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaState.h"
#include "app/AppSettings.h"
#include "matching/ImageMatch.h"
#include "matching/MatchingImgPair.h"
#include "panorama/PanoramaMultiRow.h"
#include "io/ProjectFormat.h"
#include "render/PanoramaPreview.h"
#include "view/CallbackPreview.h"
#include "view/ImageSetOverview.h"
#include "view/RenderInQImage.h"
#include "view/LineDrawer.h"
#include "view/OverviewLayout.h"
#include "view/PreviewRenderer.h"
#include "view/Renderer3D.h"
#include "view/ViewState.h"
#include "render/blend/InsertedGraphics.h"
#include "view/FlatViewGeometry.h"

namespace {

// An opaque RGBA 8-bit test picture whose colours differ from image to
// image (`seed`).
std::unique_ptr<vdr::PanoImage> patternPicture(int32_t width, int32_t height, int32_t seed)
{
    auto image = std::make_unique<vdr::PanoImage>(width, height, vdr::kPixelRgba8);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image->getRow(y);
        for (int32_t x = 0; x < width; ++x) {
            row[4 * x] = uint8_t(x + seed);
            row[4 * x + 1] = uint8_t(y);
            row[4 * x + 2] = uint8_t(x ^ y);
            row[4 * x + 3] = 0;
        }
    }
    return image;
}

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void fillPattern(vdr::RenderBuffer& buffer)
{
    for (int32_t y = 0; y < buffer.height(); ++y) {
        uint8_t* row = buffer.lockRow(y, false);
        for (int32_t x = 0; x < buffer.width() * 4; ++x)
            row[x] = uint8_t(x * 7 + y * 3);
    }
}

void BM_TransferToScreen(benchmark::State& state)
{
    const bool transform = state.range(0) != 0;
    vdr::RenderBuffer buffer(kWidth, kHeight);
    fillPattern(buffer);
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    vdr::ColorManagement colours;
    if (transform && vdr::builtinProfiles.size() > 1) {
        if (colours.displayTransform)
            cmsDeleteTransform(colours.displayTransform);
        colours.displayTransform = cmsCreateTransform(vdr::builtinSrgbProfile, TYPE_BGRA_8,
                                                      vdr::builtinProfiles.back(), TYPE_BGRA_8,
                                                      INTENT_PERCEPTUAL, 0);
    }
    if (transform && !colours.displayTransform) {
        state.SkipWithError("no display transform");
        return;
    }
    if (!transform && colours.displayTransform) {
        cmsDeleteTransform(colours.displayTransform);
        colours.displayTransform = nullptr;
    }
    vdr::displayColorManagementEnabled = true;
    for (auto _ : state) {
        vdr::trect rect{0, 0, kWidth, kHeight};
        buffer.transferToScreen(&target, rect, &colours);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_TransferToScreen)->ArgName("transform")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawThumbnails200(benchmark::State& state)
{
    const int32_t thumbnail = 196;
    const int32_t maxTasks = int32_t(state.range(0));
    // Four reduced copies of 392 x 261, each drawn 50 times in a grid of
    // 20 x 10 thumbnails of 196 x 130.
    std::vector<std::unique_ptr<vdr::BaseImage>> sources;
    for (int i = 0; i < 4; ++i) {
        auto image = std::make_unique<vdr::BaseImage>(392, 261, vdr::kPixelRgba8);
        for (int32_t y = 0; y < image->height; ++y) {
            uint8_t* row = image->getRow(y);
            for (int32_t x = 0; x < image->width; ++x) {
                row[x * 4] = uint8_t(x + i * 40);
                row[x * 4 + 1] = uint8_t(y);
                row[x * 4 + 2] = uint8_t(x ^ y);
                row[x * 4 + 3] = (x + y) % 97 == 0 ? 255 : 0;
            }
        }
        sources.push_back(std::move(image));
    }
    const int32_t height = thumbnail * 2 / 3;
    vdr::RenderBuffer buffer(20 * (thumbnail + 4), 10 * (height + 4));
    for (auto _ : state) {
        for (int32_t k = 0; k < 200; ++k) {
            const int32_t x = (k % 20) * (thumbnail + 4), y = (k / 20) * (height + 4);
            vdr::drawThumbnailRgba8(*sources[size_t(k % 4)], buffer, vdr::trect{x, y, x + thumbnail, y + height},
                                    k % 4 == 1 ? 2 : 0, maxTasks);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["threads"] = maxTasks == 1 ? 1 : vdr::mainPool.threadCount();
}
BENCHMARK(BM_DrawThumbnails200)->ArgName("maxTasks")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Dialog renderers ------------------------------------------------------
//
// One frame of the crop, control-point and mask dialogs' views: a
// 1600 x 1000 viewport rendered from a 6000 x 4000 RGBA 16-bit or half
// image at zoom 1 and 4, on the calling thread alone and over the whole
// pool; and a mask brush stroke of 100 stamps of size 256 on a 6000 x 4000
// RGBA 8-bit image.

constexpr int32_t kDialogImageWidth = 6000;
constexpr int32_t kDialogImageHeight = 4000;

// Built once per pixel type: filling 192 MB per case would swamp the runs.
vdr::PanoImage& dialogSourceImage(uint32_t type)
{
    static std::unique_ptr<vdr::PanoImage> images[2];
    std::unique_ptr<vdr::PanoImage>& image = images[type == vdr::kPixelRgba16 ? 0 : 1];
    if (!image) {
        image = std::make_unique<vdr::PanoImage>(kDialogImageWidth, kDialogImageHeight, type);
        for (int32_t y = 0; y < kDialogImageHeight; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(image->getRow(y));
            for (int32_t x = 0; x < kDialogImageWidth; ++x) {
                uint16_t* p = row + size_t(x) * 4;
                if (type == vdr::kPixelRgba16) {
                    p[0] = uint16_t(x * 11);
                    p[1] = uint16_t(y * 13);
                    p[2] = uint16_t((x ^ y) * 17);
                    p[3] = (x + y) % 101 == 0 ? 65535 : 0;
                } else {
                    // Halves between 0 and 1 (exponents 13 and 14), opacity 1 or 0.
                    p[0] = uint16_t(0x3400 | (x & 0x3FF));
                    p[1] = uint16_t(0x3800 | (y & 0x3FF));
                    p[2] = uint16_t(0x3400 | ((x ^ y) & 0x3FF));
                    p[3] = (x + y) % 101 == 0 ? 0x0000 : 0x3C00;
                }
            }
        }
    }
    return *image;
}

// range(0): 0 crop, 1 editor, 2 mask; range(1): 0 RGBA 16-bit, 1 half;
// range(2): zoom; range(3): maxTasks (1 the calling thread, 0 the pool).
void BM_DialogRenderBuffer(benchmark::State& state)
{
    const int64_t kind = state.range(0);
    vdr::PanoImage& image = dialogSourceImage(state.range(1) == 0 ? vdr::kPixelRgba16 : vdr::kPixelRgbaHalf);
    QImage target(1600, 1000, QImage::Format_RGB32);
    const QRect dirty = target.rect();
    // Without a view: no scroll bars (offsets 0) and no overlay.
    vdr::CropRenderer crop(nullptr, nullptr, nullptr);
    vdr::EditorRenderer editor(nullptr, nullptr, nullptr, 1, 1.0);
    vdr::MaskRenderer mask(nullptr, nullptr, nullptr);
    vdr::DialogRenderer* renderers[3] = {&crop, &editor, &mask};
    vdr::DialogRenderer& renderer = *renderers[kind];
    renderer.zoom = double(state.range(2));
    renderer.maxTasks = int32_t(state.range(3));
    renderer.image = &image;
    for (auto _ : state) {
        if (kind == 0)
            crop.renderBuffer(dirty, &image, &target);
        else if (kind == 1)
            editor.renderBuffer(dirty, &image, &target);
        else
            mask.renderBuffer(dirty, &image, &target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["threads"] = state.range(3) == 1 ? 1 : vdr::mainPool.threadCount();
}
BENCHMARK(BM_DialogRenderBuffer)
    ->ArgNames({"renderer", "half", "zoom", "maxTasks"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {1, 4}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MaskBrushStroke100(benchmark::State& state)
{
    static std::unique_ptr<vdr::PanoImage> image;
    if (!image) {
        image = std::make_unique<vdr::PanoImage>(kDialogImageWidth, kDialogImageHeight, vdr::kPixelRgba8);
        for (int32_t y = 0; y < kDialogImageHeight; ++y)
            std::memset(image->getRow(y), 0x40, size_t(kDialogImageWidth) * 4);
    }
    vdr::MaskBrush brush;
    brush.setSize(256);
    // 100 stamps: a stroke of length 99 x 25.6 pixels.
    const int32_t length = 2534;
    bool masking = true;
    for (auto _ : state) {
        brush.stroke(image.get(), 1000, 2000, 1000 + length, 2000, masking);
        masking = !masking;
        benchmark::DoNotOptimize(image->getRow(2000));
    }
    state.counters["stamps"] = double(vdr::maskStrokePositions(1000, 2000, 1000 + length, 2000, 256).size());
}
BENCHMARK(BM_MaskBrushStroke100)->Unit(benchmark::kMillisecond)->UseRealTime();


// ---- The flat preview: one paint of a 1920 x 1080 view, on one thread
// (inside a busy pool, where its row loops run inline) and on all.

constexpr int32_t kViewWidth = 1920;
constexpr int32_t kViewHeight = 1080;

int32_t previewScroll(void*, int32_t, int32_t, int32_t)
{
    return 0;
}

// Runs the paint on the calling thread alone (threads 1) or with the pool.
template <class F>
void withThreads(int64_t threads, F&& paint)
{
    if (threads != 1) {
        paint();
        return;
    }
    auto body = [&](int i) {
        if (i == 0)
            paint();
    };
    vdr::mainPool.loop(0, 2, body, vdr::LoopChunked, nullptr, 2, 0, 0);
}

// The renderer's fonts and the help box need a GUI application; the other
// benchmarks of this file run without one.
bool ensureGuiApplication()
{
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "korvane_bench_view";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
    return true;
}

struct PreviewBench {
    PreviewBench()
        : gui(ensureGuiApplication()), document(L"Vorschau", 1, 0, nullptr),
          view(&document, document.panorama.get(), false, -1, -1, 0, nullptr),
          renderer(&document, nullptr), target(kViewWidth, kViewHeight, QImage::Format_RGB32)
    {
        saved = vdr::uiCallbacks->ui.scrollBar;
        vdr::uiCallbacks->ui.scrollBar = &previewScroll;
    }
    ~PreviewBench() { vdr::uiCallbacks->ui.scrollBar = saved; }
    void paint() { renderer.paint(document.panorama.get(), &view, target, QRect(0, 0, kViewWidth, kViewHeight)); }

    bool gui;
    vdr::ProjectDocument document;
    vdr::ViewState view;
    vdr::PreviewRenderer renderer;
    QImage target;
    vdr::ScrollBarFn saved = nullptr;
};

// Arguments: pixel type (0 RGBA 8-bit, 1 half), zoom step, threads (1 or 0
// for all).
void BM_FlatPreviewRenderedResult(benchmark::State& state)
{
    const uint32_t type = state.range(0) ? vdr::kPixelRgbaHalf : vdr::kPixelRgba8;
    PreviewBench bench;
    bench.view.zoomStep = int32_t(state.range(1));
    auto& result = bench.document.panorama->result;
    result = std::make_unique<KvRenderer::StreamImage>(20000, 5000, type, true, 0);
    for (auto _ : state) {
        withThreads(state.range(2), [&] { bench.paint(); });
        benchmark::DoNotOptimize(bench.target.constBits());
    }
    state.counters["threads"] = state.range(2) == 1 ? 1 : vdr::mainPool.threadCount();
}
BENCHMARK(BM_FlatPreviewRenderedResult)
    ->ArgNames({"half", "step", "threads"})
    ->ArgsProduct({{0, 1}, {0, 3, -2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Twelve 2000 x 1500 work images overlapping by 400 columns, before (8)
// and after (9) the stitch stage; arguments: stage, zoom step, threads.
void BM_FlatPreviewWorkImages(benchmark::State& state)
{
    PreviewBench bench;
    bench.view.zoomStep = int32_t(state.range(1));
    vdr::PanoramaBase& pano = *bench.document.panorama;
    for (int32_t i = 0; i < 12; ++i) {
        auto image = std::make_unique<vdr::PanoImage>(2000, 1500, vdr::kPixelRgba8);
        for (int32_t y = 0; y < 1500; ++y) {
            uint8_t* row = image->getRow(y);
            for (int32_t x = 0; x < 2000; ++x) {
                row[4 * x] = uint8_t(x + i * 20);
                row[4 * x + 1] = uint8_t(y);
                row[4 * x + 2] = uint8_t(x ^ y);
                row[4 * x + 3] = 0;
            }
        }
        image->positionX = i * 1600;
        image->overlapWidth = i ? 400 : 0;
        auto* input = new vdr::InputImage(std::move(image));
        input->workImage = std::make_unique<vdr::PanoImage>(*input->image);
        pano.images.append(input);
    }
    pano.state->stage = int32_t(state.range(0));
    for (auto _ : state) {
        withThreads(state.range(2), [&] { bench.paint(); });
        benchmark::DoNotOptimize(bench.target.constBits());
    }
    state.counters["threads"] = state.range(2) == 1 ? 1 : vdr::mainPool.threadCount();
}
BENCHMARK(BM_FlatPreviewWorkImages)
    ->ArgNames({"stage", "step", "threads"})
    ->ArgsProduct({{8, 9}, {0, 3, -2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One placement of 200 overview images from a 20 x 10 seed grid, linked to
// their right and lower neighbours.
void BM_OverviewForceDirectedLayout(benchmark::State& state)
{
    const int32_t n = 200;
    std::vector<vdr::LayoutPoint> seed(n);
    std::vector<vdr::LayoutLink> links;
    std::vector<vdr::ImageNeighbours> table(n);
    for (int32_t i = 0; i < n; ++i) {
        seed[size_t(i)] = {double(i % 20) * 50.0, double(i / 20) * 50.0};
        if (i % 20 != 19)
            links.emplace_back(i, i + 1);
        if (i + 20 < n)
            links.emplace_back(i, i + 20);
        table[size_t(i)] = vdr::ImageNeighbours{{0.1, 0.1, 0.1, 0.1}, {(i + 1) % n, (i + 20) % n, -1, -1}};
    }
    for (auto _ : state) {
        std::vector<vdr::LayoutPoint> p = seed;
        vdr::forceDirectedLayout(512.0, p.data(), table.data(), n, links.data(), int32_t(links.size()), 100.0);
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(BM_OverviewForceDirectedLayout)->Unit(benchmark::kMillisecond)->UseRealTime();

// One paint of the overview of 200 images of 392 x 261 at T = 196 into a
// 1920 x 1080 view: plain (argument 0) and aligned (1, the placement made
// once before and reused), as a chain of matched neighbours.
void BM_OverviewPaint200(benchmark::State& state)
{
    const bool aligned = state.range(0) != 0;
    ensureGuiApplication();
    const int32_t savedSize = vdr::appSettings.form.thumbnailSize;
    vdr::appSettings.form.thumbnailSize = 196;
    vdr::ProjectDocument document(L"Übersicht", 1, 2, nullptr);
    vdr::ViewState view(&document, document.panorama.get(), false, -1, -1, 0, nullptr);
    auto& pano = static_cast<vdr::PanoramaMultiRow&>(*document.panorama);
    for (int32_t i = 0; i < 200; ++i) {
        auto image = patternPicture(392, 261, i);
        auto* input = new vdr::InputImage(std::move(image));
        input->workImage = std::make_unique<vdr::PanoImage>(*input->image);
        input->geometry.yaw = (i % 20) * 18.0;
        input->geometry.pitch = (i / 20) * 15.0 - 70.0;
        pano.images.append(input);
    }
    auto group = std::make_unique<vdr::KvMatching::PairGroup>();
    for (int32_t i = 0; i + 1 < 200; ++i) {
        auto pair = std::make_unique<vdr::MatchingImgPair>();
        pair->index1 = i;
        pair->index2 = i + 1;
        pair->rmsError = 0.5 + (i % 7) * 0.2;
        group->pairs.push_back(pair.get());
        pano.imageMatch.pairs.append(std::move(pair));
    }
    pano.imageMatch.groups.push_back(std::move(group));
    document.panorama->state->stage = aligned ? 5 : 1;
    vdr::ImageSetOverview overview(nullptr, 1.0);
    QImage target(kViewWidth, kViewHeight, QImage::Format_RGB32);
    vdr::LineDrawerQt drawer(&target, true);
    const vdr::ScrollBarFn saved = vdr::uiCallbacks->ui.scrollBar;
    vdr::uiCallbacks->ui.scrollBar = &previewScroll;
    const vdr::trect all{0, 0, kViewWidth, kViewHeight};
    if (aligned)
        overview.layoutAligned(&pano);
    for (auto _ : state) {
        overview.paint(&pano, &view, &target, all, &drawer);
        benchmark::DoNotOptimize(target.constBits());
    }
    vdr::uiCallbacks->ui.scrollBar = saved;
    vdr::appSettings.form.thumbnailSize = savedSize;
}
BENCHMARK(BM_OverviewPaint200)->ArgName("aligned")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

namespace {

// The 3D and flat views of a multi-row document: 24 images whose second
// images are 600 x 450, in three rows of eight around the sphere.
int32_t mapScroll(void*, int32_t horizontal, int32_t operation, int32_t)
{
    if (operation == 3)
        return horizontal ? 7680 : 3840;
    return 0;
}

struct SphereViewBench {
    SphereViewBench()
        : gui(ensureGuiApplication()), document(L"Kugel", 1, 2, nullptr),
          view(&document, document.panorama.get(), false, -1, -1, 0, nullptr),
          renderer(&document, &view, nullptr, &type), target(kViewWidth, kViewHeight, QImage::Format_RGB32)
    {
        saved = vdr::uiCallbacks->ui.scrollBar;
        vdr::uiCallbacks->ui.scrollBar = &mapScroll;
        auto& pano = static_cast<vdr::PanoramaMultiRow&>(*document.panorama);
        for (int32_t i = 0; i < 24; ++i) {
            auto image = patternPicture(600, 450, i);
            auto* input = new vdr::InputImage(std::move(image));
            input->workImage = std::make_unique<vdr::PanoImage>(*input->image);
            input->geometry.yaw = (i % 8) * 45.0;
            input->geometry.pitch = (i / 8) * 40.0 - 40.0;
            input->geometry.fieldOfView = 60.0;
            pano.images.append(input);
            pano.selectedImages.append(input);
        }
        pano.state->stage = 5;
        renderer.camera.fov = 100.0;
    }
    ~SphereViewBench() { vdr::uiCallbacks->ui.scrollBar = saved; }
    void paint()
    {
        renderer.invalidate();
        renderer.paint(document.panorama.get(), &view, target, QRect(0, 0, kViewWidth, kViewHeight));
    }

    int32_t type = 1;
    bool gui;
    vdr::ProjectDocument document;
    vdr::ViewState view;
    vdr::Renderer3D renderer;
    QImage target;
    vdr::ScrollBarFn saved = nullptr;
};

// Arguments: view tab (1 the 3D view, 2 the flat map), threads (1 or 0 for
// all). Every frame renders anew.
void BM_SphereViewDirectRender(benchmark::State& state)
{
    SphereViewBench bench;
    bench.document.state.viewTab = int32_t(state.range(0));
    for (auto _ : state) {
        withThreads(state.range(1), [&] { bench.paint(); });
        benchmark::DoNotOptimize(bench.target.constBits());
    }
    state.counters["threads"] = state.range(1) == 1 ? 1 : vdr::mainPool.threadCount();
}
BENCHMARK(BM_SphereViewDirectRender)
    ->ArgNames({"tab", "threads"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A half view buffer through the tone mapping into a 1920 x 1080 view.
void BM_SphereViewBufferToScreen(benchmark::State& state)
{
    ensureGuiApplication();
    vdr::tbaseImageData buffer(kViewWidth, kViewHeight, vdr::kPixelRgbaHalf);
    for (int32_t y = 0; y < kViewHeight; ++y) {
        uint16_t* row = reinterpret_cast<uint16_t*>(buffer.getRow(y));
        for (int32_t x = 0; x < kViewWidth * 4; ++x)
            row[x] = uint16_t(0x3000 + ((x + y) & 0x3FF));
    }
    // The panorama's tone mapping, with its tables built.
    vdr::ProjectDocument document(L"Kugel", 1, 2, nullptr);
    const vdr::hdr::PostProcessTonemap& tonemap = document.panorama->tonemap;
    QImage target(kViewWidth, kViewHeight, QImage::Format_RGB32);
    const vdr::trect all{0, 0, kViewWidth, kViewHeight};
    for (auto _ : state) {
        withThreads(state.range(0), [&] { vdr::Renderer3D::bufferToScreen(&buffer, target, all, tonemap); });
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["threads"] = state.range(0) == 1 ? 1 : vdr::mainPool.threadCount();
}
BENCHMARK(BM_SphereViewBufferToScreen)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The view tools' work per mouse move: the hotspot hit test over 100
// hotspots, half of them bitmaps placed on the panorama, and the
// image-selection tool's drag over a row of 200 images.
#include "io/DocumentModeController.h"
#include "io/HotspotEntry.h"
#include "panorama/FieldOfView.h"
#include "panorama/HotspotOperations.h"
#include "panorama/HotspotSet.h"
#include "view/FlatViewGeometry.h"
#include "view/tools/ImgSelectMouseHandler.h"

namespace {

int32_t toolScroll(void*, int32_t, int32_t, int32_t)
{
    return 0;
}

void BM_HotspotAtPerMove(benchmark::State& state)
{
    constexpr int32_t W = 8000, H = 4000, viewWidth = 1920, viewHeight = 1080;
    vdr::ProjectDocument document(L"Hotspots", 1, 0, nullptr);
    vdr::ViewState view(&document, document.panorama.get(), false, -1, -1, 2, nullptr);
    vdr::HotspotSet hotspots;
    for (int32_t i = 0; i < 100; ++i) {
        auto entry = vdr::createHotspot((i % 10 + 0.5) / 10.0, (i / 10 + 0.5) / 10.0, 0.02, 0.02, 7, 0, 0, 0, L"");
        if (i % 2) {
            entry->kind = 6;
            entry->embedded = 1;
            entry->embeddedWidth = 0.05f;
        }
        hotspots.add(std::move(entry));
    }
    const vdr::ScrollBarFn saved = vdr::uiCallbacks->ui.scrollBar;
    vdr::uiCallbacks->ui.scrollBar = &toolScroll;
    const double range[4] = {0.0, 360.0, -90.0, 90.0};
    const vdr::AngleRange angles{0.0, 360.0, -90.0, 90.0};
    int32_t step = 0;
    for (auto _ : state) {
        const int32_t px = (step * 37) % W, py = (step * 53) % H;
        ++step;
        const int32_t sx = view.panoToScreenX(px), sy = view.panoToScreenY(py);
        auto pick = [&](vdr::InputImage& bitmap, double& bx, double& by) {
            std::vector<vdr::InputImage*> only{&bitmap};
            double ix = 0.0, iy = 0.0;
            return vdr::pickImageAtPoint(only, 2, 4, view, sx, sy, bx, by, ix, iy, viewWidth, viewHeight, false,
                                         angles) >= 0;
        };
        double bx = 0.0, by = 0.0;
        benchmark::DoNotOptimize(hotspots.hotspotAt(range, 4, pick, px, py, W, H, 1.0 / 3.0, bx, by));
    }
    vdr::uiCallbacks->ui.scrollBar = saved;
}
BENCHMARK(BM_HotspotAtPerMove)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ImageSelectionDragPerMove200(benchmark::State& state)
{
    vdr::ProjectDocument document(L"Bildauswahl", 1, 0, nullptr);
    vdr::ViewState view(&document, document.panorama.get(), false, -1, -1, 3, nullptr);
    for (int32_t i = 0; i < 200; ++i) {
        auto* input = new vdr::InputImage(std::make_unique<vdr::PanoImage>(64, 48, vdr::kPixelRgba8));
        input->workImage = std::make_unique<vdr::PanoImage>(640, 480, vdr::kPixelRgba8);
        document.panorama->images.append(input);
    }
    document.modeController->enabled = 1;
    const vdr::ScrollBarFn saved = vdr::uiCallbacks->ui.scrollBar;
    vdr::uiCallbacks->ui.scrollBar = &toolScroll;
    vdr::ImgSelectMouseHandler tool(nullptr, &document, &view, nullptr);
    vdr::RepaintRect rect;
    tool.mousePress(10, 20, rect, vdr::MouseLeftButton, vdr::ButtonLeft);
    int32_t x = 10;
    for (auto _ : state) {
        x = x >= 30000 ? 10 : x + 97;
        vdr::RepaintRect moved;
        tool.mouseMove(x, 20, moved, vdr::MouseLeftButton);
        benchmark::DoNotOptimize(moved);
    }
    tool.mouseRelease(x, 20, rect, 0, vdr::ButtonOther);
    vdr::uiCallbacks->ui.scrollBar = saved;
}
BENCHMARK(BM_ImageSelectionDragPerMove200)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- The panorama's small picture in the overview thumbnail's 480 x 64
// and at the project writer's size (at most 280 x 56), of a 20000 x 5000
// rendered result or of twelve single-row work images (2000 x 1500,
// 19600 x 1500 together), on the calling thread alone and inside the pool.

// Arguments: destination (0 the thumbnail widget's, 1 the project
// writer's), source (0 the result, 1 the work images), threads (1 or 0).
void BM_PanoramaPreviewPicture(benchmark::State& state)
{
    vdr::ProjectDocument document(L"Vorschau", 1, 0, nullptr);
    vdr::PanoramaBase& pano = *document.panorama;
    if (state.range(1) == 0) {
        pano.result = std::make_unique<KvRenderer::StreamImage>(20000, 5000, vdr::kPixelRgba8, true, 0);
        pano.lastCanvasSize[0] = 20000;
        pano.lastCanvasSize[1] = 5000;
    } else {
        for (int32_t i = 0; i < 12; ++i) {
            auto image = patternPicture(2000, 1500, i * 20);
            image->positionX = i * 1600;
            auto* input = new vdr::InputImage(std::move(image));
            input->workImage = std::make_unique<vdr::PanoImage>(*input->image);
            pano.images.append(input);
        }
        pano.lastCanvasSize[0] = 11 * 1600 + 2000;
        pano.lastCanvasSize[1] = 1500;
    }
    const bool widget = state.range(0) == 0;
    int32_t w = 0, h = 0;
    if (widget) {
        // As the thumbnail widget fits the canvas into 476 x 60.
        const int64_t a = pano.lastCanvasSize[0], b = pano.lastCanvasSize[1];
        if (a * 60 >= 476 * b) {
            w = 476;
            h = int32_t(b * 476 / a);
        } else {
            w = int32_t(a * 60 / b);
            h = 60;
        }
    } else {
        vdr::projectThumbnailSize(pano.lastCanvasSize[0], pano.lastCanvasSize[1], w, h);
    }
    QImage picture(widget ? 480 : w, widget ? 64 : h, QImage::Format_RGB32);
    vdr::RenderInQImage destination(&picture);
    const int32_t left = (picture.width() - w) / 2, top = (picture.height() - h) / 2;
    const vdr::trect area{left, top, left + w, top + h};
    for (auto _ : state) {
        withThreads(state.range(2),
                    [&] { vdr::renderPanoramaPreview(pano, destination, area, vdr::kPreviewModeThumbnail); });
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["width"] = w;
    state.counters["threads"] = state.range(2) == 1 ? 1 : vdr::mainPool.threadCount();
}
BENCHMARK(BM_PanoramaPreviewPicture)
    ->ArgNames({"writer", "workImages", "threads"})
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One whole pass of the callback preview at 640 x 360, from the request to
// the widget's rendered signal, with a row function as cheap as a copy: the
// preview's own cost (its thread, the row copies under the mutex, the
// repaint). The pass has a thread of its own whatever the pool's size.
void BM_CallbackPreviewPass(benchmark::State& state)
{
    ensureGuiApplication();
    vdr::CallbackPreview preview;
    preview.resize(640, 360);
    preview.rowCallback = [](int32_t row, uint8_t* pixels, int32_t width) {
        for (int32_t x = 0; x < width; ++x) {
            pixels[4 * x] = uint8_t(x);
            pixels[4 * x + 1] = uint8_t(row);
            pixels[4 * x + 2] = uint8_t(x ^ row);
            pixels[4 * x + 3] = 0xFF;
        }
    };
    int passes = 0;
    QObject::connect(&preview, &vdr::CallbackPreview::rendered, [&] { ++passes; });
    preview.startPreview();
    while (passes < 1)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    for (auto _ : state) {
        const int before = passes;
        preview.requestRender();
        while (passes == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    preview.stopPreview();
}
BENCHMARK(BM_CallbackPreviewPass)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

// The hover hit tests every mouse move of the multi-row views runs: the
// image under the mouse among 200 placed images in the 3D view and in the
// flat map, and the inserted graphic under it among 20 (half projected,
// half flat). Argument: 0 the 3D image pick, 1 the flat image pick, 2 the
// graphics hit test. One iteration is one mouse position.
struct HoverBench {
    HoverBench()
        : gui(ensureGuiApplication()), document(L"Kugel", 1, 2, nullptr),
          view(&document, document.panorama.get(), false, -1, -1, 0, nullptr)
    {
        saved = vdr::uiCallbacks->ui.scrollBar;
        vdr::uiCallbacks->ui.scrollBar = &mapScroll;
        auto& pano = static_cast<vdr::PanoramaMultiRow&>(*document.panorama);
        for (int32_t i = 0; i < 200; ++i) {
            auto* input = new vdr::InputImage(patternPicture(120, 90, i));
            input->geometry.yaw = (i % 20) * 18.0;
            input->geometry.pitch = (i / 20) * 16.0 - 72.0;
            input->geometry.fieldOfView = 30.0;
            pano.images.append(input);
            pano.selectedImages.append(input);
        }
        for (int32_t i = 0; i < 20; ++i) {
            auto item = std::make_unique<vdr::InsertedGraphic>();
            item->image = new vdr::InputImage(patternPicture(64, 48, i));
            item->image->addReference();
            item->image->geometry.yaw = i * 18.0;
            item->image->geometry.fieldOfView = 20.0;
            item->flag = uint8_t(i % 2);
            item->position[0] = i / 20.0;
            item->position[1] = 0.5;
            item->size[0] = 0.05;
            pano.graphics->items.push_back(std::move(item));
        }
        camera.width = kViewWidth;
        camera.height = kViewHeight;
        camera.set(180.0, 0.0, 0.0, 100.0);
    }
    ~HoverBench() { vdr::uiCallbacks->ui.scrollBar = saved; }

    bool gui;
    vdr::ProjectDocument document;
    vdr::ViewState view;
    vdr::ViewCamera camera = vdr::makeViewerCamera();
    vdr::ScrollBarFn saved = nullptr;
};

void BM_HoverHitTest(benchmark::State& state)
{
    HoverBench bench;
    auto& pano = static_cast<vdr::PanoramaMultiRow&>(*bench.document.panorama);
    const vdr::AngleRange& range = vdr::fixedViewRange(vdr::kProjectionSpherical);
    int32_t step = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        const int32_t x = (step * 37) % kViewWidth, y = (step * 23) % kViewHeight;
        ++step;
        double px = 0, py = 0, ix = 0, iy = 0;
        int32_t hit = -1;
        switch (state.range(0)) {
        case 0:
            hit = bench.camera.imageAtPoint(pano.selectedImages, 2, x, y, px, py, ix, iy, kViewWidth, kViewHeight);
            break;
        case 1:
            hit = vdr::pickImageAtPoint(pano.selectedImages, 2, vdr::kProjectionSpherical, bench.view, x, y, px, py,
                                        ix, iy, kViewWidth, kViewHeight, false, range);
            break;
        default:
            hit = pano.graphics->hitTest3D(bench.camera, x, y, kViewWidth, kViewHeight, true,
                                           vdr::layoutAspect(true), px, py);
            break;
        }
        hits += hit >= 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitShare"] = step > 0 ? double(hits) / step : 0.0;
}
BENCHMARK(BM_HoverHitTest)->ArgName("test")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"korvane-bench-view");
}
