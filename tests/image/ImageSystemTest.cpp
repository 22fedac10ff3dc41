#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "support/StreamImageTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace imagesystemtest {

namespace {

using KvRenderer::StreamImage;
using namespace korvane::test;

constexpr int64_t GiB = 1024LL * 1024 * 1024;
constexpr int64_t MiB = 1024LL * 1024;

// ---- Budget formula -------------------------------------------------------------

struct BudgetCase {
    const char* name;
    int64_t totalPhysical;
    int64_t availableVirtual;
    int64_t budget;
};

TEST(ImageSystemBudget, FormulaMatchesTable)
{
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    const BudgetCase cases[] = {
        {"1 GiB takes three quarters", 1 * GiB, 0, 805'306'368},
        {"16 GiB takes two thirds, truncated", 16 * GiB, 0, 11'453'246'122},
        {"100 MiB gets the floor", 100 * MiB, 0, 134'217'728},
        {"512 GiB is capped at 200 GiB", 512 * GiB, 0, 214'748'364'800},
        {"just below 2 GiB takes three quarters", 2 * GiB - 1, 0, (2 * GiB - 1) * 3 / 4},
        {"exactly 2 GiB takes two thirds", 2 * GiB, 0, 2 * GiB * 2 / 3},
        {"address space limits to four fifths", 16 * GiB, 1 * GiB, 858'993'459},
        {"address space above the memory share changes nothing", 1 * GiB, 64 * GiB, 805'306'368},
        {"small address space still gets the floor", 16 * GiB, 100 * MiB, 134'217'728},
        {"V = 0 skips the address-space step", 4 * GiB, 0, 4 * GiB * 2 / 3},
        {"largest inputs do not overflow", max, max, 214'748'364'800},
        {"largest V with modest T", 1 * GiB, max, 805'306'368},
        {"V near the top forms 4V/5 exactly", max, max / 2, 214'748'364'800},
        {"no memory reported gets the floor", 0, 0, 134'217'728},
        {"negative memory gets the floor", -5, -5, 134'217'728},
    };
    for (const BudgetCase& c : cases)
        EXPECT_EQ(vdr::computeMemoryBudget(c.totalPhysical, c.availableVirtual), c.budget) << c.name;
}

TEST(ImageSystemBudget, FourFifthsOfLargeAddressSpaceIsExact)
{
    // 4V/5 for a V whose 4V would overflow signed 64 bits.
    const int64_t v = 2'000'000'000'000'000'003LL;
    const int64_t expected = v / 5 * 4 + (v % 5) * 4 / 5;
    EXPECT_EQ(expected, 1'600'000'000'000'000'002LL);
    EXPECT_EQ(vdr::computeMemoryBudget(std::numeric_limits<int64_t>::max() / 2, 100 * GiB * 5 / 4),
              100 * GiB);
}

TEST(ImageSystemBudget, CapturedStatusGivesTheFormulaBudget)
{
    ensureImageSystem();
    vdr::captureMemoryStatus();
    vdr::updateMemoryBudget();
    const vdr::platform::MemoryStatus status = vdr::platform::queryMemoryStatus();
    EXPECT_EQ(vdr::memoryBudget(), vdr::computeMemoryBudget(status.totalPhysical, status.availableVirtual));
}

// The user's limit lowers the budget, never below the floor and never above
// what the machine gives; a load's room is the machine's free memory (with
// the evictable stream blocks), within the budget.
TEST(ImageSystemBudget, TheUsersLimitAndTheFreeMemoryBoundWhatALoadMayTake)
{
    ensureImageSystem();
    vdr::updateMemoryBudget();
    const int64_t automatic = vdr::automaticMemoryBudget();
    ASSERT_GT(automatic, 512 * MiB);
    const struct {
        const char* name;
        int64_t limit;
        int64_t budget;
    } limits[] = {
        {"no limit follows the machine", 0, automatic},
        {"a lower limit is the budget", 512 * MiB, 512 * MiB},
        {"a limit below the floor gets the floor", 16 * MiB, vdr::kMemoryBudgetFloor},
        {"a limit above the machine's budget changes nothing", automatic + GiB, automatic},
    };
    for (const auto& c : limits) {
        vdr::setMemoryBudgetLimit(c.limit);
        vdr::updateMemoryBudget();
        EXPECT_EQ(vdr::memoryBudget(), c.budget) << c.name;
        EXPECT_EQ(vdr::memoryBudgetLimit(), c.limit) << c.name;
    }
    vdr::setMemoryBudgetLimit(0);
    vdr::updateMemoryBudget();

    ASSERT_EQ(vdr::reservedLoadBytes(), 0);
    const int64_t used = vdr::usedMemoryBytes();
    const struct {
        const char* name;
        int64_t available;
        int64_t room;
    } rooms[] = {
        {"little free memory is the room", 300 * MiB, std::min(300 * MiB + used, automatic)},
        {"more free memory than the budget leaves the budget", automatic + 4 * GiB, automatic},
    };
    for (const auto& c : rooms) {
        vdr::testing::setAvailableMemoryOverride(c.available);
        EXPECT_EQ(vdr::availableMemoryBytes(), c.available) << c.name;
        EXPECT_EQ(vdr::memoryRoomForLoad(), c.room) << c.name;
    }
    {
        // Another load's reservation is memory taken.
        vdr::testing::setAvailableMemoryOverride(300 * MiB);
        const vdr::LoadMemoryReservation other(100 * MiB);
        EXPECT_EQ(vdr::memoryRoomForLoad(), std::min(200 * MiB + used, automatic));
    }
    vdr::testing::setAvailableMemoryOverride(0);
    EXPECT_GT(vdr::availableMemoryBytes(), 0);
}

// ---- Record coding, byte for byte ----------------------------------------------------

std::vector<uint8_t> encode(const std::vector<uint8_t>& block, int elementSize)
{
    std::vector<uint8_t> out(static_cast<size_t>(vdr::swapCodedBound(static_cast<int64_t>(block.size()))));
    out.resize(vdr::encodeSwapRecord(block.data(), block.size(), elementSize, out.data()));
    return out;
}

struct CodingCase {
    const char* name;
    int elementSize;
    std::vector<uint8_t> block;
    std::vector<uint8_t> coded;
};

std::vector<uint8_t> repeated(const std::vector<uint8_t>& element, size_t times)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < times; ++i)
        out.insert(out.end(), element.begin(), element.end());
    return out;
}

TEST(ImageSystemSwapCoding, EncodesPacketsByteForByte)
{
    const std::vector<uint8_t> px = {0x11, 0x22, 0x33, 0x44};
    std::vector<uint8_t> thousandPixels;
    for (int i = 0; i < 7; ++i) {
        thousandPixels.push_back(0xFF);
        thousandPixels.insert(thousandPixels.end(), px.begin(), px.end());
    }
    thousandPixels.push_back(0x80 | 103);
    thousandPixels.insert(thousandPixels.end(), px.begin(), px.end());

    const std::vector<CodingCase> cases = {
        {"1000 equal pixels: seven runs of 128 and one of 104", 4, repeated(px, 1000), thousandPixels},
        {"two equal then a different one form a literal", 1, {7, 7, 9}, {0x02, 7, 7, 9}},
        {"three equal form a run", 1, {5, 5, 5}, {0x82, 5}},
        {"single element is a literal", 1, {42}, {0x00, 42}},
        {"run in the middle of literals", 1, {1, 2, 2, 2, 2, 3}, {0x00, 1, 0x83, 2, 0x00, 3}},
        {"130 equal: a run of 128 then a literal of two", 1, std::vector<uint8_t>(130, 9),
         {0xFF, 9, 0x01, 9, 9}},
        {"two-byte elements compare both bytes", 2, {1, 2, 1, 2, 1, 2, 1, 3}, {0x82, 1, 2, 0x00, 1, 3}},
        {"six-byte elements", 6, repeated({1, 2, 3, 4, 5, 6}, 3), {0x82, 1, 2, 3, 4, 5, 6}},
    };
    for (const CodingCase& c : cases) {
        EXPECT_EQ(encode(c.block, c.elementSize), c.coded) << c.name;
        std::vector<uint8_t> back(c.block.size(), 0xCC);
        EXPECT_TRUE(vdr::decodeSwapRecord(c.coded.data(), c.coded.size(), c.elementSize, back.data(), back.size()))
            << c.name;
        EXPECT_EQ(back, c.block) << c.name;
    }
}

TEST(ImageSystemSwapCoding, NeverRepeatingBytesCodeToTheWorstCase)
{
    std::vector<uint8_t> block(1000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7 + 1);
    const std::vector<uint8_t> coded = encode(block, 1);
    ASSERT_EQ(static_cast<int64_t>(coded.size()), vdr::swapCodedBound(1000));
    ASSERT_EQ(coded.size(), 1000u + 8u);
    // Literals of 128 bytes and a shorter last one.
    for (size_t p = 0; p < 7; ++p)
        EXPECT_EQ(coded[p * 129], 127) << "packet " << p;
    EXPECT_EQ(coded[7 * 129], 1000 - 7 * 128 - 1);
}

TEST(ImageSystemSwapCoding, ElementSizeFollowsBytesPerPixel)
{
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 1}, {4, 4}, {6, 6}, {8, 4}, {12, 1}, {16, 1}, {20, 1}};
    for (auto [bytesPerPixel, element] : cases)
        EXPECT_EQ(vdr::swapElementSize(bytesPerPixel), element) << bytesPerPixel << " bytes per pixel";
}

TEST(ImageSystemSwapCoding, RoundTripsMixedContentForEveryElementSize)
{
    for (int e : {1, 2, 4, 6}) {
        std::vector<uint8_t> block(static_cast<size_t>(e) * 3001);
        uint32_t state = 12345;
        for (size_t i = 0; i < block.size(); ++i) {
            state = state * 1103515245u + 12345u;
            // Stretches of equal elements between noise.
            const bool stretch = (i / static_cast<size_t>(e * 50)) % 2 != 0;
            block[i] = stretch ? static_cast<uint8_t>(i % e) : static_cast<uint8_t>(state >> 24);
        }
        const std::vector<uint8_t> coded = encode(block, e);
        EXPECT_LE(static_cast<int64_t>(coded.size()), vdr::swapCodedBound(static_cast<int64_t>(block.size())));
        std::vector<uint8_t> back(block.size());
        EXPECT_TRUE(vdr::decodeSwapRecord(coded.data(), coded.size(), e, back.data(), back.size())) << "E = " << e;
        EXPECT_EQ(back, block) << "E = " << e;
    }
}

struct DamagedCase {
    const char* name;
    std::vector<uint8_t> coded;
};

TEST(ImageSystemSwapCoding, RejectsDamagedPacketsWithoutWritingOutsideTheBlock)
{
    const size_t blockBytes = 8;
    const std::vector<DamagedCase> cases = {
        {"packets end before the block is full", {0x82, 1}},
        {"run runs past the block", {0x89, 1}},
        {"literal runs past the block", {0x08, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"literal runs past the coded data", {0x07, 1, 2, 3}},
        {"run without its element", {0x00, 1, 0x86}},
        {"bytes after the block is full", {0x87, 1, 0x00}},
        {"no packets at all", {}},
    };
    for (const DamagedCase& c : cases) {
        std::vector<uint8_t> guarded(blockBytes + 32, 0xEE);
        uint8_t* block = guarded.data() + 16;
        EXPECT_FALSE(vdr::decodeSwapRecord(c.coded.data(), c.coded.size(), 1, block, blockBytes)) << c.name;
        for (size_t i = 0; i < 16; ++i) {
            EXPECT_EQ(guarded[i], 0xEE) << c.name << ": byte before the block";
            EXPECT_EQ(guarded[16 + blockBytes + i], 0xEE) << c.name << ": byte after the block";
        }
    }
}

// ---- Registry ---------------------------------------------------------------------

TEST(ImageSystemRegistry, RegistrationBeforeInitialisationRaises)
{
    ensureImageSystem();
    const std::wstring folder = vdr::swapFolder();
    vdr::shutdownImageSystem();
    const int32_t before = vdr::registeredStreamImageCount();
    try {
        StreamImage image(8, 8, vdr::kPixelRgba8, true, 0);
        ADD_FAILURE() << "construction succeeded without an image system";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Image system not initialized!");
    }
    EXPECT_EQ(vdr::registeredStreamImageCount(), before);
    vdr::initImageSystem(folder);
    EXPECT_TRUE(vdr::isImageSystemInitialized());
}

TEST(ImageSystemRegistry, ImagesRegisterAndLeave)
{
    ensureImageSystem();
    evictEverything();
    const int32_t before = vdr::registeredStreamImageCount();
    auto a = std::make_unique<StreamImage>(4, 4, vdr::kPixelRgba8, true, 0);
    auto b = std::make_unique<StreamImage>(4, 4, vdr::kPixelRgba8, true, 0);
    auto c = std::make_unique<StreamImage>(4, 4, vdr::kPixelRgba8, true, 0);
    EXPECT_EQ(vdr::registeredStreamImageCount(), before + 3);
    b.reset();
    EXPECT_EQ(vdr::registeredStreamImageCount(), before + 2);
    // The others still take part in eviction.
    a->lockRow(0, true, 0);
    a->unlockRow(0);
    c->lockRow(0, true, 0);
    c->unlockRow(0);
    EXPECT_EQ(evictEverything(), 2);
    a.reset();
    c.reset();
    EXPECT_EQ(vdr::registeredStreamImageCount(), before);
}

TEST(ImageSystemRegistry, SwapFolderGainsItsSeparator)
{
    ensureImageSystem();
    const std::wstring folder = vdr::swapFolder();
    vdr::setSwapFolder(L"/tmp/somewhere");
    EXPECT_EQ(vdr::swapFolder(), L"/tmp/somewhere/");
    vdr::setSwapFolder(folder);
    EXPECT_EQ(vdr::swapFolder(), folder);
}

// ---- Swap files ---------------------------------------------------------------------

class ImageSystemSwapFiles : public StreamImageTestBase {};

std::wstring hex(uint64_t v)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring s;
    do {
        s.insert(s.begin(), digits[v & 15]);
        v >>= 4;
    } while (v);
    return s;
}

std::wstring expectedSwapName(const StreamImage& image, int group)
{
    return vdr::swapFolder() + hex(vdr::platform::processId()) + L"_" +
           hex(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&image))) + L"_" + std::to_wstring(group);
}

std::vector<uint8_t> readFile(const std::wstring& path)
{
    std::ifstream in(vdr::platform::toNativePath(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFileBytes(const std::wstring& path, int64_t offset, const std::vector<uint8_t>& bytes)
{
    std::fstream f(vdr::platform::toNativePath(path), std::ios::binary | std::ios::in | std::ios::out);
    ASSERT_TRUE(f.good());
    f.seekp(offset);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST_F(ImageSystemSwapFiles, Block17LiesInGroupOneSlotOne)
{
    ScopedBlockLimit limit(64); // one 64-byte row per block
    StreamImage image(16, 20, vdr::kPixelRgba8, true, 0);
    ASSERT_EQ(image.getBlockCount(), 20u);
    writePattern(image, 17, 1);
    writePattern(image, 3, 2);
    EXPECT_EQ(evictEverything(), 2);
    EXPECT_TRUE(image.isBlockOnDisk(17));
    EXPECT_EQ(image.swapFileName(0), expectedSwapName(image, 0));
    EXPECT_EQ(image.swapFileName(1), expectedSwapName(image, 1));

    const int64_t slotSize = 64 + 1 + 4; // B0 + ceil(B0 / 128) + 4
    const std::vector<uint8_t> file = readFile(image.swapFileName(1));
    ASSERT_GE(file.size(), static_cast<size_t>(slotSize + 4));
    const int32_t length = le32(file, static_cast<size_t>(slotSize));
    EXPECT_GT(length, 0);
    EXPECT_EQ(file.size(), static_cast<size_t>(slotSize + 4 + length)) << "only the coded length is written";
    EXPECT_EQ(firstPatternMismatch(image, 17, 1), -1);
    EXPECT_EQ(firstPatternMismatch(image, 3, 2), -1);
    EXPECT_FALSE(image.hasIoError());

    const std::wstring name = image.swapFileName(1);
    image.releaseStorage();
    EXPECT_TRUE(readFile(name).empty()) << "group files are deleted with the image's storage";
}

struct DamageCase {
    const char* name;
    int32_t length; // written over the record's length; INT32_MIN: truncate the file instead
};

TEST_F(ImageSystemSwapFiles, DamagedRecordsAreRejected)
{
    ScopedBlockLimit limit(256);
    const int64_t b0 = 256;
    const int32_t slot = static_cast<int32_t>(b0 + 2 + 4);
    const DamageCase cases[] = {
        {"length 0", 0},
        {"negative length", -1},
        {"length equal to the slot size", slot},
        {"length between the worst case and the slot size", slot - 1},
        {"huge length", 0x7FFFFFF0},
        {"file cut short", std::numeric_limits<int32_t>::min()},
    };
    for (const DamageCase& c : cases) {
        StreamImage image(64, 1, vdr::kPixelRgba8, true, 0);
        writePattern(image, 0, 7);
        ASSERT_EQ(evictEverything(), 1) << c.name;
        const std::wstring path = image.swapFileName(0);
        if (c.length == std::numeric_limits<int32_t>::min()) {
            std::vector<uint8_t> bytes = readFile(path);
            bytes.resize(bytes.size() - 1);
            std::ofstream(vdr::platform::toNativePath(path), std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        } else {
            const auto v = static_cast<uint32_t>(c.length);
            writeFileBytes(path, 0, {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                     static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)});
        }
        std::vector<uint8_t> buffer(static_cast<size_t>(b0));
        const int fd = StreamImage::openSwapFile(image, 0);
        ASSERT_GE(fd, 0) << c.name;
        EXPECT_EQ(StreamImage::readBlockRecord(image, fd, 0, 0, buffer.data()), 0) << c.name;
        vdr::platform::fileSystem().close(fd);
        EXPECT_TRUE(image.hasIoError()) << c.name;
    }
}

TEST_F(ImageSystemSwapFiles, RecordWhosePacketsEndEarlyIsRejected)
{
    ScopedBlockLimit limit(256);
    StreamImage image(64, 1, vdr::kPixelRgba8, true, 0);
    writePattern(image, 0, 3);
    ASSERT_EQ(evictEverything(), 1);
    // A well-formed record of one run that covers only half of the block.
    writeFileBytes(image.swapFileName(0), 0, {6, 0, 0, 0, 0x80 | 31, 1, 2, 3, 4});
    std::vector<uint8_t> buffer(256);
    const int fd = StreamImage::openSwapFile(image, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(StreamImage::readBlockRecord(image, fd, 0, 0, buffer.data()), 0);
    vdr::platform::fileSystem().close(fd);
    EXPECT_TRUE(image.hasIoError());
}

// Counts the calls of the swap path and passes them to the real layer.
class RecordingFileSystem : public vdr::platform::FileSystem {
public:
    int createExclusive(const std::wstring& path) override
    {
        ++creates;
        return FileSystem::createExclusive(path);
    }
    int openReadWrite(const std::wstring& path) override
    {
        ++reopens;
        return FileSystem::openReadWrite(path);
    }
    bool remove(const std::wstring& path) override
    {
        ++removes;
        return FileSystem::remove(path);
    }
    std::atomic<int> creates{0};
    std::atomic<int> reopens{0};
    std::atomic<int> removes{0};
};

TEST_F(ImageSystemSwapFiles, GroupFileIsCreatedOnceOverALeftoverAndReopenedWithoutTruncation)
{
    RecordingFileSystem layer;
    ScopedFileSystem scoped(&layer);
    ScopedBlockLimit limit(64);
    StreamImage image(16, 2, vdr::kPixelRgba8, true, 0);
    // A file of a run that ended abnormally, under the name this image will use.
    const std::wstring name = expectedSwapName(image, 0);
    std::ofstream(vdr::platform::toNativePath(name), std::ios::binary) << "leftover bytes of another run";

    writePattern(image, 0, 11);
    ASSERT_EQ(evictEverything(), 1);
    EXPECT_EQ(layer.creates.load(), 2) << "the exclusive create fails once on the leftover";
    EXPECT_EQ(layer.removes.load(), 1);
    EXPECT_EQ(layer.reopens.load(), 0);

    writePattern(image, 1, 12);
    ASSERT_EQ(evictEverything(), 1);
    EXPECT_EQ(layer.creates.load(), 2);
    EXPECT_EQ(layer.reopens.load(), 1);

    // Block 0's record survived the second open of its group file.
    EXPECT_EQ(firstPatternMismatch(image, 0, 11), -1);
    EXPECT_EQ(firstPatternMismatch(image, 1, 12), -1);
    EXPECT_FALSE(image.hasIoError());
}

// ---- Failing file layer -------------------------------------------------------------

enum class Fault {
    None,
    Create,
    Reopen,
    Seek,
    Write,
    WriteStopsShort,
    WriteInChunks,
    Close,
    Read,
    ReadShort,
    ReadInChunks,
};

class FaultyFileSystem : public vdr::platform::FileSystem {
public:
    std::atomic<Fault> fault{Fault::None};

    int createExclusive(const std::wstring& path) override
    {
        return fault == Fault::Create ? -1 : FileSystem::createExclusive(path);
    }
    int openReadWrite(const std::wstring& path) override
    {
        return fault == Fault::Reopen ? -1 : FileSystem::openReadWrite(path);
    }
    int64_t seek(int fd, int64_t offset) override { return fault == Fault::Seek ? -1 : FileSystem::seek(fd, offset); }
    int64_t write(int fd, const void* buffer, size_t size) override
    {
        switch (fault.load()) {
        case Fault::Write:
            return -1;
        case Fault::WriteStopsShort:
            // The length goes out, the coded bytes stop after a few.
            if (size > 4)
                return written++ == 0 ? FileSystem::write(fd, buffer, 3) : 0;
            return FileSystem::write(fd, buffer, size);
        case Fault::WriteInChunks:
            return FileSystem::write(fd, buffer, size < 5 ? size : 5);
        default:
            return FileSystem::write(fd, buffer, size);
        }
    }
    bool close(int fd) override
    {
        const bool closed = FileSystem::close(fd);
        return fault == Fault::Close ? false : closed;
    }
    int64_t read(int fd, void* buffer, size_t size) override
    {
        switch (fault.load()) {
        case Fault::Read:
            return -1;
        case Fault::ReadShort:
            return size > 4 ? 0 : FileSystem::read(fd, buffer, size);
        case Fault::ReadInChunks:
            return FileSystem::read(fd, buffer, size < 3 ? size : 3);
        default:
            return FileSystem::read(fd, buffer, size);
        }
    }

private:
    int written = 0;
};

struct FaultCase {
    const char* name;
    Fault fault;
    bool whileWriting; // else while reading back
    bool setsError;
};

TEST_F(ImageSystemSwapFiles, FailingFileLayerSetsTheIoErrorFlag)
{
    const FaultCase cases[] = {
        {"create fails", Fault::Create, true, true},
        {"seek fails on write", Fault::Seek, true, true},
        {"write fails", Fault::Write, true, true},
        {"write stops short", Fault::WriteStopsShort, true, true},
        {"close after write fails", Fault::Close, true, true},
        {"writes in small chunks are completed", Fault::WriteInChunks, true, false},
        {"reopen fails", Fault::Reopen, false, true},
        {"seek fails on read", Fault::Seek, false, true},
        {"read fails", Fault::Read, false, true},
        {"read ends early", Fault::ReadShort, false, true},
        {"reads in small chunks are completed", Fault::ReadInChunks, false, false},
    };
    for (const FaultCase& c : cases) {
        FaultyFileSystem layer;
        ScopedFileSystem scoped(&layer);
        ScopedBlockLimit limit(1024);
        StreamImage image(100, 20, vdr::kPixelRgba8, true, 0); // 400-byte rows, 2 per block
        writePattern(image, 4, 5);
        writePattern(image, 5, 6);
        if (c.whileWriting)
            layer.fault = c.fault;
        ASSERT_EQ(evictEverything(), 1) << c.name;
        EXPECT_TRUE(image.isBlockOnDisk(2)) << c.name;
        layer.fault = c.whileWriting ? Fault::None : c.fault;
        const int64_t mismatch = firstPatternMismatch(image, 4, 5);
        layer.fault = Fault::None;
        EXPECT_EQ(image.hasIoError(), c.setsError) << c.name;
        if (!c.setsError) {
            EXPECT_EQ(mismatch, -1) << c.name;
            EXPECT_EQ(firstPatternMismatch(image, 5, 6), -1) << c.name;
        }
    }
}

// ---- Records coded and read in pieces ----------------------------------------------

class ScopedPieceBytes {
public:
    explicit ScopedPieceBytes(size_t bytes) { vdr::testing::setSwapPieceBytes(bytes); }
    ~ScopedPieceBytes() { vdr::testing::setSwapPieceBytes(0); }
    ScopedPieceBytes(const ScopedPieceBytes&) = delete;
    ScopedPieceBytes& operator=(const ScopedPieceBytes&) = delete;
};

struct LongRecordCase {
    const char* name;
    uint32_t pixelType;
    int32_t width; // rows of 1,024 bytes
};

TEST_F(ImageSystemSwapFiles, RecordsLongerThanOnePieceHoldTheBytesOfOneUninterruptedCoding)
{
    // Blocks whose coded form runs over several pieces of 2,048 bytes: rows
    // of pattern bytes (literals) alternate with rows of one value (runs),
    // so that packets of both kinds are cut by piece ends.
    for (const LongRecordCase& c : {LongRecordCase{"4-byte elements", vdr::kPixelRgba8, 256},
                                    LongRecordCase{"1-byte elements", vdr::kPixelGray8, 1024},
                                    LongRecordCase{"8-byte pixels", vdr::kPixelRgba16, 128}}) {
        ScopedPieceBytes pieces(2048);
        ScopedBlockLimit limit(12 * 1024);
        StreamImage image(c.width, 32, c.pixelType, true, 0);
        ASSERT_EQ(image.getBlockCount(), 3u) << c.name;
        const size_t bytes = rowBytes(image);
        std::vector<uint8_t> literal(bytes);
        for (size_t i = 0; i < bytes; ++i)
            literal[i] = patternByte(0, i, 9);
        // Row r: one value throughout (every fourth row) or the literal row
        // with the row number in its first two bytes.
        auto expectedRow = [&](int32_t r) {
            std::vector<uint8_t> row = literal;
            if (r % 4 == 3) {
                std::fill(row.begin(), row.end(), static_cast<uint8_t>(r));
            } else {
                row[0] = static_cast<uint8_t>(r);
                row[1] = static_cast<uint8_t>(r >> 8);
            }
            return row;
        };
        for (int32_t r = 0; r < image.height; ++r) {
            uint8_t* p = image.lockRow(r, false, 0);
            const std::vector<uint8_t> row = expectedRow(r);
            std::memcpy(p, row.data(), bytes);
            image.unlockRow(r);
        }
        const auto blockBytes = static_cast<size_t>(image.blockByteSize(1));
        std::vector<uint8_t> block(blockBytes);
        const int32_t first = image.getRowsPerBlock();
        for (int32_t k = 0; k < image.getRowsPerBlock(); ++k) {
            const uint8_t* p = image.lockRow(first + k, true, 0);
            std::memcpy(block.data() + static_cast<size_t>(k) * image.getStride(), p, image.getStride());
            image.unlockRow(first + k);
        }
        evictEverything();
        ASSERT_TRUE(image.isBlockOnDisk(1)) << c.name;

        const std::vector<uint8_t> coded = encode(block, image.getSwapElementSize());
        ASSERT_GT(coded.size(), size_t(4) * 2048) << c.name;
        const std::vector<uint8_t> file = readFile(image.swapFileName(0));
        const auto offset = static_cast<size_t>(vdr::swapCodedBound(image.blockByteSize(0)) + 4);
        ASSERT_GE(file.size(), offset + 4 + coded.size()) << c.name;
        EXPECT_EQ(le32(file, offset), static_cast<int32_t>(coded.size())) << c.name;
        EXPECT_TRUE(std::equal(coded.begin(), coded.end(), file.begin() + static_cast<std::ptrdiff_t>(offset + 4)))
            << c.name;

        for (int32_t r = 0; r < image.height; ++r) {
            const uint8_t* p = image.lockRow(r, true, 0);
            const bool same = std::memcmp(p, expectedRow(r).data(), bytes) == 0;
            image.unlockRow(r);
            ASSERT_TRUE(same) << c.name << " row " << r;
        }
        EXPECT_FALSE(image.hasIoError()) << c.name;
    }
}

TEST_F(ImageSystemSwapFiles, RowLongerThanTheBlockLimitRoundTripsThroughSwap)
{
    ScopedBlockLimit limit(1024);
    StreamImage image(1500, 3, vdr::kPixelRgba8, true, 0); // 6000-byte rows, one per block
    ASSERT_EQ(image.getRowsPerBlock(), 1);
    ASSERT_EQ(image.getBlockCount(), 3u);
    for (int32_t r = 0; r < 3; ++r)
        writePattern(image, r, 40 + static_cast<uint32_t>(r));
    EXPECT_EQ(evictEverything(), 3);
    for (int32_t r = 0; r < 3; ++r)
        EXPECT_EQ(firstPatternMismatch(image, r, 40 + static_cast<uint32_t>(r)), -1) << "row " << r;
    EXPECT_FALSE(image.hasIoError());
}

} // namespace

} // namespace imagesystemtest
