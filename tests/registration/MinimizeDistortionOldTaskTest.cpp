#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "registration/MinimizeDistortionOldTask.h"

namespace {

using namespace vdr::KvRegistration;

TEST(MinimizeDistortionOldTask, ZeroModelFitsToZero)
{
    const double zero[4] = {0, 0, 0, 0};
    double fitted[4] = {9, 9, 9, 9};
    double normalisation = 0.0;
    std::vector<double> residuals(150, 1.0);
    fitOldModelInverse(zero, 400.0, 300.0, 1, fitted, normalisation, residuals.data());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(fitted[k], 0.0) << k;
    EXPECT_EQ(normalisation, 1.0);
    for (double r : residuals)
        EXPECT_NEAR(r, 0.0, 1e-12);
}

TEST(MinimizeDistortionOldTask, ModeBounds)
{
    const double zero[4] = {0, 0, 0, 0};
    struct Case {
        int mode;
        double expected[4];
    } cases[] = {{1, {0.15, 0.24, 0.3, 0.3}}, {2, {15, 15, 15, 15}}, {7, {0.15, 0.24, 0.3, 0.3}}};
    for (const Case& c : cases) {
        MinimizeDistortionOldTask task(zero, 100, 100, c.mode);
        double lower[4], upper[4], relative[4] = {-1, -1, -1, -1};
        task.parameterBounds(lower, upper, relative);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(upper[k], c.expected[k], 1e-12) << "mode " << c.mode << " k " << k;
            EXPECT_NEAR(lower[k], -c.expected[k], 1e-12) << "mode " << c.mode << " k " << k;
            EXPECT_EQ(relative[k], -1.0);
        }
    }
}

TEST(MinimizeDistortionOldTask, InvertsAMildOldModel)
{
    const double old[4] = {0.0, 0.01, -0.03, 0.02};
    double fitted[4], normalisation = 0.0;
    std::vector<double> residuals(150);
    fitOldModelInverse(old, 300.0, 200.0, 1, fitted, normalisation, residuals.data());
    // Samples reach 150/133 of the half diagonal (about 406 px): residuals
    // well below a pixel mean the polynomial undoes the old map.
    double worst = 0.0;
    for (double r : residuals)
        worst = std::max(worst, std::fabs(r));
    EXPECT_LT(worst, 0.5);
    MinimizeDistortionOldTask square(old, 200.0, 200.0, 1);
    EXPECT_NEAR(square.oldNormalisation, MinimizeDistortionOldTask::polynomial(old, 1.0 / std::sqrt(2.0)), 1e-15);
    EXPECT_NEAR(square.sampleRadii[149], 150.0 / 133.0 * std::sqrt(2.0) * 200.0, 1e-9);
}

} // namespace
