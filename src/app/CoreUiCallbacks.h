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
// In-memory JPEG of 4-byte pixels through the image plug-ins: the encoded
// bytes (owned by the plug-in, their count through size) or null, and their
// release.
using EncodeJpegFn = void* (*)(void* pixels, int32_t width, int32_t height, int32_t* size);
using FreeJpegFn = int64_t (*)(void* bytes);

struct UiInterfaceCallbacks {
    // A critical message box over the main window (button Ok); the button
    // pressed. GUI thread only.
    std::function<int(const wchar_t* text, const wchar_t* title)> criticalBox;
    EncodeJpegFn encodeJpeg = nullptr;
    FreeJpegFn freeJpeg = nullptr;
    RelocateMissingImageFn relocateMissingImage = nullptr;
    LogMessageFn logMessage = nullptr;
};

// The progress group. A batch run replaces it for its duration and writes the
// saved copy back, so it too is a record of its own.
struct UiProgressCallbacks {
    // Opens the shared progress window (cancellable when not 0), and closes it.
    void (*beginProgress)(int32_t cancellable) = nullptr;
    void (*endProgress)() = nullptr;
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
// allocator, a critical box becomes a job-log line, the JPEG pair goes
// through the image plug-in host) and points uiCallbacks at the table. The application replaces
// entries with its GUI functions afterwards. Call on the GUI thread before the
// pools start.
void installCoreUiCallbacks();

// The core's progress and cancel calls. Safe before the table is filled
// (they do nothing, and nothing is cancelled).
void uiProgressFraction(double fraction);
// A critical box through the table on the GUI thread; on any other thread,
// or without the entry, the job log gets the title and text instead.
void showCriticalBox(const std::wstring& text, const std::wstring& title);
bool uiIsCancelled();

} // namespace vdr
