#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "color/InternalCMS.h"
#include "image/BaseImage.h"
#include "image/ImageScalingEntries.h"
#include "image/ImageScalingTestSupport.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "threading/ThreadPool.h"

namespace {

using korvane::test::channel;
using korvane::test::pixelAt;
using korvane::test::setPixel;
using vdr::tbaseImageData;

std::unique_ptr<tbaseImageData> opaque8(int32_t w, int32_t h, uint8_t value)
{
    auto image = std::make_unique<tbaseImageData>(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            setPixel<uint8_t>(*image, x, y, value, value, value, 0);
    return image;
}

// ---- Area-weighted downscale --------------------------------------------------------

struct AreaCase {
    const char* name;
    int32_t sw, sh, tw, th;
    std::vector<std::array<uint8_t, 4>> source; // row-major, B G R T
    std::vector<std::array<uint8_t, 4>> expected;
};

class AreaDownscale8 : public ::testing::TestWithParam<AreaCase> {};

TEST_P(AreaDownscale8, MatchesWorkedExample)
{
    const AreaCase& c = GetParam();
    tbaseImageData source(c.sw, c.sh, vdr::kPixelRgba8);
    tbaseImageData target(c.tw, c.th, vdr::kPixelRgba8);
    for (int32_t i = 0; i < c.sw * c.sh; ++i)
        std::memcpy(pixelAt(source, i % c.sw, i / c.sw), c.source[size_t(i)].data(), 4);
    ASSERT_TRUE(vdr::downscaleImageData(source, &target, nullptr));
    for (int32_t i = 0; i < c.tw * c.th; ++i) {
        const uint8_t* p = pixelAt(target, i % c.tw, i / c.tw);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(p[ch], c.expected[size_t(i)][size_t(ch)])
                << c.name << ": target pixel " << i << " channel " << ch;
    }
}

using P4 = std::array<uint8_t, 4>;
constexpr P4 g(uint8_t v, uint8_t t = 0) { return {v, v, v, t}; }
constexpr P4 kEmpty8{0, 0, 0, 255};

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, AreaDownscale8,
    ::testing::Values(
        AreaCase{"block mean", 2, 2, 1, 1, {g(10), g(20), g(30), g(41)}, {g(25)}},
        AreaCase{"3 to 2 across", 3, 1, 2, 1, {g(30), g(60), g(90)}, {g(40), g(80)}},
        AreaCase{"3 to 2 across, first empty", 3, 1, 2, 1, {kEmpty8, g(60), g(90)}, {kEmpty8, g(80)}},
        AreaCase{"3 to 2 across, middle empty", 3, 1, 2, 1, {g(30), kEmpty8, g(90)}, {g(30), g(90)}},
        AreaCase{"3 to 2 down", 1, 3, 1, 2, {g(30), g(60), g(90)}, {g(40), g(80)}},
        AreaCase{"two empty of four", 2, 2, 1, 1, {kEmpty8, g(20), kEmpty8, g(40)}, {kEmpty8}},
        AreaCase{"one empty of four", 2, 2, 1, 1, {kEmpty8, g(20), g(30), g(40)}, {g(30)}},
        AreaCase{"semi-transparent black counts in full", 2, 2, 1, 1,
                 {g(255), g(0, 128), g(0, 128), g(0, 128)}, {g(64, 96)}},
        AreaCase{"equal size keeps colour, rounds transparency", 4, 1, 4, 1,
                 {g(17, 0), g(99, 128), g(200, 254), kEmpty8}, {g(17, 0), g(99, 127), g(200, 253), kEmpty8}}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return "case" + std::to_string(info.index); });

TEST(AreaDownscale, FourByFourIntoTwoByTwoAveragesEachBlock)
{
    auto source = opaque8(4, 4, 0);
    const uint8_t block[4] = {10, 20, 30, 41};
    for (int k = 0; k < 4; ++k)
        setPixel<uint8_t>(*source, k % 2, k / 2, block[k], block[k], block[k], 0);
    tbaseImageData target(2, 2, vdr::kPixelRgba8);
    ASSERT_TRUE(vdr::downscaleImageData(*source, &target, nullptr));
    EXPECT_EQ(pixelAt(target, 0, 0)[0], 25);
    EXPECT_EQ(pixelAt(target, 0, 0)[3], 0);
    EXPECT_EQ(pixelAt(target, 1, 1)[0], 0);
}

TEST(AreaDownscale, SixteenBitTransparencyRoundsOnItsOwnScale)
{
    tbaseImageData source(3, 1, vdr::kPixelRgba16);
    tbaseImageData target(3, 1, vdr::kPixelRgba16);
    setPixel<uint16_t>(source, 0, 0, 1000, 2000, 3000, 32641);
    setPixel<uint16_t>(source, 1, 0, 5, 6, 7, 65279);
    setPixel<uint16_t>(source, 2, 0, 5, 6, 7, 65280);
    ASSERT_TRUE(vdr::downscaleImageData(source, &target, nullptr));
    EXPECT_EQ(channel<uint16_t>(target, 0, 0, 0), 1000);
    EXPECT_EQ(channel<uint16_t>(target, 0, 0, 3), 32640);
    // 65279 is the least opaque value that still counts (it comes back one
    // lower), 65280 is empty.
    EXPECT_EQ(channel<uint16_t>(target, 1, 0, 3), 65278);
    EXPECT_EQ(channel<uint16_t>(target, 2, 0, 0), 0);
    EXPECT_EQ(channel<uint16_t>(target, 2, 0, 3), 65535);
}

TEST(AreaDownscale, NanOpacityIsLeftOutLikeAnEmptyPixel)
{
    tbaseImageData source(2, 2, vdr::kPixelRgbaFloat);
    tbaseImageData target(1, 1, vdr::kPixelRgbaFloat);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    setPixel<float>(source, 0, 0, 100.0f, 100.0f, 100.0f, nan);
    setPixel<float>(source, 1, 0, 0.2f, 0.2f, 0.2f, 1.0f);
    setPixel<float>(source, 0, 1, 0.4f, 0.4f, 0.4f, 1.0f);
    setPixel<float>(source, 1, 1, 0.6f, 0.6f, 0.6f, 0.5f);
    ASSERT_TRUE(vdr::downscaleImageData(source, &target, nullptr));
    EXPECT_NEAR(channel<float>(target, 0, 0, 0), 0.4f, 1e-6);
    EXPECT_NEAR(channel<float>(target, 0, 0, 3), 2.5f / 3.0f, 1e-6);
}

TEST(AreaDownscale, FloatValuesAreAveragedWithoutClamping)
{
    tbaseImageData source(2, 1, vdr::kPixelRgbaFloat);
    tbaseImageData target(1, 1, vdr::kPixelRgbaFloat);
    setPixel<float>(source, 0, 0, 3.0f, -1.0f, 0.5f, 1.0f);
    setPixel<float>(source, 1, 0, 5.0f, -3.0f, 0.5f, 1.0f);
    ASSERT_TRUE(vdr::downscaleImageData(source, &target, nullptr));
    EXPECT_FLOAT_EQ(channel<float>(target, 0, 0, 0), 4.0f);
    EXPECT_FLOAT_EQ(channel<float>(target, 0, 0, 1), -2.0f);
}

TEST(AreaDownscale, FullRange8192TargetTakesSixteenBitValues)
{
    auto source = opaque8(2, 2, 255);
    setPixel<uint8_t>(*source, 1, 1, 128, 128, 128, 0);
    tbaseImageData target(2, 2, vdr::kPixelRgba15);
    ASSERT_TRUE(vdr::downscaleImageData(*source, &target, nullptr));
    EXPECT_EQ(channel<uint16_t>(target, 0, 0, 0), 65535);
    EXPECT_EQ(channel<uint16_t>(target, 1, 1, 0), 32896);
    EXPECT_EQ(channel<uint16_t>(target, 1, 1, 3), 0);
}

TEST(AreaDownscale, SameResultForOneAndEightChunks)
{
    tbaseImageData source(2003, 41, vdr::kPixelRgba8);
    korvane::test::fillPattern(source, 7);
    tbaseImageData one(1001, 17, vdr::kPixelRgba8);
    tbaseImageData eight(1001, 17, vdr::kPixelRgba8);
    vdr::scaling::testing::setDownscaleTaskCount(1);
    ASSERT_TRUE(vdr::downscaleImageData(source, &one, nullptr));
    vdr::scaling::testing::setDownscaleTaskCount(8);
    ASSERT_TRUE(vdr::downscaleImageData(source, &eight, nullptr));
    vdr::scaling::testing::setDownscaleTaskCount(0);
    EXPECT_EQ(korvane::test::firstDifference(one, eight), "");
}

TEST(AreaDownscale, RefusesATargetLargerInEitherDirection)
{
    auto source = opaque8(200, 100, 9);
    auto target = opaque8(150, 120, 77);
    bool called = false;
    EXPECT_FALSE(vdr::downscaleImageData(*source, target.get(), [&](double) { called = true; }));
    EXPECT_EQ(pixelAt(*target, 0, 0)[0], 77);
    EXPECT_FALSE(called);
}

TEST(AreaDownscale, GreyTypesAreRefused)
{
    auto source = opaque8(4, 4, 9);
    tbaseImageData grey(2, 2, vdr::kPixelGray8);
    std::memset(grey.getRow(0), 3, 2);
    EXPECT_FALSE(vdr::downscaleImageData(*source, &grey, nullptr));
    EXPECT_EQ(grey.getRow(0)[0], 3);
}

TEST(AreaDownscale, ProgressIsAFractionSeenOnlyOnTheControllingThread)
{
    tbaseImageData source(1000, 1000, vdr::kPixelRgba8);
    korvane::test::fillPattern(source, 3);
    tbaseImageData target(999, 999, vdr::kPixelRgba8);
    std::vector<double> seen;
    const std::thread::id self = std::this_thread::get_id();
    bool foreign = false;
    ASSERT_TRUE(vdr::downscaleImageData(source, &target, [&](double f) {
        if (std::this_thread::get_id() != self)
            foreign = true;
        seen.push_back(f);
    }));
    EXPECT_FALSE(foreign);
    for (double f : seen) {
        EXPECT_GE(f, 0.0);
        EXPECT_LE(f, 1.0);
    }
}

// ---- Stream sources and targets ------------------------------------------------------------

class StreamScaling : public korvane::test::StreamImageTestBase {};

TEST_F(StreamScaling, StreamIntoMemoryDownscaleMatchesTheInMemoryOne)
{
    tbaseImageData source(300, 200, vdr::kPixelRgba8);
    korvane::test::fillPattern(source, 11);
    auto stream = korvane::test::streamCopy(source);
    tbaseImageData fromMemory(150, 99, vdr::kPixelRgbaHalf);
    tbaseImageData fromStream(150, 99, vdr::kPixelRgbaHalf);
    ASSERT_TRUE(vdr::downscaleImageData(source, &fromMemory, nullptr));
    ASSERT_TRUE(vdr::tImageScale::downscaleStreamToImageData(stream.get(), &fromStream, nullptr, nullptr));
    EXPECT_EQ(korvane::test::firstDifference(fromMemory, fromStream), "");
}

TEST_F(StreamScaling, StreamToStreamDownscaleMatchesTheInMemoryOne)
{
    korvane::test::ScopedBlockLimit blocks(4096);
    tbaseImageData source(260, 130, vdr::kPixelRgba16);
    korvane::test::fillPattern(source, 5);
    auto stream = korvane::test::streamCopy(source);
    KvRenderer::StreamImage target(129, 64, vdr::kPixelRgba8, false, 0);
    tbaseImageData expected(129, 64, vdr::kPixelRgba8);
    ASSERT_TRUE(vdr::downscaleImageData(source, &expected, nullptr));
    ASSERT_TRUE(vdr::tImageScale::scaleStreamToStream(stream.get(), &target, vdr::CubicNormal, vdr::globalCMS(),
                                                  nullptr, false, nullptr));
    auto got = korvane::test::memoryCopy(target);
    EXPECT_EQ(korvane::test::firstDifference(expected, *got), "");
}

TEST_F(StreamScaling, TileExportReducesAPanoImageIntoAStreamImage)
{
    korvane::test::ScopedBlockLimit blocks(2048);
    vdr::PanoImage source(300, 40, vdr::kPixelRgbaFloat);
    korvane::test::fillPattern(source, 13);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 300; ++x)
            korvane::test::setPixel<float>(source, x, y, float(x) / 300.0f, float(y) / 40.0f, 0.5f,
                                           (x + y) % 5 == 0 ? 0.0f : 1.0f);
    tbaseImageData expected(300, 20, vdr::kPixelRgba16);
    ASSERT_TRUE(vdr::downscaleImageData(source, &expected, nullptr));
    KvRenderer::StreamImage target(300, 20, vdr::kPixelRgba16, false, 0);
    vdr::scaling::testing::setDownscaleTaskCount(8); // chunks of 128, 128 and 44 columns
    const bool ok = vdr::scaling::downscalePanoToStream(&source, &target, vdr::globalCMS(), nullptr, nullptr);
    vdr::scaling::testing::setDownscaleTaskCount(0);
    ASSERT_TRUE(ok);
    auto got = korvane::test::memoryCopy(target);
    EXPECT_EQ(korvane::test::firstDifference(expected, *got), "");

    KvRenderer::StreamImage taller(300, 41, vdr::kPixelRgba16, false, 0);
    EXPECT_FALSE(vdr::scaling::downscalePanoToStream(&source, &taller, vdr::globalCMS(), nullptr, nullptr));
}

TEST_F(StreamScaling, RescaleSamplesCornerAlignedPositions)
{
    tbaseImageData source(3, 1, vdr::kPixelRgba8);
    setPixel<uint8_t>(source, 0, 0, 0, 0, 0, 0);
    setPixel<uint8_t>(source, 1, 0, 100, 100, 100, 0);
    setPixel<uint8_t>(source, 2, 0, 200, 200, 200, 0);
    auto stream = korvane::test::streamCopy(source);
    stream->table.mode = vdr::Lanczos3;
    tbaseImageData target(5, 1, vdr::kPixelRgba8);
    vdr::tImageScale::scaleStreamToImageData(stream.get(), &target, nullptr);
    const uint8_t expected[5] = {0, 50, 100, 150, 200};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(pixelAt(target, x, 0)[0], expected[x]) << "column " << x;
    EXPECT_EQ(stream->table.mode, vdr::Bilinear);
}

TEST_F(StreamScaling, RescaleConvertsBetweenTheIntegerTypes)
{
    tbaseImageData source(3, 1, vdr::kPixelRgba8);
    const uint8_t values[3] = {0, 128, 255};
    for (int x = 0; x < 3; ++x)
        setPixel<uint8_t>(source, x, 0, values[x], values[x], values[x], values[x]);
    auto stream = korvane::test::streamCopy(source);
    tbaseImageData wide(3, 1, vdr::kPixelRgba16);
    vdr::tImageScale::scaleStreamToImageData(stream.get(), &wide, nullptr);
    const uint16_t expected[3] = {0, 32896, 65535};
    for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(channel<uint16_t>(wide, x, 0, c), expected[x]) << "column " << x << " channel " << c;

    tbaseImageData source16(3, 1, vdr::kPixelRgba16);
    setPixel<uint16_t>(source16, 0, 0, 65535, 65535, 65535, 65535);
    setPixel<uint16_t>(source16, 1, 0, 65280, 65280, 65280, 65280);
    setPixel<uint16_t>(source16, 2, 0, 255, 255, 255, 255);
    auto stream16 = korvane::test::streamCopy(source16);
    tbaseImageData narrow(3, 1, vdr::kPixelRgba8);
    vdr::tImageScale::scaleStreamToImageData(stream16.get(), &narrow, nullptr);
    EXPECT_EQ(pixelAt(narrow, 0, 0)[0], 255);
    EXPECT_EQ(pixelAt(narrow, 1, 0)[0], 255);
    EXPECT_EQ(pixelAt(narrow, 2, 0)[0], 0);
}

TEST_F(StreamScaling, RescaleLeavesAGreyTargetUntouched)
{
    auto source = opaque8(4, 4, 9);
    auto stream = korvane::test::streamCopy(*source);
    tbaseImageData grey(4, 4, vdr::kPixelGray8);
    for (int32_t y = 0; y < 4; ++y)
        std::memset(grey.getRow(y), 3, 4);
    vdr::tImageScale::scaleStreamToImageData(stream.get(), &grey, nullptr);
    EXPECT_EQ(grey.getRow(3)[3], 3);
}

TEST_F(StreamScaling, StreamScaleWithoutKernelsOrClassesReportsFailure)
{
    auto source = opaque8(4, 4, 9);
    auto stream = korvane::test::streamCopy(*source);
    KvRenderer::StreamImage target(8, 8, vdr::kPixelRgba8, false, 0);
    // Mode 13 selects no kernels, and a fresh table has none to fall back on.
    EXPECT_FALSE(vdr::tImageScale::scaleStreamToStream(stream.get(), &target, static_cast<vdr::tInterpolationMode>(13),
                                                   vdr::globalCMS(), nullptr, true, nullptr));
    KvRenderer::StreamImage grey(8, 8, vdr::kPixelGray8, false, 0);
    EXPECT_FALSE(vdr::tImageScale::scaleStreamToStream(stream.get(), &grey, vdr::Bilinear, vdr::globalCMS(), nullptr,
                                                   true, nullptr));
}

TEST_F(StreamScaling, StreamResizeCopyTakesTheSourceSizeAndRows)
{
    tbaseImageData source(300, 200, vdr::kPixelRgba8);
    korvane::test::fillPattern(source, 21);
    auto stream = korvane::test::streamCopy(source);
    KvRenderer::StreamImage target(200, 300, vdr::kPixelRgba8, false, 0);
    KvRenderer::StreamImage* identity = &target;
    vdr::tImageScale::resizeCopy<KvRenderer::StreamImage>(stream.get(), &target);
    EXPECT_EQ(identity, &target);
    auto got = korvane::test::memoryCopy(target);
    EXPECT_EQ(korvane::test::firstDifference(source, *got), "");
}

TEST(ResizeCopy, WithoutMemoryForTheNewSizeTheTargetHasNoStorage)
{
    auto source = opaque8(30, 20, 1);
    auto target = opaque8(10, 10, 2);
    {
        vdr::testing::ScopedStorageAllocationFailure failure(1);
        EXPECT_THROW(vdr::tImageScale::resizeCopy<tbaseImageData>(source.get(), target.get()), std::bad_alloc);
    }
    EXPECT_FALSE(target->hasStorage());
    vdr::tImageScale::resizeCopy<tbaseImageData>(source.get(), target.get());
    EXPECT_EQ(korvane::test::firstDifference(*source, *target), "");
}

// ---- Resize and crop through a temporary bitmap ------------------------------------------------

std::wstring tempPath(const wchar_t* stem)
{
    return vdr::platform::userTempFolder() + stem + std::to_wstring(vdr::platform::processId());
}

bool fileExists(const std::wstring& path)
{
    const int fd = vdr::platform::fileSystem().openRead(path);
    if (fd < 0)
        return false;
    vdr::platform::fileSystem().close(fd);
    return true;
}

// A file layer whose reads of the temporary bitmap fail.
class FailingReads : public vdr::platform::FileSystem {
public:
    int openRead(const std::wstring&) override { return -1; }
};

TEST(ResizeImage, SameSizeSucceedsWithoutAFile)
{
    auto image = opaque8(8, 6, 40);
    image->table.setImageMode(vdr::Bilinear);
    const std::wstring path = tempPath(L"scaling-test-same");
    EXPECT_TRUE(vdr::resizeImage(*image, 8, 6, path, nullptr));
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(vdr::resizeImage(*image, 0, 6, path, nullptr));
}

TEST(ResizeImage, HalfSizePicksEverySecondPixelStartingWithTheSecond)
{
    tbaseImageData image(8, 6, vdr::kPixelRgba8);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
            setPixel<uint8_t>(image, x, y, uint8_t(x * 10), uint8_t(y * 10), 7, 0);
    image.table.setImageMode(vdr::Bilinear);
    const std::wstring path = tempPath(L"scaling-test-half");
    std::vector<double> progress;
    ASSERT_TRUE(vdr::resizeImage(image, 4, 3, path, [&](double f) { progress.push_back(f); }));
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 3);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 4; ++j) {
            EXPECT_EQ(pixelAt(image, j, i)[0], (2 * j + 1) * 10) << j << "," << i;
            EXPECT_EQ(pixelAt(image, j, i)[1], (2 * i + 1) * 10) << j << "," << i;
        }
    EXPECT_EQ(progress, std::vector<double>{0.0});
    EXPECT_FALSE(fileExists(path));
}

TEST(ResizeImage, AStaleTempFileDoesNotStopIt)
{
    const std::wstring path = tempPath(L"scaling-test-stale");
    const int fd = vdr::platform::fileSystem().createTruncate(path);
    ASSERT_GE(fd, 0);
    vdr::platform::writeFully(fd, "old", 3);
    vdr::platform::fileSystem().close(fd);
    auto image = opaque8(8, 6, 40);
    image->table.setImageMode(vdr::Bilinear);
    EXPECT_TRUE(vdr::resizeImage(*image, 16, 12, path, nullptr));
    EXPECT_EQ(pixelAt(*image, 14, 10)[0], 40);
    EXPECT_FALSE(fileExists(path));
}

TEST(ResizeImage, FailingReadBackLeavesEmptyPixelsAndNoFile)
{
    auto image = opaque8(8, 6, 40);
    image->table.setImageMode(vdr::Bilinear);
    const std::wstring path = tempPath(L"scaling-test-fail");
    FailingReads failing;
    {
        korvane::test::ScopedFileSystem layer(&failing);
        EXPECT_FALSE(vdr::resizeImage(*image, 5, 3, path, nullptr));
    }
    ASSERT_EQ(image->width, 5);
    ASSERT_EQ(image->height, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(pixelAt(*image, x, y)[0], 0);
            EXPECT_EQ(pixelAt(*image, x, y)[3], 255);
        }
    EXPECT_FALSE(fileExists(path));
}

TEST(ResizeImage, WithoutMemoryForTheNewSizeNoStorageAndNoFileRemain)
{
    auto image = opaque8(8, 6, 40);
    image->table.setImageMode(vdr::Bilinear);
    const std::wstring path = tempPath(L"scaling-test-nomem");
    {
        // The first storage allocation is that of the new size: the row
        // buffers of the resize are not image storage.
        vdr::testing::ScopedStorageAllocationFailure failure(1);
        EXPECT_THROW(vdr::resizeImage(*image, 4, 3, path, nullptr), std::bad_alloc);
    }
    EXPECT_FALSE(image->hasStorage());
    EXPECT_FALSE(fileExists(path));
}

TEST(ResizeImage, TypesWithoutKernelsAreRefusedUnchanged)
{
    tbaseImageData grey(4, 4, vdr::kPixelGray8);
    EXPECT_FALSE(vdr::resizeImage(grey, 2, 2, tempPath(L"scaling-test-grey"), nullptr));
    EXPECT_EQ(grey.width, 4);
    auto fresh = opaque8(4, 4, 1); // table never filled
    EXPECT_FALSE(vdr::resizeImage(*fresh, 2, 2, tempPath(L"scaling-test-fresh"), nullptr));
    EXPECT_EQ(fresh->width, 4);
}

TEST(CropImage, AxisAlignedQuadCopiesTheRectangle)
{
    tbaseImageData image(10, 8, vdr::kPixelRgba16);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 10; ++x)
            setPixel<uint16_t>(image, x, y, uint16_t(x * 1000), uint16_t(y * 1000), 5, 0);
    image.table.setImageMode(vdr::Lanczos3);
    vdr::tCropQuad quad{4, 3, 2, 1, 6, 1, 2, 4, 6, 4};
    const std::wstring path = tempPath(L"scaling-test-crop");
    ASSERT_TRUE(vdr::cropImageToFile(image, quad, path, nullptr));
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(channel<uint16_t>(image, x, y, 0), (2 + x) * 1000) << x << "," << y;
            EXPECT_EQ(channel<uint16_t>(image, x, y, 1), (1 + y) * 1000) << x << "," << y;
        }
    EXPECT_EQ(image.table.mode, vdr::Bilinear);
    EXPECT_FALSE(fileExists(path));
}

TEST(CropImage, OutsideTheImageGivesTheOutOfRangePixelAndProgressMovesInHundredths)
{
    auto image = opaque8(10, 10, 3);
    vdr::tCropQuad quad{3, 7, -40, -40, -37, -40, -40, -33, -37, -33};
    std::vector<double> progress;
    ASSERT_TRUE(vdr::cropImageToFile(*image, quad, tempPath(L"scaling-test-out"),
                                     [&](double f) { progress.push_back(f); }));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(pixelAt(*image, 1, 3)[c], 255);
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_DOUBLE_EQ(progress[0], 0.0);
    EXPECT_DOUBLE_EQ(progress[1], 71 * 0.01);
}

TEST(CropImage, StaleFileAndFailingReadBack)
{
    const std::wstring path = tempPath(L"scaling-test-crop-stale");
    const int fd = vdr::platform::fileSystem().createTruncate(path);
    ASSERT_GE(fd, 0);
    vdr::platform::fileSystem().close(fd);
    auto image = opaque8(10, 10, 3);
    vdr::tCropQuad quad{4, 4, 0, 0, 4, 0, 0, 4, 4, 4};
    EXPECT_TRUE(vdr::cropImageToFile(*image, quad, path, nullptr));
    EXPECT_EQ(pixelAt(*image, 3, 3)[0], 3);

    FailingReads failing;
    {
        korvane::test::ScopedFileSystem layer(&failing);
        vdr::tCropQuad half{2, 2, 0, 0, 2, 0, 0, 2, 2, 2};
        EXPECT_FALSE(vdr::cropImageToFile(*image, half, path, nullptr));
    }
    ASSERT_EQ(image->width, 2);
    EXPECT_EQ(pixelAt(*image, 1, 1)[3], 255);
    EXPECT_EQ(pixelAt(*image, 1, 1)[0], 0);
    EXPECT_FALSE(fileExists(path));
}

} // namespace
