#pragma once

// The MIME type of a file from Qt's MIME database (the shared MIME-info
// data of the XDG data folders): by name and, where the name leaves it open,
// by content. The type the default-application lookup asks for.

#include <string>

namespace vdr::platform {

// "application/pdf"; empty for an empty path.
std::string fileMimeType(const std::wstring& path);

} // namespace vdr::platform
