// Costs of the project records that every document and every project read
// pay: the options' construction, reset and destruction, and reading one
// counted string of 1,000 characters.

#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <sstream>
#include <string>

#include "io/PanoramaOptions.h"
#include "io/ProjectStream.h"
#include "panorama/RegistrationConfig.h"

namespace {

// Construction and destruction are timed over batches, so that pausing the
// clock for the other half costs nothing per call; per_call is the time of
// one construction or destruction.
constexpr int kBatch = 256;

struct OptionsBatch {
    alignas(vdr::PanoramaOptions) unsigned char storage[kBatch][sizeof(vdr::PanoramaOptions)];
    vdr::PanoramaOptions* at(int i) { return reinterpret_cast<vdr::PanoramaOptions*>(storage[i]); }
    void construct()
    {
        for (int i = 0; i < kBatch; ++i)
            new (storage[i]) vdr::PanoramaOptions();
    }
    void destroy()
    {
        for (int i = 0; i < kBatch; ++i)
            at(i)->~PanoramaOptions();
    }
};

void setPerCall(benchmark::State& state, int64_t callsPerIteration)
{
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations() * callsPerIteration),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PanoramaOptionsConstruct(benchmark::State& state)
{
    auto batch = std::make_unique<OptionsBatch>();
    for (auto _ : state) {
        batch->construct();
        benchmark::DoNotOptimize(batch->storage);
        state.PauseTiming();
        batch->destroy();
        state.ResumeTiming();
    }
    setPerCall(state, kBatch);
}
BENCHMARK(BM_PanoramaOptionsConstruct);

void BM_PanoramaOptionsReset(benchmark::State& state)
{
    vdr::PanoramaOptions options;
    for (auto _ : state) {
        options.reset();
        benchmark::DoNotOptimize(options.layout.interpolationMode);
    }
    setPerCall(state, 1);
}
BENCHMARK(BM_PanoramaOptionsReset);

void BM_PanoramaOptionsDestroy(benchmark::State& state)
{
    auto batch = std::make_unique<OptionsBatch>();
    for (auto _ : state) {
        state.PauseTiming();
        batch->construct();
        state.ResumeTiming();
        batch->destroy();
        benchmark::DoNotOptimize(batch->storage);
    }
    setPerCall(state, kBatch);
}
BENCHMARK(BM_PanoramaOptionsDestroy);

void BM_ReadProjectString1000(benchmark::State& state)
{
    std::ostringstream out;
    vdr::writeProjectString(out, std::string(1000, 'p'));
    std::istringstream in(out.str());
    for (auto _ : state) {
        in.clear();
        in.seekg(0);
        const std::string text = vdr::readProjectString(in);
        benchmark::DoNotOptimize(text.data());
    }
    setPerCall(state, 1);
}
BENCHMARK(BM_ReadProjectString1000);

} // namespace

int main(int argc, char** argv)
{
    vdr::defaultRegistrationConfig().setDefaults();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
