// The program's start-up until the start-up continuation (event 1713) has
// been handled, and its shutdown, each timed alone over a fresh user's
// folders, offscreen. The project-type dialog answers at once; repetitions
// report the median.

#include <chrono>

#include <benchmark/benchmark.h>

#include "ProgramBench.h"
#include "app/AppStartup.h"

namespace {

using Clock = std::chrono::steady_clock;

vdr::PanoApplication* application = nullptr;

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Start-up, the continuation delivered, shutdown; the two spans.
void startAndStop(double& startup, double& shutdown)
{
    const Clock::time_point begin = Clock::now();
    korvane::bench::startProgram(*application, 8);
    const Clock::time_point started = Clock::now();
    vdr::appShutdown();
    const Clock::time_point stopped = Clock::now();
    startup = seconds(begin, started);
    shutdown = seconds(started, stopped);
}

void BM_AppStartupUntilContinuation(benchmark::State& state)
{
    for (auto _ : state) {
        double startup = 0, shutdown = 0;
        startAndStop(startup, shutdown);
        state.SetIterationTime(startup);
    }
}
BENCHMARK(BM_AppStartupUntilContinuation)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->Unit(benchmark::kMillisecond);

void BM_AppShutdown(benchmark::State& state)
{
    for (auto _ : state) {
        double startup = 0, shutdown = 0;
        startAndStop(startup, shutdown);
        state.SetIterationTime(shutdown);
    }
}
BENCHMARK(BM_AppShutdown)->UseManualTime()->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runProgramBenchmarks(
        "korvane-bench-startup", argc, argv, [](vdr::PanoApplication& app) { application = &app; }, {});
}
