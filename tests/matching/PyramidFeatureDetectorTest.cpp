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

std::vector<vdr::Keypoint*> run(const GreyImage& image, vdr::KeypointList& list, double scaleX, double scaleY)
{
    PyramidFeatureDetector detector;
    detector.buildPyramid(image);
    std::vector<PyramidKeypoint> corners;
    detector.detect(corners);
    detector.describe(corners, list, scaleX, scaleY);
    vdr::clearImageList(detector.levels);
    vdr::clearImageList(detector.thresholdMaps);
    return list.keypoints;
}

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
    return run(image, list, imageScale, imageScale);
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

// Keypoints of every level sit where their corner is in the image: a
// mirrored image gives the mirrored positions, with no shift between the
// levels' pixel centres and the image's, and the same through a reduced
// detection copy.
TEST(PyramidFeatureDetector, KeypointsOfEveryLevelMirrorWithTheImage)
{
    const int32_t w = 300, h = 220;
    GreyImage image(w, h);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int32_t i = 0; i < w * h; ++i)
        image.data[i] = 60;
    // Bright rectangles of many sizes, so that corners come from coarse
    // levels too.
    for (int k = 0; k < 40; ++k) {
        const int32_t rw = 6 + int32_t(next() % 50), rh = 6 + int32_t(next() % 50);
        const int32_t x0 = int32_t(next() % uint32_t(w - rw)), y0 = int32_t(next() % uint32_t(h - rh));
        const uint8_t v = uint8_t(120 + next() % 120);
        for (int32_t y = y0; y < y0 + rh; ++y)
            for (int32_t x = x0; x < x0 + rw; ++x)
                image.row(y)[x] = v;
    }
    GreyImage mirrored(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            mirrored.row(y)[w - 1 - x] = image.row(y)[x];
    // As full-resolution pixels of an image twice (and a little more) as
    // wide and high: the copy's sides against the full image's.
    for (const double scale : {1.0, 0.49}) {
        const double full = double(w) / scale;
        vdr::KeypointList list, other;
        const auto keypoints = run(image, list, scale, scale);
        const auto mirroredKeypoints = run(mirrored, other, scale, scale);
        ASSERT_FALSE(keypoints.empty());
        std::vector<double> along;
        int coarse = 0;
        for (const vdr::Keypoint* k : keypoints) {
            const double ex = full - 1.0 - k->x;
            const vdr::Keypoint* partner = nullptr;
            for (const vdr::Keypoint* o : mirroredKeypoints)
                if (o->level == k->level && std::fabs(o->y - k->y) < 0.01 && std::fabs(o->x - ex) < 4.0 / scale &&
                    (!partner || std::fabs(o->x - ex) < std::fabs(partner->x - ex)))
                    partner = o;
            if (!partner)
                continue;
            along.push_back(partner->x - ex);
            coarse += k->level >= 2 ? 1 : 0;
        }
        ASSERT_GE(along.size(), keypoints.size() / 2) << "scale " << scale;
        ASSERT_GT(coarse, 10) << "scale " << scale;
        std::sort(along.begin(), along.end());
        EXPECT_NEAR(along[along.size() / 2], 0.0, 0.01) << "scale " << scale;
        EXPECT_NEAR(along[along.size() / 10], 0.0, 0.01) << "scale " << scale;
        EXPECT_NEAR(along[along.size() * 9 / 10], 0.0, 0.01) << "scale " << scale;
    }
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
