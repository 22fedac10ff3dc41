// Interlaced (Adam7) PNG files read pixel for pixel as the same image stored
// without interlacing: each pass's pixels go straight to their places in the
// caller's image, with no whole image of the file's in memory beside it.

#include "PluginDriver.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace interlacedpngtest {

using namespace pluginstest;

namespace {

struct PngShape {
    const char* name;
    int32_t width, height;
    int colour; // PNG_COLOR_TYPE_*
    int depth;
};

// A pattern in the file's own samples, so that every pixel differs from its
// neighbours in every pass.
std::vector<uint8_t> samples(const PngShape& s, size_t rowBytes)
{
    std::vector<uint8_t> bytes(rowBytes * size_t(s.height));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t((i * 37 + i / rowBytes * 11) & 0xFF);
    return bytes;
}

bool writePng(const std::string& path, const PngShape& s, bool interlaced)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.depth, s.colour,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<uint8_t> bytes = samples(s, rowBytes);
    std::vector<png_bytep> rows(size_t(s.height));
    for (int32_t y = 0; y < s.height; ++y)
        rows[size_t(y)] = bytes.data() + rowBytes * size_t(y);
    png_write_image(png, rows.data()); // with interlace handling for an interlaced file
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

const PngShape kShapes[] = {
    {"Rgb8", 37, 23, PNG_COLOR_TYPE_RGB, 8},
    {"RgbAlpha16", 19, 30, PNG_COLOR_TYPE_RGB_ALPHA, 16},
    {"Grey1", 45, 17, PNG_COLOR_TYPE_GRAY, 1},
    {"OneColumn", 1, 9, PNG_COLOR_TYPE_GRAY, 8}, // passes without pixels
};

class InterlacedPng : public testing::TestWithParam<PngShape> {};

TEST_P(InterlacedPng, ReadsAsTheSameImageStoredPlain)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const PngShape& s = GetParam();
    const std::u16string plain = tempPath(std::string(s.name) + "-plain.png");
    const std::u16string adam7 = tempPath(std::string(s.name) + "-adam7.png");
    ASSERT_TRUE(writePng(narrow(plain), s, false));
    ASSERT_TRUE(writePng(narrow(adam7), s, true));
    for (int32_t type : {4, 4096, 0x400000}) {
        SCOPED_TRACE(type);
        const ReadResult expected = readFile(plugins.common(Png), plain, type);
        const ReadResult read = readFile(plugins.common(Png), adam7, type);
        ASSERT_TRUE(expected.ok);
        ASSERT_TRUE(read.ok) << plugins.commonReadFailure();
        EXPECT_EQ(read.fileType, expected.fileType);
        EXPECT_EQ(read.image.pixels, expected.image.pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, InterlacedPng, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<PngShape>& info) { return info.param.name; });

} // namespace

} // namespace interlacedpngtest
