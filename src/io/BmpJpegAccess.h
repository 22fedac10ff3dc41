#pragma once

// The built-in readers of the program's cache images: BMP (with palette
// support) and JPEG through libjpeg-turbo.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vdr {

class ColorManagement;
class PanoImage;

// Reads the file at `path` into the target's existing rows (the caller sizes
// the image first): as BMP when it begins with "BM", otherwise as JPEG.
// False when the file cannot be opened or read or does not fit the target.
bool readBmpOrJpeg(PanoImage& target, const std::wstring& path, ColorManagement* cm);

// Reads a JPEG file into a 4-byte-per-pixel image of the same size: grey,
// RGB and CMYK files, B, G, R and an opaque fourth byte. The embedded ICC
// profile (APP2 chunks in file order) becomes the image's profile; with a
// ColorManagement the pixels are then converted from it (sRGB without one)
// into the working profile. Any libjpeg error or warning (a damaged or
// truncated file) fails the read.
bool readJpeg(PanoImage& target, const std::wstring& path, ColorManagement* cm);
// The same from memory.
bool readJpegMemory(PanoImage& target, const uint8_t* data, size_t size, ColorManagement* cm);

} // namespace vdr
