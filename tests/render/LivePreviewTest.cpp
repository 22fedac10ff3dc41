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
#include "render/CaptionLineHeight.h"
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
    KvRenderer::PreviewBuffer buffer{options, stacks, busy, tonemap, inputs, selected, grid, {}};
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
    while (!preview.cancelling())
        std::this_thread::yield();
    EXPECT_TRUE(preview.cancelFlag.load());
    // A second cancel while one runs returns at once without waiting.
    preview.cancel();
    EXPECT_TRUE(preview.cancelling());

    std::this_thread::sleep_for(40ms);
    EXPECT_TRUE(mainRan.load()) << "mainPool is drained first";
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
    vdr::PanoramaOptions options;
    vdr::hdr::PanoHdrProperties stacks;
    bool busy = false;
    vdr::hdr::PostProcessTonemap tonemap;
    vdr::InputImages inputs;
    vdr::InputImages selected;
    vdr::MetadataOrGridAlign grid;
    int calls = 0;
    KvRenderer::PreviewBuffer buffer(options, stacks, busy, tonemap, inputs, selected, grid,
                                     [&](KvRenderer::previewFinishStatus) { ++calls; });
    EXPECT_EQ(&buffer.livePreview.previewImages, &selected);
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
    EXPECT_EQ(calls, 0);
}

TEST(CaptionLineHeight, IsTenUntilTheViewStoresItsFontsLineSpacing)
{
    EXPECT_EQ(vdr::captionLineHeight(), 10);
    vdr::setCaptionLineHeight(14);
    EXPECT_EQ(vdr::captionLineHeight(), 14);
    vdr::setCaptionLineHeight(10);
}

} // namespace
