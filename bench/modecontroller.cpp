// Entering a tool and leaving it again on a single-row document of 200
// images at stage 10 (small work images in memory, every pair prepared and
// blended, three inserted graphics): the alignment tool (3), the graphics
// tool (8) and the blending tool (11), each with the snapshot it captures on
// the way in and empties on the way out. The second benchmark times the
// snapshot alone: a capture and a Reset.

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchMain.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaSingleRow.h"
#include "render/blend/InsertedGraphics.h"
#include "support/DocumentFixtures.h"

namespace {

constexpr int32_t kImages = 200;

std::unique_ptr<vdr::ProjectDocument> singleRowDocument()
{
    auto doc = std::make_unique<vdr::ProjectDocument>(L"bench", 0, vdr::kPanoramaSingleRow, nullptr);
    auto& panorama = static_cast<vdr::singlerow::PanoramaSingleRow&>(*doc->panorama);
    korvane::test::addTestImages(panorama, kImages, 48, 32);
    korvane::test::addTestPairs(panorama, 16);
    for (int k = 0; k < 3; ++k) {
        auto item = std::make_unique<vdr::InsertedGraphic>();
        item->image = new vdr::InputImage(korvane::test::greyImage(64, 64, uint8_t(50 * k)));
        item->image->addReference();
        item->fileName = L"logo.png";
        panorama.graphics->items.push_back(std::move(item));
    }
    doc->state.stage = 10;
    return doc;
}

void BM_EnterAndLeaveTool(benchmark::State& state)
{
    const auto mode = int32_t(state.range(0));
    auto doc = singleRowDocument();
    vdr::DocumentModeController& controller = *doc->modeController;
    for (auto _ : state) {
        if (!controller.enterMode(mode, kImages / 2)) {
            state.SkipWithError("the tool was refused");
            break;
        }
        controller.enterMode(vdr::ToolMode::None, 0);
    }
}
BENCHMARK(BM_EnterAndLeaveTool)
    ->Arg(vdr::ToolMode::Alignment)
    ->Arg(vdr::ToolMode::Graphics)
    ->Arg(vdr::ToolMode::Blending)
    ->Unit(benchmark::kMicrosecond);

void BM_CaptureAndRestoreSnapshot(benchmark::State& state)
{
    const auto mode = int32_t(state.range(0));
    auto doc = singleRowDocument();
    vdr::DocumentModeController& controller = *doc->modeController;
    controller.mode = mode;
    controller.currentIndex = kImages / 2;
    for (auto _ : state) {
        controller.snapshot.capture(mode);
        controller.snapshot.restore();
    }
}
BENCHMARK(BM_CaptureAndRestoreSnapshot)
    ->Arg(vdr::ToolMode::Alignment)
    ->Arg(vdr::ToolMode::Graphics)
    ->Arg(vdr::ToolMode::Blending)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"korvane-bench-modecontroller-swap/");
}
