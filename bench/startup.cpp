// The program's start-up until the start-up continuation (event 1713) has
// been handled, and its shutdown, each timed alone over a fresh user's
// folders, offscreen. The project-type dialog answers at once; repetitions
// report the median.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDialog>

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
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "korvane-bench-startup-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return 1;
    const fs::path root(pattern);
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const fs::path folder = root / variable;
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_all);
        ::setenv(variable, folder.c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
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
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
