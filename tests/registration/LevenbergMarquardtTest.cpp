#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "registration/LevenbergMarquardt.h"
#include "registration/SparseMatrix.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace levenbergmarquardttest {

namespace {

using namespace vdr::KvRegistration;

// One parameter, residual x - 1. Full evaluations away from the start can be
// made to fail (a huge residual), so every trial is rejected; the trial points
// reveal the trust factor: from x = 0 the trial is tau / (tau + 1).
class OneParameterTask : public MinimizeTask {
public:
    explicit OneParameterTask(bool rejectTrials) : reject(rejectTrials)
    {
        parameters = {0.0};
        residualCount = 1;
        nonZeroCount_ = 1;
    }
    void evaluate(const double* x, double* r, int32_t, int32_t column, const int32_t*) override
    {
        if (column < 0 && x[0] != 0.0) {
            trials.push_back(x[0]);
            if (reject) {
                r[0] = 1e6;
                return;
            }
        }
        r[0] = x[0] - 1.0;
    }
    bool reject;
    std::vector<double> trials;
};

TEST(LevenbergMarquardt, RejectedStepsDivideTrustFactorBy2Then4Then8)
{
    OneParameterTask task(true);
    LMOptions options;
    options.robustLoss = false;
    options.maxIterations = 4;
    int32_t status = 0;
    minimizeLM(task, options, status, nullptr, {});
    EXPECT_EQ(status, LMIterationLimit);
    ASSERT_EQ(task.trials.size(), 4u);
    const double expectedTau[] = {10000.0, 5000.0, 1250.0, 156.25};
    for (size_t i = 0; i < 4; ++i) {
        const double x = task.trials[i];
        EXPECT_NEAR(x / (1.0 - x), expectedTau[i], expectedTau[i] * 1e-9) << "trial " << i;
    }
    EXPECT_EQ(task.parameters[0], 0.0) << "no step was accepted";
}

TEST(LevenbergMarquardt, ExactModelTriplesTrustFactor)
{
    OneParameterTask task(false);
    LMOptions options;
    options.robustLoss = false;
    options.maxIterations = 2;
    int32_t status = 0;
    minimizeLM(task, options, status, nullptr, {});
    // Full evaluations away from 0: trial 1, the accepted point again (with
    // its Jacobian), trial 2.
    ASSERT_GE(task.trials.size(), 3u);
    const double x1 = task.trials[0];
    EXPECT_EQ(task.trials[1], x1);
    const double x2 = task.trials[2];
    EXPECT_NEAR(x1 / (1.0 - x1), 10000.0, 1e-6);
    // From x1 the trial moves the fraction tau / (tau + 1) of the way to 1.
    const double fraction = (x2 - x1) / (1.0 - x1);
    EXPECT_NEAR(fraction / (1.0 - fraction), 30000.0, 30000.0 * 1e-4);
}

TEST(LevenbergMarquardt, TrustFactorUpdateForGainRatios)
{
    EXPECT_DOUBLE_EQ(trustFactorAfterAcceptedStep(1.0, 1.0), 3.0);
    EXPECT_DOUBLE_EQ(trustFactorAfterAcceptedStep(1.0, 0.5), 1.0 / 0.875);
}

TEST(LevenbergMarquardt, ProgressWithAndWithoutRange)
{
    OneParameterTask task(true);
    LMOptions options;
    options.robustLoss = false;
    options.maxIterations = 3;
    int32_t status = 0;
    std::vector<double> reported;
    LMProgressRange range{0.0, 1.0, 1.0};
    minimizeLM(task, options, status, &range, [&](double v) { reported.push_back(v); });
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_DOUBLE_EQ(reported[0], 0.1);
    EXPECT_DOUBLE_EQ(reported[1], 0.19);
    EXPECT_DOUBLE_EQ(reported[2], 0.271);
    EXPECT_EQ(range.current, 0.0) << "the caller's range is not changed";
    OneParameterTask again(true);
    reported.clear();
    minimizeLM(again, options, status, nullptr, [&](double v) { reported.push_back(v); });
    EXPECT_EQ(reported, std::vector<double>(3, -1.0));
}

TEST(LevenbergMarquardt, NoParametersEndsWithGradientStatus)
{
    MinimizeTask task;
    int32_t status = 0;
    minimizeLM(task, LMOptions{}, status, nullptr, {});
    EXPECT_EQ(status, LMGradientSmall);
}

// Exponential curve fit y = a exp(b t) + c; optional sparsity (all runs) so
// both storage forms run the same problem.
class CurveFit : public MinimizeTask {
public:
    CurveFit(bool sparse, bool lineSearch) : lineSearch_(lineSearch)
    {
        for (int i = 0; i < 25; ++i) {
            const double t = i * 0.1;
            ts.push_back(t);
            ys.push_back(2.0 * std::exp(-1.3 * t) + 0.5);
        }
        parameters = {1.0, -0.5, 0.0};
        residualCount = 25;
        if (sparse)
            buildSparsity();
        else
            nonZeroCount_ = 75;
    }
    int32_t residualStructure(std::vector<std::pair<int32_t, int32_t>>& runs, int32_t, int32_t* counter) override
    {
        runs.assign(1, {0, residualCount});
        *counter += residualCount;
        return 1;
    }
    void evaluate(const double* x, double* r, int32_t, int32_t, const int32_t*) override
    {
        for (int i = 0; i < residualCount; ++i)
            r[i] = std::fabs(x[0] * std::exp(x[1] * ts[static_cast<size_t>(i)]) + x[2] - ys[static_cast<size_t>(i)]);
    }
    bool usesLineSearch() const override { return lineSearch_; }
    std::vector<double> ts, ys;
    bool lineSearch_;
};

TEST(LevenbergMarquardt, FitsCurveWithEveryStorageAndSearch)
{
    for (bool sparse : {false, true})
        for (bool search : {false, true}) {
            CurveFit task(sparse, search);
            LMOptions options;
            options.robustLoss = false;
            options.maxIterations = 200;
            int32_t status = 0;
            minimizeLM(task, options, status, nullptr, {});
            EXPECT_NEAR(task.parameters[0], 2.0, 1e-5) << sparse << search << " status " << status;
            EXPECT_NEAR(task.parameters[1], -1.3, 1e-5) << sparse << search;
            EXPECT_NEAR(task.parameters[2], 0.5, 1e-5) << sparse << search;
            EXPECT_TRUE(status == 2 || status == 3 || status == 5 || status == 8) << status;
        }
}

// The curve fit that notes the point of every full evaluation.
class RecordingCurveFit : public CurveFit {
public:
    explicit RecordingCurveFit(bool sparse) : CurveFit(sparse, true) {}
    void evaluate(const double* x, double* r, int32_t previous, int32_t column, const int32_t* runs) override
    {
        if (column < 0 && runs == nullptr)
            points.emplace_back(x, x + parameterCount());
        CurveFit::evaluate(x, r, previous, column, runs);
    }
    std::vector<std::vector<double>> points;
};

TEST(LevenbergMarquardt, SearchedTrialPointIsEvaluatedOnce)
{
    // The search's last trial is the step's trial and, accepted, the new
    // point: its one complete evaluation serves all three, so no point is
    // evaluated twice in a row.
    for (bool sparse : {false, true}) {
        RecordingCurveFit task(sparse);
        LMOptions options;
        options.robustLoss = false;
        options.maxIterations = 200;
        int32_t status = 0;
        minimizeLM(task, options, status, nullptr, {});
        EXPECT_NEAR(task.parameters[0], 2.0, 1e-5) << sparse;
        ASSERT_GT(task.points.size(), 3u) << sparse;
        int32_t repeated = 0;
        for (size_t k = 1; k < task.points.size(); ++k)
            if (task.points[k] == task.points[k - 1])
                ++repeated;
        EXPECT_EQ(repeated, 0) << sparse << ": " << task.points.size() << " evaluations";
    }
}

class BoundedTask : public CurveFit {
public:
    BoundedTask() : CurveFit(false, true) {}
    void parameterBounds(double* lower, double* upper, double*) override
    {
        upper[2] = 0.25;
        lower[0] = 0.0;
    }
};

TEST(LevenbergMarquardt, StaysInsideBounds)
{
    BoundedTask task;
    LMOptions options;
    options.robustLoss = false;
    int32_t status = 0;
    minimizeLM(task, options, status, nullptr, {});
    EXPECT_LE(task.parameters[2], 0.25);
    EXPECT_GT(task.parameters[2], 0.2) << "pushed against the bound";
}

class BoundsCheckTask : public MinimizeTask {
public:
    BoundsCheckTask(double x, double lo, double hi) : lo_(lo), hi_(hi) { parameters = {x}; }
    void parameterBounds(double* lower, double* upper, double*) override
    {
        lower[0] = lo_;
        upper[0] = hi_;
    }
    void adjustParameters(const double* lower, const double* upper, double*) override
    {
        seenLower = lower[0];
        seenUpper = upper[0];
        ++calls;
    }
    double lo_, hi_, seenLower = 0, seenUpper = 0;
    int calls = 0;
};

TEST(MinimizeTask, CheckBoundsShrinksInward)
{
    BoundsCheckTask near(9.995, -lmLargest, 10.0);
    EXPECT_TRUE(near.checkBounds());
    EXPECT_EQ(near.calls, 1);
    EXPECT_NEAR(near.seenUpper, 9.99, 1e-12);
    BoundsCheckTask inside(0.0, -10.0, 10.0);
    EXPECT_FALSE(inside.checkBounds());
    EXPECT_EQ(inside.calls, 0);
    BoundsCheckTask negative(-20.0, -10.0, -10.0);
    EXPECT_TRUE(negative.checkBounds());
    EXPECT_NEAR(negative.seenUpper, -10.01001001001001, 1e-12);
    EXPECT_NEAR(negative.seenLower, -9.99, 1e-12);
}

TEST(MinimizeTask, ClampToBoundsRelativeAndBox)
{
    const double base[] = {2.0, 0.005, -2.0, 2.0};
    const double relative[] = {0.5, 0.5, 0.5, -1.0};
    const double lower[] = {-100, -100, -100, 0.0};
    const double upper[] = {100, 100, 100, 3.0};
    const double deltas[] = {10.0, -10.0};
    for (double d : deltas) {
        const double delta[] = {d, d, d, d};
        double out[4];
        EXPECT_TRUE(clampToBounds(out, base, delta, lower, upper, relative, 4));
        EXPECT_EQ(out[0], d > 0 ? 4.0 : 1.0);
        EXPECT_EQ(out[1], 0.005 + d) << "small values are not relatively bounded";
        EXPECT_EQ(out[2], d > 0 ? -1.0 : -4.0) << "negative base: mirrored interval";
        EXPECT_EQ(out[3], d > 0 ? 3.0 : 0.0);
    }
    double out[1];
    const double b1[] = {1.0};
    EXPECT_FALSE(clampToBounds(out, b1, nullptr, nullptr, nullptr, nullptr, 1));
    EXPECT_EQ(out[0], 1.0);
}

TEST(SolveDense, SolvesAndReportsSingular)
{
    const double a[] = {0, 2, 1, 1, 1, 0, 3, 0, 1};
    const double b[] = {5, 3, 6};
    double x[3];
    ASSERT_TRUE(solveDense(a, b, x, 3));
    for (int i = 0; i < 3; ++i) {
        double s = 0;
        for (int j = 0; j < 3; ++j)
            s += a[i * 3 + j] * x[j];
        EXPECT_NEAR(s, b[i], 1e-12);
    }
    const double singular[] = {1, 2, 2, 4};
    const double b2[] = {1, 2};
    double x2[2] = {9, 9};
    EXPECT_FALSE(solveDense(singular, b2, x2, 2));
    EXPECT_EQ(x2[0], 9.0);
}

} // namespace

} // namespace levenbergmarquardttest
