// The preview buffer driven as the views drive it: a request renders its
// first pass on the calling thread, every ready call lets the view take the
// displayed image and ask for the next, finer pass on previewPool.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "render/LivePreviewFixture.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/RenderPipeline.h"
#include "support/Sanitizers.h"

// Last: Qt's keyword macros would reach into the core's headers.
#include <QDir>
#include <QImage>

namespace {

using namespace std::chrono_literals;
using livepreviewtest::LivePreviewSuite;
using livepreviewtest::viewSection;

class PreviewBufferRefinement : public LivePreviewSuite {};

TEST_F(PreviewBufferRefinement, RefinesLevelByLevelOnThePreviewPool)
{
    struct Case {
        const char* name;
        int32_t type, width, height;
        std::vector<int32_t> levels; // displayed start levels, the first pass's first
        // The refinement's hand-offs between the calling thread and the
        // preview pool are those of the multi-band row; only its blend
        // differs, whose stripes FusionBlendTest.LivePreviewStepsServeEveryPreviewType
        // runs on the pool for every type. ThreadSanitizer, many times
        // slower on these four passes, leaves the row to the other runs.
        bool sameThreadsAsMultiBand = false;
    };
    const Case cases[] = {
        {"not blended: one pass at full size", 1, 320, 160, {0}},
        {"linear blend", 4, 640, 320, {3, 2, 1, 0}, true},
        {"multi-band", 8, 640, 320, {3, 2, 1, 0}},
        {"multi-band 16", 16, 640, 320, {3, 2, 1, 0}, true},
        // Four pyramid levels: the blender renders level 3 as level 2.
        {"first pass clamped by a small pyramid", 8, 320, 160, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        if (korvane::test::kThreadSanitized && c.sameThreadsAsMultiBand)
            continue;
        SCOPED_TRACE(c.name);
        reload();
        ASSERT_EQ(request(c.width, c.height, c.type), KvRenderer::previewFinished);
        EXPECT_TRUE(ready.taken().empty()) << "the synchronous first pass tells nobody";
        EXPECT_EQ(refineToEnd(), c.levels);
        const std::vector<int32_t> statuses = ready.taken();
        EXPECT_EQ(statuses, std::vector<int32_t>(c.levels.size() - 1, 0)) << "one ready call per refinement";
        {
            std::lock_guard<std::mutex> lock(buffer().mutex);
            ASSERT_NE(buffer().displayedImage, nullptr);
            EXPECT_EQ(buffer().displayedImage->getWidth(), c.width);
            EXPECT_EQ(buffer().displayedImage->getHeight(), c.height);
            EXPECT_EQ(buffer().displayedRequest.type, c.type);
            EXPECT_EQ(buffer().renderingImage, nullptr);
            EXPECT_TRUE(buffer().nextRequest.empty);
            EXPECT_LE(buffer().freeImages.size(), 1u) << "two images serve the whole refinement";
        }
    }
}

TEST_F(PreviewBufferRefinement, DispatchWithNothingToDoChangesNothing)
{
    ASSERT_EQ(request(320, 160), KvRenderer::previewFinished);
    refineToEnd();
    ASSERT_EQ(displayedLevel(), 0);
    const std::vector<const vdr::tbaseImageData*> held = heldImages();
    EXPECT_FALSE(takeAndDispatch()) << "the displayed preview is final";
    EXPECT_EQ(heldImages(), held);

    // A pass in flight: dispatch neither cancels nor replaces it.
    ready.clear();
    std::unique_ptr<vdr::tbaseImageData> inFlight;
    {
        std::lock_guard<std::mutex> lock(buffer().mutex);
        buffer().renderingImage = std::make_unique<vdr::tbaseImageData>(320, 160, vdr::kPixelRgba8);
        buffer().nextRequest = buffer().displayedRequest;
    }
    buffer().dispatch(false);
    EXPECT_EQ(vdr::previewPool.pendingTasks(), 0);
    std::lock_guard<std::mutex> lock(buffer().mutex);
    EXPECT_FALSE(buffer().nextRequest.empty) << "still waiting for the pass in flight";
    EXPECT_NE(buffer().renderingImage, nullptr);
    buffer().renderingImage.reset();
    buffer().nextRequest = KvRenderer::PreviewRequest{};
    EXPECT_TRUE(ready.taken().empty());
}

TEST_F(PreviewBufferRefinement, ARefinementBlendsAtLeast)
{
    struct Case {
        int32_t level, refinedLevel;
    };
    for (const Case c : {Case{0, 3}, Case{1, 3}, Case{2, 3}, Case{3, 3}, Case{5, 5}}) {
        SCOPED_TRACE(c.level);
        ASSERT_EQ(request(320, 160, 8, c.level), KvRenderer::previewFinished);
        EXPECT_EQ(buffer().displayedRequest.level, c.level);
        ASSERT_TRUE(takeAndDispatch());
        std::lock_guard<std::mutex> lock(buffer().mutex);
        EXPECT_EQ(buffer().displayedRequest.level, c.refinedLevel);
        EXPECT_EQ(buffer().displayedRequest.startLevel, 1);
    }
}

TEST_F(PreviewBufferRefinement, AFailedPassKeepsTheDisplayedImage)
{
    struct Case {
        const char* name;
        bool busy;
        bool withColourManagement;
        bool asynchronous;
        int32_t status;
    };
    const Case cases[] = {{"busy panorama", true, true, false, KvRenderer::previewNotRendered},
                          {"busy panorama, refinement", true, true, true, KvRenderer::previewNotRendered},
                          {"result not taken", false, false, false, KvRenderer::previewRefused}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        ASSERT_EQ(request(320, 160), KvRenderer::previewFinished);
        const vdr::tbaseImageData* shown = heldImages().back();
        panorama->busy = c.busy;
        int32_t status = -1;
        if (c.asynchronous) {
            EXPECT_TRUE(takeAndDispatch());
            status = buffer().lastStatus.load();
            EXPECT_EQ(ready.taken(), std::vector<int32_t>{c.status});
        } else {
            status = buffer().renderNow(0, 320, 160, viewSection(), 8, c.withColourManagement ? cms() : nullptr);
            EXPECT_TRUE(ready.taken().empty());
        }
        panorama->busy = false;
        EXPECT_EQ(status, c.status);
        {
            std::lock_guard<std::mutex> lock(buffer().mutex);
            EXPECT_EQ(buffer().displayedImage.get(), shown);
            EXPECT_EQ(buffer().displayedRequest.startLevel, 2);
            EXPECT_EQ(buffer().renderingImage, nullptr);
            EXPECT_EQ(buffer().freeImages.size(), 1u) << "the pass's image went back to the spares";
        }
    }
}

TEST_F(PreviewBufferRefinement, ANewRequestDuringARefinementReplacesIt)
{
    ASSERT_EQ(request(320, 160), KvRenderer::previewFinished);
    // The refinement pass is queued or running when the view asks again.
    buffer().dispatch(false);
    vdr::tFOVSection other = viewSection();
    other.extent[0] = 0.0;
    other.extent[1] = 80.0;
    ASSERT_EQ(buffer().renderNow(2, 200, 100, other, 8, cms()), KvRenderer::previewFinished);
    {
        std::lock_guard<std::mutex> lock(buffer().mutex);
        EXPECT_EQ(buffer().displayedRequest.width, 200);
        EXPECT_EQ(double(buffer().displayedRequest.section.extent[1]), 80.0);
        EXPECT_EQ(buffer().displayedImage->getWidth(), 200);
        EXPECT_EQ(buffer().renderingImage, nullptr);
        EXPECT_TRUE(buffer().nextRequest.empty);
    }
    EXPECT_EQ(refineToEnd().back(), 0);
    EXPECT_EQ(double(buffer().displayedRequest.section.extent[1]), 80.0);
    EXPECT_EQ(heldImages().size(), 2u);
}

TEST_F(PreviewBufferRefinement, ReleaseLeavesNoImage)
{
    ASSERT_EQ(request(320, 160), KvRenderer::previewFinished);
    refineToEnd();
    ASSERT_EQ(heldImages().size(), 2u);
    buffer().release();
    EXPECT_TRUE(heldImages().empty());
    // The buffer serves a new request afterwards.
    EXPECT_EQ(request(320, 160), KvRenderer::previewFinished);
}

TEST_F(PreviewBufferRefinement, APassDroppedFromTheQueueStillReportsBack)
{
    ASSERT_EQ(request(320, 160), KvRenderer::previewFinished);
    std::set<const vdr::tbaseImageData*> created;
    auto note = [&] {
        for (const vdr::tbaseImageData* image : heldImages())
            created.insert(image);
    };
    note();

    // previewPool's worker busy elsewhere (a loaded machine), so that the
    // refinement pass waits in the queue.
    std::atomic<bool> open{false}, started{false};
    vdr::previewPool.enqueue([&] {
        started = true;
        while (!open.load())
            std::this_thread::sleep_for(1ms);
    });
    while (!started.load())
        std::this_thread::yield();
    // Queued behind the latch: the update's own cancel would wait for the
    // worker, so it finds one already running and goes on.
    live().cancelRunning = true;
    buffer().dispatch(false);
    live().cancelRunning = false;
    note();
    ASSERT_EQ(vdr::previewPool.pendingTasks(), 2) << "the latch and the queued pass";

    // The latch opens once the request has dropped the queued pass (or
    // after a minute without that): however slowly the request runs, the
    // worker never takes the pass first.
    std::thread opener([&] {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (vdr::previewPool.pendingTasks() > 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        open = true;
    });
    const int32_t status = request(320, 160);
    opener.join();
    note();
    EXPECT_EQ(status, KvRenderer::previewFinished) << "the synchronous pass ran";
    EXPECT_EQ(ready.taken(), std::vector<int32_t>{KvRenderer::previewNotRendered}) << "the dropped pass reported";
    EXPECT_EQ(displayedLevel(), 2);
    {
        std::lock_guard<std::mutex> lock(buffer().mutex);
        EXPECT_EQ(buffer().renderingImage, nullptr) << "the dropped pass's image was returned";
    }
    EXPECT_EQ(refineToEnd(), (std::vector<int32_t>{2, 1, 0}));
    note();
    EXPECT_EQ(heldImages().size(), created.size()) << "spare + displayed = every image created";
    EXPECT_EQ(created.size(), 2u);
}

// ---- What a person sees ------------------------------------------------------

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const std::vector<bool>& covered)
{
    double sum = 0.0;
    int64_t n = 0;
    for (size_t p = 0; p < covered.size(); ++p) {
        if (!covered[p])
            continue;
        for (int k = 0; k < 3; ++k) {
            const double d = double(a[4 * p + size_t(k)]) - double(b[4 * p + size_t(k)]);
            sum += d * d;
        }
        n += 3;
    }
    return n == 0 || sum == 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * double(n) / sum);
}

std::vector<uint8_t> pixelsOf(const vdr::tbaseImageData& image)
{
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < image.getHeight(); ++y)
        out.insert(out.end(), image.getRow(y), image.getRow(y) + 4 * image.getWidth());
    return out;
}

void keepScreen(const vdr::tbaseImageData& image, int32_t level)
{
    QImage png(image.getWidth(), image.getHeight(), QImage::Format_RGB32);
    for (int32_t y = 0; y < image.getHeight(); ++y) {
        const uint8_t* row = image.getRow(y);
        for (int32_t x = 0; x < image.getWidth(); ++x)
            png.setPixel(x, y, qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]));
    }
    const QString folder = QStringLiteral(KORVANE_TEST_RESULTS "/screens");
    QDir().mkpath(folder);
    EXPECT_TRUE(png.save(folder + QStringLiteral("/livepreview-level%1.png").arg(level)));
}

TEST_F(PreviewBufferRefinement, EveryRefinementComesCloserToTheFinalRender)
{
    constexpr int32_t W = 640, H = 320;
    ASSERT_EQ(request(W, H), KvRenderer::previewFinished);
    std::vector<std::vector<uint8_t>> shown(4);
    auto keep = [&] {
        std::lock_guard<std::mutex> lock(buffer().mutex);
        const int32_t level = buffer().displayedRequest.startLevel;
        ASSERT_GE(level, 0);
        ASSERT_LT(level, 4);
        shown[size_t(level)] = pixelsOf(*buffer().displayedImage);
        keepScreen(*buffer().displayedImage, level);
    };
    keep();
    while (takeAndDispatch())
        keep();

    // The final render of the same section and size from the same images.
    KvRenderer::BlenderOptions blendOptions;
    blendOptions.levelPixelType = vdr::kPixelRgbaHalf;
    blendOptions.colorManagement = cms();
    blendOptions.gapColour = KvRenderer::LivePreview::viewBackground();
    KvRenderer::BlenderStatus status;
    std::vector<KvRenderer::BlendMask> masks;
    std::vector<vdr::RenderImage> samplers(panorama->selectedImages.size());
    for (size_t i = 0; i < samplers.size(); ++i)
        samplers[i].attach(panorama->selectedImages[i], 1, false, true, vdr::Bilinear, cms());
    KvRenderer::RenderPipeline pipeline;
    pipeline.images = &panorama->selectedImages;
    pipeline.prepare(8, -1);
    KvRenderer::FmbBlendHDR blender(&blendOptions, &status, &masks, &panorama->hdrProperties, &panorama->tonemap);
    blender.prepare(viewSection(), W, H, samplers);
    KvRenderer::StreamImage* result = nullptr;
    ASSERT_TRUE(blender.blend(&result, &pipeline, &samplers, nullptr));
    std::unique_ptr<KvRenderer::StreamImage> owned(result);
    std::vector<uint8_t> reference(size_t(W) * H * 4);
    std::vector<bool> covered(size_t(W) * H);
    for (int32_t y = 0; y < H; ++y) {
        const auto* row = reinterpret_cast<const vdr::half*>(result->lockRow(y, true, 0));
        for (int32_t x = 0; x < W; ++x) {
            float v[4];
            vdr::halfRgbaToFloat(row + 4 * x, v);
            covered[size_t(y) * W + size_t(x)] = v[3] > 0.5f;
            vdr::InternalCMS::pixelFloatToRgba8(&cms()->cms, v, &reference[(size_t(y) * W + size_t(x)) * 4]);
        }
        result->unlockRow(y);
    }
    double previous = 0.0;
    for (int32_t level = 3; level >= 0; --level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(shown[size_t(level)].size(), reference.size());
        const double p = psnr(shown[size_t(level)], reference, covered);
        RecordProperty("psnrLevel" + std::to_string(level), std::to_string(p));
        EXPECT_GT(p, previous) << "sharper at every finer level";
        previous = p;
    }
    EXPECT_GT(previous, 35.0) << "level 0 is the final render";
}

} // namespace
