#pragma once

// Exif between files and the program's Exif record: decoded tags through the
// set-tag callback plus the raw block; on writing, the carried raw block or
// one built from the record's tags.

#include "io/PluginProtocol.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vdr::pio {

// tiff: TIFF data from its byte-order mark.
void deliverExif(PluginParamBlock& block, const uint8_t* tiff, size_t size);
// Sets the orientation of the first directory to 1 (the written image is
// upright); false when the data is not TIFF.
bool patchOrientationToUpright(uint8_t* tiff, size_t size);
// Skips an "Exif\0\0" header (and the odd "Exif\0\xff" variant) when present.
const uint8_t* skipExifHeader(const uint8_t* data, size_t& size);

} // namespace vdr::pio
