#include <gtest/gtest.h>

#include "app/AppSettings.h"

namespace {

TEST(AppSettings, InterpolationKeyRule)
{
    const struct {
        int32_t stored;
        bool bicubicCrop;
        int32_t expected;
    } cases[] = {
        {-1, true, 1},  // missing key: the older flag decides
        {-1, false, 0},
        {2, true, 0},
        {13, false, 1},
        {-5, true, 1},
        {0, true, 0},
        {1, false, 1},
        {12, false, 12},
        {7, true, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::interpolationSetting(c.stored, c.bicubicCrop), c.expected)
            << "stored " << c.stored << ", BicubicCrop " << c.bicubicCrop;
}

TEST(AppSettings, InitPutsEveryGlobalAtItsBuiltInValue)
{
    vdr::appSettings.stitch.fillGaps = 0;
    vdr::appSettings.layoutDefaults.filmWidth = 1.0;
    vdr::graphicsLastUsed[2] = L"/a.png";
    vdr::hotspotsLastUsed[0] = L"/b.png";
    vdr::lastUsedViewSettings[3].isSet = true;
    vdr::initSettingsGlobals();
    EXPECT_EQ(vdr::appSettings.stitch.fillGaps, 2);
    EXPECT_EQ(vdr::appSettings.stitch.interpolation, -1);
    EXPECT_EQ(vdr::appSettings.stitch.completionColor, 0x444444);
    EXPECT_EQ(vdr::appSettings.images.previewSize42, 1500000);
    EXPECT_EQ(vdr::appSettings.layoutDefaults.filmWidth, 36.0);
    EXPECT_TRUE(vdr::graphicsLastUsed[2].empty());
    EXPECT_TRUE(vdr::hotspotsLastUsed[0].empty());
    for (const vdr::ViewSettings& v : vdr::lastUsedViewSettings) {
        EXPECT_FALSE(v.isSet);
        EXPECT_EQ(v.hfov, 120.0);
    }
}

} // namespace
