#pragma once

// Row conversions between the layouts image files use (grey, grey with
// alpha, RGB, RGBA; 8-bit, 16-bit, half or float samples, alpha as
// opacity) and the program's pixel types (B, G, R, fourth channel; the
// fourth is transparency in 8- and 16-bit pixels and opacity in half and
// float pixels).

#include <cstdint>

namespace vdr::pio {

enum class Sample : uint8_t { U8, U16, F16, F32 };

// Pixel type codes the plug-ins exchange with the program.
inline constexpr int32_t kRgb8 = 1;
inline constexpr int32_t kRgba8 = 4;
inline constexpr int32_t kGrey8 = 256;
inline constexpr int32_t kRgb16 = 1024;
inline constexpr int32_t kRgba16 = 4096;
inline constexpr int32_t kRgba15 = 8192;
inline constexpr int32_t kGrey16 = 0x40000;
inline constexpr int32_t kRgbaHalf = 0x100000;
inline constexpr int32_t kRgbaFloat = 0x400000;
inline constexpr int32_t kMask1Bit = 0x8000000;

// A file row: channels 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA, interleaved,
// native byte order.
struct RowLayout {
    int channels = 4;
    Sample sample = Sample::U8;

    bool hasAlpha() const { return channels == 2 || channels == 4; }
    int bytesPerSample() const { return sample == Sample::U8 ? 1 : sample == Sample::F32 ? 4 : 2; }
    int bytesPerPixel() const { return channels * bytesPerSample(); }
};

// Bytes per pixel of a working type (4, 4096, 8192, half, float); 0 for
// any other code.
int workingTypeBytes(int32_t type);
bool isWorkingType(int32_t type);

// The code that keeps a file's depth when reported as its pixel type:
// 1, 4 or 256 for 8-bit files, 1024, 4096 or 0x40000 for 16-bit files,
// half or float RGBA for floating-point files.
int32_t filePixelType(const RowLayout& layout);

// File row to a row of a working type; a file without alpha gives opaque
// pixels.
void fileRowToPixels(const void* source, const RowLayout& layout, int32_t width, void* destination,
                     int32_t destinationType);
// Row of a working type to a file row; transparency becomes alpha.
void pixelsToFileRow(const void* source, int32_t sourceType, int32_t width, void* destination,
                     const RowLayout& layout);
// Plain conversion between two working types.
void convertPixels(const void* source, int32_t sourceType, int32_t width, void* destination,
                   int32_t destinationType);
// A row of empty pixels of a working type.
void fillEmpty(void* destination, int32_t type, int32_t width);
// Turns the fourth channel of a row of a working type into its complement:
// transparency into opacity and back.
void invertFourthChannel(void* row, int32_t type, int32_t width);

float halfToFloat(uint16_t h);
// Round to nearest even; values beyond the range become infinity.
uint16_t floatToHalf(float f);

} // namespace vdr::pio
