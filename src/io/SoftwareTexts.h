#pragma once

// The texts that name the program in the files it writes: handed to the
// image plug-ins for the Software tag and written into carried-over Exif
// blocks. The short text serves Software fields too small for the full one.

#include "app/Version.h"

namespace vdr {

// Product, version and edition, as the about box names the version.
inline constexpr const char* kSoftwareText = "Korvane " KORVANE_VERSION_TEXT " Studio Edition";
inline constexpr const char* kShortSoftwareText = "Korvane " KORVANE_MAJOR_VERSION_TEXT " Studio";
// A bitmap has no text field: its file header's reserved bytes (offsets 6
// to 9) hold these four instead.
inline constexpr char kBmpWriterMark[4] = {'K', 'r', 'v', '1'};
// The image resource of a Photoshop file (in the range left to plug-ins)
// that holds the software text.
inline constexpr unsigned kPsdWriterResource = 4000;
// The identity of the JPEG XL container's "uuid" box that holds the
// software text after it.
inline constexpr unsigned char kJxlWriterUuid[16] = {0x4b, 0x6f, 0x72, 0x76, 0x61, 0x6e, 0x65, 0x2d,
                                                     0x93, 0x1c, 0x4e, 0x0a, 0xb5, 0x27, 0x61, 0x0d};

} // namespace vdr
