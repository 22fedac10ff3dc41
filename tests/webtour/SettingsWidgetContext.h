#pragma once

// The export a settings widget is made in: a parameter record of a full
// sphere whose project has a location and a heading, installed as the
// library's record for the fixture's lifetime, with the start view and the
// export state put back afterwards.

#include <string>

#include "webtour/Entry.h"
#include "webtour/ExportParams.h"

namespace webtour::test {

struct SettingsWidgetContext {
    // What the project answers when asked for its location and heading.
    static inline bool hasLocation = true;
    static inline bool hasHeading = true;
    static inline int editLocationCalls = 0;

    vdr::ExportParams params;
    std::wstring settingsFolder; // ends in "/"
    std::wstring pagePath;

    SettingsWidgetContext()
    {
        hasLocation = true;
        hasHeading = true;
        editLocationCalls = 0;
        params.minPan = -180;
        params.maxPan = 180;
        params.minTilt = -90;
        params.maxTilt = 90;
        params.width = 4000;
        params.height = 2000;
        params.winX = 1024;
        params.winY = 540;
        params.winXPct = 80;
        params.winYPct = 80;
        params.jpegQuality = 80;
        // Any non-null value: the callbacks only hand it back.
        params.project = reinterpret_cast<vdr::PanoramaBase*>(&params);
        params.locationFlags = [](vdr::PanoramaBase*, bool* location, bool* heading) {
            *location = hasLocation;
            *heading = hasHeading;
        };
        params.editLocation = [](vdr::PanoramaBase*, QWidget*) { ++editLocationCalls; };
        EntryState& state = entryState();
        saved = state.view;
        savedExport = state.exportState;
        state.params = &params;
        state.exportState.exportType = 0;
        state.exportState.width = 4000;
        state.exportState.height = 2000;
        state.view = {10, -5, 90, 20, 120};
    }
    ~SettingsWidgetContext()
    {
        EntryState& state = entryState();
        state.params = nullptr;
        state.view = saved;
        state.exportState = savedExport;
    }
    SettingsWidgetContext(const SettingsWidgetContext&) = delete;
    SettingsWidgetContext& operator=(const SettingsWidgetContext&) = delete;

    void setSettingsFolder(const std::wstring& folder)
    {
        settingsFolder = folder;
        params.settingsFolder = settingsFolder.c_str();
    }

private:
    StartView saved;
    ExportState savedExport;
};

} // namespace webtour::test
