// The BMP dump of stream images: bottom-up rows, the conversions of the
// level types and the cases that write no file.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BlendTestSupport.h"
#include "color/InternalCMS.h"
#include "render/blend/StreamImageDump.h"

namespace korvane::test {
namespace {

std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

std::vector<uint8_t> readFile(const std::wstring& path)
{
    std::ifstream in(narrow(path), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t get32(const std::vector<uint8_t>& f, size_t at)
{
    return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24;
}

// B, G, R of pixel x in file row r, whatever the writer's slot size.
std::array<int, 3> filePixel(const std::vector<uint8_t>& f, int32_t width, int32_t r, int32_t x)
{
    const uint32_t offset = get32(f, 10);
    const uint32_t bits = uint32_t(f[28]) | uint32_t(f[29]) << 8;
    const size_t pixelBytes = bits / 8;
    const size_t stride = (size_t(width) * pixelBytes + 3) & ~size_t(3);
    const size_t at = offset + size_t(r) * stride + size_t(x) * pixelBytes;
    return {f[at], f[at + 1], f[at + 2]};
}

// What the global default colour-space tables make of a wide pixel.
std::array<int, 3> globalBytes(uint32_t type, std::array<float, 4> v)
{
    uint8_t out[4];
    if (type == vdr::kPixelRgbaFloat) {
        vdr::pixelFloatToRgba8Global(v.data(), out);
    } else {
        vdr::half h[4];
        vdr::floatRgbaToHalf(v.data(), h);
        vdr::pixelHalfToRgba8Global(h, out);
    }
    return {out[0], out[1], out[2]};
}

class StreamImageDumpTest : public BlendTest {
protected:
    void SetUp() override
    {
        BlendTest::SetUp();
        path = vdr::developerDumpPath(L"dump-test-%dx%d.bmp");
        ASSERT_FALSE(path.empty());
        struct stat info {};
        const std::wstring folder = path.substr(0, path.rfind(L'/'));
        ASSERT_EQ(stat(narrow(folder).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << "a private folder";
    }
    std::wstring formatted(int32_t w, int32_t h) const
    {
        std::wstring p = path;
        p.replace(p.find(L"%dx%d"), 5, std::to_wstring(w) + L"x" + std::to_wstring(h));
        return p;
    }
    std::wstring path;
};

TEST_F(StreamImageDumpTest, RowsGoBottomUpWithEachTypesConversion)
{
    struct Case {
        uint32_t type;
        std::array<double, 4> pixel;
        std::array<int, 3> bgr;
    } cases[] = {
        {vdr::kPixelRgba8, {10, 20, 30, 0}, {10, 20, 30}},
        {vdr::kPixelGray8, {77, 0, 0, 0}, {77, 77, 77}},
        {vdr::kPixelRgba16, {0x1234, 0xFF00, 0x00FF, 0}, {0x12, 0xFF, 0x00}},
        {vdr::kPixelRgba15, {-5, 32767, 128, 0}, {0, 255, 1}},
        {vdr::kPixelRgbaFloat, {0.0, 0.25, 2.0, 1.0}, globalBytes(vdr::kPixelRgbaFloat, {0.0f, 0.25f, 2.0f, 1.0f})},
        {vdr::kPixelRgbaHalf, {0.5, 0.5, 0.125, 1.0}, globalBytes(vdr::kPixelRgbaHalf, {0.5f, 0.5f, 0.125f, 1.0f})},
    };
    for (const Case& c : cases) {
        auto image = makeLevel(3, 2, c.type, c.type == vdr::kPixelGray8 ? 0 : 2);
        fillLevel(*image, [&](int32_t, int32_t y) -> std::array<double, 4> {
            return y == 1 ? c.pixel : std::array<double, 4>{0, 0, 0, 0};
        });
        std::remove(narrow(formatted(3, 2)).c_str());
        vdr::saveStreamImageBmp(path, image.get());
        const auto file = readFile(formatted(3, 2));
        ASSERT_GT(file.size(), 54u) << c.type;
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(filePixel(file, 3, 0, 2), c.bgr) << "the image's last row comes first; type " << c.type;
        EXPECT_EQ(filePixel(file, 3, 1, 0), (std::array<int, 3>{0, 0, 0})) << c.type;
    }
}

TEST_F(StreamImageDumpTest, NullAndEmptyImagesWriteNoFile)
{
    std::remove(narrow(formatted(0, 0)).c_str());
    vdr::saveStreamImageBmp(path, nullptr);
    EXPECT_TRUE(readFile(formatted(0, 0)).empty());
    auto rowless = makeLevel(4, 0, vdr::kPixelRgba8, 0);
    std::remove(narrow(formatted(4, 0)).c_str());
    vdr::saveStreamImageBmp(path, rowless.get());
    std::ifstream probe(narrow(formatted(4, 0)));
    EXPECT_FALSE(probe.good()) << "a 0-row image writes no file";
}

// The temp folder comes from the environment; its "%" must reach the file
// system as it stands, and a path too long for the writer must not be cut
// into another one.
TEST(StreamImageDumpPath, FolderPercentSignsStayLiteralAndLongPathsWriteNothing)
{
    const char* oldXdg = std::getenv("XDG_RUNTIME_DIR");
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string keepXdg = oldXdg ? oldXdg : "", keepTmp = oldTmp ? oldTmp : "";
    char pattern[] = "/tmp/korvane-dump-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    ::unsetenv("XDG_RUNTIME_DIR");
    auto image = makeLevel(3, 2, vdr::kPixelRgba8, 0);

    const std::string odd = root + "/%s%n";
    ASSERT_EQ(::mkdir(odd.c_str(), 0700), 0);
    ::setenv("TMPDIR", odd.c_str(), 1);
    const std::wstring path = vdr::developerDumpPath(L"d-%dx%d.bmp");
    ASSERT_FALSE(path.empty());
    vdr::saveStreamImageBmp(path, image.get());
    const std::string literal = odd + "/korvane-" + std::to_string(::geteuid()) + "/debug/d-3x2.bmp";
    EXPECT_GT(readFile(std::wstring(literal.begin(), literal.end())).size(), 54u) << literal;

    // 250 characters of folder: the whole path passes 255 characters.
    const std::string deep = root + "/" + std::string(250 - root.size() - 1, 'a');
    ASSERT_EQ(deep.size(), 250u);
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    ::setenv("TMPDIR", deep.c_str(), 1);
    const std::wstring longPath = vdr::developerDumpPath(L"long.bmp");
    ASSERT_FALSE(longPath.empty());
    ASSERT_GT(longPath.size(), 255u);
    vdr::saveStreamImageBmp(longPath, image.get());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (!entry.is_directory())
            files.push_back(entry.path().string());
    ASSERT_EQ(files.size(), 1u) << "only the first dump, no cut path: " << files.back();
    EXPECT_EQ(files[0], literal);

    if (oldXdg)
        ::setenv("XDG_RUNTIME_DIR", keepXdg.c_str(), 1);
    if (oldTmp)
        ::setenv("TMPDIR", keepTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace korvane::test
