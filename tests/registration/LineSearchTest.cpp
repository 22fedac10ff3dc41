#include <gtest/gtest.h>

#include <vector>

#include "registration/LineSearch.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace linesearchtest {

namespace {

using namespace vdr::KvRegistration;

// Two parameters, residuals x0 - 3 and x1 - 3: the cost is a quadratic.
class Quadratic : public MinimizeTask {
public:
    Quadratic()
    {
        parameters = {0.0, 0.0};
        residualCount = 2;
        nonZeroCount_ = 4;
    }
    void evaluate(const double* x, double* r, int32_t, int32_t column, const int32_t*) override
    {
        r[0] = x[0] - 3.0;
        r[1] = x[1] - 3.0;
        if (column < 0)
            ++fullEvaluations;
    }
    int fullEvaluations = 0;
};

LMOptions plainOptions()
{
    LMOptions o;
    o.robustLoss = false;
    return o;
}

TEST(LineSearch, AcceptsFullStepAfterOneEvaluation)
{
    Quadratic task;
    JacobiWorkspace ws(task);
    const LMOptions options = plainOptions();
    LineSearch search(ws, options, nullptr, nullptr, nullptr);
    const double base[] = {0.0, 0.0};
    double direction[] = {1.0, 1.0};
    // f0 = 9, slope along d = -6.
    double length = 0.0;
    ASSERT_TRUE(search.search(9.0, base, direction, -6.0, length));
    EXPECT_EQ(length, 1.0);
    EXPECT_EQ(search.evaluations, 1);
}

TEST(LineSearch, BacktracksOnOvershoot)
{
    Quadratic task;
    JacobiWorkspace ws(task);
    const LMOptions options = plainOptions();
    LineSearch search(ws, options, nullptr, nullptr, nullptr);
    const double base[] = {0.0, 0.0};
    double direction[] = {10.0, 10.0};
    double length = 0.0;
    ASSERT_TRUE(search.search(9.0, base, direction, -60.0, length));
    EXPECT_LT(length, 0.9);
    EXPECT_GT(length, 0.0);
    EXPECT_NEAR(length, 0.3, 0.05) << "the quadratic's minimum along the direction";
}

TEST(LineSearch, StopsOnLowerBoundAndKeepsShortenedDirection)
{
    Quadratic task;
    JacobiWorkspace ws(task);
    const LMOptions options = plainOptions();
    const double lower[] = {-lmLargest, 1.0};
    const double upper[] = {lmLargest, lmLargest};
    LineSearch search(ws, options, lower, upper, nullptr);
    const double base[] = {2.0, 2.0};
    double direction[] = {1.0, -4.0};  // x1 would cross 1.0
    double length = 0.0;
    // f0 = 1, slope = 1 * -1 + -4 * -1 = 3 (uphill overall), use a downhill
    // slope estimate so the condition can hold at the bound.
    search.search(1.0, base, direction, -1.0, length);
    EXPECT_DOUBLE_EQ(direction[1], -1.0) << "shortened to reach the bound exactly";
}

TEST(LineSearch, UnusableOptionsFailAtOnce)
{
    Quadratic task;
    JacobiWorkspace ws(task);
    const double base[] = {0.0, 0.0};
    double direction[] = {1.0, 1.0};
    double length = 0.0;
    for (int c = 0; c < 3; ++c) {
        LMOptions options = plainOptions();
        if (c == 0)
            options.lineSearchDecrease = 1.0;
        if (c == 1)
            options.lineSearchDecrease = 0.0;
        if (c == 2)
            options.lineSearchMaxIterations = 0;
        LineSearch search(ws, options, nullptr, nullptr, nullptr);
        EXPECT_FALSE(search.search(9.0, base, direction, -6.0, length)) << "case " << c;
        EXPECT_EQ(search.evaluations, 0) << "case " << c;
    }
}

TEST(LineSearch, PolynomialMinimisation)
{
    // (x - 0.3)^2 = x^2 - 0.6 x + 0.09, on [0, 1].
    const double q[] = {1.0, -0.6, 0.09};
    double best = lmLargest, at = 0.0;
    minimizePolynomial(q, 3, 0.0, 1.0, at, best, 0);
    EXPECT_NEAR(at, 0.3, 1e-4);
    EXPECT_DOUBLE_EQ(evaluatePolynomial(q, 3, 2.0), 4.0 - 1.2 + 0.09);
    // A cubic whose minimum lies below the bracket gives its lower end.
    const double cubic[] = {1.0, 0.0, 0.0, 0.0};  // x^3 rises on [lo, hi]
    best = lmLargest;
    minimizePolynomial(cubic, 4, 0.001, 0.9, at, best, 0);
    EXPECT_DOUBLE_EQ(at, 0.001);
}

} // namespace

} // namespace linesearchtest
