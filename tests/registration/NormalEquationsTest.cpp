#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "registration/NormalEquations.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace normalequationstest {

namespace {

using namespace vdr::KvRegistration;

TEST(NormalEquations, PairListsIntersectRuns)
{
    const std::vector<RunList> runs = {{2, 0, 3, 7, 1, -1}, {1, 2, 7, -1}, {0, -1}};
    const PairLists lists = buildPairLists(&runs, 3, 10);
    // (0,0) (0,1) (0,2) (1,1) (1,2) (2,2)
    const PairLists expected = {0, 3, 7, 1, -1, 2, 1, 7, 1, -1, -1, 2, 7, -1, -1, -1};
    EXPECT_EQ(lists, expected);
    EXPECT_TRUE(buildPairLists(nullptr, 3, 10).empty());
}

TEST(NormalEquations, DenseAndSparseProductsAgree)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    const int n = 6, m = 11;
    std::vector<RunList> runs = {{2, 0, 3, 7, 1, -1}, {1, 2, 7, -1}, {0, -1},
                                 {1, 0, 11, -1},      {3, 1, 1, 4, 2, 9, 2, -1}, {1, 10, 1, -1}};
    int total = 0;
    for (const RunList& l : runs)
        for (size_t i = 1; l[i] != -1; i += 2)
            total += l[i + 1];
    tmatrix_sparse_ccs jac;
    jac.fromResidualRuns(n, m, total, runs);
    std::vector<double> dense(static_cast<size_t>(m * n), 0.0);
    for (int j = 0; j < n; ++j)
        for (int p = jac.columnStart[static_cast<size_t>(j)]; p < jac.columnStart[static_cast<size_t>(j) + 1]; ++p) {
            const double v = value(rng);
            jac.values[static_cast<size_t>(p)] = v;
            dense[static_cast<size_t>(jac.rowIndex[static_cast<size_t>(p)] * n + j)] = v;
        }
    const PairLists pairs = buildPairLists(&runs, n, m);
    std::vector<double> aDense(static_cast<size_t>(n * n)), aSparse(static_cast<size_t>(n * n), -1.0);
    normalMatrixDense(dense.data(), aDense.data(), m, n);
    normalMatrixSparse(jac, aSparse.data(), n, pairs);
    for (int i = 0; i < n * n; ++i)
        EXPECT_NEAR(aDense[static_cast<size_t>(i)], aSparse[static_cast<size_t>(i)], 1e-14) << "A entry " << i;
    EXPECT_EQ(aSparse[2 * n + 2], 0.0) << "empty run list: zero row and column";
    EXPECT_EQ(aSparse[0 * n + 5], 0.0) << "no common residuals";

    std::vector<double> r(static_cast<size_t>(m)), h(static_cast<size_t>(n));
    for (double& v : r)
        v = value(rng);
    for (double& v : h)
        v = value(rng);
    std::vector<double> gDense(static_cast<size_t>(n)), gSparse(static_cast<size_t>(n));
    gradientDense(dense.data(), gDense.data(), m, n, r.data());
    gradientSparse(jac, gSparse.data(), n, r.data());
    for (int j = 0; j < n; ++j)
        EXPECT_NEAR(gDense[static_cast<size_t>(j)], gSparse[static_cast<size_t>(j)], 1e-14) << "g " << j;
    EXPECT_EQ(gSparse[2], 0.0);

    std::vector<double> outDense(static_cast<size_t>(m)), outSparse(static_cast<size_t>(m), 5.0);
    jacobianTimesDense(dense.data(), outDense.data(), m, n, h.data());
    jacobianTimesSparse(jac, outSparse.data(), h.data());
    for (int k = 0; k < m; ++k)
        EXPECT_NEAR(outDense[static_cast<size_t>(k)], outSparse[static_cast<size_t>(k)], 1e-14) << "Jh " << k;

    std::vector<double> zero(static_cast<size_t>(n), 0.0);
    jacobianTimesSparse(jac, outSparse.data(), zero.data());
    EXPECT_EQ(outSparse, std::vector<double>(static_cast<size_t>(m), 0.0)) << "output overwritten for h = 0";

    std::vector<double> scales = {1, 2, 3, 4, 5, 6};
    scaleColumnsDense(dense.data(), scales.data(), m, n);
    scaleColumnsSparse(jac, scales.data());
    std::vector<double> scaledA(static_cast<size_t>(n * n)), scaledAs(static_cast<size_t>(n * n));
    normalMatrixDense(dense.data(), scaledA.data(), m, n);
    normalMatrixSparse(jac, scaledAs.data(), n, pairs);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            EXPECT_NEAR(scaledA[static_cast<size_t>(i * n + j)], aDense[static_cast<size_t>(i * n + j)] * scales[i] * scales[j], 1e-13);
    for (int i = 0; i < n * n; ++i)
        EXPECT_NEAR(scaledA[static_cast<size_t>(i)], scaledAs[static_cast<size_t>(i)], 1e-13);
}

} // namespace

} // namespace normalequationstest
