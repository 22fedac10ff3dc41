#include "registration/LineSearch.h"

#include "registration/LevenbergMarquardt.h"

#include <cmath>

namespace vdr::KvRegistration {

LineSearch::LineSearch(JacobiWorkspace& workspace, const LMOptions& options, const double* lower,
                       const double* upper, const double* relative)
    : workspace_(&workspace), options_(&options), lower_(lower), upper_(upper), relative_(relative)
{
    MinimizeTask& task = *workspace.task;
    n_ = task.parameterCount();
    const size_t un = static_cast<size_t>(n_);
    stepVector_.assign(un, 0.0);
    trial_.assign(un, 0.0);
    gradient_.assign(un, 0.0);
    residuals_.assign(static_cast<size_t>(std::max(task.residualCount, 0)), 0.0);
    storage_.prepare(task, false);
}

void LineSearch::evaluateAt(double t, SearchPoint& point)
{
    point = SearchPoint{};
    point.length = t;
    for (int32_t i = 0; i < n_; ++i)
        stepVector_[static_cast<size_t>(i)] = direction_[i] * t;
    for (int32_t i = 0; i < n_; ++i) {
        if (lower_ && t * direction_[i] + base_[i] < lower_[i]) {
            direction_[i] = (lower_[i] - base_[i]) / t;
            stepVector_[static_cast<size_t>(i)] = direction_[i] * t;
        }
        if (upper_ && t * direction_[i] + base_[i] > upper_[i]) {
            direction_[i] = (upper_[i] - base_[i]) / t;
            stepVector_[static_cast<size_t>(i)] = direction_[i] * t;
        }
    }
    clampToBounds(trial_.data(), base_, stepVector_.data(), lower_, upper_, relative_, n_);
    double cost = 0.0;
    Jacobi::evaluateTask(*workspace_, trial_.data(), residuals_.data(), gradient_.data(), &storage_, &cost, false,
                         options_->robustLoss, true);
    ++evaluations;
    holdsLast_ = true;
    lastCost = cost;
    point.cost = cost;
    point.hasCost = true;
    ++successfulEvaluations;
    double slope = 0.0;
    for (int32_t i = 0; i < n_; ++i)
        slope += direction_[i] * gradient_[static_cast<size_t>(i)];
    point.slope = slope;
    point.hasSlope = true;
}

void LineSearch::handOver(std::vector<double>& residuals, std::vector<double>& gradient, JacobianStorage& jacobian)
{
    residuals.swap(residuals_);
    gradient.swap(gradient_);
    jacobian.matrix.values.swap(storage_.matrix.values);
    jacobian.dense.swap(storage_.dense);
    holdsLast_ = false;
}

bool LineSearch::search(double f0, const double* base, double* direction, double g0, double& length)
{
    if (!workspace_ || !options_)
        return false;
    const double c1 = options_->lineSearchDecrease;
    if (!(c1 > 0.0 && c1 < 1.0) || options_->lineSearchMaxIterations < 1)
        return false;
    iterations = evaluations = successfulEvaluations = 0;
    lastStep = 1.0;
    base_ = base;
    direction_ = direction;

    SearchPoint origin{0.0, f0, g0, true, true};
    SearchPoint current;
    SearchPoint previous;
    bool haveCurrent = false;
    bool havePrevious = false;
    double dmax = 0.0;
    for (int32_t i = 0; i < n_; ++i)
        dmax = std::max(dmax, std::fabs(direction[i]));

    double t = 1.0;
    for (int32_t k = 0;; ++k) {
        if (k > 0) {
            const double hi = options_->lineSearchUpperFactor * current.length;
            const double lo = options_->lineSearchLowerFactor * current.length;
            const SearchPoint* pts[3];
            int32_t count = 0;
            pts[count++] = &origin;
            if (haveCurrent)
                pts[count++] = &current;
            if (havePrevious && previous.hasCost)
                pts[count++] = &previous;
            double coefficients[6] = {0, 0, 0, 0, 0, 0};
            int32_t coefficientCount = 0;
            fitInterpolatingPolynomial(pts, count, coefficients, coefficientCount);
            double bestLength = 0.0;
            double bestValue = lmLargest;
            minimizePolynomial(coefficients, coefficientCount, lo, hi, bestLength, bestValue, 0);
            for (int32_t p = 0; p < count; ++p) {
                const double s = pts[p]->length;
                if (s >= lo && s <= hi) {
                    const double v = evaluatePolynomial(coefficients, coefficientCount, s);
                    if (v < bestValue) {
                        bestValue = v;
                        bestLength = s;
                    }
                }
            }
            t = bestLength;
            if (t * dmax < options_->lineSearchMinStep)
                return false;
        }
        previous = current;
        havePrevious = haveCurrent;
        evaluateAt(t, current);
        haveCurrent = true;
        ++iterations;
        if (iterations >= options_->lineSearchMaxIterations)
            return false;
        if (current.cost <= f0 + current.length * c1 * g0)
            break;
    }
    length = lastStep = current.length;
    return true;
}

bool fitInterpolatingPolynomial(const SearchPoint* const* points, int32_t pointCount, double* coefficients,
                                int32_t& count)
{
    int32_t rows = 0;
    for (int32_t p = 0; p < pointCount; ++p)
        rows += (points[p]->hasCost ? 1 : 0) + (points[p]->hasSlope ? 1 : 0);
    count = rows;
    if (rows == 0)
        return false;
    const int32_t N = rows;
    std::vector<double> a(static_cast<size_t>(N) * static_cast<size_t>(N), 0.0);
    std::vector<double> b(static_cast<size_t>(N), 0.0);
    int32_t r = 0;
    for (int32_t p = 0; p < pointCount; ++p) {
        const SearchPoint& pt = *points[p];
        if (pt.hasCost) {
            for (int32_t j = 0; j < N; ++j)
                a[static_cast<size_t>(r * N + j)] = std::pow(pt.length, static_cast<double>(N - 1 - j));
            b[static_cast<size_t>(r)] = pt.cost;
            ++r;
        }
        if (pt.hasSlope) {
            for (int32_t j = 0; j < N; ++j) {
                const int32_t power = N - 1 - j;
                a[static_cast<size_t>(r * N + j)] =
                    power > 0 ? power * std::pow(pt.length, static_cast<double>(power - 1)) : 0.0;
            }
            b[static_cast<size_t>(r)] = pt.slope;
            ++r;
        }
    }
    return solveDense(a.data(), b.data(), coefficients, N);
}

double evaluatePolynomial(const double* coefficients, int32_t count, double x)
{
    double v = 0.0;
    for (int32_t i = 0; i < count; ++i)
        v = v * x + coefficients[i];
    return v;
}

void minimizePolynomial(const double* coefficients, int32_t count, double lo, double hi, double& bestLength,
                        double& bestValue, int32_t depth)
{
    int32_t bestIndex = 0;
    double v = evaluatePolynomial(coefficients, count, lo);
    if (v < bestValue) {
        bestValue = v;
        bestLength = lo;
    }
    v = evaluatePolynomial(coefficients, count, hi);
    if (v < bestValue) {
        bestValue = v;
        bestLength = hi;
        bestIndex = 63;
    }
    if (count <= 2)
        return;
    const double e = (hi - lo) * 0.015873015873015872;
    for (int32_t i = 1; i <= 62; ++i) {
        const double x = lo + i * e;
        const double px = evaluatePolynomial(coefficients, count, x);
        if (px < bestValue) {
            bestValue = px;
            bestLength = x;
            bestIndex = i;
        }
    }
    if (depth < 3)
        minimizePolynomial(coefficients, count, lo + std::max(bestIndex - 1, 0) * e,
                           lo + std::min(bestIndex + 1, 63) * e, bestLength, bestValue, depth + 1);
}

} // namespace vdr::KvRegistration
