#include "app/CoreUiCallbacks.h"

#include <mutex>

#include "app/AppSettings.h"
#include "image/BaseImage.h"
#include "image/Helpers.h"
#include "io/ImagePluginHost.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "threading/ThreadPool.h"

namespace vdr {

CoreUiCallbacks coreUiCallbacks;
CoreUiCallbacks* uiCallbacks = nullptr;

namespace {

void discardLogMessage(const char*, int32_t) {}

// Without a user to ask, every relocation counts as cancelled.
void cancelRelocation(const std::wstring&, std::wstring& folder) { folder.clear(); }

void logBoxLine(const std::wstring& text, const std::wstring& title)
{
    jobLogAnyThread("%s: %s", platform::toNativePath(title).c_str(), platform::toNativePath(text).c_str());
}

void doNothing() {}

int32_t cancelChooser(std::wstring& path)
{
    path.clear();
    return 0;
}

std::mutex tempFolderMutex;
std::wstring tempFolderSet;

int32_t rawIndexThroughHost()
{
    const ImagePluginHost* host = imagePluginHost();
    return host ? host->rawIndex : -1;
}

int32_t dngIndexThroughHost()
{
    const ImagePluginHost* host = imagePluginHost();
    return host ? host->dngIndex : -1;
}

bool progressVisible = false;

} // namespace

void installCoreUiCallbacks()
{
    coreUiCallbacks.memAllocate = &vdr::memAllocate;
    coreUiCallbacks.memReallocate = &vdr::memReallocate;
    coreUiCallbacks.memRelease = &vdr::memRelease;
    UiInterfaceCallbacks& ui = coreUiCallbacks.ui;
    ui.refreshDocument = &doNothing;
    ui.updateMainWindow = &doNothing;
    ui.refreshWorkflowPanel = &doNothing;
    ui.refreshThumbnails = &doNothing;
    ui.refreshTitle = &doNothing;
    ui.repaintImportPreview = &doNothing;
    ui.criticalBox = [](const wchar_t* text, const wchar_t* title) {
        logBoxLine(text ? text : L"", title ? title : L"");
        return 0;
    };
    ui.questionBox = [](const wchar_t* text, const wchar_t* title) {
        logBoxLine(text ? text : L"", title ? title : L"");
        return kQuestionNo;
    };
    ui.statusMessage = [](const wchar_t*) {};
    ui.updateToolNavigation = &doNothing;
    ui.isToolWindowVisible = [] { return false; };
    ui.refreshImportDialog = &doNothing;
    ui.isImportDialogVisible = [] { return false; };
    ui.selectToolItem = [](int32_t, int32_t, int32_t) {};
    ui.encodeJpeg = &encodeJpegThroughHost;
    ui.freeJpeg = &freeJpegThroughHost;
    ui.rawEntryIndex = &rawIndexThroughHost;
    ui.dngEntryIndex = &dngIndexThroughHost;
    ui.tempFolder = &uiTempFolder;
    ui.scrollBar = [](void*, int32_t, int32_t, int32_t) { return int32_t(0); };
    ui.setViewCursor = [](void*, int32_t) {};
    installHeadlessEffectEntries(ui);
    ui.chooseHotspotBitmap = &cancelChooser;
    ui.chooseGraphicFile = &cancelChooser;
    ui.relocateMissingImage = &cancelRelocation;
    ui.logMessage = &discardLogMessage;
    ui.zoomIn = &doNothing;
    ui.zoomOut = &doNothing;
    ui.askHdrMode = [] { return int32_t(1); };
    UiProgressCallbacks& progress = coreUiCallbacks.progress;
    progress.beginProgress = [](int32_t) {};
    progress.endProgress = &doNothing;
    progress.resetProgress = &doNothing;
    progress.setProgressStatus = [](const wchar_t*) {};
    progress.setProgressFraction = [](double) {};
    progress.isCancelled = [] { return false; };
    progress.setProgressVisible = [](int32_t visible) { progressVisible = visible != 0; };
    progress.isProgressVisible = [] { return progressVisible; };
    progress.clearCancel = [] {};
    progress.errorOverProgress = [](const wchar_t* text, const wchar_t* title) {
        logBoxLine(text ? text : L"", title ? title : L"");
        return int32_t(0);
    };
    coreUiCallbacks.appSettings = &vdr::appSettings;
    uiCallbacks = &coreUiCallbacks;
}

void installHeadlessEffectEntries(UiInterfaceCallbacks& ui)
{
    ui.effectInfo = [](int64_t, EffectInfoRecord*) { return false; };
    ui.effectActionForKey = [](int32_t) { return int32_t(0); };
    ui.effectCommand = [](const EffectInfoRecord*) {};
}

void uiProgressFraction(double fraction)
{
    if (uiCallbacks && uiCallbacks->progress.setProgressFraction)
        uiCallbacks->progress.setProgressFraction(fraction);
}

void showCriticalBox(const std::wstring& text, const std::wstring& title)
{
    if (ThreadPool::isControllingThread() && uiCallbacks && uiCallbacks->ui.criticalBox)
        uiCallbacks->ui.criticalBox(text.c_str(), title.c_str());
    else
        logBoxLine(text, title);
}

bool uiIsCancelled()
{
    return uiCallbacks && uiCallbacks->progress.isCancelled && uiCallbacks->progress.isCancelled();
}

void uiProgressStatus(const std::wstring& text)
{
    if (uiCallbacks && uiCallbacks->progress.setProgressStatus)
        uiCallbacks->progress.setProgressStatus(text.c_str());
}

void uiClearCancel()
{
    if (uiCallbacks && uiCallbacks->progress.clearCancel)
        uiCallbacks->progress.clearCancel();
}

void uiResetProgress()
{
    if (uiCallbacks && uiCallbacks->progress.resetProgress)
        uiCallbacks->progress.resetProgress();
}

void uiSetProgressVisible(bool visible)
{
    if (uiCallbacks && uiCallbacks->progress.setProgressVisible)
        uiCallbacks->progress.setProgressVisible(visible ? 1 : 0);
}

bool uiProgressVisible()
{
    return uiCallbacks && uiCallbacks->progress.isProgressVisible && uiCallbacks->progress.isProgressVisible();
}

void uiErrorOverProgress(const std::wstring& text, const std::wstring& title)
{
    if (uiCallbacks && uiCallbacks->progress.errorOverProgress)
        uiCallbacks->progress.errorOverProgress(text.c_str(), title.c_str());
    else
        logBoxLine(text, title);
}

int uiQuestionBox(const std::wstring& text, const std::wstring& title)
{
    if (ThreadPool::isControllingThread() && uiCallbacks && uiCallbacks->ui.questionBox)
        return uiCallbacks->ui.questionBox(text.c_str(), title.c_str());
    logBoxLine(text, title);
    return kQuestionNo;
}

int32_t uiAskHdrMode()
{
    if (!uiCallbacks || !uiCallbacks->ui.askHdrMode)
        return 1;
    const bool visible = uiProgressVisible();
    uiSetProgressVisible(false);
    const int32_t answer = uiCallbacks->ui.askHdrMode();
    uiSetProgressVisible(visible);
    return answer;
}

void uiRefreshThumbnails()
{
    if (uiCallbacks && uiCallbacks->ui.refreshThumbnails)
        uiCallbacks->ui.refreshThumbnails();
}

void uiRefreshDocument()
{
    if (uiCallbacks && uiCallbacks->ui.refreshDocument)
        uiCallbacks->ui.refreshDocument();
}

void uiUpdateMainWindow()
{
    if (uiCallbacks && uiCallbacks->ui.updateMainWindow)
        uiCallbacks->ui.updateMainWindow();
}

std::wstring uiTempFolder()
{
    {
        std::lock_guard<std::mutex> lock(tempFolderMutex);
        if (!tempFolderSet.empty())
            return tempFolderSet;
    }
    std::wstring folder = platform::userTempFolder();
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder;
}

void setUiTempFolder(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(tempFolderMutex);
    tempFolderSet = folder;
    if (!tempFolderSet.empty() && tempFolderSet.back() != L'/')
        tempFolderSet += L'/';
}

int32_t uiRawEntryIndex()
{
    return uiCallbacks && uiCallbacks->ui.rawEntryIndex ? uiCallbacks->ui.rawEntryIndex() : rawIndexThroughHost();
}

int32_t uiDngEntryIndex()
{
    return uiCallbacks && uiCallbacks->ui.dngEntryIndex ? uiCallbacks->ui.dngEntryIndex() : dngIndexThroughHost();
}

int64_t uiProcessId()
{
    if (uiCallbacks && uiCallbacks->appSettings && uiCallbacks->appSettings->processId != 0)
        return uiCallbacks->appSettings->processId;
    return int64_t(platform::processId());
}

} // namespace vdr
