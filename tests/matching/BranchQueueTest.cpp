// The branch queue of the neighbour search against a list kept sorted by
// binary insertion (largest distance first, taken from the end, new entries
// in front of equal ones): the same branches in the same order, above all
// among equal distances, which decide which leaves a search reaches first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

// The loop's queue in a namespace of its own, at the baseline level.
#define KORVANE_KD_NAMESPACE kdSearchQueueTest
#define KORVANE_KD_SIMD 0
#include "matching/KdTreeSearch.h"

namespace {

namespace queue = vdr::KvMatching::kdSearchQueueTest;

struct SortedList {
    struct Entry {
        double distance;
        int32_t node;
    };
    std::vector<Entry> entries;

    void push(double distance, int32_t node)
    {
        auto at = std::lower_bound(entries.begin(), entries.end(), distance,
                                   [](const Entry& e, double d) { return e.distance > d; });
        entries.insert(at, Entry{distance, node});
    }
    int32_t pop()
    {
        const int32_t node = entries.back().node;
        entries.pop_back();
        return node;
    }
};

struct QueueCase {
    const char* name;
    int distinctDistances; // few: many ties
    int pushesPerPop;
};

class BranchQueue : public ::testing::TestWithParam<QueueCase> {};

} // namespace

TEST_P(BranchQueue, HandsOutTheBranchesOfTheSortedList)
{
    const QueueCase& c = GetParam();
    std::mt19937 random(17);
    std::uniform_int_distribution<int> value(0, c.distinctDistances - 1);
    std::uniform_int_distribution<int> pushes(0, 2 * c.pushesPerPop);
    std::vector<vdr::KvMatching::KdBranch> heap(20000);
    int32_t size = 0;
    uint32_t order = 0;
    SortedList expected;
    int32_t node = 0;
    auto push = [&] {
        // Zero, tiny and ordinary distances, as |v - s| of descriptor components gives them.
        const int v = value(random);
        const double distance = v == 0 ? 0.0 : (v == 1 ? 1e-300 : v * 0.0625 / 7.0);
        queue::pushBranch(heap.data(), size, queue::makeBranch(distance, node, order++));
        expected.push(distance, node);
        ++node;
    };
    int32_t largest = 0;
    for (int step = 0; step < 3000; ++step) {
        for (int p = pushes(random); (p > 0 || size == 0) && size + 2 < static_cast<int32_t>(heap.size()); --p)
            push();
        largest = std::max(largest, size);
        ASSERT_EQ(static_cast<size_t>(size), expected.entries.size());
        const int32_t got = queue::branchNode(queue::popBranch(heap.data(), size));
        ASSERT_EQ(got, expected.pop()) << "pop " << step;
    }
    EXPECT_GT(largest, 8) << "the heap should have grown beyond two levels";
    while (size > 0)
        ASSERT_EQ(queue::branchNode(queue::popBranch(heap.data(), size)), expected.pop());
    EXPECT_TRUE(expected.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Ties, BranchQueue,
                         ::testing::Values(QueueCase{"AllEqual", 1, 2}, QueueCase{"ThreeValues", 3, 2},
                                           QueueCase{"ManyValues", 1000, 2}, QueueCase{"Draining", 40, 1},
                                           QueueCase{"Growing", 40, 4}),
                         [](const auto& info) { return std::string(info.param.name); });
