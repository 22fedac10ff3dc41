#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "platform/FileSystem.h"
#include "support/FaultyFileSystem.h"
#include "support/StreamImageTestSupport.h"
#include "threading/ThreadPool.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace streamimagetest {

namespace {

using KvRenderer::StreamImage;
using namespace korvane::test;

class StreamImageTest : public StreamImageTestBase {};

// ---- Layout -------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    int32_t width;
    int32_t height;
    uint32_t pixelType;
    uint32_t stride;
    int32_t rowsPerBlock;
    uint32_t blockCount;
    int32_t lastBlockBytes;
};

TEST_F(StreamImageTest, LaysOutBlocksAsTheTableSays)
{
    const LayoutCase cases[] = {
        {"RGBA 8-bit 1000 x 1000", 1000, 1000, vdr::kPixelRgba8, 4000, 16711, 1, 4'000'000},
        {"RGBA float 20000 wide", 20000, 10000, vdr::kPixelRgbaFloat, 320000, 208, 49, 16 * 320000},
        {"three RGBA 8-bit pixels round to 16", 3, 1, vdr::kPixelRgba8, 16, 66846720 / 16, 1, 16},
        {"three 6-byte pixels round to 12", 3, 1, 1024, 24, 66846720 / 24, 1, 24},
        {"12-byte pixels round to 12", 5, 2, 0x200000, 60, 66846720 / 60, 1, 120},
        {"one grey pixel rounds to 16", 1, 1, vdr::kPixelGray8, 16, 66846720 / 16, 1, 16},
        {"grey half rounds to 16", 9, 4, vdr::kPixelGrayHalf, 32, 66846720 / 32, 1, 128},
        {"a row of exactly the limit fills a block", 4177920, 2, vdr::kPixelRgbaFloat, 66846720, 1, 2, 66846720},
        {"a row longer than the limit gets a block alone", 4177921, 3, vdr::kPixelRgbaFloat, 66846736, 1, 3,
         66846736},
        {"no rows, no blocks", 10, 0, vdr::kPixelRgba8, 48, 66846720 / 48, 0, 0},
    };
    for (const LayoutCase& c : cases) {
        StreamImage image(c.width, c.height, c.pixelType, true, 0);
        EXPECT_EQ(image.getStride(), c.stride) << c.name;
        EXPECT_EQ(image.getRowsPerBlock(), c.rowsPerBlock) << c.name;
        ASSERT_EQ(image.getBlockCount(), c.blockCount) << c.name;
        EXPECT_EQ(image.imageKind, vdr::imageKindStream) << c.name;
        if (c.blockCount == 0)
            continue;
        EXPECT_EQ(image.blockByteSize(c.blockCount - 1), c.lastBlockBytes) << c.name;
        EXPECT_EQ(image.blockOfRow(c.height - 1), static_cast<int32_t>(c.blockCount - 1)) << c.name;
        for (uint32_t b = 0; b < c.blockCount; ++b) {
            EXPECT_FALSE(image.isBlockResident(b)) << c.name;
            EXPECT_TRUE(image.isBlockUsed(b)) << c.name;
            EXPECT_FALSE(image.isBlockDirty(b)) << c.name;
            EXPECT_FALSE(image.isBlockOnDisk(b)) << c.name;
        }
        EXPECT_EQ(image.getResidentCount(), 0) << c.name;
        EXPECT_EQ(image.getSwapElementSize(), vdr::swapElementSize(image.bytesPerPixel)) << c.name;
    }
}

TEST_F(StreamImageTest, BlockLimitForTestsSplitsSmallImages)
{
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 10, vdr::kPixelRgba8, true, 0); // 1024-byte rows
    EXPECT_EQ(image.getRowsPerBlock(), 4);
    EXPECT_EQ(image.getBlockCount(), 3u);
    EXPECT_EQ(image.blockByteSize(2), 2048);
}

// ---- Fill of fresh blocks -------------------------------------------------------------

struct FillCase {
    uint32_t pixelType;
    int32_t background;
    std::vector<uint8_t> pixel;
};

TEST_F(StreamImageTest, FreshBlocksHoldTheBackground)
{
    const std::vector<uint8_t> z8(8, 0), z16(16, 0);
    const std::vector<FillCase> cases = {
        {vdr::kPixelRgba8, 0, {0, 0, 0, 0}},
        {vdr::kPixelRgba8, 1, {255, 255, 255, 0}},
        {vdr::kPixelRgba8, 2, {0, 0, 0, 255}},
        {vdr::kPixelRgba8, 3, {255, 255, 255, 255}},
        {vdr::kPixelGray8, 0, {0}},
        {vdr::kPixelGray8, 1, {255}},
        {vdr::kPixelGray8, 2, {0}},
        {vdr::kPixelGray8, 3, {255}},
        {vdr::kPixelRgba16, 0, z8},
        {vdr::kPixelRgba16, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
        {vdr::kPixelRgba16, 2, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}},
        {vdr::kPixelRgba16, 3, std::vector<uint8_t>(8, 0xFF)},
        {vdr::kPixelRgba15, 0, z8},
        {vdr::kPixelRgba15, 1, {0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0}},
        {vdr::kPixelRgba15, 2, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF}},
        {vdr::kPixelRgba15, 3, {0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0xFF}},
        {vdr::kPixelRgbaHalf, 0, {0, 0, 0, 0, 0, 0, 0x00, 0x3C}},
        {vdr::kPixelRgbaHalf, 1, {0x00, 0x3C, 0x00, 0x3C, 0x00, 0x3C, 0x00, 0x3C}},
        {vdr::kPixelRgbaHalf, 2, z8},
        {vdr::kPixelRgbaHalf, 3, {0x00, 0x3C, 0x00, 0x3C, 0x00, 0x3C, 0, 0}},
        {vdr::kPixelRgbaFloat, 0, z16},
        {vdr::kPixelRgbaFloat, 1, z16},
        {vdr::kPixelRgbaFloat, 2, z16},
        {vdr::kPixelRgbaFloat, 3, z16},
        {vdr::kPixelGrayHalf, 0, {0, 0}},
        {vdr::kPixelGrayHalf, 1, {0x00, 0x3C}},
        {vdr::kPixelGrayHalf, 2, {0, 0}},
        {vdr::kPixelGrayHalf, 3, {0x00, 0x3C}},
        {vdr::kPixelGrayFloat, 0, {0, 0, 0, 0}},
        {vdr::kPixelGrayFloat, 3, {0, 0, 0, 0}},
    };
    ScopedBlockLimit limit(512); // several blocks, so the fill of a later block shows too
    for (const FillCase& c : cases) {
        StreamImage image(37, 40, c.pixelType, true, c.background);
        ASSERT_GT(image.getBlockCount(), 1u);
        const size_t bpp = static_cast<size_t>(image.bytesPerPixel);
        ASSERT_EQ(bpp, c.pixel.size());
        for (int32_t row : {0, image.getRowsPerBlock() - 1, 39}) {
            const uint8_t* p = image.lockRow(row, true, 0);
            int bad = -1;
            for (int x = 0; x < 37 && bad < 0; ++x)
                if (std::memcmp(p + x * bpp, c.pixel.data(), bpp) != 0)
                    bad = x;
            image.unlockRow(row);
            EXPECT_EQ(bad, -1) << "type 0x" << std::hex << c.pixelType << std::dec << " background " << c.background
                               << " row " << row;
        }
    }
}

// ---- Row access contract ----------------------------------------------------------------

TEST_F(StreamImageTest, OnlyWriteLocksMarkBlocksDirty)
{
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 8, vdr::kPixelRgba8, true, 0);
    image.lockRow(0, true, 0);
    image.unlockRow(0);
    EXPECT_TRUE(image.isBlockResident(0));
    EXPECT_FALSE(image.isBlockDirty(0));
    image.lockRow(1, false, 0);
    image.unlockRow(1);
    EXPECT_TRUE(image.isBlockDirty(0));
    EXPECT_FALSE(image.isBlockResident(1));
}

TEST_F(StreamImageTest, WrittenRowSurvivesEvictionAndIsMarkedOnDisk)
{
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 8, vdr::kPixelRgba8, true, 2);
    writePattern(image, 5, 99);
    EXPECT_EQ(evictEverything(), 1);
    EXPECT_FALSE(image.isBlockResident(1));
    EXPECT_TRUE(image.isBlockOnDisk(1));
    EXPECT_EQ(firstPatternMismatch(image, 5, 99), -1);
    // Other rows of the block kept their background.
    const uint8_t* p = image.lockRow(4, true, 0);
    EXPECT_EQ(p[3], 255);
    image.unlockRow(4);
    EXPECT_TRUE(image.isBlockOnDisk(1)) << "the record stays valid until the block is written again";
    EXPECT_FALSE(image.hasIoError());
}

TEST_F(StreamImageTest, WritesThroughReadOnlyLocksAreLost)
{
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 4, vdr::kPixelRgba8, true, 0);
    uint8_t* p = image.lockRow(0, true, 0);
    std::memset(p, 0x5A, 16);
    image.unlockRow(0);
    EXPECT_EQ(evictEverything(), 1);
    EXPECT_FALSE(image.isBlockOnDisk(0)) << "a clean block leaves no record";
    p = image.lockRow(0, true, 0);
    EXPECT_EQ(p[0], 0);
    image.unlockRow(0);
}

TEST_F(StreamImageTest, LocksNestAndPinTheirBlock)
{
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 8, vdr::kPixelRgba8, true, 0);
    uint8_t* a = image.lockRow(1, false, 0);
    uint8_t* b = image.lockRow(1, true, 0);
    uint8_t* c = image.lockRow(2, true, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(c, a + image.getStride());
    EXPECT_EQ(image.blockReferenceCount(0), 3);
    EXPECT_EQ(evictEverything(), 0) << "a locked block is never evicted";
    image.unlockRow(1);
    image.unlockRow(2);
    EXPECT_EQ(evictEverything(), 0);
    image.unlockRow(1);
    EXPECT_EQ(image.blockReferenceCount(0), 0);
    EXPECT_EQ(evictEverything(), 1);
}

TEST_F(StreamImageTest, SlotOutsideTheTableCountsInSlotZero)
{
    StreamImage image(16, 4, vdr::kPixelRgba8, true, 0);
    image.lockRow(0, true, 100000);
    image.lockRow(0, true, -3);
    EXPECT_EQ(image.blockReferenceCount(0), 2);
    image.unlockRow(0);
    image.unlockRow(0);
    EXPECT_EQ(image.blockReferenceCount(0), 0);
}

TEST_F(StreamImageTest, UnloadBacksOffWhenARowIsLocked)
{
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 8, vdr::kPixelRgba8, true, 0);
    uint8_t* p = image.lockRow(2, false, 0);
    std::memset(p, 0x42, 1024);
    EXPECT_FALSE(image.unloadBlock(0));
    EXPECT_TRUE(image.isBlockResident(0));
    EXPECT_EQ(image.lockRow(2, true, 0), p) << "the row pointers were restored";
    image.unlockRow(2);
    EXPECT_EQ(p[1023], 0x42);
    image.unlockRow(2);
    EXPECT_TRUE(image.unloadBlock(0));
    EXPECT_FALSE(image.isBlockResident(0));
    EXPECT_FALSE(image.unloadBlock(0)) << "nothing to release";
    p = image.lockRow(2, true, 0);
    EXPECT_EQ(p[0], 0x42);
    image.unlockRow(2);
}

TEST_F(StreamImageTest, LoadOfABlockThatKeptItsMemoryOnlyHandsItOut)
{
    // What a lock finds after an eviction backed off: the block still has its
    // memory, so nothing is re-read, refilled or marked clean.
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 8, vdr::kPixelRgba8, true, 0);
    uint8_t* p = image.lockRow(1, false, 0);
    std::memset(p, 0x33, 1024);
    EXPECT_EQ(image.loadBlock(2), p + image.getStride());
    EXPECT_EQ(image.loadBlock(1), p);
    EXPECT_TRUE(image.isBlockDirty(0));
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(image.getResidentCount(), 1);
    image.unlockRow(1);
    EXPECT_EQ(evictEverything(), 1);
    EXPECT_TRUE(image.isBlockOnDisk(0)) << "still dirty, so written back";
}

struct PixelSizeCase {
    uint32_t pixelType;
    int32_t bytesPerPixel;
};

TEST_F(StreamImageTest, EveryPixelSizeRoundTripsThroughSwap)
{
    const PixelSizeCase cases[] = {{vdr::kPixelRgb8, 3},  {vdr::kPixelRgba8, 4},      {vdr::kPixelGray8, 1},
                                   {0x40000, 2},          {1024, 6},                  {vdr::kPixelRgba16, 8},
                                   {0x200000, 12},        {vdr::kPixelRgbaFloat, 16}, {vdr::kPixelGrayFloat, 4}};
    ScopedBlockLimit limit(512);
    for (const PixelSizeCase& c : cases) {
        StreamImage image(37, 30, c.pixelType, false, 0);
        ASSERT_EQ(image.bytesPerPixel, c.bytesPerPixel);
        ASSERT_GT(image.getBlockCount(), 1u);
        for (int32_t r = 0; r < 30; ++r)
            writePattern(image, r, c.pixelType);
        // Runs too, so both packet kinds go through the file.
        uint8_t* p = image.lockRow(7, false, 0);
        std::memset(p, 0x77, rowBytes(image));
        image.unlockRow(7);
        EXPECT_EQ(evictEverything(), static_cast<int>(image.getBlockCount()));
        for (int32_t r = 0; r < 30; ++r) {
            if (r == 7) {
                p = image.lockRow(7, true, 0);
                bool same = true;
                for (size_t i = 0; i < rowBytes(image); ++i)
                    same = same && p[i] == 0x77;
                image.unlockRow(7);
                EXPECT_TRUE(same) << c.bytesPerPixel << "-byte pixels, row 7";
                continue;
            }
            EXPECT_EQ(firstPatternMismatch(image, r, c.pixelType), -1) << c.bytesPerPixel << "-byte pixels, row " << r;
        }
        EXPECT_FALSE(image.hasIoError()) << c.bytesPerPixel << "-byte pixels";
    }
}

// A swap file that cannot be made or written (a read-only or full temp
// folder) marks the image, names the swap folder and the system's reason,
// and leaves no swap file once the image is gone.
TEST_F(StreamImageTest, AFailedSwapWriteNamesTheFolderAndTheReasonAndLeavesNoSwapFile)
{
    using korvane::test::FaultyFileSystem;
    const std::string folder = vdr::platform::toNativePath(vdr::swapFolder());
    const auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    };
    const auto before = entries();
    for (const korvane::test::FileFault& fault : korvane::test::kFileFaults) {
        if (fault.step == FaultyFileSystem::Step::Sync || fault.step == FaultyFileSystem::Step::Rename)
            continue; // swap files are neither synced nor renamed
        SCOPED_TRACE(fault.name);
        vdr::clearSwapFailure();
        FaultyFileSystem layer(fault.step, fault.error, fault.limit);
        {
            ScopedFileSystem files(&layer);
            ScopedBlockLimit limit(512);
            StreamImage image(37, 30, vdr::kPixelRgba8, false, 0);
            for (int32_t r = 0; r < 30; ++r)
                writePattern(image, r, vdr::kPixelRgba8);
            evictEverything();
            EXPECT_TRUE(image.hasIoError());
        }
        const vdr::SwapFailure failure = vdr::lastSwapFailure();
        EXPECT_EQ(failure.error, fault.error);
        EXPECT_EQ(failure.folder, vdr::swapFolder());
        EXPECT_EQ(vdr::swapFailureText(),
                  vdr::swapFolder() + L": " + vdr::platform::fromNativePath(vdr::platform::errorText(fault.error)));
        EXPECT_EQ(entries(), before);
    }
    vdr::clearSwapFailure();
    EXPECT_TRUE(vdr::swapFailureText().empty());
}

TEST_F(StreamImageTest, ReadAndWriteBytesByPackedPosition)
{
    StreamImage image(16, 10, vdr::kPixelRgba8, true, 0);
    const int64_t position = 21'474'836'487; // row 5, byte 7
    image.writeByte(position, 0xA7);
    const uint8_t* p = image.lockRow(5, true, 0);
    EXPECT_EQ(p[7], 0xA7);
    EXPECT_EQ(p[6], 0);
    image.unlockRow(5);
    EXPECT_EQ(image.readByte(position), 0xA7);
    EXPECT_EQ(image.blockReferenceCount(0), 0);
}

TEST_F(StreamImageTest, SerialisedAccessFromAForeignThread)
{
    StreamImage image(16, 4, vdr::kPixelRgba8, true, 0);
    std::thread plugin([&image] {
        uint8_t* p = StreamImage::lockRowSerialized(&image, 3, false);
        p[0] = 9;
        StreamImage::unlockRowSerialized(&image, 3);
        p = StreamImage::lockRowForCurrentWorker(&image, 3, true);
        EXPECT_EQ(p[0], 9);
        image.unlockRow(3);
    });
    plugin.join();
    EXPECT_EQ(image.blockReferenceCount(0), 0);
    EXPECT_TRUE(image.isBlockDirty(0));
}

// ---- Whole-image operations ---------------------------------------------------------------

TEST_F(StreamImageTest, ClearMakesEveryBlockFreshAgain)
{
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 12, vdr::kPixelRgba8, true, 3);
    for (int32_t r = 0; r < 12; ++r)
        writePattern(image, r, 5);
    ASSERT_GE(evictEverything(), 3);
    writePattern(image, 0, 6); // resident and dirty again
    image.clear();
    for (uint32_t b = 0; b < image.getBlockCount(); ++b) {
        EXPECT_FALSE(image.isBlockResident(b));
        EXPECT_FALSE(image.isBlockOnDisk(b));
    }
    for (int32_t r = 0; r < 12; ++r) {
        const uint8_t* p = image.lockRow(r, true, 0);
        bool white = true;
        for (size_t i = 0; i < 1024; ++i)
            white = white && p[i] == 255;
        image.unlockRow(r);
        EXPECT_TRUE(white) << "row " << r;
    }
}

// Every row of the image holds the background white.
bool allRowsWhite(StreamImage& image)
{
    bool white = true;
    for (int32_t r = 0; r < image.getHeight(); ++r) {
        const uint8_t* p = image.lockRow(r, true, 0);
        for (size_t i = 0; i < rowBytes(image); ++i)
            white = white && p[i] == 255;
        image.unlockRow(r);
    }
    return white;
}

TEST_F(StreamImageTest, ClearKeepingMemoryRefillsResidentBlocksAndFreshensTheOthers)
{
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 12, vdr::kPixelRgba8, true, 3); // three blocks of four rows
    for (int32_t r = 0; r < 12; ++r)
        writePattern(image, r, 5);
    ASSERT_GE(evictEverything(), 3);
    writePattern(image, 0, 6);                    // block 0: resident and dirty
    ASSERT_EQ(firstPatternMismatch(image, 4, 5), -1); // block 1: read back, on disk
    ASSERT_TRUE(image.isBlockOnDisk(2));          // block 2: only on disk
    image.clearKeepingMemory();
    EXPECT_TRUE(image.isBlockResident(0));
    EXPECT_TRUE(image.isBlockResident(1));
    EXPECT_FALSE(image.isBlockResident(2));
    for (uint32_t b = 0; b < image.getBlockCount(); ++b) {
        EXPECT_FALSE(image.isBlockDirty(b)) << b;
        EXPECT_FALSE(image.isBlockOnDisk(b)) << b;
    }
    EXPECT_TRUE(allRowsWhite(image));
    // Nothing of the old content comes back through the swap either.
    evictEverything();
    for (uint32_t b = 0; b < image.getBlockCount(); ++b)
        EXPECT_FALSE(image.isBlockOnDisk(b)) << b;
    EXPECT_TRUE(allRowsWhite(image));
}

// Once armed, holds the first call that passes it until the test opens it.
class Gate {
public:
    void pass()
    {
        if (armed.exchange(false)) {
            std::unique_lock<std::mutex> lock(mutex);
            entered = true;
            changed.notify_all();
            changed.wait(lock, [this] { return opened; });
        }
    }
    void waitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        opened = true;
        changed.notify_all();
    }

    std::atomic<bool> armed{false};

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool opened = false;
};

// A file layer that holds its first record write, once armed: it holds an
// eviction inside its write-back.
class GatedWriteFileSystem : public vdr::platform::FileSystem {
public:
    int64_t write(int fd, const void* buffer, size_t size) override
    {
        gate.pass();
        return FileSystem::write(fd, buffer, size);
    }
    Gate gate;
};

TEST_F(StreamImageTest, ClearDuringAWriteBackStillLeavesTheBlockFresh)
{
    GatedWriteFileSystem layer;
    ScopedFileSystem scoped(&layer);
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 4, vdr::kPixelRgba8, true, 3); // one block
    writePattern(image, 1, 8);
    layer.gate.armed = true;
    std::thread evictor([] { evictEverything(); });
    layer.gate.waitUntilEntered();
    // clear runs while the eviction is inside the block's write-back; give it
    // time to reach the block before the write completes.
    std::thread clearer([&] { image.clear(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    layer.gate.open();
    evictor.join();
    clearer.join();
    EXPECT_FALSE(image.isBlockOnDisk(0)) << "the write-back must not outlive clear";
    const uint8_t* p = image.lockRow(1, true, 0);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1023], 255);
    image.unlockRow(1);
}

TEST_F(StreamImageTest, AWriteBackHoldsUpOnlyTheLocksOfItsOwnBlock)
{
    GatedWriteFileSystem layer;
    ScopedFileSystem scoped(&layer);
    ScopedBlockLimit limit(4096);
    StreamImage written(256, 4, vdr::kPixelRgba8, true, 0); // one block
    StreamImage other(256, 8, vdr::kPixelRgba8, true, 0);   // two blocks
    writePattern(written, 2, 5);
    writePattern(other, 1, 6); // block 0 of the other image: resident
    std::thread evictor;
    {
        // Only the written image's block may go: the other image's rows stay
        // locked until the write-back is under way.
        uint8_t* pinned = other.lockRow(1, true, 0);
        ASSERT_NE(pinned, nullptr);
        layer.gate.armed = true;
        evictor = std::thread([] { vdr::evictOneBlock(); });
        layer.gate.waitUntilEntered();
        other.unlockRow(1);
    }
    EXPECT_TRUE(written.isBlockBeingWritten(0));

    // While the record is being written, another image's block is made
    // resident and a resident one is locked: neither waits for the write.
    std::atomic<bool> otherDone{false};
    std::thread otherLocker([&] {
        writePattern(other, 5, 7); // block 1: fresh, made resident now
        otherDone = firstPatternMismatch(other, 1, 6) == -1;
    });
    for (int waited = 0; waited < 12000 && !otherDone.load(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool doneDuringTheWrite = otherDone.load();
    if (!doneDuringTheWrite)
        layer.gate.open(); // lets a lock that waited finish, so the test ends
    otherLocker.join();
    EXPECT_TRUE(doneDuringTheWrite) << "another block's lock waited for the write-back";

    // A lock of the block being written waits for the write-back and then
    // reads the block back from its record.
    std::atomic<bool> readerDone{false};
    std::thread reader([&] {
        EXPECT_EQ(firstPatternMismatch(written, 2, 5), -1);
        readerDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(readerDone.load()) << "the lock must wait for the record";
    layer.gate.open();
    reader.join();
    evictor.join();
    EXPECT_TRUE(readerDone.load());
    EXPECT_FALSE(written.isBlockBeingWritten(0));
    EXPECT_TRUE(written.isBlockOnDisk(0));
    EXPECT_FALSE(written.hasIoError());
    EXPECT_EQ(firstPatternMismatch(other, 5, 7), -1);
}

// A file layer that holds its first record read, once armed: it holds a lock
// inside the making resident of a block.
class GatedReadFileSystem : public vdr::platform::FileSystem {
public:
    int64_t read(int fd, void* buffer, size_t size) override
    {
        gate.pass();
        return FileSystem::read(fd, buffer, size);
    }
    Gate gate;
};

TEST_F(StreamImageTest, OtherBlocksOfAnImageBecomeResidentWhileOneIsReadBack)
{
    GatedReadFileSystem layer;
    ScopedFileSystem scoped(&layer);
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 12, vdr::kPixelRgba8, true, 0); // three blocks
    writePattern(image, 1, 8);
    writePattern(image, 9, 9);
    ASSERT_EQ(evictEverything(), 2);
    layer.gate.armed = true;
    std::atomic<bool> firstDone{false};
    std::thread first([&] {
        EXPECT_EQ(firstPatternMismatch(image, 1, 8), -1);
        firstDone = true;
    });
    layer.gate.waitUntilEntered();

    // Block 1 is fresh and block 2 on disk: both are made resident while
    // block 0 waits for its record.
    std::atomic<bool> othersDone{false};
    std::thread others([&] {
        writePattern(image, 5, 10);
        othersDone = firstPatternMismatch(image, 9, 9) == -1;
    });
    for (int waited = 0; waited < 12000 && !othersDone.load(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool doneDuringTheRead = othersDone.load();
    // A second lock of block 0 waits for the first one's read.
    std::atomic<bool> secondDone{false};
    std::thread second([&] {
        EXPECT_EQ(firstPatternMismatch(image, 1, 8), -1);
        secondDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool secondWaited = !secondDone.load();
    layer.gate.open();
    others.join();
    first.join();
    second.join();
    EXPECT_TRUE(doneDuringTheRead) << "another block's lock waited for the read";
    EXPECT_TRUE(secondWaited) << "a lock of the block being read must wait for it";
    EXPECT_TRUE(firstDone.load());
    EXPECT_EQ(image.getResidentCount(), 3);
    EXPECT_EQ(firstPatternMismatch(image, 5, 10), -1);
    EXPECT_FALSE(image.hasIoError());
}

TEST_F(StreamImageTest, AReleaseWhileABlockIsMadeResidentLeavesItsRowsUnpublished)
{
    GatedReadFileSystem layer;
    ScopedFileSystem scoped(&layer);
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 4, vdr::kPixelRgba8, true, 0); // one block
    writePattern(image, 1, 12);
    ASSERT_EQ(evictEverything(), 1);
    layer.gate.armed = true;
    std::thread loader([&] { EXPECT_EQ(firstPatternMismatch(image, 1, 12), -1); });
    layer.gate.waitUntilEntered();
    // The block has its memory but not yet its content: a release backs off
    // without handing the rows out, so a lock still waits for the record.
    EXPECT_FALSE(image.unloadBlock(0));
    std::atomic<bool> readerDone{false};
    std::atomic<bool> readerSawPattern{false};
    std::thread reader([&] {
        readerSawPattern = firstPatternMismatch(image, 1, 12) == -1;
        readerDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(readerDone.load()) << "the lock was handed rows before their content";
    layer.gate.open();
    loader.join();
    reader.join();
    EXPECT_TRUE(readerSawPattern.load());
}

TEST_F(StreamImageTest, ManyWorkersWritingAndReadingUnderATinyBudgetKeepEveryRowAndTheBudget)
{
    ScopedBlockLimit limit(4096);
    constexpr int32_t rows = 192;  // 1024-byte rows, 4 per block: 48 blocks each
    constexpr int kImages = 3;
    constexpr int kBudgetBlocks = 24; // more than the workers can hold locked
    std::vector<std::unique_ptr<StreamImage>> images;
    for (int i = 0; i < kImages; ++i)
        images.push_back(std::make_unique<StreamImage>(256, rows, vdr::kPixelRgba8, true, i));
    evictEverything();
    const int64_t base = vdr::usedMemoryBytes();
    ScopedBudget budget(base + kBudgetBlocks * 4096);
    vdr::testing::resetPeakUsedBytes();
    const int64_t recordsBefore = vdr::testing::swapRecordsWritten();
    ASSERT_GE(vdr::mainPool.threadCount(), 2);

    // Round k writes every row of image k % 3 with seed k, rows of one block
    // on different workers, while the same workers read the two other images
    // and check the seed of the round that last wrote them.
    uint32_t lastSeed[kImages] = {0, 0, 0};
    for (int i = 0; i < kImages; ++i) {
        vdr::mainPool.loop(0, rows, [&](int r) { writePattern(*images[size_t(i)], r, 100u + uint32_t(i)); },
                           vdr::LoopInterleaved, {}, 0, 0, 0);
        lastSeed[i] = 100u + uint32_t(i);
    }
    std::atomic<int> mismatches{0};
    for (uint32_t round = 0; round < 6; ++round) {
        const int target = int(round % kImages);
        const uint32_t seed = 200u + round;
        vdr::mainPool.loop(
            0, rows,
            [&](int i) {
                const int32_t w = (i * 37) % rows;
                writePattern(*images[size_t(target)], w, seed);
                for (int k = 1; k < kImages; ++k) {
                    const int j = (target + k) % kImages;
                    const int32_t r = (i * 53 + 11 * k) % rows;
                    if (firstPatternMismatch(*images[size_t(j)], r, lastSeed[j]) != -1)
                        mismatches.fetch_add(1);
                }
            },
            vdr::LoopInterleaved, {}, 0, 0, 0);
        lastSeed[target] = seed;
    }
    EXPECT_EQ(mismatches.load(), 0);
    for (int i = 0; i < kImages; ++i) {
        for (int32_t r = 0; r < rows; ++r)
            ASSERT_EQ(firstPatternMismatch(*images[size_t(i)], r, lastSeed[i]), -1) << "image " << i << " row " << r;
        EXPECT_FALSE(images[size_t(i)]->hasIoError());
        for (uint32_t b = 0; b < images[size_t(i)]->getBlockCount(); ++b) {
            EXPECT_EQ(images[size_t(i)]->blockReferenceCount(b), 0);
            EXPECT_FALSE(images[size_t(i)]->isBlockBeingWritten(b));
        }
    }
    EXPECT_GT(vdr::testing::swapRecordsWritten() - recordsBefore, 3 * 48) << "the rounds went through swap";
    // A block is made resident only below the budget (a write-back under way
    // is awaited), so the budget is passed by less than one block.
    EXPECT_LT(vdr::testing::peakUsedBytes(), base + (kBudgetBlocks + 1) * 4096);
}

TEST_F(StreamImageTest, UnloadAllKeepsBlocksReadBackFromSwap)
{
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 12, vdr::kPixelRgba8, true, 0);
    writePattern(image, 0, 1); // block 0
    ASSERT_EQ(evictEverything(), 1);
    EXPECT_EQ(firstPatternMismatch(image, 0, 1), -1); // read back: resident, on disk
    writePattern(image, 4, 2);                        // block 1: fresh, dirty
    image.lockRow(8, true, 0);                        // block 2: fresh, clean
    image.unlockRow(8);
    EXPECT_TRUE(image.unloadAll());
    EXPECT_TRUE(image.isBlockResident(0));
    EXPECT_FALSE(image.isBlockResident(1));
    EXPECT_TRUE(image.isBlockOnDisk(1));
    EXPECT_FALSE(image.isBlockResident(2));
    EXPECT_FALSE(image.isBlockOnDisk(2));
    EXPECT_EQ(firstPatternMismatch(image, 4, 2), -1);
}

TEST_F(StreamImageTest, CopyFromNeedsTheSameShape)
{
    StreamImage target(16, 4, vdr::kPixelRgba8, true, 0);
    StreamImage taller(16, 5, vdr::kPixelRgba8, true, 0);
    StreamImage other(16, 4, vdr::kPixelRgba16, true, 0);
    for (int32_t r = 0; r < 5; ++r)
        writePattern(taller, r, 8);
    EXPECT_FALSE(target.copyFrom(&taller));
    EXPECT_FALSE(target.copyFrom(&other));
    EXPECT_FALSE(target.copyFrom(nullptr));
    EXPECT_FALSE(target.isBlockResident(0)) << "nothing was copied";

    StreamImage source(16, 4, vdr::kPixelRgba8, true, 0);
    for (int32_t r = 0; r < 4; ++r)
        writePattern(source, r, 9);
    EXPECT_TRUE(target.copyFrom(&source));
    StreamImage copy(source);
    for (int32_t r = 0; r < 4; ++r) {
        EXPECT_EQ(firstPatternMismatch(target, r, 9), -1) << "row " << r;
        EXPECT_EQ(firstPatternMismatch(copy, r, 9), -1) << "row " << r;
    }
}

TEST_F(StreamImageTest, Rgba8CopyOfFifteenBitPixels)
{
    StreamImage source(3, 2, 1024, false, 2);
    ASSERT_EQ(source.bytesPerPixel, 6);
    for (int32_t r = 0; r < 2; ++r) {
        uint8_t* p = source.lockRow(r, false, 0);
        const uint16_t values[9] = {0x7FFF, 0x0080, 0x1234, 0, 0x007F, 0x4000, 0x0100, 0x0200, 0x0300};
        std::memcpy(p, values, sizeof(values));
        source.unlockRow(r);
    }
    std::unique_ptr<StreamImage> copy = source.createRgba8Copy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixelType, static_cast<uint32_t>(vdr::kPixelRgba8));
    EXPECT_EQ(copy->getBackground(), 0);
    EXPECT_FALSE(copy->fillsNewBlocks());
    const uint8_t expected[12] = {0xFF, 0x01, 0x24, 0, 0x00, 0x00, 0x80, 0, 0x02, 0x04, 0x06, 0};
    const uint8_t* p = copy->lockRow(1, true, 0);
    EXPECT_EQ(std::memcmp(p, expected, sizeof(expected)), 0);
    copy->unlockRow(1);

    StreamImage rgba(3, 2, vdr::kPixelRgba8, true, 0);
    EXPECT_FALSE(rgba.createRgba8Copy()) << "only 6-byte pixels convert";
}

TEST_F(StreamImageTest, EmptyRowsNeverReachTheSwapFile)
{
    StreamImage image(0, 3, vdr::kPixelRgba8, true, 0);
    ASSERT_EQ(image.getBlockCount(), 1u);
    EXPECT_NE(image.lockRow(2, false, 0), nullptr);
    image.unlockRow(2);
    EXPECT_EQ(evictEverything(), 1);
    EXPECT_FALSE(image.isBlockOnDisk(0));
    EXPECT_FALSE(image.hasIoError());
}

// ---- Eviction -------------------------------------------------------------------------------

TEST_F(StreamImageTest, EvictionFollowsTheClockWithSecondChance)
{
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 12, vdr::kPixelRgba8, true, 0);
    evictEverything(); // leaves only this image's blocks resident below
    for (int32_t r : {0, 4, 8}) {
        image.lockRow(r, true, 0);
        image.unlockRow(r);
    }
    // The first pass clears every used mark and moves the clock on by one.
    ASSERT_TRUE(vdr::evictOneBlock());
    EXPECT_FALSE(image.isBlockResident(1));
    EXPECT_TRUE(image.isBlockResident(0));
    EXPECT_TRUE(image.isBlockResident(2));
    // Block 2 is used again: it gets a second chance and block 0 goes.
    image.lockRow(8, true, 0);
    image.unlockRow(8);
    ASSERT_TRUE(vdr::evictOneBlock());
    EXPECT_FALSE(image.isBlockResident(0));
    EXPECT_TRUE(image.isBlockResident(2));
    ASSERT_TRUE(vdr::evictOneBlock());
    EXPECT_FALSE(image.isBlockResident(2));
    EXPECT_FALSE(vdr::evictOneBlock());
}

TEST_F(StreamImageTest, BudgetIsExceededOnlyWhileEveryResidentBlockIsLocked)
{
    ScopedBlockLimit limit(4096);
    StreamImage image(256, 16, vdr::kPixelRgba8, true, 0);
    evictEverything();
    const int64_t base = vdr::usedMemoryBytes();
    ScopedBudget budget(base + 2 * 4096);
    for (int32_t r : {0, 4, 8})
        image.lockRow(r, true, 0);
    EXPECT_EQ(vdr::usedMemoryBytes(), base + 3 * 4096) << "the third block is made resident anyway";
    for (int32_t r : {0, 4, 8})
        image.unlockRow(r);
    image.lockRow(12, true, 0);
    image.unlockRow(12);
    EXPECT_LE(vdr::usedMemoryBytes(), base + 3 * 4096) << "a later load evicts again";
    vdr::updateMemoryBudget();
    EXPECT_LE(vdr::usedMemoryBytes(), base + 2 * 4096);
}

TEST_F(StreamImageTest, EvictsAndReloadsUnderSmallBudgetWithPoolWorkers)
{
    ScopedBlockLimit limit(4096);
    constexpr int32_t rows = 256; // 1024-byte rows, 4 per block, 64 blocks
    StreamImage image(256, rows, vdr::kPixelRgba8, true, 0);
    StreamImage second(256, rows, vdr::kPixelRgba16, true, 1); // 2048-byte rows, 2 per block
    evictEverything();
    const int64_t base = vdr::usedMemoryBytes();
    ScopedBudget budget(base + 8 * 4096);
    ASSERT_GE(vdr::mainPool.threadCount(), 2);

    // Every worker writes its own chunk of rows of both images.
    vdr::mainPool.loop(
        0, rows,
        [&](int r) {
            writePattern(image, r, 1);
            writePattern(second, r, 2);
        },
        vdr::LoopChunked, {}, 0, 0, 0);

    // Workers read pairs of rows scattered over both images, two locks held
    // at once, while eviction keeps releasing and reloading blocks.
    std::atomic<int> mismatches{0};
    vdr::mainPool.loop(
        0, 2048,
        [&](int i) {
            const int32_t a = (i * 37) % rows;
            const int32_t b = (i * 101 + 7) % rows;
            const int slot = vdr::ThreadPool::currentWorkerSlot();
            const uint8_t* pa = image.lockRow(a, true, slot);
            const uint8_t* pb = second.lockRow(b, true, slot);
            for (size_t k = 0; k < 1024; k += 61)
                if (pa[k] != patternByte(a, k, 1) || pb[2 * k] != patternByte(b, 2 * k, 2))
                    mismatches.fetch_add(1);
            second.unlockRow(b);
            image.unlockRow(a);
        },
        vdr::LoopInterleaved, {}, 0, 0, 0);
    EXPECT_EQ(mismatches.load(), 0);

    // Interleaved writers: neighbouring rows of one block on different workers.
    vdr::mainPool.loop(0, rows, [&](int r) { writePattern(image, r, 3); }, vdr::LoopInterleaved, {}, 0, 0, 0);
    for (int32_t r = 0; r < rows; ++r) {
        ASSERT_EQ(firstPatternMismatch(image, r, 3), -1) << "row " << r;
        ASSERT_EQ(firstPatternMismatch(second, r, 2), -1) << "row " << r;
    }
    EXPECT_FALSE(image.hasIoError());
    EXPECT_FALSE(second.hasIoError());
    int onDisk = 0;
    for (uint32_t b = 0; b < image.getBlockCount(); ++b) {
        EXPECT_EQ(image.blockReferenceCount(b), 0) << "block " << b;
        onDisk += image.isBlockOnDisk(b) ? 1 : 0;
    }
    EXPECT_GT(onDisk, 32) << "most blocks went through their swap file";
    vdr::updateMemoryBudget();
    EXPECT_LE(vdr::usedMemoryBytes(), base + 8 * 4096);
}

} // namespace

} // namespace streamimagetest
