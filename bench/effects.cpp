// The program's effect run (PFilters::applyFilter) of one effect of the
// staged "filters.dll" over a 40-megapixel RGBA 8-bit stream image, and the
// same run with a stand-in effect that leaves its bands alone: the host's
// own share (band fill and copy-back of the colour channels). The pool size
// comes from --workers=N (default 8); run once with 1 and once with 8.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/CoreStartup.h"
#include "image/StreamImage.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "ui/PFilters.h"

namespace {

constexpr int32_t kWidth = 8000;
constexpr int32_t kHeight = 5000; // 40 megapixels
constexpr int32_t kSharpen = 4;   // menu position of the effect measured
constexpr int32_t kStandIn = 900;

extern "C" void standInEffect(uint32_t, vdr::EffectsHostRecord*, void*) {}

vdr::PFilters* host = nullptr;

KvRenderer::StreamImage& image()
{
    static KvRenderer::StreamImage* stream = [] {
        auto* s = new KvRenderer::StreamImage(kWidth, kHeight, 4, true, 0);
        for (int32_t y = 0; y < kHeight; ++y) {
            uint8_t* row = s->lockRow(y, false, 0);
            for (int32_t x = 0; x < kWidth; ++x)
                for (int c = 0; c < 4; ++c)
                    row[4 * x + c] = uint8_t((x * (c + 1) + y * (4 - c)) & 0xFF);
            s->unlockRow(y);
        }
        return s;
    }();
    return *stream;
}

void BM_ApplyFilter(benchmark::State& state)
{
    if (!host || host->total <= kSharpen) {
        state.SkipWithError("filters.dll not staged beside the benchmark");
        return;
    }
    const int32_t action = vdr::kFirstEffectAction + int32_t(state.range(0));
    KvRenderer::StreamImage& stream = image();
    for (auto _ : state)
        benchmark::DoNotOptimize(host->applyFilter(nullptr, &stream, nullptr, nullptr, action));
    state.counters["MPix/s"] = benchmark::Counter(double(kWidth) * kHeight * 1e-6 * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ApplyFilter)
    ->ArgName("effect")
    ->Arg(kSharpen)
    ->Arg(kStandIn)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    int workers = 8;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--workers=", 10) == 0) {
            workers = std::max(1, std::atoi(argv[i] + 10));
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::wstring base = vdr::platform::userTempFolder();
    if (base.empty() || !vdr::platform::makePrivateFolder(base + L"bench-effects/"))
        return 1;
    vdr::coreStartup(base + L"bench-effects/", std::wstring(), workers);
    {
        QWidget owner;
        auto* menu = new QMenu(&owner);
        vdr::PFiltersServices services;
        services.menu = menu;
        services.owner = &owner;
        vdr::PFilters filters(services);
        filters.entries[kStandIn] = vdr::EffectEntry{1, &standInEffect, u"stand-in"};
        host = &filters;

        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::AddCustomContext("workers", std::to_string(workers));
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        host = nullptr;
        filters.releaseEntries();
    }
    vdr::coreShutdown();
    return 0;
}
