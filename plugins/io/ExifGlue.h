#pragma once

// Exif between files and the program's Exif record: decoded tags through the
// set-tag callback plus the raw block; on writing, the carried raw block or
// one built from the record's tags.

#include "io/PluginProtocol.h"

#include <libexif/exif-data.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vdr::pio {

// tiff: TIFF data from its byte-order mark.
void deliverExif(PluginParamBlock& block, const uint8_t* tiff, size_t size);
// Sets the orientation of the first directory to 1 (the written image is
// upright); false when the data is not TIFF.
bool patchOrientationToUpright(uint8_t* tiff, size_t size);
// Skips an "Exif\0\0" header (and the odd "Exif\0\xff" variant) when present.
const uint8_t* skipExifHeader(const uint8_t* data, size_t& size);

struct ExifDataFree {
    void operator()(::ExifData* d) const { exif_data_unref(d); }
};
using ExifPtr = std::unique_ptr<::ExifData, ExifDataFree>;

// TIFF data parsed by libexif as it stands (no entries added or fixed).
ExifPtr loadExif(const uint8_t* tiff, size_t size);
// An empty record in Intel byte order.
ExifPtr newExif();
// Appends an entry with its value bytes (in the record's byte order).
void addExifEntry(::ExifData* data, ExifIfd ifd, uint16_t tag, ExifFormat format, unsigned components,
                  const void* bytes);
// The record as TIFF data, without the "Exif" header.
std::vector<uint8_t> saveExif(::ExifData* data);

} // namespace vdr::pio
