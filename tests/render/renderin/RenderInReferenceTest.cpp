// Every RGBA8-destination kernel against the scalar reference: four
// sources, both selectors, six flag groups, five weight groups and blend
// modes 0 to 6, into stream and in-memory destinations.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "RenderInReference.h"

using namespace renderintest;
using namespace renderintest::ref;
using vdr::renderin::FlagGroup;
using vdr::renderin::kFlagGroupTraits;

namespace {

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

// The RGBA8 destination of the reference.
struct Rgba8Dest {
    using Channel = uint8_t;
    using Word = uint32_t;
    static constexpr int32_t pixelType = vdr::kPixelRgba8;
    static Word widen(uint32_t w) { return w; }
    static bool emptyPixel(Word w) { return (w >> 24) == 255; }
    static const uint8_t* background(const RenderInContext& ctx) { return ctx.backgroundRgba8; }
    static void convert(const RefCase& rc, const RefSample& s, const ExposureCorrection& e, uint8_t (*out)[4])
    {
        refConvert(rc, s, e, out);
    }
    static void encodeLinear(const float* v, uint8_t* out) { vdr::InternalCMS::pixelFloatToRgba8(&vdr::globalCMS(), v, out); }
    // Linear colour in double: decode table, then the working-space matrix.
    static double fusionWeight(const uint8_t* c, const vdr::TonemapSettings& t)
    {
        const vdr::CmsDirection& d = vdr::globalCMS().toWorking;
        double v[3] = {d.decode8[c[0]], d.decode8[c[1]], d.decode8[c[2]]}; // B, G, R
        refToWorking(v);
        return refFusionWeightOfLinear(v, t);
    }
    static void blend(int32_t mode, const uint8_t* c, Word& target) { refBlend(mode, c, target); }
};

// ---- The test ------------------------------------------------------------

using Param = std::tuple<int /*src*/, bool /*correct*/, int /*flags*/, int /*weights*/, bool /*stream*/>;

class RenderInReference : public ::testing::TestWithParam<Param> {};

TEST_P(RenderInReference, KernelMatchesReferenceInEveryBlendMode)
{
    const auto [srcIndex, correct, flagIndex, weightIndex, stream] = GetParam();
    runReferenceCase<Rgba8Dest>(Src(srcIndex), correct, false, kFlagGroupTraits[flagIndex], WeightGroup(weightIndex),
                                stream);
}

std::string paramName(const ::testing::TestParamInfo<Param>& info)
{
    static const char* flags[] = {"BackgroundOpaque", "BackgroundFade", "Background", "Opaque", "Fade", "Plain"};
    const auto [s, c, f, w, st] = info.param;
    return std::string(kSourceNames[s]) + (c ? "Corrected" : "Plain") + flags[f] + kWeightNames[w] +
           (st ? "Stream" : "Memory");
}

// Every kernel into a stream destination; all but the bracketed ones (which
// need layers) also into an in-memory destination.
std::vector<Param> allCases()
{
    std::vector<Param> cases;
    for (int s = 0; s < 4; ++s)
        for (bool c : {false, true})
            for (int f = 0; f < 6; ++f)
                for (int w = 0; w < 5; ++w)
                    for (bool stream : {true, false})
                        if (stream || WeightGroup(w) != WeightGroup::Bracketed)
                            cases.emplace_back(s, c, f, w, stream);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllRgba8Kernels, RenderInReference, ::testing::ValuesIn(allCases()), paramName);

} // namespace
