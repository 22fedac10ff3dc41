#include "app/CoreUiCallbacks.h"

#include "image/BaseImage.h"
#include "image/Helpers.h"
#include "io/ImagePluginHost.h"
#include "platform/FileSystem.h"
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

} // namespace

void installCoreUiCallbacks()
{
    coreUiCallbacks.memAllocate = &vdr::memAllocate;
    coreUiCallbacks.memReallocate = &vdr::memReallocate;
    coreUiCallbacks.memRelease = &vdr::memRelease;
    coreUiCallbacks.ui.criticalBox = [](const wchar_t* text, const wchar_t* title) {
        logBoxLine(text ? text : L"", title ? title : L"");
        return 0;
    };
    coreUiCallbacks.ui.encodeJpeg = &encodeJpegThroughHost;
    coreUiCallbacks.ui.freeJpeg = &freeJpegThroughHost;
    coreUiCallbacks.ui.relocateMissingImage = &cancelRelocation;
    coreUiCallbacks.ui.logMessage = &discardLogMessage;
    coreUiCallbacks.progress.beginProgress = [](int32_t) {};
    coreUiCallbacks.progress.endProgress = [] {};
    coreUiCallbacks.progress.setProgressFraction = [](double) {};
    coreUiCallbacks.progress.isCancelled = [] { return false; };
    uiCallbacks = &coreUiCallbacks;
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

} // namespace vdr
