#pragma once

// Fills the core-to-GUI callback table: the core's defaults first, then the
// entries the user interface answers itself.

namespace vdr {

// Points uiCallbacks at the filled table. On the GUI thread, before the
// pools start.
void installUiCallbacks();

} // namespace vdr
