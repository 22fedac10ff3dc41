// Every float- and half-destination kernel against the scalar reference of
// the per-pixel algorithm (RenderInReference.h): four sources, both
// selectors, six flag groups, five weight groups and blend modes 0 to 6,
// into stream and in-memory destinations, on both half conversion paths.

#include "RenderInReference.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace renderinfloatreferencetest {

using namespace renderintest;
using vdr::floatToHalf;
using vdr::halfToFloat;

namespace {

struct FloatPx {
    float c[4];
};
struct HalfPx {
    half c[4];
};

// The destination pixel of an 8-bit code (transparency in the top byte):
// colour c / 255, opacity (255 - t) / 255, 0 for t = 255.
void codeToFloat(uint32_t code, float* f)
{
    uint8_t b[4];
    std::memcpy(b, &code, 4);
    for (int k = 0; k < 3; ++k)
        f[k] = float(b[k]) / 255.0f;
    f[3] = b[3] == 255 ? 0.0f : float(255 - b[3]) / 255.0f;
}

// Gains of floating-point samples at the test model's gains (vignetting off).
void refGains(const ExposureCorrection& e, float g, const float* in, float* out)
{
    out[0] = (in[0] * g) * e.inverseBlueFactor;
    out[1] = in[1] * g;
    out[2] = (in[2] * g) * e.inverseRedFactor;
    out[3] = in[3];
}

// The floating-point sample as floats (halves widened exactly).
void widen(Src src, const RefSample& s, float* f)
{
    if (src == Src::Float) {
        std::memcpy(f, s.raw, 16);
        return;
    }
    half h[4];
    std::memcpy(h, s.raw, 8);
    for (int k = 0; k < 4; ++k)
        f[k] = halfToFloat(h[k]);
}

// Floating-point samples corrected into linear floats: the three exposures
// of the bracketed group, else one pixel at the fusion or exposure gain.
void refCorrectFloating(const RefCase& rc, const RefSample& s, const ExposureCorrection& e, float (*out)[4])
{
    float f[4];
    widen(rc.src, s, f);
    const float g = e.inverseExposureGain;
    if (rc.weights == WeightGroup::Bracketed) {
        refGains(e, g, f, out[0]);
        refGains(e, g * 0.5f, f, out[1]);
        refGains(e, g + g, f, out[2]);
    } else {
        refGains(e, rc.weights == WeightGroup::FusionWeight ? e.fusionGain : g, f, out[0]);
    }
}

bool integerSource(Src src)
{
    return src == Src::Rgba8 || src == Src::Rgba16;
}

// The float destination: the blend table in single precision as it stands.
struct FloatRef {
    using Px = FloatPx;
    static constexpr int32_t type = vdr::kPixelRgbaFloat;
    static Px fromCode(uint32_t code)
    {
        Px p;
        codeToFloat(code, p.c);
        return p;
    }
    static bool occupied(const Px& p) { return p.c[3] > 0.0f; }
    static Px fadedOut() { return Px{{1.0f, 1.0f, 1.0f, 0.0f}}; }
    static void setBackground(RenderInContext& ctx)
    {
        const float b[4] = {0.1f, 0.2f, 0.3f, 0.4f};
        std::memcpy(ctx.backgroundFloat, b, 16);
    }
    static Px background(const RenderInContext& ctx)
    {
        Px p;
        std::memcpy(p.c, ctx.backgroundFloat, 16);
        return p;
    }
    static void convert(const RefCase& rc, const RefSample& s, const ExposureCorrection& e, Px* out)
    {
        const vdr::InternalCMS* cms = &vdr::globalCMS();
        const float r = -1.0f;
        const bool bracketed = rc.weights == WeightGroup::Bracketed;
        const auto* p8 = s.raw;
        const auto* p16 = reinterpret_cast<const uint16_t*>(s.raw);
        if (!rc.correct) {
            if (rc.src == Src::Rgba8)
                vdr::InternalCMS::pixelRgba8ToFloat(cms, p8, out[0].c);
            else if (rc.src == Src::Rgba16)
                vdr::InternalCMS::pixelRgba16ToFloat(cms, p16, out[0].c);
            else
                widen(rc.src, s, out[0].c);
            out[1] = out[2] = out[0];
            return;
        }
        if (!integerSource(rc.src)) {
            float f[3][4];
            refCorrectFloating(rc, s, e, f);
            for (int k = 0; k < 3; ++k)
                std::memcpy(out[k].c, f[k], 16);
            return;
        }
        if (bracketed) {
            if (rc.src == Src::Rgba8)
                e.correctBracketed8ToFloat(p8, out[0].c, out[1].c, out[2].c, r, cms);
            else
                e.correctBracketed16ToFloat(p16, out[0].c, out[1].c, out[2].c, r, cms);
        } else if (rc.weights == WeightGroup::FusionWeight) {
            if (rc.src == Src::Rgba8)
                e.correctForFusion8ToFloat(p8, out[0].c, r, cms);
            else
                e.correctForFusion16ToFloat(p16, out[0].c, r, cms);
        } else {
            if (rc.src == Src::Rgba8)
                e.correct8ToFloat(p8, out[0].c, r, cms);
            else
                e.correct16ToFloat(p16, out[0].c, r, cms);
        }
    }
    static Px hdrColour(const float* v)
    {
        Px p;
        std::memcpy(p.c, v, 16);
        return p;
    }
    static double fusionWeight(const Px& p, const vdr::TonemapSettings& t)
    {
        double v[3] = {p.c[0], p.c[1], p.c[2]};
        return refFusionWeightOfLinear(v, t);
    }
    static void over(const Px& s, Px& d)
    {
        const float a = s.c[3];
        if (a <= 0.0f)
            return;
        if (a >= 1.0f) {
            d = s;
            return;
        }
        for (int k = 0; k < 3; ++k)
            d.c[k] = (s.c[k] - d.c[k]) * a + d.c[k];
        if (a > d.c[3])
            d.c[3] = a;
    }
    static void blend(int32_t mode, const Px& s, Px& d)
    {
        const float a = s.c[3];
        const float o = d.c[3];
        switch (mode) {
        case 0:
        case 1:
            d = s;
            break;
        case 2:
            if (o <= 0.0f)
                d = s;
            else
                for (int k = 0; k < 3; ++k)
                    d.c[k] = (s.c[k] + d.c[k]) * 0.5f;
            break;
        case 3:
            over(s, d);
            break;
        case 4:
            if (a <= 0.0f)
                break;
            if (o <= 0.0f || a - o >= 0.5f) {
                d = s;
            } else if (a - o > -0.5f) {
                const float w = (a - o) + 0.5f;
                for (int k = 0; k < 3; ++k)
                    d.c[k] = s.c[k] * w + d.c[k] * (1.0f - w);
                d.c[3] = o * (1.0f - w) + a * w;
            }
            break;
        case 5:
            over(s, d);
            d.c[3] = std::max(d.c[3], a + 1.001f);
            break;
        default:
            break;
        }
    }
    static void expectSame(const Px& got, const Px& want, const ::testing::Message& where)
    {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(got.c[k], want.c[k]) << where << " channel " << k;
    }
};

// The half destination: stores truncate, merges through the pixel helpers.
struct HalfRef {
    using Px = HalfPx;
    static constexpr int32_t type = vdr::kPixelRgbaHalf;
    static Px toHalf(const float* f)
    {
        Px p;
        for (int k = 0; k < 4; ++k)
            p.c[k] = floatToHalf(f[k]);
        return p;
    }
    static Px fromCode(uint32_t code)
    {
        float f[4];
        codeToFloat(code, f);
        return toHalf(f);
    }
    static bool occupied(const Px& p) { return vdr::halfOpacityUsable(p.c[3]); }
    static Px fadedOut() { return Px{{vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfZero}}; }
    static void setBackground(RenderInContext& ctx)
    {
        const float b[4] = {0.1f, 0.2f, 0.3f, 0.4f};
        const Px p = toHalf(b);
        std::memcpy(ctx.backgroundHalf, p.c, 8);
    }
    static Px background(const RenderInContext& ctx)
    {
        Px p;
        std::memcpy(p.c, ctx.backgroundHalf, 8);
        return p;
    }
    static void convert(const RefCase& rc, const RefSample& s, const ExposureCorrection& e, Px* out)
    {
        const vdr::InternalCMS* cms = &vdr::globalCMS();
        const float r = -1.0f;
        const bool bracketed = rc.weights == WeightGroup::Bracketed;
        const auto* p8 = s.raw;
        const auto* p16 = reinterpret_cast<const uint16_t*>(s.raw);
        if (!rc.correct) {
            if (rc.src == Src::Rgba8) {
                vdr::InternalCMS::pixelRgba8ToHalf(cms, p8, out[0].c);
            } else if (rc.src == Src::Rgba16) {
                vdr::InternalCMS::pixelRgba16ToHalf(cms, p16, out[0].c);
            } else if (rc.src == Src::Float) {
                float f[4];
                widen(rc.src, s, f);
                out[0] = toHalf(f);
            } else {
                std::memcpy(out[0].c, s.raw, 8);
            }
            out[1] = out[2] = out[0];
            return;
        }
        if (!integerSource(rc.src)) {
            float f[3][4];
            refCorrectFloating(rc, s, e, f);
            for (int k = 0; k < 3; ++k) {
                out[k] = toHalf(f[k]);
                if (rc.src == Src::Half)
                    std::memcpy(&out[k].c[3], s.raw + 6, 2); // the opacity half is copied
            }
            return;
        }
        if (bracketed) {
            if (rc.src == Src::Rgba8)
                e.correctBracketed8ToHalf(p8, out[0].c, out[1].c, out[2].c, r, cms);
            else
                e.correctBracketed16ToHalf(p16, out[0].c, out[1].c, out[2].c, r, cms);
        } else if (rc.weights == WeightGroup::FusionWeight) {
            if (rc.src == Src::Rgba8)
                e.correctForFusion8ToHalf(p8, out[0].c, r, cms);
            else
                e.correctForFusion16ToHalf(p16, out[0].c, r, cms);
        } else {
            if (rc.src == Src::Rgba8)
                e.correct8ToHalf(p8, out[0].c, r, cms);
            else
                e.correct16ToHalf(p16, out[0].c, r, cms);
        }
    }
    static Px hdrColour(const float* v) { return toHalf(v); }
    static double fusionWeight(const Px& p, const vdr::TonemapSettings& t)
    {
        double v[3] = {halfToFloat(p.c[0]), halfToFloat(p.c[1]), halfToFloat(p.c[2])};
        return refFusionWeightOfLinear(v, t);
    }
    static void blend(int32_t mode, const Px& s, Px& d)
    {
        switch (mode) {
        case 0:
        case 1:
            d = s;
            break;
        case 2:
            vdr::averageMergeHalf(s.c, d.c);
            break;
        case 3:
            vdr::blendPixelHalf(s.c, d.c);
            break;
        case 4:
            vdr::featherMergeHalf(s.c, d.c);
            break;
        case 5: {
            vdr::blendPixelHalf(s.c, d.c);
            const float a = halfToFloat(s.c[3]) + 1.001f;
            if (a > halfToFloat(d.c[3]))
                d.c[3] = floatToHalf(a);
            break;
        }
        default:
            break;
        }
    }
    static void expectSame(const Px& got, const Px& want, const ::testing::Message& where)
    {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(got.c[k].bits, want.c[k].bits) << where << " channel " << k;
    }
};

class RenderInFloatReference : public ::testing::TestWithParam<RefParam> {};
class RenderInHalfReference : public ::testing::TestWithParam<RefParam> {};

TEST_P(RenderInFloatReference, KernelMatchesReferenceInEveryBlendMode)
{
    runReferenceCase<FloatRef>(GetParam());
}

TEST_P(RenderInHalfReference, KernelMatchesReferenceInEveryBlendMode)
{
    runReferenceCase<HalfRef>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllFloatKernels, RenderInFloatReference, ::testing::ValuesIn(allRefCases()),
                         refParamName);
INSTANTIATE_TEST_SUITE_P(AllHalfKernels, RenderInHalfReference, ::testing::ValuesIn(allRefCases()),
                         refParamName);

} // namespace

} // namespace renderinfloatreferencetest
