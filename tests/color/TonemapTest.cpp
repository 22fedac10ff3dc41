#include "color/PostProcessTonemap.h"
#include "color/TonemapSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "color/InternalCMS.h"
#include "image/PixelTypes.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace tonemaptest {

namespace {

using vdr::CurvePoint;
using vdr::CurvePoints;
using vdr::TonemapSettings;
using vdr::hdr::PostProcessTonemap;

// A settings record, an HDR mode and a tone mapper over vdr::globalCMS; the
// mapper is large, so it lives on the heap.
struct Mapper {
    TonemapSettings settings;
    int32_t mode = 0;
    std::unique_ptr<PostProcessTonemap> tm;

    explicit Mapper(int32_t hdrMode) : mode(hdrMode)
    {
        vdr::hdr::initHdrTables();
        tm = std::make_unique<PostProcessTonemap>(&settings, &mode, &vdr::globalCMS());
    }
};

uint16_t halfBits(float v) { return vdr::floatToHalf(v).bits; }

// ---- Start-up tables and free helpers

TEST(TonemapTables, StartupTablesHaveTheirEndsAndPeaks)
{
    vdr::hdr::initHdrTables();
    using namespace vdr::hdr;
    EXPECT_EQ(highlightTable[256], 0.0f);
    EXPECT_FLOAT_EQ(highlightTable[0], 0.18f * vdr::cubicBSplineKernel(0.0f));
    float peak = 0.0f;
    for (float v : midtoneZone)
        peak = std::max(peak, v);
    EXPECT_NEAR(peak, 1.0f, 1e-4f);
    EXPECT_EQ(midtoneZone[0], 0.0f);
    EXPECT_EQ(midtoneZone[256], 0.0f);
    EXPECT_EQ(shadowZone[0], 1.0f);
    EXPECT_EQ(highlightZone[0], 0.0f);
    EXPECT_EQ(shadowZone[256], 0.0f);
    EXPECT_EQ(highlightZone[256], 1.0f);
    for (int i = 0; i <= 256; ++i) {
        // Exactly one of the outer zones is in use at every entry.
        ASSERT_TRUE(shadowZone[i] == 0.0f || highlightZone[i] == 0.0f) << i;
        ASSERT_NEAR(shadowZone[i] + highlightZone[i] + midtoneZone[i], 1.0f, 1e-6f) << i;
    }
    EXPECT_FLOAT_EQ(debevecWeights[0], 0.0001f);
    EXPECT_FLOAT_EQ(debevecWeights[1023], 0.0001f);
    EXPECT_NEAR(debevecWeights[511], 511.0f / 1023.0f + 0.0001f, 1e-6f);
}

TEST(TonemapTables, CubicBSplineKernelPeaksAtZeroAndVanishesAtOne)
{
    struct Case {
        float x, expected;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {2.0f, 0.0f}, {0.5f, 0.25f}, {-0.5f, 0.25f}};
    for (const Case& c : cases)
        EXPECT_NEAR(vdr::cubicBSplineKernel(c.x), c.expected, 1e-6f) << c.x;
}

TEST(TonemapTables, CubicSplineThroughCollinearPointsIsTheLine)
{
    const float xs[] = {0.0f, 0.25f, 0.5f, 1.0f};
    const float ys[] = {0.0f, 0.25f, 0.5f, 1.0f};
    float table[257];
    vdr::fitCubicSpline(xs, ys, 4, table);
    for (int k = 0; k <= 256; ++k)
        ASSERT_NEAR(table[k], k / 256.0f, 1e-6f) << k;
    // A flat run stays flat next to a rise (no overshoot below 0.2).
    const float fx[] = {0.0f, 0.5f, 1.0f};
    const float fy[] = {0.2f, 0.2f, 1.0f};
    vdr::fitCubicSpline(fx, fy, 3, table);
    for (int k = 0; k <= 128; ++k)
        ASSERT_FLOAT_EQ(table[k], 0.2f) << k;
    EXPECT_FLOAT_EQ(table[256], 1.0f);
}

TEST(TonemapTables, HalfOpacityTransparencies)
{
    struct Case {
        uint16_t half;
        int t8, t16;
    } cases[] = {
        {0x0000, 255, 65535}, {0x8000, 255, 65535}, {0xBC00, 255, 65535}, {0x7C00, 255, 65535},
        {0x7E00, 255, 65535}, {0x3C00, 0, 0},       {0x4000, 0, 0},       {0x3800, 127, 32640},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vdr::halfOpacityToTransparency8(c.half), c.t8) << std::hex << c.half;
        EXPECT_EQ(vdr::halfOpacityToTransparency16(c.half), c.t16) << std::hex << c.half;
    }
}

// ---- Tone table

TEST(TonemapToneTable, IdentityWhenNotMerging)
{
    for (int32_t mode : {0, 1, 3, 5}) {
        Mapper m(mode);
        EXPECT_EQ(m.tm->pixelOp, &PostProcessTonemap::noPixelOp) << mode;
        EXPECT_EQ(m.tm->whiteNorm, 1.0f) << mode;
        for (int i = 0; i < 65536; i += 97)
            ASSERT_EQ(m.tm->toneTable[i], i) << mode;
    }
}

TEST(TonemapToneTable, MergeModesMapInfinityToItselfAndNegativesToZero)
{
    for (int32_t mode : {2, 6}) {
        SCOPED_TRACE(mode);
        Mapper m(mode);
        EXPECT_EQ(m.tm->pixelOp, &PostProcessTonemap::tonemapPixel);
        const uint16_t* t = m.tm->toneTable;
        EXPECT_EQ(t[0x7C00], 0x7C00); // +inf
        EXPECT_EQ(t[0xFC00], 0xFC00); // -inf
        EXPECT_EQ(t[0x7E00], 0x7E00); // NaN
        EXPECT_EQ(t[halfBits(-1.0f)], 0x0000);
        EXPECT_EQ(t[halfBits(-0.001f)], 0x0000);
        EXPECT_EQ(t[0x0000], 0x0000);
        // Monotone and inside [0, 1] over the positive finite halves.
        float previous = 0.0f;
        for (int i = 0; i < 0x7C00; ++i) {
            const float v = vdr::halfToFloatTable(t[i]);
            ASSERT_GE(v, previous) << i;
            ASSERT_LE(v, 1.0f) << i;
            previous = v;
        }
        EXPECT_GT(m.tm->whiteNorm, 1.0f);
        EXPECT_GT(vdr::halfToFloatTable(t[halfBits(100.0f)]), 0.99f);
    }
}

TEST(TonemapToneTable, WhiteLevelMapsToOneWithDefaultSettings)
{
    Mapper m(2);
    EXPECT_NEAR(vdr::halfToFloatTable(m.tm->toneTable[halfBits(1.0f)]), 1.0f, 1e-3f);
    // A lower white point brightens: 1.0 is reached earlier.
    m.settings.whitepoint = 25.0f;
    m.tm->update();
    EXPECT_NEAR(vdr::halfToFloatTable(m.tm->toneTable[halfBits(0.5f)]), 1.0f, 1e-3f);
}

TEST(TonemapGains, TemperatureAndTintGains)
{
    struct Case {
        float temperature, tint;
        float r, g, b;
    } cases[] = {
        {50.0f, 0.0f, 2.0f, std::sqrt(2.0f), 1.0f},
        {-75.0f, 0.0f, 1.0f, std::pow(2.0f, 0.5f), std::pow(2.0f, 1.5f)},
        {0.0f, 70.0f, std::pow(2.0f, 0.6666667f), 1.0f, 2.0f},
        {0.0f, -70.0f, std::pow(2.0f, 0.5f), 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.temperature << " " << c.tint);
        Mapper m(0);
        m.settings.temperature = c.temperature;
        m.settings.tint = c.tint;
        m.tm->update();
        EXPECT_NEAR(m.settings.gainR, c.r, 1e-4f);
        EXPECT_NEAR(m.settings.gainG, c.g, 1e-4f);
        EXPECT_NEAR(m.settings.gainB, c.b, 1e-4f);
        EXPECT_EQ(m.settings.gainVector[0], m.settings.gainB);
        EXPECT_EQ(m.settings.gainVector[2], m.settings.gainR);
        EXPECT_EQ(m.settings.gainVector[3], 1.0f);
        EXPECT_EQ(m.tm->pixelOp, &PostProcessTonemap::colorPixel);
    }
}

TEST(TonemapGains, VibranceTableTendsToOneForSaturatedColours)
{
    Mapper m(0);
    m.settings.vibrance = 2.0f;
    m.tm->update();
    EXPECT_FLOAT_EQ(m.tm->vibranceTable[32], 1.5f);
    EXPECT_NEAR(m.tm->vibranceTable[0], 2.0f - 1.0f / (std::exp(6.5f) + 1.0f), 1e-6f);
    EXPECT_NEAR(m.tm->vibranceTable[64], 2.0f - 1.0f / (std::exp(-6.5f) + 1.0f), 1e-6f);
    EXPECT_EQ(m.tm->vibrancePairs[64].delta, 0.0f);
}

TEST(TonemapGains, VibranceOfAColourThatIsNotANumberStaysInRange)
{
    // From a fuzzed project (crash-ed070686...): a saturation that is not a
    // number made the vibrance step convert NaN to a table index.
    Mapper m(0);
    m.settings.vibrance = 2.0f;
    m.settings.colorBalanceActive = true;
    m.settings.saturation = std::nanf("");
    m.tm->update();
    float p[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    PostProcessTonemap::tonemapPixel(m.tm.get(), p);
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(p[c] >= 0.0f && p[c] <= 1.0f) << c << " " << p[c];
}

// ---- Per-pixel operations

TEST(TonemapPixel, OpacityAboveOneBlendsBackTowardTheInput)
{
    Mapper m(2);
    const float input[3] = {0.05f, 0.3f, 0.9f};
    float opaque[4] = {input[0], input[1], input[2], 1.0f};
    EXPECT_EQ(PostProcessTonemap::tonemapPixel(m.tm.get(), opaque), 1.0f);
    EXPECT_EQ(opaque[3], 1.0f);

    float half[4] = {input[0], input[1], input[2], 1.5f};
    PostProcessTonemap::tonemapPixel(m.tm.get(), half);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(half[c], 0.5f * (opaque[c] + input[c]), 1e-6f) << c;
    EXPECT_EQ(half[3], 0.5f);

    for (float o : {2.0f, 3.5f}) {
        float p[4] = {input[0], input[1], input[2], o};
        PostProcessTonemap::tonemapPixel(m.tm.get(), p);
        EXPECT_EQ(p[0], input[0]);
        EXPECT_EQ(p[1], input[1]);
        EXPECT_EQ(p[2], input[2]);
        EXPECT_EQ(p[3], o - 1.0f);
    }
}

TEST(TonemapPixel, EmptyPixelIsLeftAlone)
{
    Mapper m(6);
    for (float o : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        float p[4] = {3.0f, 0.2f, 0.1f, o};
        EXPECT_EQ(PostProcessTonemap::tonemapPixel(m.tm.get(), p), 0.0f);
        EXPECT_EQ(p[0], 3.0f);
        EXPECT_EQ(p[1], 0.2f);
        EXPECT_EQ(p[2], 0.1f);
    }
}

TEST(TonemapPixel, OnlyRedHighlightsAreDesaturated)
{
    Mapper m(1); // identity tone table: the stage's own change shows
    struct Case {
        const char* name;
        float b, g, r;
        bool redChanges;
    } cases[] = {
        {"red highlight", 0.2f, 0.2f, 0.9f, true},
        {"green highlight", 0.2f, 0.9f, 0.2f, false},
        {"blue highlight", 0.9f, 0.2f, 0.2f, false},
        {"grey", 0.5f, 0.5f, 0.5f, false},
        {"dark red", 0.001f, 0.001f, 0.009f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float p[4] = {c.b, c.g, c.r, 1.0f};
        m.tm->tonemapStage(p);
        auto throughHalf = [](float v) { return vdr::halfToFloatTable(halfBits(v)); };
        EXPECT_EQ(p[0], throughHalf(c.b));
        EXPECT_EQ(p[1], throughHalf(c.g));
        if (c.redChanges)
            EXPECT_LT(p[2], throughHalf(c.r));
        else
            EXPECT_EQ(p[2], throughHalf(c.r));
    }
    m.settings.toneStageEnabled = false;
    float p[4] = {0.2f, 0.2f, 0.9f, 1.0f};
    m.tm->tonemapStage(p);
    EXPECT_EQ(p[2], 0.9f);
}

TEST(TonemapPixel, ShadowBalanceTintsOnlyTheShadows)
{
    Mapper m(0);
    m.settings.balance[6] = 100.0f; // ShadowsR
    m.tm->update();
    ASSERT_EQ(m.tm->pixelOp, &PostProcessTonemap::colorPixel);
    float dark[4] = {0.02f, 0.02f, 0.02f, 1.0f};
    PostProcessTonemap::colorPixel(m.tm.get(), dark);
    EXPECT_GT(dark[2], 0.02f + 0.05f);
    EXPECT_FLOAT_EQ(dark[1], 0.02f);
    EXPECT_FLOAT_EQ(dark[0], 0.02f);
    float bright[4] = {0.98f, 0.98f, 0.98f, 1.0f};
    PostProcessTonemap::colorPixel(m.tm.get(), bright);
    EXPECT_NEAR(bright[2], 0.98f, 1e-3f);
    EXPECT_EQ(bright[3], 1.0f);
}

TEST(TonemapGlobal, ProcessWideMapperIsNeutralOverTheGlobalConverter)
{
    PostProcessTonemap& global = vdr::hdr::globalTonemap();
    EXPECT_EQ(global.cms, &vdr::globalCMS());
    ASSERT_NE(global.hdrMode, nullptr);
    EXPECT_EQ(*global.hdrMode, 0);
    EXPECT_EQ(global.pixelOp, &PostProcessTonemap::noPixelOp);
    EXPECT_FALSE(global.active);
    EXPECT_EQ(&vdr::hdr::globalTonemap(), &global);
}

// ---- Row conversion

TEST(TonemapConvertRow, NeutralSettingsEqualThePlainEncoding)
{
    Mapper m(1);
    std::vector<float> row;
    for (int i = 0; i < 64; ++i) {
        const float v = i / 40.0f - 0.2f;
        row.insert(row.end(), {v, v * 0.5f, 1.0f - v, i / 63.0f});
    }
    std::vector<uint8_t> out(4 * 64), expected(4 * 64);
    m.tm->convertRow(row.data(), vdr::kPixelRgbaFloat, out.data(), vdr::kPixelRgba8, 0, 64, false);
    for (int i = 0; i < 64; ++i)
        vdr::InternalCMS::pixelFloatToRgba8(&vdr::globalCMS(), &row[4 * i], &expected[4 * i]);
    EXPECT_EQ(out, expected);
}

TEST(TonemapConvertRow, HalfAndFloatSourcesRoundOpacityDifferently)
{
    Mapper m(2);
    const float o = 0.4970703125f;
    ASSERT_EQ(vdr::halfToFloatTable(halfBits(o)), o);
    const uint16_t halfPixel[4] = {halfBits(0.2f), halfBits(0.3f), halfBits(0.4f), halfBits(o)};
    const float floatPixel[4] = {0.2f, 0.3f, 0.4f, o};
    uint8_t fromHalf[4], fromFloat[4];
    m.tm->convertRow(halfPixel, vdr::kPixelRgbaHalf, fromHalf, vdr::kPixelRgba8, 0, 1, false);
    m.tm->convertRow(floatPixel, vdr::kPixelRgbaFloat, fromFloat, vdr::kPixelRgba8, 0, 1, false);
    EXPECT_EQ(fromHalf[3], 127);
    EXPECT_EQ(fromFloat[3], 128);
}

TEST(TonemapConvertRow, FifteenBitOutputIsHalvedAndForceOpaqueMarksOnlyTheRange)
{
    Mapper m(6);
    std::vector<uint16_t> src(4 * 8);
    for (int i = 0; i < 8; ++i) {
        src[4 * i + 0] = halfBits(50.0f);
        src[4 * i + 1] = halfBits(1.0f);
        src[4 * i + 2] = halfBits(1e4f);
        src[4 * i + 3] = halfBits(0.5f);
    }
    std::vector<uint16_t> out(4 * 8, 0xAAAA);
    m.tm->convertRow(src.data(), vdr::kPixelRgbaHalf, out.data(), vdr::kPixelRgba15, 2, 6, true);
    for (int i = 0; i < 8; ++i) {
        const bool inside = i >= 2 && i < 6;
        for (int c = 0; c < 3; ++c) {
            if (inside)
                EXPECT_LE(out[4 * i + c], 32767) << i << "," << c;
            else
                EXPECT_EQ(out[4 * i + c], 0xAAAA) << i << "," << c;
        }
        EXPECT_EQ(out[4 * i + 3], inside ? 0 : 0xAAAA) << i;
    }
    // Half and float destinations: nothing converted, only marked opaque.
    std::vector<uint16_t> halfOut(4 * 8, 0);
    m.tm->convertRow(src.data(), vdr::kPixelRgbaHalf, halfOut.data(), vdr::kPixelRgbaHalf, 0, 8, true);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(halfOut[4 * i], 0);
        EXPECT_EQ(halfOut[4 * i + 3], 0x3C00);
    }
}

// ---- Settings flags and curves

TEST(TonemapSettingsFlags, ColourBalanceNeedsItsOwnSliders)
{
    TonemapSettings s;
    s.contrast = 20.0f;
    s.lights = -5.0f;
    EXPECT_TRUE(s.checkNeutral());
    EXPECT_FALSE(s.colorBalanceActive);
    EXPECT_TRUE(s.baseCurveActive);
    s.tint = 1.0f;
    s.checkNeutral();
    EXPECT_TRUE(s.colorBalanceActive);
    TonemapSettings neutral;
    EXPECT_FALSE(neutral.checkNeutral());
    neutral.clarity = 3.0f;
    EXPECT_TRUE(neutral.checkNeutral());
}

TEST(TonemapSettingsFlags, CurveModifiedCases)
{
    struct Case {
        const char* name;
        CurvePoints points;
        bool modified;
    } cases[] = {
        {"identity", {{0, 0}, {1, 1}}, false},
        {"one point", {{0.5f, 0.5f}}, false},
        {"none", {}, false},
        {"raised end", {{0, 0.1f}, {1, 1}}, true},
        {"three collinear", {{0, 0}, {0.5f, 0.5f}, {1, 1}}, true},
    };
    for (const Case& c : cases) {
        TonemapSettings s;
        s.toneCurves[2] = c.points;
        s.checkNeutral();
        EXPECT_EQ(s.channelCurvesModified, c.modified) << c.name;
        EXPECT_EQ(TonemapSettings::curveModified(c.points), c.modified) << c.name;
    }
}

TEST(TonemapSettingsFlags, CopyToLeavesConstructorOnlyFields)
{
    TonemapSettings source;
    source.contrastFactor = 0.9f;
    source.fusionExposureWeight = 2.0f;
    source.fusionSpreadWeight = 3.0f;
    source.toneStageEnabled = false;
    source.fusionSqrtDomain = false;
    source.exposure = 1.25f;
    source.fusionSigma = 0.3f;
    source.fusionLights = 0.1f;
    source.toneCurves[0] = {{0, 0}, {0.4f, 0.6f}, {1, 1}};
    TonemapSettings target;
    source.copyTo(target);
    EXPECT_EQ(target.exposure, 1.25f);
    EXPECT_EQ(target.toneCurves[0].size(), 3u);
    EXPECT_FLOAT_EQ(target.fusionLightsFactor, 1.0f / (2.0f * 0.4f * 0.4f));
    EXPECT_EQ(target.contrastFactor, 0.5f);
    EXPECT_EQ(target.fusionExposureWeight, 1.0f);
    EXPECT_EQ(target.fusionSpreadWeight, 0.5f);
    EXPECT_TRUE(target.toneStageEnabled);
    EXPECT_TRUE(target.fusionSqrtDomain);
    const TonemapSettings whole(source);
    EXPECT_EQ(whole.contrastFactor, 0.9f);
    EXPECT_FALSE(whole.toneStageEnabled);
    EXPECT_FALSE(whole.fusionSqrtDomain);
}

TEST(TonemapSettingsFlags, ResetAdjustmentsKeepsExposureAndFusion)
{
    TonemapSettings s;
    s.exposure = 2.0f;
    s.fusionBrightness = 0.7f;
    s.saturation = 1.4f;
    s.balance[4] = 9.0f;
    s.toneCurves[1] = {{0, 0}, {0.5f, 0.7f}, {1, 1}};
    s.resetAdjustments(true);
    EXPECT_EQ(s.saturation, 1.4f);
    EXPECT_EQ(s.balance[4], 0.0f);
    EXPECT_EQ(s.toneCurves[1].size(), 2u);
    s.resetAdjustments(false);
    EXPECT_EQ(s.saturation, 1.0f);
    EXPECT_EQ(s.exposure, 2.0f);
    EXPECT_EQ(s.fusionBrightness, 0.7f);
}

TEST(TonemapSettingsFlags, CurvesOutsideTheUnitSquareStayInsideTheTables)
{
    Mapper m(2);
    m.settings.toneCurves[0] = {{-3.0f, -1.0f}, {0.5f, 2.0f}, {1.5f, 7.0f}};
    m.settings.toneCurves[2] = {{0, 0}, {2.0f, -1.0f}};
    m.settings.toneCurves[3] = {{0.2f, 0.1f}}; // rebuilt with the other channels
    m.tm->update();
    EXPECT_EQ(m.settings.toneCurves[3].size(), 2u); // reset to identity
    for (int k = 0; k <= 256; ++k) {
        ASSERT_TRUE(std::isfinite(m.tm->masterCurveTable[k])) << k;
        ASSERT_TRUE(std::isfinite(m.tm->blueCurveTable[k])) << k;
        ASSERT_TRUE(std::isfinite(m.tm->greenCurveTable[k])) << k;
    }
}

TEST(TonemapCurveTables, UpdatesResampleACurveOnlyAfterItsPointsOrDecodingChange)
{
    // Each update's tables must equal those of a fresh mapper over the same
    // settings and decoding, however the mapper's earlier updates went.
    auto cms = std::make_unique<vdr::InternalCMS>();
    TonemapSettings settings;
    int32_t mode = 0;
    vdr::hdr::initHdrTables();
    auto tm = std::make_unique<PostProcessTonemap>(&settings, &mode, cms.get());
    auto expectFresh = [&](const char* step) {
        TonemapSettings copy = settings;
        auto fresh = std::make_unique<PostProcessTonemap>(&copy, &mode, cms.get());
        fresh->update();
        const std::pair<const float*, const float*> tables[] = {
            {tm->masterCurveTable, fresh->masterCurveTable},
            {tm->redCurveTable, fresh->redCurveTable},
            {tm->greenCurveTable, fresh->greenCurveTable},
            {tm->blueCurveTable, fresh->blueCurveTable}};
        for (const auto& [own, want] : tables)
            ASSERT_EQ(std::memcmp(own, want, 257 * sizeof(float)), 0) << step;
    };
    settings.toneCurves[0] = {{0, 0}, {0.4f, 0.6f}, {1, 1}};
    settings.toneCurves[1] = {{0, 0}, {0.5f, 0.3f}, {1, 1}};
    tm->update();
    expectFresh("first update");
    std::vector<float> red(tm->redCurveTable, tm->redCurveTable + 257);
    tm->update();
    expectFresh("same curves");
    settings.toneCurves[1][1].y = 0.35f;
    tm->update();
    expectFresh("one red point moved");
    EXPECT_NE(std::memcmp(red.data(), tm->redCurveTable, 257 * sizeof(float)), 0);
    cms->selectColorSpace(6);
    tm->update();
    expectFresh("another decoding");
    for (int c = 1; c < 4; ++c)
        settings.toneCurves[c] = {{0, 0}, {1, 1}};
    tm->update();
    expectFresh("neutral channels");
    settings.toneCurves[1] = {{0, 0}, {0.5f, 0.35f}, {1, 1}};
    tm->update();
    expectFresh("the moved red curve again");
}

// ---- Stored form

void putFloat(std::string& out, float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i)
        out.push_back(char((u >> (8 * i)) & 0xFF));
}

void putInt(std::string& out, int32_t v)
{
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(char((u >> (8 * i)) & 0xFF));
}

// A record whose stored fields all differ, and its stored form built by hand.
struct StoredCase {
    TonemapSettings s;
    std::string bytes;

    StoredCase()
    {
        float* fields[] = {&s.fusionSigma, &s.fusionBrightness, &s.fusionShadows, &s.fusionLights,
                           &s.exposure,    &s.compression,      &s.blackpoint,    &s.whitepoint,
                           &s.clarity,     &s.contrast,         &s.spare,         &s.saturation,
                           &s.vibrance,    &s.midtones,         &s.shadows,       &s.lights,
                           &s.temperature, &s.tint};
        float v = 0.125f;
        for (float* f : fields) {
            *f = v;
            putFloat(bytes, v);
            v += 0.5f;
        }
        s.toneCurves[0] = {{0, 0}, {0.25f, 0.5f}, {1, 1}};
        s.toneCurves[1] = {{0, 0.125f}, {1, 0.875f}};
        s.toneCurves[2] = {{0, 0}, {1, 1}};
        s.toneCurves[3] = {{0, 0}, {0.5f, 0.25f}, {0.75f, 0.5f}, {1, 1}};
        for (const CurvePoints& c : s.toneCurves) {
            putInt(bytes, int32_t(c.size()));
            for (const CurvePoint& p : c) {
                putFloat(bytes, p.x);
                putFloat(bytes, p.y);
            }
        }
        for (int i = 0; i < 9; ++i) {
            s.balance[i] = -4.0f + i;
            putFloat(bytes, s.balance[i]);
        }
    }
};

void expectSameStoredFields(const TonemapSettings& a, const TonemapSettings& b)
{
    std::ostringstream x, y;
    a.writeTo(x);
    b.writeTo(y);
    EXPECT_EQ(x.str(), y.str());
}

TEST(TonemapStoredForm, WritesTheFieldsInOrderByteForByteAndReadsThemBack)
{
    StoredCase c;
    std::ostringstream out;
    EXPECT_TRUE(c.s.writeTo(out));
    EXPECT_EQ(out.str(), c.bytes);

    TonemapSettings read;
    std::istringstream in(c.bytes);
    EXPECT_TRUE(read.readFrom(in, 48));
    expectSameStoredFields(read, c.s);
    EXPECT_FLOAT_EQ(read.fusionLightsFactor,
                    1.0f / (2.0f * (c.s.fusionSigma + c.s.fusionLights) * (c.s.fusionSigma + c.s.fusionLights)));
    EXPECT_EQ(in.tellg(), std::streampos(c.bytes.size()));
}

TEST(TonemapStoredForm, OlderProjectsKeepTheDefaults)
{
    StoredCase c;
    TonemapSettings read;
    std::istringstream in(c.bytes);
    EXPECT_TRUE(read.readFrom(in, 47));
    expectSameStoredFields(read, TonemapSettings());
    EXPECT_EQ(in.tellg(), std::streampos(0));
}

// The stored form with curve 1 (red) replaced by the given count and points.
std::string withRedCurve(int32_t count, const std::vector<float>& coordinates)
{
    StoredCase c;
    c.s.toneCurves[1].clear();
    std::ostringstream out;
    c.s.writeTo(out);
    std::string bytes = out.str();
    const size_t at = 18 * 4 + 4 + 3 * 8; // after the head and the master curve
    std::string curve;
    putInt(curve, count);
    for (float v : coordinates)
        putFloat(curve, v);
    bytes.replace(at, 4, curve);
    return bytes;
}

TEST(TonemapStoredForm, DamagedFormsAreRejectedAndKeepThePreviousValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    StoredCase good;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"huge count", withRedCurve(0x7FFFFFFF, {0, 0, 1, 1})},
        {"count above the limit", withRedCurve(4097, {0, 0, 1, 1})},
        {"NaN coordinate", withRedCurve(2, {0, 0, nan, 1})},
        {"infinite coordinate", withRedCurve(2, {0, inf, 1, 1})},
        {"truncated in the head", good.bytes.substr(0, 30)},
        {"truncated in a curve", good.bytes.substr(0, 18 * 4 + 10)},
        {"truncated in the balance", good.bytes.substr(0, good.bytes.size() - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TonemapSettings read;
        read.exposure = 3.0f;
        read.toneCurves[1] = {{0, 0}, {0.5f, 0.25f}, {1, 1}};
        const TonemapSettings before(read);
        std::istringstream in(c.bytes);
        EXPECT_FALSE(read.readFrom(in, 50));
        expectSameStoredFields(read, before);
    }
}

TEST(TonemapStoredForm, CoordinatesAreClampedAndShortCurvesBecomeIdentity)
{
    struct Case {
        const char* name;
        int32_t count;
        std::vector<float> coordinates;
        CurvePoints expected;
    } cases[] = {
        {"x 1.5 and y -2", 3, {0, 0, 0.5f, -2.0f, 1.5f, 1}, {{0, 0}, {0.5f, 0}, {1, 1}}},
        {"no points", 0, {}, {{0, 0}, {1, 1}}},
        {"negative count", -5, {}, {{0, 0}, {1, 1}}},
        {"one point", 1, {0.3f, 0.7f}, {{0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TonemapSettings read;
        std::istringstream in(withRedCurve(c.count, c.coordinates));
        ASSERT_TRUE(read.readFrom(in, 48));
        const CurvePoints& red = read.toneCurves[1];
        ASSERT_EQ(red.size(), c.expected.size());
        for (size_t i = 0; i < red.size(); ++i) {
            EXPECT_EQ(red[i].x, c.expected[i].x) << i;
            EXPECT_EQ(red[i].y, c.expected[i].y) << i;
        }
        EXPECT_EQ(read.balance[8], 4.0f); // the rest still lines up
    }
}

} // namespace

} // namespace tonemaptest
