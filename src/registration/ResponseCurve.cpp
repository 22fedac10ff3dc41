#include "registration/ResponseCurve.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vdr::KvRegistration {

namespace {

// k / 1023 as the inverse computes it.
constexpr double sampleStep = 0.0009775171065493646;
constexpr double minimumRise = 1.0 / 10240.0;
constexpr double maximumRise = 0.009765625;

double sharedCurve[responseCurveSamples];
double sharedInverse[responseCurveSamples];

template <typename T>
void repair(T* v)
{
    const T minRise = static_cast<T>(minimumRise);
    const T maxRise = static_cast<T>(maximumRise);
    for (int n = 1; n < responseCurveSamples; ++n) {
        const T p = v[n - 1];
        if (v[n] < p + minRise)
            v[n] = std::min<T>(p + minRise, T(1));
        if (v[n] > p + maxRise)
            v[n] = p + maxRise;
    }
    for (int n = responseCurveSamples - 2; n >= 0; --n) {
        const T q = v[n + 1];
        if (v[n] > q - minRise) {
            v[n] = q - minRise;
            if (v[n] < T(0))
                v[n] = T(0);
        }
        if (v[n] < q - maxRise)
            v[n] = q - maxRise;
    }
}

// The inverse of a rising curve over the pairs (curve(k), k / 1023).
template <typename In, typename Out>
void invert(const In* curve, Out* out)
{
    int k = 0;
    bool exhausted = false;
    for (int n = 0; n < responseCurveSamples; ++n) {
        const double b = n * sampleStep;
        if (!exhausted) {
            // The bracket search stops at k = 1021: a value at or above
            // curve(1022) maps to 1.
            while (k <= responseCurveSamples - 3 && !(curve[k] <= b && b < curve[k + 1]))
                ++k;
            if (k > responseCurveSamples - 3)
                exhausted = true;
        }
        if (exhausted) {
            out[n] = Out(1.0);
            continue;
        }
        const double c0 = curve[k];
        const double c1 = curve[k + 1];
        const double t = (b - c0) / (c1 - c0);
        out[n] = static_cast<Out>((1.0 - t) * (k * sampleStep) + t * ((k + 1) * sampleStep));
    }
}

} // namespace

ResponseCurveCache& ResponseCurveCache::curveCache()
{
    static ResponseCurveCache cache;
    return cache;
}

ResponseCurveCache& ResponseCurveCache::inverseCache()
{
    static ResponseCurveCache cache;
    return cache;
}

bool ResponseCurveCache::matches(const double coefficients[5]) const
{
    if (!filled)
        return false;
    for (int i = 0; i < 5; ++i)
        if (!(coefficients[i] == key[i])) // NaN never matches
            return false;
    return true;
}

bool ResponseCurveCache::lookup(const double coefficients[5], double* out)
{
    std::lock_guard lock(mutex);
    if (!matches(coefficients))
        return false;
    std::memcpy(out, values, sizeof(values));
    return true;
}

bool ResponseCurveCache::lookupFloat(const double coefficients[5], float* out)
{
    std::lock_guard lock(mutex);
    if (!matches(coefficients))
        return false;
    for (int n = 0; n < responseCurveSamples; ++n)
        out[n] = static_cast<float>(values[n]);
    return true;
}

void ResponseCurveCache::store(const double coefficients[5], const double* source)
{
    std::lock_guard lock(mutex);
    std::memcpy(key, coefficients, sizeof(key));
    std::memcpy(values, source, sizeof(values));
    filled = true;
}

void ResponseCurveCache::storeFloat(const double coefficients[5], const float* source)
{
    std::lock_guard lock(mutex);
    std::memcpy(key, coefficients, sizeof(key));
    for (int n = 0; n < responseCurveSamples; ++n)
        values[n] = source[n];
    filled = true;
}

void ResponseCurveCache::invalidate()
{
    std::lock_guard lock(mutex);
    filled = false;
}

void monotoneRepairCurve(double* curve)
{
    repair(curve);
}

void monotoneRepairCurveFloat(float* curve)
{
    repair(curve);
}

namespace {

void computeResponseCurve(float* out, const double coefficients[5])
{
    const double* g0 = responseBasisColumn(5);
    const double* h[5];
    for (int k = 0; k < 5; ++k)
        h[k] = responseBasisColumn(k);
    // Single-precision accumulation, each product rounded first: the fit and
    // the tables must see the same curve for the same coefficients.
    for (int n = 0; n < responseCurveSamples; ++n) {
        float v = static_cast<float>(g0[n]);
        for (int k = 0; k < 5; ++k)
            v = static_cast<float>(h[k][n] * coefficients[k]) + v;
        out[n] = v;
    }
    monotoneRepairCurveFloat(out);
}

void computeInverse(const float* curve, float* out)
{
    invert(curve, out);
    monotoneRepairCurveFloat(out);
}

bool isDefault(const double coefficients[5])
{
    for (int i = 0; i < 5; ++i)
        if (!(coefficients[i] == defaultResponseCoefficients[i]))
            return false;
    return true;
}

// The pair of the default coefficients, which every new correction starts
// from: built once per process, never changed.
struct CurvePair {
    std::array<float, responseCurveSamples> curve, inverse;
};

const CurvePair& defaultCurves()
{
    static const CurvePair pair = [] {
        CurvePair p;
        computeResponseCurve(p.curve.data(), defaultResponseCoefficients);
        computeInverse(p.curve.data(), p.inverse.data());
        return p;
    }();
    return pair;
}

} // namespace

void responseCurve(float* out, const double coefficients[5])
{
    auto& cache = ResponseCurveCache::curveCache();
    if (cache.lookupFloat(coefficients, out))
        return;
    computeResponseCurve(out, coefficients);
    cache.storeFloat(coefficients, out);
}

void inverseResponseCurve(const float* curve, float* out, const double coefficients[5])
{
    auto& cache = ResponseCurveCache::inverseCache();
    if (cache.lookupFloat(coefficients, out))
        return;
    computeInverse(curve, out);
    cache.storeFloat(coefficients, out);
}

void responseCurvePair(float* curve, float* inverse, const double coefficients[5])
{
    // The caches first, exactly as the two calls would consult them: either
    // may hold the shared double curves of the same coefficients.
    const bool fromDefault = isDefault(coefficients);
    auto& curves = ResponseCurveCache::curveCache();
    if (!curves.lookupFloat(coefficients, curve)) {
        if (fromDefault)
            std::memcpy(curve, defaultCurves().curve.data(), sizeof(float) * responseCurveSamples);
        else
            computeResponseCurve(curve, coefficients);
        curves.storeFloat(coefficients, curve);
    }
    auto& inverses = ResponseCurveCache::inverseCache();
    if (!inverses.lookupFloat(coefficients, inverse)) {
        const CurvePair* known = fromDefault ? &defaultCurves() : nullptr;
        if (known && std::memcmp(curve, known->curve.data(), sizeof(float) * responseCurveSamples) == 0)
            std::memcpy(inverse, known->inverse.data(), sizeof(float) * responseCurveSamples);
        else
            computeInverse(curve, inverse);
        inverses.storeFloat(coefficients, inverse);
    }
}

void inverseResponseCurveShared(const double coefficients[5])
{
    auto& cache = ResponseCurveCache::inverseCache();
    if (cache.lookup(coefficients, sharedInverse))
        return;
    invert(sharedCurve, sharedInverse);
    monotoneRepairCurve(sharedInverse);
    cache.store(coefficients, sharedInverse);
}

double* sharedResponseCurve()
{
    return sharedCurve;
}

double* sharedInverseResponseCurve()
{
    return sharedInverse;
}

} // namespace vdr::KvRegistration
