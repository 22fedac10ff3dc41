#pragma once

#include <gtest/gtest.h>

namespace korvane::test {

// Workers of mainPool and streamPool in every test executable. Fixed rather
// than the machine's processor count, so that the tests see the same pools
// (and the same global slots) everywhere and races show up on small CI
// machines too.
inline constexpr int kPoolWorkers = 8;

// Process-wide start-up that every test executable shares, in the program's
// order: the processor feature flags, the core-to-GUI callback table with its
// defaults, then the four pools (mainPool and streamPool with kPoolWorkers
// workers on the shared slots 1..8, previewPool on slot 9, sparePool on slot
// 10, so nextWorkerSlot is 11). When the tests end, everything is shut down
// in the reverse order: the pools, the image system and colour management
// (which tests start when they need them), the callback table.
class CoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// nextWorkerSlot right after the pools started (tests that start pools of
// their own move nextWorkerSlot on).
int startupWorkerSlotCount();

} // namespace korvane::test
