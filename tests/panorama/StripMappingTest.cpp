#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "panorama/StripMapping.h"
#include "registration/ExposureCorrection.h"
#include "registration/ImageDistortion.h"

namespace {

using vdr::singlerow::StripMapping;

// Film 36 x 24 and a 3:2 image: the focal length in pixels is focalMm x W / 36.
constexpr int32_t W = 600, H = 400;

TEST(StripMapping, LevelCylinderReducesToTheClosedForm)
{
    StripMapping m;
    vdr::singlerow::initMapping(m, false, W, H, 36, 24, 30.0, 0.5, 0.0, nullptr, false, 0.0, 0.0, false, nullptr);
    const double f = 30.0 * W / 36.0;
    EXPECT_NEAR(m.focalPx, f, 1e-9);
    EXPECT_FALSE(m.tilted);
    EXPECT_FALSE(m.barrel);
    EXPECT_LT(m.stripWidth, W);
    EXPECT_GT(m.firstColumn, 0);
    const double points[][2] = {{0, 0}, {10, 300}, {250, 199}, {m.stripWidth - 1.0, H - 1.0}};
    for (const auto& p : points) {
        double sx = 0, sy = 0;
        vdr::singlerow::mapPoint(m, p[0], p[1], sx, sy);
        const double px = f * std::tan((p[0] - W / 2.0 + m.firstColumn) / f);
        EXPECT_NEAR(sx, W / 2.0 + px, 1e-9) << p[0] << "," << p[1];
        EXPECT_NEAR(sy, H / 2.0 + (p[1] - H / 2.0) * std::sqrt(px * px + f * f) / f, 1e-9) << p[0] << "," << p[1];
    }
    // The strip covers the source: its first and last columns map inside.
    double sx0, sy0, sx1, sy1;
    vdr::singlerow::mapPoint(m, 1, H / 2.0, sx0, sy0);
    vdr::singlerow::mapPoint(m, m.stripWidth - 1, H / 2.0, sx1, sy1);
    EXPECT_GE(sx0, 0.0);
    EXPECT_LT(sx1, double(W));
}

// A rolled view's source point is the level view's turned about the image's
// centre by the roll, tilted or not; the legacy model and a roll of 0 keep
// the mapping as it was, and a roll that is no number is none.
TEST(StripMapping, RollTurnsTheSourcePointAboutTheCentre)
{
    struct Case {
        bool legacy;
        double horizon;
        double roll;
        bool turned;
    };
    const Case cases[] = {{false, 0.5, 0.8, true},  {false, 0.3, -1.0, true},      {false, 0.5, 0.0, false},
                          {true, 0.5, 0.8, false}, {false, 0.5, std::nan(""), false}};
    for (const Case& c : cases) {
        StripMapping level, rolled;
        vdr::singlerow::initMapping(level, c.legacy, W, H, 36, 24, 30.0, c.horizon, 0.0, nullptr, false, 0.0, 0.0,
                                    false, nullptr);
        vdr::singlerow::initMapping(rolled, c.legacy, W, H, 36, 24, 30.0, c.horizon, 0.0, nullptr, false, 0.0, 0.0,
                                    false, nullptr);
        vdr::singlerow::setRoll(rolled, c.roll);
        EXPECT_EQ(rolled.rolled, c.turned);
        const double r = c.turned ? c.roll * std::acos(-1.0) / 180.0 : 0.0;
        for (const auto& p : {std::array<double, 2>{10, 20}, {250, 199}, {400, 390}}) {
            double lx = 0, ly = 0, rx = 0, ry = 0;
            vdr::singlerow::mapPoint(level, p[0], p[1], lx, ly);
            vdr::singlerow::mapPoint(rolled, p[0], p[1], rx, ry);
            const double dx = lx - W / 2.0, dy = ly - H / 2.0;
            EXPECT_NEAR(rx, W / 2.0 + dx * std::cos(r) - dy * std::sin(r), 1e-9) << c.roll << " " << p[0];
            EXPECT_NEAR(ry, H / 2.0 + dx * std::sin(r) + dy * std::cos(r), 1e-9) << c.roll << " " << p[0];
        }
        // A model set up again starts level.
        vdr::singlerow::initMapping(rolled, c.legacy, W, H, 36, 24, 30.0, c.horizon, 0.0, nullptr, false, 0.0, 0.0,
                                    false, nullptr);
        EXPECT_FALSE(rolled.rolled);
    }
}

TEST(StripMapping, ColumnRangeKeepsOneColumnOfMargin)
{
    struct Case {
        bool legacy;
        double focalMm;
    };
    const Case cases[] = {{false, 30.0}, {false, 12.0}, {false, 2000.0}, {true, 30.0}, {true, 12.0}};
    for (const Case& c : cases) {
        StripMapping m;
        vdr::singlerow::initMapping(m, c.legacy, W, H, 36, 24, c.focalMm, 0.5, 0.0, nullptr, false, 0.0, 0.0,
                                    false, nullptr);
        ASSERT_GT(m.stripWidth, 0);
        ASSERT_LE(m.stripWidth, W);
        double sx, sy;
        // Column 0 is the margin column left of the first covered one.
        vdr::singlerow::mapPoint(m, 0, H / 2.0, sx, sy);
        if (m.firstColumn > 0) {
            EXPECT_LT(sx, 0.0) << "legacy " << c.legacy << " focal " << c.focalMm;
        }
        vdr::singlerow::mapPoint(m, 1, H / 2.0, sx, sy);
        EXPECT_GE(sx, 0.0) << "legacy " << c.legacy << " focal " << c.focalMm;
        // The margin moves the strip one column left: the column after its
        // end is the last one inside the source.
        vdr::singlerow::mapPoint(m, m.stripWidth, H / 2.0, sx, sy);
        EXPECT_LT(sx, double(W)) << "legacy " << c.legacy << " focal " << c.focalMm;
        vdr::singlerow::mapPoint(m, m.stripWidth + 1, H / 2.0, sx, sy);
        EXPECT_GE(sx, double(W)) << "legacy " << c.legacy << " focal " << c.focalMm;
    }
}

TEST(StripMapping, BarrelSwitchesAndCentre)
{
    struct Case {
        bool legacy;
        double k;
        bool withDistortion;
        bool barrel;
    };
    // A distortion object is never dereferenced by the set-up; only its
    // presence counts.
    const auto* distortion = reinterpret_cast<const vdr::KvRegistration::ImageDistortion*>(&W);
    const Case cases[] = {
        {false, 0.0, false, false}, {false, 5.0, false, true}, {false, 5.0, true, false},
        {true, 0.0, false, false},  {true, 5.0, true, true},
    };
    for (const Case& c : cases) {
        StripMapping m;
        vdr::singlerow::initLegacyMapping(m, W, H, 36, 24, 30.0, 0.5, c.k, c.withDistortion ? distortion : nullptr,
                                          false);
        if (!c.legacy)
            vdr::singlerow::initStandardMapping(m, W, H, 36, 24, 30.0, 0.5, c.k,
                                                c.withDistortion ? distortion : nullptr, false);
        EXPECT_EQ(m.barrel, c.barrel) << "legacy " << c.legacy << " k " << c.k << " dist " << c.withDistortion;
        EXPECT_NEAR(m.barrelK, c.k / 750.0, 1e-15);
    }
    // The barrel centre (r = 0) maps without dividing by zero.
    StripMapping m;
    vdr::singlerow::initStandardMapping(m, W, H, 36, 24, 30.0, 0.5, 5.0, nullptr, false);
    double sx = 0, sy = 0;
    vdr::singlerow::mapPoint(m, W / 2.0 - m.firstColumn, H / 2.0, sx, sy);
    EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy));
    EXPECT_NEAR(sx, W / 2.0, 1e-9);
    EXPECT_NEAR(sy, H / 2.0, 1e-9);
}

TEST(StripMapping, FalloffCurveAndNeutralCases)
{
    StripMapping m;
    vdr::singlerow::initFalloff(m, nullptr, W, H, 50.0, 0.5, false);
    ASSERT_TRUE(m.falloff);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(m.curve8[i], 0) << i;
    for (int i = 216; i < 256; ++i)
        EXPECT_EQ(m.curve8[i], 255) << i;
    // Inside the ramp the curve rises strictly towards the top.
    EXPECT_LT(m.curve8[100], m.curve8[200]);
    EXPECT_EQ(m.falloffCenterY, 200.0);

    StripMapping odd;
    vdr::singlerow::initFalloff(odd, nullptr, W, 401, 50.0, 0.5, true);
    EXPECT_EQ(odd.falloffCenterY, 200.0); // integer halving
    ASSERT_EQ(odd.curve16.size(), 65536u);
    EXPECT_EQ(odd.curve16[39], 0);
    EXPECT_EQ(odd.curve16[65496], 65535);

    // Strength 0 without a correction: off, every pixel unchanged.
    StripMapping off;
    vdr::singlerow::initFalloff(off, nullptr, W, H, 0.0, 0.5, false);
    EXPECT_FALSE(off.falloff);
    uint8_t p[4] = {10, 120, 240, 0};
    vdr::singlerow::correctFalloff8(off, p, 0, 0);
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[1], 120);
    EXPECT_EQ(p[2], 240);

    // Empty pixels are never changed, even at full strength in a corner.
    uint8_t empty[4] = {10, 20, 30, 255};
    vdr::singlerow::correctFalloff8(m, empty, 0, 0);
    EXPECT_EQ(empty[0], 10);
    EXPECT_EQ(empty[2], 30);
    uint16_t empty16[4] = {1000, 2000, 3000, 65535};
    vdr::singlerow::correctFalloff16(odd, empty16, 0, 0);
    EXPECT_EQ(empty16[0], 1000);

    // At the centre (rho 0) the strength is 0: the colour survives the round
    // trip through hue, saturation and value.
    uint8_t centre[4] = {10, 120, 240, 0};
    vdr::singlerow::correctFalloff8(m, centre, W / 2.0, H / 2.0);
    EXPECT_EQ(centre[0], 10);
    EXPECT_EQ(centre[1], 120);
    EXPECT_EQ(centre[2], 240);
    // In a corner positive strength brightens and desaturates.
    uint8_t corner[4] = {10, 60, 120, 0};
    vdr::singlerow::correctFalloff8(m, corner, 0, 0);
    EXPECT_GT(corner[0], 10);
    EXPECT_GT(corner[2], 120);
    EXPECT_EQ(corner[3], 0);
    // Negative strength darkens.
    StripMapping dark;
    vdr::singlerow::initFalloff(dark, nullptr, W, H, -50.0, 0.5, false);
    uint8_t d[4] = {100, 100, 100, 0};
    vdr::singlerow::correctFalloff8(dark, d, 0, 0);
    EXPECT_LT(d[0], 100);
}

// With a lens distortion the strip point goes through the distortion's
// inverse, which also writes the point's normalised radius.
TEST(StripMapping, DistortionReplacesTheMappedPoint)
{
    vdr::KvRegistration::ImageDistortion distortion;
    distortion.a = 0.02;
    distortion.b = -0.05;
    distortion.buildInverseTable(W, H);
    StripMapping plain, lens;
    vdr::singlerow::initStandardMapping(plain, W, H, 36, 24, 30.0, 0.5, 0.0, nullptr, false);
    vdr::singlerow::initStandardMapping(lens, W, H, 36, 24, 30.0, 0.5, 0.0, &distortion, false);
    const double points[][2] = {{5, 5}, {100, 350}, {260, 200}};
    for (const auto& p : points) {
        double sx, sy, lx, ly;
        vdr::singlerow::mapPoint(plain, p[0], p[1], sx, sy);
        vdr::singlerow::mapPoint(lens, p[0], p[1], lx, ly);
        double expected[3] = {sx - W / 2.0, sy - H / 2.0, 0.0};
        distortion.applyInverse(expected, std::hypot(expected[0], expected[1]), lens.projection);
        EXPECT_DOUBLE_EQ(lx, expected[0] + W / 2.0) << p[0] << "," << p[1];
        EXPECT_DOUBLE_EQ(ly, expected[1] + H / 2.0) << p[0] << "," << p[1];
        EXPECT_NE(lx, sx) << p[0] << "," << p[1];
    }
}

// A flat 8-bit sky corrected for the lens's vignetting rises smoothly
// towards the corners: the correction keeps each block's mean level within
// a tenth of a code of the exact correction, where rounding each pixel (as
// the byte tables did, at 256 radii) leaves bands a code apart whose means
// miss it by up to half a code; the same pixels give the same bytes.
TEST(StripMappingFalloff8, CorrectsAFlatSkyWithoutCodeBands)
{
    vdr::KvRegistration::ExposureCorrection lens;
    lens.vignettingEnabled = true;
    lens.vignetting[0] = 0.0f;
    lens.vignetting[1] = 0.0f;
    lens.vignetting[2] = -0.08f;
    lens.updateLUTs();
    StripMapping m;
    vdr::singlerow::initFalloff(m, &lens, W, H, 0.0, 0.5, false);
    ASSERT_TRUE(m.falloff);
    ASSERT_TRUE(m.exposure);

    constexpr int32_t block = 16;
    double worstDithered = 0.0, worstRounded = 0.0;
    for (int32_t by = 0; by + block <= H; by += block)
        for (int32_t bx = 0; bx + block <= W; bx += block) {
            double sum = 0.0, rounded = 0.0, exact = 0.0;
            for (int32_t y = by; y < by + block; ++y)
                for (int32_t x = bx; x < bx + block; ++x) {
                    uint8_t p[4] = {180, 180, 180, 0};
                    const double dx = m.falloffCenterX - x, dy = m.falloffCenterY - y;
                    uint16_t wide[4];
                    m.exposure->correct8To16(p, wide, float(std::sqrt(dx * dx + dy * dy) / m.falloffRadius));
                    vdr::singlerow::correctFalloff8(m, p, x, y);
                    uint8_t again[4] = {180, 180, 180, 0};
                    vdr::singlerow::correctFalloff8(m, again, x, y);
                    ASSERT_EQ(again[1], p[1]) << x << ", " << y;
                    EXPECT_EQ(p[3], 0);
                    sum += p[1];
                    exact += wide[1] / 257.0;
                    rounded += std::round(wide[1] / 257.0);
                }
            const double n = double(block) * block;
            worstDithered = std::max(worstDithered, std::abs(sum - exact) / n);
            worstRounded = std::max(worstRounded, std::abs(rounded - exact) / n);
        }
    EXPECT_GT(worstRounded, 0.3) << "the fixture's sky rounds into bands";
    EXPECT_LT(worstDithered, 0.15);
}

} // namespace
