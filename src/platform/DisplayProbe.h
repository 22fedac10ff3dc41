#pragma once

// Whether the X display a window would be shown on can be opened: a run
// that needs no window asks before the toolkit starts, which ends the
// process when the display it was given does not answer.

namespace vdr::platform {

// True when the named X display (DISPLAY's form, ":0", "host:1.0") accepts
// a connection; false for a null or empty name and for one that does not.
// The connection is closed again at once.
bool xDisplayOpens(const char* name);

} // namespace vdr::platform
