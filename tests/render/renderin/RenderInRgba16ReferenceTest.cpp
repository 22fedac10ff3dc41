// Every selector entry of the RGBA16 destinations against the scalar
// reference: four sources, correct and range15, all eight combinations of
// background, opaque and fade, five weight groups and blend modes 0 to 6,
// into stream and in-memory destinations.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "RenderInReference.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace renderinrgba16referencetest {

using namespace renderintest;

namespace {

// The RGBA16 destination: pixels as little-endian 64-bit words,
// transparency in the top 16 bits.
struct Rgba16Ref {
    using Px = uint64_t;
    static constexpr int32_t type = vdr::kPixelRgba16;

    // Each byte of an RGBA8 word times 257; an empty transparency becomes
    // the lowest empty one, so the gate and the average meet 65280.
    static Px fromCode(uint32_t code)
    {
        Px out = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t b = (code >> (8 * c)) & 0xFF;
            const Px v = c == 3 && b == 255 ? 65280 : b * 257;
            out |= v << (16 * c);
        }
        return out;
    }
    static bool occupied(Px p) { return (p >> 48) < 65280; }
    static Px fadedOut() { return ~Px(0); }
    static void setBackground(RenderInContext& ctx)
    {
        const uint16_t background[4] = {1000, 2000, 3000, 4000};
        std::memcpy(ctx.backgroundRgba16, background, 8);
    }
    static Px background(const RenderInContext& ctx)
    {
        Px p;
        std::memcpy(&p, ctx.backgroundRgba16, 8);
        return p;
    }
    static Px halveColour(Px p)
    {
        uint16_t c[4];
        std::memcpy(c, &p, 8);
        for (int k = 0; k < 3; ++k)
            c[k] = uint16_t(c[k] >> 1);
        std::memcpy(&p, c, 8);
        return p;
    }
    static void convert(const RefCase& rc, const RefSample& s, const ExposureCorrection& e, Px* words)
    {
        uint16_t out[3][4];
        convertPixels(rc, s, e, out);
        std::memcpy(words, out, sizeof(out));
    }
    static Px hdrColour(const float* v)
    {
        Px p;
        vdr::InternalCMS::pixelFloatToRgba16(&vdr::globalCMS(), v, &p);
        return p;
    }
    static void expectSame(Px got, Px want, const ::testing::Message& where)
    {
        EXPECT_EQ(got, want) << where << std::hex << " got " << got << " want " << want;
    }

private:
    static void convertPixels(const RefCase& rc, const RefSample& s, const ExposureCorrection& e, uint16_t (*out)[4])
    {
        const vdr::InternalCMS* cms = &vdr::globalCMS();
        const float r = -1.0f;
        const auto* p8 = s.raw;
        const auto* p16 = reinterpret_cast<const uint16_t*>(s.raw);
        const auto* pf = reinterpret_cast<const float*>(s.raw);
        const auto* ph = reinterpret_cast<const half*>(s.raw);
        if (!rc.correct) {
            switch (rc.src) {
            case Src::Rgba8:
                for (int c = 0; c < 4; ++c)
                    out[0][c] = uint16_t(p8[c] * 257);
                break;
            case Src::Rgba16:
                std::memcpy(out[0], p16, 8);
                break;
            case Src::Float:
                vdr::InternalCMS::pixelFloatToRgba16(cms, pf, out[0]);
                break;
            case Src::Half:
                vdr::InternalCMS::pixelHalfToRgba16(cms, ph, out[0]);
                break;
            }
            std::memcpy(out[1], out[0], 8);
            std::memcpy(out[2], out[0], 8);
            return;
        }
        if (rc.weights == WeightGroup::Bracketed) {
            switch (rc.src) {
            case Src::Rgba8:
                e.correctBracketed8To16(p8, out[0], out[1], out[2], r);
                break;
            case Src::Rgba16:
                e.correctBracketed16To16(p16, out[0], out[1], out[2], r);
                break;
            case Src::Float:
                e.correctBracketedFloatTo16(pf, out[0], out[1], out[2], r, cms);
                break;
            case Src::Half:
                e.correctBracketedHalfTo16(ph, out[0], out[1], out[2], r, cms);
                break;
            }
        } else if (rc.weights == WeightGroup::FusionWeight) {
            switch (rc.src) {
            case Src::Rgba8:
                e.correctForFusion8To16(p8, out[0], r);
                break;
            case Src::Rgba16:
                e.correctForFusion16To16(p16, out[0], r);
                break;
            case Src::Float:
                e.correctForFusionFloatTo16(pf, out[0], r, cms);
                break;
            case Src::Half:
                e.correctForFusionHalfTo16(ph, out[0], r, cms);
                break;
            }
        } else {
            switch (rc.src) {
            case Src::Rgba8:
                e.correct8To16(p8, out[0], r);
                break;
            case Src::Rgba16:
                e.correct16To16(p16, out[0], r);
                break;
            case Src::Float:
                e.correctFloatTo16(pf, out[0], r, cms);
                break;
            case Src::Half:
                e.correctHalfTo16(ph, out[0], r, cms);
                break;
            }
        }
    }

public:
    // The 16-bit value between two entries of the 8-bit decode table, in
    // double, then the working-space matrix.
    static double fusionWeight(Px p, const vdr::TonemapSettings& t)
    {
        uint16_t c[4];
        std::memcpy(c, &p, 8);
        const float* table = vdr::globalCMS().toWorking.decode8;
        const vdr::CmsDirection& d = vdr::globalCMS().toWorking;
        double v[3];
        for (int k = 0; k < 3; ++k) {
            const int i = c[k] >> 8;
            v[k] = i == 255 ? table[255] : table[i] + (double(table[i + 1]) - table[i]) * (c[k] & 255) / 256.0;
        }
        if (!d.identity) {
            const double r = v[2], g = v[1], b = v[0];
            v[2] = d.matrix[0][0] * r + d.matrix[0][1] * g + d.matrix[0][2] * b;
            v[1] = d.matrix[1][0] * r + d.matrix[1][1] * g + d.matrix[1][2] * b;
            v[0] = d.matrix[2][0] * r + d.matrix[2][1] * g + d.matrix[2][2] * b;
        }
        return refFusionWeightOfLinear(v, t);
    }
    static void blend(int32_t mode, Px source, Px& target)
    {
        uint16_t c[4], p[4];
        std::memcpy(c, &source, 8);
        std::memcpy(p, &target, 8);
        switch (mode) {
        case 0:
        case 1:
            std::memcpy(p, c, 8);
            break;
        case 2:
            if (p[3] >= 65280) {
                std::memcpy(p, c, 8);
            } else {
                for (int k = 0; k < 3; ++k)
                    p[k] = uint16_t((p[k] + c[k]) / 2);
            }
            break;
        case 3:
            vdr::blendPixelRgba16(c, p);
            break;
        case 4:
            vdr::featherMerge16(c, p);
            break;
        case 5:
            vdr::blendPixelRgba16(c, p);
            p[3] = uint16_t(std::min(65535, std::max(c[3] + 1, int(p[3]))));
            break;
        default:
            break;
        }
        std::memcpy(&target, p, 8);
    }
};

using Param = std::tuple<int /*src*/, bool /*correct*/, bool /*range15*/, int /*background, opaque, fade bits*/,
                         int /*weights*/, bool /*stream*/>;

class RenderInRgba16Reference : public ::testing::TestWithParam<Param> {};

TEST_P(RenderInRgba16Reference, SelectorEntryMatchesReferenceInEveryBlendMode)
{
    const auto [srcIndex, correct, range15, flagBits, weightIndex, stream] = GetParam();
    runReferenceCase<Rgba16Ref>(Src(srcIndex), correct, range15, (flagBits & 4) != 0, (flagBits & 2) != 0,
                                (flagBits & 1) != 0, WeightGroup(weightIndex), stream);
}

std::string paramName(const ::testing::TestParamInfo<Param>& info)
{
    const auto [s, c, r, f, w, st] = info.param;
    static const char* srcs[] = {"Rgba8", "Rgba16", "Half", "Float"};
    static const char* weights[] = {"Fusion", "Hdr", "Bracketed", "MaskLocked", "Single"};
    return std::string(srcs[s]) + (c ? "Corrected" : "Plain") + (r ? "Range15" : "") +
           ((f & 4) ? "Background" : "") + ((f & 2) ? "Opaque" : "") + ((f & 1) ? "Fade" : "") +
           (f == 0 ? "NoFlags" : "") + weights[w] + (st ? "Stream" : "Memory");
}

// Every selector entry into a stream destination; all but the bracketed
// ones (which need layers) also into an in-memory destination.
std::vector<Param> allEntries()
{
    std::vector<Param> cases;
    for (int s = 0; s < 4; ++s)
        for (bool c : {false, true})
            for (bool r : {false, true})
                for (int f = 0; f < 8; ++f)
                    for (int w = 0; w < 5; ++w)
                        for (bool stream : {true, false})
                            if (stream || WeightGroup(w) != WeightGroup::Bracketed)
                                cases.emplace_back(s, c, r, f, w, stream);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllRgba16Entries, RenderInRgba16Reference, ::testing::ValuesIn(allEntries()), paramName);

} // namespace

} // namespace renderinrgba16referencetest
