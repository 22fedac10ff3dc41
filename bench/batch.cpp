// Costs of the batch list: the job check over 200 listed projects, each
// looking at its project for the first time (one header read per job), and
// the same checks again within the throttle; and reading a list file of
// 1,000 jobs.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>

#include "BenchMain.h"
#include "io/BatchRenderEntry.h"
#include "io/ProjectDocument.h"
#include "io/ProjectWriter.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kProjects = 200;
constexpr int kListedJobs = 1000;

// The folder with kProjects copies of one multi-row project at the render
// stage with an image output.
const std::vector<std::wstring>& projects()
{
    static const std::vector<std::wstring> paths = [] {
        const std::wstring folder = vdr::platform::userTempFolder() + L"bench-batch/";
        vdr::platform::makePrivateFolder(folder);
        vdr::ProjectDocument doc(L"job", 0, vdr::kPanoramaMultiRow, nullptr);
        doc.state.stage = 11;
        doc.outputSettings.imagePath = folder + L"out.jpg";
        const std::wstring first = folder + L"job0.krv";
        vdr::saveProject(first, &doc);
        std::vector<std::wstring> list{first};
        for (int i = 1; i < kProjects; ++i) {
            list.push_back(folder + L"job" + std::to_wstring(i) + L".krv");
            std::filesystem::copy_file(vdr::platform::toNativePath(first), vdr::platform::toNativePath(list.back()),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return list;
    }();
    return paths;
}

std::vector<vdr::BatchRenderEntry> listedJobs()
{
    std::vector<vdr::BatchRenderEntry> jobs(projects().size());
    for (size_t i = 0; i < jobs.size(); ++i)
        jobs[i].fileName = projects()[i];
    return jobs;
}

void BM_RefreshReadingEveryHeader(benchmark::State& state)
{
    std::vector<vdr::BatchRenderEntry> jobs = listedJobs();
    int64_t reads = 0;
    for (auto _ : state) {
        for (vdr::BatchRenderEntry& job : jobs) {
            // A job that has never looked at its project.
            job.lastCheck = 0;
            job.lastModified = 0;
            benchmark::DoNotOptimize(job.refresh());
        }
        reads += int64_t(jobs.size());
    }
    state.counters["header_reads_per_s"] = benchmark::Counter(double(reads), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RefreshReadingEveryHeader)->Unit(benchmark::kMillisecond);

void BM_RefreshWithinTheThrottle(benchmark::State& state)
{
    std::vector<vdr::BatchRenderEntry> jobs = listedJobs();
    for (vdr::BatchRenderEntry& job : jobs)
        job.refresh();
    for (auto _ : state)
        for (vdr::BatchRenderEntry& job : jobs)
            benchmark::DoNotOptimize(job.refresh());
    state.counters["jobs"] = double(jobs.size());
}
BENCHMARK(BM_RefreshWithinTheThrottle)->Unit(benchmark::kMicrosecond);

void BM_LoadBatchListOf1000Jobs(benchmark::State& state)
{
    const std::wstring path = vdr::platform::userTempFolder() + L"bench-batch/batchRenderList.json";
    {
        std::vector<vdr::BatchRenderEntry> jobs(kListedJobs);
        for (int i = 0; i < kListedJobs; ++i)
            jobs[size_t(i)].fileName = projects()[size_t(i % kProjects)];
        vdr::saveBatchList(path, jobs);
    }
    std::vector<vdr::BatchRenderEntry> loaded;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vdr::loadBatchList(path, loaded));
    }
    state.counters["jobs"] = double(loaded.size());
}
BENCHMARK(BM_LoadBatchListOf1000Jobs)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"korvane-bench-batch-swap/");
}
