#pragma once

// Camera response curves: five coefficients over a basis of five curves and
// a mean curve, sampled at the 1,024 pixel values n / 1023, made strictly
// increasing with bounded slope. One-entry caches keyed by the coefficients
// make an unchanged coefficient set cost only a copy; each cache has its own
// lock because exposure fits evaluate on several pool slots at once.

#include <mutex>

namespace vdr::KvRegistration {

inline constexpr int responseCurveSamples = 1024;
// The coefficients of a new correction.
inline constexpr double defaultResponseCoefficients[5] = {3.55, -0.6, 0.17, -0.03, 0.0};

// The basis: column 0..4 = h1..h5, column 5 = the mean curve g0; sample n
// stands for the pixel value n / 1023.
const double* responseBasisColumn(int column);
inline double responseBasis(int n, int column) { return responseBasisColumn(column)[n]; }

class ResponseCurveCache {
public:
    // A hit needs all five coefficients equal to the cached ones (NaN never
    // hits) and copies the values out; a miss leaves `out` untouched.
    bool lookup(const double coefficients[5], double* out);
    bool lookupFloat(const double coefficients[5], float* out);
    void store(const double coefficients[5], const double* values);
    void storeFloat(const double coefficients[5], const float* values);
    // Makes the next lookup miss.
    void invalidate();

    static ResponseCurveCache& curveCache();
    static ResponseCurveCache& inverseCache();

private:
    bool matches(const double coefficients[5]) const;

    std::mutex mutex;
    bool filled = false;
    double key[5] = {};
    double values[responseCurveSamples] = {};
};

// R(n) = g0(n) + sum ck hk(n) in single precision, repaired, through the curve cache.
void responseCurve(float* out, const double coefficients[5]);
// The inverse of `curve` (the curve of `coefficients`), repaired, through the inverse cache.
void inverseResponseCurve(const float* curve, float* out, const double coefficients[5]);
// responseCurve into `curve`, then inverseResponseCurve of it into `inverse`,
// with the same results and cache entries; the default coefficients' pair
// is computed once per process.
void responseCurvePair(float* curve, float* inverse, const double coefficients[5]);
// The inverse of the shared double curve into the shared inverse, through the inverse cache.
void inverseResponseCurveShared(const double coefficients[5]);
// The process-wide double pair of the single-row exposure tables; one thread writes them.
double* sharedResponseCurve();
double* sharedInverseResponseCurve();

// Forces a rise of at least 1/10240 and at most 1/102.4 per sample where the
// limits at 0 and 1 allow it.
void monotoneRepairCurve(double* curve);
void monotoneRepairCurveFloat(float* curve);

} // namespace vdr::KvRegistration
