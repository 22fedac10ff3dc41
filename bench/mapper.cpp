// Mapper::mapRow throughput in pixels per second: a spherical panorama and a
// rectilinear view mapped into a rectilinear image (row fast path and
// general path each), and a rectilinear view mapped into a spherical source
// (general path only).

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "render/Mapper.h"
#include "render/MatrixOps.h"
#include "render/PanoramaProjection.h"
#include "render/ViewGeometry.h"

namespace {

constexpr double deg = std::numbers::pi / 180.0;
constexpr int32_t rowWidth = 4096;

vdr::tProjectionParams rectilinearImage()
{
    const double focal = 0.5 * 4000 / std::tan(35 * deg);
    const double zero[3] = {0, 0, 0};
    const vdr::Mat4 inv = vdr::imageViewTransform(zero, 20 * deg, 5 * deg, 2 * deg);
    vdr::tProjectionParams b;
    b.init(vdr::projectionRectilinear, 4000, 3000, focal, 0, 1e8, inv.data(), nullptr, nullptr, 0, 0, 0, nullptr);
    return b;
}

vdr::tProjectionParams sphericalImage()
{
    vdr::tProjectionParams b;
    b.init(vdr::projectionSpherical, 8000, 4000, 8000 / (2 * std::numbers::pi), 0, 0, nullptr, nullptr, nullptr,
           2 * std::numbers::pi / 8000, 0, 0, nullptr);
    return b;
}

vdr::tProjectionParams sphericalPanorama()
{
    const double extent[4] = {0, 360, -90, 90};
    vdr::tProjectionParams b;
    vdr::initPanoramaProjection(b, rowWidth, rowWidth / 2, extent, vdr::projectionSpherical);
    return b;
}

vdr::tProjectionParams rectilinearView()
{
    vdr::ViewCamera camera;
    camera.set(25, 8, 0, 90);
    vdr::tProjectionParams b;
    camera.panoramaProjectionParams(b, rowWidth, rowWidth * 3 / 4);
    return b;
}

enum Pair { SphericalToRect, RectToRect, RectToSpherical };

KvRenderer::Mapper mapperFor(Pair pair)
{
    KvRenderer::Mapper m;
    m.backwardSource = pair == SphericalToRect ? sphericalPanorama() : rectilinearView();
    m.backwardTarget = pair == RectToSpherical ? sphericalImage() : rectilinearImage();
    KvRenderer::Mapper::setupProjection(m.backwardSource, false);
    KvRenderer::Mapper::setupProjection(m.backwardTarget, true);
    return m;
}

// Arguments: pair, general (0: mapRow with its fast paths, 1: general path).
void BM_MapRow(benchmark::State& state)
{
    const KvRenderer::Mapper m = mapperFor(Pair(state.range(0)));
    const bool general = state.range(1) != 0;
    std::vector<vdr::MappedPoint> points(rowWidth);
    const int32_t rows = int32_t(m.backwardSource.height);
    int32_t row = 0;
    for (auto _ : state) {
        if (general)
            m.mapRowGeneral(points.data(), 0, rowWidth, 1, row);
        else
            m.mapRow(points.data(), 0, rowWidth, 1, row);
        benchmark::DoNotOptimize(points.data());
        row = (row + 37) % rows;
    }
    state.SetItemsProcessed(state.iterations() * rowWidth);
}

BENCHMARK(BM_MapRow)
    ->ArgNames({"pair", "general"})
    ->Args({SphericalToRect, 0})
    ->Args({SphericalToRect, 1})
    ->Args({RectToRect, 0})
    ->Args({RectToRect, 1})
    ->Args({RectToSpherical, 1})
    ->MinTime(0.2);

} // namespace

BENCHMARK_MAIN();
