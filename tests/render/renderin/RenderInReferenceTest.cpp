// Every RGBA8-destination kernel against the scalar reference of the
// per-pixel algorithm (RenderInReference.h): four sources, both selectors,
// six flag groups, five weight groups and blend modes 0 to 6, into stream
// and in-memory destinations.

#include "RenderInReference.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace renderinreferencetest {

using namespace renderintest;

namespace {

// Linear colour in double: decode table, matrix, then the weight.
double refFusionWeight(const uint8_t* c, const vdr::TonemapSettings& t)
{
    const vdr::CmsDirection& d = vdr::globalCMS().toWorking;
    double v[3] = {d.decode8[c[0]], d.decode8[c[1]], d.decode8[c[2]]}; // B, G, R
    if (!d.identity) {
        const double r = v[2], g = v[1], b = v[0];
        v[2] = d.matrix[0][0] * r + d.matrix[0][1] * g + d.matrix[0][2] * b;
        v[1] = d.matrix[1][0] * r + d.matrix[1][1] * g + d.matrix[1][2] * b;
        v[0] = d.matrix[2][0] * r + d.matrix[2][1] * g + d.matrix[2][2] * b;
    }
    return refFusionWeightOfLinear(v, t);
}

// The corrected or plain conversion of the kernel's weight group.
void refConvert(const RefCase& rc, const RefSample& s, const ExposureCorrection& e, uint8_t (*out)[4])
{
    const vdr::InternalCMS* cms = &vdr::globalCMS();
    const float r = -1.0f;
    const bool bracketed = rc.weights == WeightGroup::Bracketed;
    if (!rc.correct) {
        switch (rc.src) {
        case Src::Rgba8:
            std::memcpy(out[0], s.raw, 4);
            break;
        case Src::Rgba16:
            for (int c = 0; c < 4; ++c) {
                uint16_t v;
                std::memcpy(&v, s.raw + 2 * c, 2);
                out[0][c] = uint8_t(v >> 8);
            }
            break;
        case Src::Float:
            vdr::InternalCMS::pixelFloatToRgba8(cms, s.raw, out[0]);
            break;
        case Src::Half:
            vdr::InternalCMS::pixelHalfToRgba8(cms, s.raw, out[0]);
            break;
        }
        std::memcpy(out[1], out[0], 4);
        std::memcpy(out[2], out[0], 4);
        return;
    }
    const auto* p8 = s.raw;
    const auto* p16 = reinterpret_cast<const uint16_t*>(s.raw);
    const auto* pf = reinterpret_cast<const float*>(s.raw);
    const auto* ph = reinterpret_cast<const half*>(s.raw);
    if (bracketed) {
        switch (rc.src) {
        case Src::Rgba8:
            e.correctBracketed8To8(p8, out[0], out[1], out[2], r);
            break;
        case Src::Rgba16:
            e.correctBracketed16To8(p16, out[0], out[1], out[2], r);
            break;
        case Src::Float:
            e.correctBracketedFloatTo8(pf, out[0], out[1], out[2], r, cms);
            break;
        case Src::Half:
            e.correctBracketedHalfTo8(ph, out[0], out[1], out[2], r, cms);
            break;
        }
    } else if (rc.weights == WeightGroup::FusionWeight) {
        switch (rc.src) {
        case Src::Rgba8:
            e.correctForFusion8To8(p8, out[0], r);
            break;
        case Src::Rgba16:
            e.correctForFusion16To8(p16, out[0], r);
            break;
        case Src::Float:
            e.correctForFusionFloatTo8(pf, out[0], r, cms);
            break;
        case Src::Half:
            e.correctForFusionHalfTo8(ph, out[0], r, cms);
            break;
        }
    } else {
        switch (rc.src) {
        case Src::Rgba8:
            out[0][0] = e.channelLut8(2)[p8[0]];
            out[0][1] = e.channelLut8(0)[p8[1]];
            out[0][2] = e.channelLut8(1)[p8[2]];
            out[0][3] = p8[3];
            break;
        case Src::Rgba16:
            e.correct16To8(p16, out[0], r);
            break;
        case Src::Float:
            e.correctFloatTo8(pf, out[0], r, cms);
            break;
        case Src::Half:
            e.correctHalfTo8(ph, out[0], r, cms);
            break;
        }
    }
}

void refBlend(int32_t mode, const uint8_t* c, uint32_t& target)
{
    uint8_t p[4];
    std::memcpy(p, &target, 4);
    switch (mode) {
    case 0:
    case 1:
        std::memcpy(p, c, 4);
        break;
    case 2:
        if (p[3] == 255) {
            std::memcpy(p, c, 4);
        } else {
            for (int k = 0; k < 3; ++k)
                p[k] = uint8_t(p[k] / 2 + c[k] / 2);
        }
        break;
    case 3:
        vdr::blendPixelRgba8(c, p);
        break;
    case 4:
        vdr::blendPreviewPixel(c, p);
        break;
    case 5:
        vdr::blendPixelRgba8(c, p);
        p[3] = uint8_t(std::min(255, int(std::max(c[3] + 1.001f, float(p[3])))));
        break;
    default:
        break;
    }
    std::memcpy(&target, p, 4);
}

// The RGBA8 destination: pixels as little-endian words, transparency in
// the top byte.
struct Rgba8Ref {
    using Px = uint32_t;
    static constexpr int32_t type = vdr::kPixelRgba8;
    static Px fromCode(uint32_t code) { return code; }
    static bool occupied(Px p) { return (p >> 24) != 255; }
    static Px fadedOut() { return 0xFFFFFFFFu; }
    static void setBackground(RenderInContext& ctx)
    {
        const uint8_t background[4] = {1, 2, 3, 4};
        std::memcpy(ctx.backgroundRgba8, background, 4);
    }
    static Px background(const RenderInContext& ctx)
    {
        Px p;
        std::memcpy(&p, ctx.backgroundRgba8, 4);
        return p;
    }
    static void convert(const RefCase& rc, const RefSample& s, const ExposureCorrection& e, Px* out)
    {
        uint8_t px[3][4];
        refConvert(rc, s, e, px);
        std::memcpy(out, px, sizeof(px));
    }
    static Px hdrColour(const float* v)
    {
        Px p;
        vdr::InternalCMS::pixelFloatToRgba8(&vdr::globalCMS(), v, &p);
        return p;
    }
    static double fusionWeight(Px p, const vdr::TonemapSettings& t)
    {
        uint8_t c[4];
        std::memcpy(c, &p, 4);
        return refFusionWeight(c, t);
    }
    static void blend(int32_t mode, Px c, Px& target)
    {
        uint8_t px[4];
        std::memcpy(px, &c, 4);
        refBlend(mode, px, target);
    }
    static void expectSame(Px got, Px want, const ::testing::Message& where) { EXPECT_EQ(got, want) << where; }
};

class RenderInReference : public ::testing::TestWithParam<RefParam> {};

TEST_P(RenderInReference, KernelMatchesReferenceInEveryBlendMode)
{
    runReferenceCase<Rgba8Ref>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllRgba8Kernels, RenderInReference, ::testing::ValuesIn(allRefCases()), refParamName);

} // namespace

} // namespace renderinreferencetest
