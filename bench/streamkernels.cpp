// Samples per second of the stream kernels (bilinear and Lanczos3 on RGBA8
// at the F16C level) with every block resident and under a budget of a few
// blocks, beside the in-memory kernel on the same pixels.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "image/BaseImage.h"
#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "interpolation/InterpolationKernels.h"
#include "interpolation/StreamKernels.h"
#include "platform/CpuFeatures.h"
#include "platform/FileSystem.h"
#include "threading/ThreadPool.h"

#include "BenchMain.h"

namespace {

using KvRenderer::StreamImage;

constexpr int kSize = 1024;              // RGBA 8-bit: 4 KiB rows, 4 MiB in all
constexpr uint32_t kSmallBlock = 65536;  // 16 rows per block under the budget
constexpr int kOut = 256;                // output patch, kOut x kOut samples

enum class Source { Memory, StreamResident, StreamBudget };

bool hostHasF16c()
{
    const vdr::CpuFeatureFlags f = vdr::detectCpuFeatureFlags();
    return f.sse41 && f.fma && f.f16c;
}

std::vector<uint8_t> content()
{
    std::vector<uint8_t> bytes(size_t(kSize) * kSize * 4);
    std::mt19937 rng(7);
    for (uint8_t& b : bytes)
        b = uint8_t(rng());
    return bytes;
}

// The positions of a render: output rows in order, mapped through a small
// rotation and a scale that covers the whole image.
std::vector<std::pair<double, double>> renderPositions()
{
    std::vector<std::pair<double, double>> pos;
    pos.reserve(size_t(kOut) * kOut);
    const double c = std::cos(0.087), s = std::sin(0.087);
    const double scale = (kSize - 80.0) / kOut;
    for (int i = 0; i < kOut; ++i)
        for (int j = 0; j < kOut; ++j) {
            const double u = (j - kOut / 2) * scale, v = (i - kOut / 2) * scale;
            pos.emplace_back(kSize / 2 + c * u - s * v, kSize / 2 + s * u + c * v);
        }
    return pos;
}

void BM_Sample(benchmark::State& state)
{
    const int mode = int(state.range(0));
    const auto source = Source(state.range(1));
    if (!hostHasF16c()) {
        state.SkipWithError("the F16C level is not available on this processor");
        return;
    }
    const std::vector<uint8_t> bytes = content();
    const std::vector<std::pair<double, double>> pos = renderPositions();

    std::unique_ptr<vdr::tbaseImageData> memory;
    std::unique_ptr<StreamImage> stream;
    const vdr::InterpolationKernelTable* table = nullptr;
    vdr::InterpolationKernel kernels[vdr::kernelSlotCount];
    if (source == Source::Memory) {
        memory = std::make_unique<vdr::tbaseImageData>(kSize, kSize, vdr::kPixelRgba8);
        for (int y = 0; y < kSize; ++y)
            std::memcpy(memory->getRow(y), bytes.data() + size_t(y) * kSize * 4, kSize * 4);
        memory->table.mode = vdr::tInterpolationMode(mode);
        memory->table.fillImageKernelsF16c();
        vdr::kernelsOfLevel(vdr::KernelLevel::F16c, mode, kernels);
        table = &memory->table;
    } else {
        const bool budget = source == Source::StreamBudget;
        vdr::testing::setStreamImageBlockLimit(budget ? kSmallBlock : 0);
        stream = std::make_unique<StreamImage>(kSize, kSize, vdr::kPixelRgba8, false, 0);
        vdr::testing::setStreamImageBlockLimit(0);
        for (int y = 0; y < kSize; ++y) {
            std::memcpy(stream->lockRow(y, false, 0), bytes.data() + size_t(y) * kSize * 4, kSize * 4);
            stream->unlockRow(y);
        }
        if (budget) {
            vdr::testing::setMemoryBudgetOverride(8 * int64_t(kSmallBlock));
            vdr::updateMemoryBudget();
        }
        stream->table.mode = vdr::tInterpolationMode(mode);
        stream->table.fillStreamKernelsF16c();
        vdr::streamKernelsOfLevel(vdr::KernelLevel::F16c, mode, kernels);
        table = &stream->table;
    }
    const vdr::InterpolationKernel kernel = kernels[vdr::SlotRgba8];

    alignas(16) uint8_t out[16];
    uint32_t sink = 0;
    for (auto _ : state) {
        for (const auto& [x, y] : pos) {
            kernel(table, x, y, out);
            sink += out[0];
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * int64_t(pos.size()));
    if (stream) {
        state.counters["io_error"] = stream->hasIoError() ? 1 : 0;
        stream.reset();
        vdr::testing::setMemoryBudgetOverride(0);
        vdr::updateMemoryBudget();
    }
}

void arguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"mode", "source"});
    for (int mode : {int(vdr::Bilinear), int(vdr::Lanczos3)})
        for (Source s : {Source::Memory, Source::StreamResident, Source::StreamBudget})
            b->Args({mode, int(s)});
}

// source: 0 in-memory image, 1 stream image with every block resident,
// 2 stream image of 16-row blocks under a budget of eight blocks.
BENCHMARK(BM_Sample)->Apply(arguments)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-swap/");
}
