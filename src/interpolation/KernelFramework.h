#pragma once

// The interpolation kernel families, written once and instantiated per
// processor level. Only the level units include this header, each after
// defining KORVANE_KERNEL_NAMESPACE to a namespace of its own: every inline
// function and template instance below is then a symbol of that unit's
// namespace, compiled with that unit's flags, and the linker can never hand
// a lower level a copy built with higher-level instructions.
//
// A kernel is put together from small policies:
//   - weights: taps per axis, first tap offset, per-axis weights, whether the
//     half and float slots work in the square-root domain;
//   - pixel kind: layout, out-of-range pixel, fourth channel;
//   - wrap: x wrapped once at the width or not;
//   - rows: how a row is reached (in-memory row table here; stream images
//     lock and unlock their rows through the same interface);
//   - arithmetic level (Arith): the lane type, fused or separate
//     multiply-add, half conversions, and the rounding of integer results.
//
// The level is fixed by the unit's suffix (KORVANE_LEVEL_f16c, _fma, _sse2,
// _scalar). A unit without suffix is baseline code and may instantiate only
// the level-independent families (skip-empty cubic and nearest neighbour).

#ifndef KORVANE_KERNEL_NAMESPACE
#error "define KORVANE_KERNEL_NAMESPACE before including KernelFramework.h"
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "interpolation/InterpolationKernelTable.h"
#include "interpolation/InterpolationKernels.h"
#include "interpolation/InterpolationTables.h"

#if defined(KORVANE_LEVEL_f16c) || defined(KORVANE_LEVEL_fma)
#include <immintrin.h>
#define KORVANE_KERNEL_UPPER 1
#elif defined(KORVANE_LEVEL_sse2)
#include <emmintrin.h>
#define KORVANE_KERNEL_SSE2 1
#elif defined(KORVANE_LEVEL_scalar)
#define KORVANE_KERNEL_SCALAR 1
#endif

namespace vdr {

namespace KORVANE_KERNEL_NAMESPACE {

// ---------------------------------------------------------------------------
// Pixel kinds

template <PixelKind K>
struct Kind;

template <>
struct Kind<PixelKind::Rgba8> {
    static constexpr int bytes = 4;
    static constexpr int componentBytes = 1;
    static constexpr float highest = 255.0f;
    static const void* outOfRange() { return outOfRangePixelRGBA8; }
};
template <>
struct Kind<PixelKind::Rgba16> {
    static constexpr int bytes = 8;
    static constexpr int componentBytes = 2;
    static constexpr float highest = 65535.0f;
    static const void* outOfRange() { return outOfRangePixelRGBA16; }
};
template <>
struct Kind<PixelKind::Half> {
    static constexpr int bytes = 8;
    static constexpr int componentBytes = 2;
    static const void* outOfRange() { return outOfRangePixelRGBAHalf; }
};
template <>
struct Kind<PixelKind::Float> {
    static constexpr int bytes = 16;
    static constexpr int componentBytes = 4;
    static const void* outOfRange() { return outOfRangePixelRGBAFloat; }
};

template <PixelKind K>
inline void writeOutOfRange(void* out)
{
    std::memcpy(out, Kind<K>::outOfRange(), Kind<K>::bytes);
}

template <PixelKind K>
inline void copyFourthChannel(const uint8_t* pixel, void* out)
{
    constexpr int cb = Kind<K>::componentBytes;
    std::memcpy(static_cast<uint8_t*>(out) + 3 * cb, pixel + 3 * cb, cb);
}

inline uint16_t load16(const uint8_t* p, int i)
{
    uint16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    return v;
}

inline float loadFloat(const uint8_t* p, int i)
{
    float v;
    std::memcpy(&v, p + 4 * i, 4);
    return v;
}

// ---------------------------------------------------------------------------
// Row access

// Rows of an in-memory image, reached through the row table of the
// tbaseImageData that holds the kernel table. Nothing to release.
class ImageRows {
public:
    explicit ImageRows(const InterpolationKernelTable* table)
    {
        const tbaseImageData& image = tImageTransform<tbaseImageData>::imageOf(table);
        rows_ = image.rowTable;
        width_ = image.width;
        height_ = image.height;
    }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const uint8_t* lockRow(int32_t row) const { return rows_[row]; }
    void unlockRow(int32_t) const {}

private:
    uint8_t* const* rows_;
    int32_t width_;
    int32_t height_;
};

// ---------------------------------------------------------------------------
// Shared helpers of the frame

// A column moved by one width when it lies outside [0, w); it may still lie
// outside afterwards (images narrower than the footprint).
inline int32_t wrapColumn(int32_t c, int32_t w)
{
    return c < 0 ? c + w : (c >= w ? c - w : c);
}

// The accept test of every mode but 12: a wrapped kernel first moves an x
// at or beyond the width back by one width (`xr`); the position is covered
// for -1 <= x, y and xr < width, y < height. NaN coordinates are not covered.
template <bool Wrap>
inline bool acceptPosition(double x, double y, int32_t w, int32_t h, double& xr)
{
    const double wd = double(w);
    xr = x;
    if constexpr (Wrap) {
        if (x >= wd)
            xr = x - wd;
    }
    return x >= -1.0 && y >= -1.0 && xr < wd && y < double(h);
}

// The cell of an accepted position: the tap origin (coordinates from -1 up,
// so the truncation is a floor) and the fractions, rounded to single
// precision from the exact double differences.
struct Cell {
    int32_t ix = 0;
    int32_t iy = 0;
    float fx = 0.0f;
    float fy = 0.0f;
};

// The accept test, then the cell of the (wrapped) position; false when the
// position is not covered.
template <bool Wrap>
inline bool locate(double x, double y, int32_t w, int32_t h, Cell& c)
{
    double xr;
    if (!acceptPosition<Wrap>(x, y, w, h, xr))
        return false;
    c.ix = int32_t(xr + 1.0) - 1;
    c.iy = int32_t(y + 1.0) - 1;
    c.fx = float(xr - double(c.ix));
    c.fy = float(y - double(c.iy));
    return true;
}

// The lower levels' integer store: truncation toward zero, saturated to
// [0, highest]; NaN gives 0. One definition for SSE2 and scalar so that the
// two stay bit-identical.
inline int32_t truncateClamp(float c, float highest)
{
    if (!(c > 0.0f))
        return 0;
    if (c >= highest)
        return int32_t(highest);
    return int32_t(c);
}

// The larger of c and +0; NaN and -0 give +0 (as a vector maximum with 0).
inline float clampLow(float c) { return c > 0.0f ? c : 0.0f; }

// Stores three colour lanes by the lower levels' conversion.
template <PixelKind K>
inline void storeLowerLanes(const float* c, void* out)
{
    if constexpr (K == PixelKind::Rgba8) {
        uint8_t* o = static_cast<uint8_t*>(out);
        for (int i = 0; i < 3; ++i)
            o[i] = uint8_t(truncateClamp(c[i], 255.0f));
    } else if constexpr (K == PixelKind::Rgba16) {
        for (int i = 0; i < 3; ++i) {
            const uint16_t v = uint16_t(truncateClamp(c[i], 65535.0f));
            std::memcpy(static_cast<uint8_t*>(out) + 2 * i, &v, 2);
        }
    } else if constexpr (K == PixelKind::Half) {
        for (int i = 0; i < 3; ++i) {
            half h;
            clampedFloatToHalf(h, c[i]);
            std::memcpy(static_cast<uint8_t*>(out) + 2 * i, &h.bits, 2);
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            const float v = clampLow(c[i]);
            std::memcpy(static_cast<uint8_t*>(out) + 4 * i, &v, 4);
        }
    }
}

// ---------------------------------------------------------------------------
// Arithmetic levels

#if defined(KORVANE_KERNEL_UPPER)

// SSE4.1 + FMA: the four channels travel as one vector, every tap is one
// fused multiply-add, integer results round to nearest (ties to even, the
// default rounding mode of cvtps2dq). Half stores use the F16C instruction
// in the F16C unit and the out-of-line table conversion elsewhere.
struct Arith {
    static constexpr bool upper = true;
    static constexpr bool fused = true;
    using V = __m128;

    static V zero() { return _mm_setzero_ps(); }
    static V madd(V acc, V v, float w) { return _mm_fmadd_ps(v, _mm_set1_ps(w), acc); }
    static V scale(V v, float s) { return _mm_mul_ps(v, _mm_set1_ps(s)); }
    static V square(V v) { return _mm_mul_ps(v, v); }
    static V add(V a, V b) { return _mm_add_ps(a, b); }
    static V abs(V v) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }

    // Four weights of one axis by Horner's scheme in t, fused at every step.
    static void horner4(const float* c3, const float* c2, const float* c1, const float* c0, __m128 t,
                        float* out)
    {
        __m128 w = _mm_fmadd_ps(_mm_loadu_ps(c3), t, _mm_loadu_ps(c2));
        w = _mm_fmadd_ps(w, t, _mm_loadu_ps(c1));
        w = _mm_fmadd_ps(w, t, _mm_loadu_ps(c0));
        _mm_storeu_ps(out, w);
    }

    template <PixelKind K, bool Root>
    static V load(const uint8_t* p)
    {
        if constexpr (K == PixelKind::Rgba8) {
            int32_t u;
            std::memcpy(&u, p, 4);
            return _mm_cvtepi32_ps(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(u)));
        } else if constexpr (K == PixelKind::Rgba16) {
            return _mm_cvtepi32_ps(_mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
        } else if constexpr (K == PixelKind::Float) {
            const __m128 v = _mm_loadu_ps(reinterpret_cast<const float*>(p));
            return Root ? _mm_sqrt_ps(v) : v;
        } else if constexpr (Root) {
            const float* t = halfSqrtTable;
            return _mm_set_ps(0.0f, t[load16(p, 2)], t[load16(p, 1)], t[load16(p, 0)]);
        } else {
#if defined(__F16C__)
            const __m128 v = _mm_cvtph_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
            return _mm_blend_ps(v, _mm_setzero_ps(), 8);
#else
            return _mm_set_ps(0.0f, halfToFloat(half{load16(p, 2)}), halfToFloat(half{load16(p, 1)}),
                              halfToFloat(half{load16(p, 0)}));
#endif
        }
    }

    // Clamps at 0 (NaN gives 0) and stores the lanes; the caller then writes
    // the fourth channel.
    template <PixelKind K>
    static void store(V v, void* out)
    {
        v = _mm_max_ps(v, _mm_setzero_ps());
        if constexpr (K == PixelKind::Rgba8) {
            __m128i i = _mm_cvtps_epi32(_mm_min_ps(v, _mm_set1_ps(255.0f)));
            i = _mm_packus_epi32(i, i);
            i = _mm_packus_epi16(i, i);
            const int32_t u = _mm_cvtsi128_si32(i);
            std::memcpy(out, &u, 4);
        } else if constexpr (K == PixelKind::Rgba16) {
            __m128i i = _mm_cvtps_epi32(_mm_min_ps(v, _mm_set1_ps(65535.0f)));
            i = _mm_packus_epi32(i, i);
            _mm_storel_epi64(static_cast<__m128i*>(out), i);
        } else if constexpr (K == PixelKind::Float) {
            _mm_storeu_ps(static_cast<float*>(out), v);
        } else {
#if defined(__F16C__)
            _mm_storel_epi64(static_cast<__m128i*>(out), _mm_cvtps_ph(v, _MM_FROUND_TO_ZERO));
#else
            alignas(16) float c[4];
            _mm_store_ps(c, v);
            for (int i = 0; i < 3; ++i) {
                half h;
                floatToHalf(h, c[i]);
                std::memcpy(static_cast<uint8_t*>(out) + 2 * i, &h.bits, 2);
            }
#endif
        }
    }
};

#elif defined(KORVANE_KERNEL_SSE2)

// SSE2: the four channels as one vector, products and sums rounded one by
// one, the store of the scalar level lane by lane.
struct Arith {
    static constexpr bool upper = false;
    static constexpr bool fused = false;
    using V = __m128;

    static V zero() { return _mm_setzero_ps(); }
    static V madd(V acc, V v, float w) { return _mm_add_ps(acc, _mm_mul_ps(v, _mm_set1_ps(w))); }
    static V scale(V v, float s) { return _mm_mul_ps(v, _mm_set1_ps(s)); }
    static V square(V v) { return _mm_mul_ps(v, v); }
    static V add(V a, V b) { return _mm_add_ps(a, b); }
    static V abs(V v) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }

    template <PixelKind K, bool Root>
    static V load(const uint8_t* p)
    {
        const __m128i zero = _mm_setzero_si128();
        if constexpr (K == PixelKind::Rgba8) {
            int32_t u;
            std::memcpy(&u, p, 4);
            const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(u), zero);
            return _mm_cvtepi32_ps(_mm_unpacklo_epi16(b, zero));
        } else if constexpr (K == PixelKind::Rgba16) {
            const __m128i s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            return _mm_cvtepi32_ps(_mm_unpacklo_epi16(s, zero));
        } else if constexpr (K == PixelKind::Float) {
            const __m128 v = _mm_loadu_ps(reinterpret_cast<const float*>(p));
            return Root ? _mm_sqrt_ps(v) : v;
        } else if constexpr (Root) {
            const float* t = halfToSqrtFloatTable;
            return _mm_set_ps(0.0f, t[load16(p, 2)], t[load16(p, 1)], t[load16(p, 0)]);
        } else {
            return _mm_set_ps(0.0f, halfToFloat(half{load16(p, 2)}), halfToFloat(half{load16(p, 1)}),
                              halfToFloat(half{load16(p, 0)}));
        }
    }

    template <PixelKind K>
    static void store(V v, void* out)
    {
        float c[4];
        _mm_storeu_ps(c, v);
        storeLowerLanes<K>(c, out);
    }
};

#elif defined(KORVANE_KERNEL_SCALAR)

// Scalar: B, G and R one by one in scalar single precision (the unit is
// built without auto-vectorisation), the same operations in the same order
// as the SSE2 level.
struct Arith {
    static constexpr bool upper = false;
    static constexpr bool fused = false;
    struct V {
        float c[3];
    };

    static V zero() { return V{{0.0f, 0.0f, 0.0f}}; }
    static V madd(V acc, V v, float w)
    {
        for (int i = 0; i < 3; ++i)
            acc.c[i] = acc.c[i] + v.c[i] * w;
        return acc;
    }
    static V scale(V v, float s)
    {
        for (int i = 0; i < 3; ++i)
            v.c[i] = v.c[i] * s;
        return v;
    }
    static V square(V v)
    {
        for (int i = 0; i < 3; ++i)
            v.c[i] = v.c[i] * v.c[i];
        return v;
    }
    static V add(V a, V b)
    {
        for (int i = 0; i < 3; ++i)
            a.c[i] = a.c[i] + b.c[i];
        return a;
    }
    static V abs(V v)
    {
        for (int i = 0; i < 3; ++i)
            v.c[i] = __builtin_fabsf(v.c[i]);
        return v;
    }

    template <PixelKind K, bool Root>
    static V load(const uint8_t* p)
    {
        V v;
        for (int i = 0; i < 3; ++i) {
            if constexpr (K == PixelKind::Rgba8)
                v.c[i] = float(p[i]);
            else if constexpr (K == PixelKind::Rgba16)
                v.c[i] = float(load16(p, i));
            else if constexpr (K == PixelKind::Float)
                v.c[i] = Root ? __builtin_sqrtf(loadFloat(p, i)) : loadFloat(p, i);
            else if constexpr (Root)
                v.c[i] = halfToSqrtFloatTable[load16(p, i)];
            else
                v.c[i] = halfToFloat(half{load16(p, i)});
        }
        return v;
    }

    template <PixelKind K>
    static void store(V v, void* out)
    {
        storeLowerLanes<K>(v.c, out);
    }
};

#endif

// ---------------------------------------------------------------------------
// Weights

#if defined(KORVANE_KERNEL_UPPER) || defined(KORVANE_KERNEL_SSE2) || defined(KORVANE_KERNEL_SCALAR)

struct BilinearWeights {
    static constexpr int taps = 2;
    static constexpr int first = 0;
    static constexpr bool rootDomain = false;
    template <class A>
    static const float* weights(float f, float* w)
    {
        w[0] = 1.0f - f;
        w[1] = f;
        return w;
    }
};

// Keys cubic convolution with a = -0.75 (mode 1), -1 (mode 3), -0.5 (mode 4).
template <int Mode>
struct CubicWeights {
    static constexpr int taps = 4;
    static constexpr int first = -1;
    static constexpr bool rootDomain = true;

    // Lanes 0 and 3 carry the outer lobe, lanes 1 and 2 the inner one.
    static constexpr float a = Mode == 1 ? -0.75f : (Mode == 3 ? -1.0f : -0.5f);
    static constexpr float c3[4] = {a, a + 2.0f, a + 2.0f, a};
    static constexpr float c2[4] = {-5.0f * a, -(a + 3.0f), -(a + 3.0f), -5.0f * a};
    static constexpr float c1[4] = {8.0f * a, 0.0f, 0.0f, 8.0f * a};
    static constexpr float c0[4] = {-4.0f * a, 1.0f, 1.0f, -4.0f * a};

    template <class A>
    static const float* weights(float f, float* w)
    {
        if constexpr (A::fused) {
#if defined(KORVANE_KERNEL_UPPER)
            // Distances (f + 1, f, 1 - f, 2 - f) as (f, f, -f, -f) + (1, 0, 1, 2).
            const __m128 d = _mm_add_ps(_mm_set_ps(-f, -f, f, f), _mm_set_ps(2.0f, 1.0f, 0.0f, 1.0f));
            A::horner4(c3, c2, c1, c0, d, w);
#endif
        } else {
            const float d0 = f + 1.0f;
            const float d1 = f;
            const float d2 = 1.0f - f;
            const float d3 = 2.0f - f;
            if constexpr (Mode == 1) {
                auto nearPiece = [](float s) { return ((1.25f * s - 2.25f) * s) * s + 1.0f; };
                auto farPiece = [](float s) { return ((3.75f - 0.75f * s) * s - 6.0f) * s + 3.0f; };
                w[0] = farPiece(d0);
                w[1] = nearPiece(d1);
                w[2] = nearPiece(d2);
                w[3] = farPiece(d3);
            } else if constexpr (Mode == 3) {
                auto farPiece = [](float s) { return 4.0f - ((s - 5.0f) * s + 8.0f) * s; };
                w[0] = farPiece(d0);
                w[1] = ((d1 - 2.0f) * d1) * d1 + 1.0f;
                w[2] = 1.0f - (d0 * d2) * d2;
                w[3] = farPiece(d3);
            } else {
                auto nearPiece = [](float s) { return ((1.5f * s - 2.5f) * s) * s + 1.0f; };
                auto farPiece = [](float s) { return (((s - 5.0f) * s + 8.0f) * s - 4.0f) * (-0.5f); };
                w[0] = farPiece(d0);
                w[1] = nearPiece(d1);
                w[2] = nearPiece(d2);
                w[3] = farPiece(d3);
            }
        }
        return w;
    }
};

// Lanczos of order A from the start-up tables, the fraction taken down to a
// multiple of 1/1024. A fraction that rounded up to 1.0 would index row 1024,
// which no table has: it reads row 1023.
template <int Order>
struct LanczosWeights {
    static constexpr int taps = 2 * Order;
    static constexpr int first = -(Order - 1);
    static constexpr bool rootDomain = true;

    static const float* table()
    {
        if constexpr (Order == 2)
            return lanczos2Weights;
        else if constexpr (Order == 3)
            return lanczos3Weights;
        else if constexpr (Order == 4)
            return lanczos4Weights;
        else
            return lanczos8Weights;
    }

    template <class A>
    static const float* weights(float f, float*)
    {
        int32_t row = int32_t(f * 1024.0f);
        if (row > lanczosRows - 1)
            row = lanczosRows - 1;
        return table() + row * taps;
    }
};

// Nearest single-precision value of p / q: a double quotient rounded once
// more to float, which for these small fractions is the nearest float.
constexpr float frac(double p, double q) { return float(p / q); }

struct Spline16Weights {
    static constexpr int taps = 4;
    static constexpr int first = -1;
    static constexpr bool rootDomain = true;

    static constexpr float c3[4] = {-frac(1, 3), 1.0f, -1.0f, frac(1, 3)};
    static constexpr float c2[4] = {frac(4, 5), -frac(9, 5), frac(6, 5), -frac(1, 5)};
    static constexpr float c1[4] = {-frac(7, 15), -frac(1, 5), frac(4, 5), -frac(2, 15)};
    static constexpr float c0[4] = {0.0f, 1.0f, 0.0f, 0.0f};

    template <class A>
    static const float* weights(float f, float* w)
    {
        if constexpr (A::fused) {
#if defined(KORVANE_KERNEL_UPPER)
            A::horner4(c3, c2, c1, c0, _mm_set1_ps(f), w);
#endif
        } else {
            w[0] = ((frac(4, 5) - f * frac(1, 3)) * f - frac(7, 15)) * f;
            w[1] = ((f - frac(9, 5)) * f - frac(1, 5)) * f + 1.0f;
            w[2] = ((frac(6, 5) - f) * f + frac(4, 5)) * f;
            w[3] = ((f * frac(1, 3) - frac(1, 5)) * f - frac(2, 15)) * f;
        }
        return w;
    }
};

// Spline36 and Spline64: each weight on its own, ((c3 t + c2) t + c1) t,
// plus 1 at the origin tap, every operation rounded (the same at every level).
template <int Taps>
struct SplineWideWeights {
    static constexpr int taps = Taps;
    static constexpr int first = -(Taps / 2 - 1);
    static constexpr bool rootDomain = true;

    struct Poly {
        float c3, c2, c1;
    };
    static constexpr Poly spline36[6] = {
        {frac(1, 11), -frac(45, 209), frac(26, 209)},    {-frac(6, 11), frac(270, 209), -frac(156, 209)},
        {frac(13, 11), -frac(453, 209), -frac(3, 209)},  {-frac(13, 11), frac(288, 209), frac(168, 209)},
        {frac(6, 11), -frac(72, 209), -frac(42, 209)},   {-frac(1, 11), frac(12, 209), frac(7, 209)},
    };
    static constexpr Poly spline64[8] = {
        {-frac(1, 41), frac(168, 2911), -frac(97, 2911)},    {frac(6, 41), -frac(1008, 2911), frac(582, 2911)},
        {-frac(24, 41), frac(4032, 2911), -frac(2328, 2911)}, {frac(49, 41), -frac(6387, 2911), -frac(3, 2911)},
        {-frac(49, 41), frac(4050, 2911), frac(2340, 2911)}, {frac(24, 41), -frac(1080, 2911), -frac(624, 2911)},
        {-frac(6, 41), frac(270, 2911), frac(156, 2911)},    {frac(1, 41), -frac(45, 2911), -frac(26, 2911)},
    };

    template <class A>
    static const float* weights(float f, float* w)
    {
        const Poly* poly = Taps == 6 ? spline36 : spline64;
        for (int k = 0; k < Taps; ++k) {
            float p = poly[k].c3 * f;
            p = (p + poly[k].c2) * f;
            p = (p + poly[k].c1) * f;
            if (k == -first)
                p = p + 1.0f;
            w[k] = p;
        }
        return w;
    }
};

// ---------------------------------------------------------------------------
// The weighted frame (every mode but 2, 12, 101, 102)

template <class W>
struct WeightedMethod {
    template <PixelKind K, bool Wrap, class Rows>
    static void sample(const InterpolationKernelTable* table, double x, double y, void* out)
    {
        using A = Arith;
        constexpr int n = W::taps;
        constexpr bool root = W::rootDomain && (K == PixelKind::Half || K == PixelKind::Float);
        const Rows rows(table);
        const int32_t w = rows.width();
        const int32_t h = rows.height();
        Cell cell;
        if (!locate<Wrap>(x, y, w, h, cell)) {
            writeOutOfRange<K>(out);
            return;
        }
        const auto [ix, iy, fx, fy] = cell;
        float bx[n], by[n];
        const float* wx = W::template weights<A>(fx, bx);
        const float* wy = W::template weights<A>(fy, by);

        typename A::V acc = A::zero();
        float sum = 0.0f;
        const int32_t r0 = iy + W::first;
        const int32_t c0 = ix + W::first;
        if (r0 >= 0 && r0 + n <= h && c0 >= 0 && c0 + n <= w) {
            // The whole footprint lies inside (where wrapping changes no
            // column): the same taps in the same order, without the tests.
            for (int j = 0; j < n; ++j) {
                const uint8_t* p = rows.lockRow(r0 + j) + size_t(c0) * Kind<K>::bytes;
                for (int k = 0; k < n; ++k) {
                    const float weight = wy[j] * wx[k];
                    sum = sum + weight;
                    acc = A::madd(acc, A::template load<K, root>(p + size_t(k) * Kind<K>::bytes), weight);
                }
                rows.unlockRow(r0 + j);
            }
        } else {
            for (int j = 0; j < n; ++j) {
                const int32_t r = r0 + j;
                if (r < 0 || r >= h)
                    continue;
                const uint8_t* row = rows.lockRow(r);
                int32_t c = c0;
                for (int k = 0; k < n; ++k, ++c) {
                    if constexpr (Wrap)
                        c = wrapColumn(c, w);
                    if (c < 0 || c >= w)
                        continue;
                    const float weight = wy[j] * wx[k];
                    sum = sum + weight;
                    acc = A::madd(acc, A::template load<K, root>(row + size_t(c) * Kind<K>::bytes), weight);
                }
                rows.unlockRow(r);
            }
        }

        int32_t nx = fx > 0.5f ? ix + 1 : ix;
        if constexpr (Wrap)
            nx = wrapColumn(nx, w);
        const int32_t ny = fy > 0.5f ? iy + 1 : iy;
        if (!(double(sum) > 0.5001) || nx < 0 || nx >= w || ny < 0 || ny >= h) {
            writeOutOfRange<K>(out);
            return;
        }
        typename A::V v = A::scale(acc, 1.0f / sum);
        if constexpr (root)
            v = A::square(v);
        // The nearest row is taken before anything is written, so that a row
        // access that fails leaves the output untouched.
        const uint8_t* nearestRow = rows.lockRow(ny);
        A::template store<K>(v, out);
        copyFourthChannel<K>(nearestRow + size_t(nx) * Kind<K>::bytes, out);
        rows.unlockRow(ny);
    }
};

// ---------------------------------------------------------------------------
// Edge strength (modes 101 and 102): a derivative across one axis smoothed
// along the other, both operators moved linearly by the fraction; the
// response is |H s| + |V s| with s from the count of taps inside.

struct Edge101 {
    static constexpr int taps = 4;
    static constexpr int first = -1;
    static constexpr float threshold = 9.0f;
    // Smoothing P and difference D of one axis.
    static void sequences(float t, float* p, float* d)
    {
        p[0] = 1.0f - t;
        p[1] = 2.0f - t;
        p[2] = t + 1.0f;
        p[3] = t;
        d[0] = 1.0f - t;
        d[1] = t;
        d[2] = t - 1.0f;
        d[3] = -t;
    }
    static float scaleOf(float n)
    {
        const float r = 1.0f / n;
        return r + r;
    }
};

struct Edge102 {
    static constexpr int taps = 6;
    static constexpr int first = -2;
    static constexpr float threshold = 25.0f;
    static void sequences(float t, float* s, float* e)
    {
        const float t2 = t + t;
        s[0] = 1.0f - t;
        s[1] = 2.0f - t;
        s[2] = 4.0f - t2;
        s[3] = t2 + 2.0f;
        s[4] = t + 1.0f;
        s[5] = t;
        e[0] = t * 3.0f - 3.0f;
        e[1] = t2 - 5.0f;
        e[2] = t * -5.0f;
        e[3] = 5.0f - t * 5.0f;
        e[4] = t2 + 3.0f;
        e[5] = t * 3.0f;
    }
    static float scaleOf(float n) { return 0.2f / n; }
};

template <class E>
struct EdgeMethod {
    template <PixelKind K, bool Wrap, class Rows>
    static void sample(const InterpolationKernelTable* table, double x, double y, void* out)
    {
        using A = Arith;
        constexpr int n = E::taps;
        const Rows rows(table);
        const int32_t w = rows.width();
        const int32_t h = rows.height();
        Cell cell;
        if (!locate<Wrap>(x, y, w, h, cell)) {
            writeOutOfRange<K>(out);
            return;
        }
        const auto [ix, iy, fx, fy] = cell;
        float smoothX[n], diffX[n], smoothY[n], diffY[n];
        E::sequences(fx, smoothX, diffX);
        E::sequences(fy, smoothY, diffY);

        typename A::V hAcc = A::zero();
        typename A::V vAcc = A::zero();
        float count = 0.0f;
        for (int j = 0; j < n; ++j) {
            const int32_t r = iy + E::first + j;
            if (r < 0 || r >= h)
                continue;
            const uint8_t* row = rows.lockRow(r);
            int32_t c = ix + E::first;
            for (int k = 0; k < n; ++k, ++c) {
                if constexpr (Wrap)
                    c = wrapColumn(c, w);
                if (c < 0 || c >= w)
                    continue;
                const typename A::V v = A::template load<K, false>(row + size_t(c) * Kind<K>::bytes);
                count = count + 1.0f;
                hAcc = A::madd(hAcc, v, diffX[k] * smoothY[j]);
                vAcc = A::madd(vAcc, v, smoothX[k] * diffY[j]);
            }
            rows.unlockRow(r);
        }

        int32_t nx = fx > 0.5f ? ix + 1 : ix;
        if constexpr (Wrap)
            nx = wrapColumn(nx, w);
        const int32_t ny = fy > 0.5f ? iy + 1 : iy;
        if (!(count > E::threshold) || nx < 0 || nx >= w || ny < 0 || ny >= h) {
            writeOutOfRange<K>(out);
            return;
        }
        const float s = E::scaleOf(count);
        const typename A::V v = A::add(A::abs(A::scale(hAcc, s)), A::abs(A::scale(vAcc, s)));
        const uint8_t* nearestRow = rows.lockRow(ny);
        A::template store<K>(v, out);
        copyFourthChannel<K>(nearestRow + size_t(nx) * Kind<K>::bytes, out);
        rows.unlockRow(ny);
    }
};

using MethodBilinear = WeightedMethod<BilinearWeights>;
using MethodCubicNormal = WeightedMethod<CubicWeights<1>>;
using MethodCubicSharper = WeightedMethod<CubicWeights<3>>;
using MethodCubicSmoother = WeightedMethod<CubicWeights<4>>;
using MethodLanczos2 = WeightedMethod<LanczosWeights<2>>;
using MethodLanczos3 = WeightedMethod<LanczosWeights<3>>;
using MethodLanczos4 = WeightedMethod<LanczosWeights<4>>;
using MethodLanczos8 = WeightedMethod<LanczosWeights<8>>;
using MethodSpline16 = WeightedMethod<Spline16Weights>;
using MethodSpline36 = WeightedMethod<SplineWideWeights<6>>;
using MethodSpline64 = WeightedMethod<SplineWideWeights<8>>;
using MethodKernel101 = EdgeMethod<Edge101>;
using MethodKernel102 = EdgeMethod<Edge102>;

#endif // a levelled unit

// ---------------------------------------------------------------------------
// Level-independent families, built for the x86-64 baseline: plain single
// precision, no fused multiply-add; half conversions through the out-of-line
// helpers, which choose F16C at run time.

// Nearest neighbour (mode 12): no range test besides the pixel's own.
struct MethodNearest {
    // int(v) toward zero; NaN or a value outside the 32-bit range gives the
    // most negative integer, as the processor's conversion does.
    static int32_t truncateToInt(double v)
    {
        if (!(v > -2147483649.0 && v < 2147483648.0))
            return INT32_MIN;
        return int32_t(v);
    }

    template <PixelKind K, bool Wrap, class Rows>
    static void sample(const InterpolationKernelTable* table, double x, double y, void* out)
    {
        const Rows rows(table);
        const int32_t w = rows.width();
        const int32_t h = rows.height();
        const int32_t iy = truncateToInt(y + 0.5);
        int32_t ix = truncateToInt(x + 0.5);
        if constexpr (Wrap) {
            if (ix >= w)
                ix -= w;
        }
        if (iy < 0 || iy >= h || ix < 0 || ix >= w) {
            writeOutOfRange<K>(out);
            return;
        }
        const uint8_t* row = rows.lockRow(iy);
        std::memcpy(out, row + size_t(ix) * Kind<K>::bytes, Kind<K>::bytes);
        rows.unlockRow(iy);
    }
};

// Cubic a = -0.75 that leaves out empty taps (mode 2) and interpolates all
// four channels; too much left-out weight gives the out-of-range pixel.
struct MethodCubicSkipEmpty {
    static float innerWeight(float d) { return ((1.25f * d - 2.25f) * d) * d + 1.0f; }
    static float outerWeight(float d) { return ((3.75f - 0.75f * d) * d - 6.0f) * d + 3.0f; }

    static void axisWeights(double f, float* w)
    {
        w[0] = outerWeight(float(1.0 + f));
        w[1] = innerWeight(float(f));
        w[2] = innerWeight(float(1.0 - f));
        w[3] = outerWeight(float(2.0 - f));
    }

    // The four channels as floats when the tap is not empty. A tap is empty
    // when its fourth channel marks it so; for half and float a NaN opacity
    // counts as empty too, so that it never reaches composited output.
    template <PixelKind K>
    static bool loadTap(const uint8_t* p, float* v)
    {
        if constexpr (K == PixelKind::Rgba8) {
            if (p[3] == 255)
                return false;
            for (int i = 0; i < 4; ++i)
                v[i] = float(p[i]);
        } else if constexpr (K == PixelKind::Rgba16) {
            if (load16(p, 3) == 65535)
                return false;
            for (int i = 0; i < 4; ++i)
                v[i] = float(load16(p, i));
        } else if constexpr (K == PixelKind::Half) {
            const float a = halfToFloat(half{load16(p, 3)});
            if (a == 0.0f || a != a)
                return false;
            for (int i = 0; i < 3; ++i)
                v[i] = halfToFloat(half{load16(p, i)});
            v[3] = a;
        } else {
            const float a = loadFloat(p, 3);
            if (a == 0.0f || a != a)
                return false;
            for (int i = 0; i < 4; ++i)
                v[i] = loadFloat(p, i);
        }
        return true;
    }

    template <PixelKind K>
    static void store(const float* v, void* out)
    {
        uint8_t* o = static_cast<uint8_t*>(out);
        for (int i = 0; i < 4; ++i) {
            if constexpr (K == PixelKind::Rgba8) {
                o[i] = uint8_t(truncateClamp(v[i], 255.0f));
            } else if constexpr (K == PixelKind::Rgba16) {
                const uint16_t c = uint16_t(truncateClamp(v[i], 65535.0f));
                std::memcpy(o + 2 * i, &c, 2);
            } else if constexpr (K == PixelKind::Half) {
                half c;
                clampedFloatToHalf(c, v[i]);
                std::memcpy(o + 2 * i, &c.bits, 2);
            } else {
                const float c = clampLow(v[i]);
                std::memcpy(o + 4 * i, &c, 4);
            }
        }
    }

    template <PixelKind K, bool Wrap, class Rows>
    static void sample(const InterpolationKernelTable* table, double x, double y, void* out)
    {
        const Rows rows(table);
        const int32_t w = rows.width();
        const int32_t h = rows.height();
        double xr;
        if (!acceptPosition<Wrap>(x, y, w, h, xr)) {
            writeOutOfRange<K>(out);
            return;
        }
        // The cell comes from x itself, also in the wrapped slots: the
        // running column below moves it into the image.
        const int32_t ix = int32_t(x + 4.0) - 4;
        const int32_t iy = int32_t(y + 4.0) - 4;
        float wx[4], wy[4];
        axisWeights(x - ix, wx);
        axisWeights(y - iy, wy);

        float excluded = 0.0f;
        float total[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int j = 0; j < 4; ++j) {
            const int32_t r = iy - 1 + j;
            float rowSum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            const bool rowInside = r >= 0 && r < h;
            const uint8_t* row = rowInside ? rows.lockRow(r) : nullptr;
            int32_t c = ix - 1;
            for (int k = 0; k < 4; ++k, ++c) {
                if constexpr (Wrap)
                    c = wrapColumn(c, w);
                float v[4];
                if (!rowInside || c < 0 || c >= w || !loadTap<K>(row + size_t(c) * Kind<K>::bytes, v)) {
                    excluded = excluded + wx[k] * wy[j];
                    continue;
                }
                for (int i = 0; i < 4; ++i)
                    rowSum[i] = rowSum[i] + wx[k] * v[i];
            }
            if (rowInside)
                rows.unlockRow(r);
            for (int i = 0; i < 4; ++i)
                total[i] = total[i] + wy[j] * rowSum[i];
        }
        if (!(excluded < 0.25f)) {
            writeOutOfRange<K>(out);
            return;
        }
        const float inv = 1.0f / (1.0f - excluded);
        for (int i = 0; i < 4; ++i)
            total[i] = total[i] * inv;
        store<K>(total, out);
    }
};

} // namespace KORVANE_KERNEL_NAMESPACE
} // namespace vdr

// Defines one named kernel of the unit's level; used with the slot lists of
// InterpolationKernels.h.
#define KORVANE_DEFINE_KERNEL(pixelWord, wrapWord, kind, wrapped, method, level)                       \
    void interp##method##pixelWord##wrapWord##level(const InterpolationKernelTable* table, double x,   \
                                                    double y, void* out)                               \
    {                                                                                                  \
        KORVANE_KERNEL_NAMESPACE::Method##method::sample<kind, wrapped, KORVANE_KERNEL_NAMESPACE::ImageRows>( \
            table, x, y, out);                                                                         \
    }
