// Files as other programs write them, made here with libtiff and by hand:
// TIFF alpha in its associated and unassociated forms, run-length BMPs, a
// CMYK JPEG, TIFF and Photoshop file with a CMYK profile (made by Little
// CMS), a linear DNG of another program.

#include "PluginDriver.h"

#include "support/JpegTestFile.h"

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <lcms2.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace outsidefilestest {

using namespace pluginstest;

namespace {

// A 16 x 16 TIFF of one colour at one alpha, as libtiff writes it: 8- or
// 16-bit RGBA, grey with alpha, or (read through the library's RGBA
// interface) signed samples or white-is-zero grey; associated alpha stores
// the colour multiplied by alpha.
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
    const bool whiteIsZero = c.photometric == PHOTOMETRIC_MINISWHITE;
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
        const double colour = grey ? (whiteIsZero ? 1.0 - kStraight[0] : kStraight[0]) : kStraight[k];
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
    {"whiteIsZeroUnassociated", 8, PHOTOMETRIC_MINISWHITE, EXTRASAMPLE_UNASSALPHA},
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

// ---- Run-length bitmaps ----------------------------------------------------

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { put16(b, at, v & 0xFFFF), put16(b, at + 2, v >> 16); }

// Palette entry i of the test files.
const uint8_t* paletteColour(int i)
{
    static uint8_t colours[16][3];
    for (int k = 0; k < 16; ++k)
        colours[k][0] = uint8_t(k * 16), colours[k][1] = uint8_t(255 - k * 16), colours[k][2] = uint8_t(k * 7);
    return colours[i];
}

// A bottom-up bitmap with a 16-entry palette and the given run-length data.
std::vector<uint8_t> rleBitmap(int width, int height, int bpp, const std::vector<uint8_t>& data)
{
    const size_t paletteAt = 54, dataAt = paletteAt + 16 * 4;
    std::vector<uint8_t> b(dataAt, 0);
    b[0] = 'B', b[1] = 'M';
    put32(b, 10, uint32_t(dataAt));
    put32(b, 14, 40);
    put32(b, 18, uint32_t(width));
    put32(b, 22, uint32_t(height));
    put16(b, 26, 1);
    put16(b, 28, uint32_t(bpp));
    put32(b, 30, bpp == 8 ? 1u : 2u);
    put32(b, 34, uint32_t(data.size()));
    put32(b, 46, 16);
    for (int i = 0; i < 16; ++i) {
        const uint8_t* c = paletteColour(i);
        b[paletteAt + 4 * size_t(i)] = c[2], b[paletteAt + 4 * size_t(i) + 1] = c[1];
        b[paletteAt + 4 * size_t(i) + 2] = c[0];
    }
    b.insert(b.end(), data.begin(), data.end());
    put32(b, 2, uint32_t(b.size()));
    return b;
}

bool writeAll(const std::u16string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(narrow(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

struct RleCase {
    const char* name;
    int width, height, bpp;
    std::vector<uint8_t> data;
    std::vector<std::vector<int>> indices; // top row first; empty: refused
};

const RleCase kRleCases[] = {
    // Runs, an odd absolute block with its pad byte, a jump along the row,
    // end of line and end of bitmap.
    {"rle8",
     6,
     3,
     8,
     {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, /**/ 0, 2, 2, 0, 2, 5, 0, 0, /**/ 6, 7, 0, 1},
     {{7, 7, 7, 7, 7, 7}, {0, 0, 5, 5, 0, 0}, {1, 1, 1, 2, 3, 4}}},
    // Nibble runs, a jump over a whole row, a three-index absolute block.
    {"rle4", 5, 3, 4, {5, 0x12, 0, 0, /**/ 0, 2, 1, 1, /**/ 0, 3, 0x34, 0x50, 0, 1},
     {{0, 3, 4, 5, 0}, {0, 0, 0, 0, 0}, {1, 2, 1, 2, 1}}},
    // The end-of-bitmap mark may stand for the remaining rows.
    {"earlyEnd", 2, 2, 8, {2, 9, 0, 1}, {{0, 0}, {9, 9}}},
    {"runPastTheRow", 6, 3, 8, {7, 1, 0, 1}, {}},
    {"runsAddingUpPastTheRow", 6, 3, 8, {4, 1, 3, 1, 0, 1}, {}},
    {"absolutePastTheRow", 6, 3, 8, {0, 7, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}, {}},
    {"jumpPastTheImage", 6, 3, 8, {0, 2, 0, 3, 0, 1}, {}},
    {"jumpPastTheRow", 6, 3, 8, {0, 2, 7, 0, 0, 1}, {}},
    {"cutOff", 6, 3, 8, {3, 1, 0, 0, 3}, {}},
    {"absoluteCutOff", 6, 3, 8, {0, 5, 1, 2}, {}},
    {"rle4PastTheRow", 5, 1, 4, {0, 7, 0x12, 0x34, 0x56, 0x70, 0, 1}, {}},
};

class RunLengthBitmap : public testing::TestWithParam<RleCase> {};

TEST_P(RunLengthBitmap, ReadsItsRunsOrRefusesAnOverflow)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const RleCase& c = GetParam();
    const std::u16string path = tempPath(std::string(c.name) + ".bmp");
    ASSERT_TRUE(writeAll(path, rleBitmap(c.width, c.height, c.bpp, c.data)));
    const ReadResult read = readFile(plugins.common(Bmp), path, 4);
    if (c.indices.empty()) {
        EXPECT_FALSE(read.ok);
        return;
    }
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.image.width, c.width);
    ASSERT_EQ(read.image.height, c.height);
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x) {
            const uint8_t* p = read.image.row(y) + 4 * x; // B, G, R
            const uint8_t* e = paletteColour(c.indices[size_t(y)][size_t(x)]);
            EXPECT_EQ(p[2], e[0]) << x << ", " << y;
            EXPECT_EQ(p[1], e[1]) << x << ", " << y;
            EXPECT_EQ(p[0], e[2]) << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Files, RunLengthBitmap, testing::ValuesIn(kRleCases),
                         [](const testing::TestParamInfo<RleCase>& info) { return info.param.name; });

// ---- CMYK through its profile ------------------------------------------------

// Ink to colour of the test profile: not the plain formula, so that a
// reader that ignores the profile is caught.
int inkToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    double rgb[3];
    const double k = in[3] / 65535.0;
    for (int c = 0; c < 3; ++c)
        rgb[c] = 0.1 + 0.8 * (1.0 - in[c] / 65535.0) * (1.0 - 0.8 * k);
    rgb[2] = rgb[2] * 0.7 + 0.2 * rgb[0]; // a warm cast
    cmsCIELab lab;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return 1;
}

std::vector<uint8_t> cmykProfile()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, labProfile, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(p, 2.1);
    cmsSetDeviceClass(p, cmsSigOutputClass);
    cmsSetColorSpace(p, cmsSigCmykData);
    cmsSetPCS(p, cmsSigLabData);
    cmsPipeline* a2b = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(clut, inkToLab, toLab, 0);
    cmsPipelineInsertStage(a2b, cmsAT_END, clut);
    cmsWriteTag(p, cmsSigAToB0Tag, a2b);
    cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "Test CMYK");
    cmsWriteTag(p, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsPipelineFree(a2b);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(p, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(labProfile);
    cmsCloseProfile(srgb);
    return bytes;
}

// The CMYK samples a JPEG decodes to.
std::vector<uint8_t> decodeCmyk(const std::vector<uint8_t>& file)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_CMYK;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    std::vector<uint8_t> out(size_t(info.output_width) * info.output_height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.data() + size_t(info.output_scanline) * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

// Ink amounts of the test picture, C, M, Y, K at each pixel.
std::vector<uint8_t> inkPicture()
{
    std::vector<uint8_t> inks;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int v : {x * 16, y * 16, (x + y) * 8, (x * y) & 0x7F})
                inks.push_back(uint8_t(v));
    return inks;
}

std::vector<uint8_t> inverted(std::vector<uint8_t> samples)
{
    for (uint8_t& v : samples)
        v = uint8_t(255 - v);
    return samples;
}

// Each writer stores the inks as its format does and gives back the stored
// samples a reader decodes.
std::vector<uint8_t> writeCmykJpeg(const std::u16string& path, const std::vector<uint8_t>& icc)
{
    korvane::test::JpegContent content;
    content.width = kSide;
    content.height = kSide;
    content.components = 4;
    content.quality = 100;
    content.pixels = inverted(inkPicture()); // as Photoshop writes them
    content.app2 = korvane::test::iccChunks(icc.data(), icc.size(), 60000);
    const std::vector<uint8_t> bytes = korvane::test::encodeJpeg(content);
    return writeAll(path, bytes) ? decodeCmyk(bytes) : std::vector<uint8_t>{};
}

std::vector<uint8_t> writeCmykTiff(const std::u16string& path, const std::vector<uint8_t>& icc)
{
    TIFF* tif = TIFFOpen(narrow(path).c_str(), "w");
    if (!tif)
        return {};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kSide));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kSide));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tif, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.data());
    std::vector<uint8_t> inks = inkPicture();
    bool ok = true;
    for (uint32_t y = 0; y < uint32_t(kSide) && ok; ++y)
        ok = TIFFWriteScanline(tif, inks.data() + size_t(y) * kSide * 4, y, 0) >= 0;
    TIFFClose(tif);
    return ok ? inks : std::vector<uint8_t>{};
}

// A Photoshop file of four raw planes with the profile as resource 1039.
std::vector<uint8_t> writeCmykPsd(const std::u16string& path, const std::vector<uint8_t>& icc)
{
    std::vector<uint8_t> b;
    const auto be = [&b](uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    for (char c : std::string("8BPS"))
        b.push_back(uint8_t(c));
    be(1, 2), be(0, 6), be(4, 2), be(kSide, 4), be(kSide, 4), be(8, 2), be(4, 2); // CMYK
    be(0, 4);                                                                     // no colour data
    const size_t resource = 4 + 2 + 2 + 4 + icc.size() + icc.size() % 2;
    be(resource, 4);
    for (char c : std::string("8BIM"))
        b.push_back(uint8_t(c));
    be(1039, 2), be(0, 2), be(icc.size(), 4);
    b.insert(b.end(), icc.begin(), icc.end());
    if (icc.size() % 2)
        b.push_back(0);
    be(0, 4); // no layers
    be(0, 2); // raw planes
    const std::vector<uint8_t> stored = inverted(inkPicture()); // 255 is no ink
    for (int c = 0; c < 4; ++c)
        for (size_t i = 0; i < size_t(kSide) * kSide; ++i)
            b.push_back(stored[4 * i + size_t(c)]);
    return writeAll(path, b) ? stored : std::vector<uint8_t>{};
}

struct CmykCase {
    const char* name;
    int entry;
    bool inverted; // the stored samples are 255 - ink
    std::vector<uint8_t> (*write)(const std::u16string& path, const std::vector<uint8_t>& icc);
};

const CmykCase kCmykCases[] = {
    {"jpeg", Jpeg, true, writeCmykJpeg},
    {"tiff", Tiff, false, writeCmykTiff},
    {"psd", Psd, true, writeCmykPsd},
};

class CmykSource : public testing::TestWithParam<CmykCase> {};

// A CMYK file with its profile comes in as Little CMS converts it to sRGB,
// and without the CMYK profile, which no longer describes the pixels.
TEST_P(CmykSource, ConvertsThroughItsEmbeddedProfile)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const CmykCase& c = GetParam();
    const std::vector<uint8_t> icc = cmykProfile();
    const std::u16string path = tempPath(std::string("cmyk-") + c.name);
    const std::vector<uint8_t> stored = c.write(path, icc);
    ASSERT_EQ(stored.size(), size_t(kSide) * kSide * 4);

    cmsHPROFILE from = cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(from, c.inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb, TYPE_RGB_8,
                                         INTENT_PERCEPTUAL, 0);
    ASSERT_NE(t, nullptr);
    std::vector<uint8_t> expected(size_t(kSide) * kSide * 3);
    cmsDoTransform(t, stored.data(), expected.data(), cmsUInt32Number(kSide * kSide));
    cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(from);

    Icc embedded;
    const ReadResult read = readFile(plugins.common(c.entry), path, 4, nullptr, &embedded);
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(embedded.bytes.empty());
    int worst = 0, plain = 0;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const uint8_t* p = read.image.row(y) + 4 * x; // B, G, R
            const uint8_t* e = &expected[(size_t(y) * kSide + size_t(x)) * 3];
            const uint8_t* k = &stored[(size_t(y) * kSide + size_t(x)) * 4];
            for (int ch = 0; ch < 3; ++ch) {
                worst = std::max(worst, std::abs(int(p[2 - ch]) - int(e[ch])));
                const int white = c.inverted ? k[ch] * k[3] : (255 - k[ch]) * (255 - k[3]);
                plain = std::max(plain, std::abs((white + 127) / 255 - int(e[ch])));
            }
        }
    EXPECT_LE(worst, 2);
    EXPECT_GT(plain, 10); // the profile matters
}

INSTANTIATE_TEST_SUITE_P(Formats, CmykSource, testing::ValuesIn(kCmykCases),
                         [](const testing::TestParamInfo<CmykCase>& info) { return info.param.name; });

// ---- A linear DNG from another program ------------------------------------

// Linear RGB of a camera whose native space has the Adobe RGB (1998)
// primaries, white at D65.
constexpr float kXyzToCamera[9] = {2.0413690f, -0.5649464f, -0.3446944f, -0.9692660f, 1.8760108f,
                                   0.0415560f, 0.0134474f,  -0.1183897f, 1.0154096f};

// LibRaw takes no image below 22 pixels a side.
constexpr int kDngSide = 32;

uint16_t linearSample(int x, int y, int c)
{
    const double v[3] = {0.1 + 0.025 * x, 0.15 + 0.02 * y, 0.3 + 0.005 * (x + y)};
    return uint16_t(v[c] * 65535.0 + 0.5);
}

bool writeOutsideDng(const std::u16string& path)
{
    TIFF* tif = TIFFOpen(narrow(path).c_str(), "w");
    if (!tif)
        return false;
    static const uint8_t version[4] = {1, 4, 0, 0};
    static const uint8_t backward[4] = {1, 1, 0, 0};
    static const float neutral[3] = {1.0f, 1.0f, 1.0f};
    static const uint32_t white[1] = {65535};
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(0));
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kDngSide));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kDngSide));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(34892)); // LinearRaw
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(kDngSide));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_DNGBACKWARDVERSION, backward);
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Test Linear Camera");
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, kXyzToCamera);
    TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, uint16_t(21));
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, white);
    std::vector<uint16_t> row(size_t(kDngSide) * 3);
    bool ok = true;
    for (int y = 0; y < kDngSide && ok; ++y) {
        for (int x = 0; x < kDngSide; ++x)
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = linearSample(x, y, c);
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

// Developed by LibRaw with the file's colour matrix and white balance: the
// linear camera values come in as Little CMS renders them in sRGB, and
// neither the DNG entry's own TIFF path nor the TIFF entry takes the file.
TEST(OutsideDng, IsDevelopedWithItsColourMatrix)
{
    Plugins& plugins = Plugins::instance();
    ASSERT_TRUE(plugins.loaded());
    const std::u16string path = tempPath("outside.dng");
    ASSERT_TRUE(writeOutsideDng(path));
    EXPECT_FALSE(readFile(plugins.common(Tiff), path, 4096).ok);

    Image developed;
    {
        vdr::PluginParamBlock probe = readBlock(path, nullptr, 1);
        ASSERT_TRUE(vdr::pluginStatusSucceeded(call(plugins.raw(Dng), vdr::plugin_command::kRead, &probe)));
        developed = Image(probe.width, probe.height, 4096);
        vdr::PluginParamBlock read = readBlock(path, &developed, 0);
        read.cameraWhiteBalance = 1;
        read.preprocessing = 3 << 4; // no automatic brightening
        ASSERT_TRUE(vdr::pluginStatusSucceeded(call(plugins.raw(Dng), vdr::plugin_command::kRead, &read)));
    }
    ASSERT_EQ(developed.width, kDngSide);
    ASSERT_EQ(developed.height, kDngSide);

    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE adobe{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE camera = cmsCreateRGBProfile(&d65, &adobe, curves);
    cmsFreeToneCurve(linear);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(camera, TYPE_RGB_16, srgb, TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(t, nullptr);
    double worst = 0;
    for (int32_t y = 0; y < kDngSide; ++y)
        for (int32_t x = 0; x < kDngSide; ++x) {
            const uint16_t in[3] = {linearSample(x, y, 0), linearSample(x, y, 1), linearSample(x, y, 2)};
            uint16_t expected[3];
            cmsDoTransform(t, in, expected, 1);
            const uint16_t* p = reinterpret_cast<const uint16_t*>(developed.row(y)) + 4 * x; // B, G, R
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(double(p[2 - c]) - double(expected[c])) / 65535.0);
        }
    cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(camera);
    EXPECT_LE(worst, 0.02);
}

} // namespace

} // namespace outsidefilestest
