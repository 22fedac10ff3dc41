// The caller's row conversion on a write: what it writes of a row wins, and
// what it leaves alone keeps the plain conversion of the source.

#include "PluginDriver.h"

#include <gtest/gtest.h>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace rowconversiontest {

using namespace pluginstest;

namespace {

// Every byte of every pixel from the source: 255 minus each colour value,
// opaque.
void invertEveryByte(const void* source, int32_t, void* destination, int32_t, int32_t first, int32_t end, uint8_t,
                     void*, void*)
{
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    for (int32_t x = first; x < end; ++x)
        for (int c = 0; c < 4; ++c)
            out[4 * x + c] = c == 3 ? 0 : uint8_t(255 - in[4 * x + c]);
}

// Only the first channel of each pixel.
void invertFirstChannel(const void* source, int32_t, void* destination, int32_t, int32_t first, int32_t end, uint8_t,
                        void*, void*)
{
    const auto* in = static_cast<const uint8_t*>(source);
    auto* out = static_cast<uint8_t*>(destination);
    for (int32_t x = first; x < end; ++x)
        out[4 * x] = uint8_t(255 - in[4 * x]);
}

struct ConversionCase {
    const char* name;
    vdr::PluginConvertRowFn convert;
    bool wholePixels;
};

class RowConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(RowConversion, ConvertedBytesWinAndTheOthersKeepThePlainConversion)
{
    const ConversionCase& c = GetParam();
    ASSERT_TRUE(Plugins::instance().loaded()) << Plugins::instance().folder();
    const Image source = pattern(37, 23, 4, false);
    const std::u16string path = tempPath(std::string("conversion-") + c.name + ".png");
    vdr::PluginParamBlock block = writeBlock(path, source, 4);
    int tables = 0;
    block.convertRow = c.convert;
    block.conversionTables = &tables;
    ASSERT_NE(call(Plugins::instance().common(Png), vdr::plugin_command::kWrite, &block), 0u);

    const ReadResult back = readFile(Plugins::instance().common(Png), path, 4);
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.image.width, source.width);
    ASSERT_EQ(back.image.height, source.height);
    for (int32_t y = 0; y < source.height; ++y)
        for (int32_t x = 0; x < source.width; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const uint8_t plain = source.row(y)[4 * x + ch];
                const uint8_t expected = ch == 0 || c.wholePixels ? uint8_t(255 - plain) : plain;
                ASSERT_EQ(back.image.row(y)[4 * x + ch], expected) << c.name << " at " << x << ", " << y << " c" << ch;
            }
}

INSTANTIATE_TEST_SUITE_P(Writes, RowConversion,
                         testing::Values(ConversionCase{"every-byte", invertEveryByte, true},
                                         ConversionCase{"first-channel", invertFirstChannel, false}),
                         [](const testing::TestParamInfo<ConversionCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace

} // namespace rowconversiontest
