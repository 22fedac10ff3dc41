#include <gtest/gtest.h>

#include <lcms2.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "color/ColorManagement.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/BmpJpegAccess.h"
#include "io/BmpReader.h"
#include "io/BmpWriter.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "support/JpegTestFile.h"

namespace {

using korvane::test::writeBytes;
using vdr::PanoImage;

std::wstring tempPath(const std::wstring& name)
{
    return vdr::platform::userTempFolder() + L"bmpjpeg-" + std::to_wstring(vdr::platform::processId()) + L"-" + name;
}

std::vector<uint8_t> readAll(const std::wstring& path)
{
    std::vector<uint8_t> bytes;
    const int fd = vdr::platform::fileSystem().openRead(path);
    uint8_t buffer[65536];
    for (int64_t n; fd >= 0 && (n = vdr::platform::fileSystem().read(fd, buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    if (fd >= 0)
        vdr::platform::fileSystem().close(fd);
    return bytes;
}

void put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A BMP file made in code: headers, palette, then the given pixel data.
std::vector<uint8_t> makeBmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                             const std::vector<uint32_t>& palette, const std::vector<uint8_t>& data,
                             uint16_t floatFlag = 0)
{
    std::vector<uint8_t> b(54 + 4 * palette.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    put16(b, 6, floatFlag);
    put32(b, 10, uint32_t(54 + 4 * palette.size()));
    put32(b, 14, 40);
    put32(b, 18, uint32_t(width));
    put32(b, 22, uint32_t(height));
    put16(b, 26, 1);
    put16(b, 28, bits);
    put32(b, 30, compression);
    for (size_t i = 0; i < palette.size(); ++i)
        put32(b, 54 + 4 * i, palette[i]);
    b.insert(b.end(), data.begin(), data.end());
    put32(b, 2, uint32_t(b.size()));
    return b;
}

// Reads a file made in code through the paletted reader.
bool readMade(PanoImage& image, const std::vector<uint8_t>& file, const wchar_t* name)
{
    const std::wstring path = tempPath(name);
    EXPECT_TRUE(writeBytes(path, file));
    const bool ok = vdr::readBmpOrJpeg(image, path, nullptr);
    vdr::platform::fileSystem().remove(path);
    return ok;
}

uint32_t pixel32(const vdr::tbaseImageData& image, int x, int y)
{
    uint32_t v;
    std::memcpy(&v, image.getRow(y) + 4 * x, 4);
    return v;
}

// B, G, R in the low three bytes, opaque fourth byte 0.
constexpr uint32_t bgr(uint8_t b, uint8_t g, uint8_t r) { return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16; }

// ---- BMP writing and reading back ---------------------------------------------

TEST(BmpRoundTrip, EveryWrittenDepthReadsBack)
{
    struct Case {
        uint32_t type;
        bool four;
        uint16_t bits;
        uint16_t floatFlag;
    };
    const Case cases[] = {
        {vdr::kPixelRgba8, false, 24, 0},      {vdr::kPixelRgba8, true, 32, 0},
        {vdr::kPixelRgba16, false, 48, 0},     {vdr::kPixelRgba16, true, 64, 0},
        {vdr::kPixelRgbaHalf, true, 64, 1},    {vdr::kPixelRgbaFloat, true, 128, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        vdr::tbaseImageData image(5, 3, c.type);
        for (int y = 0; y < 3; ++y)
            for (int i = 0; i < 5 * image.bytesPerPixel; ++i)
                image.getRow(y)[i] = uint8_t(y * 50 + i + 1);
        const std::wstring path = tempPath(L"roundtrip.bmp");
        ASSERT_TRUE(vdr::saveBmp(image, path, c.four));
        const std::vector<uint8_t> file = readAll(path);
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(file[28], c.bits);
        EXPECT_EQ(file[6], c.floatFlag);
        EXPECT_EQ(file[26], 1); // planes

        vdr::tbaseImageData back(5, 3, c.type);
        ASSERT_TRUE(vdr::readBmp(back, path));
        const int channelBytes = image.bytesPerPixel / 4;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint8_t* a = image.getRow(y) + x * image.bytesPerPixel;
                const uint8_t* b = back.getRow(y) + x * image.bytesPerPixel;
                EXPECT_EQ(std::memcmp(a, b, size_t(3 * channelBytes)), 0) << x << "," << y;
                const std::vector<uint8_t> zero(size_t(channelBytes), 0);
                EXPECT_EQ(std::memcmp(b + 3 * channelBytes, c.four ? a + 3 * channelBytes : zero.data(),
                                      size_t(channelBytes)),
                          0);
            }
        vdr::platform::fileSystem().remove(path);
    }
}

TEST(BmpRoundTrip, NinetySixBitsIsWrittenButNotRead)
{
    vdr::tbaseImageData image(2, 2, vdr::kPixelRgbaFloat);
    std::memset(image.getRow(0), 0, 32);
    std::memset(image.getRow(1), 0, 32);
    const std::wstring path = tempPath(L"float3.bmp");
    ASSERT_TRUE(vdr::saveBmp(image, path, false));
    const std::vector<uint8_t> file = readAll(path);
    EXPECT_EQ(file[28], 96);
    EXPECT_EQ(file[6], 1);
    EXPECT_FALSE(vdr::readBmp(image, path));
    vdr::platform::fileSystem().remove(path);
}

TEST(BmpRoundTrip, PaddedRowSizes)
{
    struct Case {
        uint32_t type;
        int width;
        size_t rowBytes;
    };
    for (const Case& c : {Case{vdr::kPixelRgba8, 5, 16}, Case{vdr::kPixelRgba16, 3, 24}}) {
        vdr::tbaseImageData image(c.width, 2, c.type);
        std::memset(image.getRow(0), 1, size_t(c.width * image.bytesPerPixel));
        std::memset(image.getRow(1), 1, size_t(c.width * image.bytesPerPixel));
        const std::wstring path = tempPath(L"rows.bmp");
        ASSERT_TRUE(vdr::saveBmp(image, path, false));
        EXPECT_EQ(readAll(path).size(), 54 + 2 * c.rowBytes) << c.width;
        vdr::platform::fileSystem().remove(path);
    }
}

TEST(BmpWriter, UnknownDepthFailsAndLeavesNoFile)
{
    vdr::tbaseImageData grey(4, 2, vdr::kPixelGray8);
    const std::wstring path = tempPath(L"grey.bmp");
    ASSERT_TRUE(writeBytes(path, {1, 2, 3}));
    EXPECT_FALSE(vdr::saveBmp(grey, path, true));
    EXPECT_LT(vdr::platform::fileSystem().openRead(path), 0);
}

// ---- BMP reading of foreign files ----------------------------------------------

TEST(BmpReader, PalettedAnd555Depths)
{
    const std::vector<uint32_t> palette = {bgr(0, 0, 0), bgr(10, 20, 30), bgr(40, 50, 60), bgr(70, 80, 90)};
    struct Case {
        const char* name;
        uint16_t bits;
        std::vector<uint8_t> rows; // bottom row first, padded to 4 bytes
        std::vector<uint32_t> bottom, top;
    };
    const Case cases[] = {
        {"1 bit", 1, {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0},
         {palette[1], palette[0], palette[1]}, {palette[0], palette[1], palette[0]}},
        {"4 bits", 4, {0x12, 0x30, 0, 0, 0x33, 0x10, 0, 0},
         {palette[1], palette[2], palette[3]}, {palette[3], palette[3], palette[1]}},
        {"8 bits", 8, {3, 2, 1, 0, 0, 1, 2, 0},
         {palette[3], palette[2], palette[1]}, {palette[0], palette[1], palette[2]}},
        // 0x7C00 is pure red in 5-5-5: R = 31 << 3 = 248.
        {"16 bits", 16, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {bgr(0, 0, 248), bgr(0, 248, 0), bgr(248, 0, 0)}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanoImage image(3, 2, vdr::kPixelRgba8);
        const auto file = makeBmp(3, 2, c.bits, 0, c.bits <= 8 ? palette : std::vector<uint32_t>{}, c.rows);
        ASSERT_TRUE(readMade(image, file, L"paletted.bmp"));
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(pixel32(image, x, 1), c.bottom[size_t(x)]) << x;
            EXPECT_EQ(pixel32(image, x, 0), c.top[size_t(x)]) << x;
        }
    }
}

TEST(BmpReader, RunLengthStreams)
{
    const std::vector<uint32_t> palette = [] {
        std::vector<uint32_t> p(16);
        for (uint32_t i = 0; i < 16; ++i)
            p[i] = bgr(uint8_t(i), uint8_t(i * 2), uint8_t(i * 3));
        return p;
    }();
    struct Case {
        const char* name;
        uint16_t bits;
        uint32_t compression;
        std::vector<uint8_t> stream;
        bool ok;
        // Indices of the bottom row (file row 0) and the top row, 4 wide.
        std::vector<uint32_t> bottom, top;
    };
    const Case cases[] = {
        {"three of five, end of line, end of bitmap", 8, 1, {3, 5, 0, 0, 0, 1}, true, {5, 5, 5, 0}, {0, 0, 0, 0}},
        {"end of bitmap with rows left", 8, 1, {2, 7, 0, 1}, true, {7, 7, 0, 0}, {0, 0, 0, 0}},
        {"absolute run and delta", 8, 1, {0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 1, 9, 0, 1}, true, {1, 2, 3, 0}, {0, 9, 0, 0}},
        {"last row filled without marker", 8, 1, {4, 1, 0, 0, 4, 2}, true, {1, 1, 1, 1}, {2, 2, 2, 2}},
        {"truncated", 8, 1, {4, 1, 0, 0, 2}, false, {}, {}},
        {"ends before the last row", 8, 1, {4, 1, 0, 0}, false, {}, {}},
        {"RLE4 alternating halves", 4, 2, {4, 0x3A, 0, 0, 0, 3, 0x12, 0x30, 0, 1}, true, {3, 10, 3, 10}, {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanoImage image(4, 2, vdr::kPixelRgba8);
        std::memset(image.getRow(0), 0xEE, 16);
        std::memset(image.getRow(1), 0xEE, 16);
        const auto file = makeBmp(4, 2, c.bits, c.compression, palette, c.stream);
        ASSERT_EQ(readMade(image, file, L"rle.bmp"), c.ok);
        if (!c.ok)
            continue;
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pixel32(image, x, 1), palette[c.bottom[size_t(x)]]) << x;
            EXPECT_EQ(pixel32(image, x, 0), palette[c.top[size_t(x)]]) << x;
        }
    }
}

TEST(BmpReader, RefusesBadHeadersAndMisfits)
{
    const std::vector<uint8_t> rows24(2 * 8, 0); // 2 x 2 pixels, 24 bits, rows of 8 bytes
    const auto good = makeBmp(2, 2, 24, 0, {}, rows24);
    {
        PanoImage image(2, 2, vdr::kPixelRgba8);
        ASSERT_TRUE(readMade(image, good, L"good.bmp"));
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int32_t width, height;
        uint32_t type;
    };
    std::vector<Case> cases;
    auto lowOffset = good;
    put32(lowOffset, 10, 50);
    cases.push_back({"data offset below 54", lowOffset, 2, 2, vdr::kPixelRgba8});
    auto bigPalette = makeBmp(2, 2, 8, 0, std::vector<uint32_t>(257, 0), std::vector<uint8_t>(8, 0));
    cases.push_back({"more than 256 palette entries", bigPalette, 2, 2, vdr::kPixelRgba8});
    cases.push_back({"width misfit", good, 3, 2, vdr::kPixelRgba8});
    cases.push_back({"height misfit", good, 2, 3, vdr::kPixelRgba8});
    cases.push_back({"depth misfit", good, 2, 2, vdr::kPixelRgba16});
    auto flagged = good;
    put16(flagged, 6, 1);
    cases.push_back({"float flag on an integer target", flagged, 2, 2, vdr::kPixelRgba8});
    const auto halfFile = makeBmp(2, 2, 64, 0, {}, std::vector<uint8_t>(32, 0), 0);
    cases.push_back({"half target without the flag", halfFile, 2, 2, vdr::kPixelRgbaHalf});
    cases.push_back({"rows end early", std::vector<uint8_t>(good.begin(), good.end() - 3), 2, 2, vdr::kPixelRgba8});
    auto twoBits = makeBmp(2, 2, 2, 0, {0, 0, 0, 0}, std::vector<uint8_t>(8, 0));
    cases.push_back({"depth without layout", twoBits, 2, 2, vdr::kPixelRgba8});
    auto planes = good;
    put16(planes, 26, 2);
    cases.push_back({"two planes", planes, 2, 2, vdr::kPixelRgba8});
    for (const Case& c : cases) {
        PanoImage image(c.width, c.height, c.type);
        EXPECT_FALSE(readMade(image, c.file, L"bad.bmp")) << c.name;
    }
}

TEST(BmpReader, TargetKeepsNoEarlierMemory)
{
    // A stream ending at once leaves every pixel as palette entry 0, never
    // the caller's bytes.
    PanoImage image(4, 2, vdr::kPixelRgba8);
    std::memset(image.getRow(0), 0xEE, 16);
    std::memset(image.getRow(1), 0xEE, 16);
    ASSERT_TRUE(readMade(image, makeBmp(4, 2, 8, 1, {bgr(1, 2, 3)}, {0, 1}), L"empty.bmp"));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixel32(image, x, y), bgr(1, 2, 3));
}

// ---- JPEG ---------------------------------------------------------------------------

std::vector<uint8_t> flatPixels(int width, int height, std::vector<uint8_t> value)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < width * height; ++i)
        out.insert(out.end(), value.begin(), value.end());
    return out;
}

TEST(JpegReader, GreyRgbAndCmykWithProfileChunks)
{
    const std::vector<uint8_t> profile = [] {
        std::vector<uint8_t> p(1000);
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = uint8_t(i * 7);
        return p;
    }();
    struct Case {
        const char* name;
        int components;
        std::vector<uint8_t> value;
        uint32_t expected; // B, G, R, 0
        int tolerance;
    };
    const Case cases[] = {
        {"grey", 1, {128}, bgr(128, 128, 128), 1},
        {"rgb", 3, {200, 100, 50}, bgr(50, 100, 200), 3},
        {"cmyk", 4, {255, 0, 0, 255}, bgr(0, 0, 255), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korvane::test::JpegContent content;
        content.width = 16;
        content.height = 8;
        content.components = c.components;
        content.pixels = flatPixels(16, 8, c.value);
        content.quality = 100;
        content.app2 = korvane::test::iccChunks(profile.data(), profile.size(), 300); // four segments
        content.app2.insert(content.app2.begin() + 1, std::vector<uint8_t>{'S', 'H', 'O', 'R', 'T', 0, 1, 2}); // L = 10
        const std::wstring path = tempPath(L"test.jpg");
        ASSERT_TRUE(writeBytes(path, korvane::test::encodeJpeg(content)));
        PanoImage image(16, 8, vdr::kPixelRgba8);
        ASSERT_TRUE(vdr::readBmpOrJpeg(image, path, nullptr));
        for (int y : {0, 7})
            for (int x : {0, 15}) {
                const uint8_t* p = image.getRow(y) + 4 * x;
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(p[k], int((c.expected >> (8 * k)) & 0xFF), c.tolerance) << x << "," << y;
                EXPECT_EQ(p[3], 0);
            }
        ASSERT_EQ(image.iccProfile.length, int32_t(profile.size()));
        EXPECT_EQ(std::memcmp(image.iccProfile.bytes, profile.data(), profile.size()), 0);
        vdr::platform::fileSystem().remove(path);
    }
}

TEST(JpegReader, TruncatedOrMisfitFails)
{
    korvane::test::JpegContent content;
    content.width = 64;
    content.height = 64;
    content.pixels = flatPixels(64, 64, {10, 20, 30});
    for (size_t i = 0; i < content.pixels.size(); ++i)
        content.pixels[i] = uint8_t(content.pixels[i] + i * 13); // detail, so the data are long
    const std::vector<uint8_t> jpeg = korvane::test::encodeJpeg(content);
    PanoImage image(64, 64, vdr::kPixelRgba8);
    EXPECT_TRUE(vdr::readJpegMemory(image, jpeg.data(), jpeg.size(), nullptr));
    EXPECT_FALSE(vdr::readJpegMemory(image, jpeg.data(), jpeg.size() / 2, nullptr));
    PanoImage other(63, 64, vdr::kPixelRgba8);
    EXPECT_FALSE(vdr::readJpegMemory(other, jpeg.data(), jpeg.size(), nullptr));
    PanoImage wide(64, 64, vdr::kPixelRgba16);
    EXPECT_FALSE(vdr::readJpegMemory(wide, jpeg.data(), jpeg.size(), nullptr));
    std::vector<uint8_t> garbage(jpeg.begin(), jpeg.begin() + 20);
    EXPECT_FALSE(vdr::readJpegMemory(image, garbage.data(), garbage.size(), nullptr));
}

} // namespace
