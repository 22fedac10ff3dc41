#include "image/PanoImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "color/InternalCMS.h"
#include "image/PixelTypes.h"
#include "interpolation/InterpolationTables.h"
#include "matching/GreyImage.h"
#include "panorama/TemporaryFiles.h"
#include "platform/FileSystem.h"
#include "support/TestEnvironment.h"

namespace vdr {
namespace {

// ---------------------------------------------------------------------------
// Pixel helpers over the working types. Channel values are given as doubles
// in each type's own units (0..255, 0..65535, linear 0..1 for half/float).

struct TypeCase {
    const char* name;
    uint32_t type;
};

const TypeCase workingTypes[] = {
    {"rgba8", kPixelRgba8},
    {"rgba16", kPixelRgba16},
    {"rgba15", kPixelRgba15},
    {"half", kPixelRgbaHalf},
    {"float", kPixelRgbaFloat},
};

void setPixel(tbaseImageData& image, int32_t x, int32_t y, const double (&v)[4])
{
    uint8_t* p = image.getRow(y) + static_cast<size_t>(x) * image.bytesPerPixel;
    switch (image.pixelType) {
    case kPixelRgba8:
        for (int c = 0; c < 4; ++c)
            p[c] = static_cast<uint8_t>(v[c]);
        break;
    case kPixelRgba16:
    case kPixelRgba15:
        for (int c = 0; c < 4; ++c) {
            const uint16_t s = static_cast<uint16_t>(v[c]);
            std::memcpy(p + 2 * c, &s, 2);
        }
        break;
    case kPixelRgbaHalf:
        for (int c = 0; c < 4; ++c) {
            const half h = floatToHalf(static_cast<float>(v[c]));
            std::memcpy(p + 2 * c, &h, 2);
        }
        break;
    case kPixelRgbaFloat:
        for (int c = 0; c < 4; ++c) {
            const float f = static_cast<float>(v[c]);
            std::memcpy(p + 4 * c, &f, 4);
        }
        break;
    default:
        std::memset(p, static_cast<int>(v[0]), image.bytesPerPixel);
        break;
    }
}

// Fills every pixel with a pattern of distinct bytes, so that copies show
// exactly which bytes they took.
void fillPattern(tbaseImageData& image)
{
    const size_t rowBytes = static_cast<size_t>(image.width) * image.bytesPerPixel;
    for (int32_t y = 0; y < image.height; ++y)
        for (size_t b = 0; b < rowBytes; ++b)
            image.getRow(y)[b] = static_cast<uint8_t>((y * 131 + b * 7 + 3) & 0xFF);
}

std::vector<uint8_t> pixelBytes(const tbaseImageData& image, int32_t x, int32_t y)
{
    const uint8_t* p = image.getRow(y) + static_cast<size_t>(x) * image.bytesPerPixel;
    return std::vector<uint8_t>(p, p + image.bytesPerPixel);
}

std::vector<uint8_t> rgba8(const tbaseImageData& image, int32_t x, int32_t y)
{
    return pixelBytes(image, x, y);
}

using Bytes = std::vector<uint8_t>;

// ---------------------------------------------------------------------------
// Construction and the working pixel type

TEST(PanoImage, WorkingPixelTypeFollowsTheImportOptions)
{
    struct Case {
        const char* name;
        bool keepHighBitDepth;
        bool keepFloat;
        int32_t sourceType;
        uint32_t expected;
    };
    const Case cases[] = {
        {"8-bit without high bit depth", false, true, 4, kPixelRgba8},
        {"float file without high bit depth", false, true, 0x400000, kPixelRgba8},
        {"16-bit RGB file", true, false, 1024, kPixelRgba16},
        {"grey 16-bit file", true, false, 0x40000, kPixelRgba16},
        {"half without keepFloat", true, false, 0x100000, kPixelRgba16},
        {"half with keepFloat", true, true, 0x100000, kPixelRgbaHalf},
        {"float code 0x1000000 with keepFloat", true, true, 0x1000000, kPixelRgbaFloat},
        {"grey float without keepFloat", true, false, 0x4000000, kPixelRgba16},
        {"8-bit RGB with high bit depth", true, true, 1, kPixelRgba8},
        {"unlisted code", true, true, 0x200000, kPixelRgba8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageFileSource source;
        source.keepHighBitDepth = c.keepHighBitDepth;
        source.keepFloat = c.keepFloat;
        source.sourcePixelType = c.sourceType;
        source.header.width = 3;
        source.header.height = 2;
        EXPECT_EQ(PanoImage::workingPixelType(source), c.expected);
        PanoImage image(source);
        EXPECT_EQ(image.pixelType, c.expected);
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_TRUE(image.hasStorage());
    }
}

TEST(PanoImage, ConstructorsBindStateAndDefaultRecords)
{
    PanoImage image(4, 3, kPixelRgba8);
    EXPECT_EQ(image.image, &image);
    EXPECT_EQ(image.histogram.image, &image);
    EXPECT_TRUE(image.sourceInfo.workFile.keepFile);
    EXPECT_EQ(image.sourceInfo.workFile.extra, -1);
    EXPECT_EQ(image.sourceInfo.singleRowFile.orientation, 0);
    EXPECT_TRUE(image.sourceInfo.source.path.empty());
}

TEST(PanoImage, CopyConstructorCopiesPixelsAndProfileButNotLinkedFiles)
{
    PanoImage image(5, 4, kPixelRgba16);
    fillPattern(image);
    const uint8_t profile[3] = {1, 2, 3};
    image.iccProfile.assign(profile, 3);
    image.sourceInfo.workFile.path = L"/nonexistent/work.bmp";
    image.sourceInfo.workFile.keepFile = true;

    PanoImage copy(image);
    EXPECT_EQ(copy.image, &copy);
    EXPECT_EQ(copy.histogram.image, &copy);
    ASSERT_EQ(copy.iccProfile.length, 3);
    EXPECT_EQ(copy.iccProfile.bytes[2], 3);
    EXPECT_TRUE(copy.sourceInfo.workFile.path.empty());
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(pixelBytes(copy, x, y), pixelBytes(image, x, y));
}

TEST(PanoImage, ConvertingConstructorConvertsAndKeepsProfile)
{
    PanoImage image(2, 1, kPixelRgba8);
    setPixel(image, 0, 0, {255, 0x12, 0, 0});
    setPixel(image, 1, 0, {1, 2, 3, 255});
    const uint8_t profile[2] = {9, 8};
    image.iccProfile.assign(profile, 2);

    PanoImage wide(image, kPixelRgba16, globalCMS());
    ASSERT_EQ(wide.pixelType, kPixelRgba16);
    uint16_t p[4];
    std::memcpy(p, wide.getRow(0), 8);
    EXPECT_EQ(p[0], 65535);
    EXPECT_EQ(p[1], 0x1212);
    EXPECT_EQ(p[3], 0);
    std::memcpy(p, wide.getRow(0) + 8, 8);
    EXPECT_EQ(p[3], 65535);
    EXPECT_EQ(wide.iccProfile.length, 2);
}

// ---------------------------------------------------------------------------
// Linked files

class PanoImageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = korvane::test::testTempFolder();
        ASSERT_FALSE(folder.empty());
    }

    // A fresh file in the per-user temp folder; the random part keeps test
    // processes that run at the same time apart.
    std::wstring makeFile(const std::wstring& name)
    {
        const std::wstring path = folder + std::to_wstring(std::random_device{}()) + L"-" + name;
        std::ofstream(platform::toNativePath(path)) << "x";
        return path;
    }

    static bool exists(const std::wstring& path)
    {
        return std::ifstream(platform::toNativePath(path)).good();
    }

    std::wstring folder;
};

TEST_F(PanoImageFiles, DestructorDeletesOnlyTemporaryCopiesThisProcessMade)
{
    const std::wstring temporary = makeFile(L"panoimage-test-temp.bmp");
    vdr::noteCreatedTemporaryFile(temporary);
    const std::wstring own = makeFile(L"panoimage-test-own.jpg");
    vdr::noteCreatedTemporaryFile(own);
    const std::wstring foreign = makeFile(L"panoimage-test-foreign.bmp"); // not made by the cache
    {
        PanoImage image(2, 2, kPixelRgba8);
        image.sourceInfo.workFile.path = temporary;
        image.sourceInfo.workFile.keepFile = false;
        image.sourceInfo.singleRowFile.path = own;
        image.sourceInfo.singleRowFile.keepFile = true;
        PanoImage other(2, 2, kPixelRgba8);
        other.sourceInfo.workFile.path = foreign;
        other.sourceInfo.workFile.keepFile = false;
        // A name that leaves the folder lexically is not the folder's.
        other.sourceInfo.singleRowFile.path = folder + L"sub/../../" + L"x.bmp";
        other.sourceInfo.singleRowFile.keepFile = false;
    }
    EXPECT_FALSE(exists(temporary));
    EXPECT_TRUE(exists(own));
    EXPECT_TRUE(exists(foreign));
    platform::fileSystem().remove(own);
    platform::fileSystem().remove(foreign);
}

// Counts the deletions the image asks the file layer for.
class RecordingFileSystem : public platform::FileSystem {
public:
    bool remove(const std::wstring& path) override
    {
        removed.push_back(path);
        return false; // a file that cannot be deleted is ignored
    }
    std::vector<std::wstring> removed;
};

TEST(PanoImageLinkedFiles, DestructorAsksOnlyForNamedTemporaryFiles)
{
    RecordingFileSystem layer;
    platform::testing::setFileSystem(&layer);
    {
        PanoImage unnamed(1, 1, kPixelRgba8);
        unnamed.sourceInfo.workFile.keepFile = false; // no path: nothing to delete
        PanoImage named(1, 1, kPixelRgba8);
        named.sourceInfo.singleRowFile.keepFile = false;
        named.sourceInfo.singleRowFile.path = korvane::test::testTempFolder() + L"single-row.bmp";
        vdr::noteCreatedTemporaryFile(named.sourceInfo.singleRowFile.path);
        named.sourceInfo.workFile.path = korvane::test::testTempFolder() + L"own-source.jpg"; // keepFile true
        PanoImage outside(1, 1, kPixelRgba8);
        outside.sourceInfo.workFile.keepFile = false;
        outside.sourceInfo.workFile.path = L"/nonexistent/single-row.bmp";
        vdr::noteCreatedTemporaryFile(outside.sourceInfo.workFile.path);
    }
    platform::testing::setFileSystem(nullptr);
    ASSERT_EQ(layer.removed.size(), 1u);
    EXPECT_EQ(layer.removed[0], korvane::test::testTempFolder() + L"single-row.bmp");
}

TEST_F(PanoImageFiles, CopyAttributesForgetsRecordsWithoutDeletingFiles)
{
    const std::wstring temporary = makeFile(L"panoimage-test-forget.bmp");
    PanoImage image(2, 2, kPixelRgba8);
    image.sourceInfo.workFile.path = temporary;
    image.sourceInfo.workFile.keepFile = false;
    image.sourceInfo.source.path = L"source.tif";

    PanoImage other(1, 1, kPixelRgba8);
    image.copyAttributes(other);
    EXPECT_TRUE(image.sourceInfo.workFile.path.empty());
    EXPECT_TRUE(image.sourceInfo.workFile.keepFile);
    EXPECT_EQ(image.sourceInfo.source.path, L"source.tif");
    EXPECT_TRUE(exists(temporary));
    platform::fileSystem().remove(temporary);
}

// ---------------------------------------------------------------------------
// Loading and reloading

TEST(PanoImageLoad, WithoutHeaderSizeChangesNothing)
{
    PanoImage image(3, 3, kPixelRgba8);
    image.sourceInfo.source.header.width = 0;
    image.sourceInfo.source.header.height = 10;
    int32_t floatFlag = -5;
    EXPECT_FALSE(image.loadFromFile(nullptr, nullptr, nullptr, &floatFlag, false));
    EXPECT_EQ(image.sourceInfo.source.status, 0);
    EXPECT_EQ(floatFlag, -5);
    EXPECT_EQ(image.width, 3);
}

TEST(PanoImageLoad, FailedReadMarksTheSource)
{
    PanoImage image(3, 3, kPixelRgbaHalf);
    image.sourceInfo.source.path = L"/nonexistent/korvane-test.tif";
    image.sourceInfo.source.header.width = 7;
    image.sourceInfo.source.header.height = 5;
    int32_t floatFlag = -1;
    EXPECT_FALSE(image.loadFromFile(nullptr, nullptr, nullptr, &floatFlag, false));
    EXPECT_EQ(image.sourceInfo.source.status, ImageFileSource::statusPixelsFailed);
    EXPECT_EQ(floatFlag, 1);
    EXPECT_EQ(image.width, 7);
    EXPECT_EQ(image.height, 5);
    EXPECT_TRUE(image.hasStorage());
}

TEST(PanoImageLoad, ReloadReportsWhatHappened)
{
    struct Case {
        const char* name;
        bool keepFile;
        int32_t refWidth, refHeight;         // the record's stored size
        int32_t sourceWidth, sourceHeight;   // the source header's size
        int32_t expectWidth, expectHeight;   // the image afterwards
        int32_t expectStatus;
    };
    const Case cases[] = {
        {"temporary record without width", false, 0, 8, 9, 9, 4, 3, 0},
        {"temporary record that cannot be read", false, 6, 5, 9, 9, 6, 5, 0},
        {"source without size", true, 6, 5, 0, 9, 4, 3, 0},
        {"source that cannot be read", true, 6, 5, 9, 8, 9, 8, ImageFileSource::statusPixelsFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanoImage image(4, 3, kPixelRgba8);
        image.sourceInfo.source.path = L"/nonexistent/korvane-source.tif";
        image.sourceInfo.source.header.width = c.sourceWidth;
        image.sourceInfo.source.header.height = c.sourceHeight;
        LinkedFileRef ref;
        ref.keepFile = c.keepFile;
        ref.path = L"/nonexistent/korvane-work.bmp";
        ref.width = c.refWidth;
        ref.height = c.refHeight;
        const uint8_t profile[4] = {1, 2, 3, 4};
        ref.iccProfile.assign(profile, 4);
        image.iccProfile.assign(profile, 2);

        EXPECT_FALSE(image.reload(ref, nullptr));
        EXPECT_EQ(image.width, c.expectWidth);
        EXPECT_EQ(image.height, c.expectHeight);
        EXPECT_TRUE(image.hasStorage());
        EXPECT_EQ(image.sourceInfo.source.status, c.expectStatus);
        if (!c.keepFile && c.refWidth > 0) { // the record's profile replaces the image's
            EXPECT_EQ(image.iccProfile.length, 4);
        }
    }
}

// ---------------------------------------------------------------------------
// Cropped copies

TEST(PanoImageCopies, CroppedCopyCopiesEveryPixelType)
{
    const TypeCase types[] = {{"rgba8", kPixelRgba8},     {"rgba16", kPixelRgba16},
                              {"rgba15", kPixelRgba15},   {"half", kPixelRgbaHalf},
                              {"float", kPixelRgbaFloat}, {"grey8", kPixelGray8},
                              {"rgb8", kPixelRgb8}};
    for (const TypeCase& t : types) {
        SCOPED_TRACE(t.name);
        PanoImage image(9, 7, t.type);
        fillPattern(image);
        const uint8_t profile[2] = {5, 6};
        image.iccProfile.assign(profile, 2);
        std::unique_ptr<PanoImage> copy = image.createCroppedCopy(2, 1, 5, 4);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->pixelType, t.type);
        ASSERT_EQ(copy->width, 4);
        ASSERT_EQ(copy->height, 4);
        EXPECT_EQ(copy->iccProfile.length, 2);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                ASSERT_EQ(pixelBytes(*copy, x, y), pixelBytes(image, x + 2, y + 1)) << x << "," << y;
    }
}

TEST(PanoImageCopies, CroppedCopyOrdersAndClampsTheRectangle)
{
    PanoImage image(100, 100, kPixelRgba8);
    fillPattern(image);
    struct Case {
        const char* name;
        int32_t x0, y0, x1, y1;
        bool null;
        int32_t w, h, fromX, fromY;
    };
    const Case cases[] = {
        {"partly outside", -10, -10, 5, 5, false, 6, 6, 0, 0},
        {"corners swapped", 5, 5, -10, -10, false, 6, 6, 0, 0},
        {"beyond the right edge", 200, 0, 300, 10, true, 0, 0, 0, 0},
        {"above the image", 0, -20, 10, -1, true, 0, 0, 0, 0},
        {"past the bottom right", 95, 98, 120, 130, false, 5, 2, 95, 98},
        {"one pixel", 7, 8, 7, 8, false, 1, 1, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PanoImage> copy = image.createCroppedCopy(c.x0, c.y0, c.x1, c.y1);
        if (c.null) {
            EXPECT_FALSE(copy);
            continue;
        }
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->width, c.w);
        EXPECT_EQ(copy->height, c.h);
        EXPECT_EQ(pixelBytes(*copy, 0, 0), pixelBytes(image, c.fromX, c.fromY));
        EXPECT_EQ(pixelBytes(*copy, c.w - 1, c.h - 1), pixelBytes(image, c.fromX + c.w - 1, c.fromY + c.h - 1));
    }
}

// ---------------------------------------------------------------------------
// Block averages and reduced copies

TEST(PanoImageCopies, ReducedCopyWithStepOneReproducesEveryType)
{
    // Per type: one covered pixel, one empty pixel, and the RGBA 8-bit result
    // expected for the covered one.
    struct Case {
        const char* name;
        uint32_t type;
        double covered[4];
        double empty[4];
        Bytes expected;
    };
    uint8_t halfEncoded[4], floatEncoded[4];
    {
        const half h[4] = {floatToHalf(0.25f), floatToHalf(0.5f), floatToHalf(1.0f), kHalfOne};
        pixelHalfToRgba8Global(h, halfEncoded);
        const float f[4] = {0.25f, 0.5f, 1.0f, 1.0f};
        pixelFloatToRgba8Global(f, floatEncoded);
    }
    const Case cases[] = {
        {"rgba8", kPixelRgba8, {10, 20, 30, 7}, {1, 2, 3, 255}, {10, 20, 30, 0}},
        {"rgba16 takes the high byte", kPixelRgba16, {0x1234, 0xABCD, 0xFFFF, 100}, {5, 5, 5, 65535},
         {0x12, 0xAB, 0xFF, 0}},
        {"rgba15 on the full 16-bit scale", kPixelRgba15, {32767, 0x1000, 0, 0}, {5, 5, 5, 65535},
         {0xFF, 0x20, 0x00, 0}},
        {"half encoded by the global converter", kPixelRgbaHalf, {0.25, 0.5, 1.0, 1.0}, {1, 1, 1, 0},
         {halfEncoded[0], halfEncoded[1], halfEncoded[2], 0}},
        {"float encoded by the global converter", kPixelRgbaFloat, {0.25, 0.5, 1.0, 1.0}, {1, 1, 1, -0.5},
         {floatEncoded[0], floatEncoded[1], floatEncoded[2], 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanoImage image(2, 1, c.type);
        setPixel(image, 0, 0, c.covered);
        setPixel(image, 1, 0, c.empty);
        std::unique_ptr<PanoImage> copy = image.createReducedCopy(1);
        ASSERT_EQ(copy->pixelType, kPixelRgba8);
        ASSERT_EQ(copy->width, 2);
        EXPECT_EQ(rgba8(*copy, 0, 0), c.expected);
        EXPECT_EQ(rgba8(*copy, 1, 0), Bytes({255, 255, 255, 255}));
        // The cropped variant reads the blocks the same way.
        std::unique_ptr<PanoImage> cropped = image.createCroppedReducedCopy(-1, 0, 2, 1, 1, 0);
        ASSERT_EQ(cropped->width, 3);
        EXPECT_EQ(rgba8(*cropped, 0, 0), Bytes({255, 255, 255, 255}));
        EXPECT_EQ(rgba8(*cropped, 1, 0), c.expected);
        EXPECT_EQ(rgba8(*cropped, 2, 0), Bytes({255, 255, 255, 255}));
    }
}

TEST(PanoImageCopies, ReducedCopyAveragesBlocks)
{
    // Column x holds value x * 10 in every channel, so each block average is
    // the mean of its columns; row 9 and column 9 (outside the 2 x 2 result
    // of step 4) hold 250 and must not count.
    PanoImage image(10, 10, kPixelRgba8);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            const double v = (x == 9 || y == 9) ? 250 : x * 10;
            setPixel(image, x, y, {v, v, v, 0});
        }
    std::unique_ptr<PanoImage> reduced = image.createReducedCopy(4);
    ASSERT_EQ(reduced->width, 2);
    ASSERT_EQ(reduced->height, 2);
    EXPECT_EQ(rgba8(*reduced, 0, 0), Bytes({15, 15, 15, 0}));  // columns 0..3
    EXPECT_EQ(rgba8(*reduced, 1, 1), Bytes({55, 55, 55, 0}));  // columns 4..7

    // A step beyond the image gives one pixel: the average of everything.
    std::unique_ptr<PanoImage> whole = image.createReducedCopy(20);
    ASSERT_EQ(whole->width, 1);
    ASSERT_EQ(whole->height, 1);
    double sum = 0;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 10; ++x)
            sum += (x == 9 || y == 9) ? 250 : x * 10;
    EXPECT_EQ(whole->getRow(0)[0], static_cast<uint8_t>(sum / 100));
}

TEST(PanoImageCopies, BlockAverageOffsetsAndEmptyBlocks)
{
    PanoImage image8(2, 2, kPixelRgba8);
    PanoImage image16(2, 2, kPixelRgba16);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) {
            setPixel(image8, x, y, {250, 100, 0, 0});
            setPixel(image16, x, y, {65530, 25600, 0, 0});
        }
    uint8_t out[4];
    blockAverage8(image8, 0, 0, 2, out, 10);
    EXPECT_EQ(Bytes(out, out + 4), Bytes({255, 110, 10, 0})) << "250 + 10 counts as 255";
    blockAverage16(image16, 0, 0, 2, out, 10);
    EXPECT_EQ(Bytes(out, out + 4), Bytes({255, 100, 0, 0})) << "the offset is in 16-bit units";
    blockAverage8(image8, -5, -5, 2, out, 0);
    EXPECT_EQ(Bytes(out, out + 4), Bytes({255, 255, 255, 255})) << "a block outside the image";

    PanoImage emptyImage(2, 2, kPixelRgba16);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            setPixel(emptyImage, x, y, {0, 0, 0, 65535});
    blockAverage16(emptyImage, 0, 0, 2, out, 0);
    EXPECT_EQ(Bytes(out, out + 4), Bytes({255, 255, 255, 255}));
}

TEST(PanoImageCopies, CroppedReducedCopyStartsAtTheFirstBlockInside)
{
    PanoImage image(10, 4, kPixelRgba8);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 10; ++x)
            setPixel(image, x, y, {static_cast<double>(x * 10), 0, 0, 0});
    // x0 = -5, step 2: 7 columns; the first block inside starts at x = 1.
    std::unique_ptr<PanoImage> copy = image.createCroppedReducedCopy(-5, 0, 9, 4, 2, 0);
    ASSERT_EQ(copy->width, 7);
    ASSERT_EQ(copy->height, 2);
    for (int32_t j = 0; j < 3; ++j)
        EXPECT_EQ(rgba8(*copy, j, 0), Bytes({255, 255, 255, 255})) << "column " << j;
    EXPECT_EQ(rgba8(*copy, 3, 0), Bytes({15, 0, 0, 0}));  // columns 1 and 2
    EXPECT_EQ(rgba8(*copy, 6, 1), Bytes({75, 0, 0, 0}));  // columns 7 and 8

    // Offsets brighten; a rectangle of no width still gives one pixel.
    std::unique_ptr<PanoImage> bright = image.createCroppedReducedCopy(0, 0, 0, 0, 2, 20);
    ASSERT_EQ(bright->width, 1);
    EXPECT_EQ(rgba8(*bright, 0, 0), Bytes({25, 20, 20, 0}));
}

TEST(PanoImageCopies, ResampledRgba8SamplesEveryTypeBilinearly)
{
    // A 4 x 4 image into 2 x 2 samples at x, y = 0.5 and 2.5: halfway between
    // two columns and two rows, so a column gradient gives exact means.
    uint8_t encoded[4];
    const float linear[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    pixelFloatToRgba8Global(linear, encoded);
    struct Case {
        const char* name;
        uint32_t type;
        double scale;      // channel 0 of column x holds x * scale
        double fill[4];    // channels 1..3 (channel 0 is replaced)
        Bytes expectFirst; // output (0, 0)
        uint8_t expectSecondChannel0;
    };
    const Case cases[] = {
        {"rgba8", kPixelRgba8, 10, {0, 20, 30, 0}, {5, 20, 30, 0}, 25},
        {"rgba16 takes the high byte", kPixelRgba16, 2560, {0, 0x4000, 0xFF00, 0}, {5, 0x40, 0xFF, 0}, 25},
        {"rgba15 doubles before the high byte", kPixelRgba15, 1280, {0, 0x2000, 0, 0}, {5, 0x40, 0, 0}, 25},
        {"half through the global converter", kPixelRgbaHalf, 0, {0.5, 0.5, 0.5, 1},
         {encoded[0], encoded[1], encoded[2], 0}, encoded[0]},
        {"float through the global converter", kPixelRgbaFloat, 0, {0.5, 0.5, 0.5, 1},
         {encoded[0], encoded[1], encoded[2], 0}, encoded[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanoImage image(4, 4, c.type);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                double v[4] = {c.fill[0], c.fill[1], c.fill[2], c.fill[3]};
                if (c.scale != 0)
                    v[0] = x * c.scale;
                setPixel(image, x, y, v);
            }
        std::unique_ptr<PanoImage> copy = image.createResampledRgba8(2, 2);
        ASSERT_EQ(copy->pixelType, kPixelRgba8);
        ASSERT_EQ(copy->width, 2);
        EXPECT_EQ(rgba8(*copy, 0, 0), c.expectFirst);
        EXPECT_EQ(rgba8(*copy, 1, 1)[0], c.expectSecondChannel0);
        EXPECT_EQ(image.table.mode, Bilinear) << "the table keeps the mode it used";
    }
}

// ---------------------------------------------------------------------------
// Grey images

TEST(PanoImageCopies, GrayImageWeightsEveryType)
{
    struct Case {
        const char* name;
        uint32_t type;
        bool weighted;
        double pixel[4];
        uint8_t expected;
    };
    const Case cases[] = {
        {"red weighted", kPixelRgba8, true, {0, 0, 255, 0}, 76},
        {"red equal weights", kPixelRgba8, false, {0, 0, 255, 0}, 85},
        {"white weighted", kPixelRgba8, true, {255, 255, 255, 0}, 255},
        {"white equal weights", kPixelRgba8, false, {255, 255, 255, 0}, 255},
        // (65535 x 0.299) / 256 + 0.5 = 77.04
        {"16-bit red weighted", kPixelRgba16, true, {0, 0, 65535, 0}, 77},
        {"16-bit white stays in range", kPixelRgba16, true, {65535, 65535, 65535, 0}, 255},
        {"float black", kPixelRgbaFloat, false, {0, 0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanoImage image(2, 2, c.type);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                setPixel(image, x, y, c.pixel);
        int32_t mean = -1;
        std::unique_ptr<GreyImage> grey = image.createGrayImage(c.weighted, nullptr, &mean);
        ASSERT_EQ(grey->width, 2);
        ASSERT_EQ(grey->height, 2);
        EXPECT_EQ(grey->data[3], c.expected);
        EXPECT_EQ(mean, c.expected);
    }
}

TEST(PanoImageCopies, GrayImageMeanUsesTheComputedValues)
{
    // White (v = 255.5) and black (v = 0.5): the mean is (255.5 + 0.5) / 2 = 128.
    PanoImage image(2, 1, kPixelRgba8);
    setPixel(image, 0, 0, {255, 255, 255, 0});
    setPixel(image, 1, 0, {0, 0, 0, 0});
    int32_t mean = -1;
    std::unique_ptr<GreyImage> grey = image.createGrayImage(true, nullptr, &mean);
    EXPECT_EQ(grey->data[0], 255);
    EXPECT_EQ(grey->data[1], 0);
    EXPECT_EQ(mean, 128);
}

TEST(PanoImageCopies, GrayImageEncodesHalfWithTheGivenConverter)
{
    PanoImage image(1, 1, kPixelRgbaHalf);
    setPixel(image, 0, 0, {0.2, 0.4, 0.8, 1});
    uint8_t encoded[4];
    InternalCMS::pixelHalfToRgba8(&globalCMS(), image.getRow(0), encoded);
    const float v = encoded[1] * 0.587f + encoded[0] * 0.114f + (encoded[2] * 0.299f + 0.5f);
    int32_t mean = -1;
    std::unique_ptr<GreyImage> grey = image.createGrayImage(true, &globalCMS(), &mean);
    EXPECT_EQ(grey->data[0], static_cast<uint8_t>(v));
    EXPECT_EQ(mean, static_cast<int32_t>(v));
}

TEST(PanoImageCopies, GrayImageOfAnEmptyImageHasMean127)
{
    PanoImage image(0, 0, kPixelRgba8);
    int32_t mean = -1;
    std::unique_ptr<GreyImage> grey = image.createGrayImage(true, nullptr, &mean);
    EXPECT_EQ(mean, 127);
    EXPECT_EQ(grey->width, 1);
}

// ---------------------------------------------------------------------------
// Whole-image operations

TEST(PanoImageOperations, SetOpaqueWritesEachTypesOpaqueValue)
{
    for (const TypeCase& t : workingTypes) {
        SCOPED_TRACE(t.name);
        PanoImage image(3, 2, t.type);
        fillPattern(image);
        const std::vector<uint8_t> before = pixelBytes(image, 1, 1);
        image.setOpaque();
        const std::vector<uint8_t> after = pixelBytes(image, 1, 1);
        const size_t channel = static_cast<size_t>(image.bytesPerPixel) / 4;
        std::vector<uint8_t> opaque(channel, 0);
        if (t.type == kPixelRgbaHalf)
            opaque = {0x00, 0x3C};
        if (t.type == kPixelRgbaFloat) {
            const float one = 1.0f;
            opaque.assign(reinterpret_cast<const uint8_t*>(&one), reinterpret_cast<const uint8_t*>(&one) + 4);
        }
        EXPECT_EQ(std::vector<uint8_t>(after.end() - channel, after.end()), opaque);
        EXPECT_TRUE(std::equal(before.begin(), before.end() - channel, after.begin()))
            << "colour channels change";
    }
}

TEST(PanoImageOperations, EmbossFollowsTheReliefRule)
{
    // A 3 x 3 image; the centre sees its four neighbours.
    PanoImage image(3, 3, kPixelRgba8);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 3; ++x)
            setPixel(image, x, y, {100, 100, 100, 0});
    setPixel(image, 0, 1, {160, 100, 0, 0});   // left of the centre
    setPixel(image, 1, 0, {150, 100, 0, 0});   // above
    setPixel(image, 2, 1, {20, 100, 0, 0});    // right
    setPixel(image, 1, 2, {200, 100, 0, 0});   // below
    setPixel(image, 2, 2, {9, 9, 9, 255});     // empty corner
    embossImage(image);
    // Channel 0: relief = 160 + 150 - 200 - 20 + 128 = 218, (3*218 + 100) >> 2 = 188.
    // Channel 1: relief = 128, (384 + 100) >> 2 = 121.
    // Channel 2: relief = 0 + 0 - 0 - 0 + 128 = 128, (384 + 100) >> 2 = 121.
    EXPECT_EQ(rgba8(image, 1, 1), Bytes({188, 121, 121, 0}));
    EXPECT_EQ(rgba8(image, 2, 2), Bytes({9, 9, 9, 255})) << "empty pixels stay";
    // Corner (0, 0): left and top missing, so they count as the pixel itself
    // (100); right (1,0) = 150, below (0,1) = 160: relief = 100 + 100 - 160 - 150 + 128 = 18.
    EXPECT_EQ(rgba8(image, 0, 0)[0], (3 * 18 + 100) >> 2);
}

TEST(PanoImageOperations, EmbossSixteenBitClampsAndFloatStays)
{
    PanoImage image(2, 1, kPixelRgba16);
    setPixel(image, 0, 0, {65535, 0, 30000, 0});
    setPixel(image, 1, 0, {0, 65535, 30000, 0});
    embossImage(image);
    uint16_t p[4];
    std::memcpy(p, image.getRow(0), 8);
    // Channel 0: relief = 65535 + 65535 - 65535 - 0 + 32768 -> 65535; (3*65535 + 65535) >> 2.
    EXPECT_EQ(p[0], 65535);
    // Channel 1: relief = 0 + 0 - 0 - 65535 + 32768 -> 0; (0 + 0) >> 2.
    EXPECT_EQ(p[1], 0);
    // Channel 2: relief = 32768; (3*32768 + 30000) >> 2 = 32076.
    EXPECT_EQ(p[2], 32076);

    // Colour limited to 0..32767: the same rule on that range.
    PanoImage limited(2, 1, kPixelRgba15);
    setPixel(limited, 0, 0, {32767, 0, 10000, 0});
    setPixel(limited, 1, 0, {0, 32767, 10000, 0});
    embossImage(limited);
    int16_t q[4];
    std::memcpy(q, limited.getRow(0), 8);
    EXPECT_EQ(q[0], 32767);
    EXPECT_EQ(q[1], 0);
    EXPECT_EQ(q[2], (3 * 16384 + 10000) >> 2);

    for (uint32_t type : {uint32_t(kPixelRgbaHalf), uint32_t(kPixelRgbaFloat)}) {
        PanoImage floating(3, 3, type);
        fillPattern(floating);
        PanoImage before(floating);
        embossImage(floating);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 3; ++x)
                ASSERT_EQ(pixelBytes(floating, x, y), pixelBytes(before, x, y)) << "type " << type;
    }
}

TEST(PanoImageOperations, ResizeCopyTakesSizeAndRows)
{
    PanoImage source(7, 5, kPixelRgbaFloat);
    fillPattern(source);
    PanoImage target(2, 2, kPixelRgbaFloat);
    tImageScale::resizeCopy(&source, &target);
    ASSERT_EQ(target.width, 7);
    ASSERT_EQ(target.height, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x)
            ASSERT_EQ(pixelBytes(target, x, y), pixelBytes(source, x, y));
}

TEST(PanoImageOperations, DownscaleRefusesTypesOutsideTheRgbaGroups)
{
    PanoImage source(8, 8, kPixelGray8);
    PanoImage target(4, 4, kPixelRgba8);
    bool called = false;
    EXPECT_FALSE(source.downscaleInto(target, nullptr, [&](double) { called = true; }));
    EXPECT_FALSE(called);
}

// ---------------------------------------------------------------------------
// Free rotation

constexpr double kDegree = 0.017453292519943295;

TEST(PanoImageRotation, NewSizeWithAndWithoutCrop)
{
    struct Case {
        const char* name;
        double degrees;
        bool crop;
        int32_t width, height;
    };
    const Case cases[] = {
        {"quarter turn", 90, false, 200, 300},
        {"quarter turn, cropped", 90, true, 200, 300},
        {"45 degrees grows", 45, false, 354, 354},
        {"45 degrees cut to the inner box", 45, true, 71, 71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanoImage image(300, 200, kPixelRgba8);
        fillPattern(image);
        ASSERT_TRUE(image.rotateBy(c.crop, c.degrees * kDegree, {}));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.pixelType, kPixelRgba8);
    }
}

TEST(PanoImageRotation, AngleZeroChangesNoPixelAndReportsNothing)
{
    PanoImage image(5, 3, kPixelRgba16);
    fillPattern(image);
    const Bytes before = pixelBytes(image, 4, 2);
    int reports = 0;
    EXPECT_TRUE(image.rotateBy(true, 0.0, [&](double) { ++reports; }));
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(pixelBytes(image, 4, 2), before);
    EXPECT_EQ(reports, 0);
}

TEST(PanoImageRotation, ProgressBeforeEveryFifthRow)
{
    PanoImage image(12, 7, kPixelRgba8);
    fillPattern(image);
    std::vector<double> reports;
    ASSERT_TRUE(image.rotateBy(false, 90 * kDegree, [&](double f) { reports.push_back(f); }));
    ASSERT_EQ(image.height, 12);
    EXPECT_EQ(reports, (std::vector<double>{0.0, 5.0 / 12, 10.0 / 12}));
}

TEST(PanoImageRotation, QuarterTurnIsClockwiseThroughPixelCorners)
{
    // Destination (j, i) samples the source at (i, H - j): positions are
    // pixel corners, so the turned picture's first column reads the row
    // below the source and stays empty. Nearest-neighbour sampling keeps the
    // bytes, so the mapping is exact.
    PanoImage image(4, 2, kPixelRgba8);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const double v[4] = {double(10 * y + x), 1, 2, 0};
            setPixel(image, x, y, v);
        }
    image.table.mode = Nearest;
    ASSERT_TRUE(image.rotateBy(false, 90 * kDegree, {}));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rgba8(image, 1, i), (Bytes{uint8_t(10 + i), 1, 2, 0})) << "row " << i;
        EXPECT_EQ(rgba8(image, 0, i), Bytes(4, 0xFF)) << "row " << i;
    }
    EXPECT_EQ(image.table.mode, Nearest) << "the image's own mode samples";
}

TEST(PanoImageRotation, UncoveredPixelsAreTheTypesEmptyPixel)
{
    uint8_t halfEmpty[8], floatEmpty[16];
    std::memcpy(halfEmpty, outOfRangePixelRGBAHalf[0], 8);
    std::memcpy(floatEmpty, outOfRangePixelRGBAFloat[0], 16);
    struct Case {
        const char* name;
        uint32_t type;
        Bytes empty;
    };
    const Case cases[] = {
        {"rgba8", kPixelRgba8, Bytes(4, 0xFF)},
        {"rgba16", kPixelRgba16, Bytes(8, 0xFF)},
        {"half", kPixelRgbaHalf, Bytes(halfEmpty, halfEmpty + 8)},
        {"float", kPixelRgbaFloat, Bytes(floatEmpty, floatEmpty + 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanoImage image(20, 10, c.type);
        const double grey[4] = {0.25, 0.25, 0.25, c.type == kPixelRgbaHalf || c.type == kPixelRgbaFloat ? 1.0 : 0.0};
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 20; ++x)
                setPixel(image, x, y, grey);
        ASSERT_TRUE(image.rotateBy(false, 45 * kDegree, {}));
        EXPECT_EQ(pixelBytes(image, 0, 0), c.empty) << "a corner outside the turned picture";
        EXPECT_NE(pixelBytes(image, image.width / 2, image.height / 2), c.empty) << "the centre is covered";
    }

    // A 1 x 1 image turned by 45 degrees has a degenerate frame (its left
    // edge has no length): nothing is sampled, and the result holds only the
    // empty pixel, never unset memory.
    PanoImage one(1, 1, kPixelRgba8);
    const double black[4] = {0, 0, 0, 0};
    setPixel(one, 0, 0, black);
    ASSERT_TRUE(one.rotateBy(false, 45 * kDegree, {}));
    ASSERT_EQ(one.width, 1);
    ASSERT_EQ(one.height, 1);
    EXPECT_EQ(rgba8(one, 0, 0), Bytes(4, 0xFF));
}

TEST(PanoImageRotation, RefusesWhatItCannotSample)
{
    PanoImage grey(6, 4, kPixelGray8);
    fillPattern(grey);
    const Bytes before = pixelBytes(grey, 5, 3);
    EXPECT_FALSE(grey.rotateBy(false, 10 * kDegree, {}));
    EXPECT_EQ(grey.width, 6);
    EXPECT_EQ(pixelBytes(grey, 5, 3), before);

    PanoImage image(6, 4, kPixelRgba8);
    EXPECT_FALSE(image.rotateBy(false, std::nan(""), {}));
    EXPECT_EQ(image.width, 6);
}

} // namespace
} // namespace vdr

namespace {

// The single-row state travels with a copy of the image; reset clears it
// except for the two flags the constructors set.
TEST(PanoImageSingleRowState, CopyCarriesItAndResetKeepsTheConstructionFlags)
{
    vdr::PanoImage image(2, 2, vdr::kPixelRgba8);
    EXPECT_EQ(image.image, &image);
    EXPECT_FALSE(image.toneTableValid);
    image.toneTableValid = true;
    image.useImageGain = true;
    image.toneTable[7] = 9;
    image.positionX = 11;
    image.positionY = -3;
    image.overlapWidth = 40;
    image.offsetY = 2;
    image.warped = image.overlapBlended = image.overlapFound = true;
    image.outline[2][1] = 5.5;
    image.savedOutline[3][0] = 1.5;
    image.cutLeft = 4;
    image.cutRight = 6;

    const vdr::PanoImage copy(image);
    EXPECT_EQ(copy.image, &copy);
    EXPECT_TRUE(copy.toneTableValid && copy.useImageGain && copy.warped && copy.overlapBlended && copy.overlapFound);
    EXPECT_EQ(copy.toneTable[7], 9);
    EXPECT_EQ(copy.positionX, 11);
    EXPECT_EQ(copy.positionY, -3);
    EXPECT_EQ(copy.overlapWidth, 40);
    EXPECT_EQ(copy.offsetY, 2);
    EXPECT_EQ(copy.outline[2][1], 5.5);
    EXPECT_EQ(copy.savedOutline[3][0], 1.5);
    EXPECT_EQ(copy.cutLeft, 4);
    EXPECT_EQ(copy.cutRight, 6);

    image.reset();
    EXPECT_EQ(image.image, &image);
    EXPECT_TRUE(image.toneTableValid);
    EXPECT_TRUE(image.useImageGain);
    EXPECT_EQ(image.toneTable[7], 0);
    EXPECT_EQ(image.positionX, 0);
    EXPECT_EQ(image.overlapWidth, 0);
    EXPECT_FALSE(image.warped || image.overlapBlended || image.overlapFound);
    EXPECT_EQ(image.outline[2][1], 0.0);
    EXPECT_EQ(image.savedOutline[3][0], 0.0);
    EXPECT_EQ(image.cutLeft + image.cutRight, 0);
}

} // namespace
