// Overhead of ThreadPool::loop: a loop call over a few indices with an empty
// body (the fixed cost of admission, queuing, waking and waiting) and long
// loops (the cost per index), on pools of 1 and 8 workers.

#include <benchmark/benchmark.h>

#include "threading/ThreadPool.h"

namespace {

vdr::ThreadPool* poolOf(int workers)
{
    static vdr::ThreadPool one;
    static vdr::ThreadPool eight;
    vdr::ThreadPool& pool = workers == 1 ? one : eight;
    pool.start(workers, vdr::nextWorkerSlot.load(), false);
    return &pool;
}

// Arguments: workers, strategy, indices, maxTasks.
void BM_LoopEmptyBody(benchmark::State& state)
{
    vdr::ThreadPool* pool = poolOf(int(state.range(0)));
    const auto strategy = vdr::tLoopStrategy(state.range(1));
    const int n = int(state.range(2));
    const int maxTasks = int(state.range(3));
    for (auto _ : state) {
        pool->loop(0, n, [](int i) { benchmark::DoNotOptimize(i); }, strategy, nullptr, maxTasks, 0, 0);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The same on mainPool from the controlling thread with a progress function:
// every index is counted and the waiting thread reports.
void BM_MainPoolLoopWithProgress(benchmark::State& state)
{
    const int n = int(state.range(0));
    double last = 0;
    for (auto _ : state) {
        vdr::mainPool.loop(0, n, [](int i) { benchmark::DoNotOptimize(i); }, vdr::LoopChunked,
                           [&](double f) { last = f; }, 0, 0, 0);
    }
    benchmark::DoNotOptimize(last);
    state.SetItemsProcessed(state.iterations() * n);
}

void loopArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"workers", "strategy", "n", "maxTasks"});
    for (int workers : {1, 8}) {
        b->Args({workers, 0, 8, 0});         // fixed cost of a pooled loop
        b->Args({workers, 0, 1 << 16, 0});   // cost per index, chunked
        b->Args({workers, 1, 1 << 16, 0});   // cost per index, interleaved
        b->Args({workers, 2, 1024, 0});      // one task per index
    }
    b->Args({8, 0, 1 << 16, 1});             // inline: maxTasks 1
    b->UseRealTime();
}

BENCHMARK(BM_LoopEmptyBody)->Apply(loopArguments);
BENCHMARK(BM_MainPoolLoopWithProgress)->Arg(8)->Arg(1 << 16)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    vdr::startThreadPools(8);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vdr::stopThreadPools();
    return 0;
}
