#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "platform/CpuFeatures.h"
#include "platform/PageMemory.h"
#include "platform/SystemInfo.h"

namespace {

TEST(CgroupMemoryLimit, ParsesLimitsAndRejectsOthers)
{
    struct Case {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"max\n", 0},
        {"1073741824\n", 1073741824},
        {"9223372036854771712\n", 0}, // cgroup v1 "unlimited"
        {"", 0},
        {"12ab", 0},
        {"0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::platform::parseCgroupMemoryLimit(c.text), c.expected) << c.text;
}

TEST(AvailableMemory, ParsesTheKernelsMemAvailableLine)
{
    struct Case {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"MemTotal:       24000000 kB\nMemFree:         1000 kB\nMemAvailable:    2048 kB\nBuffers: 1 kB\n",
         2048 * 1024},
        {"MemAvailable: 1 kB\n", 1024},
        {"MemTotal: 5 kB\nMemFree: 3 kB\n", 0},   // a kernel without the line
        {"MemAvailable: 12ab kB\n", 0},           // not a number
        {"MemAvailable: 5 MB\n", 0},              // another unit
        {"MemAvailable: -5 kB\n", 0},
        {"MemAvailable: 99999999999999999 kB\n", 0}, // more bytes than 64 bits hold
        {"XMemAvailable: 7 kB\n", 0},             // the key at a line's start only
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::platform::parseMemAvailable(c.text), c.expected) << c.text;
    // The machine answers with a share of its installed memory.
    const int64_t available = vdr::platform::availablePhysicalMemory();
    EXPECT_GT(available, 0);
    EXPECT_LE(available, vdr::platform::queryMemoryStatus().totalPhysical);
}

TEST(SystemInfo, ReportsPositiveMachineFigures)
{
    const auto status = vdr::platform::queryMemoryStatus();
    EXPECT_GT(status.totalPhysical, 0);
    EXPECT_GE(status.availableVirtual, 0);
    EXPECT_GE(vdr::platform::processorCount(), 1);
    const int64_t a = vdr::platform::performanceCounter();
    const int64_t b = vdr::platform::performanceCounter();
    EXPECT_LE(a, b);
    EXPECT_EQ(vdr::platform::performanceFrequency(), 1000000000);
}

// A peak reset starts the peak over below a large buffer that was touched
// and given back; the pages of such a buffer come and go whole.
TEST(SystemInfo, PeakStartsOverAfterAResetAndPagesGoBack)
{
    constexpr size_t bytes = size_t(64) << 20;
    uint8_t* pages = vdr::platform::allocatePages(bytes);
    ASSERT_NE(pages, nullptr);
    std::memset(pages, 0x5A, bytes);
    EXPECT_EQ(pages[bytes - 1], 0x5A);
    const int64_t withBuffer = vdr::platform::peakResidentBytes();
    vdr::platform::releasePages(pages, bytes);
    if (!vdr::platform::resetPeakResidentBytes())
        GTEST_SKIP() << "the system keeps the lifetime's peak";
    EXPECT_LE(vdr::platform::peakResidentBytes(), withBuffer - int64_t(bytes) / 2);
    // Memory the system cannot give is null, not a failure later.
    EXPECT_EQ(vdr::platform::allocatePages(~size_t(0) >> 2), nullptr);
    vdr::platform::releasePages(nullptr, 0);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KORVANE_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVANE_OWN_ALLOCATOR 1
#endif

int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, pages = 0;
    statm >> size >> pages;
    return int64_t(pages) * sysconf(_SC_PAGESIZE);
}

// Blocks of a few mebibytes go back to the system when freed, even after a
// larger block was freed before them: the allocator would otherwise serve
// them from its arena from then on and keep their pages when they are freed.
TEST(SystemInfo, FreedLargeAllocationsLeaveTheResidentSet)
{
#ifdef KORVANE_OWN_ALLOCATOR
    GTEST_SKIP() << "a sanitizer's allocator keeps freed memory in quarantine";
#endif
    vdr::platform::returnLargeAllocationsToSystem();
    constexpr size_t large = size_t(24) << 20, block = size_t(4) << 20;
    {
        auto first = std::make_unique<uint8_t[]>(large);
        std::memset(first.get(), 0x11, large);
    }
    const int64_t before = residentBytes();
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    for (int k = 0; k < 8; ++k) {
        blocks.push_back(std::make_unique<uint8_t[]>(block));
        std::memset(blocks.back().get(), 0x5A, block);
    }
    EXPECT_GE(residentBytes(), before + int64_t(6 * block));
    blocks.clear();
    EXPECT_LE(residentBytes(), before + int64_t(block));
}

TEST(CpuFeatures, OverrideNeverAddsMissingFeaturesAndRestores)
{
    const vdr::CpuFeatureFlags real = vdr::detectCpuFeatureFlags();
    {
        vdr::testing::ScopedCpuFeatureFlags low(vdr::CpuFeatureFlags {1, 1, 0, 0, 0, 1});
        EXPECT_EQ(vdr::cpuFeatureFlags.fma, 0);
        EXPECT_EQ(vdr::cpuFeatureFlags.f16c, 0);
        EXPECT_EQ(vdr::cpuFeatureFlags.sse2, real.sse2);
    }
    EXPECT_EQ(vdr::cpuFeatureFlags.f16c, real.f16c);
    EXPECT_EQ(vdr::cpuFeatureFlags.fma, real.fma);
}

} // namespace
