#pragma once

// The table through which the core reaches the user interface. The core never
// calls GUI code directly: it calls these entries, which the application fills
// once at start-up before any core code runs. Texts are zero-terminated
// wide strings owned by the caller and read only during the call.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vdr {

struct AppSettings;
struct EffectInfoRecord;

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
// A file chooser: 1 with the path chosen, 0 (and an empty path) when
// cancelled.
using ChooseFileFn = int32_t (*)(std::wstring& path);
// The scroll bars of a document window's canvas: the window (null: none),
// the axis (not 0 horizontal), the operation (0 set position, 1 get
// position, 2 set extent, 3 get extent) and its value; the answer of the
// operation, 0 for a missing window, canvas or bar and an unknown operation.
using ScrollBarFn = int32_t (*)(void* window, int32_t horizontal, int32_t operation, int32_t value);

// The interface group: entries that act on windows and views. A record of its
// own so that it can be saved and restored as a whole.
// In-memory JPEG of 4-byte pixels through the image plug-ins: the encoded
// bytes (owned by the plug-in, their count through size) or null, and their
// release.
using EncodeJpegFn = void* (*)(void* pixels, int32_t width, int32_t height, int32_t* size);
using FreeJpegFn = int64_t (*)(void* bytes);

// The buttons a question box answers with; callers test for Yes.
inline constexpr int kQuestionYes = 0x4000;
inline constexpr int kQuestionNo = 0x10000;

struct UiInterfaceCallbacks {
    // Repaint the current document's view, the main window, and (event 1711)
    // both panorama thumbnails.
    void (*refreshDocument)() = nullptr;
    void (*updateMainWindow)() = nullptr;
    // The main window's workflow panel.
    void (*refreshWorkflowPanel)() = nullptr;
    void (*refreshThumbnails)() = nullptr;
    // The current document window's title, and the preview of the
    // panorama-import dialog.
    void (*refreshTitle)() = nullptr;
    void (*repaintImportPreview)() = nullptr;
    // A critical message box over the main window (button Ok); the button
    // pressed. GUI thread only.
    std::function<int(const wchar_t* text, const wchar_t* title)> criticalBox;
    // A question with Yes and No; the button pressed (kQuestionYes or
    // kQuestionNo). GUI thread only.
    std::function<int(const wchar_t* text, const wchar_t* title)> questionBox;
    // A text in the main window's status bar until the next one.
    void (*statusMessage)(const wchar_t* text) = nullptr;
    // The tool window: its previous/next buttons, whether it is visible, and
    // moving its active panel to an item (image or overlap); the
    // panorama-import dialog's controls.
    void (*updateToolNavigation)() = nullptr;
    bool (*isToolWindowVisible)() = nullptr;
    void (*refreshImportDialog)() = nullptr;
    void (*selectToolItem)(int32_t item, int32_t flag, int32_t value) = nullptr;
    EncodeJpegFn encodeJpeg = nullptr;
    FreeJpegFn freeJpeg = nullptr;
    // Indexes of the image plug-in entries of camera RAW and DNG files (-1
    // without one).
    int32_t (*rawEntryIndex)() = nullptr;
    int32_t (*dngEntryIndex)() = nullptr;
    // The program's temp work folder, ending in "/".
    std::wstring (*tempFolder)() = nullptr;
    ScrollBarFn scrollBar = nullptr;
    // The current document window's cursor by shape code 0 to 21 (any other
    // code changes nothing); the first argument is not used.
    void (*setViewCursor)(void* unused, int32_t shape) = nullptr;
    // The effects host (installed when it binds; without it no record,
    // every action 0, no command): command 32 of the action's effect copied into the 16-byte record; the
    // action of an effect key (0 for none, and the key is entered with 0);
    // command 33 of the effect that owns the record's key.
    std::function<bool(int64_t action, EffectInfoRecord* out)> effectInfo;
    std::function<int32_t(int32_t key)> effectActionForKey;
    std::function<void(const EffectInfoRecord* record)> effectCommand;
    // The hotspot-bitmap and the inserted-graphic choosers.
    ChooseFileFn chooseHotspotBitmap = nullptr;
    ChooseFileFn chooseGraphicFile = nullptr;
    RelocateMissingImageFn relocateMissingImage = nullptr;
    LogMessageFn logMessage = nullptr;
    // The main window's zoom commands.
    void (*zoomIn)() = nullptr;
    void (*zoomOut)() = nullptr;
    // How exposure brackets are merged: 0 no HDR, 1 exposure fusion, 2 HDR
    // with tone mapping.
    int32_t (*askHdrMode)() = nullptr;
    // Whether the panorama-import dialog shows (the horizon tool then
    // describes the imported image's horizon).
    bool (*isImportDialogVisible)() = nullptr;
};

// The progress group. A batch run replaces it for its duration and writes the
// saved copy back, so it too is a record of its own.
struct UiProgressCallbacks {
    // Opens the shared progress window (cancellable when not 0), and closes it.
    void (*beginProgress)(int32_t cancellable) = nullptr;
    void (*endProgress)() = nullptr;
    // Bar to 0 and status text to empty.
    void (*resetProgress)() = nullptr;
    // The status line above the bar.
    std::function<void(const wchar_t* text)> setProgressStatus;
    // Shows progress as a fraction of 1; negative means "unknown".
    std::function<void(double)> setProgressFraction;
    // The user's cancel request.
    std::function<bool()> isCancelled;
    void (*setProgressVisible)(int32_t visible) = nullptr;
    bool (*isProgressVisible)() = nullptr;
    std::function<void()> clearCancel;
    // An error box over the progress window; answers 0.
    int32_t (*errorOverProgress)(const wchar_t* text, const wchar_t* title) = nullptr;
};

struct CoreUiCallbacks {
    MemAllocateFn memAllocate = nullptr;
    MemReallocateFn memReallocate = nullptr;
    MemReleaseFn memRelease = nullptr;
    UiInterfaceCallbacks ui;
    UiProgressCallbacks progress;
    // The settings record; the core reads only its process id from it.
    AppSettings* appSettings = nullptr;

    // The other names of the first and the last memory entry. A size that
    // does not fit the entry's 32 bits fails before the call (null).
    void* allocateMemory(size_t size) const
    {
        return size > UINT32_MAX ? nullptr : memAllocate(uint32_t(size));
    }
    void freeMemory(void* block) const { memRelease(block); }
};

// The one instance, and the pointer the core calls through (null until the
// table is filled).
extern CoreUiCallbacks coreUiCallbacks;
extern CoreUiCallbacks* uiCallbacks;

// Fills every entry the core uses with its default (the log and the progress
// display do nothing, nothing is ever cancelled, memory comes from the C
// allocator, a critical box becomes a job-log line, a question a job-log
// line answered No, the HDR question answers exposure fusion, the JPEG pair
// and the RAW and DNG indexes go through the image plug-in host, the
// window entries do nothing or answer false, 0 or "cancelled") and points
// uiCallbacks at the table. The application replaces
// entries with its GUI functions afterwards. Call on the GUI thread before the
// pools start.
void installCoreUiCallbacks();
// The effect entries without an effects host: no record, every key's
// action 0, no command.
void installHeadlessEffectEntries(UiInterfaceCallbacks& ui);

// The core's calls of the entries. Safe before the table is filled: they do
// nothing, nothing is cancelled, a question answers No, the HDR question
// answers exposure fusion, the indexes are -1.
void uiProgressFraction(double fraction);
void uiProgressStatus(const std::wstring& text);
void uiClearCancel();
void uiResetProgress();
void uiSetProgressVisible(bool visible);
bool uiProgressVisible();
void uiErrorOverProgress(const std::wstring& text, const std::wstring& title);
// A question on the GUI thread; elsewhere, or without the entry, the job log
// gets it and the answer is No.
int uiQuestionBox(const std::wstring& text, const std::wstring& title);
// Asks how brackets merge, hiding the progress window around the question
// and restoring its visibility afterwards.
int32_t uiAskHdrMode();
void uiRefreshThumbnails();
void uiRefreshDocument();
void uiUpdateMainWindow();
// The temp folder the table reports (the one start-up set, else the
// platform's per-user folder), ending in "/".
std::wstring uiTempFolder();
void setUiTempFolder(const std::wstring& folder);
int32_t uiRawEntryIndex();
int32_t uiDngEntryIndex();
// The process id the temporary file names carry (this process's own
// without a settings record).
int64_t uiProcessId();
// A critical box through the table on the GUI thread; on any other thread,
// or without the entry, the job log gets the title and text instead.
void showCriticalBox(const std::wstring& text, const std::wstring& title);
bool uiIsCancelled();

} // namespace vdr
