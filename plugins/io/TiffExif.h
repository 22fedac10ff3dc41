#pragma once

// Exif in TIFF files: the Exif and GPS directories that libtiff reads and
// writes, exchanged with the plug-ins as Exif TIFF data.

#include "PluginSupport.h"

#include <tiffio.h>

#include <vector>

namespace vdr::pio {

// The current image directory's Exif (camera tags of the image directory,
// the Exif and GPS directories) as TIFF data into meta.exif.
void readTiffExif(TIFF* tif, FileMetadata& meta);
// Before the image directory is written: its camera tags (make, model, ...).
void setTiffImageExif(TIFF* tif, const std::vector<uint8_t>& exif);
// After the image directory is written: the Exif and GPS directories,
// linked from it.
bool writeTiffExifDirectories(TIFF* tif, const std::vector<uint8_t>& exif);

} // namespace vdr::pio
