#include <gtest/gtest.h>

#include <vector>

#include "registration/ExposureCorrection.h"
#include "registration/SingleRowExposure.h"

namespace {

using namespace vdr;

TEST(SingleRowExposure, LevelsRangeClampsAndMixes)
{
    ExposureSettings s;
    s.levelsEnabled = false;
    s.blackLevel = 40;
    EXPECT_EQ(levelsRange(s).outBlack, 0);
    EXPECT_EQ(levelsRange(s).top, 255);
    s.levelsEnabled = true;
    s.blackLevel = 300;
    s.whiteLevel = -5;  // b = 254, w = 1: min(b, w - 1) = 0
    const LevelsRange r = levelsRange(s);
    EXPECT_EQ(r.outBlack, 0);
    EXPECT_EQ(r.top, 1);
    s.blackLevel = 20;
    s.whiteLevel = 235;
    s.levelsPercent = 50;
    EXPECT_EQ(levelsRange(s).outBlack, 10);
    EXPECT_EQ(levelsRange(s).top, 245);
}

TEST(SingleRowExposure, ExposureFactorCombinesTerms)
{
    ExposureSettings s;
    s.levelsEnabled = true;
    s.levelsPercent = 50;
    s.autoExposureFactor = 3.0;
    s.exposureSlider = 80;  // 2^-1
    s.perImageStrength = 0.5;
    KvRegistration::ExposureCorrection c;
    c.exposure = 4.0f;
    c.exposureScale = 2.0f;
    EXPECT_DOUBLE_EQ(exposureFactor(s, &c, true), (4.0 * 0.5 + 0.5) * 2.0 * 2.0 * 0.5);
    EXPECT_DOUBLE_EQ(exposureFactor(s, &c, false), 1.0 * 2.0 * 2.0 * 0.5) << "table not valid: own exposure off";
    EXPECT_DOUBLE_EQ(exposureFactor(s, nullptr, true), 2.0 * 0.5);
}

class AutoLevelsTest : public ::testing::Test {
protected:
    // The source bin that the factor-1 table maps to `target`.
    static int sourceBinFor(int target)
    {
        uint8_t table[256];
        KvRegistration::exposureLUT8(table, 1.0f, globalResponseCoefficients);
        for (int v = 0; v < 256; ++v)
            if (table[v] == target)
                return v;
        return -1;
    }
};

TEST_F(AutoLevelsTest, EveryPixelInBin200)
{
    const int source = sourceBinFor(200);
    ASSERT_GE(source, 0);
    AutoLevelsImage image;
    image.hasData = true;
    image.intensity[static_cast<size_t>(source)] = 1000;
    image.pixelCount = 1000;
    ExposureSettings s;
    ASSERT_TRUE(autoLevels(s, {image}));
    EXPECT_EQ(s.blackLevel, 25) << "low limited to 100";
    EXPECT_EQ(s.whiteLevel, 241);
    EXPECT_FLOAT_EQ(static_cast<float>(s.autoExposureFactor), 1.0f);
}

TEST_F(AutoLevelsTest, NoPixels)
{
    AutoLevelsImage image;
    image.hasData = true;
    ExposureSettings s;
    ASSERT_TRUE(autoLevels(s, {image}));
    EXPECT_EQ(s.blackLevel, 0);
    EXPECT_EQ(s.whiteLevel, 255);
}

TEST_F(AutoLevelsTest, FirstImageWithoutDataFails)
{
    AutoLevelsImage empty, full;
    full.hasData = true;
    ExposureSettings s;
    s.blackLevel = 7;
    EXPECT_FALSE(autoLevels(s, {empty, full}));
    EXPECT_EQ(s.blackLevel, 7);
    EXPECT_FALSE(autoLevels(s, {}));
}

TEST_F(AutoLevelsTest, MeanExposureOverImagesWithData)
{
    KvRegistration::ExposureCorrection c1, c2;
    c1.exposure = 2.0f;
    c2.exposure = 4.0f;
    AutoLevelsImage a, b, none;
    a.hasData = b.hasData = true;
    a.correction = &c1;
    b.correction = &c2;
    ExposureSettings s;
    ASSERT_TRUE(autoLevels(s, {a, b, none}));
    EXPECT_FLOAT_EQ(static_cast<float>(s.autoExposureFactor), 1.0f / 3.0f);
}

TEST(SingleRowExposure, RemapHistogramMovesCounts)
{
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i / 2);
    uint32_t h[256] = {};
    h[10] = 3;
    h[11] = 4;
    h[255] = 1;
    remapHistogram(table, h);
    EXPECT_EQ(h[5], 7u);
    EXPECT_EQ(h[127], 1u);
    EXPECT_EQ(h[10], 0u);
}

} // namespace
