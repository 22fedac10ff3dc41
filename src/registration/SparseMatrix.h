#pragma once

// Compressed-column sparse matrix of the least-squares minimiser: the normal
// matrix of one damped step and the sparse Jacobian of a task.

#include <cstdint>
#include <vector>

namespace vdr::KvRegistration {

struct tmatrix_sparse_ccs {
    int32_t columns = 0;
    int32_t rows = 0;
    // Capacity and, once filled, the number of stored entries.
    int32_t entries = 0;
    // 0 general, 1 upper triangle (row <= column) of a symmetric matrix,
    // 2 lower triangle.
    int32_t symmetry = 0;
    // Column after column; within a column the entries keep the order in
    // which they were produced (nothing sorts them).
    std::vector<double> values;
    std::vector<int32_t> rowIndex;
    // columns + 1 entries; columnStart[columns] == entries.
    std::vector<int32_t> columnStart;

    void allocate(int32_t columnCount, int32_t rowCount, int32_t entryCount);
    // M = A + diag(d) from a dense row-major n by n array, upper triangle
    // only; entries that are exactly 0 or not a number are left out.
    void fromDenseUpper(const double* dense, const double* diagonal, int32_t n);
    // The zero-valued skeleton of a Jacobian: column j lists the rows of
    // parameter j's residual runs, run after run. runLists[j] is
    // {runCount, start, length, ..., -1}; entryCount is the caller's total.
    void fromResidualRuns(int32_t parameters, int32_t residuals, int32_t entryCount,
                          const std::vector<std::vector<int32_t>>& runLists);
    void release();
};

// The rows named by one residual run list, in run order: calls f(row).
template <class F>
inline void forEachRunRow(const int32_t* runs, F&& f)
{
    if (!runs)
        return;
    for (const int32_t* p = runs + 1; p[0] != -1; p += 2) {
        const int32_t start = p[0];
        const int32_t length = p[1];
        for (int32_t k = 0; k < length; ++k)
            f(start + k);
    }
}

} // namespace vdr::KvRegistration
