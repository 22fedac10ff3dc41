#pragma once

// Backtracking line search with the sufficient-decrease condition: each new
// trial length minimises a polynomial through the costs and slopes already
// known, inside a bracket below the last trial.

#include "registration/Jacobi.h"
#include "registration/MinimizeTask.h"

#include <cstdint>
#include <vector>

namespace vdr::KvRegistration {

struct SearchPoint {
    double length = 0.0;
    double cost = 0.0;
    double slope = 0.0;
    bool hasCost = false;
    bool hasSlope = false;
};

class LineSearch {
public:
    // The search keeps its own Jacobian storage so that the minimiser's
    // Jacobian at the base point survives a search.
    LineSearch(JacobiWorkspace& workspace, const LMOptions& options, const double* lower, const double* upper,
               const double* relative);

    bool search(double f0, const double* base, double* direction, double g0, double& length);
    void evaluateAt(double length, SearchPoint& point);

    // The complete evaluation of the last trial point (the point, its
    // residuals as the evaluator leaves them, its gradient and unscaled
    // Jacobian; its cost is lastCost): when the minimiser's trial is this
    // very point, it takes them instead of evaluating the point again.
    const std::vector<double>& lastPoint() const { return trial_; }
    const std::vector<double>& lastResiduals() const { return residuals_; }
    const std::vector<double>& lastGradient() const { return gradient_; }
    const JacobianStorage& lastJacobian() const { return storage_; }
    // Gives them to the minimiser by exchange with its own buffers of the
    // same sizes, which the next evaluation overwrites; until then the
    // search holds no last evaluation.
    void handOver(std::vector<double>& residuals, std::vector<double>& gradient, JacobianStorage& jacobian);
    bool holdsLastEvaluation() const { return holdsLast_; }

    int32_t iterations = 0;
    int32_t evaluations = 0;
    int32_t successfulEvaluations = 0;
    double lastStep = 1.0;
    double lastCost = 0.0;

private:
    JacobiWorkspace* workspace_ = nullptr;
    const LMOptions* options_ = nullptr;
    const double* lower_ = nullptr;
    const double* upper_ = nullptr;
    const double* relative_ = nullptr;
    int32_t n_ = 0;
    double* direction_ = nullptr;
    const double* base_ = nullptr;
    std::vector<double> stepVector_;
    std::vector<double> trial_;
    std::vector<double> gradient_;
    std::vector<double> residuals_;
    JacobianStorage storage_;
    bool holdsLast_ = false;
};

// Coefficients highest power first; count = number of coefficients.
bool fitInterpolatingPolynomial(const SearchPoint* const* points, int32_t pointCount, double* coefficients,
                                int32_t& count);
void minimizePolynomial(const double* coefficients, int32_t count, double lo, double hi, double& bestLength,
                        double& bestValue, int32_t depth);
double evaluatePolynomial(const double* coefficients, int32_t count, double x);

} // namespace vdr::KvRegistration
