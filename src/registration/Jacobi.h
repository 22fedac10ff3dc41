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
