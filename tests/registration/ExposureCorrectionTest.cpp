#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "registration/ExposureCorrection.h"

using vdr::KvRegistration::ExposureCorrection;
using vdr::KvRegistration::ExposureRecord;

TEST(ExposureCorrection, ResetGivesEqualPlainTablesAndNoVignetting)
{
    ExposureCorrection e;
    ASSERT_NE(e.channelLut8(0), nullptr);
    EXPECT_EQ(std::memcmp(e.channelLut8(0), e.channelLut8(1), 256), 0);
    EXPECT_EQ(std::memcmp(e.channelLut8(0), e.channelLut8(2), 256), 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(e.channelLut8Vignetted(c), nullptr);
    for (float v : e.vignettingCurve)
        EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(e.fusionGain, 1.0f);
    EXPECT_EQ(e.levelScale, 1.0f);
    EXPECT_EQ(e.exposureGain, 1.0f);
    EXPECT_EQ(e.inverseExposureGain, 1.0f);
    // The identity correction maps every byte close to itself.
    for (int j = 0; j < 256; ++j)
        EXPECT_NEAR(e.channelLut8(0)[j], j, 1) << "byte " << j;
}

// A reset after any other parameters leaves the tables and gains that
// building them from the default parameters gives.
TEST(ExposureCorrection, ResetAfterOtherParametersEqualsTablesBuiltFromTheDefaults)
{
    ExposureCorrection built;
    built.updateLUTs();
    for (bool vignetted : {false, true}) {
        ExposureCorrection e;
        e.exposure = 2.5f;
        e.exposureScale = 0.7f;
        e.blackLevel = 12;
        e.whiteLevel = 240;
        e.useFittedWhiteBalance = true;
        e.fittedWhiteBalance[0] = 1.3f;
        e.fittedWhiteBalance[2] = 0.8f;
        e.responseCoefficients[0] = 2.0;
        e.responseCoefficients[1] = 0.3;
        e.vignettingEnabled = vignetted;
        e.vignetting[0] = -0.4f;
        e.updateLUTs();
        e.reset();
        EXPECT_EQ(e.responseCurve, built.responseCurve);
        EXPECT_EQ(e.linearizeCurve, built.linearizeCurve);
        EXPECT_EQ(e.linearizeBytes, built.linearizeBytes);
        EXPECT_EQ(e.outputCurve8, built.outputCurve8);
        EXPECT_EQ(e.outputCurve16, built.outputCurve16);
        EXPECT_EQ(e.outputCurveUnit, built.outputCurveUnit);
        EXPECT_EQ(e.vignettingCurve, built.vignettingCurve);
        EXPECT_FALSE(e.vignettingEnabled);
        EXPECT_EQ(e.blackLevel, built.blackLevel);
        EXPECT_EQ(e.whiteLevel, built.whiteLevel);
        EXPECT_EQ(e.levelScale, built.levelScale);
        EXPECT_EQ(e.blackLevelValue, built.blackLevelValue);
        EXPECT_EQ(e.exposureGain, built.exposureGain);
        EXPECT_EQ(e.inverseExposureGain, built.inverseExposureGain);
        EXPECT_EQ(e.redFactor, built.redFactor);
        EXPECT_EQ(e.blueFactor, built.blueFactor);
        EXPECT_EQ(e.inverseRedFactor, built.inverseRedFactor);
        EXPECT_EQ(e.inverseBlueFactor, built.inverseBlueFactor);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(std::memcmp(e.channelLut8(c), built.channelLut8(c), 256), 0) << "channel " << c;
        // The same parameters afterwards build the same tables again.
        e.exposure = 2.0f;
        e.updateLUTs();
        ExposureCorrection again;
        again.exposure = 2.0f;
        again.updateLUTs();
        EXPECT_EQ(std::memcmp(e.channelLut8(0), again.channelLut8(0), 256), 0);
    }
}

TEST(ExposureCorrection, LevelsAreClampedAndOrdered)
{
    struct Case {
        int32_t black, white, wantBlack, wantWhite;
        float levelScale;
    };
    const Case cases[] = {
        {300, 0, 0, 1, 255.0f},
        {10, 10, 9, 10, 255.0f},
        {-5, 400, 0, 255, 1.0f},
        {20, 230, 20, 230, static_cast<float>(255.0 / 210.0)},
    };
    for (const Case& c : cases) {
        ExposureCorrection e;
        e.blackLevel = c.black;
        e.whiteLevel = c.white;
        e.updateLUTs();
        EXPECT_EQ(e.blackLevel, c.wantBlack) << c.black << "/" << c.white;
        EXPECT_EQ(e.whiteLevel, c.wantWhite) << c.black << "/" << c.white;
        EXPECT_EQ(e.levelScale, c.levelScale) << c.black << "/" << c.white;
        EXPECT_EQ(e.blackLevelValue, static_cast<float>(c.wantBlack));
    }
}

TEST(ExposureCorrection, ZeroStrengthIgnoresExposureAndVignetting)
{
    ExposureCorrection e;
    e.correctionStrength = 0.0f;
    e.exposure = 4.0f;
    e.exposureScale = 1.5f;
    e.globalExposure = 2.0f;
    e.vignettingEnabled = true;
    e.vignetting[0] = -0.5f;
    e.updateLUTs();
    EXPECT_EQ(e.exposureGain, 3.0f);
    EXPECT_EQ(e.inverseExposureGain, 1.0f / 3.0f);
    for (float v : e.vignettingCurve)
        EXPECT_EQ(v, 1.0f);
    EXPECT_FLOAT_EQ(e.logExposure(), -std::log2(3.0f));
}

TEST(ExposureCorrection, ZeroGainHasUnitInverse)
{
    ExposureCorrection e;
    e.exposure = 0.0f;
    e.updateLUTs();
    EXPECT_EQ(e.exposureGain, 0.0f);
    EXPECT_EQ(e.inverseExposureGain, 1.0f);
}

TEST(ExposureCorrection, WhiteBalanceSeparatesChannelTables)
{
    ExposureCorrection e;
    e.colorBalance[0] = 0.5f;          // red gain 0.5: red output darker... or brighter
    e.useFittedWhiteBalance = true;
    e.fittedWhiteBalance[2] = 2.0f;
    e.updateLUTs();
    EXPECT_FLOAT_EQ(e.redFactor, 0.5f);
    EXPECT_FLOAT_EQ(e.blueFactor, 2.0f);
    EXPECT_FLOAT_EQ(e.inverseRedFactor, 2.0f);
    EXPECT_FLOAT_EQ(e.inverseBlueFactor, 0.5f);
    EXPECT_TRUE(e.whiteBalanceActive());
    // Dividing by a red factor of 0.5 brightens red; blue is darkened.
    EXPECT_GT(e.channelLut8(1)[100], e.channelLut8(0)[100]);
    EXPECT_LT(e.channelLut8(2)[100], e.channelLut8(0)[100]);

    float r, b, ir, ib;
    e.whiteBalanceReference[0] = 2.0f;
    e.whiteBalanceGains(r, b, ir, ib);
    EXPECT_FLOAT_EQ(r, 0.25f);
}

namespace {

// Vignetting, white balance and levels that change every table.
void vignetteAndBalance(ExposureCorrection& e, float vignetting)
{
    e.vignettingEnabled = true;
    e.vignetting[0] = 0.0f;
    e.vignetting[1] = 0.0f;
    e.vignetting[2] = vignetting;
    e.correctionStrength = 0.8f;
    e.colorBalance[0] = 1.1f;
    e.blackLevel = 10;
    e.exposure = 1.3f;
    e.responseCoefficients[1] = -0.5;
}

std::vector<uint8_t> vignettedTables(const ExposureCorrection& e)
{
    std::vector<uint8_t> bytes;
    for (int c = 0; c < 3; ++c)
        bytes.insert(bytes.end(), e.channelLut8Vignetted(c), e.channelLut8Vignetted(c) + 257 * 256);
    return bytes;
}

} // namespace

// The vignetted tables are filled when first read: from what updateLUTs saw,
// whatever changed in the parameter block or the curves since.
TEST(ExposureCorrection, VignettedTablesHoldTheValuesOfTheirUpdate)
{
    ExposureCorrection reference;
    vignetteAndBalance(reference, -0.5f);
    reference.updateLUTs();
    const std::vector<uint8_t> expected = vignettedTables(reference);
    EXPECT_NE(expected[100], expected[255 * 256 + 100]);

    ExposureCorrection changedBlock;
    vignetteAndBalance(changedBlock, -0.5f);
    changedBlock.updateLUTs();
    changedBlock.vignetting[2] = 0.3f;
    changedBlock.correctionStrength = 0.2f;
    changedBlock.blackLevel = 100;
    changedBlock.colorBalance[0] = 0.5f;
    EXPECT_EQ(vignettedTables(changedBlock), expected);

    // A later update without vignetting changes the curves but not the
    // tables owed to the earlier one.
    ExposureCorrection laterUpdate;
    vignetteAndBalance(laterUpdate, -0.5f);
    laterUpdate.updateLUTs();
    laterUpdate.vignettingEnabled = false;
    laterUpdate.responseCoefficients[0] = 2.0;
    laterUpdate.updateLUTs();
    EXPECT_EQ(vignettedTables(laterUpdate), expected);
}

// Render workers read the tables of one correction at once; the first
// readers fill them once and all see the same bytes.
TEST(ExposureCorrection, ConcurrentFirstReadsOfTheVignettedTablesAgree)
{
    ExposureCorrection reference;
    vignetteAndBalance(reference, -0.4f);
    reference.updateLUTs();
    const std::vector<uint8_t> expected = vignettedTables(reference);

    ExposureCorrection shared;
    vignetteAndBalance(shared, -0.4f);
    shared.updateLUTs();
    std::vector<std::vector<uint8_t>> seen(6);
    std::vector<std::thread> threads;
    for (auto& s : seen)
        threads.emplace_back([&shared, &s] { s = vignettedTables(shared); });
    for (std::thread& t : threads)
        t.join();
    for (const auto& s : seen)
        EXPECT_EQ(s, expected);
}

TEST(ExposureCorrection, VignettedTablesAreBuiltAndPlainOnesKept)
{
    ExposureCorrection e;
    const uint8_t* plain = e.channelLut8(0);
    e.vignettingEnabled = true;
    e.vignetting[0] = 0.0f;
    e.vignetting[1] = 0.0f;
    e.vignetting[2] = -0.5f; // V(r) = 1 - 0.5 r^2: dark corners get brightened
    e.updateLUTs();
    for (int c = 0; c < 3; ++c)
        ASSERT_NE(e.channelLut8Vignetted(c), nullptr);
    EXPECT_EQ(e.channelLut8(0), plain); // kept, not refreshed
    const uint8_t* green = e.channelLut8Vignetted(0);
    // Row 0 (centre) has V = 1; the outer row is brightened.
    EXPECT_GT(green[255 * 256 + 100], green[100]);
    EXPECT_NEAR(e.vignettingCurve[1023], 0.5f, 1e-6);
    EXPECT_EQ(e.vignettingCurve[0], 1.0f);
    // Without white balance the three tables are identical.
    EXPECT_EQ(std::memcmp(e.channelLut8Vignetted(0), e.channelLut8Vignetted(1), 256 * 256), 0);
    EXPECT_EQ(std::memcmp(e.channelLut8Vignetted(0), e.channelLut8Vignetted(2), 256 * 256), 0);

    // Switching off and on again reuses the tables.
    const uint8_t* vignetted = e.channelLut8Vignetted(0);
    e.vignettingEnabled = false;
    e.updateLUTs();
    e.vignettingEnabled = true;
    e.updateLUTs();
    EXPECT_EQ(e.channelLut8Vignetted(0), vignetted);
}

// With no vignetting to remove, the vignetted tables' centre row corrects
// a byte as the plain table does, and the identity correction keeps every
// byte, white included.
TEST(ExposureCorrection, VignettedCentreRowOfAnIdentityCorrectionKeepsEveryByte)
{
    ExposureCorrection e;
    for (int j = 0; j < 256; ++j)
        ASSERT_EQ(e.channelLut8(0)[j], j) << "plain table, byte " << j;
    e.vignettingEnabled = true;
    e.vignetting[0] = e.vignetting[1] = e.vignetting[2] = 0.0f;
    e.updateLUTs();
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < 256; ++j)
            EXPECT_EQ(e.channelLut8Vignetted(c)[j], j) << "channel " << c << ", byte " << j;
    // Another exposure: the centre row still agrees with the plain table.
    ExposureCorrection plain;
    plain.exposure = e.exposure = 1.4f;
    plain.updateLUTs();
    e.updateLUTs();
    for (int j = 0; j < 256; ++j)
        EXPECT_EQ(e.channelLut8Vignetted(0)[j], plain.channelLut8(0)[j]) << "byte " << j;
}

TEST(ExposureCorrection, ImportReplacesNonFiniteVignetting)
{
    ExposureCorrection e;
    ExposureRecord r;
    e.exportParameters(r);
    r.vignetting[0] = std::nan("");
    r.vignetting[1] = INFINITY;
    r.vignetting[2] = -0.25;
    r.exposure = 2.0;
    e.importParameters(r);
    EXPECT_EQ(e.vignetting[0], 0.0f);
    EXPECT_EQ(e.vignetting[1], 0.0f);
    EXPECT_EQ(e.vignetting[2], -0.25f);
    EXPECT_EQ(e.exposure, 2.0f);
    EXPECT_EQ(e.exposureGain, 1.0f); // tables and derived fields wait for updateLUTs
}

TEST(ExposureCorrection, CopyRebuildsTables)
{
    ExposureCorrection a;
    a.exposure = 2.0f;
    a.fusionGain = 0.5f;
    a.updateLUTs();
    ExposureCorrection b(a);
    EXPECT_EQ(b.exposureGain, 2.0f);
    EXPECT_EQ(b.fusionGain, 0.5f);
    ASSERT_NE(b.channelLut8(0), nullptr);
    EXPECT_NE(b.channelLut8(0), a.channelLut8(0));
    EXPECT_EQ(std::memcmp(b.channelLut8(0), a.channelLut8(0), 256), 0);
    // Doubling the gain darkens mid-tones.
    ExposureCorrection plain;
    EXPECT_LT(b.channelLut8(0)[128], plain.channelLut8(0)[128]);
}

TEST(ExposureCorrection, ExposureLut8ReExposes)
{
    const double coefficients[5] = {3.55, -0.6, 0.17, -0.03, 0.0};
    uint8_t same[256], darker[256];
    vdr::KvRegistration::exposureLUT8(same, 1.0f, coefficients);
    vdr::KvRegistration::exposureLUT8(darker, 2.0f, coefficients);
    EXPECT_EQ(same[0], 0);
    for (int j = 1; j < 256; ++j) {
        EXPECT_GE(same[j], same[j - 1]);
        EXPECT_NEAR(same[j], j, 1) << j; // truncation may lose one
        EXPECT_LE(darker[j], same[j]);
    }
    EXPECT_LT(darker[200], 190);
}
