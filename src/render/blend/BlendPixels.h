#pragma once

// What every pyramid of the blenders agrees on about its level pixels: the
// three level types and when their pixels are empty, the faint marks of
// filled pixels, the value domain in which half and float levels take and
// add back their differences, the weighted sum an expansion hands to a
// store, and the processor's approximate reciprocal.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <xmmintrin.h>

#include "image/PixelTypes.h"

namespace vdr {

// The weighted sum of an expansion or reduction at one pixel: the
// kernel-weighted channel sums (B, G, R, fourth) and the sum of the weights
// of the taps that were not empty.
struct GPixelF {
    float sum[4];
    float weight;
};
using WeightedPixelSum = GPixelF;

// A weighted sum without weight (0 or NaN) changes nothing.
inline bool noWeight(float weight) { return weight == 0.0f || std::isnan(weight); }

// The SSE reciprocal estimate (relative error at most 1.5 * 2^-12). Its bits
// differ between processor vendors, so nothing may depend on them exactly.
inline float approxReciprocal(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }

// The blend domain: sqrt(sqrt(2v + 0.25) - 0.5), 0 for v <= 0 and NaN. It
// maps 0 to 0 and 1 to 1, grows like sqrt(2v) near 0 and like the fourth root
// of 2v for large values, so differences of bright and dark detail weigh
// alike.
inline float toBlendDomain(float v)
{
    if (!(v > 0.0f))
        return 0.0f;
    return std::sqrt(std::sqrt(2.0f * v + 0.25f) - 0.5f);
}

// Inverse of toBlendDomain for u >= 0; even in u.
inline float fromBlendDomain(float u)
{
    const float q = u * u;
    return (q * 0.5f) * (q + 1.0f);
}

// ---- Empty tests ----------------------------------------------------------

// 16-bit levels (8192, and 4096): transparency 65280 and above is empty.
inline constexpr uint16_t kEmptyTransparency = 65280;
// Marks of pixels that are filled rather than rendered: they count as
// present but weigh next to nothing.
inline constexpr uint16_t kFilledTransparency = 0xFE00;
inline constexpr uint16_t kFilledOpacityHalf = 0x1800; // 2^-9
inline constexpr float kFilledOpacityFloat = 3.0517578125e-5f; // 2^-15

// A half opacity is present when positive, finite and not zero (subnormals
// count).
inline bool halfOpacityPresent(uint16_t bits)
{
    return (bits & 0x8000u) == 0 && (bits & 0x7FFFu) != 0 && (bits & 0x7C00u) != 0x7C00u;
}

inline uint16_t load16(const void* pixel, int channel)
{
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(pixel) + 2 * channel, 2);
    return v;
}
inline void store16(void* pixel, int channel, uint16_t v)
{
    std::memcpy(static_cast<uint8_t*>(pixel) + 2 * channel, &v, 2);
}
inline float loadFloat(const void* pixel, int channel)
{
    float v;
    std::memcpy(&v, static_cast<const uint8_t*>(pixel) + 4 * channel, 4);
    return v;
}
inline void storeFloat(void* pixel, int channel, float v)
{
    std::memcpy(static_cast<uint8_t*>(pixel) + 4 * channel, &v, 4);
}

// Level pixel traits of the three level types: present test, load into four
// floats (colour, then opacity), the empty pixel of row buffers, and size.
struct Level15 {
    static constexpr int32_t code = kPixelRgba15;
    static constexpr int bytes = 8;
    static bool present(const uint8_t* p) { return load16(p, 3) < kEmptyTransparency; }
    // Only the transparency's high byte counts towards the opacity.
    static float opacity(const uint8_t* p)
    {
        return float(65280 - (load16(p, 3) & 0xFF00u)) * (1.0f / 65280.0f);
    }
    static void load(const uint8_t* p, float* v)
    {
        for (int c = 0; c < 3; ++c)
            v[c] = float(int16_t(load16(p, c)));
        v[3] = opacity(p);
    }
    static void fillEmpty(uint8_t* p) { std::memset(p, 0xFF, 8); }
};

struct LevelHalf {
    static constexpr int32_t code = kPixelRgbaHalf;
    static constexpr int bytes = 8;
    static bool present(const uint8_t* p) { return halfOpacityPresent(load16(p, 3)); }
    static void load(const uint8_t* p, float* v)
    {
        half h[4];
        std::memcpy(h, p, 8);
        halfRgbaToFloat(h, v);
    }
    static void fillEmpty(uint8_t* p)
    {
        for (int c = 0; c < 3; ++c)
            store16(p, c, kHalfOne.bits);
        store16(p, 3, 0);
    }
};

struct LevelFloat {
    static constexpr int32_t code = kPixelRgbaFloat;
    static constexpr int bytes = 16;
    static bool present(const uint8_t* p) { return loadFloat(p, 3) > 0.0f; }
    static void load(const uint8_t* p, float* v) { std::memcpy(v, p, 16); }
    static void fillEmpty(uint8_t* p)
    {
        for (int c = 0; c < 3; ++c)
            storeFloat(p, c, 1.0f);
        storeFloat(p, 3, 0.0f);
    }
};

// Calls f(Traits{}) for the level type of `code`; false for any other type.
template <class F>
bool withLevelTraits(uint32_t code, F&& f)
{
    switch (code) {
    case kPixelRgba15:
        f(Level15{});
        return true;
    case kPixelRgbaHalf:
        f(LevelHalf{});
        return true;
    case kPixelRgbaFloat:
        f(LevelFloat{});
        return true;
    default:
        return false;
    }
}

// Fills `count` pixels with the empty pixel of the level type (other types
// are left alone).
void fillEmptyLevelPixels(uint8_t* row, int32_t count, uint32_t pixelType);

// ---- Half-float stores of an expansion ------------------------------------
// They finish one half level pixel from a weighted sum; only B, G and R are
// written, converted with the system's truncating conversion. factor scales
// the stored difference per channel before it is added back.

// pixel_c := T(pixel_c) - T(E_c), E = sum * approxReciprocal(weight).
void normalizeWeightedHalf(half* pixel, const WeightedPixelSum& expanded);
// pixel_c := F(T(E_c) + pixel_c * factor_c).
void normalizeWeightedAddHalf(half* pixel, const WeightedPixelSum& expanded, const float* factor);
// As normalizeWeightedAddHalf after an empty pixel became colour 0 with the
// faint opacity 2^-9, whatever the weight.
void normalizeWeightedAddFillHalf(half* pixel, const WeightedPixelSum& expanded, const float* factor);

} // namespace vdr
