#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "GoldenBytes.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectFormat.h"

namespace {

using korvane::test::hexOf;

// Options with every header bit clear (the constructor takes some from the
// program's settings).
vdr::PanoramaOptions plainOptions()
{
    vdr::PanoramaOptions options;
    options.layout.interpolationMode = 0;
    options.layout.layoutValid = 0;
    options.fillGaps = 0;
    options.adaptiveBlending = 0;
    options.focalNoticeShown = 0;
    options.cpOptimize = 0;
    options.optimizeModeR = 0;
    options.optimizeModeF = 0;
    return options;
}

std::string headerBytes(const vdr::ProjectHeader& header)
{
    std::ostringstream out;
    EXPECT_TRUE(header.write(out));
    return out.str();
}

TEST(ProjectHeader, GoldenBytesOfANewDocument)
{
    vdr::PanoramaOptions options = plainOptions();
    options.workMegapixels = -1;
    vdr::ProjectHeader header = vdr::makeProjectHeader(options, {});
    header.imageCount = 3;
    EXPECT_EQ(hexOf(headerBytes(header)), "4B 52 56 46 35 00 FF 01 01 01 00 00 03 00 00 00");

    vdr::ProjectHeader back;
    std::istringstream in(headerBytes(header));
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.version, 53);
    EXPECT_EQ(back.workMegapixels, -1);
    EXPECT_EQ(back.imageCount, 3);
    EXPECT_FALSE(back.multiRow());

    std::istringstream wrongMagic("KRVX" + headerBytes(header).substr(4));
    EXPECT_FALSE(back.read(wrongMagic));
    std::istringstream cut(headerBytes(header).substr(0, 15));
    EXPECT_FALSE(back.read(cut));
}

TEST(ProjectHeader, SaveLevelTable)
{
    struct Case {
        int32_t stage;
        bool hotspot;
        bool editedSteps;
        bool layoutValid;
        uint8_t level;
    };
    const Case cases[] = {
        {0, false, false, false, 0}, {5, false, false, true, 1},  {10, false, false, false, 2},
        {11, false, false, false, 3}, {11, true, false, false, 4}, {12, false, false, false, 4},
        {2, false, true, false, 4},  {9, false, false, false, 0},  {13, false, false, false, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vdr::projectSaveLevel(c.stage, c.hotspot, c.editedSteps, c.layoutValid), c.level)
            << "stage " << c.stage << " hotspot " << c.hotspot;

    vdr::PanoramaOptions options = plainOptions();
    vdr::ProjectHeaderState state;
    state.stage = 11;
    state.hasHotspot = true;
    EXPECT_EQ(vdr::makeProjectHeader(options, state).saveLevel, 4);
}

TEST(ProjectHeader, FlagBits)
{
    vdr::PanoramaOptions options = plainOptions();
    vdr::ProjectHeaderState state;
    // fillGaps 1 with the completion colour white leaves bit 3 clear.
    options.fillGaps = 1;
    options.completionColor = 0xFFFFFF;
    EXPECT_EQ(vdr::makeProjectHeader(options, state).flags1, 0x01);
    options.completionColor = 0x123456;
    EXPECT_EQ(vdr::makeProjectHeader(options, state).flags1, 0x09);
    options.fillGaps = 2;
    EXPECT_EQ(vdr::makeProjectHeader(options, state).flags1, 0x11);

    options.fillGaps = 0;
    options.layout.interpolationMode = 3;
    state.panoramaAngleSet = true;
    state.hdrSingleRow = true;
    state.mode = 1;
    state.focalChanged = true;
    const vdr::ProjectHeader all = vdr::makeProjectHeader(options, state);
    EXPECT_EQ(all.flags1, 0x01 | 0x02 | 0x04 | 0x40 | 0x80);
    EXPECT_EQ(all.flags1 & 0x20, 0) << "bit 5 is never set";
    EXPECT_EQ(all.focalSettingsCurrent, 0);

    options.adaptiveBlending = 1;
    options.focalNoticeShown = 1;
    options.cpOptimize = 1;
    options.optimizeModeR = 1;
    options.optimizeModeF = 1;
    state.mode = 2;
    state.brackets = true;
    const vdr::ProjectHeader multi = vdr::makeProjectHeader(options, state);
    EXPECT_EQ(multi.flags2, 0xFF);
    EXPECT_TRUE(multi.multiRow());
    // A multi-row panorama has no single-row angle or HDR bit.
    EXPECT_EQ(multi.flags1, 0x01 | 0x02);
    state.brackets = false;
    state.mode = 0;
    EXPECT_EQ(vdr::makeProjectHeader(options, state).flags2, 0xFF & ~0x08 & ~0x10);
}

TEST(FormatBlock, GoldenBytesAndPixelTypes)
{
    vdr::PanoramaOptions options = plainOptions();
    options.pixelType = 0x100000;
    options.cylindricalOutput = 1;
    options.fixedLensGeometry = 1;
    options.fixedVignetting = 1;
    options.layout.interpolationMode = 5;
    vdr::FormatBlockState state;
    state.firstImageCompatibleDistortion = true;
    state.renderedOnce = true;
    state.imagesChanged = true;
    state.stateWordA = 0x01020304;
    std::ostringstream out;
    ASSERT_TRUE(vdr::makeFormatBlock(options, state).write(out));
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 256u);
    EXPECT_EQ(hexOf(bytes.substr(0, 12)), "FF 00 00 00 04 03 02 01 05 00 00 00");
    EXPECT_EQ(bytes.substr(12), std::string(244, '\0'));

    const std::pair<int32_t, int32_t> types[] = {{4096, 1}, {0x100000, 0x81}, {0x400000, 0x80}, {4, 0}, {0, 0}};
    for (const auto& [type, flags] : types) {
        vdr::PanoramaOptions plain = plainOptions();
        plain.fixedLensGeometry = plain.fixedVignetting = 0;
        plain.cylindricalOutput = 0;
        plain.pixelType = type;
        EXPECT_EQ(vdr::makeFormatBlock(plain, {}).formatFlags, flags) << type;
    }
}

TEST(ProjectCodings, BarrelModeAndFixedPoint)
{
    const std::pair<int32_t, int32_t> modes[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {128, 2}};
    for (const auto& [mode, code] : modes)
        EXPECT_EQ(vdr::encodeSrBarrelMode(mode), code) << mode;

    const std::pair<double, int32_t> values[] = {{1.999, 511}, {-0.7, -179}, {0.0, 0}, {2.0, 512},
                                                 {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {NAN, 0}};
    for (const auto& [value, fixed] : values)
        EXPECT_EQ(vdr::fixedPoint256(value), fixed) << value;
}

TEST(ProjectCodings, OrientationFoldsAPitchBeyondTheVertical)
{
    constexpr double rad = std::numbers::pi / 180.0;
    struct Case {
        double yaw, pitch, roll;       // degrees in
        double eYaw, ePitch, eRoll;    // degrees out
    };
    const Case cases[] = {
        {30, 100, 10, 210, 80, 190},
        {270, 100, 300, 90, 80, 120},
        {0, -100, 0, 180, -80, 180},
        {-10, 20, -30, 350, 20, 330},
        {720, 0, 0, 0, 0, 0},
        {0, 370, 0, 0, 10, 0},
    };
    for (const Case& c : cases) {
        double yaw = c.yaw * rad, pitch = c.pitch * rad, roll = c.roll * rad;
        vdr::normaliseOrientationDegrees(yaw, pitch, roll);
        EXPECT_NEAR(yaw, c.eYaw, 1e-9) << c.yaw << " " << c.pitch << " " << c.roll;
        EXPECT_NEAR(pitch, c.ePitch, 1e-9);
        EXPECT_NEAR(roll, c.eRoll, 1e-9);
        EXPECT_GE(yaw, 0.0);
        EXPECT_LT(yaw, 360.0);
        EXPECT_GE(roll, 0.0);
        EXPECT_LT(roll, 360.0);
    }

    // The identity view stores zeros; a view turned about the vertical axis
    // stores that yaw.
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double yaw = 1, pitch = 1, roll = 1;
    vdr::orientationFromViewMatrix(identity, yaw, pitch, roll);
    EXPECT_EQ(yaw, 0.0);
    EXPECT_EQ(pitch, 0.0);
    EXPECT_EQ(roll, 0.0);
    const double s = std::sin(40 * rad), c = std::cos(40 * rad);
    const double turned[16] = {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
    vdr::orientationFromViewMatrix(turned, yaw, pitch, roll);
    EXPECT_NEAR(yaw, 40.0, 1e-9);
    EXPECT_NEAR(pitch, 0.0, 1e-9);
}

TEST(ProjectThumbnailSize, WorkedSizes)
{
    struct Case {
        int32_t w, h, ew, eh;
    };
    const Case cases[] = {
        {1000, 100, 280, 28}, {300, 300, 56, 56}, {200, 50, 200, 50}, {2000, 10, 280, 1},
        {280, 56, 280, 56},   {100, 1000, 5, 56}, {1, 100000, 1, 56}, {281, 56, 280, 55},
    };
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        ASSERT_TRUE(vdr::projectThumbnailSize(c.w, c.h, w, h)) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
    }
    int32_t w = 0, h = 0;
    EXPECT_FALSE(vdr::projectThumbnailSize(0, 10, w, h));
    EXPECT_FALSE(vdr::projectThumbnailSize(10, -1, w, h));
}

} // namespace
