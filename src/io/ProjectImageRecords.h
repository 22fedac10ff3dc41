#pragma once

// Two small per-document records of the project body: the image centres
// (the three values that open each image's camera geometry: circle centre
// x and y and the circle diameter) and the two web viewer blocks, each a
// whole block whose first int32 is its length, or the int32 0 for none.

#include <cstdint>
#include <istream>
#include <ostream>

namespace vdr {

class InputImages;
class PanoramaOptions;

// For images 0 to n - 1, stopping at the first missing image.
bool writeImageCentres(std::ostream& out, const InputImages& images, int32_t n);
// Reads them back into the same fields; false for a record cut short (the
// values read so far stay).
bool readImageCentres(std::istream& in, InputImages& images, int32_t n);

// viewerSettings, then viewerStartView. A held block shorter than its length
// word is stored as none; the length word written is the block's size.
bool writeViewerBlocks(std::ostream& out, const PanoramaOptions& options);
// Both blocks become none, then each is read: a length of 4 or more makes a
// block of that many bytes, any smaller length leaves none (only the length
// is consumed). False for a block cut short or a length beyond the bytes
// left, checked before anything is allocated.
bool readViewerBlocks(std::istream& in, PanoramaOptions& options);

} // namespace vdr
