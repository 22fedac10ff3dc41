#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace korvane::test {

// Workers of mainPool and streamPool in every test executable. Fixed rather
// than the machine's processor count, so that the tests see the same pools
// (and the same global slots) everywhere and races show up on small CI
// machines too.
inline constexpr int kPoolWorkers = 8;

// Process-wide start-up that every test executable shares: the program's core
// start-up (coreStartup) with a private work folder, without the image
// plug-in host, with the four pools (mainPool and streamPool with
// kPoolWorkers workers on the shared slots 1..8, previewPool on slot 9,
// sparePool on slot 10, so nextWorkerSlot is 11). When the tests end,
// coreShutdown releases it all and the table pointer is cleared.
class CoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// nextWorkerSlot right after the pools started (tests that start pools of
// their own move nextWorkerSlot on).
int startupWorkerSlotCount();

// The private temp folder the start-up made for this run (ends in "/"): the
// process's work folder inside sharedTestTempFolder(), removed with all in
// it when the core shuts down.
const std::wstring& testTempFolder();
// A path inside testTempFolder() for a test's std::filesystem calls: never
// a fixed name in the machine's temp folder, which another user's or
// another clone's run may hold at the same time.
std::filesystem::path testTempPath(const std::string& name);
// The folder the test executables share, in which each start-up makes its
// work folder.
std::wstring sharedTestTempFolder();
// The environment's start-up again after a test shut the core down; the
// work folder (testTempFolder()) is a new one.
void restartCore();

// A file's whole contents; empty when it cannot be read.
std::string fileBytes(const std::wstring& path);

} // namespace korvane::test
