// Flat tiled export of a 20000 x 10000 RGBA 8-bit stream panorama (five
// levels of 625-pixel tiles, 682 tiles). The export runs once whole, for
// its wall time and tiles per second, and once level by level, for the time
// of each level (building its image, writing its tiles) and the share of
// the tile writing (JPEG encoding and file writes) in the whole. Peak RSS
// is the process's. The pool's worker count is the first argument
// (--workers=N, default 8); run it with 1 and with all workers. Argument 1
// runs the same with a file layer whose sync does nothing, which separates
// the encoding from the flush every finished tile gets.
//
// Cube export of the same panorama (hfov 360, tilt -90 to 90: six faces of
// 6366 pixels, four levels of 796-pixel tiles, 510 tiles). Argument 0 runs
// the export whole; argument 1 goes level by level, building each level
// image and then rendering and encoding its tiles in the export's order,
// timed apart: the time of each level and the share of the JPEG encoding.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <QJsonObject>

#include "app/CoreStartup.h"
#include "color/InternalCMS.h"
#include "image/ImageScaling.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/JpegTileWriter.h"
#include "io/TiledExport.h"
#include "render/ProjectionParams.h"
#include "render/ProjectionWrap360.h"
#include "platform/FileSystem.h"
#include "threading/ThreadPool.h"

namespace {

using KvRenderer::StreamImage;
using Clock = std::chrono::steady_clock;

constexpr int W = 20000, H = 10000;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void fill(StreamImage& image)
{
    vdr::mainPool.loop(
        0, image.height,
        [&](int r) {
            uint8_t* p = image.lockRow(r, false, vdr::ThreadPool::currentWorkerSlot());
            for (int x = 0; x < image.width; ++x) {
                p[4 * x] = uint8_t((x / 16 + r / 32) & 0xFF);
                p[4 * x + 1] = uint8_t((r / 8) & 0xFF);
                p[4 * x + 2] = uint8_t(((x ^ r) >> 5) & 0xFF);
                p[4 * x + 3] = 0;
            }
            image.unlockRow(r);
        },
        vdr::LoopChunked, nullptr, 0, 0, 0);
}

std::wstring outputFolder()
{
    return vdr::platform::userTempFolder() + L"bench-tiledexport";
}

// The process's peak RSS and the tile count as counters; the output goes.
void finishRun(benchmark::State& state, int planned, const std::wstring& folder)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["tiles"] = planned;
    std::error_code ignored;
    std::filesystem::remove_all(vdr::platform::toNativePath(folder), ignored);
}

// A level image as the export builds it: level 0 converted from the
// source, every other one scaled from the level before.
std::unique_ptr<StreamImage> levelImage(StreamImage& source, StreamImage* previous, const vdr::TileLevel& level)
{
    auto current = std::make_unique<StreamImage>(level.width, level.height, vdr::kPixelRgba8, false, 0);
    if (!previous)
        vdr::ttiledImageExport::convertPixelType_mt<StreamImage, StreamImage, vdr::PixelRgba8, vdr::PixelRgba8>(
            &source, current.get(), nullptr, nullptr);
    else
        vdr::tImageScale::scaleStreamToStream(previous, current.get(), vdr::Bilinear, vdr::globalCMS(), nullptr,
                                              false, {});
    return current;
}

// Skips the flush to disk: what is left of the tile writing is encoding
// and plain writes.
class NoSync : public vdr::platform::FileSystem {
public:
    bool sync(int) override { return true; }
};

void BM_FlatExport20000x10000(benchmark::State& state)
{
    NoSync noSync;
    if (state.range(0) == 1)
        vdr::platform::testing::setFileSystem(&noSync);
    StreamImage source(W, H, vdr::kPixelRgba8, false, 0);
    fill(source);
    const std::wstring folder = outputFolder();
    std::vector<vdr::TileLevel> levels;
    const int planned = vdr::buildTileLevels(levels, W, H, false, 360.0);
    for (auto _ : state) {
        // Whole export.
        QJsonObject params;
        const auto start = Clock::now();
        const int result = vdr::ttiledImageExport::exportTiledImage(&source, 1, folder, L"", L"pano", params, W, H, 2,
                                                                     80, 360.0, -90.0, 90.0, 1, nullptr, nullptr);
        const double whole = seconds(start);
        benchmark::DoNotOptimize(result);
        state.counters["export_s"] = whole;
        state.counters["tiles_per_s"] = double(planned) / whole;

        // Level by level: the level image built from the one before, then its tiles.
        const vdr::TileNamePattern pattern =
            vdr::TileNamePattern::forPyramid(L"pano", false, std::max(levels[0].columns, levels[0].rows));
        const std::wstring tiles = folder + L"/pano_tiles";
        std::unique_ptr<StreamImage> previous;
        double writing = 0.0, total = 0.0;
        for (size_t i = 0; i < levels.size(); ++i) {
            const auto levelStart = Clock::now();
            auto current = levelImage(source, previous.get(), levels[i]);
            const auto writeStart = Clock::now();
            vdr::ttiledImageExport::writeTilesFlat<vdr::kPixelRgba8, StreamImage>(tiles, pattern, levels[i].tile,
                                                                                  current.get(), 80, int(i) + 1);
            const double w = seconds(writeStart);
            const double l = seconds(levelStart);
            writing += w;
            total += l;
            state.counters["level" + std::to_string(i + 1) + "_s"] = l;
            previous = std::move(current);
        }
        state.counters["jpeg_share"] = writing / total;
    }
    finishRun(state, planned, folder);
    vdr::platform::testing::setFileSystem(nullptr);
}
BENCHMARK(BM_FlatExport20000x10000)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_CubeExport20000x10000(benchmark::State& state)
{
    StreamImage source(W, H, vdr::kPixelRgba8, false, 0);
    fill(source);
    const std::wstring folder = outputFolder();
    std::vector<vdr::TileLevel> levels;
    const int planned = 6 * vdr::buildTileLevels(levels, W, H, true, 360.0);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            QJsonObject params;
            const auto start = Clock::now();
            const int result = vdr::ttiledImageExport::exportTiledImage(
                &source, 1, folder, L"", L"pano", params, W, H, 1, 80, 360.0, -90.0, 90.0, 1, nullptr, nullptr);
            const double whole = seconds(start);
            benchmark::DoNotOptimize(result);
            state.counters["export_s"] = whole;
            state.counters["tiles_per_s"] = double(planned) / whole;
            continue;
        }
        const vdr::TileNamePattern pattern =
            vdr::TileNamePattern::forPyramid(L"pano", true, std::max(levels[0].columns, levels[0].rows));
        const std::wstring tiles = folder + L"/pano_tiles/";
        std::filesystem::create_directories(vdr::platform::toNativePath(tiles));
        std::unique_ptr<StreamImage> previous;
        double encoding = 0.0, total = 0.0;
        for (size_t i = 0; i < levels.size(); ++i) {
            const vdr::TileLevel& L = levels[i];
            const auto levelStart = Clock::now();
            auto current = levelImage(source, previous.get(), L);
            const double ranges[4] = {0.0, 2.0 * M_PI, -M_PI / 2.0, M_PI / 2.0};
            std::unique_ptr<KvRenderer::ProjectionWrap360> faces[6];
            std::vector<vdr::tileRenderInfo> list;
            for (const vdr::CubeFace& face : vdr::kCubeFaces) {
                faces[face.index] = std::make_unique<KvRenderer::ProjectionWrap360>(
                    current.get(), 1, nullptr, ranges, vdr::projectionSpherical, KvRenderer::Projection::ProgressFn(),
                    nullptr);
                faces[face.index]->setOutputSize(L.faceEdge, L.faceEdge);
                faces[face.index]->setView(face.yaw, face.pitch, 0.0, 90.0);
                vdr::ttiledImageExport::collectTilesCubeface(list, L.tile, *faces[face.index], face.letter, face.index,
                                                            360.0, -90.0, 90.0);
            }
            std::sort(list.begin(), list.end(),
                      [](const vdr::tileRenderInfo& a, const vdr::tileRenderInfo& b) { return a.key < b.key; });
            for (const vdr::tileRenderInfo& t : list) {
                auto image = faces[t.face]->renderTile(vdr::CubicNormal, t.width, t.height, t.x, t.y);
                const auto encodeStart = Clock::now();
                vdr::writeJpegTile<StreamImage, vdr::kPixelRgba8>(
                    tiles + pattern.fileName(int(i) + 1, t.letter, t.row + 1, t.column + 1), t.width, t.height, 80,
                    image.get(), 0, 0, &vdr::globalCMS(), true);
                encoding += seconds(encodeStart);
            }
            const double l = seconds(levelStart);
            total += l;
            state.counters["level" + std::to_string(i + 1) + "_s"] = l;
            state.counters["level" + std::to_string(i + 1) + "_tiles"] = double(list.size());
            previous = std::move(current);
        }
        state.counters["jpeg_share"] = encoding / total;
        state.counters["tiles_per_s"] = double(planned) / total;
    }
    finishRun(state, planned, folder);
}
BENCHMARK(BM_CubeExport20000x10000)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    int workers = 8;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--workers=", 10) == 0)
            workers = std::max(1, std::atoi(argv[i] + 10));
        else
            rest.push_back(argv[i]);
    }
    int count = int(rest.size());
    const std::wstring base = vdr::platform::userTempFolder();
    if (base.empty() || !vdr::platform::makePrivateFolder(base + L"bench-tiledexport-swap"))
        return 1;
    vdr::coreStartup(base + L"bench-tiledexport-swap", std::wstring(), workers);
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vdr::coreShutdown();
    return 0;
}
