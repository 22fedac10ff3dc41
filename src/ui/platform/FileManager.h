#pragma once

// Shows a file to the user in the desktop's file manager.

#include <string>

namespace vdr::platform {

// Opens the folder that holds the file in the desktop's file manager (the
// file itself is not selected: no desktop offers that portably). No command
// line is built from the path. False when there is no such folder or no
// file manager took it.
bool revealInFileManager(const std::wstring& path);

} // namespace vdr::platform
