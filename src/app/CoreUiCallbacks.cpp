#include "app/CoreUiCallbacks.h"

#include "image/BaseImage.h"

namespace vdr {

CoreUiCallbacks coreUiCallbacks;
CoreUiCallbacks* uiCallbacks = nullptr;

namespace {

void discardLogMessage(const char*, int32_t) {}

// Without a user to ask, every relocation counts as cancelled.
void cancelRelocation(const std::wstring&, std::wstring& folder) { folder.clear(); }

} // namespace

void installCoreUiCallbacks()
{
    coreUiCallbacks.memAllocate = &vdr::memAllocate;
    coreUiCallbacks.memReallocate = &vdr::memReallocate;
    coreUiCallbacks.memRelease = &vdr::memRelease;
    coreUiCallbacks.ui.relocateMissingImage = &cancelRelocation;
    coreUiCallbacks.ui.logMessage = &discardLogMessage;
    coreUiCallbacks.progress.setProgressFraction = [](double) {};
    coreUiCallbacks.progress.isCancelled = [] { return false; };
    uiCallbacks = &coreUiCallbacks;
}

void uiProgressFraction(double fraction)
{
    if (uiCallbacks && uiCallbacks->progress.setProgressFraction)
        uiCallbacks->progress.setProgressFraction(fraction);
}

bool uiIsCancelled()
{
    return uiCallbacks && uiCallbacks->progress.isCancelled && uiCallbacks->progress.isCancelled();
}

} // namespace vdr
