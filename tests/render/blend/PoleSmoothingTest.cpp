// Pole-row smoothing: which rows of a spherical level are pulled toward
// their mean, by how much, and the row smoothers of the three types.

#include <gtest/gtest.h>

#include <cmath>

#include "BlendTestSupport.h"
#include "interpolation/RenderImage.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/PoleSmoothing.h"

namespace korvane::test {
namespace {

class PoleSmoothingTest : public BlendTest {
protected:
    // A spherical disk blender over the full sphere.
    void SetUp() override
    {
        BlendTest::SetUp();
        std::vector<vdr::RenderImage> none;
        blender.prepare(vdr::tFOVSection{}, 2048, 1024, none);
    }
    KvRenderer::BlenderOptions options;
    KvRenderer::BlenderStatus status;
    KvRenderer::DiskBlending blender{&options, &status};
};

// Two present pixels per row, 1000 and 2000, so every smoothed row shows its
// factor.
Image twoPixelLevel(int32_t height)
{
    auto level = makeLevel(2, height, vdr::kPixelRgba15);
    fillLevel(*level, [](int32_t x, int32_t) -> std::array<double, 4> {
        return {x == 0 ? 1000.0 : 2000.0, 0, 0, 0};
    });
    return level;
}

TEST_F(PoleSmoothingTest, TallLevelSmoothsTwentyRowsAtEachPole)
{
    auto level = twoPixelLevel(1024);
    double span = 7.0;
    blender.smoothPoleRows(level.get(), &span);
    EXPECT_NEAR(span, 4.6667, 1e-4);
    const float step = 1.0f / 21.5f;
    for (int32_t y : {0, 1, 5, 19}) {
        const float f = std::sqrt(std::min(float(y) * step, 1.0f));
        const double expected = double(int32_t(1000.0f * f + 1500.0f * (1.0f - f) + 0.5f));
        EXPECT_EQ(readPixel(*level, 0, y)[0], expected) << "row " << y;
        EXPECT_EQ(readPixel(*level, 0, 1023 - y)[0], expected) << "row " << 1023 - y;
    }
    EXPECT_EQ(readPixel(*level, 0, 20)[0], 1000);
    EXPECT_EQ(readPixel(*level, 0, 1003)[0], 1000);
    EXPECT_EQ(readPixel(*level, 1, 0)[0], 1500) << "the edge row takes the rounded mean";
}

TEST_F(PoleSmoothingTest, ShortLevelSmoothsOnlyItsEdgeRows)
{
    auto level = twoPixelLevel(16);
    double span = 7.0;
    blender.smoothPoleRows(level.get(), &span);
    EXPECT_NEAR(span, 4.6667, 1e-4) << "c = 0.311";
    EXPECT_EQ(readPixel(*level, 0, 0)[0], 1500);
    EXPECT_EQ(readPixel(*level, 0, 15)[0], 1500);
    EXPECT_EQ(readPixel(*level, 0, 1)[0], 1000);
    EXPECT_EQ(readPixel(*level, 0, 14)[0], 1000);

    auto tiny = twoPixelLevel(4);
    span = 7.0;
    blender.smoothPoleRows(tiny.get(), &span);
    EXPECT_EQ(span, 7.0) << "c below 0.1 leaves level and span";
    EXPECT_EQ(readPixel(*tiny, 0, 0)[0], 1000);
}

TEST_F(PoleSmoothingTest, OnlyFullSpheresReachingAPoleAreSmoothed)
{
    std::vector<vdr::RenderImage> none;
    blender.prepare(vdr::tFOVSection{4, {0.0, 360.0, -60.0, 90.0}}, 2048, 1024, none);
    auto level = twoPixelLevel(64);
    double span = 7.0;
    blender.smoothPoleRows(level.get(), &span);
    EXPECT_EQ(readPixel(*level, 0, 0)[0], 1000) << "the top does not reach the pole";
    EXPECT_EQ(readPixel(*level, 0, 63)[0], 1500);
    blender.prepare(vdr::tFOVSection{2, {0.0, 360.0, -90.0, 90.0}}, 2048, 1024, none);
    span = 7.0;
    auto cylinder = twoPixelLevel(64);
    blender.smoothPoleRows(cylinder.get(), &span);
    EXPECT_EQ(readPixel(*cylinder, 0, 0)[0], 1000);
}

TEST_F(PoleSmoothingTest, RowSmoothersOfTheWideTypes)
{
    // Half: both present pixels end at their signed root mean square; an
    // empty one stays.
    vdr::half row[12];
    const float values[3][4] = {{1.0f, 1.0f, 1.0f, 1.0f}, {3.0f, 3.0f, 3.0f, 1.0f}, {9.0f, 9.0f, 9.0f, 0.0f}};
    for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 4; ++c)
            row[x * 4 + c] = vdr::floatToHalf(values[x][c]);
    vdr::smoothRowToMeanHalf(row, 3, 3, 0.0f);
    EXPECT_NEAR(vdr::halfToFloat(row[0]), std::sqrt(5.0f), 2e-3);
    EXPECT_NEAR(vdr::halfToFloat(row[4]), std::sqrt(5.0f), 2e-3);
    EXPECT_EQ(vdr::halfToFloat(row[8]), 9.0f);

    // Float: only nearly empty pixels move.
    float floats[8] = {1.0f, 1.0f, 1.0f, 0.002f, 3.0f, 3.0f, 3.0f, 0.5f};
    vdr::smoothRowToMeanFloat(floats, 2, 0.0f);
    EXPECT_NEAR(floats[0], std::sqrt(5.0f), 1e-6);
    EXPECT_EQ(floats[4], 3.0f);

    // Weighted: the others move by min(s, 1) x (1 - f).
    float weighted[8] = {1.0f, 1.0f, 1.0f, 0.002f, 3.0f, 3.0f, 3.0f, 0.5f};
    vdr::smoothRowToMeanWeightedFloat(weighted, 2, 0.5f, 0.4f);
    const float mean = std::sqrt(5.0f);
    EXPECT_NEAR(weighted[0], 0.5f + 0.5f * mean, 1e-6);
    EXPECT_NEAR(weighted[4], 3.0f * 0.8f + mean * 0.2f, 1e-6);

    // An empty row has no mean and stays.
    uint8_t empty[16];
    std::memset(empty, 0xFF, sizeof(empty));
    vdr::smoothRowToMean16(empty, 2, 0.0f);
    EXPECT_EQ(empty[0], 0xFF);
}

} // namespace
} // namespace korvane::test
