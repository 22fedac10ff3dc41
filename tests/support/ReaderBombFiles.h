#pragma once

// Image files whose headers claim billions of pixels, or more than their
// bytes hold, for the readers' tests: each as a hostile sender makes it,
// most of them valid files of their format.

#include <cstdint>
#include <vector>

namespace korvane::test {

using Bytes = std::vector<uint8_t>;

// An RLE8 bitmap of 1,080 bytes (headers, a 256-entry palette, one
// end-of-bitmap code) whatever size it claims.
Bytes runLengthBitmap(uint32_t width, uint32_t height);
// A valid blank 1-bit grey PNG at deflate's highest ratio (437 KB at 60000 x
// 60000), plain or Adam7-interlaced; `depth` other than 1 claims the same
// data at that depth.
Bytes blankPng(uint32_t width, uint32_t height, bool interlaced, uint8_t depth = 1);
// A 1-bit tiled TIFF whose every tile offset points at its one 256 x 256
// tile (442 KB of tables at 60000 x 60000, 55,225 tiles).
Bytes sharedTileTiff(uint32_t width, uint32_t height);
// A valid grey JPEG of flat blocks whose scan data are zero bytes: two bits
// a block baseline, one progressive (its DC scan alone).
Bytes flatJpeg(uint16_t width, uint16_t height, bool progressive);
// A 400 x 300 photograph-like JPEG, Huffman- or arithmetic-coded.
Bytes photoJpeg(bool arithmetic);
// The photograph with a frame header that claims width x height.
Bytes claimingJpeg(bool arithmetic, uint16_t width, uint16_t height);
// An OpenEXR header of one zip-compressed half channel that claims width x
// height pixels, followed by 64 bytes of nothing.
Bytes claimingExr(int32_t width, int32_t height);
// An uncompressed 24-bit bitmap that claims width x height pixels and holds
// 100 bytes of them.
Bytes shortBitmap(uint32_t width, uint32_t height);

} // namespace korvane::test
