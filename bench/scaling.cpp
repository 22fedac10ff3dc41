// Area downscale of a 40-megapixel RGBA 8-bit stream image to half width and
// height (stream into stream, 8 pool workers), and a quarter turn of a stream
// image twice the memory budget (its blocks go through the swap files), and
// the free rotation of a 6000 x 4000 in-memory image by 10 degrees, split into
// its resampling (GUI thread) and its row copy (pool); and the binomial
// smoothing of a 40-megapixel RGBA 8-bit stream image in place, by the
// two-pass filter (pool) and the single-sweep one (calling thread), as the
// developer console runs them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "color/InternalCMS.h"
#include "image/GaussFilter.h"
#include "image/ImageScalingEntries.h"
#include "image/ImageScalingRotation.h"
#include "image/ImageSystem.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "platform/CpuFeatures.h"
#include "platform/FileSystem.h"
#include "threading/ThreadPool.h"

#include "BenchMain.h"

namespace {

using KvRenderer::StreamImage;

void fill(StreamImage& image)
{
    const size_t n = size_t(image.width) * 4;
    vdr::mainPool.loop(
        0, image.height,
        [&](int r) {
            uint8_t* p = image.lockRow(r, false, vdr::ThreadPool::currentWorkerSlot());
            for (size_t i = 0; i < n; ++i)
                p[i] = uint8_t((i * 7 + size_t(r) * 13) & 0xFF);
            for (size_t i = 3; i < n; i += 4)
                p[i] = 0;
            image.unlockRow(r);
        },
        vdr::LoopChunked, nullptr, 0, 0, 0);
}

void BM_AreaDownscale40MpHalf(benchmark::State& state)
{
    constexpr int32_t W = 7744, H = 5168; // 40.0 megapixels
    StreamImage source(W, H, vdr::kPixelRgba8, false, 0);
    fill(source);
    StreamImage target(W / 2, H / 2, vdr::kPixelRgba8, false, 0);
    for (auto _ : state) {
        const bool ok = vdr::tImageScale::downscaleStreamToStream(&source, &target, vdr::globalCMS(), nullptr, nullptr);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["Mpx/s"] = benchmark::Counter(double(W) * H * 1e-6 * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_QuarterTurnTwiceTheBudget(benchmark::State& state)
{
    constexpr int64_t kBudget = 64LL << 20;
    constexpr int32_t W = 4096, H = 8192; // RGBA 8-bit: 128 MiB
    vdr::testing::setStreamImageBlockLimit(4u << 20);
    StreamImage image(W, H, vdr::kPixelRgba8, false, 0);
    vdr::testing::setMemoryBudgetOverride(kBudget);
    vdr::updateMemoryBudget();
    fill(image);
    for (auto _ : state) {
        const bool ok = vdr::quarterRotate(image, 90, nullptr);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["MiB"] = double(int64_t(W) * H * 4 >> 20);
    vdr::testing::setStreamImageBlockLimit(0);
    vdr::testing::setMemoryBudgetOverride(0);
    vdr::updateMemoryBudget();
}

void fill(vdr::PanoImage& image)
{
    const size_t n = size_t(image.width) * size_t(image.bytesPerPixel);
    for (int32_t r = 0; r < image.height; ++r) {
        uint8_t* p = image.getRow(r);
        for (size_t i = 0; i < n; ++i)
            p[i] = uint8_t((i * 7 + size_t(r) * 13) & 0x3F);
    }
}

// Arguments: pixel type, crop flag.
void BM_RotateBy10Resample(benchmark::State& state)
{
    vdr::PanoImage image(6000, 4000, uint32_t(state.range(0)));
    fill(image);
    for (auto _ : state) {
        std::unique_ptr<vdr::PanoImage> turned =
            image.createRotatedCopy(state.range(1) != 0, 10 * 0.017453292519943295, {});
        benchmark::DoNotOptimize(turned.get());
    }
}

void BM_RotateBy10RowCopy(benchmark::State& state)
{
    vdr::PanoImage image(6000, 4000, uint32_t(state.range(0)));
    fill(image);
    std::unique_ptr<vdr::PanoImage> turned = image.createRotatedCopy(state.range(1) != 0, 10 * 0.017453292519943295, {});
    for (auto _ : state) {
        state.PauseTiming();
        vdr::PanoImage target(6000, 4000, image.pixelType);
        state.ResumeTiming();
        vdr::tImageScale::resizeCopy<vdr::PanoImage>(turned.get(), &target);
        benchmark::DoNotOptimize(target.getRow(0));
    }
    state.counters["width"] = turned->width;
    state.counters["height"] = turned->height;
}

// Argument 0: the two-pass filter, 1: the single sweep.
void BM_GaussSmoothing40Mp(benchmark::State& state)
{
    constexpr int32_t W = 7744, H = 5168;
    StreamImage image(W, H, vdr::kPixelRgba8, false, 0);
    fill(image);
    const bool twoPass = state.range(0) == 0;
    for (auto _ : state) {
        if (twoPass)
            vdr::gaussFilter(image, vdr::trect {0, 0, W, H}, true);
        else
            vdr::gaussFilterSmall(image, vdr::trect {0, 0, W, H}, true);
    }
    state.SetLabel(twoPass ? "gauss_2P" : "gauss_SM");
    state.counters["Mpx/s"] = benchmark::Counter(double(W) * H * 1e-6 * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AreaDownscale40MpHalf)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterTurnTwiceTheBudget)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GaussSmoothing40Mp)->Arg(0)->Arg(1)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateBy10Resample)
    ->ArgsProduct({{vdr::kPixelRgba8, vdr::kPixelRgbaFloat}, {0, 1}})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateBy10RowCopy)
    ->ArgsProduct({{vdr::kPixelRgba8, vdr::kPixelRgbaFloat}, {0, 1}})
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-scaling-swap/");
}
