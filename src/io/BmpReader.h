#pragma once

// The reader of the uncompressed 32-, 64- and 128-bit BMP files that
// BmpWriter makes.

#include <string>

namespace vdr {

class tbaseImageData;

// Reads the rows of the file into the image's existing storage: the file's
// first row into the image's last row and so on upwards, pixels copied
// unchanged. False (the rows then hold whatever was read) when the file
// cannot be opened, does not start with "BM" and an info header of 40 bytes,
// its width, height or bit count do not match the image, its data offset is
// not inside the file, or the file ends early.
bool readBmp(tbaseImageData& image, const std::wstring& path);

} // namespace vdr
