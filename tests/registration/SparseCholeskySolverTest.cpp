#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <jama/jama_lu.h>

#include "registration/SparseCholeskySolver.h"
#include "registration/SparseMatrix.h"

namespace {

using vdr::KvRegistration::SparseCholeskySolver;
using vdr::KvRegistration::tmatrix_sparse_ccs;

std::vector<double> denseLuSolve(const std::vector<double>& a, const std::vector<double>& d,
                                 const std::vector<double>& b, int n)
{
    TNT::Array2D<double> m(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[i][j] = a[static_cast<size_t>(i * n + j)] + (i == j ? d[static_cast<size_t>(i)] : 0.0);
    JAMA::LU<double> lu(m);
    TNT::Array1D<double> rhs(n);
    for (int i = 0; i < n; ++i)
        rhs[i] = b[static_cast<size_t>(i)];
    TNT::Array1D<double> x = lu.solve(rhs);
    return std::vector<double>(&x[0], &x[0] + n);
}

// A = B^T B with B sparse (random entries within a band, or anywhere).
std::vector<double> makeSpd(int n, int band, std::mt19937& rng)
{
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::uniform_real_distribution<double> keep(0.0, 1.0);
    std::vector<double> bm(static_cast<size_t>(n * n), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const bool inBand = band < 0 ? keep(rng) < 0.3 : std::abs(i - j) <= band;
            if (inBand || i == j)
                bm[static_cast<size_t>(i * n + j)] = value(rng);
        }
    std::vector<double> a(static_cast<size_t>(n * n), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k)
                s += bm[static_cast<size_t>(k * n + i)] * bm[static_cast<size_t>(k * n + j)];
            a[static_cast<size_t>(i * n + j)] = s;
        }
    return a;
}

struct SpdCase {
    const char* name;
    int n;
    int band;  // -1: random pattern
    int ordering;
};

class SparseCholeskyAgainstLu : public ::testing::TestWithParam<SpdCase> {};

TEST_P(SparseCholeskyAgainstLu, SolutionEqualsDenseLu)
{
    const SpdCase c = GetParam();
    std::mt19937 rng(1234u + static_cast<unsigned>(c.n * 7 + c.band));
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int trial = 0; trial < 5; ++trial) {
        const std::vector<double> a = makeSpd(c.n, c.band, rng);
        std::vector<double> d(static_cast<size_t>(c.n)), b(static_cast<size_t>(c.n));
        for (int i = 0; i < c.n; ++i) {
            d[static_cast<size_t>(i)] = 0.01 + 0.1 * std::fabs(value(rng));
            b[static_cast<size_t>(i)] = value(rng);
        }
        SparseCholeskySolver solver(c.n, c.ordering);
        std::vector<double> x(static_cast<size_t>(c.n), 0.0);
        ASSERT_TRUE(solver.solve(c.n, a.data(), x.data(), b.data(), d.data())) << c.name << " trial " << trial;
        const std::vector<double> expected = denseLuSolve(a, d, b, c.n);
        double scale = 0.0;
        for (double v : expected)
            scale = std::max(scale, std::fabs(v));
        for (int i = 0; i < c.n; ++i)
            EXPECT_NEAR(x[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 1e-9 * (1.0 + scale))
                << c.name << " trial " << trial << " entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    RandomAndBanded, SparseCholeskyAgainstLu,
    ::testing::Values(SpdCase{"random12Reversed", 12, -1, 1}, SpdCase{"random30Reversed", 30, -1, 1},
                      SpdCase{"random30Natural", 30, -1, 0}, SpdCase{"band1Reversed", 40, 1, 1},
                      SpdCase{"band3Reversed", 40, 3, 1}, SpdCase{"band3Natural", 40, 3, 0},
                      SpdCase{"one", 1, 0, 1}),
    [](const ::testing::TestParamInfo<SpdCase>& info) { return std::string(info.param.name); });

TEST(SparseCholeskySolver, DiagonalMatrixHasNoFill)
{
    const int n = 4;
    std::vector<double> a(16, 0.0), d(4, 0.0), b = {4.0, 9.0, 16.0, 25.0}, x(4);
    for (int i = 0; i < n; ++i)
        a[static_cast<size_t>(i * n + i)] = (i + 2.0) * (i + 2.0);
    SparseCholeskySolver solver(n, 1);
    ASSERT_TRUE(solver.solve(n, a.data(), x.data(), b.data(), d.data()));
    EXPECT_EQ(solver.factor().entries, n);
    for (int i = 0; i < n; ++i)
        EXPECT_DOUBLE_EQ(x[static_cast<size_t>(i)], 1.0) << i;
}

TEST(SparseCholeskySolver, DampingDecidesWhetherZeroDiagonalFactorises)
{
    const int n = 3;
    std::vector<double> a = {2, 0, 0, 0, 0, 0, 0, 0, 3};
    std::vector<double> b = {2, 1, 3};
    std::vector<double> x = {7, 7, 7};
    SparseCholeskySolver solver(n, 1);
    std::vector<double> noDamping(3, 0.0);
    EXPECT_FALSE(solver.solve(n, a.data(), x.data(), b.data(), noDamping.data()));
    EXPECT_EQ(x, (std::vector<double>{7, 7, 7})) << "a failed solve leaves x untouched";
    std::vector<double> damping = {0.0, 0.5, 0.0};
    ASSERT_TRUE(solver.solve(n, a.data(), x.data(), b.data(), damping.data()));
    EXPECT_DOUBLE_EQ(x[1], 2.0);
    // A diagonal entry equal to minus its damping is not stored at all.
    a[4] = -0.5;
    EXPECT_FALSE(solver.solve(n, a.data(), x.data(), b.data(), damping.data()));
}

TEST(SparseCholeskySolver, SizeMismatchFails)
{
    SparseCholeskySolver solver(2, 1);
    std::vector<double> a = {1, 0, 0, 1}, b = {1, 1}, d = {0, 0}, x = {5, 5};
    EXPECT_FALSE(solver.solve(3, a.data(), x.data(), b.data(), d.data()));
    EXPECT_EQ(x[0], 5.0);
}

TEST(SparseCholeskySolver, SingleUnknown)
{
    SparseCholeskySolver solver(1, 1);
    double a = 3.0, d = 1.0, b = 2.0, x = 0.0;
    ASSERT_TRUE(solver.solve(1, &a, &x, &b, &d));
    EXPECT_DOUBLE_EQ(x, 0.5);
}

TEST(SparseMatrix, FromDenseUpperSkipsZerosAndNaN)
{
    const double nan = std::nan("");
    std::vector<double> a = {1, 0, nan, 0, 2, 5, nan, 5, 0};
    std::vector<double> d = {0, 0, 3};
    tmatrix_sparse_ccs m;
    m.fromDenseUpper(a.data(), d.data(), 3);
    EXPECT_EQ(m.symmetry, 1);
    EXPECT_EQ(m.entries, 4);
    EXPECT_EQ(m.columnStart, (std::vector<int32_t>{0, 1, 2, 4}));
    EXPECT_EQ(m.rowIndex, (std::vector<int32_t>{0, 1, 1, 2}));
    EXPECT_EQ(m.values, (std::vector<double>{1, 2, 5, 3}));
}

TEST(SparseMatrix, FromResidualRunsListsRowsInRunOrder)
{
    std::vector<std::vector<int32_t>> runs = {{2, 0, 3, 7, 1, -1}, {0, -1}, {1, 2, 2, -1}};
    tmatrix_sparse_ccs m;
    m.fromResidualRuns(3, 9, 6, runs);
    EXPECT_EQ(m.columnStart, (std::vector<int32_t>{0, 4, 4, 6}));
    EXPECT_EQ(m.rowIndex, (std::vector<int32_t>{0, 1, 2, 7, 2, 3}));
}

} // namespace
