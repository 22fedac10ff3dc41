// Band runs of the effects plug-in over a 40-megapixel RGBA 8-bit image in
// 16-row bands, through the small effects host of the plug-in tests: what
// the program pays per effect run, on the one thread that sends the
// commands.

#include <benchmark/benchmark.h>

#include "plugins/EffectsDriver.h"

namespace {

constexpr int32_t kWidth = 8000;
constexpr int32_t kHeight = 5000; // 40 megapixels

// Entry positions in the plug-in's menu order.
enum Effect { ToneMapping = 3, Sharpen = 4 };

vdr::EffectsEntryFunction entry(int index)
{
    static const std::vector<vdr::EffectsEntryFunction> entries =
        effectstest::bindEffects(vdr::platform::programFolder() + L"filters.dll");
    return size_t(index) < entries.size() ? entries[size_t(index)] : nullptr;
}

void BM_EffectBands(benchmark::State& state)
{
    const vdr::EffectsEntryFunction fx = entry(int(state.range(0)));
    if (!fx) {
        state.SkipWithError("filters.dll not staged beside the benchmark");
        return;
    }
    static effectstest::Image image = effectstest::pattern(kWidth, kHeight, 4);
    effectstest::EffectsDriver driver(fx);
    for (auto _ : state)
        benchmark::DoNotOptimize(driver.apply(image).firstRows.size());
    state.counters["MPix/s"] = benchmark::Counter(double(kWidth) * kHeight * 1e-6 * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

BENCHMARK(BM_EffectBands)
    ->ArgName("effect")
    ->Arg(Sharpen)
    ->Arg(ToneMapping)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
