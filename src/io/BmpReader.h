#pragma once

// The readers of BMP files: the program's own cache and temporary images
// (24 to 128 bits, the half and float files marked in the first reserved
// word) and, through readBmpOrJpeg, ordinary paletted files (1, 4 and 8 bits,
// uncompressed or run-length encoded) and 16-bit 5-5-5 files.
//
// The caller allocates the target from the stored size and pixel type. A
// file that does not fit it (width, height, bytes per pixel of its depth,
// half or float flag) is refused, and so is one whose rows end early: the
// target then holds no pixel of the caller's earlier memory, but also no
// complete image.

#include <cstdint>
#include <string>

namespace vdr {

class tbaseImageData;

// The 40-byte information header and the fields of the file header the
// readers use.
struct BmpInfoHeader {
    uint32_t dataOffset = 0;
    uint16_t floatFlag = 0; // first reserved word of the file header
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
};

// A source of file bytes: the open file, or memory for tests and fuzzing.
class BmpByteSource {
public:
    virtual ~BmpByteSource() = default;
    // Reads exactly n bytes; false at the end of the data or on an error.
    virtual bool read(void* buffer, size_t n) = 0;
    // Moves to an absolute offset; false when that is impossible.
    virtual bool seek(uint64_t offset) = 0;
};

// Reads a file without palette: depths 16 to 128 (8 or less is refused).
bool readBmp(tbaseImageData& image, const std::wstring& path);
// Reads a file of any depth the readers decode, paletted ones included.
bool readBmpWithPalette(tbaseImageData& image, const std::wstring& path);
// The same over any byte source; `palettes` allows depths 1, 4 and 8.
bool readBmpFrom(tbaseImageData& image, BmpByteSource& source, bool palettes);

// Decodes the pixel rows at the source's position into the image (file row
// 0 into the image's last row). palette: 256 entries of B, G, R, reserved,
// or null (depths of 8 or less are then refused).
bool decodeBmpRows(tbaseImageData& image, BmpByteSource& source, const BmpInfoHeader& info, uint64_t rowSize,
                   const uint8_t* palette);

// Bytes per pixel of the images a depth reads into: 4 for 1 to 32 bits, 8
// for 48 and 64, 16 for 128; 0 for depths the readers do not decode.
int32_t bmpTargetBytesPerPixel(uint32_t bitsPerPixel);

} // namespace vdr
