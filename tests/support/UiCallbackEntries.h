#pragma once

// The names of the callback table's empty entries, in table order: the core
// calls the plain pointers untested and an empty callable is an error, so a
// filled table has none.

#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"

namespace korvane::test {

inline std::vector<std::string> emptyUiEntries(const vdr::CoreUiCallbacks& table)
{
    std::vector<std::string> empty;
    const auto check = [&](bool filled, const char* name) {
        if (!filled)
            empty.emplace_back(name);
    };
    check(table.memAllocate != nullptr, "memAllocate");
    check(table.memReallocate != nullptr, "memReallocate");
    check(table.memRelease != nullptr, "memRelease");
    const vdr::UiInterfaceCallbacks& ui = table.ui;
    for (const auto& [filled, name] : std::vector<std::pair<bool, const char*>>{
             {bool(ui.refreshDocument), "refreshDocument"},
             {bool(ui.updateMainWindow), "updateMainWindow"},
             {bool(ui.refreshWorkflowPanel), "refreshWorkflowPanel"},
             {bool(ui.refreshThumbnails), "refreshThumbnails"},
             {bool(ui.refreshTitle), "refreshTitle"},
             {bool(ui.repaintImportPreview), "repaintImportPreview"},
             {bool(ui.criticalBox), "criticalBox"},
             {bool(ui.questionBox), "questionBox"},
             {bool(ui.statusMessage), "statusMessage"},
             {bool(ui.updateToolNavigation), "updateToolNavigation"},
             {bool(ui.isToolWindowVisible), "isToolWindowVisible"},
             {bool(ui.refreshImportDialog), "refreshImportDialog"},
             {bool(ui.selectToolItem), "selectToolItem"},
             {bool(ui.encodeJpeg), "encodeJpeg"},
             {bool(ui.freeJpeg), "freeJpeg"},
             {bool(ui.rawEntryIndex), "rawEntryIndex"},
             {bool(ui.dngEntryIndex), "dngEntryIndex"},
             {bool(ui.tempFolder), "tempFolder"},
             {bool(ui.scrollBar), "scrollBar"},
             {bool(ui.setViewCursor), "setViewCursor"},
             {bool(ui.effectInfo), "effectInfo"},
             {bool(ui.effectActionForKey), "effectActionForKey"},
             {bool(ui.effectCommand), "effectCommand"},
             {bool(ui.chooseHotspotBitmap), "chooseHotspotBitmap"},
             {bool(ui.chooseGraphicFile), "chooseGraphicFile"},
             {bool(ui.relocateMissingImage), "relocateMissingImage"},
             {bool(ui.logMessage), "logMessage"},
             {bool(ui.zoomIn), "zoomIn"},
             {bool(ui.zoomOut), "zoomOut"},
             {bool(ui.askHdrMode), "askHdrMode"},
         })
        check(filled, name);
    const vdr::UiProgressCallbacks& progress = table.progress;
    for (const auto& [filled, name] : std::vector<std::pair<bool, const char*>>{
             {bool(progress.beginProgress), "beginProgress"},
             {bool(progress.endProgress), "endProgress"},
             {bool(progress.resetProgress), "resetProgress"},
             {bool(progress.setProgressStatus), "setProgressStatus"},
             {bool(progress.setProgressFraction), "setProgressFraction"},
             {bool(progress.isCancelled), "isCancelled"},
             {bool(progress.setProgressVisible), "setProgressVisible"},
             {bool(progress.isProgressVisible), "isProgressVisible"},
             {bool(progress.clearCancel), "clearCancel"},
             {bool(progress.errorOverProgress), "errorOverProgress"},
         })
        check(filled, name);
    check(table.appSettings != nullptr, "appSettings");
    return empty;
}

} // namespace korvane::test
