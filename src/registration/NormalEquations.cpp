#include "registration/NormalEquations.h"

#include <algorithm>
#include <stdexcept>

#include "threading/ClaimEach.h"
#include "threading/ShareWork.h"
#include "threading/ThreadPool.h"

namespace vdr::KvRegistration {

void JacobianStorage::prepare(const MinimizeTask& task, bool withPairLists)
{
    n = task.parameterCount();
    m = task.residualCount;
    nonZeroCount = task.nonZeroCount();
    runLists = task.sparsity();
    sparse = runLists != nullptr;
    matrixReady = false;
    matrix.release();
    withRows = sparse && withPairLists && task.evaluatesRows();
    rows = JacobianRows{};
    dense.clear();
    pairLists.clear();
    if (sparse) {
        if (withPairLists)
            pairLists = buildPairLists(runLists, n, m);
    } else {
        dense.assign(static_cast<size_t>(m) * static_cast<size_t>(n), 0.0);
    }
}

void JacobianStorage::ensureMatrix()
{
    if (matrixReady || !sparse)
        return;
    matrix.fromResidualRuns(n, m, nonZeroCount, *runLists);
    matrixReady = true;
    if (withRows)
        rows.build(matrix);
}

bool JacobianRows::build(const tmatrix_sparse_ccs& jacobian)
{
    *this = JacobianRows{};
    const int32_t n = jacobian.columns;
    const int32_t m = jacobian.rows;
    if (n < 0 || m < 0 || jacobian.columnStart.size() != static_cast<size_t>(n) + 1)
        return false;
    const size_t entries = static_cast<size_t>(jacobian.columnStart[static_cast<size_t>(n)]);
    for (int32_t j = 0; j < n; ++j) {
        const int32_t first = jacobian.columnStart[static_cast<size_t>(j)];
        for (int32_t p = first; p < jacobian.columnStart[static_cast<size_t>(j) + 1]; ++p) {
            const int32_t row = jacobian.rowIndex[static_cast<size_t>(p)];
            if (row < 0 || row >= m || (p > first && row <= jacobian.rowIndex[static_cast<size_t>(p) - 1]))
                return false;
        }
    }
    start.assign(static_cast<size_t>(m) + 1, 0);
    for (size_t p = 0; p < entries; ++p)
        ++start[static_cast<size_t>(jacobian.rowIndex[p]) + 1];
    for (size_t k = 0; k < static_cast<size_t>(m); ++k)
        start[k + 1] += start[k];
    column.assign(entries, 0);
    position.assign(entries, 0);
    slot.assign(entries, 0);
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (int32_t j = 0; j < n; ++j)
        for (int32_t p = jacobian.columnStart[static_cast<size_t>(j)];
             p < jacobian.columnStart[static_cast<size_t>(j) + 1]; ++p) {
            const int32_t at = fill[static_cast<size_t>(jacobian.rowIndex[static_cast<size_t>(p)])]++;
            column[static_cast<size_t>(at)] = j;
            position[static_cast<size_t>(at)] = p;
            slot[static_cast<size_t>(p)] = at;
        }
    for (size_t k = 0; k < static_cast<size_t>(m); ++k) {
        const int64_t length = start[k + 1] - start[k];
        products += length * (length + 1) / 2;
    }
    return true;
}

PairLists buildPairLists(const std::vector<RunList>* runLists, int32_t n, int32_t m)
{
    PairLists out;
    if (!runLists)
        return out;
    out.reserve(static_cast<size_t>(2) * static_cast<size_t>(n) * static_cast<size_t>(n));
    const int32_t empty[] = {0, -1};
    auto listOf = [&](int32_t i) -> const int32_t* {
        const RunList& l = (*runLists)[static_cast<size_t>(i)];
        return l.empty() ? empty : l.data();
    };
    for (int32_t i = 0; i < n; ++i) {
        const int32_t* li = listOf(i) + 1;
        for (int32_t j = i; j < n; ++j) {
            const int32_t* a = li;
            const int32_t* b = listOf(j) + 1;
            // Sweep both sorted run sequences once; an output run opens where
            // both lists are inside a run and closes where either run ends.
            while (a[0] != -1 && b[0] != -1) {
                const int32_t aEnd = a[0] + a[1];
                const int32_t bEnd = b[0] + b[1];
                const int32_t start = std::max(a[0], b[0]);
                const int32_t end = std::min(std::min(aEnd, bEnd), m);
                if (start >= m)
                    break;
                if (start < end) {
                    out.push_back(start);
                    out.push_back(end - start);
                }
                if (aEnd <= bEnd)
                    a += 2;
                else
                    b += 2;
            }
            out.push_back(-1);
        }
    }
    return out;
}

void scaleColumnsDense(double* jacobian, const double* scales, int32_t m, int32_t n)
{
    for (int32_t k = 0; k < m; ++k) {
        double* row = jacobian + static_cast<size_t>(k) * static_cast<size_t>(n);
        for (int32_t j = 0; j < n; ++j)
            row[j] *= scales[j];
    }
}

void scaleColumnsSparse(tmatrix_sparse_ccs& jacobian, const double* scales)
{
    for (int32_t j = 0; j < jacobian.columns; ++j) {
        const double s = scales[j];
        for (int32_t p = jacobian.columnStart[static_cast<size_t>(j)];
             p < jacobian.columnStart[static_cast<size_t>(j) + 1]; ++p)
            jacobian.values[static_cast<size_t>(p)] *= s;
    }
}

namespace {

// Below this many multiply-adds a product is not worth the pool.
constexpr int64_t parallelWork = 200000;

// Runs body(k) for every k in [0, count) on one task per worker (at most
// maxTasks when above 0), each claiming the next index when it is done with
// one: the pieces of a product differ widely in cost.
template <class Index, class Body>
void claimOnWorkers(Index count, int32_t maxTasks, const Body& body)
{
    if (!(count > Index(0)))
        return;
    int32_t tasks = static_cast<int32_t>(std::min<int64_t>(mainPool.threadCount(), static_cast<int64_t>(count)));
    if (maxTasks > 0)
        tasks = std::min(tasks, maxTasks);
    vdr::claimEach(mainPool, tasks, static_cast<size_t>(count), [&](int, size_t k) { body(static_cast<Index>(k)); });
}

// Runs row(i) for every row of a product. Each entry is summed by one call
// in its own fixed order, so the result is the same whether the rows run on
// one thread or spread over the workers.
template <class Row>
void forEachRow(int32_t n, int64_t work, int32_t maxTasks, const Row& row)
{
    if (work < parallelWork || n < 2 || maxTasks == 1) {
        for (int32_t i = 0; i < n; ++i)
            row(i);
        return;
    }
    // Rows shrink towards the end of the upper triangle, and a row of a
    // parameter that touches every residual costs many others.
    claimOnWorkers(n, maxTasks, row);
}

// The rows write only their own row of the upper triangle: writing the
// lower one too would have the workers share every cache line of it.
void mirrorUpperTriangle(double* a, int32_t n)
{
    const size_t un = static_cast<size_t>(n);
    for (size_t i = 0; i < un; ++i)
        for (size_t j = i + 1; j < un; ++j)
            a[j * un + i] = a[i * un + j];
}

} // namespace

void normalMatrixDense(const double* jacobian, double* a, int32_t m, int32_t n, int32_t maxTasks)
{
    const size_t un = static_cast<size_t>(n);
    forEachRow(n, int64_t(m) * n * n / 2, maxTasks, [&](int32_t i) {
        for (int32_t j = i; j < n; ++j) {
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
            int32_t k = 0;
            for (; k + 4 <= m; k += 4) {
                const double* r = jacobian + static_cast<size_t>(k) * un;
                s0 += r[i] * r[j];
                s1 += r[un + i] * r[un + j];
                s2 += r[2 * un + i] * r[2 * un + j];
                s3 += r[3 * un + i] * r[3 * un + j];
            }
            for (; k < m; ++k) {
                const double* r = jacobian + static_cast<size_t>(k) * un;
                s0 += r[i] * r[j];
            }
            const double s = (s0 + s1) + (s2 + s3);
            a[static_cast<size_t>(i) * un + static_cast<size_t>(j)] = s;
        }
    });
    mirrorUpperTriangle(a, n);
}

void normalMatrixSparse(const tmatrix_sparse_ccs& jacobian, double* a, int32_t n, const PairLists& pairs,
                        int32_t maxTasks)
{
    const size_t un = static_cast<size_t>(n);
    // Where each entry's list begins, entries (i, i) ... (i, n-1) row by row,
    // and how many residuals the lists hold in all: the work of the product.
    std::vector<size_t> entryStart;
    entryStart.reserve(un * (un + 1) / 2);
    int64_t listed = 0;
    {
        size_t at = 0;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = i; j < n; ++j) {
                entryStart.push_back(at);
                while (at < pairs.size() && pairs[at] != -1) {
                    if (at + 1 < pairs.size())
                        listed += pairs[at + 1];
                    at += 2;
                }
                if (at >= pairs.size())
                    throw std::logic_error("pair lists do not match the Jacobian");
                ++at;
            }
    }
    // With every column's rows ascending, the walk to a run's first row may
    // jump there by bisection: it stops at the same entry, so every sum
    // keeps its terms and their order. A column that touches every residual
    // is otherwise walked from its start once per other column.
    bool ascending = true;
    for (int32_t j = 0; j < n && ascending; ++j)
        for (int32_t p = jacobian.columnStart[static_cast<size_t>(j)] + 1;
             p < jacobian.columnStart[static_cast<size_t>(j) + 1]; ++p)
            if (jacobian.rowIndex[static_cast<size_t>(p)] < jacobian.rowIndex[static_cast<size_t>(p) - 1]) {
                ascending = false;
                break;
            }
    const int32_t* rows = jacobian.rowIndex.data();
    auto jumpTo = [&](int32_t& p, int32_t end, int32_t row) {
        if (ascending)
            p = static_cast<int32_t>(std::lower_bound(rows + p, rows + end, row) - rows);
    };
    auto entry = [&](int32_t i, int32_t j, const int32_t* list) {
        int32_t pi = jacobian.columnStart[static_cast<size_t>(i)];
        int32_t pj = jacobian.columnStart[static_cast<size_t>(j)];
        const int32_t ei = jacobian.columnStart[static_cast<size_t>(i) + 1];
        const int32_t ej = jacobian.columnStart[static_cast<size_t>(j) + 1];
        double sum = 0.0;
        for (; list[0] != -1; list += 2) {
            const int32_t start = list[0];
            const int32_t end = start + list[1];
            jumpTo(pi, ei, start);
            jumpTo(pj, ej, start);
            for (int32_t l = start; l < end; ++l) {
                while (pi < ei && jacobian.rowIndex[static_cast<size_t>(pi)] < l)
                    ++pi;
                while (pj < ej && jacobian.rowIndex[static_cast<size_t>(pj)] < l)
                    ++pj;
                if (pi < ei && pj < ej)
                    sum += jacobian.values[static_cast<size_t>(pi)] * jacobian.values[static_cast<size_t>(pj)];
            }
        }
        a[static_cast<size_t>(i) * un + static_cast<size_t>(j)] = sum;
    };
    // Each residual of a list costs a walk step in both columns besides its
    // product.
    const int64_t work = static_cast<int64_t>(pairs.size()) + listed * 4;
    if (work < parallelWork || n < 2 || maxTasks == 1) {
        size_t k = 0;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = i; j < n; ++j)
                entry(i, j, pairs.data() + entryStart[k++]);
    } else {
        // Entries rather than rows are handed out: the first rows, of the
        // parameters that touch every residual, hold most of the work, and a
        // row each would leave the other workers idle behind them.
        std::vector<std::pair<int32_t, int32_t>> index;
        index.reserve(entryStart.size());
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = i; j < n; ++j)
                index.emplace_back(i, j);
        claimOnWorkers(index.size(), maxTasks,
                       [&](size_t k) { entry(index[k].first, index[k].second, pairs.data() + entryStart[k]); });
    }
    mirrorUpperTriangle(a, n);
}

void normalMatrixRows(const tmatrix_sparse_ccs& jacobian, const JacobianRows& rows, double* a, int32_t n,
                      int32_t maxTasks, const double* r, double* g)
{
    const size_t un = static_cast<size_t>(n);
    const double* values = jacobian.values.data();
    // Row i of the upper triangle: every row k of column i adds its
    // products with the entries of k from column i on.
    auto upperRow = [&](int32_t i) {
        double* out = a + static_cast<size_t>(i) * un;
        std::fill(out + i, out + n, 0.0);
        for (int32_t p = jacobian.columnStart[static_cast<size_t>(i)];
             p < jacobian.columnStart[static_cast<size_t>(i) + 1]; ++p) {
            const double v = values[p];
            const int32_t end = rows.start[static_cast<size_t>(jacobian.rowIndex[static_cast<size_t>(p)]) + 1];
            for (int32_t e = rows.slot[static_cast<size_t>(p)]; e < end; ++e)
                out[rows.column[static_cast<size_t>(e)]] += v * values[rows.position[static_cast<size_t>(e)]];
        }
    };
    const bool withGradient = r && g;
    const int64_t work = rows.products + (withGradient ? static_cast<int64_t>(jacobian.values.size()) : 0);
    int32_t tasks = static_cast<int32_t>(std::min<int64_t>(mainPool.threadCount(), n));
    if (maxTasks > 0)
        tasks = std::min(tasks, maxTasks);
    if (work < parallelWork / 4 || n < 2 || tasks <= 1) {
        for (int32_t i = 0; i < n; ++i)
            upperRow(i);
        if (withGradient)
            for (int32_t j = 0; j < n; ++j)
                g[j] = gradientColumnSparse(jacobian, j, r);
    } else {
        // The first rows, of the parameters that touch every residual, are
        // the longest: they are taken first.
        shareStages(mainPool, tasks - 1, {un + (withGradient ? un : 0)}, [&](int, size_t k) {
            if (k < un)
                upperRow(static_cast<int32_t>(k));
            else
                g[k - un] = gradientColumnSparse(jacobian, static_cast<int32_t>(k - un), r);
        });
    }
    mirrorUpperTriangle(a, n);
}

void gradientDense(const double* jacobian, double* g, int32_t m, int32_t n, const double* r)
{
    const size_t un = static_cast<size_t>(n);
    for (int32_t j = 0; j < n; ++j) {
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        int32_t k = 0;
        for (; k + 4 <= m; k += 4) {
            const double* row = jacobian + static_cast<size_t>(k) * un + static_cast<size_t>(j);
            s0 += row[0] * r[k];
            s1 += row[un] * r[k + 1];
            s2 += row[2 * un] * r[k + 2];
            s3 += row[3 * un] * r[k + 3];
        }
        for (; k < m; ++k)
            s0 += jacobian[static_cast<size_t>(k) * un + static_cast<size_t>(j)] * r[k];
        g[j] = (s0 + s1) + (s2 + s3);
    }
}

double gradientColumnSparse(const tmatrix_sparse_ccs& jacobian, int32_t j, const double* r)
{
    const double* v = jacobian.values.data();
    const int32_t* row = jacobian.rowIndex.data();
    int32_t p = jacobian.columnStart[static_cast<size_t>(j)];
    const int32_t e = jacobian.columnStart[static_cast<size_t>(j) + 1];
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (; p + 4 <= e; p += 4) {
        s0 += v[p] * r[row[p]];
        s1 += v[p + 1] * r[row[p + 1]];
        s2 += v[p + 2] * r[row[p + 2]];
        s3 += v[p + 3] * r[row[p + 3]];
    }
    for (; p < e; ++p)
        s0 += v[p] * r[row[p]];
    return (s0 + s1) + (s2 + s3);
}

void gradientSparse(const tmatrix_sparse_ccs& jacobian, double* g, int32_t n, const double* r)
{
    for (int32_t j = 0; j < n; ++j)
        g[j] = gradientColumnSparse(jacobian, j, r);
}

void jacobianTimesDense(const double* jacobian, double* out, int32_t m, int32_t n, const double* h)
{
    const size_t un = static_cast<size_t>(n);
    for (int32_t k = 0; k < m; ++k) {
        const double* row = jacobian + static_cast<size_t>(k) * un;
        double s = 0.0;
        for (int32_t j = 0; j < n; ++j)
            s += row[j] * h[j];
        out[k] = s;
    }
}

void jacobianTimesSparse(const tmatrix_sparse_ccs& jacobian, double* out, const double* h)
{
    std::fill(out, out + jacobian.rows, 0.0);
    const double* v = jacobian.values.data();
    const int32_t* row = jacobian.rowIndex.data();
    for (int32_t j = 0; j < jacobian.columns; ++j) {
        const double hj = h[j];
        for (int32_t p = jacobian.columnStart[static_cast<size_t>(j)];
             p < jacobian.columnStart[static_cast<size_t>(j) + 1]; ++p)
            out[row[p]] += v[p] * hj;
    }
}

void jacobianTimes(const JacobianStorage& storage, double* out, const double* h)
{
    if (storage.sparse) {
        if (!storage.matrixReady) {
            std::fill(out, out + storage.m, 0.0);
            return;
        }
        jacobianTimesSparse(storage.matrix, out, h);
    } else {
        jacobianTimesDense(storage.dense.data(), out, storage.m, storage.n, h);
    }
}

} // namespace vdr::KvRegistration
