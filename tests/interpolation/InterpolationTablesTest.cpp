// Constant data of the kernels: out-of-range pixels, Lanczos weights, the
// square-root table of half values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "image/PixelTypes.h"
#include "interpolation/InterpolationTables.h"

namespace {

TEST(OutOfRangePixel, IsWhiteAndEmptyInEveryType)
{
    for (int i = 0; i < 16; ++i) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(vdr::outOfRangePixelRGBA8[i][c], 255);
            EXPECT_EQ(vdr::outOfRangePixelRGBA16[i][c], 65535);
            EXPECT_EQ(vdr::outOfRangePixelRGBAHalf[i][c], c < 3 ? 0x3C00 : 0);
            EXPECT_EQ(vdr::outOfRangePixelRGBAFloat[i][c], c < 3 ? 1.0f : 0.0f);
        }
    }
}

struct LanczosCase {
    int order;
    std::vector<float> row512; // to about seven digits
};

class LanczosTable : public ::testing::TestWithParam<LanczosCase> {};

TEST_P(LanczosTable, RowsAreNormalisedWithTheStatedValues)
{
    const LanczosCase& c = GetParam();
    const int n = 2 * c.order;
    const float* t = vdr::lanczosWeights(c.order);
    ASSERT_NE(t, nullptr);
    for (int r = 0; r < vdr::lanczosRows; ++r) {
        double sum = 0;
        for (int m = 0; m < n; ++m)
            sum += t[r * n + m];
        EXPECT_NEAR(sum, 1.0, 2e-6) << "row " << r;
        // The weight nearest the sub-position is always above 0.5.
        EXPECT_GT(std::max(t[r * n + c.order - 1], t[r * n + c.order]), 0.5f) << "row " << r;
    }
    for (int m = 0; m < n; ++m) {
        if (m == c.order - 1)
            EXPECT_NEAR(t[m], 1.0f, 1e-7);
        else
            EXPECT_LT(std::fabs(t[m]), 1e-7f) << "row 0 entry " << m;
        EXPECT_NEAR(t[512 * n + m], c.row512[size_t(m)], 2e-7) << "row 512 entry " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, LanczosTable,
    ::testing::Values(
        LanczosCase{2, {-0.0625f, 0.5625f, 0.5625f, -0.0625f}},
        LanczosCase{3, {0.0244565f, -0.1358696f, 0.6114131f, 0.6114131f, -0.1358696f, 0.0244565f}},
        LanczosCase{4, {-0.01263015f, 0.05976408f, -0.1660113f, 0.6188774f, 0.6188774f, -0.1660113f, 0.05976408f,
                        -0.01263015f}},
        LanczosCase{8, {-0.002810408f, 0.01065537f, -0.02227292f, 0.03924687f, -0.06487749f, 0.1078009f,
                        -0.2000841f, 0.6323418f, 0.6323418f, -0.2000841f, 0.1078009f, -0.06487749f, 0.03924687f,
                        -0.02227292f, 0.01065537f, -0.002810408f}}),
    [](const ::testing::TestParamInfo<LanczosCase>& info) { return "Order" + std::to_string(info.param.order); });

TEST(LanczosTable, Order2RowsOfTheExamples)
{
    const float* t = vdr::lanczos2Weights;
    EXPECT_EQ(t[512 * 4 + 0], -0.0625f);
    EXPECT_EQ(t[512 * 4 + 1], 0.5625f);
    EXPECT_NEAR(t[256 * 4 + 0], -0.08388f, 1e-5);
    EXPECT_NEAR(t[256 * 4 + 1], 0.86861f, 1e-5);
    EXPECT_NEAR(t[256 * 4 + 2], 0.23300f, 1e-5);
    EXPECT_NEAR(t[256 * 4 + 3], -0.01773f, 1e-5);
    EXPECT_EQ(vdr::lanczosWeights(5), nullptr);
}

TEST(HalfSqrtTable, RootsPositiveValuesPassesNegativeOnes)
{
    EXPECT_EQ(vdr::halfSqrtTable, vdr::halfToSqrtFloatTable);
    for (uint32_t h = 0; h < 65536; ++h) {
        const float v = vdr::halfToFloat(vdr::half{uint16_t(h)});
        const float got = vdr::halfSqrtTable[h];
        if (std::isnan(v)) {
            EXPECT_TRUE(std::isnan(got)) << h;
        } else if (h & 0x8000) {
            EXPECT_EQ(std::memcmp(&got, &v, 4), 0) << h; // -0 stays -0
        } else {
            EXPECT_EQ(got, std::sqrt(v)) << h;
        }
    }
    EXPECT_EQ(vdr::halfSqrtTable[0x7C00], INFINITY);
    EXPECT_EQ(vdr::halfSqrtTable[0x4400], 2.0f); // 4.0
}

} // namespace
