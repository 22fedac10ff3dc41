#pragma once

// The texts that name the program in the files it writes: handed to the
// image plug-ins for the Software tag and written into carried-over Exif
// blocks. The short text serves Software fields too small for the full one.

namespace vdr {

inline constexpr const char* kSoftwareText = "Korvane 1.0.0 Studio Edition";
inline constexpr const char* kShortSoftwareText = "Korvane 1 Studio";

} // namespace vdr
