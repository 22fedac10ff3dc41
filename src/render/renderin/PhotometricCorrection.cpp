// The correction of sampled pixels by the image's photometric model: one
// template over source kind, destination kind and variant, instantiated once
// per named operation.

#include <algorithm>
#include <cstring>

#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "image/PixelTypes.h"
#include "registration/ExposureCorrection.h"
#include "render/renderin/PhotometricLookup.h"
#include "render/renderin/RenderInPixelOps.h"

namespace vdr::KvRegistration {

namespace {

using renderin::curveAt;
using renderin::kUnit16;
using renderin::vignettedGain;

enum class Variant { Fusion, Bracketed, Plain };

// Source kinds: the three colour values before the gains, and the fourth
// channel in the destination's terms.
struct Source8 {
    using T = uint8_t;
    static constexpr bool integer = true;
    static void colour(const ExposureCorrection& e, const T* s, float* v)
    {
        for (int c = 0; c < 3; ++c)
            v[c] = e.linearizeBytes[s[c]];
    }
    static uint8_t to8(const T* s) { return s[3]; }
    static uint16_t to16(const T* s) { return uint16_t(s[3] * 257); }
    static float toFloat(const T* s) { return s[3] == 255 ? 0.0f : float(double(255 - s[3]) * (1.0 / 255.0)); }
    static void toHalf(const T* s, half* out) { alphaRgba8ToHalf(s, out); }
};

struct Source16 {
    using T = uint16_t;
    static constexpr bool integer = true;
    static void colour(const ExposureCorrection& e, const T* s, float* v) { e.linearize16(s, v); }
    static uint8_t to8(const T* s) { return uint8_t(s[3] >> 8); }
    static uint16_t to16(const T* s) { return s[3]; }
    static float toFloat(const T* s)
    {
        return s[3] >= 65280 ? 0.0f : float(double(65280 - s[3]) * (1.0 / 65280.0));
    }
    static void toHalf(const T* s, half* out) { opacity16ToHalf(s, out); }
};

struct SourceFloat {
    using T = float;
    static constexpr bool integer = false;
    static void colour(const ExposureCorrection&, const T* s, float* v)
    {
        for (int c = 0; c < 3; ++c)
            v[c] = s[c];
    }
    static uint8_t to8(const T* s) { return opacityToTransparency8(s[3]); }
    static uint16_t to16(const T* s) { return opacityToTransparency16(s[3]); }
    static float toFloat(const T* s) { return s[3]; }
    static void toHalf(const T* s, half* out) { floatToHalf(out[3], s[3]); }
};

struct SourceHalf {
    using T = half;
    static constexpr bool integer = false;
    static void colour(const ExposureCorrection&, const T* s, float* v)
    {
        for (int c = 0; c < 3; ++c)
            v[c] = halfToFloat(s[c]);
    }
    static uint8_t to8(const T* s) { return halfOpacityToTransparency8(s[3].bits); }
    static uint16_t to16(const T* s) { return halfOpacityToTransparency16(s[3].bits); }
    static float toFloat(const T* s) { return halfToFloat(s[3]); }
    static void toHalf(const T* s, half* out) { out[3] = s[3]; }
};

inline float clampUnit(float c)
{
    return c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f; // NaN gives 0
}

// Destination kinds: colour and fourth channel of one output pixel from the
// gained linear values c (B, G, R).
struct Dest8 {
    using T = uint8_t;
    template <class S, Variant V>
    static void store(const ExposureCorrection& e, const typename S::T* s, float* c, T* out, const InternalCMS* cms)
    {
        if constexpr (S::integer) {
            outputCurve<V>(e, c);
            for (int k = 0; k < 3; ++k)
                out[k] = uint8_t(int32_t(clampUnit(c[k]) * 255.0f + 0.5f));
        } else {
            InternalCMS::pixelFloatToRgb8(cms, c, out);
        }
        out[3] = S::to8(s);
    }
    template <Variant V>
    static void outputCurve(const ExposureCorrection& e, float* c)
    {
        if constexpr (V == Variant::Bracketed)
            e.applyOutputCurveBracketed(c);
        else
            e.applyOutputCurve(c);
    }
};

struct Dest16 {
    using T = uint16_t;
    template <class S, Variant V>
    static void store(const ExposureCorrection& e, const typename S::T* s, float* c, T* out, const InternalCMS* cms)
    {
        if constexpr (S::integer) {
            Dest8::outputCurve<V>(e, c);
            for (int k = 0; k < 3; ++k)
                out[k] = uint16_t(int32_t(clampUnit(c[k]) * 65535.0f + 0.5f));
        } else {
            InternalCMS::pixelFloatToRgb16(cms, c, out);
        }
        out[3] = S::to16(s);
    }
};

struct DestFloat {
    using T = float;
    template <class S, Variant V>
    static void store(const ExposureCorrection& e, const typename S::T* s, float* c, T* out, const InternalCMS* cms)
    {
        if constexpr (S::integer) {
            Dest8::outputCurve<V>(e, c);
            InternalCMS::transformRgbFloat(cms, c, out);
        } else {
            out[0] = c[0];
            out[1] = c[1];
            out[2] = c[2];
        }
        out[3] = S::toFloat(s);
    }
};

struct DestHalf {
    using T = half;
    template <class S, Variant V>
    static void store(const ExposureCorrection& e, const typename S::T* s, float* c, T* out, const InternalCMS* cms)
    {
        if constexpr (S::integer) {
            Dest8::outputCurve<V>(e, c);
            float t[3];
            InternalCMS::transformRgbFloat(cms, c, t);
            floatRgbToHalf(t, out);
        } else {
            floatRgbToHalf(c, out);
        }
        S::toHalf(s, out);
    }
};

// The one algorithm: source values, gain, vignetting, white balance, then
// the destination's conversion. The bracketed form decodes and looks up the
// vignetting once for its three outputs and divides exactly; the others use
// the fast reciprocal.
template <class S, class D, Variant V>
void correctPixel(const ExposureCorrection& e, const typename S::T* s, typename D::T* const* outs, float radius,
                  const InternalCMS* cms)
{
    float v[4];
    S::colour(e, s, v);
    if constexpr (V == Variant::Bracketed) {
        float g = e.inverseExposureGain;
        if (e.vignettingEnabled)
            g *= 1.0f / curveAt(e.vignettingCurve, radius);
        const float gains[3] = {g, g * 0.5f, g + g};
        for (int k = 0; k < 3; ++k) {
            float c[3] = {(v[0] * gains[k]) * e.inverseBlueFactor, v[1] * gains[k],
                          (v[2] * gains[k]) * e.inverseRedFactor};
            D::template store<S, V>(e, s, c, outs[k], cms);
        }
    } else {
        const float g = vignettedGain(e, V == Variant::Fusion ? e.fusionGain : e.inverseExposureGain, radius);
        float c[3] = {(v[0] * g) * e.inverseBlueFactor, v[1] * g, (v[2] * g) * e.inverseRedFactor};
        D::template store<S, V>(e, s, c, outs[0], cms);
    }
}

} // namespace

void ExposureCorrection::linearize16(const uint16_t* source, float* out) const
{
    for (int c = 0; c < 3; ++c)
        out[c] = curveAt(linearizeCurve, float(source[c]) * kUnit16);
    out[3] = 0.0f;
}

void ExposureCorrection::applyOutputCurve(float* bgr) const
{
    for (int c = 0; c < 3; ++c)
        if (!(bgr[c] >= 1.0f))
            bgr[c] = curveAt(outputCurveUnit, bgr[c]);
}

float ExposureCorrection::linearizeShown(float shown) const
{
    const float recorded = shown / levelScale + blackLevelValue * (1.0f / 255.0f);
    return curveAt(linearizeCurve, std::clamp(recorded, 0.0f, 1.0f));
}

void ExposureCorrection::applyOutputCurveBracketed(float* bgr) const
{
    for (int c = 0; c < 3; ++c)
        bgr[c] = curveAt(outputCurveUnit, bgr[c]);
}

void ExposureCorrection::correctHalfToFloat(const half* source, float* out, float radius) const
{
    float* outs[1] = {out};
    correctPixel<SourceHalf, DestFloat, Variant::Plain>(*this, source, outs, radius, nullptr);
}

// The named operations. Each line: source word, its kind, destination word,
// its kind, and whether the operation takes the colour conversion (where the
// kinds change between integer and floating point).
#define KORVANE_CORRECT_ONE_(name, S, D, V, cmsParam, cmsArg)                                              \
    void ExposureCorrection::name(const S::T* source, D::T* out, float radius cmsParam()) const            \
    {                                                                                                     \
        D::T* outs[1] = {out};                                                                            \
        correctPixel<S, D, Variant::V>(*this, source, outs, radius, cmsArg);                               \
    }
#define KORVANE_CORRECT_THREE_(name, S, D, cmsParam, cmsArg)                                               \
    void ExposureCorrection::name(const S::T* source, D::T* out1, D::T* out2, D::T* out3,                   \
                                  float radius cmsParam()) const                                          \
    {                                                                                                     \
        D::T* outs[3] = {out1, out2, out3};                                                               \
        correctPixel<S, D, Variant::Bracketed>(*this, source, outs, radius, cmsArg);                       \
    }
#define KORVANE_CMS_() , const InternalCMS* cms
#define KORVANE_NO_CMS_()
#define KORVANE_FUSION_BRACKETED_(sw, S, dw, D, cp, ca)                                                   \
    KORVANE_CORRECT_ONE_(correctForFusion##sw##To##dw, S, D, Fusion, cp, ca)                               \
    KORVANE_CORRECT_THREE_(correctBracketed##sw##To##dw, S, D, cp, ca)
#define KORVANE_ALL_THREE_(sw, S, dw, D, cp, ca)                                                          \
    KORVANE_FUSION_BRACKETED_(sw, S, dw, D, cp, ca)                                                       \
    KORVANE_CORRECT_ONE_(correct##sw##To##dw, S, D, Plain, cp, ca)

KORVANE_FUSION_BRACKETED_(8, Source8, 8, Dest8, KORVANE_NO_CMS_, nullptr)
KORVANE_ALL_THREE_(16, Source16, 8, Dest8, KORVANE_NO_CMS_, nullptr)
KORVANE_ALL_THREE_(Float, SourceFloat, 8, Dest8, KORVANE_CMS_, cms)
KORVANE_ALL_THREE_(Half, SourceHalf, 8, Dest8, KORVANE_CMS_, cms)

KORVANE_ALL_THREE_(8, Source8, 16, Dest16, KORVANE_NO_CMS_, nullptr)
KORVANE_ALL_THREE_(16, Source16, 16, Dest16, KORVANE_NO_CMS_, nullptr)
KORVANE_ALL_THREE_(Float, SourceFloat, 16, Dest16, KORVANE_CMS_, cms)
KORVANE_ALL_THREE_(Half, SourceHalf, 16, Dest16, KORVANE_CMS_, cms)

KORVANE_ALL_THREE_(8, Source8, Float, DestFloat, KORVANE_CMS_, cms)
KORVANE_ALL_THREE_(16, Source16, Float, DestFloat, KORVANE_CMS_, cms)
KORVANE_FUSION_BRACKETED_(Half, SourceHalf, Float, DestFloat, KORVANE_NO_CMS_, nullptr)

KORVANE_ALL_THREE_(8, Source8, Half, DestHalf, KORVANE_CMS_, cms)
KORVANE_ALL_THREE_(16, Source16, Half, DestHalf, KORVANE_CMS_, cms)
KORVANE_ALL_THREE_(Float, SourceFloat, Half, DestHalf, KORVANE_NO_CMS_, nullptr)
KORVANE_ALL_THREE_(Half, SourceHalf, Half, DestHalf, KORVANE_NO_CMS_, nullptr)

#undef KORVANE_ALL_THREE_
#undef KORVANE_FUSION_BRACKETED_
#undef KORVANE_CMS_
#undef KORVANE_NO_CMS_
#undef KORVANE_CORRECT_THREE_
#undef KORVANE_CORRECT_ONE_

} // namespace vdr::KvRegistration
