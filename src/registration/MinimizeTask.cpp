#include "registration/MinimizeTask.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vdr::KvRegistration {

int32_t MinimizeTask::residualStructure(std::vector<std::pair<int32_t, int32_t>>& runs, int32_t, int32_t*)
{
    runs.clear();
    return -1;
}

MinimizeTask::~MinimizeTask() = default;

void MinimizeTask::parameterBounds(double*, double*, double*) {}

void MinimizeTask::evaluate(const double*, double*, int32_t, int32_t, const int32_t*) {}

bool MinimizeTask::usesLineSearch() const { return false; }

void MinimizeTask::iterationHook(const double*) {}

int32_t MinimizeTask::nonZeroCount() const { return nonZeroCount_; }

const std::vector<RunList>* MinimizeTask::sparsity() const { return hasSparsity_ ? &sparsity_ : nullptr; }

void MinimizeTask::adjustParameters(const double*, const double*, double*) {}

bool MinimizeTask::evaluatesRows() const { return false; }

int32_t MinimizeTask::prepareRows(const double*, const double*) { return 0; }

void MinimizeTask::prepareRowPiece(int32_t) {}

void MinimizeTask::rowResiduals(const int32_t*, int32_t count, const double*, int32_t, double* out) const
{
    std::fill(out, out + std::max(count, 0), 0.0);
}

void MinimizeTask::buildSparsity()
{
    const int32_t n = parameterCount();
    sparsity_.assign(static_cast<size_t>(n), RunList{});
    std::vector<std::pair<int32_t, int32_t>> runs;
    runs.reserve(static_cast<size_t>(residualCount) + 1);
    int64_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t counter = 0;
        runs.clear();
        residualStructure(runs, i, &counter);
        RunList& list = sparsity_[static_cast<size_t>(i)];
        list.reserve(runs.size() * 2 + 2);
        list.push_back(static_cast<int32_t>(runs.size()));
        int64_t counted = 0;
        for (const auto& [start, length] : runs) {
            if (start < 0 || length < 0 || static_cast<int64_t>(start) + length > residualCount)
                throw std::out_of_range("residual run outside the task's residuals");
            list.push_back(start);
            list.push_back(length);
            counted += length;
        }
        list.push_back(-1);
        total += counted;
    }
    if (total > INT32_MAX)
        throw std::length_error("Jacobian too large");
    nonZeroCount_ = static_cast<int32_t>(total);
    hasSparsity_ = true;
}

bool MinimizeTask::checkBounds()
{
    const int32_t n = parameterCount();
    std::vector<double> lower(static_cast<size_t>(n), -lmLargest);
    std::vector<double> upper(static_cast<size_t>(n), lmLargest);
    std::vector<double> relative(static_cast<size_t>(n), -1.0);
    parameterBounds(lower.data(), upper.data(), relative.data());
    // Both shrink the interval by about 0.1 %, whatever the bound's sign.
    constexpr double grow = 1.001001001001001;
    constexpr double shrink = 0.999;
    bool outside = false;
    for (int32_t i = 0; i < n; ++i) {
        double& lo = lower[static_cast<size_t>(i)];
        double& hi = upper[static_cast<size_t>(i)];
        if (std::isfinite(hi) && hi != lmLargest)
            hi *= hi >= 0.0 ? shrink : grow;
        if (std::isfinite(lo) && lo != -lmLargest)
            lo *= lo >= 0.0 ? grow : shrink;
        const double x = parameters[static_cast<size_t>(i)];
        if (!(lo < x && x < hi))
            outside = true;
    }
    if (!outside)
        return false;
    adjustParameters(lower.data(), upper.data(), parameters.data());
    return true;
}

bool clampToBounds(double* out, const double* base, const double* delta, const double* lower,
                   const double* upper, const double* relative, int32_t n)
{
    bool changed = false;
    for (int32_t i = 0; i < n; ++i) {
        const double b = base[i];
        double v = delta ? b + delta[i] : b;
        if (relative) {
            const double d = relative[i];
            if (d > 0.0 && std::fabs(b) > 0.01) {
                // [d b, b / d] for a positive base; a negative base takes the
                // mirrored interval [b / d, d b] so that it is bounded too.
                const double wide = b / d;
                const double narrow = d * b;
                const double hiBound = b > 0.0 ? wide : narrow;
                const double loBound = b > 0.0 ? narrow : wide;
                if (v > hiBound) {
                    v = hiBound;
                    changed = true;
                }
                if (v < loBound) {
                    v = loBound;
                    changed = true;
                }
            }
        }
        if (lower && v < lower[i]) {
            v = lower[i];
            changed = true;
        }
        if (upper && v > upper[i]) {
            v = upper[i];
            changed = true;
        }
        out[i] = v;
    }
    return changed;
}

} // namespace vdr::KvRegistration
