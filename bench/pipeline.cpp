// The whole multi-row pipeline on 24 views of 1600 x 1200 in two rows of 12
// (JPEG files of a textured sphere written through the image plug-in host):
// load, features, matching, registration, exposure, seams with adaptive
// blending, blend and save, with 1 worker and with every processor. The
// stage times come from the pipeline's own status texts, the peak resident
// set from the process.
//
// The scale runs render the same set with 8 workers at output scales 1, 2
// and 4, with the image system's own budget and under a 1 GiB budget, each
// with its own peak resident set; the end of the run prints them with the
// time per output megapixel, and the speed-up per stage from 1 to 8 workers.
// With KORVANE_PIPELINE_KEEP naming a file, each run's panorama is copied
// there, so that runs of two builds can compare their results.
//
// Headless folder mode: with KORVANE_STITCH_INPUT set to a folder, the
// folder's JPEG files (sorted by name) are stitched once with the defaults
// of a new document instead, the JPEG goes to KORVANE_STITCH_OUTPUT
// (default: pano.jpg in the temp folder), and the stage times and every
// image's yaw, pitch, roll and field of view are printed. The Exif focal
// length is taken as the stitch command takes it, and an alignment that
// fails the alignment check is reported with its message (exit 2) and
// writes no panorama.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "app/AppSettings.h"
#include "app/CoreStartup.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "image/Helpers.h"
#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/XmpPacket.h"
#include "panorama/AlignmentCheck.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "support/PinholeViews.h"
#include "support/SphereNoise.h"
#include "threading/ThreadPool.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t viewWidth = 1600;
constexpr int32_t viewHeight = 1200;
constexpr int32_t columns = 12;

enum Stage { kLoad, kFeatures, kMatching, kRegistration, kExposure, kSeams, kBlend, kSave, kStageCount };
const char* const stageNames[kStageCount] = {"load",     "features", "matching", "registration",
                                             "exposure", "seams",    "blend",    "save"};

// Marks the start of each stage from the status texts the pipeline shows.
struct StageClock : StageTimes<kStageCount> {
    int alignStatus = 0;

    void onStatus(const std::wstring& text)
    {
        if (text.rfind(L"Bilder analysieren", 0) == 0)
            mark(kFeatures);
        else if (text.rfind(L"Bilder ausrichten", 0) == 0)
            mark(alignStatus++ == 0 ? kMatching : kRegistration);
        else if (text.rfind(L"Belichtung angleichen", 0) == 0)
            mark(kExposure);
        else if (text.rfind(L"\u00dcberblenden/Rendern (1/2)", 0) == 0)
            mark(kSeams);
        else if (text.rfind(L"\u00dcberblenden/Rendern", 0) == 0)
            mark(kBlend);
    }
};

StageClock* activeClock = nullptr;

struct RunResult {
    bool ok = false;
    std::wstring failure; // the failed load's or alignment's message, with its measure
    std::vector<double> seconds;
    int32_t width = 0, height = 0;
    std::vector<std::array<double, 4>> orientations;
};

// load, align, bound, render to file, save: the call sequence of a headless
// stitch over a new document's records.
RunResult stitch(std::vector<std::wstring> files, const std::wstring& outPath, bool syntheticSettings,
                 double outputScale = 1.0)
{
    RunResult r;
    StageClock clock;
    activeClock = &clock;
    const vdr::UiProgressCallbacks saved = vdr::uiCallbacks->progress;
    vdr::uiCallbacks->progress.setProgressStatus = [](const wchar_t* text) {
        if (activeClock && text)
            activeClock->onStatus(text);
    };

    vdr::PanoramaState st;
    vdr::PanoramaOptions opt;
    vdr::PanoramaMetadata md;
    if (syntheticSettings) {
        opt.pixelType = vdr::kPixelRgba8;
        opt.adaptiveBlending = 1;
        opt.fillGaps = 0;
        opt.outputScale = outputScale;
    }
    auto* p = new vdr::PanoramaMultiRow(L"pipeline", 1, &st, &opt, &md, {});
    clock.mark(kLoad);
    bool ok = p->loadImages(files, true, nullptr, -1, true);
    if (!ok)
        r.failure = p->lastLoadFailure;
    if (ok) {
        // The stitch command takes the Exif focal length when the settings
        // ask for it, as a new document's do.
        if (!syntheticSettings && vdr::appSettings.useExifFocalLength)
            vdr::applyExifFocalLength(opt, md, true);
        p->alignImages(true, true, false, false, true, false, false);
        // The images left out are named, as the command line names them.
        for (const vdr::InputImage* image : vdr::unconnectedImages(*p))
            std::fprintf(stderr, "not connected: %ls\n", vdr::sourcePathOf(*image).c_str());
        if (p->selectedImages.size() < 2) {
            r.failure = L"fewer than two images connect to each other";
            ok = false;
        } else if (const vdr::AlignmentFailure failed = vdr::checkAlignment(*p);
                   failed.reason != vdr::AlignmentFailure::kNone) {
            r.failure = failed.message + L"\n(" + failed.detail + L")";
            ok = false;
        }
    }
    if (ok) {
        p->updateBounds(0);
        ok = p->renderToFile() && p->result;
    }
    if (ok) {
        clock.mark(kSave);
        ok = korvane::bench::saveResultJpeg(*p, outPath);
        r.width = p->result->getWidth();
        r.height = p->result->getHeight();
    }
    clock.mark(kStageCount);
    for (const vdr::InputImage* image : p->images)
        r.orientations.push_back(
            {image->geometry.yaw, image->geometry.pitch, image->geometry.roll, image->geometry.fieldOfView});
    delete p;
    vdr::uiCallbacks->progress = saved;
    activeClock = nullptr;
    r.ok = ok;
    r.seconds = clock.seconds();
    return r;
}

// The 24 synthetic views, written once as JPEG files.
const std::vector<std::wstring>& syntheticFiles()
{
    static const std::vector<std::wstring> files = [] {
        std::vector<std::wstring> out;
        const std::wstring folder = vdr::uiTempFolder() + L"pipeline-views/";
        vdr::platform::makePrivateFolder(folder);
        const korvane::test::SphereNoise noise(11);
        vdr::ImagePluginHost& host = *vdr::imagePluginHost();
        std::vector<uint8_t> grey(size_t(viewWidth) * viewHeight);
        for (int row = 0; row < 2; ++row)
            for (int k = 0; k < columns; ++k) {
                const korvane::test::PinholeView view{k * 30.0 + row * 15.0, row ? 12.0 : -12.0,
                                                      0.4 * ((k + row) % 3) - 0.4, 50.0};
                korvane::test::renderView(noise, view, viewWidth, viewHeight, grey.data());
                vdr::StreamImage image(viewWidth, viewHeight, vdr::kPixelRgba8, true, 0);
                // Exposure steps of a third of a stop between neighbours.
                const double gain = std::exp2(((k + row) % 3 - 1) / 3.0);
                for (int32_t y = 0; y < viewHeight; ++y) {
                    uint8_t* line = image.lockRow(y, false, 0);
                    for (int32_t x = 0; x < viewWidth; ++x) {
                        const double v = std::pow(grey[size_t(y) * viewWidth + x] / 255.0, 2.2) * gain;
                        const auto byte = uint8_t(std::lround(255.0 * std::pow(std::min(v, 1.0), 1.0 / 2.2)));
                        line[4 * x] = line[4 * x + 1] = line[4 * x + 2] = byte;
                        line[4 * x + 3] = 0;
                    }
                    image.unlockRow(y);
                }
                const std::wstring path =
                    folder + L"view" + std::to_wstring(100 + row * columns + k) + L".jpg";
                host.save(&image, nullptr, 300.0, path, host.jpegIndex, nullptr, vdr::kPixelRgba8, 0, nullptr, nullptr,
                          true, false);
                out.push_back(path);
            }
        return out;
    }();
    return files;
}

void useWorkers(int workers)
{
    if (vdr::mainPool.threadCount() == workers && vdr::mainPool.startedWorkers() == workers)
        return;
    vdr::stopThreadPools();
    vdr::startThreadPools(workers);
}

// What the summary at the end prints: the stage times of each run by its
// name.
struct Summary {
    std::string name;
    int workers = 0;
    double scale = 1.0;
    int64_t budgetMiB = 0;
    RunResult result;
    double wall = 0.0;
    double peakMiB = 0.0;
};
std::vector<Summary> summaries;

double outputMegapixels(const RunResult& r)
{
    return double(r.width) * double(r.height) / 1e6;
}

void report(benchmark::State& state, const RunResult& last, int workers, double peakMiB)
{
    for (int s = 0; s < kStageCount; ++s)
        state.counters[std::string(stageNames[s]) + "_s"] = last.seconds.empty() ? 0.0 : last.seconds[size_t(s)];
    state.counters["peakRSS_MiB"] = peakMiB;
    state.counters["width"] = last.width;
    state.counters["height"] = last.height;
    state.counters["workers"] = workers;
}

// One stitch of the synthetic set (output scale, budget in MiB, 0: the
// image system's own), with its own peak resident set.
RunResult measuredStitch(benchmark::State& state, double scale, int64_t budgetMiB, double& wall, double& peakMiB)
{
    const std::vector<std::wstring>& files = syntheticFiles();
    RunResult last;
    for (auto _ : state) {
        vdr::testing::setMemoryBudgetOverride(budgetMiB * 1024 * 1024);
        vdr::updateMemoryBudget();
        vdr::platform::resetPeakResidentBytes();
        const Clock::time_point start = Clock::now();
        last = stitch(files, vdr::uiTempFolder() + L"pipeline-pano.jpg", true, scale);
        wall = std::chrono::duration<double>(Clock::now() - start).count();
        peakMiB = double(vdr::platform::peakResidentBytes()) / (1024.0 * 1024.0);
        // The panorama goes away with the temporary folder; a copy kept
        // where KORVANE_PIPELINE_KEEP names lets runs compare their results.
        if (const char* keep = std::getenv("KORVANE_PIPELINE_KEEP"); keep != nullptr && last.ok) {
            std::error_code failed;
            std::filesystem::copy_file(std::filesystem::path(vdr::uiTempFolder() + L"pipeline-pano.jpg"),
                                       std::filesystem::path(keep),
                                       std::filesystem::copy_options::overwrite_existing, failed);
        }
        vdr::testing::setMemoryBudgetOverride(0);
        vdr::updateMemoryBudget();
        if (!last.ok) {
            state.SkipWithError("the stitch failed");
            break;
        }
    }
    return last;
}

// Argument: workers (0: every processor).
void BM_Pipeline(benchmark::State& state)
{
    const int workers = state.range(0) > 0 ? int(state.range(0)) : vdr::platform::processorCount();
    useWorkers(workers);
    double wall = 0.0, peakMiB = 0.0;
    const RunResult last = measuredStitch(state, 1.0, 0, wall, peakMiB);
    report(state, last, workers, peakMiB);
    if (last.ok)
        summaries.push_back({"workers", workers, 1.0, 0, last, wall, peakMiB});
}
BENCHMARK(BM_Pipeline)->Arg(1)->Arg(8)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Arguments: output scale, budget in MiB (0: the image system's own); 8
// workers.
void BM_PipelineScale(benchmark::State& state)
{
    const int workers = 8;
    useWorkers(workers);
    const double scale = double(state.range(0));
    const int64_t budgetMiB = state.range(1);
    double wall = 0.0, peakMiB = 0.0;
    const RunResult last = measuredStitch(state, scale, budgetMiB, wall, peakMiB);
    report(state, last, workers, peakMiB);
    state.counters["Mpx"] = outputMegapixels(last);
    if (last.ok)
        summaries.push_back({"scale", workers, scale, budgetMiB, last, wall, peakMiB});
}
BENCHMARK(BM_PipelineScale)
    ->ArgsProduct({{1, 2, 4}, {0, 1024}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// The figures of every run that finished: per run its wall time, the
// output-dependent stages and the peak; the time per output megapixel
// against the same budget's scale-1 run; per stage the speed-up of the
// 8-worker run over the 1-worker run.
void printSummary()
{
    if (summaries.empty())
        return;
    std::printf("\n%-8s %7s %6s %7s %8s %8s %8s %8s %8s %9s %10s\n", "run", "workers", "scale", "budget", "Mpx",
                "wall_s", "seams_s", "blend_s", "save_s", "peak_MiB", "s_per_Mpx");
    for (const Summary& s : summaries) {
        const double mpx = outputMegapixels(s.result);
        std::printf("%-8s %7d %6.0f %7lld %8.1f %8.2f %8.2f %8.2f %8.2f %9.0f %10.4f\n", s.name.c_str(), s.workers,
                    s.scale, static_cast<long long>(s.budgetMiB), mpx, s.wall, s.result.seconds[kSeams],
                    s.result.seconds[kBlend], s.result.seconds[kSave], s.peakMiB, s.wall / mpx);
    }
    for (const Summary& s : summaries) {
        if (s.name != "scale" || s.scale == 1.0)
            continue;
        for (const Summary& base : summaries)
            if (base.name == "scale" && base.scale == 1.0 && base.budgetMiB == s.budgetMiB) {
                const double perMpx = s.wall / outputMegapixels(s.result);
                const double basePerMpx = base.wall / outputMegapixels(base.result);
                std::printf("scale %.0f, budget %lld MiB: time per output megapixel %.3f of scale 1's\n", s.scale,
                            static_cast<long long>(s.budgetMiB), perMpx / basePerMpx);
            }
    }
    const Summary* one = nullptr;
    const Summary* eight = nullptr;
    for (const Summary& s : summaries)
        if (s.name == "workers") {
            if (s.workers == 1)
                one = &s;
            if (s.workers == 8)
                eight = &s;
        }
    if (one && eight) {
        std::printf("speed-up from 1 to 8 workers:");
        for (int s = 0; s < kStageCount; ++s) {
            const double a = one->result.seconds[size_t(s)], b = eight->result.seconds[size_t(s)];
            if (b > 0.0)
                std::printf(" %s %.2f", stageNames[s], a / b);
        }
        std::printf(" whole %.2f\n", one->wall / eight->wall);
    }
}

int stitchFolder(const std::wstring& folder, const std::wstring& outPath)
{
    const std::vector<std::wstring> files = korvane::bench::jpegFilesIn(folder);
    if (files.empty()) {
        std::fprintf(stderr, "no JPEG files in %ls\n", folder.c_str());
        return 1;
    }
    const RunResult r = stitch(files, outPath, false);
    std::printf("%zu images, %s, %d x %d -> %ls\n", files.size(), r.ok ? "stitched" : "FAILED", r.width, r.height,
                r.ok ? outPath.c_str() : L"no panorama written");
    if (!r.failure.empty())
        std::printf("  failed: %s\n", vdr::toUtf8(r.failure).c_str());
    if (!r.ok)
        korvane::bench::reportFailureReasons();
    for (int s = 0; s < kStageCount; ++s)
        std::printf("  %-13s %8.3f s\n", stageNames[s], r.seconds[size_t(s)]);
    std::printf("  peak RSS      %8.1f MiB\n", double(vdr::platform::peakResidentBytes()) / (1024.0 * 1024.0));
    for (size_t i = 0; i < r.orientations.size(); ++i)
        std::printf("  %-40ls yaw %8.3f pitch %8.3f roll %8.3f fov %7.3f\n",
                    std::filesystem::path(files[i]).filename().wstring().c_str(), r.orientations[i][0],
                    r.orientations[i][1], r.orientations[i][2], r.orientations[i][3]);
    return r.ok ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::function<int()> folderMode = korvane::bench::folderModeFromEnvironment(L"pano.jpg", stitchFolder);
    const int status = korvane::bench::runWithImageSystem(argc, argv, L"korvane-bench-pipeline/", true, folderMode);
    if (!folderMode)
        printSummary();
    return status;
}
