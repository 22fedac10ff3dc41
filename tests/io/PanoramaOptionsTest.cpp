#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/AppSettings.h"
#include "io/GoldenBytes.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectStream.h"
#include "panorama/RegistrationConfig.h"

namespace {

using korvane::test::bytesOf;
using korvane::test::hexOf;
using korvane::test::rawBytes;
using vdr::PanoramaOptions;

// Puts the program settings back after a test changes them.
class PanoramaOptionsTest : public ::testing::Test {
protected:
    void TearDown() override { vdr::appSettings = vdr::AppSettings(); }
};

// The layout group after construction with the built-in settings, offset by
// offset (doubles and ints little-endian).
constexpr const char* kResetLayout =
    "00 00 00 00 00 00 00 00  00 00 00 00 00 00 44 40 " //   0 fullCircle;  8 focal length 40
    "00 00 00 00 00 00 42 40  00 00 00 00 00 00 38 40 " //  16 film 36;    24 film 24
    "00 00 00 00 00 00 E0 3F  00 01 00 00 00 00 00 00 " //  32 0.5;        40 flags, focalSearch 0
    "1E 00 00 00 00 00 00 00  00 00 00 00 00 00 E8 03 " //  48 range 30;   56 converter 1000
    "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 " //  64 extents
    "00 00 00 00 00 00 00 00  00 00 00 00 00 00 59 40 " //  80 values A 0, B 100
    "01 01 00 00 00 00 00 00  FF 00 00 00 00 00 00 00 " //  96 exposure flags, levels 0 and 255
    "00 00 00 00 00 00 F0 3F  00 00 00 00 00 00 00 00"; // 112 value C 1; 120 flags, interpolation 0

TEST_F(PanoramaOptionsTest, NewOptionsHoldTheirConstructionValues)
{
    const PanoramaOptions o;
    EXPECT_EQ(o.workMegapixels, -1);
    EXPECT_EQ(static_cast<uint8_t>(o.workMegapixels), 255) << "what the project header stores";
    EXPECT_EQ(hexOf(rawBytes(o.layout)), hexOf(bytesOf(kResetLayout)));
    EXPECT_EQ(o.loadedVersion, 0);
    EXPECT_EQ(o.workScale, 1.0);
    EXPECT_TRUE(o.viewerSettings.empty());
    EXPECT_TRUE(o.viewerStartView.empty());

    EXPECT_EQ(o.fillGaps, 2);
    EXPECT_EQ(o.completionColor, 0x444444);
    EXPECT_EQ(o.focalLength, 40.0);
    EXPECT_EQ(o.extraValueE, 5.0);
    EXPECT_EQ(o.extraValueF, 165.0);
    EXPECT_EQ(o.extraFlagC, 1);
    EXPECT_EQ(o.adaptiveBlending, 1);
    EXPECT_EQ(o.outputScale, 1.0);
    EXPECT_EQ(o.detectionQuality, 1);
    EXPECT_EQ(o.pixelType, 4);
    EXPECT_EQ(o.cpOptimize, 1);
    EXPECT_EQ(o.optimizeModeR, 0);
    EXPECT_EQ(o.optimizeModeF, 1);
    EXPECT_EQ(o.srFalloffMode, 1);
    EXPECT_EQ(o.mrFalloffMode, 1);
    EXPECT_EQ(o.srBarrelMode, 1);
    EXPECT_EQ(o.mrBarrelMode, 1);
    EXPECT_EQ(o.colourFactors[0], 1.0);
    EXPECT_EQ(o.colourFactors[2], 1.0);
    EXPECT_EQ(o.autoWhiteBalance, 1);
    EXPECT_EQ(o.exposureValue, 1.0);
    EXPECT_EQ(o.maskControlPoints, 1);
    EXPECT_EQ(o.hdrMode, 0);
    EXPECT_EQ(o.registrationConfig.qualityLevel, vdr::defaultRegistrationConfig().qualityLevel);
}

TEST_F(PanoramaOptionsTest, ResetTakesTheSettingsOfTheMoment)
{
    PanoramaOptions o;
    vdr::appSettings.stitch.fillGaps = 1;
    vdr::appSettings.stitch.completionColor = 0xFFFFFF;
    vdr::appSettings.stitch.interpolation = 7;
    vdr::appSettings.stitch.detection = 3;
    vdr::appSettings.exposure.autoMatch = 0;
    vdr::appSettings.whiteBalance.autoCorrect = 0;
    vdr::appSettings.mask.maskControlPoints = false;
    o.reset();
    EXPECT_EQ(o.fillGaps, 1);
    EXPECT_EQ(o.completionColor, 0xFFFFFF);
    EXPECT_EQ(o.layout.interpolationMode, 7);
    EXPECT_EQ(o.detectionQuality, 3);
    EXPECT_EQ(o.layout.autoMatchExposure, 0);
    EXPECT_EQ(o.layout.autoCorrectExposure, 1);
    EXPECT_EQ(o.autoWhiteBalance, 0);
    EXPECT_EQ(o.maskControlPoints, 0);

    // The stored value goes through the same rule as the INI reader's.
    vdr::appSettings.stitch.interpolation = -1;
    vdr::appSettings.stitch.bicubicCrop = true;
    o.reset();
    EXPECT_EQ(o.layout.interpolationMode, 1);
}

TEST_F(PanoramaOptionsTest, ResetKeepsWhatTheDocumentAndTheFileOwn)
{
    PanoramaOptions o;
    o.viewerSettings = {8, 0, 0, 0, 1, 2, 3, 4};
    o.viewerStartView.assign(48, 7);
    o.viewSettings.hfov = 77.0;
    o.viewSettings.isSet = true;
    o.workMegapixels = 3;
    o.carriedValuesA[1] = 2.5;
    o.carriedValuesB[8] = -1.0;
    o.loadedVersion = 47;
    o.workScale = 0.5;
    o.layout.fullCircle = 1;
    o.layout.layoutFlagB = 1;
    o.layout.legacyBarrelFlag = 1;
    o.layout.legacyBarrelValue = -12;
    o.layout.reserved1[3] = 0x5A;
    o.layout.reserved126 = 0x33;
    o.layout.reserved60 = 9;
    o.layout.layoutValid = 1;
    o.layout.levelWhite = 200;
    o.tonemap.exposure = 1.5f;
    o.tonemap.toneCurves[0] = {{0, 0}, {0.3f, 0.6f}, {1, 1}};
    o.hdrMode = 2;
    o.fillGaps = 0;

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first reset" : "second reset");
        o.reset();
        EXPECT_EQ(o.viewerSettings.size(), 8u);
        EXPECT_EQ(o.viewerStartView.size(), 48u);
        EXPECT_EQ(o.viewSettings.hfov, 77.0);
        EXPECT_TRUE(o.viewSettings.isSet);
        EXPECT_EQ(o.workMegapixels, 3);
        EXPECT_EQ(o.carriedValuesA[1], 2.5);
        EXPECT_EQ(o.carriedValuesB[8], -1.0);
        EXPECT_EQ(o.loadedVersion, 47);
        EXPECT_EQ(o.workScale, 0.5);
        EXPECT_EQ(o.layout.fullCircle, 1);
        EXPECT_EQ(o.layout.layoutFlagB, 1);
        EXPECT_EQ(o.layout.legacyBarrelFlag, 1);
        EXPECT_EQ(o.layout.legacyBarrelValue, -12);
        EXPECT_EQ(o.layout.reserved1[3], 0x5A);
        EXPECT_EQ(o.layout.reserved126, 0x33);
        EXPECT_EQ(o.layout.reserved60, 0) << "the reserved int16 is reset";
        EXPECT_EQ(o.layout.layoutValid, 0);
        EXPECT_EQ(o.layout.levelWhite, 255);
        EXPECT_EQ(o.tonemap.exposure, 0.0f);
        EXPECT_EQ(o.tonemap.toneCurves[0].size(), 2u);
        EXPECT_EQ(o.hdrMode, 0);
        EXPECT_EQ(o.fillGaps, 2);
    }
}

TEST_F(PanoramaOptionsTest, ToneSettingsAreReadFromTheirFirstStoredVersion)
{
    PanoramaOptions source;
    source.hdrMode = 2;
    source.tonemap.saturation = 1.25f;
    std::ostringstream out;
    vdr::writeProjectValue(out, source.hdrMode);
    ASSERT_TRUE(source.tonemap.writeTo(out));

    {
        std::istringstream in(out.str());
        PanoramaOptions o;
        EXPECT_TRUE(o.readToneSettings(in, 47));
        EXPECT_EQ(in.tellg(), 0) << "a version 47 stream gives nothing";
        EXPECT_EQ(o.hdrMode, 0);
    }
    {
        std::istringstream in(out.str());
        PanoramaOptions o;
        EXPECT_TRUE(o.readToneSettings(in, 48));
        EXPECT_EQ(in.tellg(), std::streampos(out.str().size()));
        EXPECT_EQ(o.hdrMode, 2);
        EXPECT_EQ(o.tonemap.saturation, 1.25f);
    }
    {
        std::istringstream in(out.str().substr(0, 2));
        PanoramaOptions o;
        EXPECT_FALSE(o.readToneSettings(in, 53));
        EXPECT_EQ(o.hdrMode, 0);
    }
}

TEST(ToneCurves, ReleaseEmptiesAllFourLists)
{
    vdr::TonemapSettings t;
    vdr::releaseToneCurves(t);
    for (const vdr::CurvePoints& curve : t.toneCurves) {
        EXPECT_TRUE(curve.empty());
        EXPECT_EQ(curve.capacity(), 0u);
    }
}

} // namespace
