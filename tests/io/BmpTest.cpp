#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "io/BmpReader.h"
#include "io/BmpWriter.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"

namespace {

using vdr::platform::fileSystem;

std::wstring bmpTempPath(const wchar_t* stem)
{
    return vdr::platform::userTempFolder() + stem + std::to_wstring(vdr::platform::processId());
}

std::vector<uint8_t> readBmpFile(const std::wstring& path)
{
    std::vector<uint8_t> bytes;
    const int fd = fileSystem().openRead(path);
    if (fd < 0)
        return bytes;
    uint8_t buffer[4096];
    for (int64_t n; (n = fileSystem().read(fd, buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fileSystem().close(fd);
    return bytes;
}

void writeAll(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    fileSystem().remove(path);
    const int fd = fileSystem().createExclusive(path);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(vdr::platform::writeFully(fd, bytes.data(), bytes.size()));
    fileSystem().close(fd);
}

uint32_t at32(const std::vector<uint8_t>& b, size_t i)
{
    uint32_t v;
    std::memcpy(&v, b.data() + i, 4);
    return v;
}

TEST(BmpWriter, WritesTheHeadersAndRowsUnchanged)
{
    const std::wstring path = bmpTempPath(L"bmp-test-layout");
    vdr::BmpWriter writer;
    ASSERT_TRUE(writer.open(3, 2, path, 1, 8, true));
    const uint16_t row0[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const uint16_t row1[12] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    ASSERT_TRUE(writer.writeRows(row0, 3));
    ASSERT_TRUE(writer.writeRows(row1, 3));
    writer.close();
    const std::vector<uint8_t> b = readBmpFile(path);
    ASSERT_EQ(b.size(), 54u + 48u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(at32(b, 2), 54u + 48u);
    EXPECT_EQ(b[6], 1); // floating flag in the first reserved field
    EXPECT_EQ(at32(b, 10), 54u);
    EXPECT_EQ(at32(b, 14), 40u);
    EXPECT_EQ(at32(b, 18), 3u);
    EXPECT_EQ(at32(b, 22), 2u);
    EXPECT_EQ(b[26], 1);
    EXPECT_EQ(b[28], 64);
    EXPECT_EQ(at32(b, 30), 0u);
    EXPECT_EQ(at32(b, 34), 2u * ((3 + 7) / 8) * 64u); // height x ((width + 7) / 8) x bits
    EXPECT_EQ(std::memcmp(b.data() + 54, row0, 24), 0);
    EXPECT_EQ(std::memcmp(b.data() + 78, row1, 24), 0);
    fileSystem().remove(path);
}

TEST(BmpWriter, RefusesEmptySizesAndReplacesAStaleFileOrLink)
{
    const std::wstring path = bmpTempPath(L"bmp-test-stale");
    vdr::BmpWriter writer;
    EXPECT_FALSE(writer.open(0, 2, path, 1, 4, false));
    EXPECT_FALSE(writer.open(2, 2, path, 1, 3, false));
    writeAll(path, {1, 2, 3});
    ASSERT_TRUE(writer.open(1, 1, path, 1, 4, false));
    const uint8_t px[4] = {9, 8, 7, 6};
    ASSERT_TRUE(writer.writeRows(px, 1));
    writer.close();
    EXPECT_EQ(readBmpFile(path).size(), 58u);

    // A link planted at the path is replaced, never followed.
    const std::wstring victim = bmpTempPath(L"bmp-test-victim");
    writeAll(victim, {5, 5, 5});
    fileSystem().remove(path);
    std::filesystem::create_symlink(vdr::platform::toNativePath(victim), vdr::platform::toNativePath(path));
    ASSERT_TRUE(writer.open(1, 1, path, 1, 4, false));
    writer.close();
    EXPECT_EQ(readBmpFile(victim), (std::vector<uint8_t>{5, 5, 5}));
    EXPECT_FALSE(std::filesystem::is_symlink(vdr::platform::toNativePath(path)));
    fileSystem().remove(victim);
    fileSystem().remove(path);
}

TEST(BmpReader, ReadsTheFirstFileRowIntoTheLastImageRow)
{
    const std::wstring path = bmpTempPath(L"bmp-test-read");
    vdr::BmpWriter writer;
    ASSERT_TRUE(writer.open(2, 3, path, 1, 16, true));
    for (int r = 0; r < 3; ++r) {
        float row[8];
        for (int i = 0; i < 8; ++i)
            row[i] = float(r * 10 + i);
        ASSERT_TRUE(writer.writeRows(row, 2));
    }
    writer.close();
    vdr::tbaseImageData image(2, 3, vdr::kPixelRgbaFloat);
    ASSERT_TRUE(vdr::readBmp(image, path));
    float first;
    std::memcpy(&first, image.getRow(2), 4);
    EXPECT_EQ(first, 0.0f);
    std::memcpy(&first, image.getRow(0), 4);
    EXPECT_EQ(first, 20.0f);

    vdr::tbaseImageData wrongSize(3, 3, vdr::kPixelRgbaFloat);
    EXPECT_FALSE(vdr::readBmp(wrongSize, path));
    vdr::tbaseImageData wrongType(2, 3, vdr::kPixelRgba8);
    EXPECT_FALSE(vdr::readBmp(wrongType, path));

    std::vector<uint8_t> bytes = readBmpFile(path);
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 5);
    writeAll(path, truncated);
    EXPECT_FALSE(vdr::readBmp(image, path));
    bytes[0] = 'X';
    writeAll(path, bytes);
    EXPECT_FALSE(vdr::readBmp(image, path));
    bytes[0] = 'B';
    bytes[14] = 12; // an older info header
    writeAll(path, bytes);
    EXPECT_FALSE(vdr::readBmp(image, path));
    fileSystem().remove(path);
    EXPECT_FALSE(vdr::readBmp(image, path));
}

} // namespace
