#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/JpegTileWriter.h"
#include "io/TiledExportTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/InstallationSecret.h"
#include "support/TestEnvironment.h"

namespace {

using korvane::test::decodeJpeg;
using korvane::test::DecodedJpeg;
using korvane::test::freshFolder;
using KvRenderer::StreamImage;
using vdr::PanoImage;

class JpegTileWriter : public korvane::test::StreamImageTestBase {};

constexpr auto writeStream8 = &vdr::writeJpegTile<StreamImage, vdr::kPixelRgba8>;

std::unique_ptr<StreamImage> rgba8(int w, int h)
{
    return korvane::test::makeStream(w, h, vdr::kPixelRgba8, korvane::test::smoothPattern);
}

int maxDifference(const DecodedJpeg& jpeg, const std::function<void(int, int, uint8_t*)>& expectedBgr)
{
    int worst = 0;
    for (int y = 0; y < jpeg.height; ++y)
        for (int x = 0; x < jpeg.width; ++x) {
            uint8_t e[4];
            expectedBgr(x, y, e);
            const uint8_t* p = jpeg.pixel(x, y);
            worst = std::max({worst, std::abs(p[0] - e[2]), std::abs(p[1] - e[1]), std::abs(p[2] - e[0])});
        }
    return worst;
}

TEST_F(JpegTileWriter, QualityWordPicksEncoderSettings)
{
    struct Case {
        uint32_t word;
        int quality;
        bool baseline;
    };
    const Case cases[] = {
        {0x10050, 83, false}, {0x00050, 80, true}, {0x20050, 80, true}, {0x10062, 100, false},
        {0x10064, 100, false}, {0, 1, true},       {150, 100, true},
    };
    const std::wstring folder = freshFolder(L"quality");
    auto image = rgba8(64, 48);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::wstring path = folder + L"/q.jpg";
        ASSERT_EQ(writeStream8(path, 64, 48, c.word, image.get(), 0, 0,
                                                                    &vdr::globalCMS(), true),
                  1);
        const DecodedJpeg jpeg = decodeJpeg(path);
        ASSERT_TRUE(jpeg.ok);
        EXPECT_EQ(jpeg.luma, korvane::test::expectedLumaTable(c.quality, c.baseline));
    }
}

TEST_F(JpegTileWriter, WritesJfifAt72DpiWithTheMarkAloneProgressiveOrBaseline)
{
    const std::wstring folder = freshFolder(L"jfif");
    auto image = rgba8(40, 30);
    for (bool progressive : {true, false}) {
        SCOPED_TRACE(progressive);
        const std::wstring path = folder + L"/t.jpg";
        ASSERT_EQ(writeStream8(path, 40, 30, 80, image.get(), 0, 0,
                                                                    &vdr::globalCMS(), progressive),
                  1);
        const DecodedJpeg jpeg = decodeJpeg(path);
        ASSERT_TRUE(jpeg.ok);
        EXPECT_TRUE(jpeg.jfif);
        EXPECT_EQ(jpeg.densityUnit, 1);
        EXPECT_EQ(jpeg.xDensity, 72);
        EXPECT_EQ(jpeg.yDensity, 72);
        // One marker of its own: the comment of the program's mark, which
        // proves the tile the program's; the same comment with another code
        // does not.
        EXPECT_EQ(jpeg.savedMarkers, std::vector<int>{0xFE});
        EXPECT_TRUE(vdr::platform::carriesOwnJpegMark(vdr::platform::toNativePath(path)));
        std::string bytes = korvane::test::fileBytes(path);
        const size_t code = bytes.find(" (code ");
        ASSERT_NE(code, std::string::npos);
        bytes[code + 7] = bytes[code + 7] == '0' ? '1' : '0';
        const std::string forged = vdr::platform::toNativePath(folder + L"/forged.jpg");
        std::ofstream(forged, std::ios::binary) << bytes;
        EXPECT_FALSE(vdr::platform::carriesOwnJpegMark(forged)) << "another installation's code";
        std::filesystem::remove(forged);
        EXPECT_EQ(jpeg.progressive, progressive);
        EXPECT_EQ(jpeg.multipleScans, progressive);
        EXPECT_EQ(korvane::test::entries(folder), std::vector<std::string>{"t.jpg"});
    }
}

TEST_F(JpegTileWriter, RegionStartsAtItsColumnAndRow)
{
    const std::wstring folder = freshFolder(L"region");
    auto image = rgba8(200, 120);
    const std::wstring path = folder + L"/r.jpg";
    ASSERT_EQ(writeStream8(path, 64, 40, 95, image.get(), 5, 70,
                                                                &vdr::globalCMS(), true),
              1);
    const DecodedJpeg jpeg = decodeJpeg(path);
    ASSERT_TRUE(jpeg.ok);
    ASSERT_EQ(jpeg.width, 64);
    ASSERT_EQ(jpeg.height, 40);
    EXPECT_LE(maxDifference(jpeg, [](int x, int y, uint8_t* p) { korvane::test::smoothPattern(x + 5, y + 70, p); }),
              4);
}

// Every member and its twin, on uniform images of each pixel type: the
// decoded colour is the 8-bit value the member's conversion gives.
TEST_F(JpegTileWriter, EveryMemberConvertsItsPixelType)
{
    const uint16_t halfValue = 0x3400;  // 0.25
    const float floatValue = 0.25f;
    struct Case {
        uint32_t type;
        std::function<void(int, int, uint8_t*)> fill;
    };
    const Case cases[] = {
        // Fully transparent: the colour bytes stay.
        {vdr::kPixelRgba8, [](int, int, uint8_t* p) { p[0] = 30, p[1] = 120, p[2] = 210, p[3] = 255; }},
        {vdr::kPixelRgba16,
         [](int, int, uint8_t* p) {
             const uint16_t v[4] = {0x12FF, 0x80FF, 0xC0FF, 0};
             std::memcpy(p, v, 8);
         }},
        {vdr::kPixelRgbaHalf,
         [&](int, int, uint8_t* p) {
             const uint16_t v[4] = {halfValue, halfValue, halfValue, 0x3C00};
             std::memcpy(p, v, 8);
         }},
        {vdr::kPixelRgbaFloat,
         [&](int, int, uint8_t* p) {
             const float v[4] = {floatValue, floatValue, floatValue, 1.0f};
             std::memcpy(p, v, 16);
         }},
    };
    const std::wstring folder = freshFolder(L"members");
    const vdr::InternalCMS* cms = &vdr::globalCMS();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto stream = korvane::test::makeStream(24, 16, c.type, c.fill);
        PanoImage pano(24, 16, c.type);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                c.fill(x, y, pano.getRow(y) + size_t(x) * size_t(pano.bytesPerPixel));
        uint8_t one[16];
        c.fill(0, 0, one);
        uint8_t expected[4];
        switch (c.type) {
        case vdr::kPixelRgba8:
            std::memcpy(expected, one, 4);
            break;
        case vdr::kPixelRgba16:
            vdr::pixelRgba16ToRgba8(one, expected);
            EXPECT_EQ(expected[0], 0x12);
            break;
        case vdr::kPixelRgbaHalf:
            vdr::InternalCMS::pixelHalfToRgba8(cms, one, expected);
            break;
        default:
            vdr::InternalCMS::pixelFloatToRgba8(cms, one, expected);
            break;
        }
        std::vector<std::pair<const char*, std::function<int(const std::wstring&, uint32_t)>>> writers;
        auto add = [&](const char* name, auto fn, auto* image) {
            writers.emplace_back(name, [fn, image, cms](const std::wstring& path, uint32_t q) {
                return fn(path, 24, 16, q, image, 0, 0, cms, true);
            });
        };
        switch (c.type) {
#define KORVANE_ADD_MEMBERS(T)                                                                            \
    case T:                                                                                               \
        add("pano", &vdr::writeJpegTile<PanoImage, T>, &pano);                                            \
        add("pano jpegli", &vdr::writeJpegTileJpegli<PanoImage, T>, &pano);                               \
        add("stream", &vdr::writeJpegTile<StreamImage, T>, stream.get());                                 \
        add("stream jpegli", &vdr::writeJpegTileJpegli<StreamImage, T>, stream.get());                    \
        break;
            KORVANE_ADD_MEMBERS(vdr::kPixelRgba8)
            KORVANE_ADD_MEMBERS(vdr::kPixelRgba16)
            KORVANE_ADD_MEMBERS(vdr::kPixelRgbaHalf)
            KORVANE_ADD_MEMBERS(vdr::kPixelRgbaFloat)
#undef KORVANE_ADD_MEMBERS
        }
        for (auto& [name, write] : writers) {
            SCOPED_TRACE(name);
            const std::wstring path = folder + L"/m.jpg";
            ASSERT_EQ(write(path, 95), 1);
            const DecodedJpeg jpeg = decodeJpeg(path);
            ASSERT_TRUE(jpeg.ok);
            EXPECT_LE(maxDifference(jpeg, [&](int, int, uint8_t* p) { std::memcpy(p, expected, 4); }), 2);
        }
    }
}

TEST_F(JpegTileWriter, UncreatableFileIsReportedOnceWhileAnotherWriterRuns)
{
    const std::wstring folder = freshFolder(L"uncreatable");
    auto image = rgba8(256, 256);
    const std::wstring bad = folder + L"/missing/x.jpg";
    int other = 0;
    testing::internal::CaptureStderr();
    std::thread second([&] {
        other = writeStream8(folder + L"/good.jpg", 256, 256, 80, image.get(),
                                                                   0, 0, &vdr::globalCMS(), true);
    });
    const int result = writeStream8(bad, 16, 16, 80, image.get(), 0, 0,
                                                                         &vdr::globalCMS(), true);
    second.join();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(err, "can't open " + vdr::platform::toNativePath(bad) + "\n");
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(decodeJpeg(folder + L"/good.jpg").ok);
}

TEST_F(JpegTileWriter, DeviceThatCannotBeReplacedAnswersZero)
{
    auto image = rgba8(32, 32);
    testing::internal::CaptureStderr();
    EXPECT_EQ(writeStream8(L"/dev/full", 32, 32, 80, image.get(), 0, 0,
                                                                &vdr::globalCMS(), true),
              0);
    testing::internal::GetCapturedStderr();
}

// A write that fails inside the library (a full disk) comes back as 0 with
// the process alive, and leaves neither the file nor its temporary behind.
class FailingWrites : public vdr::platform::FileSystem {
public:
    std::atomic<int> writes{0};
    int64_t write(int, const void*, size_t) override
    {
        ++writes;
        errno = ENOSPC;
        return -1;
    }
};

TEST_F(JpegTileWriter, FailedWriteLeavesNoFile)
{
    const std::wstring folder = freshFolder(L"fullDisk");
    auto image = rgba8(300, 200);
    FailingWrites layer;
    for (bool progressive : {true, false}) {
        int result = -1;
        testing::internal::CaptureStderr();
        {
            korvane::test::ScopedFileSystem scoped(&layer);
            result = writeStream8(folder + L"/full.jpg", 300, 200, 80,
                                                                       image.get(), 0, 0, &vdr::globalCMS(),
                                                                       progressive);
        }
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, 0);
        EXPECT_GT(layer.writes.load(), 0);
        EXPECT_TRUE(korvane::test::entries(folder).empty());
    }
}

} // namespace
