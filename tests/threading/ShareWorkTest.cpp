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

// Holds every worker of the main pool in a loop of its own until it goes,
// so that work shared meanwhile finds no worker free.
class HeldWorkers {
public:
    HeldWorkers()
        : holder([this] {
              vdr::mainPool.loop(
                  0, workers,
                  [this](int) {
                      held.fetch_add(1);
                      std::unique_lock<std::mutex> lock(mutex);
                      released.wait(lock, [this] { return release; });
                  },
                  vdr::LoopPerIndex, {}, 0, 0, 0);
          })
    {
        while (held.load() < workers)
            std::this_thread::sleep_for(1ms);
    }
    ~HeldWorkers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            release = true;
        }
        released.notify_all();
        holder.join();
        // The helpers queued meanwhile run now and find nothing left.
        vdr::mainPool.waitAll();
    }

private:
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    // What an earlier case left queued ends first: a loop asked of a busy
    // pool may run on its caller alone, which here would hold the holder
    // itself and no worker.
    static int idleWorkers()
    {
        vdr::mainPool.waitAll();
        return vdr::mainPool.threadCount();
    }

    std::atomic<int> held{0};
    const int workers = idleWorkers();
    std::thread holder;
};

// Helpers that came after the last piece may still be queued when the
// work returns (under load, for a while): each case lets them leave, so that
// the next case starts on an idle pool.
class ShareWork : public ::testing::Test {
protected:
    void TearDown() override { vdr::mainPool.waitAll(); }
};
using ShareStages = ShareWork;

// Every piece runs exactly once, whatever the count and however many
// workers are asked to help.
TEST_F(ShareWork, RunsEveryPieceOnce)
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
TEST_F(ShareWork, CallerFinishesAloneWhileTheWorkersAreHeld)
{
    HeldWorkers held;
    std::vector<int> ranOn(20, 0);
    const std::thread::id caller = std::this_thread::get_id();
    vdr::shareWork(vdr::mainPool, 20, 4, [&](int k) { ranOn[size_t(k)] = std::this_thread::get_id() == caller; });
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(ranOn[size_t(k)], 1) << "piece " << k;
}

// A piece that throws: the exception reaches the caller after the pieces
// taken have ended.
TEST_F(ShareWork, RethrowsThePiecesException)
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
}

// Every item of every stage runs once, and only after every item of the
// stages before it has returned, whatever the helpers and the stage sizes
// (empty stages included).
TEST_F(ShareStages, EachStageStartsAfterTheOneBefore)
{
    struct Case {
        int helpers;
        std::vector<size_t> counts;
    };
    const Case cases[] = {{0, {3, 40, 5}}, {4, {6, 200, 8}}, {64, {1, 0, 9}}, {3, {0, 0, 1}}, {2, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.helpers << " helpers, " << c.counts.size() << " stages");
        std::vector<std::vector<std::atomic<int>>> runs;
        for (size_t count : c.counts)
            runs.emplace_back(count);
        std::atomic<int> early{0};
        auto body = [&](int stage, size_t i) {
            if (stage > 0)
                for (const std::atomic<int>& before : runs[size_t(stage) - 1])
                    if (before.load() != 1)
                        early.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(i % 3 * 30));
            runs[size_t(stage)][i].fetch_add(1);
        };
        vdr::shareStages(vdr::mainPool, c.helpers, {c.counts[0], c.counts[1], c.counts[2]}, body);
        EXPECT_EQ(early.load(), 0);
        for (size_t stage = 0; stage < runs.size(); ++stage)
            for (size_t i = 0; i < runs[stage].size(); ++i)
                EXPECT_EQ(runs[stage][i].load(), 1) << "stage " << stage << " item " << i;
    }
}

// With every worker held up, the caller does every stage itself: no item
// waits for a helper that never comes.
TEST_F(ShareStages, CallerFinishesAloneWhileTheWorkersAreHeld)
{
    HeldWorkers held;
    std::vector<int> ranOn(12, 0);
    const std::thread::id caller = std::this_thread::get_id();
    vdr::shareStages(vdr::mainPool, 4, {4, 8}, [&](int stage, size_t i) {
        ranOn[size_t(stage) * 4 + i] = std::this_thread::get_id() == caller;
    });
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(ranOn[size_t(k)], 1) << "item " << k;
}

// An item that throws counts as returned: the later stages do not wait for
// it forever, and the exception reaches the caller.
TEST_F(ShareStages, RethrowsAnItemsExceptionWithoutHanging)
{
    std::atomic<int> ran{0};
    EXPECT_THROW(vdr::shareStages(vdr::mainPool, 3, {10, 30},
                                  [&](int stage, size_t i) {
                                      ran.fetch_add(1);
                                      if (stage == 0 && i == 2)
                                          throw std::runtime_error("item 2");
                                  }),
                 std::runtime_error);
    EXPECT_GE(ran.load(), 1);
}

} // namespace
