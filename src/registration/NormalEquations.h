#pragma once

// Products of the Jacobian J (m residuals by n parameters) that one damped
// step of the minimiser needs: column scaling, J^T J, J^T r and J h, for a
// dense row-major J and for compressed columns.

#include "registration/MinimizeTask.h"
#include "registration/SparseMatrix.h"

#include <cstdint>
#include <vector>

namespace vdr::KvRegistration {

// For every parameter pair (i, j), i <= j, in the order (0,0), (0,1), ...,
// (n-1,n-1): the (start, length) runs of the residuals both influence, each
// pair's list ended by -1 (no leading run count).
using PairLists = std::vector<int32_t>;

// Compressed columns seen row by row: the entries of row k are start[k] ..
// start[k + 1] - 1, columns ascending, each with its column and its place
// among the values; entry p of the columns stands at slot[p] of its row's
// list. products counts the terms of J^T J's upper triangle.
struct JacobianRows {
    std::vector<int32_t> start, column, position, slot;
    int64_t products = 0;

    // False (and empty) unless every column lists rows of [0, rows)
    // strictly ascending.
    bool build(const tmatrix_sparse_ccs& jacobian);
    bool empty() const { return start.empty(); }
};

// The minimiser's Jacobian: dense m x n row-major, or compressed columns
// created from the run lists on first use and overwritten at every call.
struct JacobianStorage {
    int32_t m = 0;
    int32_t n = 0;
    bool sparse = false;
    const std::vector<RunList>* runLists = nullptr;
    int32_t nonZeroCount = 0;
    std::vector<double> dense;
    tmatrix_sparse_ccs matrix;
    bool matrixReady = false;
    PairLists pairLists;
    // For the products of a task that evaluates rows: built with the matrix.
    bool withRows = false;
    JacobianRows rows;

    // Sets up the record for a task; builds the pair lists of a sparse task
    // when withPairLists is set.
    void prepare(const MinimizeTask& task, bool withPairLists);
    // Creates the sparse skeleton when it does not exist yet.
    void ensureMatrix();
};

// Null run-list table: an empty result (dense task).
PairLists buildPairLists(const std::vector<RunList>* runLists, int32_t n, int32_t m);

void scaleColumnsDense(double* jacobian, const double* scales, int32_t m, int32_t n);
void scaleColumnsSparse(tmatrix_sparse_ccs& jacobian, const double* scales);
// J^T J; large products spread their rows over the main pool (maxTasks as
// ThreadPool::loop takes it, 1: the calling thread only). Every entry keeps
// its own order of summation, so the result never depends on the split.
void normalMatrixDense(const double* jacobian, double* a, int32_t m, int32_t n, int32_t maxTasks = 0);
void normalMatrixSparse(const tmatrix_sparse_ccs& jacobian, double* a, int32_t n, const PairLists& pairs,
                        int32_t maxTasks = 0);
// J^T J summed row by row: entry (i, j) adds J_ki J_kj for k ascending,
// the terms and the order of the pair-list sum, and so its bits. One column
// of the upper triangle at a time, shared between the calling thread and the
// main pool's workers (maxTasks as normalMatrixSparse takes it). With r and
// g, also g = J^T r as gradientSparse sums it.
void normalMatrixRows(const tmatrix_sparse_ccs& jacobian, const JacobianRows& rows, double* a, int32_t n,
                      int32_t maxTasks = 0, const double* r = nullptr, double* g = nullptr);
void gradientDense(const double* jacobian, double* g, int32_t m, int32_t n, const double* r);
void gradientSparse(const tmatrix_sparse_ccs& jacobian, double* g, int32_t n, const double* r);
// Entry j of J^T r, as gradientSparse sums it.
double gradientColumnSparse(const tmatrix_sparse_ccs& jacobian, int32_t j, const double* r);
void jacobianTimesDense(const double* jacobian, double* out, int32_t m, int32_t n, const double* h);
void jacobianTimesSparse(const tmatrix_sparse_ccs& jacobian, double* out, const double* h);
// out = J h over the record's storage form.
void jacobianTimes(const JacobianStorage& storage, double* out, const double* h);

} // namespace vdr::KvRegistration
