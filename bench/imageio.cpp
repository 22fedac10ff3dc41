// The cache-image paths: the whole-image BMP writer and reader on a
// 40-megapixel RGBA 8-bit and 16-bit image, and the JPEG reader on a
// 24-megapixel file. Files go to the per-user temp folder.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/BmpJpegAccess.h"
#include "io/BmpReader.h"
#include "io/BmpWriter.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"

// The test helper that encodes JPEG files; the benchmarks do not link the
// test support library.
#include "support/JpegTestFile.cpp"

#include "BenchMain.h"

namespace {

constexpr int32_t kWidth40 = 7744, kHeight40 = 5168; // 40.0 megapixels
constexpr int32_t kWidth24 = 6000, kHeight24 = 4000; // 24 megapixels

std::wstring benchPath(const wchar_t* name)
{
    return vdr::platform::userTempFolder() + L"bench-imageio-" + std::to_wstring(vdr::platform::processId()) + name;
}

void fill(vdr::tbaseImageData& image)
{
    const size_t n = size_t(image.width) * size_t(image.bytesPerPixel);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* p = image.getRow(y);
        for (size_t i = 0; i < n; ++i)
            p[i] = uint8_t((i * 7 + size_t(y) * 13) & 0xFF);
    }
}

void setBytes(benchmark::State& state, const vdr::tbaseImageData& image)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * image.width * image.height * image.bytesPerPixel);
}

void BM_SaveBmp(benchmark::State& state)
{
    vdr::tbaseImageData image(kWidth40, kHeight40, uint32_t(state.range(0)));
    fill(image);
    const std::wstring path = benchPath(L".bmp");
    for (auto _ : state)
        benchmark::DoNotOptimize(vdr::saveBmp(image, path, true));
    setBytes(state, image);
    vdr::platform::fileSystem().remove(path);
}

void BM_ReadBmp(benchmark::State& state)
{
    vdr::tbaseImageData image(kWidth40, kHeight40, uint32_t(state.range(0)));
    fill(image);
    const std::wstring path = benchPath(L".bmp");
    if (!vdr::saveBmp(image, path, true)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(vdr::readBmp(image, path));
    setBytes(state, image);
    vdr::platform::fileSystem().remove(path);
}

void BM_ReadJpeg24Mp(benchmark::State& state)
{
    korvane::test::JpegContent content;
    content.width = kWidth24;
    content.height = kHeight24;
    content.quality = 90;
    content.pixels.resize(size_t(kWidth24) * kHeight24 * 3);
    for (int32_t y = 0; y < kHeight24; ++y)
        for (int32_t x = 0; x < kWidth24; ++x) {
            uint8_t* p = content.pixels.data() + (size_t(y) * kWidth24 + size_t(x)) * 3;
            p[0] = uint8_t(x / 24);
            p[1] = uint8_t(y / 16);
            p[2] = uint8_t((x ^ y) & 0x3F);
        }
    const std::vector<uint8_t> file = korvane::test::encodeJpeg(content);
    content.pixels = {};
    const std::wstring path = benchPath(L".jpg");
    if (!korvane::test::writeBytes(path, file)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    vdr::PanoImage image(kWidth24, kHeight24, vdr::kPixelRgba8);
    for (auto _ : state)
        benchmark::DoNotOptimize(vdr::readJpeg(image, path, nullptr));
    // Rate of the file read, and of decoded pixels.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
    state.counters["Mpx/s"] = benchmark::Counter(double(kWidth24) * kHeight24 * 1e-6 * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
    vdr::platform::fileSystem().remove(path);
}

BENCHMARK(BM_SaveBmp)->Arg(vdr::kPixelRgba8)->Arg(vdr::kPixelRgba16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBmp)->Arg(vdr::kPixelRgba8)->Arg(vdr::kPixelRgba16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadJpeg24Mp)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-imageio-swap");
}
