#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "threading/ShareWork.h"
#include "threading/ThreadPool.h"

namespace {

using namespace std::chrono_literals;

// Every piece runs exactly once, whatever the count and however many
// workers are asked to help.
TEST(ShareWork, RunsEveryPieceOnce)
{
    struct Case {
        int count, helpers;
    };
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{2, 0}, Case{7, 3}, Case{100, 8}, Case{33, 64}}) {
        SCOPED_TRACE(testing::Message() << c.count << " pieces, " << c.helpers << " helpers");
        std::vector<std::atomic<int>> runs(size_t(std::max(c.count, 1)));
        vdr::shareWork(vdr::mainPool, c.count, c.helpers, [&](int k) {
            std::this_thread::sleep_for(std::chrono::microseconds(k % 3 * 50));
            runs[size_t(k)].fetch_add(1);
        });
        for (int k = 0; k < c.count; ++k)
            EXPECT_EQ(runs[size_t(k)].load(), 1) << "piece " << k;
    }
}

// With every worker held up, the caller does all the pieces itself and
// returns without waiting for the helpers, which find nothing left later.
TEST(ShareWork, CallerFinishesAloneWhileTheWorkersAreHeld)
{
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> held{0};
    const int workers = vdr::mainPool.threadCount();
    std::thread holder([&] {
        vdr::mainPool.loop(
            0, workers,
            [&](int) {
                held.fetch_add(1);
                std::unique_lock<std::mutex> lock(mutex);
                released.wait(lock, [&] { return release; });
            },
            vdr::LoopPerIndex, {}, 0, 0, 0);
    });
    while (held.load() < workers)
        std::this_thread::sleep_for(1ms);
    std::vector<int> ranOn(20, 0);
    const std::thread::id caller = std::this_thread::get_id();
    vdr::shareWork(vdr::mainPool, 20, 4, [&](int k) { ranOn[size_t(k)] = std::this_thread::get_id() == caller; });
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(ranOn[size_t(k)], 1) << "piece " << k;
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
    holder.join();
    vdr::mainPool.waitAll();
}

// A piece that throws: the exception reaches the caller after the pieces
// taken have ended.
TEST(ShareWork, RethrowsThePiecesException)
{
    std::atomic<int> ran{0};
    EXPECT_THROW(vdr::shareWork(vdr::mainPool, 50, 4,
                                [&](int k) {
                                    ran.fetch_add(1);
                                    if (k == 3)
                                        throw std::runtime_error("piece 3");
                                }),
                 std::runtime_error);
    EXPECT_GE(ran.load(), 1);
    vdr::mainPool.waitAll();
}

} // namespace
