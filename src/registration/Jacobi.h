#pragma once

// Evaluation of a least-squares task for the minimiser: residuals, cost,
// forward-difference Jacobian (only the residuals each parameter influences
// are recomputed), optional Huber reweighting and the gradient J^T r.

#include "registration/MinimizeTask.h"
#include "registration/NormalEquations.h"

#include <cstdint>
#include <vector>

namespace vdr::KvRegistration {

struct HuberLoss {
    double delta = 1.0;
    double deltaSquared = 1.0;

    // Residuals are distances (never negative): the weight tests r > delta
    // on the value itself.
    double weight(double r) const;
    // Sum of r^2 (|r| <= delta) and 2 delta |r| - delta^2 (beyond).
    double cost(const double* residuals, int32_t m) const;
    void reweight(double* residuals, int32_t m) const;
};

// One minimisation's evaluation state (the minimiser's residual evaluator).
struct JacobiWorkspace {
    explicit JacobiWorkspace(MinimizeTask& task);

    MinimizeTask* task = nullptr;
    std::vector<double> scratchResiduals;
    // One buffer of m residuals and one parameter copy per global worker
    // slot (the calling thread's included), end to end.
    int32_t slotCount = 0;
    std::vector<double> slotResiduals;
    std::vector<double> slotParameters;
    std::vector<double>* columnScales = nullptr;
    int32_t* evaluationCounter = nullptr;
    HuberLoss loss;
    // Tasks of the parallel column loop (0: the pool decides).
    int32_t maxTasks = 0;
    // A row pass's view of the compressed columns, block by block of
    // residuals: the entries of block b are blockStart[b] .. blockStart[b+1]
    // - 1, column after column, each with its row and its place among the
    // values; built on the first row pass (every Jacobian of one task has
    // the same skeleton). rows lists 0 .. m - 1.
    std::vector<int32_t> blockStart, entryColumn, entryRow, entryPosition, rows;
    // The pass's forward steps and their reciprocals, and one parameter copy
    // per slot.
    std::vector<double> steps, inverseSteps, rowParameters;
    // Each residual's term of the cost.
    std::vector<double> costTerms;
};
using ResidualEvaluator = JacobiWorkspace;

namespace Jacobi {

// The smallest forward-difference step.
inline constexpr double stepFloor = 1.4901161193847656e-8;

// Full evaluation at parameters; with storage also the Jacobian, with
// gradient and storage also J^T r (with the reweighted residuals when
// robust). Always answers true.
bool evaluateTask(JacobiWorkspace& workspace, const double* parameters, double* residuals, double* gradient,
                  JacobianStorage* storage, double* cost, bool wantScales, bool robust, bool parallel);

// The parallel strategy over the main pool: columns k, k + c, k + 2c, ...
// per task, each slot on its own parameter copy and residual buffer.
void computeJacobi_sparse_mt(MinimizeTask& task, const double* x, int32_t n, int32_t m,
                             JacobiWorkspace& workspace, const double* baseResiduals, double floor,
                             tmatrix_sparse_ccs& jacobian, double* columnScales, const HuberLoss* loss,
                             std::vector<int32_t>& previousColumns);

// The row pass of a task that evaluates rows: residuals and compressed
// Jacobian at x in one parallel loop over blocks of residuals.
void evaluateRowPass(MinimizeTask& task, const double* x, int32_t n, int32_t m, JacobiWorkspace& workspace,
                     double* residuals, double* gradient, double floor, tmatrix_sparse_ccs& jacobian,
                     double* columnScales, const HuberLoss* loss, double* cost);

} // namespace Jacobi

// The single-thread strategies: they perturb the given vector in place
// (restoring every value exactly) and use the workspace's scratch residuals.
void computeJacobianDense(MinimizeTask& task, double* x, int32_t n, int32_t m, JacobiWorkspace& workspace,
                          const double* baseResiduals, double floor, double* jacobian, double* columnScales,
                          const HuberLoss* loss);
void computeJacobianSparse(MinimizeTask& task, double* x, int32_t n, int32_t m, JacobiWorkspace& workspace,
                           const double* baseResiduals, double floor, tmatrix_sparse_ccs& jacobian,
                           double* columnScales, const HuberLoss* loss);

} // namespace vdr::KvRegistration
