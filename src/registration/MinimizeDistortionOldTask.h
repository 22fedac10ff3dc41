#pragma once

// Conversion of the older lens model into the polynomial that undoes it:
// P(rho) = c0 rho^4 + c1 rho^3 + c2 rho^2 + c3 rho + 1 on rho = r / D (D half
// the image diagonal), radius map r -> r P(r / D) / P(rho_s) with rho_s the
// shorter half side over D. The fit finds c such that the old map followed
// by the new one returns every sampled radius to itself.

#include "registration/MinimizeTask.h"

#include <array>
#include <cstdint>

namespace vdr::KvRegistration {

class MinimizeDistortionOldTask : public MinimizeTask {
public:
    static constexpr int32_t sampleCount = 150;

    MinimizeDistortionOldTask(const double oldCoefficients[4], double halfWidth, double halfHeight, int32_t mode);

    void parameterBounds(double* lower, double* upper, double* relative) override;
    void evaluate(const double* x, double* residuals, int32_t previousColumn, int32_t column,
                  const int32_t* runs) override;
    bool usesLineSearch() const override { return true; }
    int32_t nonZeroCount() const override { return 4 * sampleCount; }

    // P with coefficients c at rho.
    static double polynomial(const double* c, double rho);

    std::array<double, sampleCount> sampleRadii{};
    std::array<double, 4> oldCoefficients{};
    int32_t mode = 1;
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    double halfDiagonal = 0.0;
    double oldNormalisation = 1.0;
    std::array<double, sampleCount> finalResiduals{};
};

// Runs the fit (50 iterations, no robust loss); mode 1 or 2, anything else
// counts as 1. Writes the fitted c0..c3 and P_new(rho_s); finalResiduals (150
// values) may be null.
void fitOldModelInverse(const double oldCoefficients[4], double halfWidth, double halfHeight, int32_t mode,
                        double fitted[4], double& normalisation, double* finalResiduals);

} // namespace vdr::KvRegistration
