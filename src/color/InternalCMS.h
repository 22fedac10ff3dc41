#pragma once

// The system's own colour conversion between the encoded values of 8- and
// 16-bit pixels in one of the built-in colour spaces and the linear working
// RGB of half and float pixels (linear light, primaries and white of
// "ACEScg"). Each direction is a 3 x 3 matrix plus look-up tables, so the
// per-pixel converters need no power function: decoding is a table look-up
// (two and a linear interpolation for 16-bit input), encoding is a
// conversion to half whose 16 bits index a 65,536-entry table.

#include "image/PixelTypes.h"

#include <cstdint>
#include <type_traits>

namespace vdr {

// 3 x 3 single-precision matrix stored by rows; m[row][column] acts on the
// column vector (R, G, B) or (X, Y, Z).
struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// Sets m to the identity and returns it.
Matrix3& identityMatrix3(Matrix3& m);
// out = inverse of in, or the identity when |det| is not at least 0.00001.
// in and out may be the same object.
Matrix3& invertMatrix3(const Matrix3& in, Matrix3& out);
// out = left x right; out may share storage with either factor.
Matrix3& multiplyMatrix3(const Matrix3& left, Matrix3& out, const Matrix3& right);

// One built-in colour space. Curve kinds follow the parametric curves of
// Little CMS 2: 1 = pure power (g), 4 = power with a linear toe (g, a, b, c,
// d); any other kind is linear.
struct ColorSpaceRecord {
    const char* name = "";
    double white[3] = {};  // x, y, Y
    double red[3] = {};    // x, y, Y
    double green[3] = {};
    double blue[3] = {};
    int32_t curveKind = 0;
    double curveParams[7] = {}; // g, a, b, c, d, e, f

    // The record's linear RGB to XYZ matrix and its inverse.
    void rgbToXyzMatrix(Matrix3& rgbToXyz, Matrix3& xyzToRgb) const;
};

inline constexpr int kBuiltinColorSpaceCount = 11;
inline constexpr int kWorkingColorSpace = 5; // "ACEScg"

// The built-in colour spaces; constant data, complete before main runs.
extern const ColorSpaceRecord builtinColorSpaces[kBuiltinColorSpaceCount];

// One direction of a conversion. About 200 KiB: keep objects of this size
// (and InternalCMS) off the stack.
struct CmsDirection {
    // Row-major 4 x 4, each row one four-lane vector; the upper-left 3 x 3
    // maps linear source (R, G, B) to linear target RGB.
    alignas(16) float matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    uint8_t encode8[65536] = {};    // by half bits: target-encoded 8-bit value
    uint16_t encode16[65536] = {};  // by half bits: target-encoded 16-bit value
    float decode8[256] = {};        // source-encoded 8-bit value to linear, clamped to [0, 1]
    float decode8Raw[256] = {};     // the same, not clamped
    bool identity = false;          // same space: the converters skip the matrix
};

// A plain value: copying it copies every table. No lock: it must not be
// rebuilt while a conversion reads it.
class InternalCMS {
public:
    int32_t colorSpace = 0;   // index into builtinColorSpaces
    CmsDirection toWorking;   // colorSpace -> working
    CmsDirection fromWorking; // working -> colorSpace

    // Builds both directions for sRGB.
    InternalCMS();

    // Selects a built-in space and sets both directions, even for the
    // index already selected. An index outside the table selects sRGB.
    void selectColorSpace(int32_t index);

    static void buildDirection(CmsDirection& direction, const ColorSpaceRecord& source,
                               const ColorSpaceRecord& target);
    // Linear Bradford adaptation of XYZ from one white (X, Y, Z) to another.
    static void adaptationMatrix(Matrix3& out, const double sourceWhite[3], const double targetWhite[3]);

    // ---- Colour-managed converters. Each takes the InternalCMS first (the
    // context of the three-argument converter shape), then raw pixel
    // addresses; reentrant, read-only on the InternalCMS.

    // Decoding, encoded to linear working RGB. Three-value helpers take
    // (and give) B, G, R in memory order.
    static void rgb16ToLinear(const InternalCMS* cms, const uint16_t* in, float* out);
    static void rgb16ToLinearHalf(const InternalCMS* cms, const uint16_t* in, half* out);
    // Encoded floats in [0, 1) are decoded by interpolating the raw table;
    // other values (negative, 1 and above, NaN) pass unchanged.
    static void transformRgbFloat(const InternalCMS* cms, const float* in, float* out);
    static void pixelRgba8ToFloat(const InternalCMS* cms, const void* src, void* dst);
    static void pixelRgba8ToHalf(const InternalCMS* cms, const void* src, void* dst);
    static void pixelRgba16ToFloat(const InternalCMS* cms, const void* src, void* dst);
    static void pixelRgba16ToHalf(const InternalCMS* cms, const void* src, void* dst);
    static void pixelRgba15ToFloat(const InternalCMS* cms, const void* src, void* dst);
    static void pixelRgba15ToHalf(const InternalCMS* cms, const void* src, void* dst);

    // Encoding, linear working RGB to encoded.
    static void pixelHalfToRgba8(const InternalCMS* cms, const void* src, void* dst);
    static void pixelFloatToRgba8(const InternalCMS* cms, const void* src, void* dst);
    static void pixelHalfToRgba16(const InternalCMS* cms, const void* src, void* dst);
    static void pixelFloatToRgba16(const InternalCMS* cms, const void* src, void* dst);
    // Three channels only: no fourth channel read or written.
    static void pixelFloatToRgb8(const InternalCMS* cms, const void* src, void* dst);
    static void pixelFloatToRgb16(const InternalCMS* cms, const void* src, void* dst);

    // Display transfer of half view buffers: source pixels first .. first +
    // count - 1 to destination pixels 0 .. count - 1 (4 bytes each: B, G, R
    // written, the fourth byte left unchanged).
    static void rowHalfToRgb8(const InternalCMS* cms, const void* halfRow, void* out, int32_t first, int32_t count);

    // Converts pixels start <= i < end between the working types (and to
    // type 1). Unknown source or destination types convert nothing; with
    // setOpaque the destination's fourth channels of the range are made
    // opaque afterwards, even when nothing was converted.
    static void convertRow(const InternalCMS* cms, const void* src, int32_t srcType, void* dst, int32_t dstType,
                           int32_t start, int32_t end, bool setOpaque);
};

static_assert(std::is_trivially_copyable_v<CmsDirection> && std::is_trivially_copyable_v<InternalCMS>);

// The process-wide sRGB converter for every conversion outside a panorama's
// colour management. Built on first use, so it is valid during any other
// unit's start-up; later rebuilds happen only on the GUI thread before the
// pools start.
InternalCMS& globalCMS();

// Stand-alone sRGB directions of the global converters below (sRGB to
// working and working to sRGB), built on first use.
CmsDirection& srgbToWorking();
CmsDirection& workingToSrgb();

// Builds the global converter and the stand-alone directions now (start-up,
// GUI thread), so that no rendering loop pays for their first use.
void initBuiltinColorConverters();

// Global sRGB converters.
// Three bytes B, G, R to three halves; a fourth channel is not written.
void pixelRgb8ToHalfGlobal(const void* src, void* dst);
void pixelHalfToRgba8Global(const void* src, void* dst);
void pixelFloatToRgba8Global(const void* src, void* dst);

} // namespace vdr
