// The per-pixel operations of the render-in kernels: half merges and
// fourth-channel helpers, the RGBA16 feather merge, the RGBA8 preview merge,
// the output-curve lookups and the photometric correction operations.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "RenderInTestSupport.h"
#include "render/renderin/RenderInPixelOps.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace renderinpixelopstest {

using namespace renderintest;
using vdr::floatToHalf;
using vdr::halfToFloat;

namespace {

// Both half paths: the processor's instructions and the tables.
template <class F>
void onBothHalfPaths(F&& f)
{
    for (bool f16c : {true, false}) {
        vdr::CpuFeatureFlags flags = vdr::cpuFeatureFlags;
        if (!f16c)
            flags.f16c = 0;
        vdr::testing::ScopedCpuFeatureFlags scoped(flags);
        SCOPED_TRACE(f16c ? "F16C" : "tables");
        f();
    }
}

struct HalfPixel {
    half c[4];
};

HalfPixel halfPixel(float b, float g, float r, float o)
{
    return {{floatToHalf(b), floatToHalf(g), floatToHalf(r), floatToHalf(o)}};
}

TEST(RenderInPixelOps, FeatherMergeHalfByOpacityDifference)
{
    onBothHalfPaths([] {
        struct Case {
            float source;
            float dest;
            float wantOpacity;
            bool copied;
            bool kept;
        };
        const Case cases[] = {
            {0.0f, 0.5f, 0.5f, false, true},      // unusable source: unchanged
            {0.25f, 0.0f, 0.25f, true, false},    // unusable destination: copy
            {1.0f, 0.25f, 1.0f, true, false},     // difference 0.75: copy
            {0.25f, 1.0f, 1.0f, false, true},     // difference -0.75: keep
            {0.75f, 0.5f, 0.6875f, false, false}, // mix with weight 0.75
        };
        for (const Case& c : cases) {
            HalfPixel s = halfPixel(0.2f, 0.4f, 0.6f, c.source);
            HalfPixel d = halfPixel(0.8f, 0.6f, 0.4f, c.dest);
            const HalfPixel before = d;
            vdr::featherMergeHalf(s.c, d.c);
            EXPECT_FLOAT_EQ(halfToFloat(d.c[3]), c.wantOpacity) << c.source << " over " << c.dest;
            if (c.copied) {
                EXPECT_EQ(0, std::memcmp(&d, &s, 8));
            }
            if (c.kept) {
                EXPECT_EQ(0, std::memcmp(&d, &before, 8));
            }
            if (!c.copied && !c.kept) {
                EXPECT_NEAR(halfToFloat(d.c[0]), 0.2f * 0.75f + 0.8f * 0.25f, 1e-3);
            }
        }
    });
}

TEST(RenderInPixelOps, AverageMergeHalfKeepsTheDestinationOpacity)
{
    onBothHalfPaths([] {
        HalfPixel s = halfPixel(0.2f, 0.4f, 0.6f, 0.3f);
        HalfPixel empty = halfPixel(1.0f, 1.0f, 1.0f, 0.0f);
        vdr::averageMergeHalf(s.c, empty.c);
        EXPECT_EQ(0, std::memcmp(&empty, &s, 8));
        HalfPixel d = halfPixel(0.4f, 0.6f, 0.8f, 0.9f);
        vdr::averageMergeHalf(s.c, d.c);
        EXPECT_NEAR(halfToFloat(d.c[0]), 0.3f, 1e-3);
        EXPECT_NEAR(halfToFloat(d.c[2]), 0.7f, 1e-3);
        EXPECT_EQ(d.c[3], floatToHalf(0.9f));
    });
}

TEST(RenderInPixelOps, ScaleAlphaHalfAndOpacityFromSixteenBits)
{
    onBothHalfPaths([] {
        HalfPixel p = halfPixel(0.1f, 0.2f, 0.3f, 1.0f);
        vdr::scaleAlphaHalf(0.25f, p.c);
        EXPECT_EQ(halfToFloat(p.c[3]), 0.75f);
        EXPECT_EQ(p.c[0], floatToHalf(0.1f)) << "colour untouched";
        vdr::scaleAlphaHalf(1.0f, p.c);
        EXPECT_EQ(halfToFloat(p.c[3]), 0.0f);
        HalfPixel negative = halfPixel(0, 0, 0, -0.5f);
        vdr::scaleAlphaHalf(0.5f, negative.c);
        EXPECT_EQ(halfToFloat(negative.c[3]), -0.5f);

        struct Case {
            uint16_t transparency;
            uint16_t want;
        };
        const Case cases[] = {
            {65279, floatToHalf(1.5318628e-05f).bits}, {65280, 0}, {65535, 0}, {0, vdr::kHalfOne.bits}};
        for (const Case& c : cases) {
            const uint16_t px[4] = {1, 2, 3, c.transparency};
            HalfPixel h = halfPixel(0.5f, 0.5f, 0.5f, 0.5f);
            vdr::opacity16ToHalf(px, h.c);
            EXPECT_EQ(h.c[3].bits, c.want) << c.transparency;
            EXPECT_EQ(h.c[0], floatToHalf(0.5f));
        }
        const float bgr[3] = {0.25f, 2.0f, -1.0f};
        HalfPixel out = halfPixel(0, 0, 0, 0.125f);
        vdr::storeRgbAsHalf(bgr, out.c);
        EXPECT_EQ(halfToFloat(out.c[1]), 2.0f);
        EXPECT_EQ(halfToFloat(out.c[2]), -1.0f);
        EXPECT_EQ(halfToFloat(out.c[3]), 0.125f);
    });
}

TEST(RenderInPixelOps, FeatherMerge16ByTransparencyLevels)
{
    struct Case {
        uint16_t source;
        uint16_t dest;
        int weight; // the destination's weight; -1 copy, -2 keep
    };
    const Case cases[] = {
        {0, 4096, 4},     // levels 0 and 16: d = -16
        {4096, 0, -2},    // d = 16: the destination stays
        {0, 4352, -1},    // d = -17: copied
        {0, 0, 132},      // equal levels
        {255, 256, 124},  // one level apart though 1 apart
        {65280, 0, -2},   // empty source
        {100, 65280, -1}, // empty destination
    };
    for (const Case& c : cases) {
        const uint16_t s[4] = {1000, 2000, 3000, c.source};
        uint16_t d[4] = {60000, 50000, 40000, c.dest};
        const uint16_t before[4] = {d[0], d[1], d[2], d[3]};
        vdr::featherMerge16(s, d);
        for (int k = 0; k < 4; ++k) {
            uint16_t want;
            if (c.weight == -1)
                want = s[k];
            else if (c.weight == -2)
                want = before[k];
            else
                want = uint16_t((before[k] * c.weight + s[k] * (255 - c.weight) + 127) / 255);
            EXPECT_EQ(d[k], want) << c.source << " over " << c.dest << " channel " << k;
        }
    }
}

TEST(RenderInPixelOps, BlendPreviewPixelBand)
{
    struct Case {
        uint8_t source;
        uint8_t target;
        int weight; // the source's weight; -1 copy, -2 keep
    };
    const Case cases[] = {
        {0, 16, -1},    // difference 16: replaces
        {0, 15, 252},   // 15: mixes
        {100, 84, 4},   // -16: still mixes
        {100, 83, -2},  // -17: dropped
        {254, 255, -1}, // an empty target is always overwritten
        {255, 0, -2},   // an empty source never changes it
    };
    for (const Case& c : cases) {
        const uint8_t s[4] = {200, 100, 50, c.source};
        uint8_t t[4] = {10, 20, 30, c.target};
        const uint8_t before[4] = {t[0], t[1], t[2], t[3]};
        vdr::blendPreviewPixel(s, t);
        for (int k = 0; k < 4; ++k) {
            int want;
            if (c.weight == -1)
                want = s[k];
            else if (c.weight == -2)
                want = before[k];
            else if (k < 3)
                want = (before[k] * (255 - c.weight) + s[k] * c.weight + 127) / 255;
            else
                want = (s[3] * c.weight + before[3] * (255 - c.weight) + 127) / 255;
            EXPECT_EQ(t[k], want) << int(c.source) << " over " << int(c.target) << " channel " << k;
        }
    }
}

// A model whose curves make the steps visible: linearizeCurve i / 1023 and
// outputCurveUnit i / 1023, vignetting off, all gains 1.
struct Model {
    vdr::CameraGeometry geometry;
    ExposureCorrection& e = *geometry.correction();
    std::unique_ptr<vdr::InternalCMS> working = std::make_unique<vdr::InternalCMS>();
    Model()
    {
        makeLinearModel(e);
        working->selectColorSpace(vdr::kWorkingColorSpace);
    }
};

TEST(RenderInPixelOps, OutputCurveLookups)
{
    Model m;
    m.e.outputCurveUnit[1023] = 0.97f;
    float v[3] = {1.7f, 0.5f, 1.0f};
    m.e.applyOutputCurve(v);
    EXPECT_EQ(v[0], 1.7f);
    EXPECT_EQ(v[2], 1.0f);
    EXPECT_NEAR(v[1], 0.5f, 1e-6);
    float w[3] = {1.7f, 0.5f, 1.0f};
    m.e.applyOutputCurveBracketed(w);
    EXPECT_EQ(w[0], 0.97f);
    EXPECT_EQ(w[2], 0.97f);
}

TEST(RenderInPixelOps, CorrectionReadsTheResponseTable)
{
    Model m;
    for (int i = 0; i < 1024; ++i)
        m.e.linearizeCurve[size_t(i)] = float(i) * 0.0005f;
    m.e.fillLinearizeBytes();
    // RGBA8 255 reads the last entry as 65535 does, 1 the curve at 1/255;
    // into float the value passes through the output curve (below 1) and
    // the identity colour direction.
    const uint8_t px8[4] = {255, 0, 1, 0};
    float out[4];
    m.e.correct8ToFloat(px8, out, 0.0f, m.working.get());
    const float one = (1.0f / 255.0f) * 1023.0f;
    float want[3] = {1023 * 0.0005f, 0.0f, one * 0.0005f};
    m.e.applyOutputCurve(want);
    vdr::InternalCMS::transformRgbFloat(m.working.get(), want, want);
    EXPECT_FLOAT_EQ(out[0], want[0]);
    EXPECT_FLOAT_EQ(out[2], want[2]);
    // 65534 interpolates entries 1022 and 1023; 65535 reads 1023.
    float lin[4];
    const uint16_t px16[4] = {65534, 65535, 0, 0};
    m.e.linearize16(px16, lin);
    const float q = 65534.0f * 1.5259022e-05f * 1023.0f;
    const auto& t = m.e.linearizeCurve;
    EXPECT_FLOAT_EQ(lin[0], t[1022] + (t[1023] - t[1022]) * (q - 1022.0f));
    EXPECT_GT(lin[0], m.e.linearizeCurve[1022]);
    EXPECT_EQ(lin[1], m.e.linearizeCurve[1023]);
    EXPECT_EQ(lin[2], m.e.linearizeCurve[0]);
    EXPECT_EQ(lin[3], 0.0f);
}

// A byte and the 16-bit value of the same level (257 times the byte) are
// the same colour: both linearise to the same value.
TEST(RenderInPixelOps, AByteAndItsSixteenBitLevelCorrectAlike)
{
    Model m;
    for (int i = 0; i < 1024; ++i)
        m.e.linearizeCurve[size_t(i)] = std::pow(float(i) / 1023.0f, 2.2f);
    m.e.fillLinearizeBytes();
    for (int j = 0; j < 256; j += 5) {
        const uint8_t px8[4] = {uint8_t(j), uint8_t(255 - j), uint8_t(j / 2), 0};
        const uint16_t px16[4] = {uint16_t(257 * j), uint16_t(257 * (255 - j)), uint16_t(257 * (j / 2)), 0};
        float from8[4], from16[4];
        m.e.correct8ToFloat(px8, from8, 0.0f, m.working.get());
        m.e.correct16ToFloat(px16, from16, 0.0f, m.working.get());
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(from8[c], from16[c], 1e-6f) << "byte " << j << ", channel " << c;
    }
}

TEST(RenderInPixelOps, ValuesAboveWhiteAndQuantisation)
{
    Model m;
    m.e.linearizeCurve[1023] = 0.6f;
    m.e.fillLinearizeBytes();
    m.e.inverseExposureGain = 2.0f; // 0.6 x 2 = 1.2
    m.e.fusionGain = 2.0f;
    m.e.outputCurveUnit[1023] = 0.99f;
    const uint8_t white[4] = {255, 255, 255, 0};
    float f[4], f1[4], f2[4], f3[4];
    m.e.correct8ToFloat(white, f, 0.0f, m.working.get());
    EXPECT_FLOAT_EQ(f[0], 1.2f);
    m.e.correctForFusion8ToFloat(white, f, 0.0f, m.working.get());
    EXPECT_FLOAT_EQ(f[1], 1.2f);
    m.e.correctBracketed8ToFloat(white, f1, f2, f3, 0.0f, m.working.get());
    float end[3] = {0.99f, 0.99f, 0.99f};
    vdr::InternalCMS::transformRgbFloat(m.working.get(), end, end);
    EXPECT_FLOAT_EQ(f1[0], end[0]) << "x1 cut at the curve's end";
    EXPECT_FLOAT_EQ(f3[0], end[0]);
    uint8_t b8[4];
    m.e.correctForFusion8To8(white, b8, 0.0f);
    EXPECT_EQ(b8[0], 255);

    // 1/255 gives 1, 0.4/255 gives 0; NaN gives 0.
    m.e.inverseExposureGain = 1.0f;
    m.e.fusionGain = 1.0f;
    // Bytes 1, 2 and 3 read between entries 4 and 5, 8 and 9, 12 and 13.
    m.e.linearizeCurve[4] = m.e.linearizeCurve[5] = 1.0f / 255.0f;
    m.e.linearizeCurve[8] = m.e.linearizeCurve[9] = 0.4f / 255.0f;
    m.e.linearizeCurve[12] = m.e.linearizeCurve[13] = std::numeric_limits<float>::quiet_NaN();
    m.e.fillLinearizeBytes();
    const uint8_t small[4] = {1, 2, 3, 7};
    m.e.correctForFusion8To8(small, b8, 0.0f);
    EXPECT_EQ(b8[0], 1);
    EXPECT_EQ(b8[1], 0);
    EXPECT_EQ(b8[2], 0);
    EXPECT_EQ(b8[3], 7);
}

TEST(RenderInPixelOps, FourthChannelConversions)
{
    Model m;
    onBothHalfPaths([&] {
        const float fHalfOpaque[4] = {0.5f, 0.5f, 0.5f, 0.5f};
        uint8_t b8[4];
        uint16_t b16[4];
        m.e.correctFloatTo8(fHalfOpaque, b8, 0.0f, m.working.get());
        EXPECT_EQ(b8[3], 127);
        m.e.correctFloatTo16(fHalfOpaque, b16, 0.0f, m.working.get());
        EXPECT_EQ(b16[3], 32640);
        const half hHalfOpaque[4] = {floatToHalf(0.5f), floatToHalf(0.5f), floatToHalf(0.5f), floatToHalf(0.5f)};
        m.e.correctHalfTo8(hHalfOpaque, b8, 0.0f, m.working.get());
        EXPECT_EQ(b8[3], 127);
        m.e.correctHalfTo16(hHalfOpaque, b16, 0.0f, m.working.get());
        EXPECT_EQ(b16[3], 32640);
        for (float o : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
            const float px[4] = {0.5f, 0.5f, 0.5f, o};
            m.e.correctFloatTo8(px, b8, 0.0f, m.working.get());
            m.e.correctFloatTo16(px, b16, 0.0f, m.working.get());
            EXPECT_EQ(b8[3], 255) << o;
            EXPECT_EQ(b16[3], 65535) << o;
        }
        const uint16_t t16[4] = {1, 1, 1, 65280};
        float fo[4];
        half ho[4];
        m.e.correct16ToFloat(t16, fo, 0.0f, m.working.get());
        m.e.correct16ToHalf(t16, ho, 0.0f, m.working.get());
        EXPECT_EQ(fo[3], 0.0f);
        EXPECT_EQ(ho[3].bits, 0);
        const uint8_t t8[4] = {1, 1, 1, 0};
        m.e.correct8ToFloat(t8, fo, 0.0f, m.working.get());
        EXPECT_EQ(fo[3], 1.0f);
        const uint8_t e8[4] = {1, 1, 1, 255};
        m.e.correct8To16(e8, b16, 0.0f);
        EXPECT_EQ(b16[3], 65535);
    });
}

TEST(RenderInPixelOps, BracketedOutputsDifferOnlyByGain)
{
    Model m;
    m.e.vignettingEnabled = true;
    for (float& v : m.e.vignettingCurve)
        v = 2.0f;
    const float px[4] = {0.1f, 0.2f, 0.3f, 0.75f};
    float o1[4], o2[4], o3[4];
    m.e.correctBracketedFloatToHalf(px, reinterpret_cast<half*>(o1), reinterpret_cast<half*>(o2),
                                    reinterpret_cast<half*>(o3), 0.5f);
    m.e.correctBracketedHalfToFloat(reinterpret_cast<const half*>(o1), o1, o2, o3, 0.5f);
    EXPECT_FLOAT_EQ(o2[1] * 2.0f, o1[1]);
    EXPECT_FLOAT_EQ(o3[1], o1[1] * 2.0f);
    EXPECT_EQ(o1[3], o2[3]);
    EXPECT_EQ(o1[3], o3[3]);
    // The half-to-float plain form divides by the vignetting through the
    // fast reciprocal: within 1.5 x 2^-12.
    const half h[4] = {floatToHalf(0.5f), floatToHalf(0.5f), floatToHalf(0.5f), floatToHalf(0.75f)};
    float out[4];
    m.e.correctHalfToFloat(h, out, 0.5f);
    EXPECT_NEAR(out[0], 0.25f, 0.25f * 1.5f / 4096.0f);
    EXPECT_EQ(out[3], 0.75f);
}

} // namespace

} // namespace renderinpixelopstest
