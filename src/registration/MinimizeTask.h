#pragma once

// The least-squares task interface that every fit of the system implements,
// the options and status codes of the Levenberg-Marquardt minimiser, and the
// bound handling shared by the minimiser and the line search.

#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace vdr::KvRegistration {

// A residual run list: {runCount, start1, length1, ..., -1}.
using RunList = std::vector<int32_t>;

class MinimizeTask {
public:
    MinimizeTask() = default;
    MinimizeTask(const MinimizeTask&) = delete;
    MinimizeTask& operator=(const MinimizeTask&) = delete;

    // 0: fills runs with the (start, length) runs of the residuals that the
    // parameter influences and adds their count to *counter. The base lists
    // nothing and answers -1 (every residual depends on every parameter).
    virtual int32_t residualStructure(std::vector<std::pair<int32_t, int32_t>>& runs, int32_t parameter,
                                      int32_t* counter);
    // 1.
    virtual ~MinimizeTask();
    // 2: the caller pre-fills -max, +max and -1; the task overwrites the
    // entries it bounds. A relative entry d > 0 limits one step's move.
    virtual void parameterBounds(double* lower, double* upper, double* relative);
    // 3: column -1 (previous -1, no runs) fills all residuals; otherwise only
    // the residuals of runs, after refreshing what the previous column's
    // perturbation changed. runs may be a part of the column's own list (the
    // parallel Jacobian cuts long columns), so a residual must depend on x
    // alone, not on the other residuals of the call. Must accept concurrent
    // calls from different worker slots, also for the same column.
    virtual void evaluate(const double* x, double* residuals, int32_t previousColumn, int32_t column,
                          const int32_t* runs);
    // 4.
    virtual bool usesLineSearch() const;
    // 5.
    virtual void iterationHook(const double* x);
    // 6: entries of the Jacobian (n * m for dense tasks).
    virtual int32_t nonZeroCount() const;
    // 7: one run list per parameter, or null for a dense Jacobian.
    virtual const std::vector<RunList>* sparsity() const;
    // 8: moves parameters back inside the (slightly shrunk) bounds.
    virtual void adjustParameters(const double* lower, const double* upper, double* x);

    // Row passes: a sparse task whose every residual can be computed on its
    // own answers true, and the minimiser then evaluates the residuals and
    // the Jacobian together, one block of residuals at a time, in a single
    // parallel loop instead of one loop for the residuals and one for the
    // columns. The values are those of evaluate, number for number.
    virtual bool evaluatesRows() const;
    // Before a pass at x: whatever rowResiduals needs for x itself and for x
    // with one parameter j moved to x[j] + steps[j]. Called on one thread;
    // answers how many independent pieces of preparation are left, which
    // prepareRowPiece then does, concurrently, before any rowResiduals call.
    virtual int32_t prepareRows(const double* x, const double* steps);
    virtual void prepareRowPiece(int32_t piece);
    // out[i] = residual rows[i] at x, where x is the prepared point or,
    // with column >= 0, the prepared point with that parameter moved by its
    // step. Called concurrently from any thread.
    virtual void rowResiduals(const int32_t* rows, int32_t count, const double* x, int32_t column,
                              double* out) const;

    // Builds the run-list table from residualStructure; tasks with a sparse
    // Jacobian call it from their constructor once parameters and
    // residualCount are set.
    void buildSparsity();
    // Pulls finite bounds in by about 0.1 %; when some parameter is not
    // strictly inside, calls adjustParameters and answers true.
    bool checkBounds();

    int32_t parameterCount() const { return static_cast<int32_t>(parameters.size()); }

    std::vector<double> parameters;
    int32_t residualCount = 0;

protected:
    int32_t nonZeroCount_ = 0;
    bool hasSparsity_ = false;
    std::vector<RunList> sparsity_;
};

// Keeps base + delta inside the bounds; any of delta, lower, upper, relative
// may be null. Answers whether a bound changed a value.
bool clampToBounds(double* out, const double* base, const double* delta, const double* lower,
                   const double* upper, const double* relative, int32_t n);

struct LMOptions {
    int32_t maxIterations = 50;
    bool robustLoss = true;
    double gradientTolerance = 1e-16;
    double costChangeTolerance = 1e-16;
    double stepTolerance = 1e-8;
    double minTrustFactor = 1e-32;
    double acceptRatio = 0.001;
    double huberDelta = 1.0;
    int32_t maxUnproductiveSteps = 5;
    double lineSearchDecrease = 1e-4;
    double lineSearchMinStep = 1e-8;
    int32_t lineSearchMaxIterations = 16;
    double lineSearchUpperFactor = 0.9;
    double lineSearchLowerFactor = 0.001;
    // Tasks of the parallel Jacobian loop (0: one per pool worker). Results
    // never depend on it; benchmarks and tests use it to compare counts.
    int32_t maxJacobianTasks = 0;
};

enum LMStatus : int32_t {
    LMStepTooSmall = 2,
    LMCostChangeTooSmall = 3,
    LMIterationLimit = 4,
    LMGradientSmall = 5,
    LMTrustFactorTooSmall = 6,
    LMNoProductiveStep = 8,
    LMEvaluationFailed = 9,
    LMSolveFailed = 10,
};

// Progress of one minimisation: current moves a tenth of the way to target
// per iteration; current / divisor is reported. Copied at entry.
struct LMProgressRange {
    double current = 0.0;
    double target = 1.0;
    double divisor = 1.0;
};

inline constexpr double lmLargest = std::numeric_limits<double>::max();

} // namespace vdr::KvRegistration
