// The normal matrix of a large Jacobian, built on the calling thread and
// spread over the main pool's workers: the same bits either way.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "registration/NormalEquations.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace normalequationssplittest {

namespace {

using namespace vdr::KvRegistration;

// A banded sparsity like that of a bundle adjustment: every parameter sees a
// few runs of residuals, one parameter sees them all.
struct BandedJacobian {
    int32_t n = 90;
    int32_t m = 6000;
    std::vector<RunList> runs;
    tmatrix_sparse_ccs sparse;
    std::vector<double> dense;

    BandedJacobian()
    {
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        int32_t total = 0;
        for (int32_t j = 0; j < n; ++j) {
            RunList l;
            if (j == 0) {
                l = {1, 0, m, -1};
            } else {
                const int32_t a = (j * 61) % (m - 400), b = (j * 137) % (m - 400);
                const int32_t first = std::min(a, b), second = std::max(a, b);
                if (second - first >= 200)
                    l = {2, first, 200, second, 200, -1};
                else
                    l = {1, first, second - first + 200, -1};
            }
            for (size_t i = 1; l[i] != -1; i += 2)
                total += l[i + 1];
            runs.push_back(l);
        }
        sparse.fromResidualRuns(n, m, total, runs);
        dense.assign(static_cast<size_t>(m) * n, 0.0);
        for (int32_t j = 0; j < n; ++j)
            for (int32_t p = sparse.columnStart[static_cast<size_t>(j)];
                 p < sparse.columnStart[static_cast<size_t>(j) + 1]; ++p) {
                const double v = value(rng);
                sparse.values[static_cast<size_t>(p)] = v;
                dense[static_cast<size_t>(sparse.rowIndex[static_cast<size_t>(p)]) * n + j] = v;
            }
    }
};

TEST(NormalEquationsSplit, RowsOnTheWorkersGiveTheSameBits)
{
    const BandedJacobian j;
    const PairLists pairs = buildPairLists(&j.runs, j.n, j.m);
    const size_t size = static_cast<size_t>(j.n) * j.n;
    struct Case {
        const char* name;
        bool sparse;
    };
    for (const Case& c : {Case{"dense", false}, Case{"sparse", true}}) {
        std::vector<double> serial(size, -1.0), spread(size, -2.0), chunked(size, -3.0);
        auto build = [&](std::vector<double>& a, int32_t maxTasks) {
            if (c.sparse)
                normalMatrixSparse(j.sparse, a.data(), j.n, pairs, maxTasks);
            else
                normalMatrixDense(j.dense.data(), a.data(), j.m, j.n, maxTasks);
        };
        build(serial, 1);
        build(spread, 0);
        build(chunked, 3);
        EXPECT_EQ(std::memcmp(serial.data(), spread.data(), size * sizeof(double)), 0) << c.name;
        EXPECT_EQ(std::memcmp(serial.data(), chunked.data(), size * sizeof(double)), 0) << c.name;
        EXPECT_NE(serial[0], 0.0) << c.name;
    }
}

// Every entry as the plain sum over its pair list in row order, each column
// searched from its start.
std::vector<double> plainNormalMatrix(const tmatrix_sparse_ccs& jac, int32_t n, const PairLists& pairs)
{
    std::vector<double> a(static_cast<size_t>(n) * n, 0.0);
    const int32_t* list = pairs.data();
    auto valueAt = [&](int32_t column, int32_t row) {
        for (int32_t p = jac.columnStart[static_cast<size_t>(column)];
             p < jac.columnStart[static_cast<size_t>(column) + 1]; ++p)
            if (jac.rowIndex[static_cast<size_t>(p)] == row)
                return jac.values[static_cast<size_t>(p)];
        ADD_FAILURE() << "row " << row << " not in column " << column;
        return 0.0;
    };
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = i; k < n; ++k) {
            double sum = 0.0;
            for (; list[0] != -1; list += 2)
                for (int32_t l = list[0]; l < list[0] + list[1]; ++l)
                    sum += valueAt(i, l) * valueAt(k, l);
            ++list;
            a[static_cast<size_t>(i) * n + k] = sum;
            a[static_cast<size_t>(k) * n + i] = sum;
        }
    return a;
}

TEST(NormalEquationsSplit, SparseEntriesAreThePlainSumsInRowOrder)
{
    const BandedJacobian j;
    const PairLists pairs = buildPairLists(&j.runs, j.n, j.m);
    const std::vector<double> expected = plainNormalMatrix(j.sparse, j.n, pairs);
    for (int32_t maxTasks : {1, 0}) {
        std::vector<double> a(expected.size(), -1.0);
        normalMatrixSparse(j.sparse, a.data(), j.n, pairs, maxTasks);
        EXPECT_EQ(std::memcmp(a.data(), expected.data(), a.size() * sizeof(double)), 0) << maxTasks << " tasks";
    }
}

// The sums taken row by row add the same terms in the same order as the
// pair lists: the same bits, on the calling thread and spread; so does the
// gradient taken along.
TEST(NormalEquationsSplit, RowSumsGiveThePairListBits)
{
    const BandedJacobian j;
    const PairLists pairs = buildPairLists(&j.runs, j.n, j.m);
    JacobianRows rows;
    ASSERT_TRUE(rows.build(j.sparse));
    std::vector<double> expected(static_cast<size_t>(j.n) * j.n, -1.0);
    normalMatrixSparse(j.sparse, expected.data(), j.n, pairs, 1);
    std::vector<double> r(static_cast<size_t>(j.m));
    for (size_t k = 0; k < r.size(); ++k)
        r[k] = std::sin(0.37 * double(k)) * 3.0;
    std::vector<double> expectedGradient(static_cast<size_t>(j.n));
    gradientSparse(j.sparse, expectedGradient.data(), j.n, r.data());
    for (int32_t maxTasks : {1, 0, 3}) {
        std::vector<double> a(expected.size(), -2.0), g(expectedGradient.size(), -2.0);
        normalMatrixRows(j.sparse, rows, a.data(), j.n, maxTasks, r.data(), g.data());
        EXPECT_EQ(std::memcmp(a.data(), expected.data(), a.size() * sizeof(double)), 0) << maxTasks << " tasks";
        EXPECT_EQ(std::memcmp(g.data(), expectedGradient.data(), g.size() * sizeof(double)), 0)
            << maxTasks << " tasks";
    }
}

// Row sums need every column's rows strictly ascending: a column that
// lists a row twice or goes back gives no row view.
TEST(NormalEquationsSplit, RowViewNeedsAscendingColumns)
{
    tmatrix_sparse_ccs jac;
    jac.fromResidualRuns(2, 6, 5, {{1, 0, 3, -1}, {1, 2, 2, -1}});
    JacobianRows rows;
    ASSERT_TRUE(rows.build(jac));
    EXPECT_EQ(rows.start, (std::vector<int32_t>{0, 1, 2, 4, 5, 5, 5}));
    EXPECT_EQ(rows.products, 1 + 1 + 3 + 1);
    for (const std::vector<int32_t>& order : {std::vector<int32_t>{0, 2, 1}, std::vector<int32_t>{0, 1, 1}}) {
        tmatrix_sparse_ccs bad = jac;
        std::copy(order.begin(), order.end(), bad.rowIndex.begin());
        EXPECT_FALSE(rows.build(bad));
        EXPECT_TRUE(rows.empty());
    }
}

TEST(NormalEquationsSplit, MismatchedPairListsStillFail)
{
    const BandedJacobian j;
    PairLists pairs = buildPairLists(&j.runs, j.n, j.m);
    pairs.resize(pairs.size() / 2);
    std::vector<double> a(static_cast<size_t>(j.n) * j.n);
    EXPECT_THROW(normalMatrixSparse(j.sparse, a.data(), j.n, pairs, 0), std::logic_error);
}

} // namespace

} // namespace normalequationssplittest
