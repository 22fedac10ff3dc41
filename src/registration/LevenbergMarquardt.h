#pragma once

// The one Levenberg-Marquardt minimiser every least-squares fit runs
// through: scaled columns, damping by the clamped diagonal of J^T J over a
// trust factor, box and relative bounds, optional line search per step.

#include "registration/MinimizeTask.h"

#include <cstdint>
#include <functional>

namespace vdr::KvRegistration {

// Minimises half the sum of squared (optionally Huber-weighted) residuals
// from the task's parameters and leaves the best parameters (lowest cost at
// which a Jacobian was computed) in them. status receives an LMStatus.
void minimizeLM(MinimizeTask& task, const LMOptions& options, int32_t& status, const LMProgressRange* range,
                const std::function<void(double)>& progress);

// The trust factor after an accepted step of gain ratio rho (before the
// ceiling): tau / max(1/3, 1 - (1.5 rho - 0.75)^3 - 0.25 rho).
double trustFactorAfterAcceptedStep(double tau, double rho);

// Dense LU with partial pivoting; false when U has an exact zero pivot.
bool solveDense(const double* a, const double* b, double* x, int32_t n);

} // namespace vdr::KvRegistration
