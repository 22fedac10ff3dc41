#include "image/BaseImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "color/HdrHistogram.h"
#include "color/InternalCMS.h"
#include "image/PixelTypes.h"

namespace vdr {
namespace {

// ---------------------------------------------------------------------------
// Block layout

struct LayoutCase {
    const char* name;
    uint64_t width;
    uint64_t height;
    uint64_t elementSize;
    uint32_t stride;
    bool blocked;
    int32_t rowsPerBlock;
    uint32_t blockCount;
    uint64_t lastBlockRows;
};

const LayoutCase layoutCases[] = {
    {"1000x1000 rgba8 is one buffer", 1000, 1000, 4, 4000, false, 0, 0, 0},
    {"exactly the limit is still one buffer", 2048, 4000, 4, 8192, false, 0, 0, 0},
    {"one byte row above the limit is blocked", 2049, 4000, 4, 8200, true, 3996, 2, 4},
    {"10000x10000 rgba16", 10000, 10000, 8, 80000, true, 409, 25, 184},
    {"odd stride rounds up to 8", 1001, 10000, 4, 4008, true, 8175, 2, 1825},
    {"row longer than the limit gets its own block", 3000000, 2, 16, 48000000, true, 1, 2, 1},
    {"rgb8 stride not rounded when unblocked", 333, 10, 3, 999, false, 0, 0, 0},
    {"empty image", 0, 0, 4, 0, false, 0, 0, 0},
};

TEST(BaseImageLayout, FollowsTheBlockLimit)
{
    for (const LayoutCase& c : layoutCases) {
        SCOPED_TRACE(c.name);
        const RowBlockLayout layout = computeRowBlockLayout(c.width, c.height, c.elementSize, imageBlockLimit);
        EXPECT_EQ(layout.stride, c.stride);
        EXPECT_EQ(layout.blocked, c.blocked);
        if (!c.blocked)
            continue;
        EXPECT_EQ(layout.rowsPerBlock, c.rowsPerBlock);
        EXPECT_EQ(layout.blockCount, c.blockCount);
        EXPECT_EQ(layout.stride % 8, 0u);
        const uint64_t last = c.height - uint64_t(layout.rowsPerBlock) * (layout.blockCount - 1);
        EXPECT_EQ(last, c.lastBlockRows);
        // No block exceeds the limit unless a single row does.
        if (layout.stride <= imageBlockLimit) {
            EXPECT_LE(uint64_t(layout.rowsPerBlock) * layout.stride, imageBlockLimit);
        }
    }
}

TEST(BaseImageLayout, RefusesStridesThatCannotBeRepresented)
{
    EXPECT_THROW(computeRowBlockLayout(uint64_t(1) << 30, 1, 4, imageBlockLimit), std::bad_alloc);
    EXPECT_THROW(computeRowBlockLayout(uint64_t(UINT32_MAX), 2, 1, imageBlockLimit), std::bad_alloc);
    EXPECT_NO_THROW(computeRowBlockLayout(uint64_t(UINT32_MAX - 7), 1, 1, imageBlockLimit));
}

// Checks the row-table invariants of an image or work buffer with storage.
template <class Storage>
void expectRowInvariants(const Storage& s, uint64_t height)
{
    ASSERT_TRUE(s.hasStorage());
    ASSERT_NE(s.rowTable, nullptr);
    if (!s.blocked) {
        EXPECT_EQ(s.blocks, nullptr);
        for (uint64_t i = 0; i < height; ++i)
            ASSERT_EQ(s.rowTable[i], s.buffer + i * s.stride) << "row " << i;
        return;
    }
    EXPECT_EQ(s.buffer, nullptr);
    EXPECT_EQ(s.stride % 8, 0u);
    for (uint64_t i = 0; i < height; ++i) {
        const uint64_t block = i / uint64_t(s.rowsPerBlock);
        ASSERT_LT(block, s.blockCount);
        ASSERT_EQ(s.rowTable[i], s.blocks[block] + (i % uint64_t(s.rowsPerBlock)) * s.stride) << "row " << i;
    }
}

TEST(BaseImage, LargeImageUsesBlocksWithinTheLimit)
{
    tbaseImageData image(1001, 10000, kPixelRgba8);
    EXPECT_TRUE(image.blocked);
    EXPECT_EQ(image.blockLimit, imageBlockLimit);
    EXPECT_EQ(image.stride, 4008u);
    EXPECT_EQ(image.rowsPerBlock, 8175);
    EXPECT_EQ(image.blockCount, 2u);
    expectRowInvariants(image, 10000);
    // The first and last row of each block are writable over the full width.
    for (int32_t y : {0, 8174, 8175, 9999}) {
        std::memset(image.getRow(y), 0x5A, 1001 * 4);
        EXPECT_EQ(image.getRow(y)[1001 * 4 - 1], 0x5A);
    }
}

// ---------------------------------------------------------------------------
// Every pixel type

struct PixelTypeCase {
    uint32_t code;
    int32_t bytesPerPixel;
    int32_t channels;
};

const PixelTypeCase pixelTypeCases[] = {
    {kPixelRgb8, 3, 3},        {kPixelRgba8, 4, 4},      {kPixelGray8, 1, 1},
    {kPixelRgba16, 8, 4},      {kPixelRgba15, 8, 4},     {0x40000, 2, 1},
    {kPixelRgbaHalf, 8, 4},    {kPixelRgbaFloat, 16, 4}, {kPixelGrayHalf, 2, 1},
    {kPixelGrayFloat, 4, 1},   {0x200000, 12, 3},        {0x40000000, 6, 3},
    {0x8000000, 1, 1}, // not a pixel type: the layout look-up's fallback
};

TEST(BaseImage, AllocatesEveryPixelTypeWithItsLayout)
{
    for (const PixelTypeCase& c : pixelTypeCases) {
        SCOPED_TRACE(::testing::Message() << "pixel type 0x" << std::hex << c.code);
        for (int32_t width : {1, 37, 1000}) {
            tbaseImageData image(width, 11, c.code);
            EXPECT_EQ(image.getPixelType(), c.code);
            EXPECT_EQ(image.bytesPerPixel, c.bytesPerPixel);
            EXPECT_EQ(image.getChannels(), c.channels);
            EXPECT_EQ(image.imageKind, imageKindInMemory);
            EXPECT_FALSE(image.blocked);
            EXPECT_EQ(image.stride, uint32_t(width * c.bytesPerPixel));
            expectRowInvariants(image, 11);
            for (int32_t y = 0; y < 11; ++y)
                std::memset(image.getRow(y), y, size_t(width) * c.bytesPerPixel);
            for (int32_t y = 0; y < 11; ++y)
                EXPECT_EQ(image.getRow(y)[width * c.bytesPerPixel - 1], y);
        }
    }
}

TEST(BaseImage, BlockedStorageOfEveryPixelType)
{
    // A small block limit shows the blocked scheme without large images.
    for (const PixelTypeCase& c : pixelTypeCases) {
        SCOPED_TRACE(::testing::Message() << "pixel type 0x" << std::hex << c.code);
        tbaseImageData image(0, 0, c.code);
        image.blockLimit = 1000;
        image.setSize(37, 50);
        ASSERT_TRUE(image.blocked);
        const uint32_t rowBytes = uint32_t(37 * c.bytesPerPixel);
        EXPECT_EQ(image.stride, (rowBytes + 7) / 8 * 8);
        EXPECT_EQ(image.rowsPerBlock, std::max<int32_t>(1, int32_t(1000 / image.stride)));
        EXPECT_EQ(image.blockCount, uint32_t((50 + image.rowsPerBlock - 1) / image.rowsPerBlock));
        expectRowInvariants(image, 50);
        for (int32_t y = 0; y < 50; ++y)
            std::memset(image.getRow(y), y, rowBytes);
        for (int32_t y = 0; y < 50; ++y)
            EXPECT_EQ(image.getRow(y)[rowBytes - 1], y);
    }
}

TEST(BaseImage, RowCallbackReturnsTheRow)
{
    tbaseImageData image(5, 3, kPixelRgba8);
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(tbaseImageData::getRowOf(&image, y), image.getRow(y));
}

TEST(BaseImage, KernelTableReachesItsImage)
{
    tbaseImageData image(4, 4, kPixelRgbaFloat);
    EXPECT_EQ(&tImageTransform<tbaseImageData>::imageOf(&image.table), &image);
    EXPECT_EQ(image.keysCoefficients.cubic.v[0], -0.75f);
    EXPECT_EQ(image.keysCoefficients.constant.v[1], 1.0f);
}

// ---------------------------------------------------------------------------
// Geometry, resize and swaps

TEST(BaseImage, GeometryIsDerivedFromTheSize)
{
    const tbaseImageProperties big(50000, 30000, kPixelRgba8, imageKindInMemory);
    EXPECT_NEAR(big.halfDiagonal, 29154.759, 0.001);
    EXPECT_DOUBLE_EQ(big.invHalfDiagonal, 1.0 / big.halfDiagonal);
    EXPECT_EQ(big.minSide, 30000);
    EXPECT_DOUBLE_EQ(big.centerX, 25000.0);
    EXPECT_DOUBLE_EQ(big.centerY, 15000.0);

    const tbaseImageProperties tall(3, 7, kPixelRgba16, imageKindStream);
    EXPECT_EQ(tall.minSide, 3);
    EXPECT_DOUBLE_EQ(tall.centerX, 1.5);
    EXPECT_DOUBLE_EQ(tall.halfDiagonal, 0.5 * std::sqrt(58.0));
    EXPECT_EQ(tall.bytesPerPixel, 8);
    EXPECT_EQ(tall.imageKind, imageKindStream);
}

TEST(BaseImage, SetSizeWithTheSameSizeKeepsThePixels)
{
    tbaseImageData image(8, 4, kPixelRgba8);
    image.getRow(3)[5] = 77;
    uint8_t* const row3 = image.getRow(3);
    image.setSize(8, 4);
    EXPECT_EQ(image.getRow(3), row3);
    EXPECT_EQ(image.getRow(3)[5], 77);

    image.freeStorage();
    EXPECT_FALSE(image.hasStorage());
    EXPECT_EQ(image.width, 8);
    image.setSize(8, 4);
    ASSERT_TRUE(image.hasStorage());
    expectRowInvariants(image, 4);
}

TEST(BaseImage, SetSizeAndResetGeometryChangeTheGeometry)
{
    tbaseImageData image(8, 4, kPixelRgbaHalf);
    image.setSize(20, 30);
    EXPECT_EQ(image.width, 20);
    EXPECT_EQ(image.height, 30);
    EXPECT_EQ(image.minSide, 20);
    EXPECT_EQ(image.getPixelType(), uint32_t(kPixelRgbaHalf));
    EXPECT_EQ(image.stride, 160u);
    expectRowInvariants(image, 30);

    image.resetGeometry(100, 3);
    EXPECT_FALSE(image.hasStorage());
    EXPECT_EQ(image.rowTable, nullptr);
    EXPECT_EQ(image.width, 100);
    EXPECT_EQ(image.height, 3);
    EXPECT_DOUBLE_EQ(image.centerX, 50.0);
    EXPECT_EQ(image.minSide, 3);

    image.allocateRows();
    EXPECT_EQ(image.stride, 800u);
    expectRowInvariants(image, 3);
}

TEST(BaseImage, SwapDataExchangesStorageWithoutMovingPixels)
{
    tbaseImageData a(4, 3, kPixelRgba8);
    tbaseImageData b(0, 0, kPixelRgbaFloat);
    b.blockLimit = 100;
    b.setSize(10, 6); // blocked
    ASSERT_TRUE(b.blocked);
    a.getRow(2)[0] = 11;
    b.getRow(5)[0] = 22;
    uint8_t* const aRow = a.getRow(2);
    uint8_t* const bRow = b.getRow(5);

    a.swapData(b);
    EXPECT_EQ(a.width, 10);
    EXPECT_EQ(a.height, 6);
    EXPECT_EQ(a.getPixelType(), uint32_t(kPixelRgbaFloat));
    EXPECT_EQ(a.bytesPerPixel, 16);
    EXPECT_EQ(a.minSide, 6);
    EXPECT_TRUE(a.blocked);
    EXPECT_EQ(a.blockLimit, 100u);
    EXPECT_EQ(a.getRow(5), bRow);
    EXPECT_EQ(a.getRow(5)[0], 22);
    expectRowInvariants(a, 6);

    EXPECT_EQ(b.width, 4);
    EXPECT_EQ(b.getPixelType(), uint32_t(kPixelRgba8));
    EXPECT_FALSE(b.blocked);
    EXPECT_EQ(b.blockLimit, imageBlockLimit);
    EXPECT_EQ(b.getRow(2), aRow);
    EXPECT_EQ(b.getRow(2)[0], 11);
    expectRowInvariants(b, 3);
}

TEST(BaseImage, SwapPropertiesExchangesEveryField)
{
    tbaseImageProperties a(10, 20, kPixelRgba16, imageKindInMemory);
    tbaseImageProperties b(7, 5, kPixelGray8, imageKindStream);
    a.swapProperties(b);
    EXPECT_EQ(a.width, 7);
    EXPECT_EQ(a.height, 5);
    EXPECT_EQ(a.minSide, 5);
    EXPECT_DOUBLE_EQ(a.centerX, 3.5);
    EXPECT_DOUBLE_EQ(a.centerY, 2.5);
    EXPECT_DOUBLE_EQ(a.halfDiagonal, 0.5 * std::sqrt(74.0));
    EXPECT_EQ(a.bytesPerPixel, 1);
    EXPECT_EQ(a.channels, 1);
    EXPECT_EQ(a.pixelType, uint32_t(kPixelGray8));
    EXPECT_EQ(a.imageKind, imageKindStream);
    EXPECT_EQ(b.width, 10);
    EXPECT_EQ(b.bytesPerPixel, 8);
    EXPECT_EQ(b.imageKind, imageKindInMemory);
    EXPECT_DOUBLE_EQ(b.invHalfDiagonal, 1.0 / (0.5 * std::sqrt(500.0)));
}

// ---------------------------------------------------------------------------
// Allocation failure

TEST(BaseImage, NegativeSizesAreRefused)
{
    EXPECT_THROW(tbaseImageData(-1, 10, kPixelRgba8), std::bad_alloc);
    tbaseImageData image(2, 2, kPixelRgba8);
    EXPECT_THROW(image.setSize(5, -3), std::bad_alloc);
    EXPECT_FALSE(image.hasStorage());
    EXPECT_EQ(image.height, -3);
}

// Fails allocation number 1, 2, ... of one setSize in turn: every time the
// standard allocation failure arrives, the new geometry stays, there is no
// storage, and everything obtained was released.
void expectEveryFailureLeavesNothing(uint32_t blockLimit, int32_t width, int32_t height, bool expectBlocked,
                                     int64_t expectedAllocations)
{
    int64_t failAt = 1;
    for (;; ++failAt) {
        SCOPED_TRACE(::testing::Message() << "failing allocation " << failAt);
        tbaseImageData image(0, 0, kPixelRgba8);
        image.freeStorage(); // only what setSize obtains is counted
        image.blockLimit = blockLimit;
        testing::ScopedStorageAllocationFailure failure(failAt);
        bool threw = false;
        try {
            image.setSize(width, height);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        if (!threw) {
            // Every allocation has been failed once: all done.
            EXPECT_EQ(failure.attempts(), expectedAllocations);
            EXPECT_EQ(image.blocked, expectBlocked);
            break;
        }
        EXPECT_FALSE(image.hasStorage());
        EXPECT_EQ(image.rowTable, nullptr);
        EXPECT_EQ(image.blocks, nullptr);
        EXPECT_EQ(image.buffer, nullptr);
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(failure.obtained(), failure.released());
        if (expectBlocked && failAt > 1 && failAt < expectedAllocations) {
            EXPECT_EQ(failure.attempts(), expectedAllocations - 1) << "every block is attempted";
        }
    }
    EXPECT_EQ(failAt, expectedAllocations + 1);
}

TEST(BaseImage, FailedAllocationLeavesNothingBehind)
{
    // One buffer and its row table.
    expectEveryFailureLeavesNothing(imageBlockLimit, 10, 10, false, 2);
    // Block array, 5 blocks of 2 rows (stride 40, 100 / 40 = 2), row table.
    expectEveryFailureLeavesNothing(100, 10, 10, true, 7);
}

TEST(BaseImage, FailedConstructionReleasesWhatItObtained)
{
    testing::ScopedStorageAllocationFailure failure(2);
    EXPECT_THROW(BaseImage(16, 16, kPixelRgbaFloat), std::bad_alloc);
    EXPECT_EQ(failure.attempts(), 2);
    EXPECT_EQ(failure.obtained(), 1);
    EXPECT_EQ(failure.released(), 1);
}

TEST(BaseImage, StorageIsReleasedOnDestruction)
{
    testing::ScopedStorageAllocationFailure counter(0);
    {
        tbaseImageData image(0, 0, kPixelRgba8);
        image.blockLimit = 64;
        image.setSize(10, 10);
        BaseImage copySource(3, 3, kPixelRgba16);
        BaseImage copy(copySource);
    }
    EXPECT_GT(counter.obtained(), 0);
    EXPECT_EQ(counter.obtained(), counter.released());
}

// ---------------------------------------------------------------------------
// timageMem

TEST(ImageMem, UsesTheSameBlockScheme)
{
    struct Case {
        uint32_t blockLimit, width, height, elementSize;
        bool blocked;
        uint32_t stride;
        int32_t rowsPerBlock;
        uint32_t blockCount;
    };
    const Case cases[] = {
        {imageBlockLimit, 1000, 100, 8, false, 8000, 0, 0},
        {1000, 13, 20, 8, true, 104, 9, 3},
        {1000, 13, 20, 3, false, 39, 0, 0},
        {1000, 13, 30, 3, true, 40, 25, 2},
        {100, 200, 3, 1, true, 200, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << "x" << c.elementSize << " limit "
                                        << c.blockLimit);
        timageMem mem;
        mem.blockLimit = c.blockLimit;
        mem.allocate(c.width, c.height, c.elementSize);
        EXPECT_EQ(mem.width, c.width);
        EXPECT_EQ(mem.height, c.height);
        EXPECT_EQ(mem.elementSize, c.elementSize);
        EXPECT_EQ(mem.blocked, c.blocked);
        EXPECT_EQ(mem.stride, c.stride);
        if (c.blocked) {
            EXPECT_EQ(mem.rowsPerBlock, c.rowsPerBlock);
            EXPECT_EQ(mem.blockCount, c.blockCount);
        }
        expectRowInvariants(mem, c.height);
        for (uint32_t y = 0; y < c.height; ++y)
            std::memset(mem.getRow(y), int(y), size_t(c.width) * c.elementSize);
    }
}

TEST(ImageMem, FailedAllocationLeavesNothingBehind)
{
    for (int64_t failAt = 1; failAt <= 5; ++failAt) {
        SCOPED_TRACE(::testing::Message() << "failing allocation " << failAt);
        timageMem mem;
        mem.blockLimit = 100;
        testing::ScopedStorageAllocationFailure failure(failAt);
        // 3 blocks of 2 rows of 48 bytes: block array, 3 blocks, row table.
        EXPECT_THROW(mem.allocate(6, 6, 8), std::bad_alloc);
        EXPECT_FALSE(mem.hasStorage());
        EXPECT_EQ(mem.rowTable, nullptr);
        EXPECT_EQ(failure.obtained(), failure.released());
    }
}

TEST(ImageMem, ReallocationReleasesTheOldStorage)
{
    testing::ScopedStorageAllocationFailure counter(0);
    timageMem mem;
    mem.allocate(10, 10, 4);
    mem.allocate(20, 5, 8);
    EXPECT_EQ(counter.released(), 2); // buffer and row table of the first
    expectRowInvariants(mem, 5);
    mem.freeStorage();
    EXPECT_EQ(counter.obtained(), counter.released());
}

// ---------------------------------------------------------------------------
// Conversion

// Fills an image with a reproducible pattern of every channel value range
// that its type can hold.
void fillPattern(tbaseImageData& image)
{
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = image.getRow(y);
        for (int32_t x = 0; x < image.width; ++x) {
            uint8_t* pixel = row + size_t(x) * size_t(image.bytesPerPixel);
            if (image.pixelType == kPixelRgbaHalf) {
                for (int32_t c = 0; c < 4; ++c) {
                    half h;
                    floatToHalf(h, float(next() % 1200) / 1000.0f);
                    std::memcpy(pixel + c * 2, &h, 2);
                }
            } else if (image.pixelType == kPixelRgbaFloat) {
                for (int32_t c = 0; c < 4; ++c) {
                    const float f = float(next() % 1200) / 1000.0f - 0.05f;
                    std::memcpy(pixel + c * 4, &f, 4);
                }
            } else {
                for (int32_t i = 0; i < image.bytesPerPixel; ++i)
                    pixel[i] = uint8_t(next());
            }
        }
    }
}

const uint32_t convertibleSources[] = {kPixelRgba8, kPixelRgba16, kPixelRgba15, kPixelRgbaHalf, kPixelRgbaFloat};
const uint32_t convertibleDestinations[] = {kPixelRgb8,  kPixelRgba8,    kPixelRgba16,
                                            kPixelRgba15, kPixelRgbaHalf, kPixelRgbaFloat};

TEST(BaseImageConvert, EveryPairConvertsLikeTheRowConverter)
{
    InternalCMS& cms = globalCMS();
    for (uint32_t from : convertibleSources) {
        tbaseImageData source(0, 0, from);
        source.blockLimit = 200; // several blocks: rows are found through the table
        source.setSize(9, 7);
        fillPattern(source);
        for (uint32_t to : convertibleDestinations) {
            SCOPED_TRACE(::testing::Message() << std::hex << "0x" << from << " to 0x" << to);
            tbaseImageData destination(9, 7, to);
            for (int32_t y = 0; y < 7; ++y)
                std::memset(destination.getRow(y), 0xC3, 9 * size_t(destination.bytesPerPixel));
            ASSERT_TRUE(destination.convertFrom(source, cms));
            // A different background on each side: a pixel left unwritten shows.
            std::vector<uint8_t> expected(9 * 16, 0x3C);
            for (int32_t y = 0; y < 7; ++y) {
                if (from == to) {
                    std::memcpy(expected.data(), source.getRow(y), 9 * size_t(source.bytesPerPixel));
                } else {
                    InternalCMS::convertRow(&cms, source.getRow(y), int32_t(from), expected.data(), int32_t(to), 0,
                                            9, false);
                }
                ASSERT_EQ(std::memcmp(destination.getRow(y), expected.data(), 9 * size_t(destination.bytesPerPixel)),
                          0)
                    << "row " << y;
            }
        }
    }
}

TEST(BaseImageConvert, IntegerWidthChangesKeepTheirValues)
{
    InternalCMS& cms = globalCMS();
    tbaseImageData rgba8(2, 1, kPixelRgba8);
    const uint8_t pixels8[8] = {255, 0x12, 128, 40, 0, 0, 0, 255};
    std::memcpy(rgba8.getRow(0), pixels8, 8);

    tbaseImageData rgba16(2, 1, kPixelRgba16);
    ASSERT_TRUE(rgba16.convertFrom(rgba8, cms));
    const uint16_t* p16 = reinterpret_cast<const uint16_t*>(rgba16.getRow(0));
    EXPECT_EQ(p16[0], 65535);
    EXPECT_EQ(p16[1], 0x1212);
    EXPECT_EQ(p16[2], 128 * 257);
    EXPECT_EQ(p16[3], 40 * 257);
    EXPECT_EQ(p16[7], 65535);

    uint16_t values16[8] = {0xABCD, 0x00FF, 0xFF00, 0x8000, 1, 2, 3, 0xFFFF};
    std::memcpy(rgba16.getRow(0), values16, 16);
    ASSERT_TRUE(rgba8.convertFrom(rgba16, cms));
    const uint8_t* p8 = rgba8.getRow(0);
    EXPECT_EQ(p8[0], 0xAB);
    EXPECT_EQ(p8[1], 0x00);
    EXPECT_EQ(p8[2], 0xFF);
    EXPECT_EQ(p8[3], 0x80);
    EXPECT_EQ(p8[7], 0xFF);

    // The 15-bit type converts too.
    std::memcpy(rgba8.getRow(0), pixels8, 8);
    tbaseImageData rgba15(2, 1, kPixelRgba15);
    ASSERT_TRUE(rgba15.convertFrom(rgba8, cms));
    const uint16_t* p15 = reinterpret_cast<const uint16_t*>(rgba15.getRow(0));
    EXPECT_EQ(p15[0], 32767);
    EXPECT_EQ(p15[2], 16448);
    EXPECT_EQ(p15[3], 40 * 257);
    EXPECT_EQ(p15[7], 65535);
    ASSERT_TRUE(rgba8.convertFrom(rgba15, cms));
    EXPECT_EQ(rgba8.getRow(0)[0], 255);
    EXPECT_EQ(rgba8.getRow(0)[7], 255);
}

TEST(BaseImageConvert, UnhandledPairsReturnFalseAndWriteNothing)
{
    InternalCMS& cms = globalCMS();
    struct Pair {
        uint32_t from, to;
    };
    const Pair pairs[] = {
        {kPixelGray8, kPixelRgba8},     {kPixelRgba8, kPixelGray8},    {kPixelRgb8, kPixelRgba8},
        {kPixelGrayFloat, kPixelRgbaFloat}, {kPixelRgbaHalf, kPixelGrayHalf}, {0x10000, kPixelRgba16},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(::testing::Message() << std::hex << "0x" << p.from << " to 0x" << p.to);
        tbaseImageData source(3, 2, p.from);
        fillPattern(source);
        tbaseImageData destination(3, 2, p.to);
        for (int32_t y = 0; y < 2; ++y)
            std::memset(destination.getRow(y), 0xC3, 3 * size_t(destination.bytesPerPixel));
        EXPECT_FALSE(destination.convertFrom(source, cms));
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t i = 0; i < 3 * destination.bytesPerPixel; ++i)
                ASSERT_EQ(destination.getRow(y)[i], 0xC3);
    }
}

TEST(BaseImageConvert, SameTypeCopiesEveryType)
{
    InternalCMS& cms = globalCMS();
    for (const PixelTypeCase& c : pixelTypeCases) {
        SCOPED_TRACE(::testing::Message() << "pixel type 0x" << std::hex << c.code);
        tbaseImageData source(5, 4, c.code);
        fillPattern(source);
        tbaseImageData destination(0, 0, c.code);
        destination.blockLimit = 16; // blocked destination, unblocked source
        destination.resetGeometry(5, 4);
        ASSERT_TRUE(destination.convertFrom(source, cms)); // allocates first
        ASSERT_TRUE(destination.hasStorage());
        for (int32_t y = 0; y < 4; ++y)
            EXPECT_EQ(std::memcmp(destination.getRow(y), source.getRow(y), 5 * size_t(c.bytesPerPixel)), 0);
    }
}

TEST(BaseImageConvert, RefusesMissingStorageAndSizeMismatch)
{
    InternalCMS& cms = globalCMS();
    tbaseImageData source(4, 4, kPixelRgba8);
    tbaseImageData taller(4, 5, kPixelRgba16);
    EXPECT_FALSE(taller.convertFrom(source, cms));
    tbaseImageData wider(5, 4, kPixelRgba16);
    EXPECT_FALSE(wider.convertFrom(source, cms));

    tbaseImageData destination(4, 4, kPixelRgba16);
    source.freeStorage();
    EXPECT_FALSE(destination.convertFrom(source, cms));

    // A destination without storage is allocated even when the sizes differ.
    tbaseImageData empty(4, 4, kPixelRgba16);
    empty.resetGeometry(6, 6);
    tbaseImageData other(4, 4, kPixelRgba8);
    EXPECT_FALSE(empty.convertFrom(other, cms));
    EXPECT_TRUE(empty.hasStorage());
    EXPECT_EQ(empty.width, 6);
}

// ---------------------------------------------------------------------------
// HDR histogram

// Writes B, G, R, fourth of every pixel as the given linear values in the
// image's own encoding (integers as value * highest).
void fillUniform(tbaseImageData& image, const float (&bgra)[4])
{
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = image.getRow(y);
        for (int32_t x = 0; x < image.width; ++x) {
            for (int32_t c = 0; c < 4; ++c) {
                switch (image.pixelType) {
                case kPixelRgba8:
                    row[x * 4 + c] = uint8_t(bgra[c] * 255.0f);
                    break;
                case kPixelRgba16:
                case kPixelRgba15: {
                    const uint16_t v = uint16_t(bgra[c] * (image.pixelType == kPixelRgba16 ? 65535.0f : 32767.0f));
                    std::memcpy(row + x * 8 + c * 2, &v, 2);
                    break;
                }
                case kPixelRgbaHalf: {
                    half h;
                    floatToHalf(h, bgra[c]);
                    std::memcpy(row + x * 8 + c * 2, &h, 2);
                    break;
                }
                case kPixelRgbaFloat:
                    std::memcpy(row + x * 16 + c * 4, &bgra[c], 4);
                    break;
                }
            }
        }
    }
}

uint64_t binTotal(const std::vector<uint64_t>& bins)
{
    uint64_t total = 0;
    for (uint64_t b : bins)
        total += b;
    return total;
}

TEST(BaseImageHistogram, AddsThePixelsInsideTheRectangle)
{
    struct Case {
        uint32_t type;
        float b, g, r; // what the histogram receives for the stored values
    };
    const Case cases[] = {
        {kPixelRgba8, 255.0f * (1.0f / 255.0f), 51.0f * (1.0f / 255.0f), 0.0f},
        {kPixelRgba16, 1.0f, 13107.0f * (1.0f / 65535.0f), 0.0f},
        {kPixelRgbaHalf, 1.0f, 0.19995117f, 0.0f}, // half of 0.2, truncated
        {kPixelRgbaFloat, 1.0f, 0.2f, 0.0f},
    };
    const float stored[4] = {1.0f, 0.2f, 0.0f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pixel type 0x" << std::hex << c.type);
        tbaseImageData image(4, 3, c.type);
        fillUniform(image, stored);

        HdrHistogram partly;
        image.addToHdrHistogram(partly, -2, -1, 2, 10); // columns 0, 1; rows 0..2
        EXPECT_EQ(partly.count, 6u);
        EXPECT_EQ(binTotal(partly.blue), 6u);
        EXPECT_EQ(partly.blue[size_t(partly.binIndex(c.b))], 6u);
        EXPECT_EQ(partly.green[size_t(partly.binIndex(c.g))], 6u);
        EXPECT_EQ(partly.red[0], 6u);
        EXPECT_FLOAT_EQ(partly.maxB, c.b);
        EXPECT_FLOAT_EQ(partly.maxG, c.g);

        HdrHistogram outside;
        image.addToHdrHistogram(outside, 4, 0, 8, 3);
        image.addToHdrHistogram(outside, 0, -5, 4, 0);
        image.addToHdrHistogram(outside, 3, 2, 1, 1); // empty rectangle
        EXPECT_EQ(outside.count, 0u);

        HdrHistogram whole;
        image.addToHdrHistogram(whole, 0, 0, 4, 3);
        EXPECT_EQ(whole.count, 12u);
    }
}

TEST(BaseImageHistogram, OtherTypesAddNothingAndEmptyPixelsCount)
{
    const float stored[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    tbaseImageData rgba15(2, 2, kPixelRgba15);
    fillUniform(rgba15, stored);
    HdrHistogram h;
    rgba15.addToHdrHistogram(h, 0, 0, 2, 2);
    tbaseImageData grey(2, 2, kPixelGray8);
    grey.addToHdrHistogram(h, 0, 0, 2, 2);
    EXPECT_EQ(h.count, 0u);

    // A fully transparent 8-bit pixel is counted like any other.
    tbaseImageData rgba8(2, 2, kPixelRgba8);
    fillUniform(rgba8, stored); // fourth channel 255: empty
    rgba8.addToHdrHistogram(h, 0, 0, 2, 2);
    EXPECT_EQ(h.count, 4u);

    // Without storage there is nothing to read.
    rgba8.freeStorage();
    rgba8.addToHdrHistogram(h, 0, 0, 2, 2);
    EXPECT_EQ(h.count, 4u);
}

TEST(BaseImageHistogram, StripesFromSeveralThreadsWhileRowsAreWritten)
{
    // Readers of one image and writers of other rows run at once: each reader
    // has its own histogram, each writer its own rows.
    tbaseImageData image(64, 64, kPixelRgbaFloat);
    tbaseImageData scratch(64, 64, kPixelRgba8);
    const float stored[4] = {0.25f, 0.5f, 2.0f, 1.0f};
    fillUniform(image, stored);
    constexpr int threadCount = 4;
    HdrHistogram histograms[threadCount];
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            image.addToHdrHistogram(histograms[t], 0, t * 16, 64, t * 16 + 16);
            for (int32_t y = t * 16; y < t * 16 + 16; ++y)
                std::memset(scratch.getRow(y), t, 64 * 4);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < threadCount; ++t) {
        EXPECT_EQ(histograms[t].count, 16u * 64u) << "thread " << t;
        EXPECT_FLOAT_EQ(histograms[t].maxR, 2.0f);
        EXPECT_EQ(scratch.getRow(t * 16 + 15)[255], t);
    }
}

TEST(BaseImage, InjectedFailureStaysOnItsThread)
{
    testing::ScopedStorageAllocationFailure failure(1);
    bool otherThreadAllocated = false;
    std::thread other([&] {
        tbaseImageData image(8, 8, kPixelRgba8);
        otherThreadAllocated = image.hasStorage();
    });
    other.join();
    EXPECT_TRUE(otherThreadAllocated);
    EXPECT_EQ(failure.attempts(), 0);
    EXPECT_THROW(tbaseImageData(8, 8, kPixelRgba8), std::bad_alloc);
}

// ---------------------------------------------------------------------------
// BaseImage and its profile

TEST(BaseImage, CopyIsDeepForRowsAndProfile)
{
    BaseImage source(0, 0, kPixelRgba16);
    source.blockLimit = 64;
    source.setSize(6, 5);
    fillPattern(source);
    const uint8_t profile[5] = {1, 2, 3, 4, 5};
    source.iccProfile.assign(profile, 5);

    BaseImage copy(source);
    EXPECT_EQ(copy.width, 6);
    EXPECT_EQ(copy.height, 5);
    EXPECT_EQ(copy.getPixelType(), uint32_t(kPixelRgba16));
    EXPECT_EQ(copy.blockLimit, imageBlockLimit);
    EXPECT_FALSE(copy.blocked);
    for (int32_t y = 0; y < 5; ++y) {
        EXPECT_NE(copy.getRow(y), source.getRow(y));
        EXPECT_EQ(std::memcmp(copy.getRow(y), source.getRow(y), 48), 0);
    }
    ASSERT_EQ(copy.iccProfile.length, 5);
    EXPECT_NE(copy.iccProfile.bytes, source.iccProfile.bytes);
    EXPECT_EQ(std::memcmp(copy.iccProfile.bytes, profile, 5), 0);

    // A source without storage still gives a copy with storage.
    source.freeStorage();
    BaseImage fromEmpty(source);
    EXPECT_TRUE(fromEmpty.hasStorage());
    EXPECT_EQ(fromEmpty.iccProfile.length, 5);

    BaseImage other(1, 1, kPixelRgba8);
    other.copyIccProfile(copy);
    EXPECT_EQ(other.iccProfile.length, 5);
    EXPECT_NE(other.iccProfile.bytes, copy.iccProfile.bytes);
    BaseImage plain(1, 1, kPixelRgba8);
    other.copyIccProfile(plain);
    EXPECT_TRUE(other.iccProfile.empty());
    EXPECT_EQ(other.iccProfile.bytes, nullptr);
}

TEST(IccProfileData, CopiesAreDeepAndEmptyStaysEmpty)
{
    IccProfileData a;
    EXPECT_TRUE(a.empty());
    const uint8_t bytes[4] = {9, 8, 7, 6};
    a.assign(bytes, 4);
    ASSERT_EQ(a.length, 4);

    IccProfileData b(a);
    EXPECT_NE(b.bytes, a.bytes);
    EXPECT_EQ(std::memcmp(b.bytes, bytes, 4), 0);

    IccProfileData c;
    c = a;
    EXPECT_NE(c.bytes, a.bytes);
    EXPECT_EQ(c.length, 4);

    c = c; // self-assignment keeps the content
    EXPECT_EQ(c.length, 4);
    EXPECT_EQ(std::memcmp(c.bytes, bytes, 4), 0);

    // Assigning from the record's own bytes is safe.
    c.assign(c.bytes + 1, 2);
    ASSERT_EQ(c.length, 2);
    EXPECT_EQ(c.bytes[0], 8);
    EXPECT_EQ(c.bytes[1], 7);

    c.assign(nullptr, 10);
    EXPECT_EQ(c.bytes, nullptr);
    EXPECT_EQ(c.length, 0);
    b.assign(bytes, 0);
    EXPECT_TRUE(b.empty());

    IccProfileData moved(std::move(a));
    EXPECT_EQ(moved.length, 4);
    EXPECT_EQ(a.bytes, nullptr);
    EXPECT_EQ(a.length, 0);

    std::vector<IccProfileData> list(3, moved);
    for (const IccProfileData& p : list) {
        EXPECT_NE(p.bytes, moved.bytes);
        EXPECT_EQ(p.length, 4);
    }
    moved.clear();
    EXPECT_TRUE(moved.empty());
}

// ---------------------------------------------------------------------------
// Memory callbacks and the point list

TEST(MemoryCallbacks, AllocateReallocateAndRelease)
{
    void* p = memAllocate(64);
    ASSERT_NE(p, nullptr);
    std::memset(p, 1, 64);
    p = memReallocate(p, 4096);
    ASSERT_NE(p, nullptr);
    std::memset(p, 2, 4096);
    memRelease(p);
    memRelease(nullptr);

    void* q = memReallocate(nullptr, 16);
    ASSERT_NE(q, nullptr);
    memRelease(q);
}

TEST(NodeList, AtAndAppend)
{
    NodeList list;
    EXPECT_EQ(list.at(1), nullptr);
    std::vector<NodeList::Node*> nodes;
    for (int i = 0; i < 4; ++i) {
        auto* node = new NodeList::Node{double(i), double(-i), nullptr};
        nodes.push_back(node);
        EXPECT_TRUE(list.append(node));
    }
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(list.head, nodes[0]);
    EXPECT_EQ(list.tail, nodes[3]);
    EXPECT_EQ(list.at(0), nullptr);
    EXPECT_EQ(list.at(5), nullptr);
    EXPECT_EQ(list.at(-1), nullptr);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(list.at(i), nodes[size_t(i - 1)]) << "position " << i;
    EXPECT_EQ(list.at(3)->x, 2.0);

    // The owner's way of freeing: unlink and delete position 1 until empty.
    while (list.count > 0) {
        NodeList::Node* first = list.at(1);
        list.head = first->next;
        if (!list.head)
            list.tail = nullptr;
        --list.count;
        delete first;
    }
    EXPECT_EQ(list.at(1), nullptr);
}

} // namespace
} // namespace vdr
