#pragma once

// What the image classes call of the built-in BMP and JPEG readers. The image
// input/output subsystem owns these functions.

#include <string>

namespace vdr {

class ColorManagement;
class PanoImage;

// Reads the file at `path` into the target's existing rows (the caller sizes
// the image first): as an uncompressed BMP when it begins with "BM",
// otherwise as JPEG. False when the file cannot be opened or read.
bool readBmpOrJpeg(PanoImage& target, const std::wstring& path, ColorManagement* cm);

} // namespace vdr
