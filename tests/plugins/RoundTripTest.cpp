// Every writable format and pixel type written through its entry and read
// back through the same entry, without colour management: lossless formats
// give the pixels back exactly, with transparency turned into alpha and back.

#include "PluginDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include <QImage>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace roundtriptest {

using namespace pluginstest;

namespace {

enum class Bound { Exact, Rgbe, Lossy };

struct RoundTripCase {
    const char* name;
    int entry;
    int32_t type;
    bool alpha;
    Bound bound;
    const char* extension;
};

float channel(const Image& image, int32_t x, int32_t y, int c)
{
    const uint8_t* row = image.row(y);
    switch (image.type) {
    case 4:
        return row[4 * x + c];
    case 0x400000: {
        float f;
        std::memcpy(&f, row + 16 * x + 4 * c, 4);
        return f;
    }
    default: {
        uint16_t v;
        std::memcpy(&v, row + 8 * x + 2 * c, 2);
        return v;
    }
    }
}

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, GivesThePixelsBack)
{
    const RoundTripCase& c = GetParam();
    ASSERT_TRUE(Plugins::instance().loaded()) << Plugins::instance().folder();
    Image source = pattern(67, 41, c.type, c.alpha);
    if (c.bound == Bound::Lossy) // lossy codecs are judged on smooth content
        for (int32_t y = 0; y < source.height; ++y)
            for (int32_t x = 0; x < source.width; ++x) {
                uint8_t* p = source.row(y) + 4 * x;
                p[0] = uint8_t(x * 3), p[1] = uint8_t(y * 5), p[2] = uint8_t(128 + x - y), p[3] = 0;
            }
    const std::u16string path = tempPath(std::string("roundtrip-") + c.name + c.extension);
    auto entry = Plugins::instance().common(c.entry);
    ASSERT_TRUE(writeFile(entry, path, source, c.type));
    const ReadResult back = readFile(entry, path, c.type);
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.image.width, source.width);
    ASSERT_EQ(back.image.height, source.height);
    double sum = 0.0, worst = 0.0;
    for (int32_t y = 0; y < source.height; ++y)
        for (int32_t x = 0; x < source.width; ++x)
            for (int ch = 0; ch < 4; ++ch) {
                const float want = channel(source, x, y, ch), got = channel(back.image, x, y, ch);
                if (c.bound == Bound::Exact) {
                    ASSERT_EQ(want, got) << c.name << " pixel " << x << "," << y << " channel " << ch;
                } else if (c.bound == Bound::Rgbe) {
                    if (ch == 3) {
                        ASSERT_EQ(got, 1.0f); // no alpha in the file: opaque
                        continue;
                    }
                    const float largest = std::max({channel(source, x, y, 0), channel(source, x, y, 1),
                                                    channel(source, x, y, 2)});
                    ASSERT_LE(std::fabs(want - got), largest / 256.0f + 1e-30f) << x << "," << y << " " << ch;
                } else {
                    if (ch == 3) {
                        ASSERT_EQ(got, 0.0f); // opaque
                        continue;
                    }
                    sum += std::fabs(want - got);
                    worst = std::max(worst, double(std::fabs(want - got)));
                }
            }
    if (c.bound == Bound::Lossy) {
        const double mean = sum / (3.0 * source.width * source.height);
        EXPECT_LE(mean, 1.5) << c.name;
        EXPECT_LE(worst, 24.0) << c.name;
    }
}

const RoundTripCase kCases[] = {
    {"tiff8", Tiff, 4, true, Bound::Exact, ".tif"},
    {"tiff16", Tiff, 4096, true, Bound::Exact, ".tif"},
    {"tiffHalf", Tiff, 0x100000, true, Bound::Exact, ".tif"},
    {"tiffFloat", Tiff, 0x400000, true, Bound::Exact, ".tif"},
    {"bigtiff8", BigTiff, 4, true, Bound::Exact, ".tif"},
    {"bigtiff16", BigTiff, 4096, true, Bound::Exact, ".tif"},
    {"bigtiffFloat", BigTiff, 0x400000, true, Bound::Exact, ".tif"},
    {"png8", Png, 4, true, Bound::Exact, ".png"},
    {"png16", Png, 4096, true, Bound::Exact, ".png"},
    {"psd8", Psd, 4, true, Bound::Exact, ".psd"},
    {"psd16", Psd, 4096, true, Bound::Exact, ".psd"},
    {"psb8", Psb, 4, true, Bound::Exact, ".psb"},
    {"psb16", Psb, 4096, true, Bound::Exact, ".psb"},
    {"jxl16", JpegXl, 4096, true, Bound::Exact, ".jxl"},
    {"jxlHalf", JpegXl, 0x100000, true, Bound::Exact, ".jxl"},
    {"jxlFloat", JpegXl, 0x400000, true, Bound::Exact, ".jxl"},
    {"jxl8Lossy", JpegXl, 4, false, Bound::Lossy, ".jxl"},
    {"bmp8", Bmp, 4, false, Bound::Exact, ".bmp"},
    {"bmp8Alpha", Bmp, 4, true, Bound::Exact, ".bmp"},
    {"exrHalf", Exr, 0x100000, true, Bound::Exact, ".exr"},
    {"hdrFloat", Hdr, 0x400000, false, Bound::Rgbe, ".hdr"},
    {"jpeg8", Jpeg, 4, false, Bound::Lossy, ".jpg"},
};

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

} // namespace

// A bitmap stays 24-bit colour while every pixel is opaque, as every
// reader takes it; with transparency it is a 32-bit file with an alpha
// mask, which another reader (Qt's) shows with the same alpha. (A fuzzing
// find: libFuzzer's crash-e8090edb..., a 32-bit file with an alpha mask
// whose transparency came back opaque from the 24-bit writer.)
TEST(BitmapDepth, OpaqueStays24BitAndTransparencyGoesIntoAnAlphaMask)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    for (const bool withAlpha : {false, true}) {
        SCOPED_TRACE(withAlpha ? "with transparency" : "opaque");
        const Image source = pattern(9, 5, 4, withAlpha);
        const std::u16string path = tempPath(withAlpha ? "depth-alpha.bmp" : "depth-opaque.bmp");
        ASSERT_TRUE(writeFile(plugins.common(Bmp), path, source, 4));
        std::ifstream in(narrow(path), std::ios::binary);
        char header[30] = {};
        ASSERT_TRUE(in.read(header, sizeof header));
        EXPECT_EQ(uint8_t(header[28]), withAlpha ? 32 : 24) << "bits per pixel";
        const QImage other(QString::fromStdString(narrow(path)));
        ASSERT_FALSE(other.isNull());
        EXPECT_EQ(other.hasAlphaChannel(), withAlpha);
        for (int32_t y = 0; y < source.height; ++y)
            for (int32_t x = 0; x < source.width; ++x) {
                const uint8_t* p = source.row(y) + 4 * x;
                const QRgb seen = other.pixel(x, y);
                EXPECT_EQ(qAlpha(seen), 255 - p[3]) << x << "," << y;
                EXPECT_EQ(qBlue(seen), p[0]) << x << "," << y;
                EXPECT_EQ(qRed(seen), p[2]) << x << "," << y;
            }
    }
}

// Lossless JPEG XL keeps a half's sign and exponent but not a not-a-number's
// payload: the library writes an all-ones exponent with the mantissa it
// keeps, which may be none, so a not-a-number may come back as an infinity
// of its sign. Everything finite around it comes back exactly. (A fuzzing
// find: libFuzzer's crash-3808c678..., where the alpha of one pixel was a
// not-a-number.)
TEST(RoundTripLimits, JpegXlHalvesKeepNonFiniteValuesNonFinite)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    Image source = pattern(9, 5, 0x100000, true);
    const uint16_t nonFinite[] = {0x7E00, 0xFE01, 0x7C01, 0x7C00, 0xFC00};
    for (size_t i = 0; i < std::size(nonFinite); ++i)
        std::memcpy(source.row(2) + 8 * i + 6, &nonFinite[i], 2);
    const std::u16string path = tempPath("non-finite.jxl");
    ASSERT_TRUE(writeFile(plugins.common(JpegXl), path, source, 0x100000));
    const ReadResult back = readFile(plugins.common(JpegXl), path, 0x100000);
    ASSERT_TRUE(back.ok);
    for (int32_t y = 0; y < source.height; ++y)
        for (size_t b = 0; b < source.rowBytes(); b += 2) {
            uint16_t want, got;
            std::memcpy(&want, source.row(y) + b, 2);
            std::memcpy(&got, back.image.row(y) + b, 2);
            if ((want & 0x7C00) != 0x7C00) {
                EXPECT_EQ(got, want) << "row " << y << " byte " << b;
                continue;
            }
            // Infinities stay; a not-a-number stays non-finite with its sign.
            EXPECT_EQ(got & 0xFC00, want & 0xFC00) << "row " << y << " byte " << b;
            if ((want & 0x3FF) == 0) {
                EXPECT_EQ(got, want) << "row " << y << " byte " << b;
            }
        }
}

} // namespace roundtriptest
