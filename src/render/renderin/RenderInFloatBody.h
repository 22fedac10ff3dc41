#pragma once

// The floating-point destinations (RGBA float and RGBA half): their traits
// for the row algorithm of RenderInBody.h, which says how a pixel of each
// type is tested, stored, weighted and blended, and how each source becomes
// one. Included only by the RenderInFloatFrom*.cpp and RenderInHalfFrom*.cpp
// units.
//
// Both destinations take linear light: floating-point samples are corrected
// by gains, vignetting and white balance alone, integer samples through the
// response and output curves and the working colour conversion. Halves are
// stored through the foundation's truncating conversion and never clamped.

#include "render/renderin/RenderInBody.h"

namespace vdr::renderin {

// How a sample of each source becomes a pixel of each floating-point
// destination: the correction operations of the three correcting weight
// groups, and the plain conversion of uncorrected kernels.
template <class Dest, class Src>
struct ToFloating;

// ---------------------------------------------------------------------------
// Destination traits

// A float destination pixel: B, G, R, opacity; an opacity not above 0 is
// empty, and opacities above 1 are marks left by overMaxAlpha.
struct FloatDest {
    using Channel = float;
    static constexpr size_t bytes = 16;
    static constexpr float fadedOut[4] = {1.0f, 1.0f, 1.0f, 0.0f};

    // The fillEmpty gate: only a pixel whose opacity is not above 0 (NaN
    // included) is rendered into.
    static bool occupied(const float* p) { return p[3] > 0.0f; }
    static const float* background(const RenderInContext& c) { return c.backgroundFloat; }
    template <class Src>
    using To = ToFloating<FloatDest, Src>;

    static void fromFloat(const float* v, float* out, const InternalCMS&) { std::memcpy(out, v, bytes); }
    static void linear(const float* p, const InternalCMS&, float* bgr)
    {
        bgr[0] = p[0];
        bgr[1] = p[1];
        bgr[2] = p[2];
    }

    // The comparisons are written as they stand so that NaN opacities take
    // the same branches in every float kernel.
    static void over(const float* s, float* d)
    {
        const float a = s[3];
        if (a <= 0.0f)
            return;
        if (a >= 1.0f) {
            std::memcpy(d, s, bytes);
            return;
        }
        for (int c = 0; c < 3; ++c)
            d[c] = (s[c] - d[c]) * a + d[c];
        if (a > d[3])
            d[3] = a;
    }
    static void blend(int32_t mode, const float* s, float* d)
    {
        switch (mode) {
        case blendFillEmpty:
        case blendReplace:
            std::memcpy(d, s, bytes);
            break;
        case blendAverage:
            if (d[3] <= 0.0f) {
                std::memcpy(d, s, bytes);
            } else {
                for (int c = 0; c < 3; ++c)
                    d[c] = (s[c] + d[c]) * 0.5f;
            }
            break;
        case blendOver:
            over(s, d);
            break;
        case blendFeather: {
            const float a = s[3];
            const float o = d[3];
            if (a <= 0.0f)
                break;
            const float e = a - o;
            if (o <= 0.0f || e >= 0.5f) {
                std::memcpy(d, s, bytes);
            } else if (!(e <= -0.5f)) {
                const float w = e + 0.5f;
                const float k = 1.0f - w;
                for (int c = 0; c < 3; ++c)
                    d[c] = s[c] * w + d[c] * k;
                d[3] = o * k + a * w;
            }
            break;
        }
        case blendOverMaxAlpha: {
            over(s, d);
            // Marks the pixel as merged over, for the tone mapping of float
            // output: the opacity ends above 1 whatever was covered.
            const float marked = s[3] + 1.001f;
            if (marked > d[3])
                d[3] = marked;
            break;
        }
        default:
            break;
        }
    }
};

// A half destination pixel: its opacity is empty by the bit test of
// halfOpacityUsable (signed, zero, infinite or NaN).
struct HalfDest {
    using Channel = half;
    static constexpr size_t bytes = 8;
    static constexpr half fadedOut[4] = {kHalfOne, kHalfOne, kHalfOne, kHalfZero};

    static bool occupied(const half* p) { return halfOpacityUsable(p[3]); }
    static const half* background(const RenderInContext& c) { return c.backgroundHalf; }
    template <class Src>
    using To = ToFloating<HalfDest, Src>;

    static void fromFloat(const float* v, half* out, const InternalCMS&) { floatRgbaToHalf(v, out); }
    // The weights see the colour as stored, at half precision.
    static void linear(const half* p, const InternalCMS&, float* bgr)
    {
        bgr[0] = halfToFloat(p[0]);
        bgr[1] = halfToFloat(p[1]);
        bgr[2] = halfToFloat(p[2]);
    }
    static void blend(int32_t mode, const half* s, half* d)
    {
        switch (mode) {
        case blendFillEmpty:
        case blendReplace:
            std::memcpy(d, s, bytes);
            break;
        case blendAverage:
            averageMergeHalf(s, d);
            break;
        case blendOver:
            blendPixelHalf(s, d);
            break;
        case blendFeather:
            featherMergeHalf(s, d);
            break;
        case blendOverMaxAlpha: {
            blendPixelHalf(s, d);
            const float marked = halfToFloat(s[3]) + 1.001f;
            if (marked > halfToFloat(d[3]))
                floatToHalf(d[3], marked);
            break;
        }
        default:
            break;
        }
    }
};

// ---------------------------------------------------------------------------
// Sample conversions

// Gains, vignetting and white balance of floating-point samples into a
// float pixel; the opacity is the sample's.
inline void gainLinear(const ExposureCorrection& e, float g, const float* in, float* out)
{
    out[0] = (in[0] * g) * e.inverseBlueFactor;
    out[1] = in[1] * g;
    out[2] = (in[2] * g) * e.inverseRedFactor;
    out[3] = in[3];
}


template <>
struct ToFloating<FloatDest, Rgba8Source> {
    using S = PixelRgba8;
    using P = float;
    KORVANE_RENDERIN_CORRECTIONS_(8, Float, , &cms)
    static void uncorrected(const S& s, P* out, const InternalCMS& cms)
    {
        InternalCMS::pixelRgba8ToFloat(&cms, s.c, out);
    }
};

template <>
struct ToFloating<FloatDest, Rgba16Source> {
    using S = PixelRgba16;
    using P = float;
    KORVANE_RENDERIN_CORRECTIONS_(16, Float, , &cms)
    static void uncorrected(const S& s, P* out, const InternalCMS& cms)
    {
        InternalCMS::pixelRgba16ToFloat(&cms, s.c, out);
    }
};

// Float into float has no correction operation: the kernel applies the
// gains itself.
template <>
struct ToFloating<FloatDest, FloatSource> {
    using S = PixelRgbaFloat;
    using P = float;
    static void plain(const ExposureCorrection& e, const S& s, P* out, float radius, const InternalCMS&)
    {
        gainLinear(e, vignettedGain(e, e.inverseExposureGain, radius), s.c, out);
    }
    static void fusion(const ExposureCorrection& e, const S& s, P* out, float radius, const InternalCMS&)
    {
        gainLinear(e, vignettedGain(e, e.fusionGain, radius), s.c, out);
    }
    // The three exposures divide by the vignetting exactly.
    static void bracketed(const ExposureCorrection& e, const S& s, P (*out)[4], float radius, const InternalCMS&)
    {
        float g = e.inverseExposureGain;
        float k = 1.0f;
        if (e.vignettingEnabled)
            k = 1.0f / curveAt(e.vignettingCurve, radius);
        gainLinear(e, g * k, s.c, out[0]);
        gainLinear(e, (g * 0.5f) * k, s.c, out[1]);
        gainLinear(e, (g + g) * k, s.c, out[2]);
    }
    static void uncorrected(const S& s, P* out, const InternalCMS&) { std::memcpy(out, s.c, 16); }
};

template <>
struct ToFloating<FloatDest, HalfSource> {
    using S = PixelRgbaHalf;
    using P = float;
    KORVANE_RENDERIN_CORRECTIONS_(Half, Float, )
    // The halves widened exactly, nothing else.
    static void uncorrected(const S& s, P* out, const InternalCMS&) { halfRgbaToFloat(s.c, out); }
};

template <>
struct ToFloating<HalfDest, Rgba8Source> {
    using S = PixelRgba8;
    using P = half;
    KORVANE_RENDERIN_CORRECTIONS_(8, Half, , &cms)
    static void uncorrected(const S& s, P* out, const InternalCMS& cms)
    {
        InternalCMS::pixelRgba8ToHalf(&cms, s.c, out);
    }
};

template <>
struct ToFloating<HalfDest, Rgba16Source> {
    using S = PixelRgba16;
    using P = half;
    KORVANE_RENDERIN_CORRECTIONS_(16, Half, , &cms)
    static void uncorrected(const S& s, P* out, const InternalCMS& cms)
    {
        InternalCMS::pixelRgba16ToHalf(&cms, s.c, out);
    }
};

template <>
struct ToFloating<HalfDest, FloatSource> {
    using S = PixelRgbaFloat;
    using P = half;
    KORVANE_RENDERIN_CORRECTIONS_(Float, Half, )
    static void uncorrected(const S& s, P* out, const InternalCMS&) { floatRgbaToHalf(s.c, out); }
};

// Half into half without correction is the sample itself, bit for bit.
template <>
struct ToFloating<HalfDest, HalfSource> {
    using S = PixelRgbaHalf;
    using P = half;
    KORVANE_RENDERIN_CORRECTIONS_(Half, Half, )
    static void uncorrected(const S& s, P* out, const InternalCMS&) { std::memcpy(out, s.c, 8); }
};


template <class Src>
using FloatBody = RenderInBody<FloatDest, Src>;
template <class Src>
using HalfBody = RenderInBody<HalfDest, Src>;

} // namespace vdr::renderin
