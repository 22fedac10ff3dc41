#pragma once

// The program's file dialogs.
// Missing: the dialogs themselves (file-dialog work); only the count of
// open dialogs, which the view's drop handling reads, is here so far.

namespace vdr {

// The file dialogs of the program open at this moment: each dialog raises
// it while it is shown and lowers it on every way out. Files dragged onto
// a document's view are refused while it is not 0. GUI thread only.
extern int openFileDialogCount;

} // namespace vdr
