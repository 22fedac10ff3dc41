// The branch queue of the neighbour search against a list kept sorted by
// binary insertion (largest distance first, taken from the end, new entries
// in front of equal ones): the same branches in the same order, above all
// among equal distances, which decide which leaves a search reaches first.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

// The loop's queue in namespaces of their own, as the plain and the vector
// units build it.
#define KORVANE_KD_NAMESPACE kdSearchQueueTestScalar
#define KORVANE_KD_SIMD 0
#include "matching/KdTreeSearch.h"
#undef KORVANE_KD_NAMESPACE
#undef KORVANE_KD_SIMD
#define KORVANE_KD_NAMESPACE kdSearchQueueTestSse2
#define KORVANE_KD_SIMD 1
#include "matching/KdTreeSearch.h"

namespace {

namespace scalarQueue = vdr::KvMatching::kdSearchQueueTestScalar;
namespace vectorQueue = vdr::KvMatching::kdSearchQueueTestSse2;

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
    bool vector;
};

class BranchQueue : public ::testing::TestWithParam<QueueCase> {};

// One form of the queue in storage of its own.
// The queue's look-up of the next branch is kept for the pop: a push in
// between must make it look again, so every step looks before its pushes.
template <class Make, class Push, class Peek, class Pop>
void compareWithSortedList(const QueueCase& c, Make make, Push push, Peek peek, Pop pop)
{
    std::mt19937 random(17);
    std::uniform_int_distribution<int> value(0, c.distinctDistances - 1);
    std::uniform_int_distribution<int> pushes(0, 2 * c.pushesPerPop);
    // Pushes of the whole run: every branch keeps its own slot, and a
    // refused push writes the one after the last.
    constexpr int32_t capacity = 20000;
    std::vector<vdr::KvMatching::KdQueueLine> lines(vdr::KvMatching::kdQueueHeadLines + 4 * ((capacity + 16) / 16));
    // Whatever the storage held before must not matter.
    for (auto& line : lines)
        std::fill(std::begin(line.bytes), std::end(line.bytes), static_cast<unsigned char>(random()));
    auto queue = make(lines.data());
    SortedList expected;
    int32_t node = 0;
    auto pushOne = [&] {
        // Zero, tiny and ordinary distances, as |v - s| of descriptor components gives them.
        const int v = value(random);
        const double distance = v == 0 ? 0.0 : (v == 1 ? 1e-300 : v * 0.0625 / 7.0);
        // A refused push first: it changes nothing the queue hands out.
        push(queue, v * 0.5, -7, 0);
        push(queue, distance, node, 1);
        expected.push(distance, node);
        ++node;
    };
    int32_t largest = 0;
    for (int step = 0; step < 3000; ++step) {
        if (queue.size > 0)
            peek(queue);
        for (int p = pushes(random); (p > 0 || queue.size == 0) && node < capacity; --p)
            pushOne();
        if (queue.size == 0)
            break;
        largest = std::max(largest, queue.size);
        ASSERT_EQ(static_cast<size_t>(queue.size), expected.entries.size());
        const int32_t next = peek(queue);
        const int32_t got = pop(queue);
        ASSERT_EQ(got, next) << "pop " << step;
        ASSERT_EQ(got, expected.pop()) << "pop " << step;
    }
    EXPECT_GT(largest, 80) << "the queue should have held many branches at once";
    while (queue.size > 0)
        ASSERT_EQ(pop(queue), expected.pop());
    EXPECT_TRUE(expected.entries.empty());
}

} // namespace

TEST_P(BranchQueue, HandsOutTheBranchesOfTheSortedList)
{
    const QueueCase& c = GetParam();
    // The look-up the search makes before its next pop.
    auto peek = [](auto findFirst) {
        return [findFirst](auto& queue) {
            findFirst(queue);
            return queue.slot[queue.found].node;
        };
    };
    if (c.vector)
        compareWithSortedList(c, vectorQueue::queueIn, vectorQueue::pushBranchIf, peek(vectorQueue::findFirst),
                              vectorQueue::popBranch);
    else
        compareWithSortedList(c, scalarQueue::queueIn, scalarQueue::pushBranchIf, peek(scalarQueue::findFirst),
                              scalarQueue::popBranch);
}

INSTANTIATE_TEST_SUITE_P(
    Ties, BranchQueue,
    ::testing::Values(QueueCase{"AllEqual", 1, 2, false}, QueueCase{"ThreeValues", 3, 2, false},
                      QueueCase{"ManyValues", 1000, 2, false}, QueueCase{"Draining", 40, 1, false},
                      QueueCase{"Growing", 40, 4, false}, QueueCase{"AllEqualVector", 1, 2, true},
                      QueueCase{"ThreeValuesVector", 3, 2, true}, QueueCase{"ManyValuesVector", 1000, 2, true},
                      QueueCase{"DrainingVector", 40, 1, true}, QueueCase{"GrowingVector", 40, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });
