#include "registration/LevenbergMarquardt.h"

#include "registration/Jacobi.h"
#include "registration/LineSearch.h"
#include "registration/NormalEquations.h"
#include "registration/SparseCholeskySolver.h"

#include <jama/jama_lu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace vdr::KvRegistration {

namespace {

double largestAbs(const double* v, int32_t n)
{
    double m0 = 0.0, m1 = 0.0, m2 = 0.0, m3 = 0.0;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        m0 = std::max(m0, std::fabs(v[i]));
        m1 = std::max(m1, std::fabs(v[i + 1]));
        m2 = std::max(m2, std::fabs(v[i + 2]));
        m3 = std::max(m3, std::fabs(v[i + 3]));
    }
    for (; i < n; ++i)
        m0 = std::max(m0, std::fabs(v[i]));
    return std::max(std::max(m0, m1), std::max(m2, m3));
}

double sumSquares(const double* v, int32_t n)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += v[i] * v[i];
        s1 += v[i + 1] * v[i + 1];
        s2 += v[i + 2] * v[i + 2];
        s3 += v[i + 3] * v[i + 3];
    }
    for (; i < n; ++i)
        s0 += v[i] * v[i];
    return (s0 + s1) + (s2 + s3);
}

double dot(const double* a, const double* b, int32_t n)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

void difference(double* out, const double* a, const double* b, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = a[i] - b[i];
}

struct LMWorkState {
    LMWorkState(MinimizeTask& task, const LMOptions& opts)
        : options(opts), n(task.parameterCount()), m(task.residualCount), evaluator(task), solver(n, 1)
    {
        const size_t un = static_cast<size_t>(n);
        const size_t um = static_cast<size_t>(std::max(m, 0));
        x = task.parameters;
        trial.assign(un, 0.0);
        lower.assign(un, -lmLargest);
        upper.assign(un, lmLargest);
        relative.assign(un, -1.0);
        gradient.assign(un, 0.0);
        scaledGradient.assign(un, 0.0);
        scales.assign(un, 1.0);
        clamped.assign(un, 0.0);
        projected.assign(un, 0.0);
        h.assign(un, 0.0);
        delta.assign(un, 0.0);
        diagonal.assign(un, 0.0);
        damping.assign(un, 0.0);
        r.assign(um, 0.0);
        rTrial.assign(um, 0.0);
        jh.assign(um, 0.0);
        a.assign(un * un, 0.0);
        task.parameterBounds(lower.data(), upper.data(), relative.data());
        jacobian.prepare(task, true);
        evaluator.columnScales = &scales;
        evaluator.maxTasks = opts.maxJacobianTasks;
        if (opts.robustLoss) {
            evaluator.loss.delta = opts.huberDelta;
            evaluator.loss.deltaSquared = opts.huberDelta * opts.huberDelta;
        }
    }

    bool evaluateWithJacobian(bool first)
    {
        Jacobi::evaluateTask(evaluator, x.data(), r.data(), gradient.data(), &jacobian, &cost, first,
                             options.robustLoss, true);
        return scaleEvaluation();
    }

    // The line search's last trial, which is x: its residuals, gradient,
    // Jacobian and cost are what an evaluation with Jacobian (without new
    // scales) at x gives, number for number.
    bool takeSearchEvaluation(LineSearch& search)
    {
        const JacobianStorage& searched = search.lastJacobian();
        if (search.lastResiduals().size() != r.size() || search.lastGradient().size() != gradient.size() ||
            searched.sparse != jacobian.sparse)
            return evaluateWithJacobian(false);
        if (jacobian.sparse) {
            jacobian.ensureMatrix();
            if (searched.matrix.values.size() != jacobian.matrix.values.size())
                return evaluateWithJacobian(false);
        } else if (searched.dense.size() != jacobian.dense.size()) {
            return evaluateWithJacobian(false);
        }
        // Exchanged rather than copied: the search's next evaluation
        // overwrites every value it gets back.
        search.handOver(r, gradient, jacobian);
        cost = search.lastCost;
        return scaleEvaluation();
    }

    bool scaleEvaluation()
    {
        normalCurrent = false;
        if (jacobian.sparse)
            scaleColumnsSparse(jacobian.matrix, scales.data());
        else
            scaleColumnsDense(jacobian.dense.data(), scales.data(), m, n);
        clampToBounds(clamped.data(), x.data(), gradient.data(), lower.data(), upper.data(), relative.data(), n);
        difference(projected.data(), x.data(), clamped.data(), n);
        largestProjected = largestAbs(projected.data(), n);
        return true;
    }

    bool computeStep()
    {
        productive = false;
        // After a step that was not taken, J and r are those of the last
        // step: so are J^T J and J^T r.
        if (!normalCurrent) {
            if (jacobian.sparse && !jacobian.rows.empty()) {
                normalMatrixRows(jacobian.matrix, jacobian.rows, a.data(), n, options.maxJacobianTasks, r.data(),
                                 scaledGradient.data());
            } else if (jacobian.sparse) {
                normalMatrixSparse(jacobian.matrix, a.data(), n, jacobian.pairLists, options.maxJacobianTasks);
                gradientSparse(jacobian.matrix, scaledGradient.data(), n, r.data());
            } else {
                normalMatrixDense(jacobian.dense.data(), a.data(), m, n, options.maxJacobianTasks);
                gradientDense(jacobian.dense.data(), scaledGradient.data(), m, n, r.data());
            }
            normalCurrent = true;
        }
        if (!diagonalCurrent)
            for (int32_t i = 0; i < n; ++i)
                diagonal[static_cast<size_t>(i)] =
                    std::clamp(a[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(i)], 1e-8, 1e32);
        for (int32_t i = 0; i < n; ++i)
            damping[static_cast<size_t>(i)] = diagonal[static_cast<size_t>(i)] / tau;
        if (!solver.solve(n, a.data(), h.data(), scaledGradient.data(), damping.data()))
            return false;
        for (double& v : h)
            v = -v;
        diagonalCurrent = true;
        jacobianTimes(jacobian, jh.data(), h.data());
        double s = 0.0;
        for (int32_t i = 0; i < m; ++i)
            s += (0.5 * jh[static_cast<size_t>(i)] + r[static_cast<size_t>(i)]) * jh[static_cast<size_t>(i)];
        predictedReduction = -s;
        productive = predictedReduction > 0.0;
        if (productive) {
            for (int32_t i = 0; i < n; ++i)
                delta[static_cast<size_t>(i)] = scales[static_cast<size_t>(i)] * h[static_cast<size_t>(i)];
            unproductive = 0;
        }
        return true;
    }

    const LMOptions& options;
    int32_t n;
    int32_t m;
    JacobiWorkspace evaluator;
    JacobianStorage jacobian;
    SparseCholeskySolver solver;
    std::vector<double> x, trial, lower, upper, relative, gradient, scaledGradient, scales, clamped, projected, h,
        delta, diagonal, damping;
    std::vector<double> r, rTrial, jh;
    std::vector<double> a;
    int32_t iterations = 0;
    int32_t unproductive = 0;
    double tau = 10000.0;
    double tauCeiling = 1e16;
    double nu = 2.0;
    double cost = lmLargest;
    double trialCost = lmLargest;
    double bestCost = lmLargest;
    double predictedReduction = 0.0;
    double rho = 0.0;
    double largestProjected = 0.0;
    double normX = -1.0;
    bool accepted = false;
    bool productive = false;
    bool diagonalCurrent = false;
    // a and scaledGradient belong to the present J and r.
    bool normalCurrent = false;
};

} // namespace

void minimizeLM(MinimizeTask& task, const LMOptions& options, int32_t& status, const LMProgressRange* range,
                const std::function<void(double)>& progress)
{
    status = 0;
    LMWorkState s(task, options);
    const int32_t n = s.n;
    LMProgressRange localRange;
    if (range)
        localRange = *range;

    s.normX = std::sqrt(sumSquares(s.x.data(), n));
    if (!s.evaluateWithJacobian(true)) {
        status = LMEvaluationFailed;
        return;
    }
    s.accepted = true;
    s.productive = true;
    std::unique_ptr<LineSearch> lineSearch;
    if (task.usesLineSearch())
        lineSearch = std::make_unique<LineSearch>(s.evaluator, options, s.lower.data(), s.upper.data(),
                                                  s.relative.data());
    for (;;) {
        if (s.accepted && s.cost < s.bestCost) {
            s.bestCost = s.cost;
            std::copy(s.x.begin(), s.x.end(), task.parameters.begin());
        }
        task.iterationHook(s.x.data());
        if (s.iterations >= options.maxIterations) {
            status = LMIterationLimit;
            return;
        }
        if (options.minTrustFactor >= s.tau) {
            status = LMTrustFactorTooSmall;
            return;
        }
        if (options.gradientTolerance >= s.largestProjected && s.accepted) {
            status = LMGradientSmall;
            return;
        }
        if (range) {
            localRange.current += (localRange.target - localRange.current) * 0.1;
            if (progress && localRange.divisor > 0.0)
                progress(localRange.current / localRange.divisor);
        } else if (progress) {
            progress(-1.0);
        }

        ++s.iterations;
        s.accepted = false;
        s.productive = false;
        s.predictedReduction = 0.0;
        s.rho = 0.0;
        if (!s.computeStep()) {
            status = LMSolveFailed;
            return;
        }
        if (!s.productive) {
            ++s.unproductive;
            if (s.unproductive >= options.maxUnproductiveSteps) {
                status = LMNoProductiveStep;
                return;
            }
            continue;
        }
        if (lineSearch) {
            clampToBounds(s.trial.data(), s.x.data(), s.delta.data(), s.lower.data(), s.upper.data(),
                          s.relative.data(), n);
            difference(s.delta.data(), s.trial.data(), s.x.data(), n);
            double length = 1.0;
            if (lineSearch->search(s.cost, s.x.data(), s.delta.data(), dot(s.gradient.data(), s.delta.data(), n),
                                   length))
                for (double& v : s.delta)
                    v *= length;
        }
        clampToBounds(s.trial.data(), s.x.data(), s.delta.data(), s.lower.data(), s.upper.data(), s.relative.data(),
                      n);
        // A search that succeeds ends on the trial point itself (the same
        // product of direction and length, clamped the same way), and one
        // that gives up after its first trial has tried the full step: the
        // search's complete evaluation of that point stands for the trial's
        // and, when the step is accepted, for the new point's. Each
        // evaluation is a few pool loops whose wake-ups cost about as much
        // as their work in small fits.
        const bool reuse =
            lineSearch && lineSearch->evaluations > 0 && lineSearch->holdsLastEvaluation() &&
            lineSearch->lastPoint().size() == s.trial.size() &&
            std::memcmp(lineSearch->lastPoint().data(), s.trial.data(), s.trial.size() * sizeof(double)) == 0;
        if (reuse)
            s.trialCost = lineSearch->lastCost;
        else
            Jacobi::evaluateTask(s.evaluator, s.trial.data(), s.rTrial.data(), nullptr, nullptr, &s.trialCost,
                                 false, options.robustLoss, true);
        if (std::isnan(s.trialCost))
            s.trialCost = lmLargest;
        std::vector<double>& stepVector = s.clamped;
        difference(stepVector.data(), s.x.data(), s.trial.data(), n);
        const double stepLength = std::sqrt(sumSquares(stepVector.data(), n));
        if (std::fabs(s.cost - s.trialCost) <= s.cost * options.costChangeTolerance) {
            status = LMCostChangeTooSmall;
            return;
        }
        if (stepLength <= (options.stepTolerance + s.normX) * options.stepTolerance) {
            status = LMStepTooSmall;
            return;
        }
        s.rho = (s.bestCost - s.trialCost) / s.predictedReduction;
        s.accepted = s.rho > options.acceptRatio;
        if (!s.accepted) {
            s.tau /= s.nu;
            s.nu *= 2.0;
            continue;
        }
        s.x = s.trial;
        s.normX = std::sqrt(sumSquares(s.x.data(), n));
        if (!(reuse ? s.takeSearchEvaluation(*lineSearch) : s.evaluateWithJacobian(false))) {
            status = LMEvaluationFailed;
            return;
        }
        s.tau = std::min(trustFactorAfterAcceptedStep(s.tau, s.rho), s.tauCeiling);
        s.nu = 2.0;
        s.diagonalCurrent = false;
    }
}

double trustFactorAfterAcceptedStep(double tau, double rho)
{
    const double t = 1.5 * rho - 0.75;
    return tau / std::max(1.0 / 3.0, 1.0 - t * t * t - 0.25 * rho);
}

bool solveDense(const double* a, const double* b, double* x, int32_t n)
{
    if (n <= 0)
        return n == 0;
    TNT::Array2D<double> matrix(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            matrix[i][j] = a[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)];
    JAMA::LU<double> lu(matrix);
    if (!lu.isNonsingular())
        return false;
    TNT::Array1D<double> rhs(n);
    for (int32_t i = 0; i < n; ++i)
        rhs[i] = b[i];
    TNT::Array1D<double> solution = lu.solve(rhs);
    if (solution.dim() != n)
        return false;
    for (int32_t i = 0; i < n; ++i)
        x[i] = solution[i];
    return true;
}

} // namespace vdr::KvRegistration
