#pragma once

// What the view tests share: a scroll-bar entry that records what the views
// set and answers what a test put there, installed in the callback table
// for one case, and a hidden document window whose viewport has a chosen
// size.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QApplication>

#include "app/CoreUiCallbacks.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/KorvaneQT.h"
#include "ui/MyMDIArea.h"
#include "ui/GuiTestSupport.h"
#include "image/PanoImage.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "support/DocumentFixtures.h"

namespace korvane::test {

// Index 0 vertical, 1 horizontal.
struct ScrollRecord {
    std::array<int32_t, 2> value{};
    std::array<int32_t, 2> extent{};
    // (axis, operation, value) of every set.
    std::vector<std::array<int32_t, 3>> sets;
};

inline ScrollRecord& scrollRecord()
{
    static ScrollRecord record;
    return record;
}

inline int32_t recordingScrollBar(void*, int32_t horizontal, int32_t operation, int32_t value)
{
    ScrollRecord& r = scrollRecord();
    const size_t axis = horizontal ? 1 : 0;
    switch (operation) {
    case 0:
        r.value[axis] = value;
        r.sets.push_back({int32_t(axis), 0, value});
        return 0;
    case 1:
        return r.value[axis];
    case 2:
        r.extent[axis] = value;
        r.sets.push_back({int32_t(axis), 2, value});
        return 0;
    case 3:
        return r.extent[axis];
    default:
        return 0;
    }
}

// Installs the recording entry for the case and puts the table back after.
class RecordingScrollBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = vdr::uiCallbacks->ui.scrollBar;
        vdr::uiCallbacks->ui.scrollBar = &recordingScrollBar;
        scrollRecord() = ScrollRecord{};
    }
    void TearDown() override
    {
        vdr::uiCallbacks->ui.scrollBar = saved_;
        delete window_;
        deliverPostedEvents();
    }

    // A hidden document window whose viewport is w x h.
    vdr::MDIChildWin* windowWithViewport(int w, int h)
    {
        if (!window_)
            window_ = new vdr::MDIChildWin(guiMainWindow().mdiArea, L"Ansicht", 0);
        window_->canvas->viewport()->resize(w, h);
        return window_;
    }

    vdr::ScrollBarFn saved_ = nullptr;
    vdr::MDIChildWin* window_ = nullptr;
};

// The recording entry with the extents a case put there kept: the window's
// own range updates (operation 2, on a resize) leave them alone.
inline int32_t fixedContentScroll(void* window, int32_t horizontal, int32_t operation, int32_t value)
{
    if (operation == 2)
        return 0;
    return recordingScrollBar(window, horizontal, operation, value);
}

// A shown multi-row document window at stage 5 with eight images around
// the horizon (yaw 0, 45, ..., 50 degrees wide), 640 x 480 with a
// 480 x 300 viewport over extents of 3600 x 1800; the case deletes it.
inline vdr::MDIChildWin* showSphereWindow()
{
    auto* window = new vdr::MDIChildWin(guiMainWindow().mdiArea, L"Kugel", 2);
    auto& pano = static_cast<vdr::PanoramaMultiRow&>(*window->panorama());
    auto added = addTestImages(pano, 8, 120, 90);
    for (size_t i = 0; i < added.size(); ++i) {
        added[i]->geometry.yaw = 45.0 * double(i);
        added[i]->geometry.fieldOfView = 50.0;
        pano.selectedImages.append(added[i]);
    }
    window->document()->state.stage = 5;
    window->setPreviewMode(1);
    window->resize(640, 480);
    window->show();
    window->createViews();
    window->canvas->viewport()->resize(480, 300);
    scrollRecord().extent = {1800, 3600};
    return window;
}

// An imported panorama image of 8 x 4 blocks: block (c, r) has blue
// 40 + 25 c, green 60 + 50 r and red 200 - 20 c, opaque.
inline uint32_t blockColour(int32_t c, int32_t r)
{
    return uint32_t(200 - 20 * c) << 16 | uint32_t(60 + 50 * r) << 8 | uint32_t(40 + 25 * c);
}

inline std::unique_ptr<vdr::PanoImage> blockPanorama(int32_t w, int32_t h)
{
    auto image = std::make_unique<vdr::PanoImage>(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = blockColour(x * 8 / w, y * 4 / h);
            uint8_t* p = image->getRow(y) + 4 * x;
            p[0] = uint8_t(c);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c >> 16);
            p[3] = 0;
        }
    return image;
}

} // namespace korvane::test
