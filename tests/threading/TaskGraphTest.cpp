#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "threading/TaskGraph.h"
#include "threading/ThreadPool.h"

namespace {

using namespace std::chrono_literals;

// A chain of layers as the stripe pyramid makes them: item i of layer l
// waits for items i - 1, i and i + 1 of layer l - 1.
vdr::TaskGraph layeredGraph(size_t layers, size_t width)
{
    vdr::TaskGraph graph(layers * width);
    for (size_t l = 1; l < layers; ++l)
        for (size_t i = 0; i < width; ++i)
            for (size_t k = i > 0 ? i - 1 : 0; k <= std::min(i + 1, width - 1); ++k)
                graph.addDependency((l - 1) * width + k, l * width + i);
    return graph;
}

// Helpers that came after the last item may still be queued when the graph
// returns (under load, for a while): each case lets them leave, so that the
// next case starts on an idle pool.
class TaskGraph : public ::testing::Test {
protected:
    void TearDown() override { vdr::mainPool.waitAll(); }
};

TEST_F(TaskGraph, EveryItemRunsOnceAfterTheItemsItWaitsFor)
{
    for (const int helpers : {0, 2, vdr::mainPool.threadCount()}) {
        const size_t layers = 6, width = 9;
        const vdr::TaskGraph graph = layeredGraph(layers, width);
        std::vector<std::atomic<int>> runs(graph.size());
        std::vector<std::atomic<bool>> done(graph.size());
        std::atomic<int> early{0};
        vdr::runTaskGraph(vdr::mainPool, helpers, graph, [&](size_t item) {
            const size_t l = item / width, i = item % width;
            if (l > 0)
                for (size_t k = i > 0 ? i - 1 : 0; k <= std::min(i + 1, width - 1); ++k)
                    early += done[(l - 1) * width + k].load() ? 0 : 1;
            // Uneven items, so that the tasks overtake each other.
            std::this_thread::sleep_for(std::chrono::microseconds(50 * ((item * 7) % 5)));
            runs[item].fetch_add(1);
            done[item].store(true);
        });
        EXPECT_EQ(early.load(), 0) << helpers << " helpers: an item started before one it waits for returned";
        for (size_t item = 0; item < graph.size(); ++item)
            EXPECT_EQ(runs[item].load(), 1) << helpers << " helpers, item " << item;
    }
}

TEST_F(TaskGraph, TheCallerAloneRunsTheItemsInIncreasingOrder)
{
    // With no helper, nothing makes a later item jump ahead.
    vdr::TaskGraph graph(6);
    graph.addDependency(0, 5);
    graph.addDependency(1, 2);
    std::vector<size_t> order;
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    vdr::runTaskGraph(vdr::mainPool, 0, graph, [&](size_t item) {
        order.push_back(item);
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
    });
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(TaskGraph, ItemsThatNeedNoOtherRunSideBySide)
{
    // Four items of one layer, each waiting for the others to start: only
    // threads running at once get past the wait.
    const int tasks = std::min(4, vdr::mainPool.threadCount() + 1);
    const vdr::TaskGraph graph{size_t(tasks)};
    std::atomic<int> started{0};
    std::atomic<bool> together{true};
    vdr::runTaskGraph(vdr::mainPool, tasks - 1, graph, [&](size_t) {
        started.fetch_add(1);
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (started.load() < tasks)
            if (std::chrono::steady_clock::now() > deadline) {
                together = false;
                return;
            }
    });
    EXPECT_TRUE(together.load());
}

TEST_F(TaskGraph, TheFirstFailureReachesTheCallerAndTheRestDrains)
{
    const vdr::TaskGraph graph = layeredGraph(4, 5);
    std::atomic<int> ran{0};
    EXPECT_THROW(vdr::runTaskGraph(vdr::mainPool, vdr::mainPool.threadCount(), graph,
                                   [&](size_t item) {
                                       ran.fetch_add(1);
                                       if (item == 6)
                                           throw std::runtime_error("item 6");
                                   }),
                 std::runtime_error);
    EXPECT_LT(ran.load(), int(graph.size())) << "the items after the failure are skipped";
    // The pool is free again.
    std::atomic<int> after{0};
    vdr::runTaskGraph(vdr::mainPool, 2, graph, [&](size_t) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), int(graph.size()));
}

TEST_F(TaskGraph, TheCallersOwnWorkRunsOnItWhileTheHelpersTakeItems)
{
    const vdr::TaskGraph graph = layeredGraph(3, 8);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> ran{0};
    std::atomic<bool> alongsideOnCaller{false};
    int beforeAlongside = -1, progress = 0;
    vdr::runTaskGraph(
        vdr::mainPool, vdr::mainPool.threadCount(), graph, [&](size_t) { ran.fetch_add(1); }, [&] { ++progress; },
        [&] {
            beforeAlongside = ran.load();
            alongsideOnCaller = std::this_thread::get_id() == caller;
        });
    EXPECT_TRUE(alongsideOnCaller.load());
    EXPECT_EQ(ran.load(), int(graph.size()));
    EXPECT_GE(beforeAlongside, 0);
    EXPECT_GE(progress, 1) << "reported after the caller's own work";

    // A failure of the caller's own work skips the items not yet started and
    // reaches the caller once the helpers' items have returned.
    std::atomic<int> running{0};
    EXPECT_THROW(vdr::runTaskGraph(
                     vdr::mainPool, 0, graph, [&](size_t) { running.fetch_add(1); }, {},
                     [] { throw std::runtime_error("alongside"); }),
                 std::runtime_error);
    EXPECT_EQ(running.load(), 0) << "with no helper, no item starts after the failure";
}

TEST_F(TaskGraph, AnEmptyGraphReturnsAtOnce)
{
    vdr::TaskGraph graph(0);
    bool called = false;
    vdr::runTaskGraph(vdr::mainPool, 4, graph, [&](size_t) { called = true; });
    EXPECT_FALSE(called);
}

} // namespace
