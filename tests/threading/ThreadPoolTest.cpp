#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "support/TestEnvironment.h"
#include "threading/ThreadPool.h"

namespace {

using vdr::ThreadPool;
using namespace std::chrono_literals;

struct WorkerIdentity {
    int index = -1;
    int slot = -1;
    int controlling = -1;
};

// Runs one task on every worker of the pool at the same time (each task holds
// its worker until all have arrived) and returns what each worker reports.
std::vector<WorkerIdentity> identitiesOfWorkers(ThreadPool& pool)
{
    const int n = pool.threadCount();
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    std::vector<WorkerIdentity> seen;
    for (int k = 0; k < n; ++k) {
        pool.enqueue([&] {
            std::unique_lock<std::mutex> lock(m);
            seen.push_back({vdr::tlsWorkerIndex, vdr::tlsWorkerSlot, vdr::tlsControllingThread});
            ++arrived;
            cv.notify_all();
            cv.wait_for(lock, 5s, [&] { return arrived == n; });
        });
    }
    pool.waitAll();
    return seen;
}

std::vector<int> sortedField(const std::vector<WorkerIdentity>& ids, int WorkerIdentity::*field)
{
    std::vector<int> v;
    for (const WorkerIdentity& id : ids)
        v.push_back(id.*field);
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<int> range(int first, int last)
{
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

TEST(ThreadPoolStartup, GlobalSlotsFollowTheStartOrder)
{
    const int n = korvane::test::kPoolWorkers;
    ASSERT_EQ(vdr::mainPool.threadCount(), n);
    ASSERT_EQ(vdr::streamPool.threadCount(), n);
    EXPECT_EQ(korvane::test::startupWorkerSlotCount(), n + 3);

    struct Case {
        const char* name;
        ThreadPool* pool;
        std::vector<int> indices;
        std::vector<int> slots;
    };
    const Case cases[] = {
        {"mainPool", &vdr::mainPool, range(0, n - 1), range(1, n)},
        {"streamPool", &vdr::streamPool, range(0, n - 1), range(1, n)},
        {"previewPool", &vdr::previewPool, {0}, {n + 1}},
        {"sparePool", &vdr::sparePool, {0}, {n + 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<WorkerIdentity> ids = identitiesOfWorkers(*c.pool);
        EXPECT_EQ(sortedField(ids, &WorkerIdentity::index), c.indices);
        EXPECT_EQ(sortedField(ids, &WorkerIdentity::slot), c.slots);
        EXPECT_EQ(sortedField(ids, &WorkerIdentity::controlling), std::vector<int>(c.indices.size(), 0));
        EXPECT_EQ(c.pool->workerIndexCount(), int(c.indices.size()));
    }
}

TEST(ThreadPoolStartup, ControllingThreadIsTheStarterOnly)
{
    EXPECT_TRUE(ThreadPool::isControllingThread());
    EXPECT_EQ(ThreadPool::currentWorkerSlot(), 0);
    EXPECT_EQ(ThreadPool::currentWorkerIndex(), 0);
    WorkerIdentity other;
    std::thread([&] {
        other = {vdr::tlsWorkerIndex, vdr::tlsWorkerSlot, vdr::tlsControllingThread};
    }).join();
    EXPECT_EQ(other.index, 0);
    EXPECT_EQ(other.slot, 0);
    EXPECT_EQ(other.controlling, 0);
}

TEST(ThreadPoolStartup, StartingAStartedPoolChangesNothing)
{
    const int slots = vdr::nextWorkerSlot.load();
    vdr::tlsWorkerIndex = 5;
    vdr::mainPool.start(3, 0, false);
    EXPECT_EQ(vdr::tlsWorkerIndex, 5);
    vdr::tlsWorkerIndex = 0;
    EXPECT_EQ(vdr::nextWorkerSlot.load(), slots);
    EXPECT_EQ(vdr::mainPool.threadCount(), korvane::test::kPoolWorkers);
    EXPECT_EQ(vdr::mainPool.workerIndexCount(), korvane::test::kPoolWorkers);
}

TEST(ThreadPoolStartup, MoreThanSixtyFourProcessorsStartSixtyFourWorkersEach)
{
    vdr::stopThreadPools();
    vdr::startThreadPools(65);
    EXPECT_EQ(vdr::mainPool.threadCount(), 64);
    EXPECT_EQ(vdr::streamPool.threadCount(), 64);
    EXPECT_EQ(vdr::previewPool.threadCount(), 1);
    EXPECT_EQ(vdr::sparePool.threadCount(), 1);
    EXPECT_EQ(vdr::nextWorkerSlot.load(), 64 + 3);
    // Back to the pools every other case expects.
    vdr::stopThreadPools();
    vdr::startThreadPools(korvane::test::kPoolWorkers);
    EXPECT_EQ(vdr::nextWorkerSlot.load(), korvane::test::startupWorkerSlotCount());
}

TEST(ThreadPoolChunking, ComputesTasksAndItemsPerTask)
{
    struct Case {
        int n, tasksIn, chunk, maxTasks;
        int tasksOut, per;
    };
    // mainPool has 8 workers in the tests.
    const Case cases[] = {
        {100, 0, 30, 0, 4, 30},  // chunk given: ceil(100 / 30) tasks
        {100, 0, 0, 3, 3, 33},   // maxTasks gives the task count
        {5, 0, 0, 0, 5, 1},      // fewer items than workers: one item each
        {0, 0, 0, 0, 1, 1},      // nothing to do still yields one task
        {10, 4, 30, 0, 4, 2},    // a task count given wins over chunk
        {80, 0, 0, 0, 8, 10},    // thread count
        {10, 0, 0, 20, 10, 1},   // maxTasks above n
        {7, 0, 0x7fffffff, 0, 1, 0x7fffffff}, // huge chunk does not overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "n=" << c.n << " tasks=" << c.tasksIn << " chunk=" << c.chunk
                                        << " maxTasks=" << c.maxTasks);
        int tasks = c.tasksIn;
        EXPECT_EQ(vdr::mainPool.computeChunking(c.n, tasks, c.chunk, c.maxTasks), c.per);
        EXPECT_EQ(tasks, c.tasksOut);
    }
}

// Records every progress report.
struct ProgressLog {
    std::mutex m;
    std::vector<double> values;
    ThreadPool::ProgressFn fn()
    {
        return [this](double f) {
            std::lock_guard<std::mutex> lock(m);
            values.push_back(f);
        };
    }
    std::vector<double> snapshot()
    {
        std::lock_guard<std::mutex> lock(m);
        return values;
    }
};

TEST(ThreadPoolProgress, WaitAllWithNothingPendingReportsOnce)
{
    ProgressLog log;
    vdr::mainPool.beginProgress(log.fn(), 10);
    ASSERT_TRUE(vdr::mainPool.isReportingProgress());
    vdr::mainPool.waitAll();
    vdr::mainPool.beginProgress(nullptr, 0);
    EXPECT_EQ(log.snapshot(), std::vector<double>{0.0});
    EXPECT_FALSE(vdr::mainPool.isReportingProgress());
}

TEST(ThreadPoolProgress, ReportsCountedItemsUnclamped)
{
    ProgressLog log;
    vdr::mainPool.beginProgress(log.fn(), 10);
    // The controlling thread counts into slot 0, which it shares with the
    // first worker.
    for (int i = 0; i < 3; ++i)
        vdr::mainPool.countProgress();
    vdr::mainPool.reportProgress();
    for (int i = 0; i < 9; ++i)
        vdr::mainPool.countProgress();
    vdr::mainPool.reportProgress();
    vdr::mainPool.beginProgress(nullptr, 0);
    vdr::mainPool.countProgress();
    vdr::mainPool.reportProgress();
    EXPECT_EQ(log.snapshot(), (std::vector<double>{0.3, 1.2}));
}

TEST(ThreadPoolProgress, ReportsNothingWithoutTotalOffTheControllingThreadOrOnSilentPools)
{
    ProgressLog log;
    vdr::mainPool.beginProgress(log.fn(), 0);
    vdr::mainPool.reportProgress(); // total 0
    vdr::mainPool.beginProgress(log.fn(), 4);
    std::thread([] { vdr::mainPool.reportProgress(); }).join(); // not the controlling thread
    vdr::mainPool.beginProgress(nullptr, 0);

    vdr::streamPool.beginProgress(log.fn(), 4); // a pool without progress
    EXPECT_FALSE(vdr::streamPool.isReportingProgress());
    vdr::streamPool.reportProgress();
    EXPECT_TRUE(log.snapshot().empty());
}

TEST(ThreadPoolProgress, BeginProgressOffTheControllingThreadChangesNothing)
{
    ProgressLog log;
    std::thread([&] { vdr::mainPool.beginProgress(log.fn(), 5); }).join();
    EXPECT_FALSE(vdr::mainPool.isReportingProgress());
    vdr::mainPool.reportProgress();

    vdr::mainPool.beginProgress(log.fn(), 5);
    std::thread([] { vdr::mainPool.beginProgress(nullptr, 0); }).join();
    EXPECT_TRUE(vdr::mainPool.isReportingProgress());
    vdr::mainPool.reportProgress();
    vdr::mainPool.beginProgress(nullptr, 0);
    EXPECT_EQ(log.snapshot(), std::vector<double>{0.0});
}

TEST(ThreadPoolProgress, ThrowingCallbackIsSwallowed)
{
    int calls = 0;
    vdr::mainPool.beginProgress([&](double) { ++calls; throw std::runtime_error("display failed"); }, 3);
    EXPECT_NO_THROW(vdr::mainPool.reportProgress());
    EXPECT_NO_THROW(vdr::mainPool.waitAll());
    vdr::mainPool.beginProgress(nullptr, 0);
    EXPECT_EQ(calls, 2);
}

TEST(ThreadPoolProgress, CallbackMayUseThePoolItReportsFor)
{
    // The report runs without the pool's locks: a callback that queues work
    // on the same pool or runs a loop on it must not deadlock.
    std::atomic<int> extraTasks{0};
    std::atomic<int> inlineIndices{0};
    bool once = false;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    vdr::mainPool.beginProgress(
        [&](double) {
            if (once)
                return;
            once = true;
            vdr::mainPool.enqueue([&] { ++extraTasks; });
            vdr::mainPool.loop(0, 4, [&](int) { ++inlineIndices; }, vdr::LoopChunked, nullptr, 0, 0, 0);
            release.set_value();
        },
        1);
    vdr::mainPool.enqueue([released] { released.wait(); });
    vdr::mainPool.waitAll();
    vdr::mainPool.beginProgress(nullptr, 0);
    EXPECT_EQ(extraTasks.load(), 1);
    EXPECT_EQ(inlineIndices.load(), 4);
    EXPECT_EQ(vdr::mainPool.pendingTasks(), 0);
}

TEST(ThreadPoolQueue, DiscardQueuedDropsOnlyWaitingTasks)
{
    ThreadPool& pool = vdr::previewPool; // one worker
    pool.discardQueued();
    EXPECT_EQ(pool.pendingTasks(), 0);

    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    pool.enqueue([&started, released] {
        started.set_value();
        released.wait();
    });
    started.get_future().wait();
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i)
        pool.enqueue([&] { ++ran; });
    EXPECT_EQ(pool.pendingTasks(), 4);
    pool.discardQueued();
    EXPECT_EQ(pool.pendingTasks(), 1);
    release.set_value();
    pool.waitAll();
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(pool.pendingTasks(), 0);
}

TEST(ThreadPoolQueue, ConcurrentWaitersAllReturn)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    for (int i = 0; i < 4; ++i)
        vdr::streamPool.enqueue([released] { released.wait(); });
    std::vector<std::thread> waiters;
    std::atomic<int> returned{0};
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            vdr::streamPool.waitAll();
            ++returned;
        });
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(returned.load(), 0);
    release.set_value();
    for (std::thread& t : waiters)
        t.join();
    EXPECT_EQ(returned.load(), 3);
    EXPECT_EQ(vdr::streamPool.pendingTasks(), 0);
}

std::mutex logMutex;
std::vector<std::pair<std::string, int>> logLines;
void captureLog(const char* text, int32_t mode)
{
    std::lock_guard<std::mutex> lock(logMutex);
    logLines.emplace_back(text, mode);
}

TEST(ThreadPoolQueue, ThrowingTaskIsLoggedAndTheWorkerCarriesOn)
{
    const vdr::LogMessageFn saved = vdr::coreUiCallbacks.ui.logMessage;
    vdr::coreUiCallbacks.ui.logMessage = &captureLog;
    {
        std::lock_guard<std::mutex> lock(logMutex);
        logLines.clear();
    }
    ThreadPool& pool = vdr::sparePool; // one worker: the next task runs on it too
    pool.enqueue([] { throw std::runtime_error("disk full"); });
    pool.enqueue([] { throw 7; });
    std::atomic<bool> ranAfter{false};
    pool.enqueue([&] { ranAfter = true; });
    pool.waitAll();
    vdr::coreUiCallbacks.ui.logMessage = saved;

    EXPECT_TRUE(ranAfter.load());
    EXPECT_EQ(pool.pendingTasks(), 0);
    std::lock_guard<std::mutex> lock(logMutex);
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].first.find("disk full"), std::string::npos) << logLines[0].first;
    EXPECT_EQ(logLines[0].second, 1);
    EXPECT_EQ(logLines[1].second, 1);
}

TEST(ThreadPoolQueue, EmptyTaskCountsAsFinished)
{
    vdr::sparePool.enqueue(ThreadPool::Task());
    vdr::sparePool.waitAll();
    EXPECT_EQ(vdr::sparePool.pendingTasks(), 0);
}

TEST(ThreadPoolLifecycle, StopLeavesQueuedTasksUnrunAndCounted)
{
    const int slotsBefore = vdr::nextWorkerSlot.load();
    std::atomic<int> ran{0};
    {
        ThreadPool pool;
        EXPECT_FALSE(pool.isRunning());
        pool.start(1, slotsBefore, false);
        EXPECT_TRUE(pool.isRunning());
        EXPECT_EQ(vdr::nextWorkerSlot.load(), slotsBefore + 1);
        std::promise<void> started;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        pool.enqueue([&started, released, &ran] {
            started.set_value();
            released.wait();
            ++ran;
        });
        started.get_future().wait();
        pool.enqueue([&] { ++ran; });
        std::thread stopper([&] { pool.stop(); });
        // Released only once the stop has begun, however loaded the machine.
        while (pool.isRunning())
            std::this_thread::yield();
        release.set_value();
        stopper.join();
        EXPECT_EQ(ran.load(), 1);
        EXPECT_EQ(pool.pendingTasks(), 1);
    }
    EXPECT_EQ(ran.load(), 1);
}

} // namespace

TEST(ThreadPoolLifecycle, StopReturnsTasksAWorkerTookButHadNotStarted)
{
    // A long queue makes each worker take several tasks at once; stopping
    // while the first of them runs must leave the rest queued and counted.
    const int total = 64;
    std::atomic<int> ran{0};
    std::atomic<int> started{0};
    auto waitFor = [](const std::atomic<int>& value, int wanted) {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (value.load() < wanted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        return value.load() >= wanted;
    };
    {
        ThreadPool pool;
        pool.start(2, vdr::nextWorkerSlot.load(), false);
        // Both workers held at a gate while the queue fills.
        std::promise<void> openGate, release;
        std::shared_future<void> gate = openGate.get_future().share();
        std::shared_future<void> released = release.get_future().share();
        std::atomic<int> atGate{0};
        for (int w = 0; w < 2; ++w)
            pool.enqueue([&atGate, gate] {
                ++atGate;
                gate.wait();
            });
        ASSERT_TRUE(waitFor(atGate, 2));
        for (int k = 0; k < total; ++k)
            pool.enqueue([&started, &ran, released] {
                if (started.fetch_add(1) < 2)
                    released.wait();
                ++ran;
            });
        openGate.set_value();
        ASSERT_TRUE(waitFor(started, 2));
        std::thread stopper([&] { pool.stop(); });
        // Released only once the stop has begun, however loaded the machine.
        while (pool.isRunning())
            std::this_thread::yield();
        release.set_value();
        stopper.join();
        EXPECT_EQ(ran.load(), 2);
        EXPECT_EQ(pool.pendingTasks(), total - 2);
    }
    EXPECT_EQ(ran.load(), 2) << "queued tasks never run, not even when the pool is destroyed";
}

TEST(ThreadPoolQueue, OneWorkerRunsTasksInQueueOrder)
{
    // Loops enter their tasks together; a single worker runs them first in,
    // first out, one index after another.
    ThreadPool pool;
    pool.start(1, vdr::nextWorkerSlot.load(), false);
    std::vector<int> order;
    pool.loop(0, 300, [&](int i) { order.push_back(i); }, vdr::LoopPerIndex, nullptr, 0, 0, 0);
    for (int k = 0; k < 50; ++k)
        pool.enqueue([&order, k] { order.push_back(1000 + k); });
    pool.waitAll();
    ASSERT_EQ(order.size(), 350u);
    for (size_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(order[i], i < 300 ? static_cast<int>(i) : static_cast<int>(1000 + i - 300)) << "position " << i;
    pool.stop();
}

TEST(ThreadPoolQueue, ManySmallTasksEachRunOnceOnEveryWorkerCount)
{
    for (int workers : {2, 8}) {
        ThreadPool pool;
        pool.start(workers, vdr::nextWorkerSlot.load(), false);
        for (int round = 0; round < 20; ++round) {
            std::vector<std::atomic<int>> hits(1000);
            pool.loop(0, 1000, [&](int i) { hits[static_cast<size_t>(i)].fetch_add(1); }, vdr::LoopPerIndex,
                      nullptr, 0, 0, 0);
            EXPECT_EQ(pool.pendingTasks(), 0);
            for (size_t i = 0; i < hits.size(); ++i)
                ASSERT_EQ(hits[i].load(), 1) << workers << " workers, round " << round << ", index " << i;
        }
        pool.stop();
    }
}

// Workers take several tasks at once, more once they have seen the tasks
// end quickly. Around every size where a claim changes (a quarter share, a
// whole share, the caps), each task must run once, and each worker must run
// what it took in queue order.
TEST(ThreadPoolQueue, BatchedClaimsRunEveryTaskOnceInQueueOrder)
{
    struct Body {
        const char* name;
        int slowFirst;  // indices below this take ~20 us, the rest nothing
        int slowFrom;   // indices from this on take ~20 us
    };
    const Body bodies[] = {
        {"all short", 0, INT32_MAX},
        {"long then short", 40, INT32_MAX},
        {"short then long", 0, 600},
    };
    for (int workers : {2, 3, 8}) {
        ThreadPool pool;
        pool.start(workers, vdr::nextWorkerSlot.load(), false);
        const int w = workers;
        const int counts[] = {1, 2, w - 1, w, w + 1, 2 * w, 4 * w - 1, 4 * w, 4 * w + 1, 16 * w, 64 * w - 1,
                              64 * w, 64 * w + 1, 1000, 4097};
        for (const Body& body : bodies) {
            for (int n : counts) {
                SCOPED_TRACE(testing::Message() << workers << " workers, " << body.name << ", " << n << " tasks");
                std::vector<std::atomic<int>> hits(static_cast<size_t>(n));
                std::atomic<bool> outOfOrder{false};
                static int loopCount = 0;
                const int thisLoop = ++loopCount;
                pool.loop(
                    0, n,
                    [&](int i) {
                        // Each worker's tasks come from the front of the
                        // queue: its indices rise.
                        thread_local int last = -1;
                        thread_local int lastLoop = 0;
                        if (lastLoop == thisLoop && i <= last)
                            outOfOrder = true;
                        lastLoop = thisLoop;
                        last = i;
                        if (i < body.slowFirst || i >= body.slowFrom)
                            std::this_thread::sleep_for(20us);
                        hits[static_cast<size_t>(i)].fetch_add(1);
                    },
                    vdr::LoopPerIndex, nullptr, 0, 0, 0);
                EXPECT_EQ(pool.pendingTasks(), 0);
                EXPECT_FALSE(outOfOrder.load());
                int wrong = 0;
                for (int i = 0; i < n && wrong < 5; ++i)
                    if (hits[static_cast<size_t>(i)].load() != 1) {
                        ADD_FAILURE() << "index " << i << " ran " << hits[static_cast<size_t>(i)].load() << " times";
                        ++wrong;
                    }
            }
        }
        pool.stop();
    }
}

// A stop while workers hold large batches of short tasks: whatever they took
// but had not started goes back, so that exactly the tasks that did not run
// stay queued and counted.
TEST(ThreadPoolLifecycle, StopDuringLargeBatchesCountsEveryTaskNotRun)
{
    for (int workers : {2, 4}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        const int total = 20000;
        std::atomic<int> ran{0};
        {
            ThreadPool pool;
            pool.start(workers, vdr::nextWorkerSlot.load(), false);
            std::promise<void> release;
            std::shared_future<void> released = release.get_future().share();
            std::atomic<int> held{0};
            for (int k = 0; k < total; ++k)
                pool.enqueue([&ran, &held, released, k, workers] {
                    // Every worker held in the middle of a batch: far enough
                    // in for the batches to be large, far from the end.
                    if (k >= 2000 && held.load() < workers && held.fetch_add(1) < workers)
                        released.wait();
                    ++ran;
                });
            while (held.load() < workers)
                std::this_thread::yield();
            std::thread stopper([&] { pool.stop(); });
            while (pool.isRunning())
                std::this_thread::yield();
            release.set_value();
            stopper.join();
            EXPECT_GT(total - ran.load(), 0);
            EXPECT_EQ(pool.pendingTasks(), total - ran.load());
        }
    }
}
