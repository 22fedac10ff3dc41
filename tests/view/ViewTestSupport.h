#pragma once

// What the view tests share: a scroll-bar entry that records what the views
// set and answers what a test put there, installed in the callback table
// for one case, and a hidden document window whose viewport has a chosen
// size.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include <QApplication>

#include "app/CoreUiCallbacks.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/KorvaneQT.h"
#include "ui/MyMDIArea.h"
#include "ui/GuiTestSupport.h"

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

} // namespace korvane::test
