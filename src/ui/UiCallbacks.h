#pragma once

// Fills the core-to-GUI callback table: the core's defaults first, then the
// entries the user interface answers itself. The functions below are the
// GUI side of those entries (GUI thread only); several share their words
// with the core's calls in vdr, so GUI code names the namespace.

#include <cstdint>

namespace vdr {

// Every entry of the one table, then uiCallbacks pointed at it. The entries
// that need no window keep the core's own (temp folder, JPEG pair, RAW and
// DNG indexes, job log); the effects host puts in the effect entries when
// it binds, so this runs before that and never again. On the GUI thread,
// before the pools start.
void installUiCallbacks();

} // namespace vdr

// The interface group.
void uiCurrentDocumentRefresh();
void uiUpdateMainWindow();
void uiRefreshWorkflowPanel();
void sendPreviewRefreshEvent();
void uiUpdateTitle();
void uiRepaintImportPreview();
int uiCriticalBox(const wchar_t* text, const wchar_t* title);
int uiQuestionBox(const wchar_t* text, const wchar_t* title);
void uiStatusMessage(const wchar_t* text);
void uiUpdateToolNavigation();
bool uiToolPanelVisible();
void uiRefreshImportDialog();
bool uiImportDialogVisible();
void uiToolSelectItem(int32_t item, int32_t flag, int32_t value);
// The window is a document window (MDIChildWin) or null.
int32_t uiScrollBar(void* window, int32_t horizontal, int32_t operation, int32_t value);
void uiSetCursor(void* unused, int32_t shape);
void uiZoomIn();
void uiZoomOut();

// The progress group.
void uiResetProgress();
void uiProgressFraction(double fraction);
bool uiIsCancelled();
void uiSetProgressVisible(int32_t visible);
bool uiProgressVisible();
void uiClearCancel();
// The box over the progress window; without one the text goes to the
// criticalBox entry instead, so a run that replaced it (a batch run, which
// opens no progress window) still gets the error. Answers 0.
int32_t uiErrorOverProgress(const wchar_t* text, const wchar_t* title);
