// The demo project (eight aligned 400 x 300 views in one row) opened
// through the main window's loadProject: the reader, the image loads and
// the first paint of its new document window; and that document saved
// again through saveProject. Offscreen, over a fresh user's folders;
// repetitions report the median in milliseconds.

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include "ProgramBench.h"
#include "panorama/PanoramaBase.h"
#include "support/DemoProject.h"
#include "ui/MDIChildWin.h"

namespace {

using Clock = std::chrono::steady_clock;

vdr::KorvaneQT* mainWindow = nullptr;
std::wstring project;

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

vdr::MDIChildWin* openProject()
{
    mainWindow->loadProject(project, false, false);
    QCoreApplication::processEvents();
    return mainWindow->currentDocumentWindow();
}

// The loaded window goes, and the empty one the program keeps stays.
void closeWindow(vdr::MDIChildWin* window)
{
    mainWindow->closing = true;
    delete window;
    mainWindow->closing = false;
    QCoreApplication::processEvents();
}

void BM_OpenDemoProject(benchmark::State& state)
{
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        vdr::MDIChildWin* window = openProject();
        const Clock::time_point end = Clock::now();
        if (!window || !window->panorama() || window->panorama()->images.size() != 8) {
            state.SkipWithError("the demo project did not open");
            return;
        }
        state.SetIterationTime(seconds(begin, end));
        closeWindow(window);
    }
}
BENCHMARK(BM_OpenDemoProject)->UseManualTime()->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond);

void BM_SaveDemoProject(benchmark::State& state)
{
    vdr::MDIChildWin* window = openProject();
    if (!window || !window->panorama() || window->panorama()->images.size() != 8) {
        state.SkipWithError("the demo project did not open");
        return;
    }
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        const bool saved = mainWindow->saveProject(window);
        const Clock::time_point end = Clock::now();
        if (!saved) {
            state.SkipWithError("the demo project was not saved");
            break;
        }
        state.SetIterationTime(seconds(begin, end));
    }
    closeWindow(window);
}
BENCHMARK(BM_SaveDemoProject)->UseManualTime()->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runProgramBenchmarks(
        "korvane-bench-projectwindow", argc, argv,
        [](vdr::PanoApplication& app) {
            mainWindow = &korvane::bench::startProgram(app, 8);
            const QString folder = QDir::tempPath() + QStringLiteral("/demo/");
            QDir().mkpath(folder);
            project = korvane::test::writeDemoProject(folder.toStdWString());
        },
        [] { vdr::appShutdown(); });
}
