#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "registration/ImageDistortion.h"
#include "registration/MinimizeDistortionOldTask.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace minimizedistortionoldtasktest {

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

namespace {

TEST(ImageDistortionOldModel, FitFillsTheInverseAndKeepsTheOldCoefficients)
{
    using vdr::KvRegistration::ImageDistortion;
    using vdr::KvRegistration::MinimizeDistortionOldTask;
    ImageDistortion zero;
    zero.fitFromOldModel(1, 400, 300);
    EXPECT_EQ(zero.oldInverse1, 0.0);
    EXPECT_EQ(zero.oldInverse4, 0.0);
    EXPECT_DOUBLE_EQ(zero.oldNormaliser, 1.0);

    ImageDistortion model;
    model.a = 0.01;
    model.b = -0.02;
    model.c = 0.03;
    model.d = -0.04;
    model.fitFromOldModel(1, 400, 300);
    EXPECT_EQ(model.a, 0.01);
    EXPECT_EQ(model.d, -0.04);
    // The fitted inverse undoes the old map at mid radius.
    const double old[4] = {0.01, -0.02, 0.03, -0.04};
    const double inverse[4] = {model.oldInverse1, model.oldInverse2, model.oldInverse3, model.oldInverse4};
    const double halfDiagonal = 250.0, rhoS = 150.0 / 250.0;
    const double r = 120.0;
    const double rOld = r * MinimizeDistortionOldTask::polynomial(old, r / halfDiagonal) /
                        MinimizeDistortionOldTask::polynomial(old, rhoS);
    const double back =
        rOld * MinimizeDistortionOldTask::polynomial(inverse, rOld / halfDiagonal) / model.oldNormaliser;
    EXPECT_NEAR(back, r, 0.05);
    EXPECT_DOUBLE_EQ(model.oldNormaliser, MinimizeDistortionOldTask::polynomial(inverse, rhoS));
}

} // namespace

} // namespace minimizedistortionoldtasktest
