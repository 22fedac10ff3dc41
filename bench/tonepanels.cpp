// One slider step of the post-processing and the HDR tool panels as the user
// drags: the value stored, the output post-processor rebuilt and the
// thumbnails refreshed synchronously (event 1711), with no timer between
// steps. The document is a multi-row panorama of 24 images of 512 x 384
// pixels in the running program's main window, offscreen; the step runs in
// HDR mode 0 (colour adjustment only) and 2 (full tone mapping).

#include <memory>

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "ProgramBench.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "support/DocumentFixtures.h"
#include "ui/MDIChildWin.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxHDR.h"
#include "ui/tools/ToolboxPostProcessing.h"
#include "ui/widgets/DoubleClickSlider.h"
#include "ui/widgets/DoubleSliderSpinBox.h"

namespace {

vdr::KorvaneQT* program = nullptr;
vdr::MDIChildWin* document = nullptr;

void openDocument()
{
    document = new vdr::MDIChildWin(program->mdiArea, L"Tonwerte", vdr::kPanoramaMultiRow);
    korvane::test::addTestImages(*document->panorama(), 24, 512, 384);
    document->document()->state.stage = 12;
    document->show();
    program->setCurrentDocumentWindowForTest(document);
    QCoreApplication::processEvents();
}

// Alternates the slider between two positions, one step each iteration.
void dragSteps(benchmark::State& state, vdr::DoubleSliderSpinBox* slider)
{
    document->document()->options.hdrMode = int32_t(state.range(0));
    int position = 10;
    for (auto _ : state) {
        position = position == 10 ? 11 : 10;
        slider->slider->setValue(position);
    }
    state.counters["mode"] = double(state.range(0));
}

void BM_PostProcessingSliderStep(benchmark::State& state)
{
    vdr::ToolboxPostProcessing panel(vdr::toolWindow);
    dragSteps(state, panel.ui.hdrExposureSlider);
}
BENCHMARK(BM_PostProcessingSliderStep)->ArgName("hdrMode")->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_HdrSliderStep(benchmark::State& state)
{
    vdr::ToolboxHDR panel(vdr::toolWindow);
    dragSteps(state, panel.ui.ppContrastSlider);
}
BENCHMARK(BM_HdrSliderStep)->ArgName("hdrMode")->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runProgramBenchmarks(
        "korvane-bench-tonepanels", argc, argv,
        [](vdr::PanoApplication& application) {
            program = &korvane::bench::startProgram(application, 8);
            openDocument();
        },
        [] {
            program->setCurrentDocumentWindowForTest(nullptr);
            delete document;
            vdr::appShutdown();
        });
}
