#include <gtest/gtest.h>

#include "color/HsvConversion.h"

namespace {

struct HsvCase {
    float rgb[3];
    float hsv[3];
};

TEST(HsvConversion, RgbToHsvWorkedValues)
{
    const HsvCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           // black has no hue or saturation
        {{2, 2, 2}, {0, 0, 2}},           // grey: value only
        {{1, 0, 0.5f}, {330, 1, 1}},      // -30 wraps to 330
        {{0, 1, 0}, {120, 1, 1}},
        {{0, 0, 1}, {240, 1, 1}},
        {{1, 0.5f, 0}, {30, 1, 1}},
        {{0.5f, 0.25f, 0.25f}, {0, 0.5f, 0.5f}},
    };
    for (const HsvCase& c : cases) {
        float h = -1, s = -1, v = -1;
        vdr::rgbToHsv(c.rgb[0], c.rgb[1], c.rgb[2], h, s, v);
        EXPECT_NEAR(h, c.hsv[0], 1e-4) << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2];
        EXPECT_NEAR(s, c.hsv[1], 1e-6) << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2];
        EXPECT_NEAR(v, c.hsv[2], 1e-6) << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2];
    }
}

TEST(HsvConversion, HsvToRgbSectorsAndHue360)
{
    const HsvCase cases[] = {
        {{1, 0, 0}, {360, 1, 1}},        // hue 360 is hue 0
        {{1, 0, 0}, {0, 1, 1}},
        {{1, 0, 1}, {300, 1, 1}},        // sector 5 at its start
        {{0.5f, 0.5f, 0.5f}, {77, 0, 0.5f}}, // no saturation: grey whatever the hue
        {{0, 1, 1}, {180, 1, 1}},
        {{0.75f, 0.25f, 0.5f}, {330, 2.0f / 3.0f, 0.75f}},
    };
    for (const HsvCase& c : cases) {
        float r = -1, g = -1, b = -1;
        vdr::hsvToRgb(c.hsv[0], c.hsv[1], c.hsv[2], r, g, b);
        EXPECT_NEAR(r, c.rgb[0], 1e-5) << "hue " << c.hsv[0];
        EXPECT_NEAR(g, c.rgb[1], 1e-5) << "hue " << c.hsv[0];
        EXPECT_NEAR(b, c.rgb[2], 1e-5) << "hue " << c.hsv[0];
    }
}

TEST(HsvConversion, RoundTripKeepsColours)
{
    for (float r = 0; r <= 1.0f; r += 0.2f)
        for (float g = 0; g <= 1.0f; g += 0.25f)
            for (float b = 0; b <= 1.0f; b += 0.3f) {
                float h, s, v, r2, g2, b2;
                vdr::rgbToHsv(r, g, b, h, s, v);
                vdr::hsvToRgb(h, s, v, r2, g2, b2);
                EXPECT_NEAR(r2, r, 1e-5);
                EXPECT_NEAR(g2, g, 1e-5);
                EXPECT_NEAR(b2, b, 1e-5);
            }
}

} // namespace
