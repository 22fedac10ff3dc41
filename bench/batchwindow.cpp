// The batch window's own cost per job: a run over 20 queued projects whose
// render function answers at once, so what is timed is the window's event
// processing, log lines and table updates. Offscreen, over a fresh user's
// folders; repetitions report the median per job in milliseconds.

#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QAction>
#include <QDir>
#include <QTextBrowser>

#include "ProgramBench.h"
#include "io/ProjectDocument.h"
#include "io/ProjectWriter.h"
#include "panorama/PanoramaBase.h"
#include "ui/batch/BatchJobTable.h"
#include "ui/dialogs/BatchRenderDialog.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kJobs = 20;
std::vector<std::wstring> projects;

void BM_BatchWindowRunPerJob(benchmark::State& state)
{
    vdr::BatchRenderDialog window(nullptr);
    for (const std::wstring& p : projects)
        if (window.addProject(p) != 0) {
            state.SkipWithError("a project was not queued");
            return;
        }
    window.renderJob = [](vdr::BatchRenderEntry&, int& stages, double&, double&, double&, double&, bool) {
        for (int s = 0; s < stages; ++s)
            for (double f = 0.0; f <= 1.0; f += 0.25)
                vdr::uiProgressFraction(f);
        return vdr::tRenderError::noError;
    };
    window.resize(1200, 860);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        for (vdr::BatchRenderEntry& job : window.jobModel()->jobs)
            job.result = vdr::JobResult::notStarted;
        const Clock::time_point begin = Clock::now();
        window.on_actionRun_triggered();
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count() / kJobs);
    }
}
BENCHMARK(BM_BatchWindowRunPerJob)->UseManualTime()->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runProgramBenchmarks(
        "korvane-bench-batchwindow", argc, argv,
        [](vdr::PanoApplication& app) {
            korvane::bench::startProgram(app, 2);
            const QString folder = QDir::tempPath() + QStringLiteral("/batch/");
            QDir().mkpath(folder);
            for (int k = 0; k < kJobs; ++k) {
                vdr::ProjectDocument doc(L"job", 0, vdr::kPanoramaSingleRow, nullptr);
                doc.state.stage = 11;
                const std::wstring path = folder.toStdWString() + L"job" + std::to_wstring(k) + L".krv";
                doc.outputSettings.imagePath = path + L".jpg";
                if (vdr::saveProject(path, &doc))
                    projects.push_back(path);
            }
        },
        [] { vdr::appShutdown(); });
}
