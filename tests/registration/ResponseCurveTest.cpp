#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "registration/ResponseCurve.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace responsecurvetest {

using namespace vdr::KvRegistration;

namespace {

constexpr int N = responseCurveSamples;

std::vector<double> column(int k)
{
    return std::vector<double>(responseBasisColumn(k), responseBasisColumn(k) + N);
}

} // namespace

TEST(ResponseCurve, BasisHasTheStatedProperties)
{
    for (int i = 0; i < 5; ++i) {
        const auto hi = column(i);
        EXPECT_EQ(hi[0], 0.0) << "h" << i + 1;
        EXPECT_EQ(hi[N - 1], 0.0) << "h" << i + 1;
        for (int j = 0; j < 5; ++j) {
            const auto hj = column(j);
            double s = 0;
            for (int n = 0; n < N; ++n)
                s += hi[n] * hj[n];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-9) << "h" << i + 1 << " . h" << j + 1;
        }
    }
    const auto g0 = column(5);
    EXPECT_EQ(g0[0], 0.0);
    EXPECT_EQ(g0[N - 1], 1.0);
    for (int n = 1; n < N; ++n) {
        EXPECT_GE(g0[n] - g0[n - 1], 1.0 / 10240) << n;
        EXPECT_LE(g0[n] - g0[n - 1], 0.009765625) << n;
    }
    struct Row {
        int n;
        double v[6];
    };
    const Row rows[] = {
        {1, {-0.0003706679, -0.001380706, -0.001966839, -0.003778279, -0.002360896, 0.001477256}},
        {512, {-0.03623546, -0.02054348, 0.01287597, 0.03598049, 0.01472395, 0.2496098}},
        {1022, {-0.0008650688, 0.00259783, -0.004240431, 0.006258578, -0.01011251, 0.9941525}},
    };
    for (const Row& r : rows)
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(responseBasis(r.n, k), r.v[k]) << "row " << r.n << " column " << k;
}

TEST(ResponseCurve, ZeroCoefficientsGiveMeanCurveAndItsInverse)
{
    const double zero[5] = {0, 0, 0, 0, 0};
    std::vector<float> curve(N), inverse(N);
    responseCurve(curve.data(), zero);
    for (int n = 0; n < N; ++n)
        EXPECT_EQ(curve[n], static_cast<float>(responseBasis(n, 5))) << n;
    inverseResponseCurve(curve.data(), inverse.data(), zero);
    EXPECT_EQ(inverse[0], 0.0f);
    EXPECT_EQ(inverse[N - 1], 1.0f);
    // inverse(curve(k)) = k / 1023 up to the sampling.
    for (int k : {10, 133, 512, 900}) {
        const double b = curve[k];
        const int n = static_cast<int>(b * 1023);
        const double t = b * 1023 - n;
        const double at = inverse[n] * (1 - t) + inverse[n + 1] * t;
        EXPECT_NEAR(at, k / 1023.0, 2e-3) << k;
    }
}

TEST(ResponseCurve, UsedCoefficientSetsRiseWithoutRepair)
{
    // The reset and fit-start sets must give curves the repair leaves alone
    // below the top sample, where the basis itself fixes the last step.
    const double sets[2][5] = {{3.55, -0.6, 0.17, -0.03, 0}, {3.55, -0.6, 0.17, 0.1, -0.03}};
    for (const auto& c : sets) {
        float previous = 0.0f;
        for (int n = 1; n < N; ++n) {
            float v = static_cast<float>(responseBasis(n, 5));
            for (int k = 0; k < 5; ++k)
                v = static_cast<float>(responseBasis(n, k) * c[k]) + v;
            EXPECT_GE(v - previous, 1.0f / 10240) << "sample " << n << " of set " << c[3];
            if (n < N - 1) {
                EXPECT_LE(v - previous, 0.009765625f) << "sample " << n << " of set " << c[3];
            }
            previous = v;
        }
    }
}

TEST(ResponseCurve, RepairLiftsFallingSamples)
{
    std::vector<double> v(N);
    for (int n = 0; n < N; ++n)
        v[n] = n / 1023.0;
    for (int n = 400; n < 410; ++n)
        v[n] = v[399] - 0.001 * (n - 399); // falling run
    monotoneRepairCurve(v.data());
    EXPECT_EQ(v[0], 0.0);
    for (int n = 1; n < N; ++n) {
        EXPECT_GE(v[n] - v[n - 1], 1.0 / 10240 - 1e-15) << n;
        EXPECT_LE(v[n] - v[n - 1], 0.009765625 + 1e-15) << n;
    }
    // The lifted run rises by the minimum step from where the fall began.
    EXPECT_NEAR(v[405] - v[404], 1.0 / 10240, 1e-12);

    // A curve stuck at 1 is pushed down from the top by the backward pass.
    std::vector<float> f(N, 1.0f);
    f[0] = 0.0f;
    monotoneRepairCurveFloat(f.data());
    EXPECT_EQ(f[N - 1], 1.0f);
    EXPECT_NEAR(f[N - 2], 1.0f - 1.0f / 10240, 1e-6);
    for (int n = 1; n < N; ++n)
        EXPECT_GT(f[n], f[n - 1]) << n;
}

TEST(ResponseCurve, CurvesStartAtZeroAndInverseSaturates)
{
    // A curve inside the fit's coefficient bounds.
    const double c[5] = {2.0, -1.0, 0.3, 0.2, -0.1};
    std::vector<float> curve(N), inverse(N);
    responseCurve(curve.data(), c);
    EXPECT_EQ(curve[0], 0.0f);
    inverseResponseCurve(curve.data(), inverse.data(), c);
    // Queries at or above curve(1022) give 1, which the repair then turns
    // into the smallest rise below the top sample.
    EXPECT_EQ(inverse[N - 1], 1.0f);
    for (int n = 0; n < N; ++n)
        if (n * 0.0009775171065493646 >= curve[N - 2]) {
            EXPECT_NEAR(inverse[n], 1.0f - float(N - 1 - n) / 10240.0f, 1e-6f) << n;
        }
}

TEST(ResponseCurve, CacheServesRepeatsAndNeverNaN)
{
    const double c[5] = {2.0, 0.1, 0.2, 0.3, 0.4};
    std::vector<float> first(N), second(N, -1.0f);
    responseCurve(first.data(), c);
    // A planted entry proves the second call is a copy from the cache.
    std::vector<float> planted(N, 0.5f);
    ResponseCurveCache::curveCache().storeFloat(c, planted.data());
    responseCurve(second.data(), c);
    EXPECT_EQ(second[10], 0.5f);

    double nanSet[5] = {std::nan(""), 0, 0, 0, 0};
    ResponseCurveCache::curveCache().storeFloat(nanSet, planted.data());
    std::vector<double> out(N, -1.0);
    EXPECT_FALSE(ResponseCurveCache::curveCache().lookup(nanSet, out.data()));
    EXPECT_EQ(out[0], -1.0); // a miss leaves the output untouched
    std::vector<float> computed(N);
    responseCurve(computed.data(), nanSet);
    EXPECT_NE(computed[10], 0.5f);
}

TEST(ResponseCurve, SharedPairInverts)
{
    double* curve = sharedResponseCurve();
    for (int n = 0; n < N; ++n)
        curve[n] = responseBasis(n, 5);
    const double key[5] = {9, 9, 9, 9, 9};
    inverseResponseCurveShared(key);
    const double* inverse = sharedInverseResponseCurve();
    EXPECT_EQ(inverse[0], 0.0);
    EXPECT_EQ(inverse[N - 1], 1.0);
    EXPECT_NEAR(inverse[static_cast<int>(curve[512] * 1023)], 512 / 1023.0, 2e-3);
}

} // namespace responsecurvetest
