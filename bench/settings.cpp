// Costs of the main settings file: the whole read at start-up and the whole
// write at close (each one batch over about 130 keys), and one key read or
// written on its own, which reads (and rewrites) the whole file each time.
// Writes include the fsync that makes them safe.

#include <benchmark/benchmark.h>

#include <string>

#include "app/AppSettings.h"
#include "app/SettingsFile.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"

namespace {

std::wstring settingsFile()
{
    static const std::wstring file = [] {
        const std::wstring folder = vdr::platform::userTempFolder() + L"bench-settings/";
        vdr::platform::makePrivateFolder(folder);
        const std::wstring path = folder + L"Korvane.INI";
        vdr::platform::fileSystem().remove(path);
        vdr::writeAllSettings(path, vdr::WindowPlacement {10, 10, 800, 600, false}, L"de-DE");
        return path;
    }();
    return file;
}

vdr::SettingsReadContext context()
{
    vdr::SettingsReadContext c;
    c.documentsFolder = L"/home/user/Documents/";
    c.tempBase = L"/tmp/korvane-1000/";
    return c;
}

void BM_ReadAllSettings(benchmark::State& state)
{
    const std::wstring file = settingsFile();
    const vdr::SettingsReadContext c = context();
    for (auto _ : state)
        benchmark::DoNotOptimize(vdr::readAllSettings(file, c));
    state.counters["keys"] = static_cast<double>(vdr::settingsTable().size());
}
BENCHMARK(BM_ReadAllSettings)->Unit(benchmark::kMicrosecond);

void BM_WriteAllSettings(benchmark::State& state)
{
    const std::wstring file = settingsFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(vdr::writeAllSettings(file, vdr::WindowPlacement {10, 10, 800, 600, false}, L"de-DE"));
}
BENCHMARK(BM_WriteAllSettings)->Unit(benchmark::kMicrosecond);

void BM_ReadOneKeyWithoutBatch(benchmark::State& state)
{
    const std::wstring file = settingsFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(vdr::platform::readIniInt(L"Mask", L"BrushSize", 0, file));
}
BENCHMARK(BM_ReadOneKeyWithoutBatch)->Unit(benchmark::kMicrosecond);

void BM_WriteOneKeyWithoutBatch(benchmark::State& state)
{
    const std::wstring file = settingsFile();
    int32_t v = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(vdr::platform::writeIniInt(L"Mask", L"BrushSize", ++v & 63, file));
}
BENCHMARK(BM_WriteOneKeyWithoutBatch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
