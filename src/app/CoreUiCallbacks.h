#pragma once

// The table through which the core reaches the user interface. The core never
// calls GUI code directly: it calls these entries, which the application fills
// once at start-up before any core code runs. Only the entries the core uses
// so far are declared; the application adds its own in the same groups and
// order.

#include <cstdint>
#include <functional>
#include <string>

namespace vdr {

// Memory that image plug-ins allocate and hand to the core goes back through
// these (sizes are 32-bit as the plug-in interface fixes them).
using MemAllocateFn = void* (*)(uint32_t size);
using MemReallocateFn = void* (*)(void* block, uint32_t size);
using MemReleaseFn = void (*)(void* block);
// A job-log line: the text (valid during the call) and the mode (0 from the
// GUI thread, 1 from any thread).
using LogMessageFn = void (*)(const char* text, int32_t mode);
// Asks the user for the folder that now holds a file a project refers to
// (the path looked for); an empty folder means the user gave none.
using RelocateMissingImageFn = void (*)(const std::wstring& path, std::wstring& folder);

// The interface group: entries that act on windows and views. A record of its
// own so that it can be saved and restored as a whole.
struct UiInterfaceCallbacks {
    RelocateMissingImageFn relocateMissingImage = nullptr;
    LogMessageFn logMessage = nullptr;
};

// The progress group. A batch run replaces it for its duration and writes the
// saved copy back, so it too is a record of its own.
struct UiProgressCallbacks {
    // Shows progress as a fraction of 1; negative means "unknown".
    std::function<void(double)> setProgressFraction;
    // The user's cancel request.
    std::function<bool()> isCancelled;
};

struct CoreUiCallbacks {
    MemAllocateFn memAllocate = nullptr;
    MemReallocateFn memReallocate = nullptr;
    MemReleaseFn memRelease = nullptr;
    UiInterfaceCallbacks ui;
    UiProgressCallbacks progress;
};

// The one instance, and the pointer the core calls through (null until the
// table is filled).
extern CoreUiCallbacks coreUiCallbacks;
extern CoreUiCallbacks* uiCallbacks;

// Fills every entry the core uses with its default (the log and the progress
// display do nothing, nothing is ever cancelled, memory comes from the C
// allocator) and points uiCallbacks at the table. The application replaces
// entries with its GUI functions afterwards. Call on the GUI thread before the
// pools start.
void installCoreUiCallbacks();

// The core's progress and cancel calls. Safe before the table is filled
// (they do nothing, and nothing is cancelled).
void uiProgressFraction(double fraction);
bool uiIsCancelled();

} // namespace vdr
