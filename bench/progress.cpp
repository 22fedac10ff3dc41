// setProgress on the GUI thread with the progress window open over the main
// window: an unchanged pair (the bar left alone) and a pair that changes on
// every call. Both process events on every third call.

#include <benchmark/benchmark.h>

#include "ProgramBench.h"
#include "ui/ProgressDialog.h"

namespace {

void BM_SetProgressUnchangedPair(benchmark::State& state)
{
    beginProgress(1, nullptr);
    setProgress(500, 1000);
    for (auto _ : state)
        setProgress(500, 1000);
    state.SetItemsProcessed(state.iterations());
    endProgress();
}
BENCHMARK(BM_SetProgressUnchangedPair);

void BM_SetProgressChangingPair(benchmark::State& state)
{
    beginProgress(1, nullptr);
    int value = 0;
    for (auto _ : state) {
        setProgress(value, 100000);
        value = value == 100000 ? 0 : value + 1;
    }
    state.SetItemsProcessed(state.iterations());
    endProgress();
}
BENCHMARK(BM_SetProgressChangingPair);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runProgramBenchmarks(
        "korvane-bench-progress", argc, argv,
        [](vdr::PanoApplication& app) { korvane::bench::startProgram(app, 8); }, [] { vdr::appShutdown(); });
}
