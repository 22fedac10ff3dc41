#pragma once

// The live preview's fixture: five JPEG views of the shared textured sphere
// in two rows, written once per suite and loaded through the real image
// plug-in into a multi-row panorama whose orientations are known (no
// alignment), with the views' side of a refinement: a recorder of the ready
// calls and the take-then-dispatch step a view makes after each of them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "image/BaseImage.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "registration/ExposureCorrection.h"
#include "render/LivePreview.h"
#include "render/PreviewBuffer.h"
#include "support/PinholeViews.h"
#include "support/SphereJpegViews.h"
#include "threading/ThreadPool.h"

namespace livepreviewtest {

inline constexpr int32_t viewW = 240, viewH = 180;

// Three views below the horizon, two above, 60 degrees wide.
inline const std::vector<korvane::test::PinholeView> kViews = {
    {0, -12, 0, 60}, {45, -12, 0, 60}, {90, -12, 0, 60}, {22, 18, 0, 60}, {68, 18, 0, 60}};

// The views' extent, twice as wide as high.
inline vdr::tFOVSection viewSection()
{
    vdr::tFOVSection s;
    s.kind = vdr::kProjectionSpherical;
    s.extent[0] = -35.0;
    s.extent[1] = 125.0;
    s.extent[2] = -40.0;
    s.extent[3] = 40.0;
    return s;
}

// The ready calls of a buffer, as the document window would queue them.
struct ReadyLog {
    std::mutex mutex;
    std::vector<int32_t> statuses;

    void add(int32_t status)
    {
        std::lock_guard<std::mutex> lock(mutex);
        statuses.push_back(status);
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        statuses.clear();
    }
    std::vector<int32_t> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return statuses;
    }
};

class LivePreviewSuite : public korvane::test::JpegPluginSuite {
protected:
    static void SetUpTestSuite()
    {
        if (setUpHost(L"live-preview/", folder))
            files = korvane::test::writeSphereJpegViews(kViews, viewW, viewH, 7, folder);
    }

    void SetUp() override
    {
        JpegPluginSuite::SetUp();
        options.fillGaps = 1;
        panorama.reset(new vdr::PanoramaMultiRow(L"preview", 1, &state, &options, &metadata, {}));
        std::vector<std::wstring> paths = files;
        ASSERT_TRUE(panorama->loadImages(paths, false, nullptr, -1, true));
        ASSERT_EQ(panorama->images.size(), kViews.size());
        for (size_t i = 0; i < kViews.size(); ++i) {
            vdr::InputImage* image = panorama->images[i];
            ASSERT_TRUE(image->workImage && image->workImage->hasStorage());
            image->geometry.yaw = kViews[i].yaw;
            image->geometry.pitch = kViews[i].pitch;
            image->geometry.roll = kViews[i].roll;
            image->geometry.fieldOfView = kViews[i].fov;
            image->geometry.correction()->updateLUTs();
            image->selected = true;
            panorama->selectedImages.append(image);
        }
        state.stage = 10;
        buffer().onReady = [this](KvRenderer::previewFinishStatus status) { ready.add(status); };
    }

    void TearDown() override { panorama.reset(); }

    // A fresh panorama and records for the next case of a table.
    void reload()
    {
        panorama.reset();
        state = vdr::PanoramaState();
        options = vdr::PanoramaOptions();
        ready.clear();
        SetUp();
    }

    KvRenderer::PreviewBuffer& buffer() { return *panorama->previewBuffer; }
    KvRenderer::LivePreview& live() { return buffer().livePreview; }
    vdr::ColorManagement* cms() { return panorama->colorManagement.get(); }

    // A first pass of the view section at w x h.
    int32_t request(int32_t w, int32_t h, int32_t type = 8, int32_t level = 0)
    {
        return buffer().renderNow(level, w, h, viewSection(), type, cms());
    }

    // The view's part after a ready call: take the displayed image under
    // the mutex, then ask for the next pass and wait for it. True when a
    // pass ran.
    bool takeAndDispatch()
    {
        const size_t before = ready.taken().size();
        {
            std::lock_guard<std::mutex> lock(buffer().mutex);
            taken = buffer().displayedImage.get();
        }
        buffer().dispatch(false);
        vdr::previewPool.waitAll();
        return ready.taken().size() > before;
    }

    // The start levels the displayed request went through while the views
    // refined it to the end (the first pass included).
    std::vector<int32_t> refineToEnd()
    {
        std::vector<int32_t> levels{displayedLevel()};
        while (takeAndDispatch())
            levels.push_back(displayedLevel());
        return levels;
    }

    int32_t displayedLevel()
    {
        std::lock_guard<std::mutex> lock(buffer().mutex);
        return buffer().displayedRequest.startLevel;
    }

    // Every image the buffer holds (spare, in flight, displayed).
    std::vector<const vdr::tbaseImageData*> heldImages()
    {
        std::lock_guard<std::mutex> lock(buffer().mutex);
        std::vector<const vdr::tbaseImageData*> held;
        for (const auto& image : buffer().freeImages)
            held.push_back(image.get());
        if (buffer().renderingImage)
            held.push_back(buffer().renderingImage.get());
        if (buffer().displayedImage)
            held.push_back(buffer().displayedImage.get());
        return held;
    }

    static std::wstring folder;
    static std::vector<std::wstring> files;
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
    std::unique_ptr<vdr::PanoramaMultiRow> panorama;
    ReadyLog ready;
    const vdr::tbaseImageData* taken = nullptr;
};

inline std::wstring LivePreviewSuite::folder;
inline std::vector<std::wstring> LivePreviewSuite::files;

} // namespace livepreviewtest
