#include <gtest/gtest.h>

#include <cmath>

#include "app/CoreUiCallbacks.h"
#include "panorama/FieldOfView.h"

TEST(FieldOfView, FromFocalLengthAndSensor)
{
    EXPECT_NEAR(vdr::fieldOfViewFromFocal(50, 36, 24, 6000, 4000, 1), 39.60, 0.005);
    EXPECT_NEAR(vdr::verticalFieldOfViewFromFocal(50, 36, 24, 6000, 4000, 1), 26.99, 0.005);
    // Zero sensor: g = focal x diagonal.
    const double g = 10.0 * std::sqrt(6000.0 * 6000 + 4000.0 * 4000);
    EXPECT_NEAR(vdr::fieldOfViewFromFocal(10, 0, 0, 6000, 4000, 1), 2 * std::atan(3000 / g) * 180 / M_PI, 1e-9);
    // Fisheye (kind 3) with g = 2000 px: width / g in degrees.
    const double diagonal = std::sqrt(6000.0 * 6000 + 4000.0 * 4000);
    EXPECT_NEAR(vdr::fieldOfViewFromFocal(2000.0 / diagonal, 0, 0, 6000, 4000, 3), 171.89, 0.005);
    // A zero focal length falls back to g = 1.
    EXPECT_NEAR(vdr::fieldOfViewFromFocal(0, 36, 24, 2, 2, 1), 90.0, 1e-9);
}

TEST(FieldOfView, SphericalTiltRange)
{
    vdr::AngleRange r;
    vdr::panoramaTiltRange(r, 0.5, 8000, 4000, 4);
    EXPECT_NEAR(r.tiltFrom, -90.0, 1e-9);
    EXPECT_NEAR(r.tiltTo, 90.0, 1e-9);
    const double upper = vdr::panoramaTiltRange(r, 0.25, 8000, 4000, 4);
    EXPECT_NEAR(r.tiltFrom, -45.0, 1e-9);
    EXPECT_EQ(r.tiltTo, 90.0);
    EXPECT_NEAR(upper, 135.0, 1e-9);
    EXPECT_EQ(vdr::panoramaTiltRange(r, 0.5, 100, 50, 1), 360.0);
}

TEST(FieldOfView, CylindricalRangeRoundTrip)
{
    vdr::AngleRange r;
    r.panTo = 200.0;
    vdr::panoramaTiltRange(r, 0.4, 6000, 2000, 2);
    double p = -1;
    vdr::AngleRange fitted = r;
    const double pan = fitted.fitTilt(p, 6000, 2000, 2);
    EXPECT_NEAR(p, 0.4, 1e-9);
    EXPECT_NEAR(pan, 200.0, 1e-6);

    vdr::AngleRange steep;
    steep.tiltTo = 90.0;
    steep.tiltFrom = -30.0;
    steep.fitTilt(p, 6000, 2000, 2);
    EXPECT_EQ(steep.tiltTo, 89.999);
}

TEST(FieldOfView, FitTiltOfOtherKinds)
{
    vdr::AngleRange r;
    r.tiltFrom = -30;
    r.tiltTo = 60;
    double p = 0.7;
    EXPECT_EQ(r.fitTilt(p, 100, 50, 1), 180.0);
    EXPECT_EQ(r.panTo, 180.0);
    EXPECT_EQ(p, 0.7);
    r.fitTilt(p, 360, 90, 4);
    EXPECT_NEAR(p, 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(r.panTo, 360.0, 1e-9);
}

TEST(FieldOfView, ProgressWithoutCallbackDoesNotThrow)
{
    vdr::CoreUiCallbacks* saved = vdr::uiCallbacks;
    vdr::uiCallbacks = nullptr;
    EXPECT_NO_THROW(vdr::reportProgressFraction(0.5));
    vdr::uiCallbacks = saved;
    double seen = -1;
    if (vdr::uiCallbacks) {
        auto previous = vdr::uiCallbacks->progress.setProgressFraction;
        vdr::uiCallbacks->progress.setProgressFraction = [&](double f) { seen = f; };
        vdr::reportProgressFraction(0.25);
        vdr::uiCallbacks->progress.setProgressFraction = previous;
        EXPECT_EQ(seen, 0.25);
    }
}
