#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "matching/KeypointSelection.h"
#include "panorama/BitMask.h"
#include "panorama/CameraGeometry.h"

using vdr::Keypoint;
using vdr::KeypointList;

namespace {

void fill(KeypointList& list, const std::vector<std::array<float, 3>>& points)
{
    for (const auto& p : points) {
        auto* k = new Keypoint();
        k->x = p[0];
        k->y = p[1];
        k->response = p[2];
        list.keypoints.push_back(k);
    }
}

std::vector<float> responses(const KeypointList& list)
{
    std::vector<float> r;
    for (const Keypoint* k : list.keypoints)
        r.push_back(k->response);
    return r;
}

} // namespace

TEST(KeypointSelection, GridCellsKeepTheStrongestPoints)
{
    struct Case {
        const char* name;
        int32_t count;
        float offset;
        std::vector<float> kept;
    };
    // Cells of 10 pixels: points at x 1, 4 and 8 share cell 0 without an
    // offset; with half a cell x 8 moves to cell 1 (keys 0 cover -0.5..0.5 cells).
    const std::vector<std::array<float, 3>> points = {{1, 1, 5}, {4, 2, 9}, {8, 3, 7}, {15, 1, 1}, {-3, 2, 2}};
    const Case cases[] = {{"one per cell", 1, 0.0f, {9, 1}},
                          {"zero behaves like one", 0, 0.0f, {9, 1}},
                          {"two per cell", 2, 0.0f, {9, 7, 1}},
                          {"half-cell offset", 1, 0.5f, {9, 7, 1}}};
    for (const Case& c : cases) {
        KeypointList list;
        fill(list, points);
        EXPECT_TRUE(vdr::selectPerGridCell(list, 10, 10, c.count, c.offset, c.offset)) << c.name;
        EXPECT_EQ(responses(list), c.kept) << c.name;
    }
    KeypointList empty;
    EXPECT_FALSE(vdr::selectPerGridCell(empty, 10, 10, 1, 0, 0));
}

TEST(KeypointSelection, ImageCircleKeepsTheInnerPartAboveTheFoot)
{
    vdr::CameraGeometry geometry;
    KeypointList list;
    fill(list, {{50, 50, 1}, {99, 50, 2}, {50, 97.5f, 3}});
    vdr::filterKeypointsToImageCircle(list, &geometry, 100, 100); // no circle by default
    EXPECT_EQ(list.keypoints.size(), 3u);
    geometry.circleDiameter = 1.0;
    // R = 50 x 0.97 = 48.5; the foot zone is 0.18 R around (50, 98.5).
    vdr::filterKeypointsToImageCircle(list, &geometry, 100, 100);
    EXPECT_EQ(responses(list), std::vector<float>{1});
    geometry.circleCentreX = -1;
    fill(list, {{0, 0, 4}});
    vdr::filterKeypointsToImageCircle(list, &geometry, 100, 100);
    EXPECT_EQ(list.keypoints.size(), 2u);
}

TEST(KeypointSelection, MaskFlagsFollowTheScaledMask)
{
    auto mask = vdr::bitMask(10, 10);
    mask->set(2, 3, true);
    KeypointList list;
    fill(list, {{4, 6, 1}, {5.2f, 6, 2}, {30, 30, 3}});
    vdr::markMaskedKeypoints(list, mask.get(), 20, 20, false);
    EXPECT_EQ(list.keypoints[0]->masked, 1);
    EXPECT_EQ(list.keypoints[1]->masked, 0);
    EXPECT_EQ(list.keypoints[2]->masked, 0) << "outside the mask is not masked";
    vdr::markMaskedKeypoints(list, mask.get(), 20, 20, true);
    EXPECT_EQ(list.keypoints[0]->masked, 0);
}
