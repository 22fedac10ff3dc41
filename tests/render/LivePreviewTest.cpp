#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoHdrProperties.h"
#include "color/PostProcessTonemap.h"
#include "registration/GridAlign.h"
#include "app/AppSettings.h"
#include "render/CaptionLineHeight.h"
#include "render/LivePreviewFixture.h"
#include "render/LivePreview.h"
#include "render/PreviewBuffer.h"
#include "threading/ThreadPool.h"

namespace {

using namespace std::chrono_literals;

// Holds previewPool's single worker until released, with a second task
// queued behind it.
struct BlockedPreviewPool {
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<int> queuedRan{0};

    BlockedPreviewPool()
    {
        vdr::previewPool.enqueue([this] {
            started = true;
            while (!release.load())
                std::this_thread::sleep_for(1ms);
        });
        vdr::previewPool.enqueue([this] { queuedRan.fetch_add(1); });
        while (!started.load())
            std::this_thread::yield();
    }
};

// The panorama's records a preview buffer is built over, without images.
struct Records {
    vdr::PanoramaOptions options;
    vdr::hdr::PanoHdrProperties stacks;
    bool busy = false;
    vdr::hdr::PostProcessTonemap tonemap;
    vdr::InputImages inputs;
    vdr::InputImages selected;
    vdr::MetadataOrGridAlign grid;
    int readyCalls = 0;
    KvRenderer::PreviewBuffer buffer{options, stacks, busy, tonemap, inputs, selected, grid,
                                     [this](KvRenderer::previewFinishStatus) { ++readyCalls; }};
};

TEST(LivePreviewCancel, DiscardsQueuedPreviewTasksWaitsForTheRunningOneAndClearsItsMarks)
{
    Records records;
    KvRenderer::LivePreview& preview = records.buffer.livePreview;
    BlockedPreviewPool pool;
    std::atomic<bool> mainRan{false};
    vdr::mainPool.enqueue([&] {
        std::this_thread::sleep_for(20ms);
        mainRan = true;
    });

    std::thread canceller([&] { preview.cancel(); });
    // The cancel marks itself running first and raises the flag just after,
    // so the flag is what to wait for; it stays up while the blocked preview
    // task is waited for.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!preview.cancelFlag.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(preview.cancelFlag.load());
    EXPECT_TRUE(preview.cancelling());
    // A second cancel while one runs returns at once without waiting.
    preview.cancel();
    EXPECT_TRUE(preview.cancelling());

    // mainPool is drained, then the queued preview task dropped, while the
    // running one is waited for: the blocked task is released only when
    // the queue holds nothing more, however slowly the cancel runs.
    const auto dropped = std::chrono::steady_clock::now() + 60s;
    while ((!mainRan.load() || vdr::previewPool.pendingTasks() > 1) && std::chrono::steady_clock::now() < dropped)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(mainRan.load()) << "mainPool is drained first";
    EXPECT_EQ(vdr::previewPool.pendingTasks(), 1) << "the queued preview task is dropped";
    EXPECT_TRUE(preview.cancelling()) << "the running preview task is waited for";
    pool.release = true;
    canceller.join();
    EXPECT_EQ(pool.queuedRan.load(), 0) << "queued preview tasks never run";
    EXPECT_EQ(vdr::previewPool.pendingTasks(), 0);
    EXPECT_FALSE(preview.cancelFlag.load());
    EXPECT_FALSE(preview.cancelling());
}

TEST(PreviewBuffer, BuildsItsLivePreviewOverTheSelectedImagesAndReleasesTwice)
{
    Records records;
    KvRenderer::PreviewBuffer& buffer = records.buffer;
    EXPECT_EQ(&buffer.livePreview.previewImages, &records.selected);
    EXPECT_EQ(buffer.startLevel, 3);
    EXPECT_EQ(buffer.lastStatus.load(), 0);
    EXPECT_FALSE(buffer.livePreview.rendered);
    buffer.displayedImage = std::make_unique<vdr::tbaseImageData>(8, 4, vdr::kPixelRgba8);
    buffer.freeImages.push_back(std::make_unique<vdr::tbaseImageData>(8, 4, vdr::kPixelRgba8));
    buffer.livePreview.rendered = true;
    buffer.release();
    EXPECT_EQ(buffer.displayedImage, nullptr);
    EXPECT_TRUE(buffer.freeImages.empty());
    EXPECT_FALSE(buffer.livePreview.rendered);
    buffer.release();
    EXPECT_EQ(records.readyCalls, 0);
}

TEST(CaptionLineHeight, IsTenUntilTheViewStoresItsFontsLineSpacing)
{
    EXPECT_EQ(vdr::captionLineHeight(), 10);
    vdr::setCaptionLineHeight(14);
    EXPECT_EQ(vdr::captionLineHeight(), 14);
    vdr::setCaptionLineHeight(10);
}

TEST(LivePreviewCancel, WithNothingRunningReturnsOnceThePoolsAreIdle)
{
    Records records;
    std::atomic<bool> mainRan{false};
    vdr::mainPool.enqueue([&] {
        std::this_thread::sleep_for(20ms);
        mainRan = true;
    });
    records.buffer.livePreview.cancel();
    EXPECT_TRUE(mainRan.load());
    EXPECT_EQ(vdr::mainPool.pendingTasks(), 0);
    EXPECT_EQ(vdr::previewPool.pendingTasks(), 0);
    EXPECT_FALSE(records.buffer.livePreview.cancelFlag.load());
}

// ---- Updates over the sphere views ------------------------------------------

using livepreviewtest::LivePreviewSuite;
using livepreviewtest::viewSection;

class LivePreviewUpdate : public LivePreviewSuite {
protected:
    // One synchronous update into `image`, as the buffer starts it.
    bool updateInto(vdr::tbaseImageData& image, int32_t level, const vdr::tFOVSection& section, int32_t start)
    {
        return live().update(level, &image, section, 8, cms(), start, true);
    }

    // Every work image painted one flat colour (B, G, R); the masked fourth
    // channel stays.
    void paintWorkImages(uint8_t b, uint8_t g, uint8_t r)
    {
        for (vdr::InputImage* input : panorama->selectedImages) {
            vdr::PanoImage& work = *input->workImage;
            for (int32_t y = 0; y < work.getHeight(); ++y) {
                uint8_t* row = work.getRow(y);
                for (int32_t x = 0; x < work.getWidth(); ++x) {
                    row[4 * x + 0] = b;
                    row[4 * x + 1] = g;
                    row[4 * x + 2] = r;
                }
            }
        }
    }
};

TEST_F(LivePreviewUpdate, TheFirstRenderCollectsTheImages)
{
    EXPECT_EQ(live().forceCollect.load(), 12);
    EXPECT_TRUE(live().samplers.empty());
    EXPECT_EQ(live().blender, nullptr);
    vdr::tbaseImageData image(320, 160, vdr::kPixelRgba8);
    ASSERT_TRUE(updateInto(image, 3, viewSection(), 0));
    EXPECT_EQ(live().forceCollect.load(), 0);
    ASSERT_NE(live().blender, nullptr);
    ASSERT_EQ(live().samplers.size(), livepreviewtest::kViews.size());
    for (const vdr::RenderImage& sampler : live().samplers) {
        EXPECT_NE(sampler.image, nullptr) << "each view sampled from its work image";
        EXPECT_FALSE(sampler.streamBacked);
    }
    EXPECT_TRUE(live().masksFresh);
    EXPECT_TRUE(live().collectedFeather);
    EXPECT_TRUE(buffer().pipeline.prepared);
    EXPECT_EQ(live().lastLevel.load(), 0);
}

TEST_F(LivePreviewUpdate, LevelFiveConvertsOnlyAHeldFullSizeResult)
{
    struct Case {
        const char* name;
        int32_t firstStart;
        bool reblends;
    };
    const Case cases[] = {{"after a pass that stopped at level 2", 2, true},
                          {"after a pass that reached level 0", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        vdr::tbaseImageData first(320, 160, vdr::kPixelRgba8), second(320, 160, vdr::kPixelRgba8);
        ASSERT_TRUE(updateInto(first, 0, viewSection(), c.firstStart));
        ASSERT_EQ(live().lastLevel.load(), c.firstStart);
        paintWorkImages(10, 200, 10);
        ASSERT_TRUE(updateInto(second, 5, viewSection(), 0));
        EXPECT_EQ(live().lastLevel.load(), 0);
        const uint8_t* centre = second.getRow(80) + 4 * 160;
        if (c.reblends) {
            EXPECT_GT(int(centre[1]), 150) << "the new green was blended";
            EXPECT_LT(int(centre[2]), 80);
        } else {
            for (int32_t y = 0; y < 160; ++y)
                ASSERT_EQ(std::memcmp(first.getRow(y), second.getRow(y), 320 * 4), 0) << "row " << y;
        }
    }
}

TEST_F(LivePreviewUpdate, ABusyPanoramaRefusesAndReportsAtOnce)
{
    struct Case {
        const char* name;
        bool renderedBefore;
        bool synchronous;
    };
    const Case cases[] = {{"without a blender, synchronous", false, true},
                          {"with a blender, asynchronous", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload();
        vdr::tbaseImageData image(320, 160, vdr::kPixelRgba8);
        if (c.renderedBefore) {
            ASSERT_TRUE(updateInto(image, 0, viewSection(), 2));
        }
        struct Report {
            int32_t status, level;
            double time;
            bool synchronous;
        };
        std::vector<Report> reports;
        live().onFinished = [&](KvRenderer::previewFinishStatus status, int32_t level, double time, bool sync) {
            reports.push_back({status, level, time, sync});
        };
        panorama->busy = true;
        EXPECT_FALSE(live().update(3, &image, viewSection(), 8, cms(), 0, c.synchronous));
        panorama->busy = false;
        ASSERT_EQ(reports.size(), 1u) << "reported at once, on this thread";
        EXPECT_EQ(reports[0].status, KvRenderer::previewNotRendered);
        EXPECT_EQ(reports[0].time, -1.0);
        EXPECT_EQ(reports[0].synchronous, c.synchronous);
        EXPECT_EQ(reports[0].level, c.renderedBefore ? 2 : 0);
        EXPECT_EQ(vdr::previewPool.pendingTasks(), 0);
    }
}

TEST_F(LivePreviewUpdate, ExposureFusionWithoutBracketsFusesSingleImages)
{
    struct Case {
        int32_t mode, modeAfter, exposures;
    };
    for (const Case c : {Case{1, 3, 3}, Case{3, 3, 3}, Case{0, 0, 1}}) {
        SCOPED_TRACE(c.mode);
        reload();
        options.hdrMode = c.mode;
        vdr::tbaseImageData image(320, 160, vdr::kPixelRgba8);
        ASSERT_TRUE(updateInto(image, 0, viewSection(), 2));
        EXPECT_EQ(options.hdrMode, c.modeAfter);
        EXPECT_EQ(live().collectedHdrMode, c.modeAfter);
        std::lock_guard<std::mutex> lock(panorama->hdrProperties.mutex);
        EXPECT_EQ(panorama->hdrProperties.bracketSize, c.exposures);
        EXPECT_EQ(panorama->hdrProperties.bracketSetCount, 0);
        EXPECT_TRUE(panorama->hdrProperties.stacks.empty());
    }
}

TEST_F(LivePreviewUpdate, AChangedSectionOrSizePreparesAgain)
{
    vdr::tFOVSection moved = viewSection();
    moved.extent[0] += 5.0;
    moved.extent[1] += 5.0;
    struct Case {
        const char* name;
        int32_t width, height;
        vdr::tFOVSection section;
        int32_t level;
        bool prepares;
    };
    const Case cases[] = {{"same section, blend only", 320, 160, viewSection(), 3, false},
                          {"other size", 240, 120, viewSection(), 3, true},
                          {"other section", 320, 160, moved, 3, true},
                          {"level 2", 320, 160, viewSection(), 2, true},
                          {"level 5 with another size blends", 240, 120, viewSection(), 5, true}};
    vdr::tbaseImageData first(320, 160, vdr::kPixelRgba8);
    ASSERT_TRUE(updateInto(first, 0, viewSection(), 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(updateInto(first, 3, viewSection(), 0)) << "back to the first size and section";
        live().previewWidth = -1;
        vdr::tbaseImageData image(c.width, c.height, vdr::kPixelRgba8);
        int32_t status = -1;
        live().onFinished = [&](KvRenderer::previewFinishStatus s, int32_t, double, bool) { status = s; };
        ASSERT_TRUE(updateInto(image, c.level, c.section, 0));
        EXPECT_EQ(status, KvRenderer::previewFinished) << "the result fits the image";
        EXPECT_EQ(live().previewWidth, c.prepares ? c.width : -1);
        if (c.prepares) {
            EXPECT_EQ(live().blender->width, c.width);
            EXPECT_EQ(live().blender->height, c.height);
            EXPECT_EQ(double(live().blender->section.extent[0]), double(c.section.extent[0]));
        }
        live().onFinished = nullptr;
    }
}

TEST_F(LivePreviewUpdate, TheBlendBackgroundIsTheViewsWorkAreaColour)
{
    const int32_t scheme = vdr::viewColourScheme();
    struct Case {
        int32_t scheme;
        uint16_t value;
        uint8_t shown;
    };
    for (const Case c : {Case{0, 0xFF00, 255}, Case{1, 0x4400, 0x44}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.scheme);
        vdr::setViewColourScheme(c.scheme);
        vdr::tbaseImageData image(320, 160, vdr::kPixelRgba8);
        ASSERT_TRUE(updateInto(image, 3, viewSection(), 0));
        const std::array<uint16_t, 4> expected{c.value, c.value, c.value, 65280};
        EXPECT_EQ(live().blendOptions.gapColour, expected);
        // The top left corner of the section lies outside every view.
        const uint8_t* corner = image.getRow(0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(int(corner[k]), int(c.shown), 2) << "channel " << k;
    }
    vdr::setViewColourScheme(scheme);
}

} // namespace
