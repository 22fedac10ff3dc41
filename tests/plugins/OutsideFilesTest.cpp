// Files as other programs write them, made here with libtiff and by hand:
// TIFF alpha in its associated and unassociated forms.

#include "PluginDriver.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdlib>
#include <vector>

using namespace pluginstest;

namespace {

// A 16 x 16 TIFF of one colour at one alpha, as libtiff writes it: 8- or
// 16-bit RGBA, grey with alpha, or (read through the library's RGBA
// interface) signed samples; associated alpha stores the colour multiplied by
// alpha.
struct AlphaCase {
    const char* name;
    uint16_t bits;
    uint16_t photometric;
    uint16_t extra;
    uint16_t format = SAMPLEFORMAT_UINT;
};

constexpr int kSide = 16;
constexpr double kStraight[3] = {0.8, 0.4, 0.2}; // R, G, B; grey files use R
constexpr double kAlpha = 0.5;

bool writeAlphaTiff(const std::u16string& path, const AlphaCase& c)
{
    TIFF* tif = TIFFOpen(narrow(path).c_str(), "w");
    if (!tif)
        return false;
    const bool grey = c.photometric != PHOTOMETRIC_RGB;
    const int channels = grey ? 2 : 4;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kSide));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kSide));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, c.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, c.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &c.extra);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, c.format);
    const double maximum = c.bits == 8 ? 255.0 : 65535.0;
    const bool associated = c.extra == EXTRASAMPLE_ASSOCALPHA;
    std::vector<double> values;
    for (int k = 0; k < channels - 1; ++k) {
        const double colour = grey ? kStraight[0] : kStraight[k];
        values.push_back(associated ? colour * kAlpha : colour);
    }
    values.push_back(kAlpha);
    std::vector<uint8_t> row(size_t(kSide) * size_t(channels) * (c.bits / 8));
    for (int x = 0; x < kSide; ++x)
        for (int k = 0; k < channels; ++k) {
            const double v = values[size_t(k)] * maximum + 0.5;
            const int i = x * channels + k;
            if (c.bits == 8)
                row[size_t(i)] = uint8_t(v);
            else
                reinterpret_cast<uint16_t*>(row.data())[i] = uint16_t(v);
        }
    bool ok = true;
    for (uint32_t y = 0; y < uint32_t(kSide) && ok; ++y)
        ok = TIFFWriteScanline(tif, row.data(), y, 0) >= 0;
    TIFFClose(tif);
    return ok;
}

const AlphaCase kAlphaCases[] = {
    {"associated8", 8, PHOTOMETRIC_RGB, EXTRASAMPLE_ASSOCALPHA},
    {"associated16", 16, PHOTOMETRIC_RGB, EXTRASAMPLE_ASSOCALPHA},
    {"unassociated8", 8, PHOTOMETRIC_RGB, EXTRASAMPLE_UNASSALPHA},
    {"greyAssociated", 8, PHOTOMETRIC_MINISBLACK, EXTRASAMPLE_ASSOCALPHA},
    {"signedUnassociated", 8, PHOTOMETRIC_RGB, EXTRASAMPLE_UNASSALPHA, SAMPLEFORMAT_INT},
};

class TiffAlpha : public testing::TestWithParam<AlphaCase> {};

// Every form comes in as the straight colour within one level, with its
// alpha kept.
TEST_P(TiffAlpha, GivesTheStraightColour)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const AlphaCase& c = GetParam();
    const std::u16string path = tempPath(std::string(c.name) + ".tif");
    ASSERT_TRUE(writeAlphaTiff(path, c));
    const ReadResult read = readFile(plugins.common(Tiff), path, 4);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.image.width, kSide);
    const bool grey = c.photometric != PHOTOMETRIC_RGB;
    for (int32_t y = 0; y < kSide; y += 5)
        for (int32_t x = 0; x < kSide; x += 5) {
            const uint8_t* p = read.image.row(y) + 4 * x; // B, G, R, transparency
            for (int k = 0; k < 3; ++k) {
                const double expected = (grey ? kStraight[0] : kStraight[2 - k]) * 255.0;
                EXPECT_LE(std::abs(p[k] - expected), 1.0) << "channel " << k;
            }
            EXPECT_LE(std::abs(p[3] - (1.0 - kAlpha) * 255.0), 1.0);
        }
}

INSTANTIATE_TEST_SUITE_P(Forms, TiffAlpha, testing::ValuesIn(kAlphaCases),
                         [](const testing::TestParamInfo<AlphaCase>& info) { return info.param.name; });

} // namespace
