#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "matching/PyramidFeatureDetector.h"
#include "matching/TestPattern31.h"

using vdr::GreyImage;
using vdr::PyramidFeatureDetector;
using vdr::PyramidKeypoint;

namespace {

std::unique_ptr<GreyImage> squares(int32_t w, int32_t h, bool flat)
{
    auto image = std::make_unique<GreyImage>(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const bool bright = !flat && ((x / 40) + (y / 40)) % 3 == 0 && (x % 40) > 8 && (y % 40) > 8;
            image->row(y)[x] = bright ? 210 : 40;
        }
    return image;
}

std::vector<vdr::Keypoint*> run(const GreyImage& image, vdr::KeypointList& list, double imageScale)
{
    PyramidFeatureDetector detector;
    detector.buildPyramid(image);
    std::vector<PyramidKeypoint> corners;
    detector.detect(corners);
    detector.describe(corners, list, imageScale);
    vdr::clearImageList(detector.levels);
    vdr::clearImageList(detector.thresholdMaps);
    return list.keypoints;
}

} // namespace

TEST(PyramidFeatureDetector, FlatImageYieldsNoCorners)
{
    vdr::KeypointList list;
    EXPECT_TRUE(run(*squares(200, 160, true), list, 1.0).empty());
}

TEST(PyramidFeatureDetector, SquareCornersGetBinaryDescriptorsInFullResolutionPixels)
{
    auto image = squares(320, 240, false);
    vdr::KeypointList list;
    const auto keypoints = run(*image, list, 0.5);
    ASSERT_FALSE(keypoints.empty());
    int nearCorner = 0;
    for (const vdr::Keypoint* k : keypoints) {
        EXPECT_EQ(k->descriptorKind, 1);
        ASSERT_TRUE(k->binaryDescriptor);
        EXPECT_FALSE(k->descriptor);
        EXPECT_EQ(k->weight, 0.5f);
        // Coordinates are doubled back to the full-resolution image.
        EXPECT_GE(k->x, 0.0f);
        EXPECT_LT(k->x, 640.0f);
        // Distance to the nearest square corner, in detection pixels; coarse
        // levels place corners less precisely.
        const float x = k->x / 2.0f, y = k->y / 2.0f;
        float nearest = 1e9f;
        for (int cy = 0; cy < 6; ++cy)
            for (int cx = 0; cx < 8; ++cx) {
                if ((cx + cy) % 3 != 0)
                    continue;
                for (float ex : {40.0f * cx + 9.0f, 40.0f * cx + 39.5f})
                    for (float ey : {40.0f * cy + 9.0f, 40.0f * cy + 39.5f})
                        nearest = std::min(nearest, std::hypot(x - ex, y - ey));
            }
        if (nearest <= 2.0f + 2.0f * static_cast<float>(std::pow(1.33, k->level)))
            ++nearCorner;
    }
    EXPECT_GT(nearCorner * 10, static_cast<int>(keypoints.size()) * 8) << "most keypoints sit on square corners";
}

TEST(PyramidFeatureDetector, BorderHelpersAndScores)
{
    GreyImage row(3, 1);
    row.data[0] = 10;
    row.data[1] = 20;
    row.data[2] = 30;
    auto bordered = vdr::withBorder(row, 2);
    ASSERT_EQ(bordered->width, 7);
    const std::vector<uint8_t> expected = {20, 10, 10, 20, 30, 20, 0};
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(bordered->row(2)[x], expected[static_cast<size_t>(x)]) << x;
    EXPECT_EQ(bordered->row(0)[3], 0) << "above a one-row image there is no second row";

    // A dark pixel inside a bright ring is a corner at any threshold below the contrast.
    GreyImage patch(9, 9);
    for (int i = 0; i < 81; ++i)
        patch.data[i] = 200;
    patch.row(4)[4] = 50;
    for (int t : {10, 60, 140})
        EXPECT_GE(vdr::fastCornerScore(patch.row(4) + 4, 9, t), t - 1);
    EXPECT_EQ(vdr::fastCornerScore(patch.row(4) + 4, 9, 10), 149);

    EXPECT_EQ(vdr::testPattern31[0], 8);
    EXPECT_EQ(vdr::testPattern31[1], -3);
    EXPECT_EQ(vdr::testPattern31[1023], -11);
    for (int i = 0; i < 1024; ++i) {
        EXPECT_GE(vdr::testPattern31[i], -13);
        EXPECT_LE(vdr::testPattern31[i], 12);
    }
}
