#include "registration/SparseCholeskySolver.h"

#include <cmath>
#include <stdexcept>

namespace vdr::KvRegistration {

SparseCholeskySolver::SparseCholeskySolver(int32_t n, int32_t orderingKind)
    : ordering(orderingKind), size(n)
{
    if (n < 0)
        throw std::length_error("negative solver size");
    const size_t un = static_cast<size_t>(n);
    parent_.assign(un, -1);
    count_.assign(un, 0);
    inversePermutation_.assign(un, 0);
    permutation_.assign(un, 0);
    work_.assign(un, 0.0);
    mark_.assign(un, 0);
    stack_.assign(un, 0);
}

void SparseCholeskySolver::permute(const tmatrix_sparse_ccs& m)
{
    const int32_t n = size;
    for (int32_t i = 0; i < n; ++i)
        permutation_[static_cast<size_t>(i)] = ordering == 1 ? n - 1 - i : i;
    for (int32_t i = 0; i < n; ++i)
        inversePermutation_[static_cast<size_t>(permutation_[static_cast<size_t>(i)])] = i;
    permuted_.release();
    if (m.columns != m.rows || m.columns != n || m.symmetry != 1)
        return;

    std::vector<int32_t> sizes(static_cast<size_t>(n) + 1, 0);
    for (int32_t j = 0; j < n; ++j)
        for (int32_t p = m.columnStart[static_cast<size_t>(j)]; p < m.columnStart[static_cast<size_t>(j) + 1]; ++p) {
            const int32_t i = m.rowIndex[static_cast<size_t>(p)];
            const int32_t ip = inversePermutation_[static_cast<size_t>(i)];
            const int32_t jp = inversePermutation_[static_cast<size_t>(j)];
            ++sizes[static_cast<size_t>(ip > jp ? ip : jp)];
        }
    permuted_.allocate(n, n, m.entries);
    permuted_.symmetry = 1;
    int32_t pos = 0;
    for (int32_t j = 0; j < n; ++j) {
        permuted_.columnStart[static_cast<size_t>(j)] = pos;
        pos += sizes[static_cast<size_t>(j)];
        sizes[static_cast<size_t>(j)] = permuted_.columnStart[static_cast<size_t>(j)];
    }
    for (int32_t j = 0; j < n; ++j)
        for (int32_t p = m.columnStart[static_cast<size_t>(j)]; p < m.columnStart[static_cast<size_t>(j) + 1]; ++p) {
            const int32_t i = m.rowIndex[static_cast<size_t>(p)];
            const int32_t ip = inversePermutation_[static_cast<size_t>(i)];
            const int32_t jp = inversePermutation_[static_cast<size_t>(j)];
            const int32_t column = ip > jp ? ip : jp;
            const int32_t row = ip > jp ? jp : ip;
            const int32_t q = sizes[static_cast<size_t>(column)]++;
            permuted_.rowIndex[static_cast<size_t>(q)] = row;
            permuted_.values[static_cast<size_t>(q)] = m.values[static_cast<size_t>(p)];
        }
}

bool SparseCholeskySolver::factorize(const tmatrix_sparse_ccs& m)
{
    const int32_t n = size;
    permute(m);
    if (permuted_.columnStart.empty() && n > 0)
        return false;
    const tmatrix_sparse_ccs& c = permuted_;
    auto colBegin = [&](int32_t k) { return c.columnStart[static_cast<size_t>(k)]; };
    auto colEnd = [&](int32_t k) { return c.columnStart[static_cast<size_t>(k) + 1]; };

    // Symbolic pass: elimination tree and column counts.
    for (int32_t k = 0; k < n; ++k) {
        parent_[static_cast<size_t>(k)] = -1;
        mark_[static_cast<size_t>(k)] = k;
        count_[static_cast<size_t>(k)] = 0;
        for (int32_t p = colBegin(k); p < colEnd(k); ++p) {
            int32_t i = c.rowIndex[static_cast<size_t>(p)];
            if (i >= k)
                continue;
            for (; mark_[static_cast<size_t>(i)] != k; i = parent_[static_cast<size_t>(i)]) {
                if (parent_[static_cast<size_t>(i)] == -1)
                    parent_[static_cast<size_t>(i)] = k;
                ++count_[static_cast<size_t>(i)];
                mark_[static_cast<size_t>(i)] = k;
            }
        }
    }
    int64_t total = 0;
    for (int32_t k = 0; k < n; ++k)
        total += count_[static_cast<size_t>(k)] + 1;
    if (total > INT32_MAX)
        throw std::length_error("Cholesky factor too large");
    factor_.allocate(n, n, static_cast<int32_t>(total));
    factor_.symmetry = 2;
    for (int32_t k = 0; k < n; ++k)
        factor_.columnStart[static_cast<size_t>(k) + 1] =
            factor_.columnStart[static_cast<size_t>(k)] + count_[static_cast<size_t>(k)] + 1;

    // Numeric pass, one row of L at a time.
    std::vector<double>& y = work_;
    for (int32_t k = 0; k < n; ++k)
        y[static_cast<size_t>(k)] = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        y[static_cast<size_t>(k)] = 0.0;
        int32_t top = n;
        mark_[static_cast<size_t>(k)] = k;
        count_[static_cast<size_t>(k)] = 0;
        for (int32_t p = colBegin(k); p < colEnd(k); ++p) {
            int32_t i = c.rowIndex[static_cast<size_t>(p)];
            if (i > k)
                continue;
            y[static_cast<size_t>(i)] += c.values[static_cast<size_t>(p)];
            // Walk up the tree to the first node already marked for row k;
            // the path goes onto the stack in reverse, so the stack holds the
            // pattern of row k in topological order.
            int32_t len = 0;
            for (; mark_[static_cast<size_t>(i)] != k; i = parent_[static_cast<size_t>(i)]) {
                stack_[static_cast<size_t>(len++)] = i;
                mark_[static_cast<size_t>(i)] = k;
            }
            while (len > 0)
                stack_[static_cast<size_t>(--top)] = stack_[static_cast<size_t>(--len)];
        }
        double d = y[static_cast<size_t>(k)];
        y[static_cast<size_t>(k)] = 0.0;
        for (; top < n; ++top) {
            const int32_t i = stack_[static_cast<size_t>(top)];
            const int32_t start = factor_.columnStart[static_cast<size_t>(i)];
            const double l = y[static_cast<size_t>(i)] / factor_.values[static_cast<size_t>(start)];
            y[static_cast<size_t>(i)] = 0.0;
            const int32_t filled = start + count_[static_cast<size_t>(i)];
            for (int32_t p = start + 1; p < filled; ++p)
                y[static_cast<size_t>(factor_.rowIndex[static_cast<size_t>(p)])] -=
                    factor_.values[static_cast<size_t>(p)] * l;
            factor_.rowIndex[static_cast<size_t>(filled)] = k;
            factor_.values[static_cast<size_t>(filled)] = l;
            ++count_[static_cast<size_t>(i)];
            d -= l * l;
        }
        const int32_t start = factor_.columnStart[static_cast<size_t>(k)];
        if (!(d > 0.0)) {
            permuted_.release();
            return false;
        }
        factor_.rowIndex[static_cast<size_t>(start)] = k;
        factor_.values[static_cast<size_t>(start)] = std::sqrt(d);
        count_[static_cast<size_t>(k)] = 1;
    }
    permuted_.release();
    return true;
}

bool SparseCholeskySolver::backSubstitute(double* x)
{
    const int32_t n = size;
    const tmatrix_sparse_ccs& l = factor_;
    std::vector<double>& y = work_;
    for (int32_t k = 0; k < n; ++k)
        y[static_cast<size_t>(k)] = x[permutation_[static_cast<size_t>(k)]];

    auto diagonalOf = [&](int32_t i) {
        for (int32_t p = l.columnStart[static_cast<size_t>(i)]; p < l.columnStart[static_cast<size_t>(i) + 1]; ++p)
            if (l.rowIndex[static_cast<size_t>(p)] == i)
                return p;
        return l.columnStart[static_cast<size_t>(i)];
    };

    for (int32_t i = 0; i < n; ++i) {
        if (y[static_cast<size_t>(i)] == 0.0)
            continue;
        const int32_t dp = diagonalOf(i);
        y[static_cast<size_t>(i)] /= l.values[static_cast<size_t>(dp)];
        const double yi = y[static_cast<size_t>(i)];
        for (int32_t p = dp + 1; p < l.columnStart[static_cast<size_t>(i) + 1]; ++p)
            y[static_cast<size_t>(l.rowIndex[static_cast<size_t>(p)])] -= l.values[static_cast<size_t>(p)] * yi;
    }
    // L^T z = y read in place: column i of L is row i of L^T.
    for (int32_t i = n - 1; i >= 0; --i) {
        const int32_t dp = diagonalOf(i);
        double s = y[static_cast<size_t>(i)];
        for (int32_t p = dp + 1; p < l.columnStart[static_cast<size_t>(i) + 1]; ++p)
            s -= l.values[static_cast<size_t>(p)] * y[static_cast<size_t>(l.rowIndex[static_cast<size_t>(p)])];
        y[static_cast<size_t>(i)] = s / l.values[static_cast<size_t>(dp)];
    }
    for (int32_t i = 0; i < n; ++i)
        x[i] = y[static_cast<size_t>(inversePermutation_[static_cast<size_t>(i)])];
    return true;
}

bool SparseCholeskySolver::solve(int32_t n, const double* dense, double* x, const double* b,
                                 const double* diagonal)
{
    if (n != size)
        return false;
    tmatrix_sparse_ccs m;
    m.fromDenseUpper(dense, diagonal, n);
    if (!factorize(m))
        return false;
    for (int32_t i = 0; i < n; ++i)
        x[i] = b[i];
    backSubstitute(x);
    return true;
}

} // namespace vdr::KvRegistration
