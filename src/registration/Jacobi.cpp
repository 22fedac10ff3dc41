#include "registration/Jacobi.h"

#include "threading/ClaimEach.h"
#include "threading/ShareWork.h"
#include "threading/ThreadPool.h"

#include <algorithm>
#include <limits>
#include <cassert>
#include <cmath>

namespace vdr::KvRegistration {

namespace {

constexpr double smallestNormal = 2.2250738585072014e-308;

double stepFor(double value, double floor) { return std::max(std::fabs(value * 1e-6), floor); }

} // namespace

double HuberLoss::weight(double r) const
{
    if (r > delta)
        return std::sqrt(std::max(delta / r, smallestNormal));
    return 1.0;
}

double HuberLoss::cost(const double* residuals, int32_t m) const
{
    double sum = 0.0;
    for (int32_t i = 0; i < m; ++i) {
        const double a = std::fabs(residuals[i]);
        sum += a <= delta ? a * a : 2.0 * delta * a - deltaSquared;
    }
    return sum;
}

void HuberLoss::reweight(double* residuals, int32_t m) const
{
    for (int32_t i = 0; i < m; ++i)
        residuals[i] *= weight(residuals[i]);
}

JacobiWorkspace::JacobiWorkspace(MinimizeTask& t) : task(&t)
{
    const size_t m = static_cast<size_t>(std::max(t.residualCount, 0));
    const size_t n = t.parameters.size();
    scratchResiduals.assign(m, 0.0);
    slotCount = std::max(ThreadPool::workerSlotCount(), 1);
    slotResiduals.assign(m * static_cast<size_t>(slotCount), 0.0);
    slotParameters.assign(n * static_cast<size_t>(slotCount), 0.0);
}

namespace {

// Writes one column's values from the perturbed residuals; answers the sum
// of squares of the column for its scale.
template <class Store>
double storeColumn(const int32_t* runs, int32_t m, const double* perturbed, const double* base, double h,
                   const HuberLoss* loss, Store&& store)
{
    const double inverseStep = 1.0 / h;
    double sumSquares = 0.0;
    auto one = [&](int32_t i) {
        const double w = loss ? loss->weight(base[i]) : 1.0;
        const double v = (perturbed[i] - base[i]) * w * inverseStep;
        store(i, v);
        sumSquares += v * v;
    };
    if (runs)
        forEachRunRow(runs, one);
    else
        for (int32_t i = 0; i < m; ++i)
            one(i);
    return sumSquares;
}

const int32_t* runsOf(const std::vector<RunList>* table, int32_t j)
{
    if (!table)
        return nullptr;
    static const int32_t empty[] = {0, -1};
    const RunList& l = (*table)[static_cast<size_t>(j)];
    return l.empty() ? empty : l.data();
}

void sparseColumn(MinimizeTask& task, double* x, int32_t j, int32_t m, int32_t previous, double* buffer,
                  const double* baseResiduals, double floor, tmatrix_sparse_ccs& jacobian, double* columnScales,
                  const HuberLoss* loss)
{
    const int32_t* runs = runsOf(task.sparsity(), j);
    const double saved = x[j];
    const double h = stepFor(saved, floor);
    x[j] = saved + h;
    task.evaluate(x, buffer, previous, j, runs);
    x[j] = saved;
    int32_t pos = jacobian.columnStart[static_cast<size_t>(j)];
    const double sumSquares = storeColumn(runs, m, buffer, baseResiduals, h, loss, [&](int32_t, double v) {
        jacobian.values[static_cast<size_t>(pos++)] = v;
    });
    if (columnScales)
        columnScales[j] = 1.0 / (std::sqrt(sumSquares) + 1.0);
}

} // namespace

void computeJacobianDense(MinimizeTask& task, double* x, int32_t n, int32_t m, JacobiWorkspace& workspace,
                          const double* baseResiduals, double floor, double* jacobian, double* columnScales,
                          const HuberLoss* loss)
{
    const std::vector<RunList>* table = task.sparsity();
    double* buffer = workspace.scratchResiduals.data();
    int32_t previous = 0;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t* runs = runsOf(table, j);
        const double saved = x[j];
        const double h = stepFor(saved, floor);
        x[j] = saved + h;
        task.evaluate(x, buffer, previous, j, runs);
        x[j] = saved;
        previous = j;
        const double sumSquares = storeColumn(runs, m, buffer, baseResiduals, h, loss, [&](int32_t i, double v) {
            jacobian[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)] = v;
        });
        if (columnScales)
            columnScales[j] = 1.0 / (std::sqrt(sumSquares) + 1.0);
    }
}

void computeJacobianSparse(MinimizeTask& task, double* x, int32_t n, int32_t m, JacobiWorkspace& workspace,
                           const double* baseResiduals, double floor, tmatrix_sparse_ccs& jacobian,
                           double* columnScales, const HuberLoss* loss)
{
    int32_t previous = 0;
    for (int32_t j = 0; j < n; ++j) {
        sparseColumn(task, x, j, m, previous, workspace.scratchResiduals.data(), baseResiduals, floor, jacobian,
                     columnScales, loss);
        previous = j;
    }
}

namespace Jacobi {

namespace {

// One unit of the parallel Jacobian: a whole column, or a part of a long
// column's residual runs with the position of its first entry.
struct ColumnPiece {
    int32_t column = 0;
    int32_t entries = 0;
    int32_t firstEntry = 0;
    // Offset of the piece's own run list in the plan's storage, or -1 for the
    // column's own list.
    int32_t runsAt = -1;
};

int32_t runEntries(const int32_t* runs)
{
    int32_t count = 0;
    for (const int32_t* p = runs + 1; p[0] != -1; p += 2)
        count += p[1];
    return count;
}

// Cuts the columns into pieces of at most limit entries, the longest first.
// Only which thread computes a value depends on the cut, never the value.
// Each cut column is listed once in cut, with its first entry and length.
void planPieces(const std::vector<RunList>* table, int32_t n, int32_t m, int32_t limit,
                std::vector<ColumnPiece>& pieces, std::vector<ColumnPiece>& cut, std::vector<int32_t>& runStorage,
                const tmatrix_sparse_ccs& jacobian)
{
    for (int32_t j = 0; j < n; ++j) {
        const int32_t* runs = runsOf(table, j);
        const int32_t total = runs ? runEntries(runs) : m;
        const int32_t first = jacobian.columnStart[static_cast<size_t>(j)];
        if (!runs || total <= limit) {
            pieces.push_back({j, total, first, -1});
            continue;
        }
        cut.push_back({j, total, first, -1});
        const int32_t parts = (total + limit - 1) / limit;
        const int32_t* p = runs + 1;
        int32_t runStart = p[0], runLeft = p[1];
        int32_t done = 0;
        for (int32_t k = 0; k < parts; ++k) {
            // Even parts: the first total % parts take one entry more.
            const int32_t size = total / parts + (k < total % parts ? 1 : 0);
            const size_t at = runStorage.size();
            runStorage.push_back(0);
            int32_t left = size;
            while (left > 0) {
                while (runLeft == 0) {
                    p += 2;
                    runStart = p[0];
                    runLeft = p[1];
                }
                const int32_t take = std::min(left, runLeft);
                runStorage.push_back(runStart);
                runStorage.push_back(take);
                ++runStorage[at];
                runStart += take;
                runLeft -= take;
                left -= take;
            }
            runStorage.push_back(-1);
            pieces.push_back({j, size, first + done, static_cast<int32_t>(at)});
            done += size;
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const ColumnPiece& a, const ColumnPiece& b) { return a.entries > b.entries; });
}

} // namespace

void computeJacobi_sparse_mt(MinimizeTask& task, const double*, int32_t n, int32_t m, JacobiWorkspace& workspace,
                             const double* baseResiduals, double floor, tmatrix_sparse_ccs& jacobian,
                             double* columnScales, const HuberLoss* loss, std::vector<int32_t>& previousColumns)
{
    const size_t un = static_cast<size_t>(n);
    const size_t um = static_cast<size_t>(m);
    const std::vector<RunList>* table = task.sparsity();
    int32_t tasks = std::min(mainPool.threadCount(), n);
    if (workspace.maxTasks > 0)
        tasks = std::min(tasks, workspace.maxTasks);
    tasks = std::max(tasks, 1);

    // A column that touches every residual (a lens parameter) costs many
    // times the others: cut to a few pieces per task, the longest handed out
    // first, and claimed one by one, every task stays busy to the end.
    std::vector<ColumnPiece> pieces, cut;
    std::vector<int32_t> runStorage;
    int32_t limit = std::numeric_limits<int32_t>::max();
    if (table && tasks > 1) {
        int64_t total = 0;
        for (int32_t j = 0; j < n; ++j)
            total += runEntries(runsOf(table, j));
        limit = static_cast<int32_t>(std::max<int64_t>(256, (total + 4 * tasks - 1) / (4 * tasks)));
    }
    pieces.reserve(un);
    planPieces(table, n, m, limit, pieces, cut, runStorage, jacobian);

    claimEach(mainPool, tasks, pieces.size(), [&](int, size_t k) {
        assert(mayUseSlotScratch() && "Jacobian scratch used from a stream-pool worker");
        int32_t slot = ThreadPool::currentWorkerSlot();
        if (slot < 0 || slot >= workspace.slotCount)
            slot = 0;
        double* x = workspace.slotParameters.data() + static_cast<size_t>(slot) * un;
        double* buffer = workspace.slotResiduals.data() + static_cast<size_t>(slot) * um;
        int32_t& previous = previousColumns[static_cast<size_t>(slot)];
        const ColumnPiece& piece = pieces[k];
        const int32_t j = piece.column;
        if (piece.runsAt < 0) {
            sparseColumn(task, x, j, m, previous, buffer, baseResiduals, floor, jacobian, columnScales, loss);
        } else {
            const int32_t* runs = runStorage.data() + piece.runsAt;
            const double saved = x[j];
            const double h = stepFor(saved, floor);
            x[j] = saved + h;
            task.evaluate(x, buffer, previous, j, runs);
            x[j] = saved;
            int32_t pos = piece.firstEntry;
            storeColumn(runs, m, buffer, baseResiduals, h, loss,
                        [&](int32_t, double v) { jacobian.values[static_cast<size_t>(pos++)] = v; });
        }
        previous = j;
    });

    // The scale of a cut column from its stored values, summed in row order
    // as a whole column sums them.
    if (columnScales)
        for (const ColumnPiece& column : cut) {
            const size_t from = static_cast<size_t>(column.firstEntry);
            const size_t to = from + static_cast<size_t>(column.entries);
            double sumSquares = 0.0;
            for (size_t e = from; e < to; ++e)
                sumSquares += jacobian.values[e] * jacobian.values[e];
            columnScales[column.column] = 1.0 / (std::sqrt(sumSquares) + 1.0);
        }
}

namespace {

// Residuals per block of a row pass: a block costs tens of microseconds,
// long against a claim, short enough for the workers to end together.
constexpr int32_t rowBlock = 64;

void buildBlockView(JacobiWorkspace& workspace, const tmatrix_sparse_ccs& jacobian, int32_t n, int32_t m)
{
    const size_t blocks = (static_cast<size_t>(m) + rowBlock - 1) / rowBlock;
    const size_t entries = static_cast<size_t>(jacobian.columnStart[static_cast<size_t>(n)]);
    // Counted per block, then placed column after column (the columns'
    // rows ascend within a block as they do in the column).
    workspace.blockStart.assign(blocks + 1, 0);
    for (size_t p = 0; p < entries; ++p)
        ++workspace.blockStart[static_cast<size_t>(jacobian.rowIndex[p] / rowBlock) + 1];
    for (size_t b = 0; b < blocks; ++b)
        workspace.blockStart[b + 1] += workspace.blockStart[b];
    workspace.entryColumn.assign(entries, 0);
    workspace.entryRow.assign(entries, 0);
    workspace.entryPosition.assign(entries, 0);
    std::vector<int32_t> fill(workspace.blockStart.begin(), workspace.blockStart.end() - 1);
    for (int32_t j = 0; j < n; ++j)
        for (int32_t p = jacobian.columnStart[static_cast<size_t>(j)];
             p < jacobian.columnStart[static_cast<size_t>(j) + 1]; ++p) {
            const int32_t row = jacobian.rowIndex[static_cast<size_t>(p)];
            const size_t at = static_cast<size_t>(fill[static_cast<size_t>(row / rowBlock)]++);
            workspace.entryColumn[at] = j;
            workspace.entryRow[at] = row;
            workspace.entryPosition[at] = p;
        }
    workspace.rows.resize(static_cast<size_t>(m));
    for (int32_t k = 0; k < m; ++k)
        workspace.rows[static_cast<size_t>(k)] = k;
}

} // namespace

void evaluateRowPass(MinimizeTask& task, const double* x, int32_t n, int32_t m, JacobiWorkspace& workspace,
                     double* residuals, double* gradient, double floor, tmatrix_sparse_ccs& jacobian,
                     double* columnScales, const HuberLoss* loss, double* cost)
{
    const size_t un = static_cast<size_t>(n);
    const size_t blocks = (static_cast<size_t>(m) + rowBlock - 1) / rowBlock;
    if (workspace.blockStart.size() != blocks + 1 || workspace.rows.size() != static_cast<size_t>(m))
        buildBlockView(workspace, jacobian, n, m);
    workspace.steps.resize(un);
    workspace.inverseSteps.resize(un);
    for (size_t j = 0; j < un; ++j) {
        workspace.steps[j] = stepFor(x[j], floor);
        workspace.inverseSteps[j] = 1.0 / workspace.steps[j];
    }
    const int32_t pieces = std::max(task.prepareRows(x, workspace.steps.data()), 0);
    // Every slot's copy on cache lines of its own: the moved parameter is
    // written twice per group of residuals.
    const size_t stride = (un + 7) / 8 * 8 + 8;
    workspace.rowParameters.resize(stride * static_cast<size_t>(workspace.slotCount));
    for (int32_t s = 0; s < workspace.slotCount; ++s)
        std::copy(x, x + n, workspace.rowParameters.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(s) * stride));
    workspace.costTerms.resize(static_cast<size_t>(m));

    const int32_t* blockStart = workspace.blockStart.data();
    const int32_t* entryColumn = workspace.entryColumn.data();
    const int32_t* entryRow = workspace.entryRow.data();
    const int32_t* entryPosition = workspace.entryPosition.data();
    const int32_t* rows = workspace.rows.data();
    const double* steps = workspace.steps.data();
    const double* inverseSteps = workspace.inverseSteps.data();
    double* terms = workspace.costTerms.data();
    double* values = jacobian.values.data();

    // A block: its residuals, its rows of the Jacobian (column after column,
    // from the residuals before reweighting), then its cost terms and its
    // reweighted residuals.
    auto block = [&](size_t b) {
        assert(mayUseSlotScratch() && "row pass scratch used from a stream-pool worker");
        int32_t slot = ThreadPool::currentWorkerSlot();
        if (slot < 0 || slot >= workspace.slotCount)
            slot = 0;
        // The slot's copy of x, each moved parameter put back exactly.
        double* moved = workspace.rowParameters.data() + static_cast<size_t>(slot) * stride;
        const int32_t first = static_cast<int32_t>(b) * rowBlock;
        const int32_t count = std::min(rowBlock, m - first);
        task.rowResiduals(rows + first, count, x, -1, residuals + first);
        double weights[rowBlock];
        for (int32_t i = 0; i < count; ++i)
            weights[i] = loss ? loss->weight(residuals[first + i]) : 1.0;
        double perturbed[rowBlock];
        for (int32_t e = blockStart[b]; e < blockStart[b + 1];) {
            const int32_t j = entryColumn[e];
            int32_t end = e + 1;
            while (end < blockStart[b + 1] && entryColumn[end] == j && end - e < rowBlock)
                ++end;
            moved[j] = x[j] + steps[j];
            task.rowResiduals(entryRow + e, end - e, moved, j, perturbed);
            moved[j] = x[j];
            for (int32_t t = e; t < end; ++t) {
                const int32_t row = entryRow[t];
                values[entryPosition[t]] =
                    (perturbed[t - e] - residuals[row]) * weights[row - first] * inverseSteps[j];
            }
            e = end;
        }
        for (int32_t i = 0; i < count; ++i) {
            double& r = residuals[first + i];
            if (loss) {
                const double a = std::fabs(r);
                terms[first + i] = a <= loss->delta ? a * a : 2.0 * loss->delta * a - loss->deltaSquared;
                r *= weights[i];
            } else {
                terms[first + i] = r * r;
            }
        }
    };
    // A column: its entry of J^T r (reweighted), and its scale from its
    // values in row order, as the column pass sums them.
    auto column = [&](int32_t j) {
        if (gradient)
            gradient[j] = gradientColumnSparse(jacobian, j, residuals);
        if (columnScales) {
            double sumSquares = 0.0;
            for (int32_t p = jacobian.columnStart[static_cast<size_t>(j)];
                 p < jacobian.columnStart[static_cast<size_t>(j) + 1]; ++p)
                sumSquares += values[p] * values[p];
            columnScales[j] = 1.0 / (std::sqrt(sumSquares) + 1.0);
        }
    };
    int32_t tasks = static_cast<int32_t>(std::min<int64_t>(mainPool.threadCount(), static_cast<int64_t>(blocks)));
    if (workspace.maxTasks > 0)
        tasks = std::min(tasks, workspace.maxTasks);
    const size_t columns = gradient || columnScales ? un : 0;
    shareStages(mainPool, tasks - 1, {static_cast<size_t>(pieces), blocks, columns}, [&](int stage, size_t i) {
        if (stage == 0)
            task.prepareRowPiece(static_cast<int32_t>(i));
        else if (stage == 1)
            block(i);
        else
            column(static_cast<int32_t>(i));
    });
    // The cost sums its terms in row order, as the loss sums them.
    double sum = 0.0;
    for (int32_t k = 0; k < m; ++k)
        sum += terms[k];
    *cost = 0.5 * sum;
}

bool evaluateTask(JacobiWorkspace& workspace, const double* parameters, double* residuals, double* gradient,
                  JacobianStorage* storage, double* cost, bool wantScales, bool robust, bool parallel)
{
    MinimizeTask& task = *workspace.task;
    const int32_t n = task.parameterCount();
    const int32_t m = task.residualCount;
    const size_t un = static_cast<size_t>(n);
    if (workspace.evaluationCounter)
        ++*workspace.evaluationCounter;
    const bool useParallel = parallel && n >= 5;
    const bool rowPass = useParallel && storage && storage->sparse && task.evaluatesRows();
    if (!rowPass)
        task.evaluate(parameters, residuals, -1, -1, nullptr);

    // Only the parallel sparse Jacobian works in the slots' copies; a trial
    // evaluation (no Jacobian) leaves them alone instead of rewriting them.
    if (useParallel && storage && storage->sparse && !rowPass) {
        for (int32_t s = 0; s < workspace.slotCount; ++s)
            std::copy(parameters, parameters + n, workspace.slotParameters.begin() + static_cast<ptrdiff_t>(s * un));
        std::fill(workspace.slotResiduals.begin(), workspace.slotResiduals.end(), 0.0);
    }

    const HuberLoss* loss = robust ? &workspace.loss : nullptr;
    double* scales = nullptr;
    if (wantScales && workspace.columnScales) {
        workspace.columnScales->resize(un, 1.0);
        scales = workspace.columnScales->data();
    }

    if (storage) {
        if (storage->sparse) {
            storage->ensureMatrix();
            if (rowPass) {
                evaluateRowPass(task, parameters, n, m, workspace, residuals, gradient, Jacobi::stepFloor,
                                storage->matrix, scales, loss, cost);
                return true;
            } else if (useParallel) {
                std::vector<int32_t> previous(static_cast<size_t>(workspace.slotCount), 0);
                computeJacobi_sparse_mt(task, parameters, n, m, workspace, residuals, Jacobi::stepFloor,
                                        storage->matrix, scales, loss, previous);
            } else {
                std::vector<double> x(parameters, parameters + n);
                computeJacobianSparse(task, x.data(), n, m, workspace, residuals, Jacobi::stepFloor,
                                      storage->matrix, scales, loss);
            }
        } else {
            if (task.sparsity())
                std::fill(storage->dense.begin(), storage->dense.end(), 0.0);
            std::vector<double> x(parameters, parameters + n);
            computeJacobianDense(task, x.data(), n, m, workspace, residuals, Jacobi::stepFloor,
                                 storage->dense.data(), scales, loss);
        }
    }

    if (robust) {
        *cost = 0.5 * workspace.loss.cost(residuals, m);
        workspace.loss.reweight(residuals, m);
    } else {
        double s = 0.0;
        for (int32_t i = 0; i < m; ++i)
            s += residuals[i] * residuals[i];
        *cost = 0.5 * s;
    }

    if (gradient && storage) {
        if (storage->sparse)
            gradientSparse(storage->matrix, gradient, n, residuals);
        else
            gradientDense(storage->dense.data(), gradient, m, n, residuals);
    }
    return true;
}

} // namespace Jacobi

} // namespace vdr::KvRegistration
