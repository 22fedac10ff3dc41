#pragma once

// Fixtures shared by the tests of stream images and of everything that
// renders through them: an initialised image system with its swap folder,
// scoped test knobs (budget, block limit, file layer), a file layer that
// fails, and row patterns that show whether a row came back unchanged.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "image/ImageSystem.h"
#include "image/StreamImage.h"
#include "platform/FileSystem.h"
#include "threading/ThreadPool.h"

namespace korvane::test {

// The image system as the main window sets it up: once per process, with a
// private swap folder below the per-user temp folder.
inline void ensureImageSystem()
{
    if (vdr::isImageSystemInitialized())
        return;
    const std::wstring base = vdr::platform::userTempFolder();
    ASSERT_FALSE(base.empty());
    const std::wstring folder = base + L"swap-tests/";
    ASSERT_TRUE(vdr::platform::makePrivateFolder(folder));
    vdr::initImageSystem(folder);
}

class ScopedBlockLimit {
public:
    explicit ScopedBlockLimit(uint32_t bytes) { vdr::testing::setStreamImageBlockLimit(bytes); }
    ~ScopedBlockLimit() { vdr::testing::setStreamImageBlockLimit(0); }
    ScopedBlockLimit(const ScopedBlockLimit&) = delete;
    ScopedBlockLimit& operator=(const ScopedBlockLimit&) = delete;
};

class ScopedBudget {
public:
    explicit ScopedBudget(int64_t bytes)
    {
        vdr::testing::setMemoryBudgetOverride(bytes);
        vdr::updateMemoryBudget();
    }
    ~ScopedBudget()
    {
        vdr::testing::setMemoryBudgetOverride(0);
        vdr::updateMemoryBudget();
    }
    ScopedBudget(const ScopedBudget&) = delete;
    ScopedBudget& operator=(const ScopedBudget&) = delete;
};

// Declare before the images that use it: it must outlive their file work,
// destruction (which deletes swap files) included.
class ScopedFileSystem {
public:
    explicit ScopedFileSystem(vdr::platform::FileSystem* layer) { vdr::platform::testing::setFileSystem(layer); }
    ~ScopedFileSystem() { vdr::platform::testing::setFileSystem(nullptr); }
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;
};

// A file layer on which every operation fails, as on a full or vanished
// swap disk; `failing` false passes everything through.
class FailingFileSystem : public vdr::platform::FileSystem {
public:
    std::atomic<bool> failing{true};

    int createExclusive(const std::wstring& path) override
    {
        return failing ? -1 : FileSystem::createExclusive(path);
    }
    int openReadWrite(const std::wstring& path) override { return failing ? -1 : FileSystem::openReadWrite(path); }
    int openRead(const std::wstring& path) override { return failing ? -1 : FileSystem::openRead(path); }
    int createTruncate(const std::wstring& path) override
    {
        return failing ? -1 : FileSystem::createTruncate(path);
    }
    int64_t seek(int fd, int64_t offset) override { return failing ? -1 : FileSystem::seek(fd, offset); }
    int64_t read(int fd, void* buffer, size_t size) override
    {
        return failing ? -1 : FileSystem::read(fd, buffer, size);
    }
    int64_t write(int fd, const void* buffer, size_t size) override
    {
        return failing ? -1 : FileSystem::write(fd, buffer, size);
    }
};

class StreamImageTestBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureImageSystem(); }
    void SetUp() override { ASSERT_TRUE(vdr::isImageSystemInitialized()); }
};

// Releases every unlocked resident block of every image.
inline int evictEverything()
{
    int released = 0;
    while (vdr::evictOneBlock())
        ++released;
    return released;
}

inline uint8_t patternByte(int32_t row, size_t offset, uint32_t seed)
{
    uint32_t v = static_cast<uint32_t>(row) * 2654435761u ^ static_cast<uint32_t>(offset) * 40503u ^ seed;
    v ^= v >> 13;
    return static_cast<uint8_t>(v * 0x9E3779B1u >> 24);
}

inline size_t rowBytes(const KvRenderer::StreamImage& image)
{
    return static_cast<size_t>(image.width) * static_cast<size_t>(image.bytesPerPixel);
}

inline void writePattern(KvRenderer::StreamImage& image, int32_t row, uint32_t seed)
{
    uint8_t* p = image.lockRow(row, false, vdr::ThreadPool::currentWorkerSlot());
    const size_t n = rowBytes(image);
    for (size_t i = 0; i < n; ++i)
        p[i] = patternByte(row, i, seed);
    image.unlockRow(row);
}

// Index of the first byte that differs from the pattern, or -1.
inline int64_t firstPatternMismatch(KvRenderer::StreamImage& image, int32_t row, uint32_t seed)
{
    const uint8_t* p = image.lockRow(row, true, vdr::ThreadPool::currentWorkerSlot());
    const size_t n = rowBytes(image);
    int64_t bad = -1;
    for (size_t i = 0; i < n && bad < 0; ++i)
        if (p[i] != patternByte(row, i, seed))
            bad = static_cast<int64_t>(i);
    image.unlockRow(row);
    return bad;
}

} // namespace korvane::test
