// The live preview of a multi-row document through its preview buffer, as a
// view drives it: 24 images (8 directions in brackets of 3, EV -2, 0, +2)
// whose work images are 600 x 450, previewed at 1280 x 720 in HDR modes 0
// and 1. Measured: the synchronous first pass of a new request (level 3),
// the time from the request until the displayed preview reached level 0
// (every refinement pass on previewPool, started as the view does after
// each ready call), and how long a cancel takes while a full-size pass is
// in flight. "allThreads" 0 restarts the pools with one worker each.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "BenchMain.h"
#include "color/ColorManagement.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoHdrProperties.h"
#include "registration/ExposureCorrection.h"
#include "registration/GridAlign.h"
#include "render/PreviewBuffer.h"
#include "threading/ThreadPool.h"

namespace {

constexpr int32_t kWorkWidth = 600, kWorkHeight = 450;
constexpr int32_t kPreviewWidth = 1280, kPreviewHeight = 720;
constexpr int kPoolWorkers = 8;

vdr::tFOVSection previewSection(double shift)
{
    vdr::tFOVSection s;
    s.kind = vdr::projectionSpherical;
    s.extent[0] = 0.0 + shift;
    s.extent[1] = 160.0 + shift;
    s.extent[2] = -45.0;
    s.extent[3] = 45.0;
    return s;
}

// The panorama's records the buffer works over.
struct Document {
    vdr::PanoramaOptions options;
    vdr::hdr::PanoHdrProperties stacks;
    bool busy = false;
    vdr::ColorManagement colour;
    vdr::hdr::PostProcessTonemap tonemap{&options.tonemap, &options.hdrMode, &colour.cms};
    vdr::InputImages inputs;
    vdr::InputImages selected;
    vdr::MetadataOrGridAlign grid;
    std::mutex readyMutex;
    std::condition_variable readyChanged;
    int32_t readyCount = 0;
    std::unique_ptr<KvRenderer::PreviewBuffer> buffer;

    explicit Document(int32_t hdrMode)
    {
        options.hdrMode = hdrMode;
        for (int direction = 0; direction < 8; ++direction)
            for (int bracket = 0; bracket < 3; ++bracket) {
                auto* input = new vdr::InputImage();
                input->workImage = std::make_unique<vdr::PanoImage>(kWorkWidth, kWorkHeight, vdr::kPixelRgba8);
                const float gain = std::exp2(2.0f * float(bracket - 1));
                for (int32_t y = 0; y < kWorkHeight; ++y) {
                    uint8_t* row = input->workImage->getRow(y);
                    for (int32_t x = 0; x < kWorkWidth; ++x) {
                        const float v = 0.3f + 0.2f * std::sin(0.03f * float(x + 97 * direction)) *
                                                   std::cos(0.021f * float(y));
                        const auto c = uint8_t(std::fmin(255.0f, 255.0f * v * gain));
                        row[4 * x + 0] = c;
                        row[4 * x + 1] = uint8_t(c * 0.9f);
                        row[4 * x + 2] = uint8_t(c * 0.8f);
                        row[4 * x + 3] = 0;
                    }
                }
                // The stacks are found from the full image's size and geometry.
                input->image = std::make_unique<vdr::PanoImage>(*input->workImage);
                input->geometry.yaw = 20.0 + 40.0 * (direction % 4);
                input->geometry.pitch = direction < 4 ? -20.0 : 20.0;
                input->geometry.fieldOfView = 60.0;
                input->geometry.correction()->exposure = gain;
                input->geometry.correction()->updateLUTs();
                input->selected = true;
                inputs.append(input);
                selected.append(input);
            }
        buffer = std::make_unique<KvRenderer::PreviewBuffer>(options, stacks, busy, tonemap, inputs, selected, grid,
                                                             [this](KvRenderer::previewFinishStatus) {
                                                                 std::lock_guard<std::mutex> lock(readyMutex);
                                                                 ++readyCount;
                                                                 readyChanged.notify_all();
                                                             });
    }
    ~Document()
    {
        buffer->release();
        buffer.reset();
    }

    int32_t request(double shift)
    {
        return buffer->renderNow(2, kPreviewWidth, kPreviewHeight, previewSection(shift), 8, &colour);
    }

    int32_t displayedLevel()
    {
        std::lock_guard<std::mutex> lock(buffer->mutex);
        return buffer->displayedRequest.startLevel;
    }

    // The view's part: after every ready call take the displayed image and
    // ask for the next pass, until the displayed preview is final.
    void refineToEnd()
    {
        while (displayedLevel() > 0) {
            int32_t seen = 0;
            {
                std::lock_guard<std::mutex> lock(readyMutex);
                seen = readyCount;
            }
            buffer->dispatch(false);
            std::unique_lock<std::mutex> lock(readyMutex);
            readyChanged.wait(lock, [&] { return readyCount > seen; });
        }
    }
};

// One worker per pool for the single-thread figures, the usual pools back
// afterwards.
class PoolWorkers {
public:
    explicit PoolWorkers(bool allThreads) : restart(!allThreads)
    {
        if (restart) {
            vdr::stopThreadPools();
            vdr::startThreadPools(1);
        }
    }
    ~PoolWorkers()
    {
        if (restart) {
            vdr::stopThreadPools();
            vdr::startThreadPools(kPoolWorkers);
        }
    }

private:
    bool restart;
};

double millisecondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// args: HDR mode, all threads (0: one).
void BM_FirstPass(benchmark::State& state)
{
    PoolWorkers workers(state.range(1) != 0);
    Document document(int32_t(state.range(0)));
    document.request(0.0);
    double total = 0.0;
    int64_t n = 0;
    bool ok = true;
    for (auto _ : state) {
        // A moved section: what a view asks for while the user pans.
        const auto t0 = std::chrono::steady_clock::now();
        ok = document.request(n % 2 == 0 ? 0.5 : 0.0) == 0 && ok;
        total += millisecondsSince(t0);
        ++n;
    }
    state.counters["firstPass_ms"] = total / double(n);
    state.counters["level"] = document.displayedLevel();
    state.counters["hdrMode"] = document.options.hdrMode;
    state.counters["ok"] = ok ? 1 : 0;
}

// args: HDR mode, all threads (0: one).
void BM_UntilLevelZero(benchmark::State& state)
{
    PoolWorkers workers(state.range(1) != 0);
    Document document(int32_t(state.range(0)));
    document.request(0.0);
    document.refineToEnd();
    double total = 0.0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        document.request(n % 2 == 0 ? 0.5 : 0.0);
        document.refineToEnd();
        total += millisecondsSince(t0);
        ++n;
    }
    state.counters["untilLevel0_ms"] = total / double(n);
    state.counters["hdrMode"] = document.options.hdrMode;
}

// args: all threads (0: one).
void BM_CancelInFlight(benchmark::State& state)
{
    PoolWorkers workers(state.range(0) != 0);
    Document document(0);
    document.request(0.0);
    double total = 0.0;
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        document.request(n % 2 == 0 ? 0.5 : 0.0);
        // Down to the last, full-size pass, which is then cancelled early on.
        while (document.displayedLevel() > 1) {
            document.buffer->dispatch(false);
            vdr::previewPool.waitAll();
        }
        document.buffer->dispatch(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        document.buffer->livePreview.cancel();
        total += millisecondsSince(t0);
        ++n;
    }
    state.counters["cancel_ms"] = total / double(n);
}

BENCHMARK(BM_FirstPass)
    ->ArgNames({"hdrMode", "allThreads"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(6)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UntilLevelZero)
    ->ArgNames({"hdrMode", "allThreads"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelInFlight)->ArgName("allThreads")->Arg(0)->Arg(1)->Iterations(6)->UseRealTime()->Unit(
    benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-livepreview/");
}
