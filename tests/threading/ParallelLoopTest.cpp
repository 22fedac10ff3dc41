#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "threading/ThreadPool.h"

namespace {

using vdr::ThreadPool;
using Groups = std::vector<std::vector<int>>;
using namespace std::chrono_literals;

// Pools of a known size for the split cases: the split depends on the thread
// count, and a task is recognised by the worker that runs it (every task
// holds its worker until all expected tasks have started).
class ParallelLoopSplit : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fourWorkers = new ThreadPool;
        fourWorkers->start(4, vdr::nextWorkerSlot.load(), false);
        twelveWorkers = new ThreadPool;
        twelveWorkers->start(12, vdr::nextWorkerSlot.load(), false);
    }
    static void TearDownTestSuite()
    {
        delete fourWorkers;
        delete twelveWorkers;
        fourWorkers = twelveWorkers = nullptr;
    }

    // The indices of each task, tasks ordered by their first index.
    static Groups splitOf(ThreadPool& pool, int begin, int end, vdr::tLoopStrategy strategy, int maxTasks,
                          int numTasks, int chunk, int expectedTasks)
    {
        std::mutex m;
        std::condition_variable cv;
        std::map<std::thread::id, std::vector<int>> byThread;
        pool.loop(
            begin, end,
            [&](int i) {
                std::unique_lock<std::mutex> lock(m);
                auto [it, first] = byThread.try_emplace(std::this_thread::get_id());
                it->second.push_back(i);
                if (first) {
                    cv.notify_all();
                    // A wrong split shows as wrong groups, not as a hang.
                    cv.wait_for(lock, 2s, [&] { return int(byThread.size()) >= expectedTasks; });
                }
            },
            strategy, nullptr, maxTasks, numTasks, chunk);
        Groups groups;
        for (auto& [id, indices] : byThread)
            groups.push_back(indices);
        std::sort(groups.begin(), groups.end());
        return groups;
    }

    static ThreadPool* fourWorkers;
    static ThreadPool* twelveWorkers;
};

ThreadPool* ParallelLoopSplit::fourWorkers = nullptr;
ThreadPool* ParallelLoopSplit::twelveWorkers = nullptr;

Groups chunks(std::initializer_list<std::pair<int, int>> spans)
{
    Groups g;
    for (auto [b, e] : spans) {
        std::vector<int> v;
        for (int i = b; i < e; ++i)
            v.push_back(i);
        g.push_back(v);
    }
    return g;
}

TEST_F(ParallelLoopSplit, SplitsAsTheStrategySays)
{
    struct Case {
        const char* name;
        int begin, end;
        vdr::tLoopStrategy strategy;
        int maxTasks, numTasks, chunk;
        Groups expected;
        bool manyWorkers = false; // more tasks than the four-worker pool can hold at once
    };
    const Case cases[] = {
        {"chunked", 0, 10, vdr::LoopChunked, 0, 0, 0, chunks({{0, 2}, {2, 4}, {4, 6}, {6, 10}})},
        {"chunked, chunk 3", 0, 10, vdr::LoopChunked, 0, 0, 3, chunks({{0, 3}, {3, 6}, {6, 9}, {9, 10}})},
        {"chunked, maxTasks 3", 0, 10, vdr::LoopChunked, 3, 0, 0, chunks({{0, 3}, {3, 6}, {6, 10}})},
        {"chunked, numTasks 6", 0, 10, vdr::LoopChunked, 0, 6, 0,
         chunks({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 10}}), true},
        {"chunked, numTasks beats chunk and maxTasks", 0, 10, vdr::LoopChunked, 3, 2, 4,
         chunks({{0, 5}, {5, 10}})},
        {"chunked over 3 indices", 0, 3, vdr::LoopChunked, 0, 0, 0, chunks({{0, 1}, {1, 2}, {2, 3}})},
        {"chunked, chunk above the range", 5, 12, vdr::LoopChunked, 0, 0, 100, chunks({{5, 12}})},
        {"chunked, one index", 7, 8, vdr::LoopChunked, 0, 0, 0, chunks({{7, 8}})},
        {"chunked, negative numTasks lets the split decide", 0, 8, vdr::LoopChunked, 0, -2, 0,
         chunks({{0, 2}, {2, 4}, {4, 6}, {6, 8}})},
        {"interleaved", 0, 10, vdr::LoopInterleaved, 0, 0, 0, {{0, 4, 8}, {1, 5, 9}, {2, 6}, {3, 7}}},
        {"interleaved, maxTasks 2", 0, 10, vdr::LoopInterleaved, 2, 0, 0, {{0, 2, 4, 6, 8}, {1, 3, 5, 7, 9}}},
        {"interleaved, fewer indices than threads", 3, 5, vdr::LoopInterleaved, 0, 0, 0, {{3}, {4}}},
        {"interleaved, one index", 7, 8, vdr::LoopInterleaved, 0, 0, 0, {{7}}},
        {"per index, maxTasks 3", 0, 10, vdr::LoopPerIndex, 3, 0, 0, chunks({{0, 3}, {3, 6}, {6, 10}})},
        {"per index, one index", 7, 8, vdr::LoopPerIndex, 0, 0, 0, {{7}}},
        {"unknown strategy splits like chunked", 0, 8, vdr::tLoopStrategy(9), 0, 0, 0,
         chunks({{0, 2}, {2, 4}, {4, 6}, {6, 8}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadPool& pool = c.manyWorkers ? *twelveWorkers : *fourWorkers;
        EXPECT_EQ(splitOf(pool, c.begin, c.end, c.strategy, c.maxTasks, c.numTasks, c.chunk,
                          int(c.expected.size())),
                  c.expected);
        EXPECT_FALSE(pool.isLoopActive());
        EXPECT_EQ(pool.pendingTasks(), 0);
    }
}

TEST_F(ParallelLoopSplit, PerIndexQueuesOneTaskPerIndex)
{
    Groups expected;
    for (int i = 0; i < 10; ++i)
        expected.push_back({i});
    EXPECT_EQ(splitOf(*twelveWorkers, 0, 10, vdr::LoopPerIndex, 0, 0, 0, 10), expected);
}

TEST(ParallelLoop, EmptyRangeDoesNothing)
{
    for (const auto& [b, e] : {std::pair{0, 0}, std::pair{5, 2}}) {
        int calls = 0;
        int reports = 0;
        vdr::mainPool.loop(b, e, [&](int) { ++calls; }, vdr::LoopChunked, [&](double) { ++reports; }, 0, 0, 0);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(reports, 0);
        EXPECT_FALSE(vdr::mainPool.isLoopActive());
        EXPECT_FALSE(vdr::mainPool.isReportingProgress());
    }
}

TEST(ParallelLoop, MaxTasksOneRunsInOrderOnTheCaller)
{
    const std::thread::id self = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnCaller = true;
    bool queued = false;
    vdr::mainPool.loop(
        3, 13,
        [&](int i) {
            order.push_back(i);
            allOnCaller = allOnCaller && std::this_thread::get_id() == self;
            queued = queued || vdr::mainPool.pendingTasks() != 0 || vdr::mainPool.isLoopActive();
        },
        vdr::LoopChunked, nullptr, 1, 0, 0);
    std::vector<int> expected;
    for (int i = 3; i < 13; ++i)
        expected.push_back(i);
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(allOnCaller);
    EXPECT_FALSE(queued);
}

TEST(ParallelLoop, InlineProgressReportsBeforeEachIndex)
{
    // maxTasks 1 keeps the loop inline; on the controlling thread of mainPool
    // with no span open it reports the fraction reached before each index.
    std::vector<double> events; // progress values, and -index for bodies
    vdr::mainPool.loop(
        10, 20, [&](int i) { events.push_back(-i); }, vdr::LoopChunked,
        [&](double f) { events.push_back(f); }, 1, 0, 0);
    ASSERT_EQ(events.size(), 20u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_DOUBLE_EQ(events[2 * k], double(k + 1) / 10.0) << "before index " << 10 + k;
        EXPECT_EQ(events[2 * k + 1], -(10 + k));
    }
}

TEST(ParallelLoop, InlineLoopReportsNothingOffTheControllingThreadOrOnSilentPools)
{
    int reports = 0;
    auto count = [&](double) { ++reports; };
    std::thread([&] {
        vdr::mainPool.loop(0, 5, [](int) {}, vdr::LoopChunked, count, 1, 0, 0);
    }).join();
    vdr::streamPool.loop(0, 5, [](int) {}, vdr::LoopChunked, count, 1, 0, 0);
    vdr::streamPool.loop(0, 500, [](int) {}, vdr::LoopChunked, count, 0, 0, 0);
    EXPECT_EQ(reports, 0);
}

TEST(ParallelLoop, OneIndexOnAnIdlePoolRunsOnAWorker)
{
    for (vdr::tLoopStrategy s : {vdr::LoopChunked, vdr::LoopInterleaved, vdr::LoopPerIndex}) {
        std::thread::id ranOn;
        vdr::mainPool.loop(4, 5, [&](int) { ranOn = std::this_thread::get_id(); }, s, nullptr, 0, 0, 0);
        EXPECT_NE(ranOn, std::this_thread::get_id()) << "strategy " << int(s);
    }
}

TEST(ParallelLoop, PooledProgressRisesAndTheSpanEnds)
{
    std::mutex m;
    std::vector<double> values;
    vdr::mainPool.loop(
        0, 64, [](int) { std::this_thread::sleep_for(4ms); }, vdr::LoopChunked,
        [&](double f) {
            std::lock_guard<std::mutex> lock(m);
            values.push_back(f);
        },
        0, 0, 0);
    EXPECT_FALSE(vdr::mainPool.isReportingProgress());
    EXPECT_FALSE(vdr::mainPool.isLoopActive());
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GE(values.front(), 0.0);
    EXPECT_LE(values.back(), 1.0);
}

TEST(ParallelLoop, PooledProgressEndsWithEveryItemCounted)
{
    // The tasks finish right after the waiter's first report, while it is
    // still watching the count: its last report shows every item. A report
    // always comes before its test of the count, so a loop that outlasts the
    // watch (a slow or crowded machine) may end on a report that misses the
    // last items: most runs, not all, must show them all.
    int complete = 0;
    for (int run = 0; run < 20; ++run) {
        std::mutex m;
        std::vector<double> values;
        std::atomic<bool> reported{false};
        vdr::mainPool.loop(
            0, 8,
            [&](int) {
                while (!reported.load())
                    std::this_thread::yield();
            },
            vdr::LoopPerIndex,
            [&](double f) {
                std::lock_guard<std::mutex> lock(m);
                values.push_back(f);
                reported = true;
            },
            0, 0, 0);
        ASSERT_FALSE(values.empty());
        if (values.back() == 1.0)
            ++complete;
    }
    EXPECT_GE(complete, 10);
}

TEST(ParallelLoop, StreamPoolLoopLeavesMainPoolSpanAlone)
{
    int mainReports = 0;
    int streamReports = 0;
    vdr::mainPool.beginProgress([&](double) { ++mainReports; }, 10);
    vdr::streamPool.loop(0, 100, [](int) {}, vdr::LoopChunked, [&](double) { ++streamReports; }, 0, 0, 0);
    EXPECT_TRUE(vdr::mainPool.isReportingProgress());
    vdr::mainPool.beginProgress(nullptr, 0);
    EXPECT_EQ(streamReports, 0);
    EXPECT_EQ(mainReports, 0);
    EXPECT_FALSE(vdr::streamPool.isLoopActive());
}

TEST(ParallelLoop, NestedLoopRunsInlineOnItsWorkerWithoutProgress)
{
    std::atomic<int> inner{0};
    std::atomic<bool> sameThread{true};
    std::atomic<int> innerReports{0};
    vdr::mainPool.loop(
        0, 16,
        [&](int) {
            const std::thread::id outer = std::this_thread::get_id();
            vdr::mainPool.loop(
                0, 50,
                [&](int) {
                    inner.fetch_add(1);
                    if (std::this_thread::get_id() != outer)
                        sameThread = false;
                },
                vdr::LoopChunked, [&](double) { innerReports.fetch_add(1); }, 0, 0, 0);
        },
        vdr::LoopChunked, nullptr, 0, 0, 0);
    EXPECT_EQ(inner.load(), 16 * 50);
    EXPECT_TRUE(sameThread.load());
    EXPECT_EQ(innerReports.load(), 0);
}

TEST(ParallelLoop, LoopFromAnotherPoolsWorkerUsesThePoolSilently)
{
    std::atomic<int> reports{0};
    std::atomic<int> done{0};
    std::atomic<bool> onWorkers{true};
    vdr::previewPool.enqueue([&] {
        const std::thread::id self = std::this_thread::get_id();
        vdr::mainPool.loop(
            0, 40,
            [&](int) {
                done.fetch_add(1);
                if (std::this_thread::get_id() == self)
                    onWorkers = false;
            },
            vdr::LoopChunked, [&](double) { reports.fetch_add(1); }, 0, 0, 0);
    });
    vdr::previewPool.waitAll();
    EXPECT_EQ(done.load(), 40);
    EXPECT_TRUE(onWorkers.load());
    EXPECT_EQ(reports.load(), 0);
}

TEST(ParallelLoop, BusyPoolRunsInlineAndClaimsWhenIdle)
{
    // A bare task keeps mainPool busy until the body of index releaseAt runs
    // and the task has finished; the claim check after that index hands the
    // rest to the workers only while at least two indices are left.
    struct Case {
        int releaseAt;
        int lastInline;
    };
    for (const Case c : {Case{3, 3}, Case{7, 7}, Case{8, 9}}) {
        SCOPED_TRACE(testing::Message() << "released at " << c.releaseAt);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        vdr::mainPool.enqueue([released] { released.wait(); });
        const std::thread::id self = std::this_thread::get_id();
        std::mutex m;
        std::vector<int> inlineIndices;
        std::vector<int> pooledIndices;
        std::vector<double> reports;
        vdr::mainPool.loop(
            0, 10,
            [&](int i) {
                {
                    std::lock_guard<std::mutex> lock(m);
                    (std::this_thread::get_id() == self ? inlineIndices : pooledIndices).push_back(i);
                }
                if (i == c.releaseAt) {
                    release.set_value();
                    while (vdr::mainPool.pendingTasks() != 0)
                        std::this_thread::sleep_for(1ms);
                }
            },
            vdr::LoopChunked,
            [&](double f) {
                std::lock_guard<std::mutex> lock(m);
                reports.push_back(f);
            },
            0, 0, 0);
        std::vector<int> expectedInline;
        for (int i = 0; i <= c.lastInline; ++i)
            expectedInline.push_back(i);
        std::vector<int> expectedPooled;
        for (int i = c.lastInline + 1; i < 10; ++i)
            expectedPooled.push_back(i);
        std::sort(pooledIndices.begin(), pooledIndices.end());
        EXPECT_EQ(inlineIndices, expectedInline);
        EXPECT_EQ(pooledIndices, expectedPooled);
        // The inline part reports 0.1, 0.2, ... before its indices.
        ASSERT_GE(reports.size(), expectedInline.size());
        for (size_t k = 0; k < expectedInline.size(); ++k)
            EXPECT_DOUBLE_EQ(reports[k], double(k + 1) / 10.0);
        EXPECT_FALSE(vdr::mainPool.isLoopActive());
        EXPECT_FALSE(vdr::mainPool.isReportingProgress());
    }
}

TEST(ParallelLoop, LoopStartedWhileAnotherWaitsRunsInline)
{
    // A first waiter drains the pool: a loop started meanwhile must not queue
    // behind it.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    vdr::streamPool.enqueue([released] { released.wait(); });
    std::thread waiter([] { vdr::streamPool.waitAll(); });
    while (vdr::streamPool.pendingTasks() == 0)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(10ms);
    const std::thread::id self = std::this_thread::get_id();
    std::atomic<int> onCaller{0};
    vdr::streamPool.loop(0, 2, [&](int) { onCaller += std::this_thread::get_id() == self; }, vdr::LoopChunked,
                         nullptr, 0, 0, 0);
    EXPECT_EQ(onCaller.load(), 2);
    release.set_value();
    waiter.join();
}

struct LoopFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(ParallelLoop, BodyExceptionReachesTheCallerAndThePoolRecovers)
{
    struct Case {
        const char* name;
        vdr::tLoopStrategy strategy;
        int maxTasks;
        int throwAt; // -1: every index throws
    };
    const Case cases[] = {
        {"chunked", vdr::LoopChunked, 0, 500},
        {"interleaved", vdr::LoopInterleaved, 0, 3},
        {"per index", vdr::LoopPerIndex, 0, 77},
        {"every index throws", vdr::LoopChunked, 0, -1},
        {"inline", vdr::LoopChunked, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> calls{0};
        int reports = 0;
        try {
            vdr::mainPool.loop(
                0, 1000,
                [&](int i) {
                    calls.fetch_add(1);
                    if (c.throwAt < 0 || i == c.throwAt)
                        throw LoopFailure("index " + std::to_string(i));
                },
                c.strategy, [&](double) { ++reports; }, c.maxTasks, 0, 0);
            ADD_FAILURE() << "no exception";
        } catch (const LoopFailure& e) {
            if (c.throwAt >= 0) {
                EXPECT_EQ(std::string(e.what()), "index " + std::to_string(c.throwAt));
            }
        }
        EXPECT_LT(calls.load(), 1000);
        EXPECT_FALSE(vdr::mainPool.isLoopActive());
        EXPECT_FALSE(vdr::mainPool.isReportingProgress());
        EXPECT_EQ(vdr::mainPool.pendingTasks(), 0);

        // The next loop gets the pool as usual.
        std::atomic<int> after{0};
        std::atomic<bool> pooled{false};
        const std::thread::id self = std::this_thread::get_id();
        vdr::mainPool.loop(
            0, 100,
            [&](int) {
                after.fetch_add(1);
                if (std::this_thread::get_id() != self)
                    pooled = true;
            },
            vdr::LoopChunked, nullptr, 0, 0, 0);
        EXPECT_EQ(after.load(), 100);
        EXPECT_TRUE(pooled.load());
    }
}

TEST(ParallelLoop, ConcurrentCallersEachGetEveryIndexOnce)
{
    constexpr int kCallers = 4;
    constexpr int kLoops = 25;
    constexpr int kIndices = 200;
    std::vector<std::vector<std::atomic<int>>> hits(kCallers);
    for (auto& h : hits)
        h = std::vector<std::atomic<int>>(kIndices);
    std::vector<std::thread> callers;
    for (int t = 0; t < kCallers; ++t) {
        callers.emplace_back([&, t] {
            for (int l = 0; l < kLoops; ++l) {
                vdr::mainPool.loop(
                    0, kIndices, [&](int i) { hits[t][i].fetch_add(1, std::memory_order_relaxed); },
                    vdr::tLoopStrategy(l % 3), nullptr, 0, 0, 0);
            }
        });
    }
    for (std::thread& c : callers)
        c.join();
    for (int t = 0; t < kCallers; ++t)
        for (int i = 0; i < kIndices; ++i)
            ASSERT_EQ(hits[t][i].load(), kLoops) << "caller " << t << " index " << i;
    EXPECT_FALSE(vdr::mainPool.isLoopActive());
    EXPECT_EQ(vdr::mainPool.pendingTasks(), 0);
}

TEST(ParallelLoop, FedProgressShowsAtTheNextReport)
{
    std::mutex m;
    std::vector<double> values;
    // The fed task ends only once a report has shown its half, or after a
    // minute without one: the waiter's reports, at least every 50 ms, are
    // what is tested, not how soon a crowded machine runs them.
    std::atomic<bool> shown{false};
    vdr::mainPool.loop(
        0, 1,
        [&](int) {
            vdr::mainPool.feedProgress(1.0, 2.0); // 100 of 200
            const auto deadline = std::chrono::steady_clock::now() + 60s;
            while (!shown.load() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(1ms);
        },
        vdr::LoopChunked,
        [&](double f) {
            std::lock_guard<std::mutex> lock(m);
            values.push_back(f);
            if (f == 0.5)
                shown = true;
        },
        0, 0, 0);
    EXPECT_NE(std::find(values.begin(), values.end(), 0.5), values.end());
}

} // namespace
