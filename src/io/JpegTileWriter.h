#pragma once

// The JPEG file writer of the tiled export: one rectangular region of an
// image, row by row, into a JFIF file at 72 x 72 dots per inch whose one
// marker of its own is the program's mark, a comment naming the software
// with the installation's tile code. Eight members, one per image class (PanoImage, stream
// image) and RGBA pixel type (4, 4096, 0x100000, 0x400000); half and float
// rows are encoded to 8 bits through the converter's output direction, and
// the fourth channel is dropped without blending.
//
// The quality word: bits 0-15 the JPEG quality, bits 16-31 the encoder
// selector (exactly 1 selects the jpegli settings, every other value the
// plain ones).
//
// Each file is written under a temporary name beside it and renamed over it
// only once it is complete, so a failed write (a library error, a full
// disk, a failed allocation) leaves no file of that name behind. Results
// are 1 for a complete file and 0 otherwise; the writers share no state and
// run on many threads at once.

#include <cstdint>
#include <string>

namespace vdr {

class InternalCMS;

template <class Image, int32_t PixelType>
int writeJpegTile(const std::wstring& fileName, int width, int height, uint32_t quality, Image* image, int x,
                  int y, const InternalCMS* cms, bool progressive);

// The jpegli settings: quality min(quality + 3, 100) and no baseline
// forcing; `quality` is the quality alone (bits 0-15 of the word).
template <class Image, int32_t PixelType>
int writeJpegTileJpegli(const std::wstring& fileName, int width, int height, uint32_t quality, Image* image,
                        int x, int y, const InternalCMS* cms, bool progressive);

// The library's message of the calling thread's latest failed tile write
// ("Output file write error --- out of disk space?"), empty when the last
// write succeeded or failed before the library ran; errno keeps the
// system's reason of a failed write.
std::string lastJpegTileFailure();

} // namespace vdr
