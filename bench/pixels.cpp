// Half conversion on both paths and the colour-managed row conversion.

#include "color/InternalCMS.h"
#include "image/PixelTypes.h"
#include "platform/CpuFeatures.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace vdr;

constexpr int kValues = 4096;

std::vector<float> sampleFloats()
{
    std::vector<float> v(kValues);
    for (int i = 0; i < kValues; ++i)
        v[size_t(i)] = float(i) * (1.0f / 1024.0f) - 0.5f;
    return v;
}

// state.range(0): 1 = F16C instructions, 0 = tables.
bool choosePath(benchmark::State& state)
{
    CpuFeatureFlags wanted = detectCpuFeatureFlags();
    if (state.range(0) && !wanted.f16c) {
        state.SkipWithError("processor without F16C");
        return false;
    }
    wanted.f16c = uint8_t(state.range(0));
    vdr::testing::overrideCpuFeatureFlags(wanted);
    return true;
}

void BM_FloatToHalf(benchmark::State& state)
{
    if (!choosePath(state))
        return;
    const std::vector<float> in = sampleFloats();
    std::vector<half> out(kValues);
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i)
            floatToHalf(out[size_t(i)], in[size_t(i)]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    vdr::testing::restoreCpuFeatureFlags();
}
BENCHMARK(BM_FloatToHalf)->Arg(0)->Arg(1);

void BM_HalfToFloat(benchmark::State& state)
{
    if (!choosePath(state))
        return;
    std::vector<half> in(kValues);
    for (int i = 0; i < kValues; ++i)
        in[size_t(i)].bits = uint16_t(i * 13);
    std::vector<float> out(kValues);
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i)
            out[size_t(i)] = halfToFloat(in[size_t(i)]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    vdr::testing::restoreCpuFeatureFlags();
}
BENCHMARK(BM_HalfToFloat)->Arg(0)->Arg(1);

void BM_FloatRgbaToHalf(benchmark::State& state)
{
    if (!choosePath(state))
        return;
    const std::vector<float> in = sampleFloats();
    std::vector<half> out(kValues);
    for (auto _ : state) {
        for (int i = 0; i < kValues; i += 4)
            floatRgbaToHalf(&in[size_t(i)], &out[size_t(i)]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    vdr::testing::restoreCpuFeatureFlags();
}
BENCHMARK(BM_FloatRgbaToHalf)->Arg(0)->Arg(1);

// One 4096-pixel row from half to RGBA 8-bit through the sRGB converter.
void BM_ConvertRowHalfToRgba8(benchmark::State& state)
{
    if (!choosePath(state))
        return;
    const std::vector<float> f = sampleFloats();
    std::vector<half> row(kValues * 4);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = floatToHalf(f[i % f.size()] + 0.5f);
    std::vector<uint8_t> out(kValues * 4);
    const InternalCMS* cms = &globalCMS();
    for (auto _ : state) {
        InternalCMS::convertRow(cms, row.data(), kPixelRgbaHalf, out.data(), kPixelRgba8, 0, kValues, false);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    vdr::testing::restoreCpuFeatureFlags();
}
BENCHMARK(BM_ConvertRowHalfToRgba8)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
