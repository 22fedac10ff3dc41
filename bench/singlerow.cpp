// The single-row alignment of 10 views of 3000 x 2000 (a synthetic textured
// sphere seen through level pinhole cameras turned by 30 degrees each), with
// the feature-based aligner, stage by stage on a main pool of 1 worker and
// of all processors: the focal estimate, the in-place warp of every image
// and the overlap search of every pair. Then the whole row from its JPEG
// files: load, stitch and render, with the time of every stage (focal
// estimate, warp, overlap search, details, warp and blend of the pairs,
// exposure, render with map and blend, save). The process's peak resident
// set is reported with each figure.
//
// Headless folder mode: with KORVANE_STITCH_INPUT set to a folder, its JPEG
// files (sorted by name) are stitched once instead, as the command line
// stitches a row (lens from the Exif data, horizon from the camera's tilt,
// a full circle closed), the JPEG goes to KORVANE_STITCH_OUTPUT (default:
// singlerow.jpg in the temp folder), and the stage times are printed. A row
// that cannot be stitched prints why and exits with 2.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "FolderStitch.h"
#include "StageTimes.h"
#include "app/CoreUiCallbacks.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/XmpPacket.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/SingleRowAlign.h"
#include "panorama/SingleRowSettings.h"
#include "panorama/SingleRowUnattended.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "support/PinholeViews.h"
#include "support/SphereNoise.h"
#include "threading/ThreadPool.h"

namespace {

using namespace vdr;

constexpr int32_t width = 3000;
constexpr int32_t height = 2000;
constexpr int32_t viewCount = 10;
constexpr double fieldOfView = 50.0;

// The rendered views, made once; every iteration starts from copies.
const std::vector<std::unique_ptr<PanoImage>>& views()
{
    static const std::vector<std::unique_ptr<PanoImage>> rendered = [] {
        std::vector<std::unique_ptr<PanoImage>> out;
        const korvane::test::SphereNoise noise(3);
        const double f = width * 0.5 / std::tan(fieldOfView * 0.5 * korvane::test::pinholeDegree);
        for (int32_t i = 0; i < viewCount; ++i) {
            auto image = std::make_unique<PanoImage>(width, height, kPixelRgba8);
            double r[9];
            korvane::test::rotation(30.0 * i, 0.0, 0.0, r);
            mainPool.loop(
                0, height,
                [&](int y) {
                    uint8_t* row = image->getRow(y);
                    for (int32_t x = 0; x < width; ++x) {
                        const double c[3] = {x - (width - 1) * 0.5, y - (height - 1) * 0.5, f};
                        double d[3] = {r[0] * c[0] + r[1] * c[1] + r[2] * c[2],
                                       r[3] * c[0] + r[4] * c[1] + r[5] * c[2],
                                       r[6] * c[0] + r[7] * c[1] + r[8] * c[2]};
                        const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                        for (double& v : d)
                            v /= n;
                        const auto value = static_cast<uint8_t>(noise(d) + 0.5);
                        row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = value;
                        row[x * 4 + 3] = 0;
                    }
                },
                LoopChunked, {}, 0, 0, 0);
            out.push_back(std::move(image));
        }
        return out;
    }();
    return rendered;
}

void useWorkers(int workers)
{
    if (mainPool.threadCount() == workers && mainPool.startedWorkers() == workers)
        return;
    stopThreadPools();
    startThreadPools(workers);
}

void freshImages(InputImages& images, bool warped, PanoramaOptions& options, InternalCMS& cms)
{
    images.clear();
    for (const auto& view : views()) {
        auto* input = new InputImage();
        input->image = std::make_unique<PanoImage>(*view);
        input->workImage = std::make_unique<PanoImage>(*view);
        images.append(input);
    }
    if (warped)
        for (InputImage* input : images)
            singlerow::GlobalAlign::focal_correction(input->workImage.get(), &options,
                                                     options.layout.layoutFocalLength, 0.0, nullptr, 0.0, 0.0,
                                                     nullptr, cms, false, true, false, {});
}

enum Stage : int { FocalEstimate = 0, Warp = 1, OverlapSearch = 2 };

// Arguments: workers (0: all processors), stage.
void BM_SingleRowAlign(benchmark::State& state)
{
    const int workers = state.range(0) > 0 ? static_cast<int>(state.range(0)) : platform::processorCount();
    views();
    useWorkers(workers);
    const auto stage = static_cast<Stage>(state.range(1));
    PanoramaOptions options;
    options.layout.filmWidth = 36;
    options.layout.filmHeight = 24;
    options.layout.angleParameter = 0.5;
    options.layout.layoutFlagA = 1;
    options.layout.layoutFocalLength = width * 0.5 / std::tan(fieldOfView * 0.5 * korvane::test::pinholeDegree) *
                                       36.0 / width;
    InternalCMS cms;
    InputImages images;
    for (auto _ : state) {
        state.PauseTiming();
        freshImages(images, stage == OverlapSearch, options, cms);
        options.layout.focalSearch = 0;
        state.ResumeTiming();
        switch (stage) {
        case FocalEstimate: {
            singlerow::SingleRowAlign aligner;
            aligner.setup(true, &options, false, false);
            benchmark::DoNotOptimize(
                aligner.estimateFocalLength(images, 0, int32_t(images.size()) - 1, true, false, cms));
            break;
        }
        case Warp:
            for (InputImage* input : images)
                singlerow::GlobalAlign::focal_correction(input->workImage.get(), &options,
                                                         options.layout.layoutFocalLength, 0.0, nullptr, 0.0, 0.0,
                                                         nullptr, cms, false, true, false, {});
            break;
        case OverlapSearch:
            mainPool.loop(
                0, int32_t(images.size()) - 1,
                [&](int i) {
                    singlerow::findPairOverlap(images[size_t(i)]->workImage.get(),
                                               images[size_t(i) + 1]->workImage.get(), false);
                },
                LoopChunked, {}, 0, 0, 0);
            break;
        }
    }
    state.counters["workers"] = workers;
    if (stage == FocalEstimate)
        state.counters["focal_mm"] = options.layout.layoutFocalLength;
    state.counters["peak_RSS_MiB"] = double(platform::peakResidentBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SingleRowAlign)
    ->ArgNames({"workers", "stage"})
    ->ArgsProduct({{1, 0}, {FocalEstimate, Warp, OverlapSearch}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// ---- The whole row: load, stitch, render, save --------------------------------

using Clock = std::chrono::steady_clock;

enum RowStage {
    kLoad,
    kFocal,
    kWarp,
    kOverlaps,
    kDetails,
    kPairBlend,
    kExposure,
    kRender,
    kSave,
    kRowStageCount
};
const char* const rowStageNames[kRowStageCount] = {"load",    "focal",    "warp",   "overlaps", "details",
                                                   "pair_blend", "exposure", "render", "save"};

// Marks the start of each stage from the status texts the pipeline shows
// and, for the exposure step that shows none, from the stage counter.
struct StageClock : StageTimes<kRowStageCount> {
    const PanoramaState* state = nullptr;

    void onStatus(const std::wstring& text)
    {
        if (text.rfind(L"Brennweite", 0) == 0 || text.rfind(L"Vignettierung", 0) == 0)
            mark(kFocal);
        else if (text.find(L"verformen") != std::wstring::npos)
            mark(kWarp);
        else if (text.find(L"berlappung") != std::wstring::npos)
            mark(kOverlaps);
        else if (text.rfind(L"Details", 0) == 0)
            mark(kDetails);
        else if (text.rfind(L"\u00dcberblenden", 0) == 0)
            mark(kPairBlend);
        else if (text.rfind(L"Panoramabild", 0) == 0)
            mark(kRender);
        onFraction();
    }
    // The stitch logs the end of the pairs' warp and blend; the exposure
    // step follows.
    void onLog(const char* text)
    {
        if (text && std::string(text).rfind("WarpNBlend", 0) == 0)
            mark(kExposure);
    }
    void onFraction()
    {
        if (state && state->stage >= 10 && seen[kPairBlend] && !seen[kRender])
            mark(kExposure);
    }
};

StageClock* activeClock = nullptr;

struct RowResult {
    bool ok = false;
    std::vector<double> seconds;
    int32_t width = 0, height = 0;
    // The unattended stitch of the folder mode: why it failed, or what it
    // found.
    std::wstring message;
    bool fullCircle = false;
    double angle = 0.0, tilt = 0.0, focalMm = 0.0;
    int32_t framesPerView = 1;
};

// The call sequence of the stitch action and a save: load with the
// single-row megapixel limit, the output depth from the usable images,
// stitch, bounds, render into the result, write the JPEG.
RowResult stitchRow(std::vector<std::wstring> files, const std::wstring& outPath, double focalMm)
{
    RowResult r;
    StageClock clock;
    activeClock = &clock;
    const UiProgressCallbacks saved = uiCallbacks->progress;
    const LogMessageFn savedLog = uiCallbacks->ui.logMessage;
    uiCallbacks->ui.logMessage = [](const char* text, int32_t) {
        if (activeClock)
            activeClock->onLog(text);
    };
    uiCallbacks->progress.setProgressStatus = [](const wchar_t* text) {
        if (activeClock && text)
            activeClock->onStatus(text);
    };
    uiCallbacks->progress.setProgressFraction = [](double) {
        if (activeClock)
            activeClock->onFraction();
    };
    PanoramaState st;
    PanoramaOptions opt;
    PanoramaMetadata md;
    clock.state = &st;
    auto p = std::make_unique<singlerow::PanoramaSingleRow>(L"row", 1, &st, &opt, &md);
    clock.mark(kLoad);
    bool ok = p->loadImages(files, true, nullptr, 3, true);
    if (!ok)
        r.message = p->lastLoadFailure;
    if (ok && focalMm > 0.0) {
        opt.layout.focalType = 0;
        opt.layout.focalSearch = 2;
        opt.focalLength = focalMm;
        opt.outputScale = 1.0;
        p->sixteenBit = p->countUsableImages() > 0;
        ok = p->stitch(false, false, nullptr, nullptr, true);
    } else if (ok) {
        // The photos' own row: lens, horizon and full circle found as the
        // command line finds them.
        const singlerow::UnattendedStitch stitched = singlerow::stitchUnattended(*p, md);
        ok = stitched.ok;
        r.message = stitched.message;
        r.fullCircle = stitched.fullCircle;
        r.angle = stitched.angle;
        r.tilt = stitched.tilt;
        r.framesPerView = stitched.framesPerView;
        r.focalMm = singlerow::focalLengthOf(opt);
    }
    if (ok) {
        p->updateBounds(opt.layout.fullCircle);
        ok = p->renderToFile(L"") && p->result;
    }
    if (ok) {
        clock.mark(kSave);
        p->updateAngleRange(5);
        ok = korvane::bench::saveResultJpeg(*p, outPath);
        r.width = p->result->getWidth();
        r.height = p->result->getHeight();
    }
    clock.mark(kRowStageCount);
    p.reset();
    uiCallbacks->progress = saved;
    uiCallbacks->ui.logMessage = savedLog;
    activeClock = nullptr;
    r.ok = ok;
    r.seconds = clock.seconds();
    return r;
}

// The views of the alignment benchmark, written once as JPEG files.
const std::vector<std::wstring>& viewFiles()
{
    static const std::vector<std::wstring> files = [] {
        std::vector<std::wstring> out;
        const std::wstring folder = uiTempFolder() + L"singlerow-views/";
        platform::makePrivateFolder(folder);
        ImagePluginHost& host = *imagePluginHost();
        int32_t k = 0;
        for (const auto& view : views()) {
            StreamImage image(view->width, view->height, kPixelRgba8, true, 0);
            for (int32_t y = 0; y < view->height; ++y) {
                std::copy(view->getRow(y), view->getRow(y) + size_t(view->width) * 4, image.lockRow(y, false, 0));
                image.unlockRow(y);
            }
            const std::wstring path = folder + L"view" + std::to_wstring(100 + k++) + L".jpg";
            host.save(&image, nullptr, 300.0, path, host.jpegIndex, nullptr, kPixelRgba8, 0, nullptr, nullptr, true,
                      false);
            out.push_back(path);
        }
        return out;
    }();
    return files;
}

// Argument: workers (0: every processor).
void BM_SingleRowStitchRender(benchmark::State& state)
{
    const std::vector<std::wstring>& files = viewFiles();
    const int workers = state.range(0) > 0 ? static_cast<int>(state.range(0)) : platform::processorCount();
    useWorkers(workers);
    const double focalMm = width * 0.5 / std::tan(fieldOfView * 0.5 * korvane::test::pinholeDegree) * 36.0 / width;
    RowResult last;
    for (auto _ : state) {
        last = stitchRow(files, uiTempFolder() + L"singlerow-pano.jpg", focalMm);
        if (!last.ok) {
            state.SkipWithError("the stitch or render failed");
            break;
        }
    }
    for (int s = 0; s < kRowStageCount; ++s)
        state.counters[std::string(rowStageNames[s]) + "_s"] = last.seconds.empty() ? 0.0 : last.seconds[size_t(s)];
    state.counters["peak_RSS_MiB"] = double(platform::peakResidentBytes()) / (1024.0 * 1024.0);
    state.counters["width"] = last.width;
    state.counters["height"] = last.height;
    state.counters["workers"] = workers;
}
BENCHMARK(BM_SingleRowStitchRender)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int stitchFolder(const std::wstring& folder, const std::wstring& outPath)
{
    const std::vector<std::wstring> files = korvane::bench::jpegFilesIn(folder);
    if (files.empty()) {
        std::fprintf(stderr, "no JPEG files in %ls\n", folder.c_str());
        return 1;
    }
    const RowResult r = stitchRow(files, outPath, 0.0);
    std::printf("%zu images, %s, %d x %d -> %ls\n", files.size(), r.ok ? "stitched" : "FAILED", r.width, r.height,
                outPath.c_str());
    if (!r.message.empty())
        std::fprintf(stderr, "%ls\n", r.message.c_str());
    if (!r.ok)
        korvane::bench::reportFailureReasons();
    if (r.ok)
        std::printf("  %s of %.2f degrees, focal length %.2f mm, tilt %.2f degrees\n",
                    r.fullCircle ? "full circle" : "partial row", r.angle, r.focalMm, r.tilt);
    if (r.ok && r.framesPerView > 1)
        std::printf("  brackets of %d frames: the middle exposure of each view stitched\n", r.framesPerView);
    for (int s = 0; s < kRowStageCount; ++s)
        std::printf("  %-11s %8.3f s\n", rowStageNames[s], r.seconds[size_t(s)]);
    std::printf("  peak RSS    %8.1f MiB\n", double(platform::peakResidentBytes()) / (1024.0 * 1024.0));
    return r.ok ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::function<int()> folderMode =
        korvane::bench::folderModeFromEnvironment(L"singlerow.jpg", stitchFolder);
    return korvane::bench::runWithImageSystem(argc, argv, L"korvane-bench-singlerow/", true, folderMode);
}
