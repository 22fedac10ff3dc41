#include "registration/MinimizeDistortionOldTask.h"

#include "registration/LevenbergMarquardt.h"

#include <algorithm>
#include <cmath>

namespace vdr::KvRegistration {

MinimizeDistortionOldTask::MinimizeDistortionOldTask(const double old[4], double hw, double hh, int32_t m)
    : mode(m == 2 ? 2 : 1), halfWidth(hw), halfHeight(hh)
{
    parameters.assign(4, 0.0);
    residualCount = sampleCount;
    halfDiagonal = std::sqrt(hw * hw + hh * hh);
    for (int32_t i = 0; i < sampleCount; ++i)
        sampleRadii[static_cast<size_t>(i)] = (i + 1) * (1.0 / 133.0) * halfDiagonal;
    for (int k = 0; k < 4; ++k)
        oldCoefficients[static_cast<size_t>(k)] = old[k];
    const double rhoS = halfDiagonal > 0.0 ? std::min(hw, hh) / halfDiagonal : 0.0;
    oldNormalisation = polynomial(oldCoefficients.data(), rhoS);
}

double MinimizeDistortionOldTask::polynomial(const double* c, double rho)
{
    return (((c[0] * rho + c[1]) * rho + c[2]) * rho + c[3]) * rho + 1.0;
}

void MinimizeDistortionOldTask::parameterBounds(double* lower, double* upper, double*)
{
    static constexpr double modeOne[4] = {0.05, 0.08, 0.1, 0.1};
    for (int k = 0; k < 4; ++k) {
        const double s = mode == 1 ? modeOne[k] : 5.0;
        lower[k] = -3.0 * s;
        upper[k] = 3.0 * s;
    }
}

void MinimizeDistortionOldTask::evaluate(const double* x, double* residuals, int32_t, int32_t, const int32_t*)
{
    if (!(halfDiagonal > 0.0)) {
        std::fill(residuals, residuals + sampleCount, 0.0);
        return;
    }
    const double b = std::min(halfWidth, halfHeight) / halfDiagonal;
    const double newNormalisation = polynomial(x, b);
    for (int32_t i = 0; i < sampleCount; ++i) {
        const double r = sampleRadii[static_cast<size_t>(i)];
        const double rOld = r * polynomial(oldCoefficients.data(), r / halfDiagonal) / oldNormalisation;
        residuals[i] = rOld * polynomial(x, rOld / halfDiagonal) / newNormalisation - r;
    }
}

void fitOldModelInverse(const double oldCoefficients[4], double halfWidth, double halfHeight, int32_t mode,
                        double fitted[4], double& normalisation, double* finalResiduals)
{
    MinimizeDistortionOldTask task(oldCoefficients, halfWidth, halfHeight, mode);
    LMOptions options;
    options.maxIterations = 50;
    options.robustLoss = false;
    int32_t status = 0;
    minimizeLM(task, options, status, nullptr, {});
    task.evaluate(task.parameters.data(), task.finalResiduals.data(), -1, -1, nullptr);
    if (finalResiduals)
        std::copy(task.finalResiduals.begin(), task.finalResiduals.end(), finalResiduals);
    for (int k = 0; k < 4; ++k)
        fitted[k] = task.parameters[static_cast<size_t>(k)];
    const double rhoS = task.halfDiagonal > 0.0 ? std::min(halfWidth, halfHeight) / task.halfDiagonal : 0.0;
    normalisation = MinimizeDistortionOldTask::polynomial(fitted, rhoS);
}

} // namespace vdr::KvRegistration
