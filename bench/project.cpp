// Saving a project: a multi-row document of 200 aligned images with 600
// matched pairs of 100 control points each, written through the replacing
// file (temporary file, sync, rename) as every save is. file_bytes is the
// size of the saved project.
//
// Loading it back: the body of that project read into a fresh document
// (made outside the timing), with a fake image loader that makes each image
// in memory at its stored size, so that the time is the reader's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchMain.h"
#include "image/PanoImage.h"
#include "io/ProjectDocument.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "platform/FileSystem.h"

namespace {

constexpr int32_t kImages = 200;
constexpr int32_t kPairs = 600;
constexpr int32_t kPointsPerPair = 100;

std::unique_ptr<vdr::ProjectDocument> multiRowDocument(const std::wstring& folder)
{
    auto doc = std::make_unique<vdr::ProjectDocument>(L"bench", 0, vdr::kPanoramaMultiRow, nullptr);
    auto& panorama = static_cast<vdr::PanoramaMultiRow&>(*doc->panorama);
    doc->state.stage = 10;
    doc->options.layout.layoutValid = 1;
    for (int32_t i = 0; i < kImages; ++i) {
        auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(16, 12, 4));
        image->workImage = std::make_unique<vdr::PanoImage>(16, 12, 4);
        auto& source = image->workImage->sourceInfo.source;
        source.path = folder + L"IMG_" + std::to_wstring(1000 + i) + L".JPG";
        source.header.width = 6000;
        source.header.height = 4000;
        image->geometry.yaw = (i % 20) * 18.0;
        image->geometry.pitch = (i / 20) * 15.0 - 60.0;
        image->geometry.fieldOfView = 50.0;
        panorama.images.append(image);
        panorama.selectedImages.append(image);
    }
    for (int32_t p = 0; p < kPairs; ++p) {
        auto pair = std::make_unique<vdr::MatchingImgPair>();
        pair->index1 = p % kImages;
        pair->index2 = (p * 7 + 1) % kImages;
        for (int32_t k = 0; k < kPointsPerPair; ++k)
            pair->addControlPoint(10.0 + k * 50.0, 20.0 + k * 30.0, 15.0 + k * 49.0, 25.0 + k * 31.0, false, 0);
        panorama.imageMatch.pairs.append(std::move(pair));
    }
    return doc;
}

void BM_SaveMultiRowProject(benchmark::State& state)
{
    const std::wstring folder = vdr::platform::userTempFolder() + L"korvane-bench-project/";
    vdr::platform::makePrivateFolder(folder);
    auto doc = multiRowDocument(folder);
    const std::wstring path = folder + L"bench.krv";
    for (auto _ : state) {
        if (!vdr::saveProject(path, doc.get())) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(vdr::platform::toNativePath(path), error);
    state.counters["file_bytes"] = error ? -1.0 : static_cast<double>(size);
    std::filesystem::remove_all(vdr::platform::toNativePath(folder), error);
}
BENCHMARK(BM_SaveMultiRowProject)->Unit(benchmark::kMillisecond);

vdr::testing::ProjectLoadHooks fakeImageLoader()
{
    vdr::testing::ProjectLoadHooks hooks;
    hooks.imageExists = [](const std::wstring&) { return true; };
    hooks.loadImages = [](vdr::PanoramaBase& panorama, std::vector<std::wstring>& paths, bool,
                          const std::vector<vdr::RawLoadOptions>*, int32_t,
                          const std::vector<std::pair<int32_t, int32_t>>& sizes) {
        for (size_t i = 0; i < paths.size(); ++i) {
            auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(16, 12, 4));
            image->workImage = std::make_unique<vdr::PanoImage>(16, 12, 4);
            auto& source = image->workImage->sourceInfo.source;
            source.path = paths[i];
            source.header.width = i < sizes.size() ? sizes[i].first : 16;
            source.header.height = i < sizes.size() ? sizes[i].second : 12;
            panorama.images.append(image);
        }
        panorama.state->stage = 1;
        return true;
    };
    return hooks;
}

void BM_LoadMultiRowProject(benchmark::State& state)
{
    const std::wstring folder = vdr::platform::userTempFolder() + L"korvane-bench-project-load/";
    vdr::platform::makePrivateFolder(folder);
    const std::wstring path = folder + L"bench.krv";
    {
        auto doc = multiRowDocument(folder);
        if (!vdr::saveProject(path, doc.get())) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    vdr::testing::ScopedProjectLoadHooks hooks(fakeImageLoader());
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<vdr::ProjectDocument>(L"bench", 0, vdr::kPanoramaMultiRow, nullptr);
        state.ResumeTiming();
        int saveLevel = 0;
        const int code = vdr::loadProject(path, doc.get(), saveLevel, nullptr, {}, true);
        if (code != 0 || doc->panorama->images.size() != size_t(kImages)) {
            state.SkipWithError("the load failed");
            break;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(vdr::platform::toNativePath(path), error);
    state.counters["file_bytes"] = error ? -1.0 : static_cast<double>(size);
    std::filesystem::remove_all(vdr::platform::toNativePath(folder), error);
}
BENCHMARK(BM_LoadMultiRowProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"korvane-bench-project-swap/");
}
