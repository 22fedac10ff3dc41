#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "registration/ImageDistortion.h"

using vdr::KvRegistration::DistortionFrame;
using vdr::KvRegistration::ImageDistortion;
using vdr::KvRegistration::invalidMappedCoordinate;
using vdr::KvRegistration::unsetInverseEntry;

namespace {

bool isInvalid(const double* p)
{
    return p[0] == invalidMappedCoordinate && p[1] == invalidMappedCoordinate && p[2] == invalidMappedCoordinate;
}

} // namespace

TEST(ImageDistortion, IdentityTableSamplesWithinOneTenth)
{
    ImageDistortion lens;
    lens.buildInverseTable(4000, 3000);
    lens.updateValidRadius(4000, 3000);
    EXPECT_EQ(lens.validRadius, -1.0);
    const double* table = lens.inverseTableData();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], 0.0);
    // The sampling stops below 2048, so the last entry is never reached.
    EXPECT_EQ(table[2048], unsetInverseEntry);
    for (int i = 1; i < 2048; ++i) {
        EXPECT_GE(table[i], i - 1e-9) << "entry " << i;
        EXPECT_LT(table[i], i + 0.1 + 1e-9) << "entry " << i;
    }

    const DistortionFrame frame = DistortionFrame::forImage(4000, 3000, 3000);
    const double unit = frame.halfDiagonal / 1024.0;
    for (double r : {0.5, 10.0, 700.0, 2400.0}) {
        double p[3] = {r * 0.6, r * 0.8, 0};
        lens.applyInverse(p, r, frame);
        ASSERT_FALSE(isInvalid(p)) << r;
        EXPECT_NEAR(std::hypot(p[0], p[1]), r, 0.1 * unit + 1e-9) << r;
        EXPECT_NEAR(p[2], r / frame.halfDiagonal, 0.1 * unit / frame.halfDiagonal + 1e-12) << r;
        double x = 2000 + r * 0.6, y = 1500 + r * 0.8;
        lens.applyForward(x, y, 3000, 4000, 3000);
        EXPECT_NEAR(x, 2000 + r * 0.6, 1e-9);
        EXPECT_NEAR(y, 1500 + r * 0.8, 1e-9);
    }
}

TEST(ImageDistortion, PointsNearCentreKeepPositionAndCarryRadius)
{
    ImageDistortion lens;
    lens.a = 0.05;
    lens.buildInverseTable(1000, 1000);
    const DistortionFrame frame = DistortionFrame::forImage(1000, 1000, 1000);
    double p[3] = {0.3, -0.4, 0};
    lens.applyInverse(p, 0.5, frame);
    EXPECT_EQ(p[0], 0.3);
    EXPECT_EQ(p[1], -0.4);
    EXPECT_GT(p[2], 0.0);
}

TEST(ImageDistortion, InvalidRadiiNeverIndexTheTable)
{
    ImageDistortion lens;
    lens.buildInverseTable(1000, 800);
    const DistortionFrame frame = DistortionFrame::forImage(1000, 800, 1000);
    for (double r : {std::numeric_limits<double>::quiet_NaN(), 2.01 * frame.halfDiagonal,
                     std::numeric_limits<double>::infinity()}) {
        double p[3] = {r, 0, 0};
        lens.applyInverse(p, r, frame);
        EXPECT_TRUE(isInvalid(p)) << r;
    }
}

TEST(ImageDistortion, FisheyeInverseConvertsRadius)
{
    ImageDistortion lens;
    lens.lensKind = 3;
    lens.buildInverseTable(4000, 3000);
    const DistortionFrame frame = DistortionFrame::forImage(4000, 3000, 1000);
    double p[3] = {1000, 0, 0};
    lens.applyInverse(p, 1000, frame);
    ASSERT_FALSE(isInvalid(p));
    EXPECT_NEAR(p[0], 785.398, 0.1 * frame.halfDiagonal / 1024.0 + 1e-3);
    EXPECT_NEAR(p[1], 0.0, 1e-12);

    double far[3] = {600000, 0, 0};
    lens.applyInverse(far, 600000, frame);
    EXPECT_TRUE(isInvalid(far));
}

TEST(ImageDistortion, ForwardFisheyeClampsAngle)
{
    double x = 2000, y = 0;
    vdr::KvRegistration::fisheyeToRectilinear(x, y, 1000);
    // The angle stops at 0.999 pi/2; the factor still divides by the clamped radius.
    const double limited = 1000 * 1.5692255304681018;
    const double want = 2000 * std::tan(limited / 1000) * 1000 / limited;
    EXPECT_NEAR(limited / 1000, 0.999 * M_PI / 2, 1e-12);
    EXPECT_NEAR(x, want, 1e-6 * want);
    EXPECT_TRUE(std::isfinite(x));
    double cx = 0, cy = 0;
    vdr::KvRegistration::fisheyeToRectilinear(cx, cy, 1000);
    EXPECT_EQ(cx, 0.0);
}

TEST(ImageDistortion, ShiftPairFollowsOrientation)
{
    struct Case {
        int w, h;
        bool wide;
    };
    for (const Case c : {Case{1200, 800, true}, Case{800, 1200, false}, Case{1000, 1000, false}}) {
        ImageDistortion lens;
        lens.shiftX = 0.1;
        lens.shiftXWide = -0.2;
        double x = c.w / 2.0, y = c.h / 2.0;
        lens.applyForward(x, y, 1000, c.w, c.h);
        const double h = std::min(c.w, c.h) / 2.0;
        EXPECT_NEAR(x - c.w / 2.0, h * (c.wide ? -0.2 : 0.1), 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(y - c.h / 2.0, 0.0, 1e-12);

        // The inverse takes the same shift off.
        lens.buildInverseTable(c.w, c.h);
        const DistortionFrame frame = DistortionFrame::forImage(c.w, c.h, 1000);
        double p[3] = {0.2, 0.2, 0};
        lens.applyInverse(p, std::hypot(0.2, 0.2), frame);
        EXPECT_NEAR(p[0], 0.2 - h * (c.wide ? -0.2 : 0.1), 1e-9);
    }
}

TEST(ImageDistortion, BarrelTurningDownLimitsValidRadius)
{
    ImageDistortion lens;
    lens.d = -0.6; // F(rho) = 1.6 - 0.6 rho^2: rho F peaks at rho = 0.943
    lens.buildInverseTable(1000, 1000);
    lens.updateValidRadius(1000, 1000);
    const double peakRho = std::sqrt(1.6 / 1.8);
    const double peak = peakRho * (1.6 - 0.6 * peakRho * peakRho);
    EXPECT_NEAR(lens.validRadius, peak, 1e-3);
    const double* table = lens.inverseTableData();
    // Corrected radii beyond the peak (in table units) are never reached.
    const double halfDiagonal = std::sqrt(2.0) * 500.0;
    const int beyond = static_cast<int>(peak * 500.0 / (halfDiagonal / 1024.0)) + 2;
    EXPECT_EQ(table[beyond], unsetInverseEntry);
    EXPECT_GE(table[beyond - 3], 0.0);
    const DistortionFrame frame = DistortionFrame::forImage(1000, 1000, 1000);
    double p[3] = {700, 0, 0};
    lens.applyInverse(p, 700, frame);
    EXPECT_TRUE(isInvalid(p));
}

TEST(ImageDistortion, NegativeProductStopsLaterMaxima)
{
    ImageDistortion lens;
    lens.a = -1.5; // rho F turns negative, then the a rho^6 term never recovers
    lens.updateValidRadius(1000, 1000);
    EXPECT_GT(lens.validRadius, 0.0);
    EXPECT_LT(lens.validRadius, 2.0);
}

TEST(ImageDistortion, CopyOwnsItsTable)
{
    ImageDistortion lens;
    lens.b = 0.02;
    lens.lensKind = 4;
    lens.buildInverseTable(300, 200);
    ImageDistortion copy(lens);
    EXPECT_EQ(copy.b, 0.02);
    EXPECT_EQ(copy.lensKind, 4);
    ASSERT_NE(copy.inverseTableData(), nullptr);
    EXPECT_NE(copy.inverseTableData(), lens.inverseTableData());
    EXPECT_EQ(copy.inverseTableData()[100], lens.inverseTableData()[100]);

    copy.reset();
    EXPECT_EQ(copy.b, 0.0);
    EXPECT_EQ(copy.lensKind, 4);
}
