// setProgress on the GUI thread with the progress window open over the main
// window: an unchanged pair (the bar left alone) and a pair that changes on
// every call. Both process events on every third call.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDialog>

#include "FreshUserFolders.h"
#include "app/AppStartup.h"
#include "app/PanoApplication.h"
#include "ui/KorvaneQT.h"
#include "ui/ModalRun.h"
#include "ui/MyMDIArea.h"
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
    const korvane::bench::FreshUserFolders user("korvane-bench-progress");
    if (!user.ready())
        return 1;
    vdr::setModalRunner([](QDialog&) { return int(QDialog::Rejected); });

    vdr::appPrepare();
    int status = 0;
    {
        vdr::PanoApplication app(argc, argv);
        vdr::KorvaneQT& window = vdr::appStartup(app, 8);
        vdr::postStartupContinuation(window);
        while (window.startPending || window.mdiArea->subWindowList().isEmpty())
            QCoreApplication::processEvents();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            status = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        vdr::appShutdown();
    }
    return status;
}
