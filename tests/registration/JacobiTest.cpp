#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "registration/Jacobi.h"
#include "registration/NormalEquations.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace jacobitest {

namespace {

using namespace vdr::KvRegistration;

// Residual k depends on parameters k mod n and (k + 1) mod n:
// r_k = x_p^2 x_q + sin(x_q) + k, so the Jacobian is known in closed form.
class AnalyticTask : public MinimizeTask {
public:
    AnalyticTask(int n, int m, bool sparse)
    {
        parameters.resize(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j)
            parameters[static_cast<size_t>(j)] = 0.3 + 0.25 * j;
        residualCount = m;
        if (sparse)
            buildSparsity();
        else
            nonZeroCount_ = n * m;
    }
    int p(int k) const { return k % parameterCount(); }
    int q(int k) const { return (k + 1) % parameterCount(); }
    int32_t residualStructure(std::vector<std::pair<int32_t, int32_t>>& runs, int32_t j, int32_t* counter) override
    {
        runs.clear();
        for (int k = 0; k < residualCount; ++k)
            if (p(k) == j || q(k) == j) {
                runs.emplace_back(k, 1);
                ++*counter;
            }
        return static_cast<int32_t>(runs.size());
    }
    void evaluate(const double* x, double* r, int32_t, int32_t column, const int32_t* runs) override
    {
        auto one = [&](int k) { r[k] = x[p(k)] * x[p(k)] * x[q(k)] + std::sin(x[q(k)]) + k; };
        if (column < 0 || !runs)
            for (int k = 0; k < residualCount; ++k)
                one(k);
        else
            forEachRunRow(runs, one);
    }
    double derivative(int k, int j) const
    {
        const double xp = parameters[static_cast<size_t>(p(k))];
        const double xq = parameters[static_cast<size_t>(q(k))];
        double d = 0.0;
        if (p(k) == j)
            d += 2.0 * xp * xq;
        if (q(k) == j)
            d += xp * xp + std::cos(xq);
        return d;
    }
};

std::vector<double> denseOf(const JacobianStorage& s)
{
    if (!s.sparse)
        return s.dense;
    std::vector<double> d(static_cast<size_t>(s.m) * static_cast<size_t>(s.n), 0.0);
    for (int j = 0; j < s.n; ++j)
        for (int p = s.matrix.columnStart[static_cast<size_t>(j)]; p < s.matrix.columnStart[static_cast<size_t>(j) + 1]; ++p)
            d[static_cast<size_t>(s.matrix.rowIndex[static_cast<size_t>(p)]) * static_cast<size_t>(s.n) +
              static_cast<size_t>(j)] = s.matrix.values[static_cast<size_t>(p)];
    return d;
}

struct JacobianRun {
    std::vector<double> jacobian, residuals, gradient, scales;
    double cost = 0.0;
};

JacobianRun run(AnalyticTask& task, bool parallel, int maxTasks, bool robust = false, double delta = 1.0)
{
    JacobiWorkspace ws(task);
    ws.maxTasks = maxTasks;
    ws.loss.delta = delta;
    ws.loss.deltaSquared = delta * delta;
    JacobianRun out;
    ws.columnScales = &out.scales;
    JacobianStorage storage;
    storage.prepare(task, false);
    out.residuals.resize(static_cast<size_t>(task.residualCount));
    out.gradient.resize(task.parameters.size());
    EXPECT_TRUE(Jacobi::evaluateTask(ws, task.parameters.data(), out.residuals.data(), out.gradient.data(), &storage,
                                     &out.cost, true, robust, parallel));
    out.jacobian = denseOf(storage);
    return out;
}

TEST(Jacobi, MatchesClosedFormDenseAndSparse)
{
    for (bool sparse : {false, true}) {
        AnalyticTask task(7, 12, sparse);
        const JacobianRun r = run(task, true, 0);
        for (int k = 0; k < 12; ++k)
            for (int j = 0; j < 7; ++j) {
                const double expected = task.derivative(k, j);
                EXPECT_NEAR(r.jacobian[static_cast<size_t>(k * 7 + j)], expected, 1e-5 * (1.0 + std::fabs(expected)))
                    << (sparse ? "sparse" : "dense") << " residual " << k << " parameter " << j;
            }
        // Gradient J^T r with the base residuals.
        for (int j = 0; j < 7; ++j) {
            double g = 0.0;
            for (int k = 0; k < 12; ++k)
                g += r.jacobian[static_cast<size_t>(k * 7 + j)] * r.residuals[static_cast<size_t>(k)];
            EXPECT_NEAR(r.gradient[static_cast<size_t>(j)], g, 1e-9 * (1.0 + std::fabs(g))) << j;
        }
    }
}

TEST(Jacobi, ParallelEqualsSerialAndAnyTaskCount)
{
    AnalyticTask task(9, 30, true);
    const JacobianRun serial = run(task, false, 0);
    for (int tasks : {0, 1, 2, 8}) {
        const JacobianRun parallel = run(task, true, tasks);
        EXPECT_EQ(parallel.jacobian, serial.jacobian) << tasks << " tasks";
        EXPECT_EQ(parallel.scales, serial.scales) << tasks << " tasks";
        EXPECT_EQ(parallel.gradient, serial.gradient) << tasks << " tasks";
        EXPECT_EQ(parallel.cost, serial.cost);
    }
}

// Residual k depends on one block parameter 1 + (k / 40) mod (n - 1) and on
// parameter 0, which touches every residual (as a lens parameter does): the
// parallel loop cuts that column, and the long block columns, into pieces.
class SharedParameterTask : public MinimizeTask {
public:
    SharedParameterTask(int n, int m)
    {
        parameters.resize(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j)
            parameters[static_cast<size_t>(j)] = 0.7 + 0.125 * j;
        residualCount = m;
        buildSparsity();
    }
    int block(int k) const { return 1 + (k / 40) % (parameterCount() - 1); }
    int32_t residualStructure(std::vector<std::pair<int32_t, int32_t>>& runs, int32_t j, int32_t* counter) override
    {
        runs.clear();
        if (j == 0) {
            runs.emplace_back(0, residualCount);
            *counter += residualCount;
        } else {
            for (int k = 0; k < residualCount; k += 40)
                if (block(k) == j) {
                    const int length = std::min(40, residualCount - k);
                    runs.emplace_back(k, length);
                    *counter += length;
                }
        }
        return static_cast<int32_t>(runs.size());
    }
    void evaluate(const double* x, double* r, int32_t, int32_t column, const int32_t* runs) override
    {
        auto one = [&](int k) {
            const double a = x[block(k)];
            r[k] = x[0] * a * a + std::sin(a + 0.001 * k) + 0.01 * k;
        };
        if (column < 0 || !runs)
            for (int k = 0; k < residualCount; ++k)
                one(k);
        else
            forEachRunRow(runs, one);
    }
};

TEST(Jacobi, CutColumnsEqualSerialBitForBit)
{
    for (bool robust : {false, true}) {
        SCOPED_TRACE(robust ? "robust" : "plain");
        SharedParameterTask task(9, 5003);
        auto evaluate = [&](bool parallel, int maxTasks) {
            JacobiWorkspace ws(task);
            ws.maxTasks = maxTasks;
            ws.loss.delta = 20.0;
            ws.loss.deltaSquared = 400.0;
            JacobianRun out;
            ws.columnScales = &out.scales;
            JacobianStorage storage;
            storage.prepare(task, false);
            out.residuals.resize(static_cast<size_t>(task.residualCount));
            out.gradient.resize(task.parameters.size());
            EXPECT_TRUE(Jacobi::evaluateTask(ws, task.parameters.data(), out.residuals.data(), out.gradient.data(),
                                             &storage, &out.cost, true, robust, parallel));
            out.jacobian = storage.matrix.values;
            return out;
        };
        const JacobianRun serial = evaluate(false, 0);
        ASSERT_EQ(serial.jacobian.size(), 2u * 5003u);
        for (int tasks : {0, 1, 2, 3, 8}) {
            const JacobianRun parallel = evaluate(true, tasks);
            EXPECT_EQ(parallel.jacobian, serial.jacobian) << tasks << " tasks";
            EXPECT_EQ(parallel.scales, serial.scales) << tasks << " tasks";
            EXPECT_EQ(parallel.gradient, serial.gradient) << tasks << " tasks";
            EXPECT_EQ(parallel.residuals, serial.residuals) << tasks << " tasks";
            EXPECT_EQ(parallel.cost, serial.cost) << tasks << " tasks";
        }
    }
}

// Records the perturbed value of every column (serial use only).
class StepRecorder : public MinimizeTask {
public:
    explicit StepRecorder(std::vector<double> x)
    {
        parameters = std::move(x);
        residualCount = 1;
        nonZeroCount_ = parameterCount();
    }
    void evaluate(const double* x, double* r, int32_t, int32_t column, const int32_t*) override
    {
        r[0] = 8.0 + x[0];
        if (column >= 0)
            perturbed.push_back(x[column]);
    }
    std::vector<double> perturbed;
};

TEST(Jacobi, StepFloorAndRelativeStep)
{
    StepRecorder task({0.0, 1000.0});
    JacobiWorkspace ws(task);
    JacobianStorage storage;
    storage.prepare(task, false);
    double r = 0.0, cost = 0.0;
    std::vector<double> g(2);
    Jacobi::evaluateTask(ws, task.parameters.data(), &r, g.data(), &storage, &cost, false, false, false);
    ASSERT_EQ(task.perturbed.size(), 2u);
    EXPECT_EQ(task.perturbed[0], 1.4901161193847656e-8);
    EXPECT_EQ(task.perturbed[1], 1000.0 + 1000.0 * 1e-6);
    EXPECT_EQ(task.parameters[1], 1000.0) << "the perturbation is undone exactly";
}

TEST(Jacobi, HuberWeightAndCost)
{
    StepRecorder task({0.0});
    JacobiWorkspace ws(task);
    ws.loss.delta = 2.0;
    ws.loss.deltaSquared = 4.0;
    std::vector<double> scales;
    ws.columnScales = &scales;
    JacobianStorage storage;
    storage.prepare(task, false);
    double r = 0.0, cost = 0.0, g = 0.0;
    Jacobi::evaluateTask(ws, task.parameters.data(), &r, &g, &storage, &cost, true, true, false);
    EXPECT_DOUBLE_EQ(cost, 14.0) << "0.5 * (2 * 2 * 8 - 4)";
    EXPECT_DOUBLE_EQ(r, 4.0) << "residual 8 reweighted by 0.5";
    EXPECT_NEAR(storage.dense[0], 0.5, 1e-7) << "Jacobian row weighted by 0.5";
    EXPECT_NEAR(g, 2.0, 1e-6);
    EXPECT_NEAR(scales[0], 1.0 / 1.5, 1e-7);
    HuberLoss loss{2.0, 4.0};
    const double small[] = {1.5};
    EXPECT_DOUBLE_EQ(loss.cost(small, 1), 2.25);
    EXPECT_EQ(loss.weight(1.5), 1.0);
}

// A parameter that influences nothing.
class EmptyColumnTask : public AnalyticTask {
public:
    EmptyColumnTask() : AnalyticTask(6, 10, false)
    {
        buildSparsity();
    }
    int32_t residualStructure(std::vector<std::pair<int32_t, int32_t>>& runs, int32_t j, int32_t* counter) override
    {
        if (j == 5) {
            runs.clear();
            return 0;
        }
        return AnalyticTask::residualStructure(runs, j, counter);
    }
};

TEST(Jacobi, EmptyRunListGivesEmptyColumnAndUnitScale)
{
    EmptyColumnTask task;
    JacobiWorkspace ws(task);
    std::vector<double> scales;
    ws.columnScales = &scales;
    JacobianStorage storage;
    storage.prepare(task, false);
    std::vector<double> r(10), g(6);
    double cost = 0.0;
    Jacobi::evaluateTask(ws, task.parameters.data(), r.data(), g.data(), &storage, &cost, true, false, true);
    EXPECT_EQ(storage.matrix.columnStart[5], storage.matrix.columnStart[6]);
    EXPECT_EQ(scales[5], 1.0);
    EXPECT_EQ(g[5], 0.0);
}

TEST(Jacobi, WithoutStorageOnlyEvaluates)
{
    AnalyticTask task(6, 8, true);
    JacobiWorkspace ws(task);
    int counter = 0;
    ws.evaluationCounter = &counter;
    std::vector<double> r(8), g(6, 42.0);
    double cost = 0.0;
    Jacobi::evaluateTask(ws, task.parameters.data(), r.data(), g.data(), nullptr, &cost, false, false, true);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(g, std::vector<double>(6, 42.0));
    double expected = 0.0;
    for (double v : r)
        expected += v * v;
    EXPECT_DOUBLE_EQ(cost, 0.5 * expected);
}

} // namespace

} // namespace jacobitest
