// Row locking of stream images: lock/unlock pairs per second on 1 and 8 pool
// workers, with every block resident (the lock-free fast path) and under a
// budget of a few blocks (every block change goes through eviction and the
// swap file).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "platform/CpuFeatures.h"
#include "platform/FileSystem.h"
#include "threading/ThreadPool.h"

#include "BenchMain.h"

namespace {

using KvRenderer::StreamImage;

constexpr int kRows = 2048;
constexpr int kWidth = 4096;         // RGBA 8-bit: 16 KiB rows, 32 MiB in all
constexpr uint32_t kSmallBlock = 65536; // 4 rows per block when evicting
constexpr int kLocksPerTask = 1 << 16;

// Every row written once, so that evicted blocks come back from swap.
std::unique_ptr<StreamImage> makeImage(bool evicting)
{
    vdr::testing::setStreamImageBlockLimit(evicting ? kSmallBlock : 0);
    auto image = std::make_unique<StreamImage>(kWidth, kRows, vdr::kPixelRgba8, true, 0);
    vdr::testing::setStreamImageBlockLimit(0);
    vdr::testing::setMemoryBudgetOverride(0);
    vdr::updateMemoryBudget();
    for (int r = 0; r < kRows; ++r) {
        uint8_t* p = image->lockRow(r, false, 0);
        std::memset(p, r & 0xFF, kWidth * 4);
        image->unlockRow(r);
    }
    if (evicting) {
        vdr::testing::setMemoryBudgetOverride(8 * kSmallBlock);
        vdr::updateMemoryBudget();
    }
    return image;
}

// Each task walks its own stripe of rows, locking and unlocking one row at a
// time, as a row kernel does.
void lockRows(benchmark::State& state, bool evicting)
{
    const int tasks = static_cast<int>(state.range(0));
    std::unique_ptr<StreamImage> image = makeImage(evicting);
    std::atomic<uint64_t> sink{0};
    const int stripe = kRows / tasks;
    for (auto _ : state) {
        vdr::mainPool.loop(
            0, tasks,
            [&](int t) {
                const int slot = vdr::ThreadPool::currentWorkerSlot();
                const int first = t * stripe;
                uint64_t sum = 0;
                for (int k = 0; k < kLocksPerTask; ++k) {
                    const int row = first + k % stripe;
                    const uint8_t* p = image->lockRow(row, true, slot);
                    sum += p[k & 1023];
                    image->unlockRow(row);
                }
                sink.fetch_add(sum, std::memory_order_relaxed);
            },
            vdr::LoopChunked, {}, 0, tasks, 0);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tasks) * kLocksPerTask);
    state.counters["io_error"] = image->hasIoError() ? 1 : 0;
    benchmark::DoNotOptimize(sink.load());
    image.reset();
    vdr::testing::setMemoryBudgetOverride(0);
    vdr::updateMemoryBudget();
}

void BM_StreamImageLockRowResident(benchmark::State& state)
{
    lockRows(state, false);
}

void BM_StreamImageLockRowEvicting(benchmark::State& state)
{
    lockRows(state, true);
}

BENCHMARK(BM_StreamImageLockRowResident)
    ->ArgName("workers")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamImageLockRowEvicting)
    ->ArgName("workers")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvane::bench::runWithImageSystem(argc, argv, L"bench-swap/");
}
