#pragma once

// Up-looking sparse Cholesky factorisation L L^T of the damped normal
// equations (A + diag(d)) x = b, with a fixed ordering. The factor is rebuilt
// from scratch at every solve; nothing symbolic survives between calls.

#include "registration/SparseMatrix.h"

#include <cstdint>
#include <vector>

namespace vdr::KvRegistration {

class SparseCholeskySolver {
public:
    // ordering 1: reversed (new index = n - 1 - old index); otherwise natural.
    SparseCholeskySolver(int32_t n, int32_t ordering);

    // Solves (A + diag(diagonal)) x = b for the dense row-major n by n A.
    // False, with x untouched, when n is not the solver's size or the matrix
    // is not positive definite.
    bool solve(int32_t n, const double* dense, double* x, const double* b, const double* diagonal);

    // The two halves: M must be square with its upper triangle stored.
    bool factorize(const tmatrix_sparse_ccs& m);
    bool backSubstitute(double* x);
    void permute(const tmatrix_sparse_ccs& m);

    const tmatrix_sparse_ccs& factor() const { return factor_; }
    const std::vector<int32_t>& parent() const { return parent_; }

    int32_t ordering = 1;
    int32_t size = 0;

private:
    tmatrix_sparse_ccs permuted_;
    tmatrix_sparse_ccs factor_;
    std::vector<int32_t> parent_;
    std::vector<int32_t> count_;
    std::vector<int32_t> inversePermutation_;
    std::vector<int32_t> permutation_;
    std::vector<double> work_;
    std::vector<int32_t> mark_;
    std::vector<int32_t> stack_;
};

} // namespace vdr::KvRegistration
