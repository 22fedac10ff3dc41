#include <gtest/gtest.h>

#include <atomic>

#include "threading/ThreadPool.h"

namespace {

// mainPool and streamPool workers share slots 1..n: only the first and the
// threads of no pool may touch per-slot scratch.
TEST(SlotScratch, AllowedOnTheCallingThreadAndMainWorkersOnly)
{
    EXPECT_TRUE(vdr::mayUseSlotScratch());
    EXPECT_EQ(vdr::ThreadPool::currentPool(), nullptr);

    std::atomic<int> mainRefused{0};
    vdr::mainPool.loop(
        0, 256, [&](int) { mainRefused += vdr::mayUseSlotScratch() ? 0 : 1; }, vdr::LoopPerIndex, {}, 0, 0, 0);
    EXPECT_EQ(mainRefused.load(), 0);

    std::atomic<int> onStreamWorkers{0}, streamAllowed{0};
    vdr::streamPool.loop(
        0, 256,
        [&](int) {
            if (vdr::ThreadPool::currentPool() == &vdr::streamPool) {
                ++onStreamWorkers;
                streamAllowed += vdr::mayUseSlotScratch() ? 1 : 0;
            }
        },
        vdr::LoopPerIndex, {}, 0, 0, 0);
    EXPECT_EQ(streamAllowed.load(), 0);
    RecordProperty("indicesOnStreamWorkers", onStreamWorkers.load());
}

} // namespace
