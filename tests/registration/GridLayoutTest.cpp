#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "matching/ImageMatch.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "registration/GridLayout.h"
#include "registration/InitialArrangement.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace gridlayouttest {

namespace {

using namespace vdr;

// Signed difference of two angles in degrees, folded into -180..180.
double angleDiff(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

class GridLayoutFixture : public ::testing::Test {
protected:
    void makeGrid(int rows, int columns, int count)
    {
        grid.enabled = true;
        grid.rows = rows;
        grid.columns = columns;
        for (int i = 0; i < count; ++i) {
            auto* image = new InputImage(std::make_unique<PanoImage>(40, 30, kPixelRgba8));
            image->geometry.fieldOfView = 40.0;
            images.append(image);
        }
        grid.imageList = &images;
        grid.arrangedList = &arranged;
        grid.placeImages(images, &arranged, 40.0, 30.0, false);
    }

    // Every pair of grid neighbours among the matched images.
    void matchAllBut(const std::vector<int>& unmatched)
    {
        const int n = static_cast<int>(images.size());
        auto isMatched = [&](int i) { return std::find(unmatched.begin(), unmatched.end(), i) == unmatched.end(); };
        for (int i = 0; i < n; ++i)
            for (int j : grid.adjacentCells(i, n))
                if (j > i && isMatched(i) && isMatched(j)) {
                    auto p = std::make_unique<MatchingImgPair>();
                    p->index1 = i;
                    p->index2 = j;
                    group.pairs.push_back(p.get());
                    owned.push_back(std::move(p));
                }
    }

    MetadataOrGridAlign grid;
    InputImages images;
    InputImages arranged;
    KvMatching::PairGroup group;
    std::vector<std::unique_ptr<MatchingImgPair>> owned;
};

TEST_F(GridLayoutFixture, MeasuresStepsFromMatchedNeighbours)
{
    makeGrid(2, 3, 6);
    for (InputImage* image : images)
        image->geometry.yaw = 180.0 + (image->geometry.yaw - 180.0) * 1.25; // 25 degree columns
    matchAllBut({});
    measureGridSteps(grid, images, &group, images[0], 40.0, 30.0);
    // Neighbours of a row sit at pitch +-7.5: their centres are closer than
    // the 25 degrees of yaw between them.
    const double p = 7.5 * std::numbers::pi / 180.0, d = 25.0 * std::numbers::pi / 180.0;
    const double expected = std::acos(std::cos(p) * std::cos(p) * std::cos(d) + std::sin(p) * std::sin(p));
    EXPECT_NEAR(grid.measuredHorizontalStep, expected * 180.0 / std::numbers::pi, 1e-6);
    EXPECT_NEAR(grid.measuredVerticalStep, 15.0, 1e-6);
}

TEST_F(GridLayoutFixture, MeasuredStepsFallBackToNominalWithoutMatches)
{
    makeGrid(2, 3, 6);
    measureGridSteps(grid, images, nullptr, images[0], 40.0, 30.0);
    EXPECT_DOUBLE_EQ(grid.measuredHorizontalStep, grid.horizontalStep(40.0, 30.0, 6));
    EXPECT_DOUBLE_EQ(grid.measuredVerticalStep, grid.verticalStep(40.0, 30.0));
}

TEST_F(GridLayoutFixture, AlignWithEveryImageMatchedMovesNothing)
{
    makeGrid(2, 3, 6);
    for (size_t i = 0; i < images.size(); ++i)
        images[i]->geometry.roll = 0.5 * static_cast<double>(i);
    matchAllBut({});
    std::vector<double> yaws;
    for (InputImage* image : images)
        yaws.push_back(image->geometry.yaw);
    alignByGrid(grid, images, &group, images[0]);
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i]->geometry.yaw, yaws[i]) << "image " << i;
        EXPECT_EQ(images[i]->geometry.roll, 0.5 * static_cast<double>(i)) << "image " << i;
    }
    EXPECT_EQ(grid.referenceImage, images[0]);
}

struct UnmatchedCase {
    const char* name;
    int rows, columns, count;
    std::vector<int> unmatched;
    // The measured step is the angle between centres, a little less than
    // the yaw step off the horizon: away from it the fill-in is that close.
    double tolerance;
};

class GridLayoutUnmatched : public GridLayoutFixture, public ::testing::WithParamInterface<UnmatchedCase> {};

TEST_P(GridLayoutUnmatched, PutsUnmatchedImagesBackAtTheirCells)
{
    const UnmatchedCase& c = GetParam();
    makeGrid(c.rows, c.columns, c.count);
    std::vector<std::array<double, 3>> nominal;
    for (InputImage* image : images)
        nominal.push_back({image->geometry.yaw, image->geometry.pitch, image->geometry.roll});
    for (int i : c.unmatched) {
        images[static_cast<size_t>(i)]->geometry.yaw = 3.0;
        images[static_cast<size_t>(i)]->geometry.pitch = 60.0;
        images[static_cast<size_t>(i)]->geometry.roll = 33.0;
    }
    matchAllBut(c.unmatched);
    alignByGrid(grid, images, &group, images[0]);
    for (int i : c.unmatched) {
        const CameraGeometry& g = images[static_cast<size_t>(i)]->geometry;
        EXPECT_NEAR(angleDiff(g.yaw, nominal[static_cast<size_t>(i)][0]), 0.0, c.tolerance) << "image " << i;
        EXPECT_NEAR(g.pitch, nominal[static_cast<size_t>(i)][1], c.tolerance) << "image " << i;
        EXPECT_NEAR(angleDiff(g.roll, 0.0), 0.0, c.tolerance) << "image " << i;
        EXPECT_EQ(g.fieldOfView, 40.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GridLayoutUnmatched,
                         ::testing::Values(UnmatchedCase{"MiddleOfLowerRow", 2, 3, 6, {4}, 1e-6},
                                           UnmatchedCase{"OnTheHorizon", 1, 4, 4, {3}, 1e-6},
                                           UnmatchedCase{"CornerBelowAndRight", 2, 2, 4, {3}, 0.1},
                                           UnmatchedCase{"RightEndOfRow", 2, 4, 8, {3}, 0.1},
                                           UnmatchedCase{"TwoInARowFilledInTurn", 2, 4, 8, {5, 6}, 0.1},
                                           UnmatchedCase{"LeftColumn", 3, 3, 9, {0, 3}, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridLayoutFixture, CentresTheMiddleColumnsAtTheCentreYaw)
{
    makeGrid(1, 4, 4);
    const double yaws[4] = {10.0, 30.0, 50.0, 70.0};
    for (size_t i = 0; i < 4; ++i)
        images[i]->geometry.yaw = yaws[i];
    grid.centreYaw = 200.0;
    ASSERT_TRUE(centreByGrid(grid));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(images[i]->geometry.yaw, yaws[i] + 160.0, 1e-9) << "image " << i;
}

TEST_F(GridLayoutFixture, CentreAcrossYawZero)
{
    makeGrid(1, 2, 2);
    images[0]->geometry.yaw = 350.0;
    images[1]->geometry.yaw = 20.0;
    ASSERT_TRUE(centreByGrid(grid));
    EXPECT_NEAR(images[0]->geometry.yaw, 165.0, 1e-9);
    EXPECT_NEAR(images[1]->geometry.yaw, 195.0, 1e-9);
}

TEST_F(GridLayoutFixture, CentreFailsWhenAGridImageIsNotArranged)
{
    makeGrid(1, 4, 4);
    arranged.removeAt(2);
    const double before = images[1]->geometry.yaw;
    EXPECT_FALSE(centreByGrid(grid));
    EXPECT_EQ(images[1]->geometry.yaw, before);
}

TEST(GridLayout, RotateImageAboutTurnsRightHanded)
{
    InputImage image(std::make_unique<PanoImage>(40, 30, kPixelRgba8));
    image.geometry.yaw = 10.0;
    const double vertical[3] = {0.0, 1.0, 0.0};
    rotateImageAbout(image, vertical, 30.0);
    EXPECT_NEAR(image.geometry.yaw, 40.0, 1e-9);
    EXPECT_NEAR(image.geometry.pitch, 0.0, 1e-9);
    EXPECT_NEAR(angleDiff(image.geometry.roll, 0.0), 0.0, 1e-9);
}

} // namespace

} // namespace gridlayouttest
