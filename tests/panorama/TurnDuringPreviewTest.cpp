// Turning every image while a live-preview refinement renders the
// panorama on previewPool: the edit cancels the preview first, so the pass
// never samples an orientation while it is being written, and the next
// request renders the turned arrangement.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "image/BaseImage.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/RotateImages.h"
#include "registration/ExposureCorrection.h"
#include "render/MatrixOps.h"
#include "render/PreviewBuffer.h"
#include "support/DocumentFixtures.h"
#include "threading/ThreadPool.h"

namespace {

constexpr int32_t kPreviewWidth = 160, kPreviewHeight = 80;

vdr::tFOVSection frontSection()
{
    vdr::tFOVSection s;
    s.kind = vdr::kProjectionSpherical;
    s.extent[0] = -40.0;
    s.extent[1] = 120.0;
    s.extent[2] = -40.0;
    s.extent[3] = 40.0;
    return s;
}

// The displayed preview's pixels, taken under the buffer's mutex as a view
// takes them.
std::vector<uint8_t> displayedPixels(KvRenderer::PreviewBuffer& buffer)
{
    std::lock_guard<std::mutex> lock(buffer.mutex);
    std::vector<uint8_t> pixels;
    const vdr::tbaseImageData* image = buffer.displayedImage.get();
    if (!image)
        return pixels;
    const size_t row = size_t(image->getWidth()) * 4;
    for (int32_t y = 0; y < image->getHeight(); ++y) {
        const uint8_t* p = image->getRow(y);
        pixels.insert(pixels.end(), p, p + row);
    }
    return pixels;
}

TEST(TurnDuringPreview, CancellingTheRefinementInFlightBeforeATurnLeavesNothingRacingIt)
{
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
    auto panorama = std::make_unique<vdr::PanoramaMultiRow>(L"turn", 1, &state, &options, &metadata,
                                                            vdr::PanoramaMultiRow::PreviewCallback{});
    ASSERT_NE(panorama->previewBuffer, nullptr);
    // Three small views along the horizon, each its own grey.
    const double yaws[] = {0.0, 40.0, 80.0};
    auto images = korvane::test::addTestImages(*panorama, 3, 48, 36);
    for (size_t i = 0; i < images.size(); ++i) {
        vdr::InputImage* image = images[i];
        image->geometry.yaw = yaws[i];
        image->geometry.pitch = 0.0;
        image->geometry.roll = 0.0;
        image->geometry.fieldOfView = 50.0;
        if (image->geometry.correction())
            image->geometry.correction()->updateLUTs();
        image->selected = true;
        panorama->selectedImages.append(image);
    }
    state.stage = 10;
    KvRenderer::PreviewBuffer& buffer = *panorama->previewBuffer;
    ASSERT_EQ(buffer.renderNow(0, kPreviewWidth, kPreviewHeight, frontSection(), 8, panorama->colorManagement.get()),
              KvRenderer::previewFinished);
    const std::vector<uint8_t> before = displayedPixels(buffer);
    ASSERT_FALSE(before.empty());

    // The view's step after a first pass: the next, finer pass starts on
    // previewPool; the turn comes while it renders.
    buffer.dispatch(false);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!buffer.livePreview.rendering.load() && vdr::previewPool.pendingTasks() > 0 &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    panorama->cancelLivePreview();
    vdr::rotateAllImages(panorama.get(), vdr::rotationY4(std::numbers::pi / 2.0));
    for (size_t i = 0; i < images.size(); ++i)
        EXPECT_NEAR(images[i]->geometry.yaw, yaws[i] + 90.0, 1e-9) << i;

    // The next request renders the turned images: the frame differs.
    vdr::previewPool.waitAll();
    ASSERT_EQ(buffer.renderNow(0, kPreviewWidth, kPreviewHeight, frontSection(), 8, panorama->colorManagement.get()),
              KvRenderer::previewFinished);
    const std::vector<uint8_t> after = displayedPixels(buffer);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
}

} // namespace
