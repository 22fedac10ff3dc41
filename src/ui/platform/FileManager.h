#pragma once

// Shows a file to the user in the desktop's file manager, or opens it with
// the program the desktop opens its type with.

#include <string>

namespace vdr::platform {

// Opens the folder that holds the file in the desktop's file manager (the
// file itself is not selected: no desktop offers that portably). No command
// line is built from the path. False when there is no such folder or no
// file manager took it.
bool revealInFileManager(const std::wstring& path);

// Opens an existing file with the desktop's program for its type (xdg-open
// on this platform, through Qt's desktop services). False when the file
// does not exist or the desktop could not be asked.
bool openWithDesktop(const std::wstring& path);

} // namespace vdr::platform
