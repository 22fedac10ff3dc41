#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "panorama/InputImage.h"
#include "registration/GridAlign.h"
#include "registration/InitialArrangement.h"
#include "render/MatrixOps.h"
#include "render/ViewGeometry.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace initialarrangementtest {

namespace {

using namespace vdr;

constexpr double deg = std::numbers::pi / 180.0;

double angleDiff(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

double matrixDistance(const Matrix4& a, const Matrix4& b)
{
    double d = 0.0;
    for (int i = 0; i < 16; ++i)
        d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

class InitialArrangementFixture : public ::testing::Test {
protected:
    InputImage* add(double yaw, double pitch, double roll, int width = 60, int height = 40)
    {
        auto* image = new InputImage(std::make_unique<PanoImage>(width, height, kPixelRgba8));
        image->geometry.yaw = yaw;
        image->geometry.pitch = pitch;
        image->geometry.roll = roll;
        image->geometry.fieldOfView = 60.0;
        images.append(image);
        arranged.append(image);
        return image;
    }

    // A ring of landscape views on the horizon, then the whole set tilted.
    void tiltedRing(int count, double spacing, double tiltX, double tiltZ)
    {
        for (int k = 0; k < count; ++k)
            add(k * spacing, 0.0, 0.0);
        const double zero[3] = {0.0, 0.0, 0.0};
        arrangement.applyRotation(orientationTransform(zero, 0.3, tiltX * deg, tiltZ * deg));
    }

    InputImages images;
    InputImages arranged;
    InitialArrangement arrangement{arranged, images};
    GridAlign grid;
};

TEST(InitialArrangementAngles, MatrixRoundTripKeepsTheRotation)
{
    const double cases[][3] = {{0, 0, 0}, {30, 10, 5}, {200, -45, 300}, {359, 89, 1}, {90, -89.9, 170}, {10, 90, 0}};
    for (const auto& c : cases) {
        CameraGeometry g;
        const double zero[3] = {0.0, 0.0, 0.0};
        const Matrix4 m = orientationTransform(zero, c[0] * deg, c[1] * deg, c[2] * deg);
        setOrientationFromMatrix(g, m);
        const Matrix4 back = orientationTransform(zero, g.yaw * deg, g.pitch * deg, g.roll * deg);
        EXPECT_LT(matrixDistance(m, back), 1e-9) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_GE(g.pitch, -90.0);
        EXPECT_LE(g.pitch, 90.0);
    }
}

TEST_F(InitialArrangementFixture, RelativeToFirstImageMakesItTheIdentity)
{
    add(40.0, 10.0, 5.0);
    add(70.0, -5.0, 2.0);
    const Matrix4 before0 = imageRotation(*images[0]);
    const Matrix4 before1 = imageRotation(*images[1]);
    arrangement.relativeToFirstImage(images[0]);
    EXPECT_NEAR(angleDiff(images[0]->geometry.yaw, 0.0), 0.0, 1e-9);
    EXPECT_NEAR(images[0]->geometry.pitch, 0.0, 1e-9);
    EXPECT_NEAR(angleDiff(images[0]->geometry.roll, 0.0), 0.0, 1e-9);
    // The relative rotation between the two is kept.
    Matrix4 inv0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            inv0[r * 4 + c] = c < 3 ? before0[c * 4 + r] : 0.0;
    inv0[12] = inv0[13] = inv0[14] = 0.0;
    inv0[15] = 1.0;
    EXPECT_LT(matrixDistance(mat4Mul(inv0, before1), imageRotation(*images[1])), 1e-9);
}

TEST_F(InitialArrangementFixture, RollAllTwiceByHalfATurnRestores)
{
    add(40.0, 10.0, 5.0);
    add(120.0, -20.0, 30.0);
    const Matrix4 before = imageRotation(*images[1]);
    arrangement.rollAll(180.0);
    EXPECT_GT(matrixDistance(before, imageRotation(*images[1])), 0.1);
    arrangement.rollAll(180.0);
    EXPECT_LT(matrixDistance(before, imageRotation(*images[1])), 1e-9);
}

TEST_F(InitialArrangementFixture, CentreMeanYawAcrossZero)
{
    add(350.0, 0.0, 0.0);
    add(10.0, 0.0, 0.0);
    arrangement.centreMeanYaw(180.0, false);
    EXPECT_NEAR(images[0]->geometry.yaw, 170.0, 1e-9);
    EXPECT_NEAR(images[1]->geometry.yaw, 190.0, 1e-9);
}

TEST_F(InitialArrangementFixture, LevellingAxisOfATiltedRingAndLevelTo)
{
    tiltedRing(8, 45.0, 20.0, -10.0);
    const LevellingCandidate c = arrangement.levellingAxis(-1, 0.0);
    EXPECT_GT(c.residual, 0.01);
    arrangement.levelTo(c.up);
    const LevellingCandidate after = arrangement.levellingAxis(-1, 0.0);
    EXPECT_NEAR(after.residual, 0.0, 1e-12);
    EXPECT_NEAR(std::abs(after.up[1]), 1.0, 1e-9);
}

TEST_F(InitialArrangementFixture, MeanRollIsCircular)
{
    add(0.0, 0.0, 350.0);
    add(90.0, 0.0, 20.0);
    EXPECT_NEAR(arrangement.meanRoll(0.0), 5.0, 1e-9);
    EXPECT_NEAR(arrangement.meanRoll(5.0), 0.0, 1e-9);
}

struct RingCase {
    const char* name;
    double tiltX, tiltZ;
    bool fixedOrientation;
};

class InitialArrangementRing : public InitialArrangementFixture, public ::testing::WithParamInterface<RingCase> {};

TEST_P(InitialArrangementRing, LevelsATiltedRing)
{
    const RingCase& c = GetParam();
    // Part of a ring, so that its mean yaw is defined.
    tiltedRing(6, 40.0, c.tiltX, c.tiltZ);
    arrangement.arrange(false, grid, 0, c.fixedOrientation, 0, nullptr);
    double s = 0.0, co = 0.0;
    for (InputImage* image : images) {
        EXPECT_NEAR(image->geometry.pitch, 0.0, 1e-6) << "yaw " << image->geometry.yaw;
        EXPECT_NEAR(angleDiff(image->geometry.roll, 0.0), 0.0, 1e-6) << "yaw " << image->geometry.yaw;
        s += std::sin(image->geometry.yaw * deg);
        co += std::cos(image->geometry.yaw * deg);
    }
    EXPECT_NEAR(angleDiff(std::atan2(s, co) / deg, 180.0), 0.0, 1e-6);
    // The ring keeps its spacing.
    for (size_t k = 1; k < images.size(); ++k)
        EXPECT_NEAR(std::abs(angleDiff(images[k]->geometry.yaw, images[k - 1]->geometry.yaw)), 40.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Tilts, InitialArrangementRing,
                         ::testing::Values(RingCase{"Level", 0.0, 0.0, false}, RingCase{"Pitched", 25.0, 0.0, false},
                                           RingCase{"Rolled", 0.0, 15.0, false},
                                           RingCase{"Both", 20.0, -10.0, false},
                                           RingCase{"BothFixedOrientation", 20.0, -10.0, true},
                                           RingCase{"UpsideDown", 10.0, 175.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InitialArrangementFixture, SingleImageIsOnlyCentred)
{
    add(40.0, 10.0, 5.0);
    arrangement.arrange(false, grid, 0, false, 0, nullptr);
    EXPECT_NEAR(images[0]->geometry.yaw, 180.0, 1e-9);
    EXPECT_NEAR(images[0]->geometry.pitch, 0.0, 1e-9);
}

TEST_F(InitialArrangementFixture, BoundsOfTheArrangedImages)
{
    PanoramaBounds b;
    arrangement.panoramaBounds(b, 1, nullptr, false);
    EXPECT_EQ(b.pitchMin, -70.0);
    EXPECT_EQ(b.pitchMax, 70.0);
    add(180.0, 0.0, 0.0);
    arrangement.panoramaBounds(b, 0, nullptr, true); // no coverage rendering: the extents
    EXPECT_NEAR(b.yawMax - b.yawMin, 60.0, 1.0);
    EXPECT_LT(b.pitchMax - b.pitchMin, 60.0);
}

} // namespace

namespace {

TEST_F(InitialArrangementFixture, GridArrangementIsCentredByTheGrid)
{
    tiltedRing(4, 40.0, 15.0, 5.0);
    grid.enabled = true;
    grid.rows = 1;
    grid.columns = 4;
    grid.centreYaw = 200.0;
    grid.imageList = &images;
    grid.arrangedList = &arranged;
    arrangement.arrange(false, grid, 0, false, 0, nullptr);
    for (InputImage* image : images) {
        EXPECT_NEAR(image->geometry.pitch, 0.0, 1e-6);
        EXPECT_NEAR(angleDiff(image->geometry.roll, 0.0), 0.0, 1e-6);
    }
    // Columns 1 and 2 straddle the centre yaw.
    EXPECT_NEAR(angleDiff(images[1]->geometry.yaw, 180.0), 0.0, 1e-6);
    EXPECT_NEAR(angleDiff(images[2]->geometry.yaw, 220.0), 0.0, 1e-6);
}

} // namespace

} // namespace initialarrangementtest
