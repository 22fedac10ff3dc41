// Samples per second of the in-memory interpolation kernels: bilinear,
// cubic, Lanczos3 and Lanczos8 on RGBA8 and float images at every processor
// level the host has.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "interpolation/InterpolationKernels.h"
#include "platform/CpuFeatures.h"

namespace {

constexpr int kSize = 512;
constexpr int kSamples = 4096;

bool hostHas(vdr::KernelLevel level)
{
    const vdr::CpuFeatureFlags f = vdr::detectCpuFeatureFlags();
    switch (level) {
    case vdr::KernelLevel::F16c:
        return f.sse41 && f.fma && f.f16c;
    case vdr::KernelLevel::Fma:
        return f.sse41 && f.fma;
    case vdr::KernelLevel::Sse2:
        return f.sse2;
    default:
        return true;
    }
}

std::unique_ptr<vdr::tbaseImageData> makeImage(uint32_t type)
{
    auto img = std::make_unique<vdr::tbaseImageData>(kSize, kSize, type);
    std::mt19937 rng(7);
    for (int y = 0; y < kSize; ++y) {
        uint8_t* row = img->getRow(y);
        if (type == vdr::kPixelRgba8) {
            for (int i = 0; i < kSize * 4; ++i)
                row[i] = uint8_t(rng());
        } else {
            std::uniform_real_distribution<float> u(0.0f, 1.0f);
            for (int i = 0; i < kSize * 4; ++i) {
                const float v = u(rng);
                std::memcpy(row + 4 * i, &v, 4);
            }
        }
    }
    return img;
}

void BM_Kernel(benchmark::State& state)
{
    const auto level = vdr::KernelLevel(state.range(0));
    const int mode = int(state.range(1));
    const int slot = int(state.range(2));
    if (!hostHas(level)) {
        state.SkipWithError("level not available on this processor");
        return;
    }
    vdr::readCpuFeatureFlags();
    vdr::InterpolationKernel kernels[vdr::kernelSlotCount];
    vdr::kernelsOfLevel(level, mode, kernels);
    const vdr::InterpolationKernel kernel = kernels[slot];
    const auto img = makeImage(slot == vdr::SlotRgba8 ? vdr::kPixelRgba8 : vdr::kPixelRgbaFloat);
    // Positions spread over the image interior, as a rotated render would.
    std::vector<std::pair<double, double>> pos(kSamples);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(8.0, kSize - 9.0);
    for (auto& p : pos)
        p = {u(rng), u(rng)};
    alignas(16) uint8_t out[16];
    for (auto _ : state) {
        for (const auto& [x, y] : pos) {
            kernel(&img->table, x, y, out);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSamples);
    static const char* levels[4] = {"F16c", "Fma", "Sse2", "Scalar"};
    static const char* modes[13] = {"Bilinear", "Cubic", "", "", "", "", "Lanczos3", "", "Lanczos8"};
    state.SetLabel(std::string(levels[int(level)]) + " " + modes[mode] + (slot == 0 ? " RGBA8" : " float"));
}

void kernelArgs(benchmark::internal::Benchmark* b)
{
    for (int level = 0; level < 4; ++level)
        for (int mode : {0, 1, 6, 8})
            for (int slot : {int(vdr::SlotRgba8), int(vdr::SlotRgbaFloat)})
                b->Args({level, mode, slot});
}

BENCHMARK(BM_Kernel)->Apply(kernelArgs);

} // namespace

BENCHMARK_MAIN();
