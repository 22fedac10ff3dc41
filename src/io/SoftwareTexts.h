#pragma once

// The texts that name the program in the files it writes: handed to the
// image plug-ins for the Software tag and written into carried-over Exif
// blocks. The short text serves Software fields too small for the full one.

#include "app/Version.h"

namespace vdr {

// Product, version and edition, as the about box names the version.
inline constexpr const char* kSoftwareText = "Korvane " KORVANE_VERSION_TEXT " Studio Edition";
inline constexpr const char* kShortSoftwareText = "Korvane " KORVANE_MAJOR_VERSION_TEXT " Studio";

} // namespace vdr
