// Megapixels per second of the render-in kernels over pre-mapped rows: the
// RGBA8-destination kernels on one thread (RGBA8 and half sources sampled
// bilinear and Lanczos3, corrected with vignetting off and on, weight modes
// 0 and 1), and the stripe kernels of the fusion and HDR blending into
// float, half and 15-bit stream destinations with mask and layers (render
// type 0, and 1 for the 15-bit ones; weight modes 0 to 3, RGBA8 and half
// sources, one thread and the main pool, F16C on and forced off).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "BenchMain.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "interpolation/RenderImage.h"
#include "image/StreamImage.h"
#include "panorama/InputImage.h"
#include "platform/CpuFeatures.h"
#include "threading/ThreadPool.h"
#include "render/MappedPoint.h"
#include "render/renderin/RenderPath.h"

namespace {

constexpr int kSize = 512;
constexpr int kRows = 16;

std::unique_ptr<vdr::PanoImage> makeImage(uint32_t type)
{
    auto img = std::make_unique<vdr::PanoImage>(kSize, kSize, type);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int y = 0; y < kSize; ++y) {
        uint8_t* row = img->getRow(y);
        for (int x = 0; x < kSize; ++x) {
            if (type == vdr::kPixelRgba8) {
                for (int c = 0; c < 3; ++c)
                    row[4 * x + c] = uint8_t(rng());
                row[4 * x + 3] = 0;
            } else {
                vdr::half* p = reinterpret_cast<vdr::half*>(row + 8 * x);
                for (int c = 0; c < 3; ++c)
                    p[c] = vdr::floatToHalf(u(rng));
                p[3] = vdr::kHalfOne;
            }
        }
    }
    return img;
}

// args: source type (0 RGBA8, 1 half), interpolation mode, vignetting, weight mode.
void BM_RenderInRgba8(benchmark::State& state)
{
    const uint32_t sourceType = state.range(0) ? vdr::kPixelRgbaHalf : vdr::kPixelRgba8;
    const auto mode = vdr::tInterpolationMode(state.range(1));
    const bool vignetting = state.range(2) != 0;
    const int32_t weightMode = int32_t(state.range(3));

    auto input = std::make_unique<vdr::InputImage>(makeImage(sourceType));
    vdr::KvRegistration::ExposureCorrection& e = *input->geometry.correction();
    e.exposure = 1.3f;
    e.vignettingEnabled = vignetting;
    e.updateLUTs();
    std::vector<vdr::RenderImage> records(1);
    records[0].attach(input.get(), 2, false, false, mode, nullptr);

    vdr::tbaseImageData target(kSize, kRows, vdr::kPixelRgba8);
    vdr::tbaseImageData mask(kSize, kRows, vdr::kPixelGrayFloat);
    vdr::RenderInImgData destination(&target, &mask);
    vdr::RenderInContext context;
    context.images = &records;
    context.destination = &destination;
    context.blendMode = vdr::blendReplace;
    vdr::RenderInKernel kernel = nullptr;
    vdr::selectRenderInKernel(&kernel, int32_t(sourceType), vdr::kPixelRgba8, true, false, false, false, true,
                              weightMode);

    // A slightly rotated and scaled view of the image interior; the mapping
    // supplies no radius, so the kernels compute it once and keep it.
    std::vector<std::vector<vdr::MappedPoint>> rows(kRows, std::vector<vdr::MappedPoint>(kSize));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kSize; ++c) {
            const double x = 8.0 + c * 0.95 + r * 0.1;
            const double y = 100.0 + r * 20.0 + c * 0.05;
            rows[size_t(r)][size_t(c)] = vdr::MappedPoint{std::fmin(x, kSize - 9.0), y, -1.0};
        }
    for (auto _ : state)
        for (int r = 0; r < kRows; ++r)
            kernel(0, r, 0, kSize, rows[size_t(r)].data(), &context);
    benchmark::DoNotOptimize(target.getRow(0)[0]);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows * kSize);
}

BENCHMARK(BM_RenderInRgba8)
    ->ArgNames({"half", "mode", "vignetting", "weight"})
    ->ArgsProduct({{0, 1}, {vdr::Bilinear, vdr::Lanczos3}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// args: destination (0 float, 1 half, 2 15-bit), source (0 RGBA8, 1 half),
// weight mode, threads (1: the calling thread, 0: the main pool), F16C (1 as
// the processor has it, 0 forced off).
void BM_RenderInStripe(benchmark::State& state)
{
    constexpr uint32_t destTypes[3] = {vdr::kPixelRgbaFloat, vdr::kPixelRgbaHalf, vdr::kPixelRgba15};
    const uint32_t destType = destTypes[state.range(0)];
    // 16-bit stripes render corrected into the 15-bit range.
    const int32_t renderType = destType == vdr::kPixelRgba15 ? 1 : 0;
    const uint32_t sourceType = state.range(1) ? vdr::kPixelRgbaHalf : vdr::kPixelRgba8;
    const int32_t weightMode = int32_t(state.range(2));
    const bool pooled = state.range(3) == 0;
    vdr::CpuFeatureFlags flags = vdr::cpuFeatureFlags;
    if (state.range(4) && !flags.f16c) {
        state.SkipWithError("the processor has no F16C");
        return;
    }
    flags.f16c = uint8_t(state.range(4) ? 1 : 0);
    vdr::testing::ScopedCpuFeatureFlags cpu(flags);

    constexpr int rowsPerStripe = 64;
    auto input = std::make_unique<vdr::InputImage>(makeImage(sourceType));
    vdr::KvRegistration::ExposureCorrection& e = *input->geometry.correction();
    e.exposure = 1.3f;
    e.vignettingEnabled = true;
    e.updateLUTs();
    std::vector<vdr::RenderImage> records(1);
    records[0].attach(input.get(), 2, false, false, vdr::Bilinear, nullptr);

    KvRenderer::StreamImage target(kSize, rowsPerStripe, destType, true, 3);
    KvRenderer::StreamImage mask(kSize, rowsPerStripe, vdr::kPixelGrayFloat, true, 0);
    KvRenderer::StreamImage layer1(kSize, rowsPerStripe, destType, true, 3);
    KvRenderer::StreamImage layer2(kSize, rowsPerStripe, destType, true, 3);
    KvRenderer::StreamImage layerMask1(kSize, rowsPerStripe, vdr::kPixelGrayFloat, true, 0);
    KvRenderer::StreamImage layerMask2(kSize, rowsPerStripe, vdr::kPixelGrayFloat, true, 0);
    vdr::RenderInStreamImage destination(&target, &mask);
    destination.layers[1] = &layer1;
    destination.layers[2] = &layer2;
    destination.layerMasks[1] = &layerMask1;
    destination.layerMasks[2] = &layerMask2;
    vdr::RenderInContext context;
    context.images = &records;
    context.destination = &destination;
    context.blendMode = vdr::blendFillEmpty;
    context.weightMode = weightMode;
    vdr::RenderPath path(&records, &destination, renderType, 1, &context);
    const vdr::RenderInKernel kernel = path.kernels.at(0);

    std::vector<std::vector<vdr::MappedPoint>> rows(rowsPerStripe, std::vector<vdr::MappedPoint>(kSize));
    for (int r = 0; r < rowsPerStripe; ++r)
        for (int c = 0; c < kSize; ++c) {
            const double x = 8.0 + c * 0.95 + r * 0.1;
            const double y = 100.0 + r * 5.0 + c * 0.05;
            rows[size_t(r)][size_t(c)] = vdr::MappedPoint{std::fmin(x, kSize - 9.0), y, -1.0};
        }
    // blendFillEmpty renders into empty pixels only: every pass starts from
    // an emptied stripe, outside the timing. Floating-point pixels are empty
    // at opacity 0, 16-bit ones at the highest transparency.
    const int emptyByte = destType == vdr::kPixelRgba15 ? 0xFF : 0;
    auto clear = [&] {
        for (KvRenderer::StreamImage* plane : {&target, &layer1, &layer2})
            for (int r = 0; r < rowsPerStripe; ++r) {
                std::memset(plane->lockRow(r, false, 0), emptyByte,
                            size_t(kSize) * size_t(plane->bytesPerPixel));
                plane->unlockRow(r);
            }
    };
    auto renderRow = [&](int r) { kernel(0, r, 0, kSize, rows[size_t(r)].data(), &context); };
    for (auto _ : state) {
        state.PauseTiming();
        clear();
        state.ResumeTiming();
        if (pooled)
            vdr::mainPool.loop(0, rowsPerStripe, renderRow, vdr::LoopChunked, nullptr, 0, 0, 0);
        else
            for (int r = 0; r < rowsPerStripe; ++r)
                renderRow(r);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * rowsPerStripe * kSize);
}

BENCHMARK(BM_RenderInStripe)
    ->ArgNames({"dest", "halfSource", "weight", "oneThread", "f16c"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1, 2, 3}, {1, 0}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-renderin/");
}
