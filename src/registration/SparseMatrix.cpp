#include "registration/SparseMatrix.h"

#include <cmath>
#include <stdexcept>

namespace vdr::KvRegistration {

void tmatrix_sparse_ccs::allocate(int32_t columnCount, int32_t rowCount, int32_t entryCount)
{
    if (columnCount < 0 || rowCount < 0 || entryCount < 0)
        throw std::length_error("negative sparse matrix size");
    columns = columnCount;
    rows = rowCount;
    entries = entryCount;
    symmetry = 0;
    values.assign(static_cast<size_t>(entryCount), 0.0);
    rowIndex.assign(static_cast<size_t>(entryCount), 0);
    columnStart.assign(static_cast<size_t>(columnCount) + 1, 0);
    columnStart[0] = 0;
    columnStart[static_cast<size_t>(columnCount)] = entryCount;
}

void tmatrix_sparse_ccs::fromDenseUpper(const double* dense, const double* diagonal, int32_t n)
{
    auto valueAt = [&](int32_t i, int32_t j) {
        double v = dense[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)];
        if (i == j)
            v += diagonal[j];
        return v;
    };
    int64_t count = 0;
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i <= j; ++i) {
            const double v = valueAt(i, j);
            if (v != 0.0 && !std::isnan(v))
                ++count;
        }
    if (count > INT32_MAX)
        throw std::length_error("sparse matrix too large");
    allocate(n, n, static_cast<int32_t>(count));
    symmetry = 1;
    int32_t pos = 0;
    for (int32_t j = 0; j < n; ++j) {
        columnStart[static_cast<size_t>(j)] = pos;
        for (int32_t i = 0; i <= j; ++i) {
            const double v = valueAt(i, j);
            if (v != 0.0 && !std::isnan(v)) {
                values[static_cast<size_t>(pos)] = v;
                rowIndex[static_cast<size_t>(pos)] = i;
                ++pos;
            }
        }
    }
    columnStart[static_cast<size_t>(n)] = pos;
}

void tmatrix_sparse_ccs::fromResidualRuns(int32_t parameters, int32_t residuals, int32_t entryCount,
                                          const std::vector<std::vector<int32_t>>& runLists)
{
    allocate(parameters, residuals, entryCount);
    int32_t pos = 0;
    for (int32_t j = 0; j < parameters; ++j) {
        columnStart[static_cast<size_t>(j)] = pos;
        const std::vector<int32_t>& runs = runLists[static_cast<size_t>(j)];
        if (runs.empty())
            continue;
        forEachRunRow(runs.data(), [&](int32_t row) {
            if (pos >= entryCount)
                throw std::length_error("residual runs exceed the counted entries");
            rowIndex[static_cast<size_t>(pos++)] = row;
        });
    }
    columnStart[static_cast<size_t>(parameters)] = entryCount;
}

void tmatrix_sparse_ccs::release()
{
    values = {};
    rowIndex = {};
    columnStart = {};
    columns = rows = entries = symmetry = 0;
}

} // namespace vdr::KvRegistration
