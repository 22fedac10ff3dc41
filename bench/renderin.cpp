// Megapixels per second of the RGBA8-destination render-in kernels over
// pre-mapped rows, on one thread: RGBA8 and half sources sampled bilinear
// and Lanczos3, corrected with vignetting off and on, weight modes 0 and 1.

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
#include "panorama/InputImage.h"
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

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-renderin/");
}
