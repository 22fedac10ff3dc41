// The program's start-up until the start-up continuation (event 1713) has
// been handled, and its shutdown, each timed alone over a fresh user's
// folders, offscreen. The project-type dialog answers at once; repetitions
// report the median.

#include <chrono>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDialog>

#include "FreshUserFolders.h"
#include "app/AppStartup.h"
#include "app/PanoApplication.h"
#include "ui/KorvaneQT.h"
#include "ui/ModalRun.h"
#include "ui/MyMDIArea.h"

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
    vdr::KorvaneQT& window = vdr::appStartup(*application, 8);
    vdr::postStartupContinuation(window);
    while (window.startPending || window.mdiArea->subWindowList().isEmpty())
        QCoreApplication::processEvents();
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
    const korvane::bench::FreshUserFolders user("korvane-bench-startup");
    if (!user.ready())
        return 1;
    vdr::setModalRunner([](QDialog&) { return int(QDialog::Rejected); });

    vdr::appPrepare();
    int status = 0;
    {
        vdr::PanoApplication app(argc, argv);
        application = &app;
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            status = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return status;
}
