#pragma once

// The popup value labels pass mouse moves on to the active document's
// view. The widgets library cannot see the main window, so the main window
// installs this lookup (at its first show): it answers the view and its
// viewport of the document window the commands act on, or none.

namespace vdr {

void installDocumentViewLookup();

} // namespace vdr
