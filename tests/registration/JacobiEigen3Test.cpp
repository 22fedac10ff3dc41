#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "registration/JacobiEigen3.h"

namespace {

using vdr::KvRegistration::jacobiEigen3;

void rotation(double yaw, double pitch, double roll, double* r)
{
    const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    const double cr = std::cos(roll), sr = std::sin(roll);
    const double ry[9] = {cy, 0, sy, 0, 1, 0, -sy, 0, cy};
    const double rx[9] = {1, 0, 0, 0, cp, -sp, 0, sp, cp};
    const double rz[9] = {cr, -sr, 0, sr, cr, 0, 0, 0, 1};
    double t[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            t[i * 3 + j] = 0;
            for (int k = 0; k < 3; ++k)
                t[i * 3 + j] += ry[i * 3 + k] * rx[k * 3 + j];
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i * 3 + j] = 0;
            for (int k = 0; k < 3; ++k)
                r[i * 3 + j] += t[i * 3 + k] * rz[k * 3 + j];
        }
}

TEST(JacobiEigen3, DiagonalMatrixFinishesAtOnce)
{
    double a[9] = {5, 0, 0, 0, -1, 0, 0, 0, 2};
    double values[3], vectors[9];
    jacobiEigen3(values, vectors, a);
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[1], -1);
    EXPECT_EQ(values[2], 2);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(vectors[i], i % 4 == 0 ? 1.0 : 0.0) << i;
}

TEST(JacobiEigen3, RecoversRotatedDiagonal)
{
    const double angles[][3] = {{0.3, -0.7, 1.1}, {2.0, 0.4, -0.2}, {0.01, 0.02, 0.0}};
    for (const auto& ang : angles) {
        double r[9];
        rotation(ang[0], ang[1], ang[2], r);
        const double diag[3] = {1, 2, 3};
        double a[9];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                a[i * 3 + j] = 0;
                for (int k = 0; k < 3; ++k)
                    a[i * 3 + j] += r[i * 3 + k] * diag[k] * r[j * 3 + k];
            }
        double values[3], vectors[9];
        jacobiEigen3(values, vectors, a);
        for (int k = 0; k < 3; ++k) {
            const int which = static_cast<int>(std::lround(values[k])) - 1;
            ASSERT_GE(which, 0);
            ASSERT_LE(which, 2);
            EXPECT_NEAR(values[k], which + 1.0, 1e-12) << "angles " << ang[0] << " value " << k;
            double dot = 0;
            for (int i = 0; i < 3; ++i)
                dot += vectors[i * 3 + k] * r[i * 3 + which];
            EXPECT_NEAR(std::fabs(dot), 1.0, 1e-12) << "angles " << ang[0] << " vector " << k;
        }
    }
}

TEST(JacobiEigen3, TwoEqualEigenvaluesConverge)
{
    double a[9] = {2, 1, 0, 1, 2, 0, 0, 0, 3};  // eigenvalues 1, 3, 3
    double values[3], vectors[9];
    jacobiEigen3(values, vectors, a);
    double sorted[3] = {values[0], values[1], values[2]};
    std::sort(sorted, sorted + 3);
    EXPECT_NEAR(sorted[0], 1, 1e-12);
    EXPECT_NEAR(sorted[1], 3, 1e-12);
    EXPECT_NEAR(sorted[2], 3, 1e-12);
}

} // namespace
