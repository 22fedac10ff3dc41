#pragma once

// The pixel model every image, row buffer, kernel and converter agrees on:
// pixel type codes and their layouts, the generic pixel ttPixel, the system's
// own binary16 `half`, the plain conversions that need no colour management,
// the per-pixel compositing operations and the 8-bit mix tables.
//
// Memory order of multi-channel pixels is B, G, R, then the fourth channel.
// The fourth channel is transparency in 8- and 16-bit pixels (0 opaque, the
// highest value empty) and opacity in half and float pixels (1 opaque, 0 or
// less empty).

#include "platform/CpuFeatures.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <xmmintrin.h>

// Inline functions of this header are compiled into units of every processor
// level. Each level gets its own inline namespace so that the linker can never
// pick a copy built with higher-level instructions for a lower-level caller.
#if defined(KORVANE_LEVEL_f16c)
#define KORVANE_PIXEL_LEVEL_NS levelF16c
#elif defined(KORVANE_LEVEL_fma)
#define KORVANE_PIXEL_LEVEL_NS levelFma
#elif defined(KORVANE_LEVEL_scalar)
#define KORVANE_PIXEL_LEVEL_NS levelScalar
#else
#define KORVANE_PIXEL_LEVEL_NS levelBase
#endif

namespace vdr {

class InternalCMS;

// Pixel type codes. Each is a single bit so that sets of types are bit masks.
// Codes not named here exist only as entries of the layout table.
enum tPixelType : int32_t {
    kPixelRgb8 = 1,              // B, G, R bytes
    kPixelRgba8 = 4,             // working type
    kPixelGray8 = 256,
    kPixelRgba16 = 4096,         // working type
    kPixelRgba15 = 8192,         // working type: colour 0..32767 in int16, transparency as uint16
    kPixelRgbaHalf = 0x100000,   // working type
    kPixelRgbaFloat = 0x400000,  // working type
    kPixelGrayHalf = 0x2000000,
    kPixelGrayFloat = 0x4000000,
};

// Writes bytes per pixel and channel count of a code; unknown codes give 1, 1.
void pixelTypeLayout(int32_t code, int32_t& bytesPerPixel, int32_t& channels);
// Bytes per pixel of a code; unknown codes give 4.
int32_t pixelTypeBytes(int32_t code);
// True for the seven floating-point codes other than grey half.
bool isFloatPixelType(int32_t code);

// IEEE 754 binary16, kept as its bit pattern. A trivial type: arrays of it
// are not cleared on construction.
struct half {
    uint16_t bits;
    friend constexpr bool operator==(half a, half b) { return a.bits == b.bits; }
};
static_assert(sizeof(half) == 2);

inline constexpr half kHalfZero{0x0000};
inline constexpr half kHalfOne{0x3C00};
inline constexpr half kHalfInfinity{0x7C00};
inline constexpr half kHalfMax{0x7BFF}; // 65504

// The generic pixel. Lowest and Highest are the component range (the range
// of a colour component for the 15-bit type, whose fourth channel is read as
// unsigned 16-bit); Empty is the fourth-channel value of an empty pixel.
template <typename T, int Bytes, int Channels, int32_t Code, int32_t Lowest, int32_t Highest, int32_t Empty>
struct ttPixel {
    using Component = T;
    static constexpr int bytes = Bytes;
    static constexpr int channels = Channels;
    static constexpr int32_t code = Code;
    static constexpr int32_t lowest = Lowest;
    static constexpr int32_t highest = Highest;
    static constexpr int32_t empty = Empty;

    T c[Channels]; // B, G, R, fourth (memory order)

    constexpr T& b() { return c[0]; }
    constexpr T& g() { return c[Channels > 1 ? 1 : 0]; }
    constexpr T& r() { return c[Channels > 2 ? 2 : 0]; }
    constexpr T& a() { return c[Channels - 1]; }
    constexpr const T& b() const { return c[0]; }
    constexpr const T& g() const { return c[Channels > 1 ? 1 : 0]; }
    constexpr const T& r() const { return c[Channels > 2 ? 2 : 0]; }
    constexpr const T& a() const { return c[Channels - 1]; }
};

using PixelRgba8 = ttPixel<uint8_t, 4, 4, kPixelRgba8, 0, 255, 255>;
using PixelRgba16 = ttPixel<uint16_t, 8, 4, kPixelRgba16, 0, 65535, 65535>;
// Empty marker 32767 is nominal: an empty pixel of this type has 65535 (read
// as unsigned) in its fourth channel, like the 16-bit type.
using PixelRgba15 = ttPixel<int16_t, 8, 4, kPixelRgba15, -32768, 32767, 32767>;
using PixelRgbaHalf = ttPixel<half, 8, 4, kPixelRgbaHalf, 0, 1, 0>;
using PixelRgbaFloat = ttPixel<float, 16, 4, kPixelRgbaFloat, 0, 1, 0>;
using PixelGray8 = ttPixel<uint8_t, 1, 1, kPixelGray8, 0, 255, 255>;
using PixelGrayHalf = ttPixel<half, 2, 1, kPixelGrayHalf, 0, 1, 0>;
using PixelGrayFloat = ttPixel<float, 4, 1, kPixelGrayFloat, 0, 1, 0>;

static_assert(sizeof(PixelRgba8) == 4 && sizeof(PixelRgba16) == 8 && sizeof(PixelRgba15) == 8);
static_assert(sizeof(PixelRgbaHalf) == 8 && sizeof(PixelRgbaFloat) == 16);

// Calls f(std::type_identity<P>{}) with the pixel class P that serves an RGBA
// working type (8192 shares the 16-bit class); false, without calling f, for
// every other code, the grey types among them.
template <class F>
bool withRgbaPixelClass(uint32_t code, F&& f)
{
    switch (code) {
    case kPixelRgba8:
        f(std::type_identity<PixelRgba8>{});
        return true;
    case kPixelRgba16:
    case kPixelRgba15:
        f(std::type_identity<PixelRgba16>{});
        return true;
    case kPixelRgbaHalf:
        f(std::type_identity<PixelRgbaHalf>{});
        return true;
    case kPixelRgbaFloat:
        f(std::type_identity<PixelRgbaFloat>{});
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Half conversion tables (constant data, valid before main runs).
namespace halfdetail {
// Exact float value of every half bit pattern.
extern const std::array<float, 65536> halfToFloatTable;
// Indexed by a float's sign and exponent (top nine bits).
extern const std::array<uint16_t, 512> floatToHalfBase;
extern const std::array<uint8_t, 512> floatToHalfShift;
} // namespace halfdetail

// The processor's conversion instructions (rounding toward zero), defined in
// their own unit built for F16C; call only when the processor has F16C. The
// four-lane forms serve the conversions below; the scalar ones are the
// reference for the inline instruction result.
namespace f16c {
uint16_t floatToHalfTruncate(float v);
float halfToFloat(uint16_t h);
void floatRgbaToHalfTruncate(const float* in, uint16_t* out);
void halfRgbaToFloat(const uint16_t* in, float* out);
} // namespace f16c

// 8-bit mix tables: productTable[i][j] = i * j; roundDiv255Table[v] =
// min(255, (v + 127) / 255). A mix (x (255 - w) + y w + 127) / 255 is
// roundDiv255Table[productTable[x][255 - w] + productTable[y][w]].
extern const std::array<std::array<uint16_t, 256>, 256> productTable;
extern const std::array<uint8_t, 65536> roundDiv255Table;

// Start-up hook for the pixel tables. The tables above are constant data and
// valid before it runs; calling it more than once is harmless.
void initLookupTables();

inline namespace KORVANE_PIXEL_LEVEL_NS {

namespace pixeldetail {
inline uint32_t floatBits(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
}
} // namespace pixeldetail

// Table path of the float to half conversion: truncates toward zero, gives
// infinity from 65536 in magnitude up.
inline uint16_t floatToHalfTable(float v)
{
    const uint32_t u = pixeldetail::floatBits(v);
    const uint32_t top = u >> 23; // sign and exponent
    return uint16_t(halfdetail::floatToHalfBase[top] | ((u & 0x007FFFFFu) >> halfdetail::floatToHalfShift[top]));
}

// The result of the F16C instruction with rounding toward zero: the table
// result except that finite values from 65536 up saturate at the largest
// finite half and NaNs come out quiet. Computed inline because an
// out-of-line call per value costs several times the table access; the
// vector forms below use the instruction itself.
inline uint16_t floatToHalfInstructionResult(float v)
{
    const uint32_t u = pixeldetail::floatBits(v);
    const uint32_t exponent = (u >> 23) & 0xFFu;
    if (exponent >= 143) {
        const uint16_t sign = uint16_t((u >> 16) & 0x8000u);
        if (exponent != 255)
            return uint16_t(sign | 0x7BFFu);
        const uint32_t fraction = u & 0x007FFFFFu;
        if (fraction == 0)
            return uint16_t(sign | 0x7C00u);
        return uint16_t(sign | 0x7E00u | (fraction >> 13));
    }
    return floatToHalfTable(v);
}

inline float halfToFloatTable(uint16_t h) { return halfdetail::halfToFloatTable[h]; }

// Exact. The instruction and the table give the same value for every half,
// so the scalar form always reads the table.
inline float halfToFloat(half h) { return halfdetail::halfToFloatTable[h.bits]; }

// Truncates toward zero. The two paths agree on every finite value below
// 65536 in magnitude; above, the table gives infinity and the instruction
// gives the largest finite half.
inline half& floatToHalf(half& dst, float v)
{
    dst.bits = cpuFeatureFlags.f16c ? floatToHalfInstructionResult(v) : floatToHalfTable(v);
    return dst;
}

inline half floatToHalf(float v)
{
    half h;
    return floatToHalf(h, v);
}

// As floatToHalf, but anything not >= 0 (negative, NaN) gives +0.
inline half& clampedFloatToHalf(half& dst, float v)
{
    if (!(v >= 0.0f)) {
        dst.bits = 0;
        return dst;
    }
    return floatToHalf(dst, v);
}

inline half clampedFloatToHalf(float v)
{
    half h;
    return clampedFloatToHalf(h, v);
}

inline void floatRgbToHalf(const float* in, half* out)
{
    floatToHalf(out[0], in[0]);
    floatToHalf(out[1], in[1]);
    floatToHalf(out[2], in[2]);
}

inline void floatRgbaToHalf(const float* in, half* out)
{
    if (cpuFeatureFlags.f16c) {
        f16c::floatRgbaToHalfTruncate(in, reinterpret_cast<uint16_t*>(out));
        return;
    }
    for (int i = 0; i < 4; ++i)
        out[i].bits = floatToHalfTable(in[i]);
}

inline void halfRgbaToFloat(const half* in, float* out)
{
    if (cpuFeatureFlags.f16c) {
        f16c::halfRgbaToFloat(reinterpret_cast<const uint16_t*>(in), out);
        return;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = halfdetail::halfToFloatTable[in[i].bits];
}

inline __m128 halfRgbaToFloatVector(const half* in)
{
    alignas(16) float f[4];
    halfRgbaToFloat(in, f);
    return _mm_load_ps(f);
}

// ---------------------------------------------------------------------------
// Plain per-pixel converters. The two-argument shape takes (source,
// destination); the three-argument shape takes a context first and ignores
// it, so that plain converters fit the templates that take the colour-managed
// converters (whose context is their InternalCMS). All arithmetic is single
// precision; scalings use reciprocal constants.

namespace pixeldetail {
inline constexpr float c255 = 1.0f / 255.0f;
inline constexpr float c65535 = 1.0f / 65535.0f;
inline constexpr float c65280 = 1.0f / 65280.0f;

inline float clamp01(float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; } // NaN gives 0

inline uint16_t load16(const void* p, int i)
{
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + 2 * i, 2);
    return v;
}
inline void store16(void* p, int i, uint16_t v) { std::memcpy(static_cast<uint8_t*>(p) + 2 * i, &v, 2); }
inline float loadF(const void* p, int i)
{
    float v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + 4 * i, 4);
    return v;
}
inline void storeF(void* p, int i, float v) { std::memcpy(static_cast<uint8_t*>(p) + 4 * i, &v, 4); }
} // namespace pixeldetail

// Opacity to transparency. Any pixel with coverage stays below the empty
// value (254, 65279), so coverage is never lost to rounding.
inline uint8_t opacityToTransparency8(float o)
{
    if (!(o > 0.0f))
        return 255;
    if (o >= 1.0f)
        return 0;
    return uint8_t(int32_t((1.0f - o) * 254.0f + 0.5f));
}

inline uint16_t opacityToTransparency16(float o)
{
    if (!(o > 0.0f))
        return 65535;
    if (o >= 1.0f)
        return 0;
    return uint16_t(int32_t((1.0f - o) * 65279.0f + 0.5f));
}

inline float transparency8ToOpacity(uint8_t a)
{
    return a == 255 ? 0.0f : float(255 - a) * pixeldetail::c255;
}

// 16-bit transparency on the scale 0..65280: from 65280 up the pixel is empty.
inline float transparency16ToOpacity(uint16_t a)
{
    return a >= 65280 ? 0.0f : float(65280 - a) * pixeldetail::c65280;
}

inline void copyPixelRgba8(const InternalCMS*, const void* src, void* dst) { std::memcpy(dst, src, 4); }
inline void copyPixelRgba16(const InternalCMS*, const void* src, void* dst) { std::memcpy(dst, src, 8); }
inline void copyPixelFloat(const void* src, void* dst) { std::memcpy(dst, src, 16); }
inline void copyPixelFloat(const InternalCMS*, const void* src, void* dst) { std::memcpy(dst, src, 16); }

inline void pixelRgba8ToRgba16(const InternalCMS*, const void* src, void* dst)
{
    const uint8_t* s = static_cast<const uint8_t*>(src);
    for (int i = 0; i < 4; ++i)
        pixeldetail::store16(dst, i, uint16_t(s[i] * 257));
}

inline void pixelRgba16ToRgba8(const void* src, void* dst)
{
    uint8_t* d = static_cast<uint8_t*>(dst);
    for (int i = 0; i < 4; ++i)
        d[i] = uint8_t(pixeldetail::load16(src, i) >> 8);
}
inline void pixelRgba16ToRgba8(const InternalCMS*, const void* src, void* dst) { pixelRgba16ToRgba8(src, dst); }

inline void pixelRgba16ToRgba15(const void* src, void* dst)
{
    for (int i = 0; i < 3; ++i)
        pixeldetail::store16(dst, i, uint16_t(pixeldetail::load16(src, i) >> 1));
    pixeldetail::store16(dst, 3, pixeldetail::load16(src, 3));
}

inline void pixelRgba15ToRgba16(const void* src, void* dst)
{
    for (int i = 0; i < 3; ++i) {
        const int16_t c = int16_t(pixeldetail::load16(src, i));
        pixeldetail::store16(dst, i, c < 0 ? uint16_t(0) : uint16_t(2 * c));
    }
    pixeldetail::store16(dst, 3, pixeldetail::load16(src, 3));
}

inline void pixelHalfToFloat(const void* src, void* dst)
{
    half h[4];
    float f[4];
    std::memcpy(h, src, 8);
    halfRgbaToFloat(h, f);
    std::memcpy(dst, f, 16);
}
inline void pixelHalfToFloat(const InternalCMS*, const void* src, void* dst) { pixelHalfToFloat(src, dst); }

inline void pixelFloatToHalf(const void* src, void* dst)
{
    float f[4];
    half h[4];
    std::memcpy(f, src, 16);
    floatRgbaToHalf(f, h);
    std::memcpy(dst, h, 8);
}
inline void pixelFloatToHalf(const InternalCMS*, const void* src, void* dst) { pixelFloatToHalf(src, dst); }

inline void pixelRgba8ToFloat(const void* src, void* dst)
{
    const uint8_t* s = static_cast<const uint8_t*>(src);
    for (int i = 0; i < 3; ++i)
        pixeldetail::storeF(dst, i, float(s[i]) * pixeldetail::c255);
    pixeldetail::storeF(dst, 3, transparency8ToOpacity(s[3]));
}

inline void pixelFloatToRgba8(const void* src, void* dst)
{
    uint8_t* d = static_cast<uint8_t*>(dst);
    for (int i = 0; i < 3; ++i)
        d[i] = uint8_t(int32_t(pixeldetail::clamp01(pixeldetail::loadF(src, i)) * 255.0f + 0.5f));
    d[3] = opacityToTransparency8(pixeldetail::loadF(src, 3));
}

inline void pixelRgba16ToFloat(const void* src, void* dst)
{
    for (int i = 0; i < 3; ++i)
        pixeldetail::storeF(dst, i, float(pixeldetail::load16(src, i)) * pixeldetail::c65535);
    pixeldetail::storeF(dst, 3, transparency16ToOpacity(pixeldetail::load16(src, 3)));
}

inline void pixelFloatToRgba16(const void* src, void* dst)
{
    for (int i = 0; i < 3; ++i)
        pixeldetail::store16(dst, i,
                             uint16_t(int32_t(pixeldetail::clamp01(pixeldetail::loadF(src, i)) * 65535.0f + 0.5f)));
    pixeldetail::store16(dst, 3, opacityToTransparency16(pixeldetail::loadF(src, 3)));
}

// Writes only the fourth channel of the half pixel at dst.
inline void alphaRgba8ToHalf(const void* src, void* dst)
{
    const uint8_t a = static_cast<const uint8_t*>(src)[3];
    half h{0};
    if (a != 255)
        floatToHalf(h, float(255 - a) * pixeldetail::c255);
    std::memcpy(static_cast<uint8_t*>(dst) + 6, &h, 2);
}

// ---------------------------------------------------------------------------
// Compositing: the source pixel over the destination, in place. The
// destination's own coverage does not weight the colour mix; it keeps the
// larger coverage of the two.

inline void blendPixelRgba8(const void* src, void* dst)
{
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);
    const uint32_t t = s[3];
    if (t == 255)
        return;
    if (t == 0) {
        std::memcpy(d, s, 4);
        return;
    }
    for (int i = 0; i < 3; ++i)
        d[i] = uint8_t((s[i] * (255 - t) + d[i] * t + 127) / 255);
    if (t < d[3])
        d[3] = uint8_t(t);
}

// The weight is the high byte of the source's transparency.
inline void blendPixelRgba16(const void* src, void* dst)
{
    const uint32_t a = pixeldetail::load16(src, 3);
    if (a >= 65280)
        return;
    const uint32_t t = a >> 8;
    if (t == 0) {
        for (int i = 0; i < 3; ++i)
            pixeldetail::store16(dst, i, pixeldetail::load16(src, i));
        pixeldetail::store16(dst, 3, 0);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const uint32_t sc = pixeldetail::load16(src, i);
        const uint32_t dc = pixeldetail::load16(dst, i);
        pixeldetail::store16(dst, i, uint16_t((sc * (255 - t) + dc * t + 127) / 255));
    }
    const uint32_t ta = t * 256;
    if (ta < pixeldetail::load16(dst, 3))
        pixeldetail::store16(dst, 3, uint16_t(ta));
}

inline void blendPixelHalf(const void* src, void* dst)
{
    half s[4], d[4];
    std::memcpy(s, src, 8);
    std::memcpy(d, dst, 8);
    const float o = halfToFloat(s[3]);
    if (!(o > 0.0f))
        return;
    if (o >= 1.0f) {
        std::memcpy(dst, src, 8);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const float dc = halfToFloat(d[i]);
        const float sc = halfToFloat(s[i]);
        floatToHalf(d[i], dc + (sc - dc) * o);
    }
    if (!(halfToFloat(d[3]) >= o))
        floatToHalf(d[3], o);
    std::memcpy(dst, d, 8);
}

} // inline namespace KORVANE_PIXEL_LEVEL_NS

} // namespace vdr
