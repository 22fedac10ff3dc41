// Costs of the colour path: the table rebuild a tone-mapping slider change
// triggers, and the display conversion of a large preview.

#include <benchmark/benchmark.h>

#include <QImage>

#include <memory>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "color/TonemapSettings.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "platform/CpuFeatures.h"
#include "threading/ThreadPool.h"

namespace {

// HDR mode 2 rebuilds the 65,536-entry tone table; mode 1 only the curve tables.
void BM_PostProcessTonemapUpdate(benchmark::State& state)
{
    vdr::TonemapSettings settings;
    int32_t mode = static_cast<int32_t>(state.range(0));
    settings.contrast = 10.0f;
    settings.saturation = 1.2f;
    settings.toneCurves[0] = {{0, 0}, {0.4f, 0.5f}, {1, 1}};
    auto tm = std::make_unique<vdr::hdr::PostProcessTonemap>(&settings, &mode, &vdr::globalCMS());
    float exposure = 0.0f;
    for (auto _ : state) {
        settings.exposure = exposure; // a slider step
        exposure += 0.01f;
        tm->update();
        benchmark::DoNotOptimize(tm->toneTable[12345]);
    }
}
BENCHMARK(BM_PostProcessTonemapUpdate)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

// Tone mapping a 4096-pixel half row to 8 bits with every stage active.
void BM_PostProcessTonemapConvertRow(benchmark::State& state)
{
    vdr::TonemapSettings settings;
    int32_t mode = 2;
    settings.contrast = 10.0f;
    settings.saturation = 1.2f;
    settings.vibrance = 1.3f;
    settings.toneCurves[0] = {{0, 0}, {0.4f, 0.5f}, {1, 1}};
    auto tm = std::make_unique<vdr::hdr::PostProcessTonemap>(&settings, &mode, &vdr::globalCMS());
    constexpr int n = 4096;
    std::vector<vdr::half> row(4 * n);
    for (int i = 0; i < n; ++i) {
        vdr::floatToHalf(row[4 * i + 0], 0.001f * i);
        vdr::floatToHalf(row[4 * i + 1], 0.5f);
        vdr::floatToHalf(row[4 * i + 2], 4.0f - 0.001f * i);
        vdr::floatToHalf(row[4 * i + 3], 1.0f);
    }
    std::vector<uint8_t> out(4 * n);
    for (auto _ : state) {
        tm->convertRow(row.data(), vdr::kPixelRgbaHalf, out.data(), vdr::kPixelRgba8, 0, n, false);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PostProcessTonemapConvertRow);

// A working profile the display transform must really convert from.
std::unique_ptr<vdr::ColorManagement> adobeWorkingSpace()
{
    auto cm = std::make_unique<vdr::ColorManagement>();
    cmsHPROFILE adobe = vdr::createAdobeRgbProfile();
    vdr::IccProfileData bytes;
    vdr::profileToBytes(adobe, bytes);
    cmsCloseProfile(adobe);
    cm->setWorkingProfile(bytes.bytes, bytes.length);
    return cm;
}

// 2048 x 2048 RGBA8 (4 megapixels) through the display transform, on the
// pool (argument 1) or on the calling thread (0).
void BM_DisplayTransform4MP(benchmark::State& state)
{
    auto cm = adobeWorkingSpace();
    QImage image(2048, 2048, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = 0xFF000000u | uint32_t((x * 7) & 0xFF) << 16 | uint32_t((y * 3) & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
    }
    const bool parallel = state.range(0) != 0;
    for (auto _ : state) {
        cm->applyDisplayTransformLocked(&image, 0, 0, image.width(), image.height(), parallel);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(image.width()) * image.height());
}
BENCHMARK(BM_DisplayTransform4MP)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same through a render destination over an in-memory image.
void BM_DisplayTransform4MPRenderDestination(benchmark::State& state)
{
    auto cm = adobeWorkingSpace();
    vdr::BaseImage image(2048, 2048, vdr::kPixelRgba8);
    for (int y = 0; y < 2048; ++y)
        for (int x = 0; x < 4 * 2048; ++x)
            image.getRow(y)[x] = uint8_t(x * 13 + y);
    vdr::RenderInImgData destination(&image);
    for (auto _ : state) {
        cm->applyRGBA8iDisplayTransform(&destination, 2048, 2048, 0, 0, 2048, 2048, true);
        benchmark::DoNotOptimize(image.getRow(0));
    }
    state.SetItemsProcessed(state.iterations() * 2048 * 2048);
}
BENCHMARK(BM_DisplayTransform4MPRenderDestination)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    vdr::readCpuFeatureFlags();
    vdr::hdr::initHdrTables();
    vdr::initColorManagement();
    vdr::startThreadPools(vdr::defaultPoolWorkerCount());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vdr::stopThreadPools();
    vdr::shutdownColorManagement();
    return 0;
}
