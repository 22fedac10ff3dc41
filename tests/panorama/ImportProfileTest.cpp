// Images imported into a panorama through the real plug-ins: the embedded
// ICC profile reaches the image and its conversion into the working space,
// the first image's profile becomes the working profile (a grey one never
// does), the work image and a full reload agree, a TIFF's orientation turns
// it like a JPEG's, and a damaged file is told apart from an unknown one.
// Every file is written here by libjpeg, libpng and libtiff, every profile
// and expected pixel made by Little CMS.

#include <gtest/gtest.h>

#include <lcms2.h>
#include <png.h>
#include <tiffio.h>

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/ImageFileSource.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "platform/FileSystem.h"
#include "support/InstalledPluginHost.h"
#include "support/JpegTestFile.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kSide = 16;

// Interleaved RGB, 8 bits, row after row.
using Rgb = std::vector<uint8_t>;

// Saturated colours, where a wide-gamut profile differs most from sRGB.
Rgb pattern(int width, int height)
{
    Rgb p(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* q = &p[(size_t(y) * size_t(width) + size_t(x)) * 3];
            q[0] = uint8_t(x * 255 / (width - 1));
            q[1] = uint8_t(y * 255 / (height - 1));
            q[2] = uint8_t(((x + y) * 40) & 0xFF);
        }
    return p;
}

std::vector<uint8_t> profileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    return bytes;
}

// A wide-gamut RGB profile with the Adobe RGB (1998) primaries and gamma.
std::vector<uint8_t> wideGamutProfile()
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "Wide gamut test RGB");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsFreeToneCurve(gamma);
    std::vector<uint8_t> bytes = profileBytes(profile);
    cmsCloseProfile(profile);
    return bytes;
}

// Little CMS's own conversion of RGB pixels between the profiles `from`
// and `to` (ICC bytes; empty for sRGB).
Rgb convert(const std::vector<uint8_t>& from, const std::vector<uint8_t>& to, const Rgb& pixels)
{
    const auto open = [](const std::vector<uint8_t>& bytes) {
        return bytes.empty() ? cmsCreate_sRGBProfile()
                             : cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size()));
    };
    cmsHPROFILE source = open(from);
    cmsHPROFILE target = open(to);
    cmsHTRANSFORM t = cmsCreateTransform(source, TYPE_RGB_8, target, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    Rgb out(pixels.size());
    cmsDoTransform(t, pixels.data(), out.data(), cmsUInt32Number(pixels.size() / 3));
    cmsDeleteTransform(t);
    cmsCloseProfile(source);
    cmsCloseProfile(target);
    return out;
}

bool writeJpeg(const std::wstring& path, const Rgb& pixels, int width, int height,
               const std::vector<uint8_t>& icc, const std::vector<std::vector<uint8_t>>& app1 = {})
{
    korvane::test::JpegContent c;
    c.width = width;
    c.height = height;
    c.pixels = pixels;
    c.quality = 100;
    c.app1 = app1;
    if (!icc.empty())
        c.app2 = korvane::test::iccChunks(icc.data(), icc.size(), 60000);
    return korvane::test::writeBytes(path, korvane::test::encodeJpeg(c));
}

// The pixels a JPEG decodes to (the plug-in decodes the same way).
Rgb decodeJpeg(const std::wstring& path)
{
    FILE* f = std::fopen(vdr::platform::toNativePath(path).c_str(), "rb");
    if (!f)
        return {};
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    Rgb out(size_t(info.output_width) * info.output_height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.data() + size_t(info.output_scanline) * info.output_width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return out;
}

bool writePng(const std::wstring& path, const Rgb& pixels, int width, int height, const std::vector<uint8_t>& icc)
{
    FILE* f = std::fopen(vdr::platform::toNativePath(path).c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!icc.empty())
        png_set_iCCP(png, info, "icc", PNG_COMPRESSION_TYPE_BASE, icc.data(), png_uint_32(icc.size()));
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels.data() + size_t(y) * size_t(width) * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

bool writeTiff(const std::wstring& path, const Rgb& pixels, int width, int height, const std::vector<uint8_t>& icc,
               uint16_t orientation = ORIENTATION_TOPLEFT)
{
    TIFF* tif = TIFFOpen(vdr::platform::toNativePath(path).c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    if (!icc.empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.data());
    bool ok = true;
    for (int y = 0; y < height && ok; ++y)
        ok = TIFFWriteScanline(tif, const_cast<uint8_t*>(pixels.data() + size_t(y) * size_t(width) * 3),
                               uint32_t(y), 0) >= 0;
    TIFFClose(tif);
    return ok;
}

// An Exif APP1 payload holding only the orientation.
std::vector<uint8_t> exifOrientation(uint16_t value)
{
    return {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, // header, IFD0 at 8
            1, 0,                                                  // one entry
            0x12, 0x01, 3, 0, 1, 0, 0, 0, uint8_t(value), 0, 0, 0, // 274, SHORT, 1, value
            0, 0, 0, 0};
}

// The RGB of an RGBA 8-bit image (memory order B, G, R, A).
Rgb rgbOf(const vdr::PanoImage& image)
{
    Rgb out;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.getRow(y);
        for (int32_t x = 0; x < image.width; ++x)
            out.insert(out.end(), {row[4 * x + 2], row[4 * x + 1], row[4 * x]});
    }
    return out;
}

int maxDifference(const Rgb& a, const Rgb& b)
{
    if (a.size() != b.size())
        return 1000;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

// `pixels` (width x height) as an image turned by an Exif orientation of 6
// (a quarter turn clockwise) or 8 (counter-clockwise).
Rgb turned(const Rgb& pixels, int width, int height, int orientation)
{
    Rgb out(pixels.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int nx = orientation == 6 ? height - 1 - y : y;
            const int ny = orientation == 6 ? x : width - 1 - x;
            std::copy_n(&pixels[(size_t(y) * size_t(width) + size_t(x)) * 3], 3,
                        &out[(size_t(ny) * size_t(height) + size_t(nx)) * 3]);
        }
    return out;
}

class ImportProfile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        vdr::initColorManagement();
        host = std::make_unique<korvane::test::InstalledPluginHost>();
    }
    static void TearDownTestSuite() { host.reset(); }

    void SetUp() override { panorama.reset(new vdr::PanoramaMultiRow(L"icc", 1, &state, &options, &metadata, {})); }

    void TearDown() override
    {
        panorama.reset();
        for (const std::wstring& path : made)
            vdr::platform::fileSystem().remove(path);
    }

    std::wstring path(const std::wstring& name)
    {
        made.push_back(korvane::test::testTempFolder() + L"import-" + name);
        return made.back();
    }

    const vdr::PanoImage& work(size_t i) const { return *panorama->images.at(i)->workImage; }

    static std::unique_ptr<korvane::test::InstalledPluginHost> host;
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
    std::unique_ptr<vdr::PanoramaMultiRow> panorama;
    std::vector<std::wstring> made;
};

std::unique_ptr<korvane::test::InstalledPluginHost> ImportProfile::host;

// After an sRGB first image the working space is sRGB: a wide-gamut file of
// each format comes in as Little CMS converts its pixels.
TEST_F(ImportProfile, EveryFormatConvertsFromItsEmbeddedProfile)
{
    const Rgb pixels = pattern(kSide, kSide);
    const std::vector<uint8_t> wide = wideGamutProfile();
    cmsHPROFILE srgbProfile = cmsCreate_sRGBProfile();
    const std::vector<uint8_t> srgb = profileBytes(srgbProfile);
    cmsCloseProfile(srgbProfile);
    const std::wstring first = path(L"srgb.png");
    const std::wstring jpeg = path(L"wide.jpg");
    const std::wstring png = path(L"wide.png");
    const std::wstring tiff = path(L"wide.tif");
    ASSERT_TRUE(writePng(first, pixels, kSide, kSide, srgb));
    ASSERT_TRUE(writeJpeg(jpeg, pixels, kSide, kSide, wide));
    ASSERT_TRUE(writePng(png, pixels, kSide, kSide, wide));
    ASSERT_TRUE(writeTiff(tiff, pixels, kSide, kSide, wide));
    std::vector<std::wstring> files{first, jpeg, png, tiff};
    ASSERT_TRUE(panorama->loadImages(files, true, nullptr, -1, true));
    ASSERT_EQ(panorama->images.size(), 4u);

    EXPECT_LE(maxDifference(rgbOf(work(0)), pixels), 1);
    const struct {
        size_t index;
        Rgb decoded;
    } cases[] = {{1, decodeJpeg(jpeg)}, {2, pixels}, {3, pixels}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const Rgb expected = convert(wide, {}, c.decoded);
        ASSERT_GT(maxDifference(expected, c.decoded), 10); // the profile matters
        EXPECT_LE(maxDifference(rgbOf(work(c.index)), expected), 1);
    }
}

// The first image that carries a profile gives the working space, also
// behind untagged ones (a picture without a profile says nothing of the
// photographs' space): the tagged image is in it already, the untagged
// ones are taken as sRGB and converted into it.
TEST_F(ImportProfile, TheFirstImagesProfileBecomesTheWorkingProfile)
{
    const Rgb pixels = pattern(kSide, kSide);
    const std::vector<uint8_t> wide = wideGamutProfile();
    for (const size_t tagged : {size_t(0), size_t(1)}) {
        SCOPED_TRACE(tagged);
        panorama.reset(new vdr::PanoramaMultiRow(L"icc", 1, &state, &options, &metadata, {}));
        const std::wstring n = std::to_wstring(tagged);
        const std::wstring wideFile = path(L"wide" + n + L".tif");
        const std::wstring plain = path(L"plain" + n + L".png");
        const std::wstring plainToo = path(L"plainToo" + n + L".png");
        ASSERT_TRUE(writeTiff(wideFile, pixels, kSide, kSide, wide));
        ASSERT_TRUE(writePng(plain, pixels, kSide, kSide, {}));
        ASSERT_TRUE(writePng(plainToo, pixels, kSide, kSide, {}));
        std::vector<std::wstring> files{plain, plainToo};
        files.insert(files.begin() + std::ptrdiff_t(tagged), wideFile);
        ASSERT_TRUE(panorama->loadImages(files, true, nullptr, -1, true));
        ASSERT_EQ(panorama->images.size(), 3u);

        const vdr::IccProfileData& embedded = panorama->colorManagement->profiles.embedded;
        ASSERT_EQ(size_t(embedded.length), wide.size());
        EXPECT_TRUE(std::equal(wide.begin(), wide.end(), embedded.bytes));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_LE(maxDifference(rgbOf(work(i)), i == tagged ? pixels : convert({}, wide, pixels)), 1) << i;
    }
}

// A grey JPEG comes in as RGB: its grey profile does not describe that and
// never becomes the working profile.
TEST_F(ImportProfile, AGreyProfileStaysBehind)
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE grey = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    const std::vector<uint8_t> greyBytes = profileBytes(grey);
    cmsCloseProfile(grey);
    korvane::test::JpegContent c;
    c.width = c.height = kSide;
    c.components = 1;
    c.pixels.assign(size_t(kSide) * kSide, 90);
    c.app2 = korvane::test::iccChunks(greyBytes.data(), greyBytes.size(), 60000);
    const std::wstring jpeg = path(L"grey.jpg");
    ASSERT_TRUE(korvane::test::writeBytes(jpeg, korvane::test::encodeJpeg(c)));
    std::vector<std::wstring> files{jpeg};
    ASSERT_TRUE(panorama->loadImages(files, true, nullptr, -1, true));
    ASSERT_EQ(panorama->images.size(), 1u);
    const vdr::IccProfileData& embedded = panorama->colorManagement->profiles.embedded;
    EXPECT_FALSE(size_t(embedded.length) == greyBytes.size() &&
                 std::equal(greyBytes.begin(), greyBytes.end(), embedded.bytes));
    EXPECT_FALSE(panorama->colorManagement->profileReplaced);
    EXPECT_LE(maxDifference(rgbOf(work(0)), Rgb(size_t(kSide) * kSide * 3, 90)), 1);
}

TEST_F(ImportProfile, TheWorkImageAndTheFullReloadAgree)
{
    const Rgb pixels = pattern(kSide, kSide);
    const std::vector<uint8_t> wide = wideGamutProfile();
    const std::wstring first = path(L"plain.png");
    const std::wstring jpeg = path(L"reload.jpg");
    ASSERT_TRUE(writePng(first, pixels, kSide, kSide, {}));
    ASSERT_TRUE(writeJpeg(jpeg, pixels, kSide, kSide, wide));
    std::vector<std::wstring> files{first, jpeg};
    ASSERT_TRUE(panorama->loadImages(files, true, nullptr, -1, true));
    ASSERT_EQ(panorama->images.size(), 2u);
    ASSERT_EQ(work(1).width, kSide); // the work image is not scaled at this size
    panorama->loadFullImage(1);
    const vdr::PanoImage& full = *panorama->images[1]->image;
    ASSERT_TRUE(full.hasStorage());
    EXPECT_EQ(rgbOf(full), rgbOf(work(1)));
    EXPECT_EQ(full.iccProfile.length, panorama->colorManagement->profiles.effective.length);
}

// Releasing a work image frees its pixels only; loading it brings back the
// same pixels from its cache file. Indices outside the list are ignored.
TEST_F(ImportProfile, AWorkImageIsReleasedAndLoadedAgain)
{
    const Rgb pixels = pattern(kSide, kSide);
    const std::wstring first = path(L"one.png");
    const std::wstring second = path(L"two.jpg");
    ASSERT_TRUE(writePng(first, pixels, kSide, kSide, {}));
    ASSERT_TRUE(writeJpeg(second, pixels, kSide, kSide, wideGamutProfile()));
    std::vector<std::wstring> files{first, second};
    ASSERT_TRUE(panorama->loadImages(files, true, nullptr, -1, true));
    ASSERT_EQ(panorama->images.size(), 2u);
    panorama->loadFullImage(1);
    const vdr::PanoImage& full = *panorama->images[1]->image;
    ASSERT_TRUE(full.hasStorage());
    const Rgb fullBefore = rgbOf(full);
    const Rgb workBefore = rgbOf(work(1));

    for (int outside : {-1, 2}) {
        panorama->releaseWorkImage(outside);
        panorama->loadWorkImage(outside);
    }
    EXPECT_TRUE(work(0).hasStorage());
    EXPECT_TRUE(work(1).hasStorage());

    panorama->releaseWorkImage(1);
    EXPECT_FALSE(work(1).hasStorage());
    EXPECT_TRUE(work(0).hasStorage());
    ASSERT_TRUE(full.hasStorage());
    EXPECT_EQ(rgbOf(full), fullBefore);
    panorama->loadWorkImage(-1);
    panorama->loadWorkImage(2);
    EXPECT_FALSE(work(1).hasStorage());

    panorama->loadWorkImage(1);
    ASSERT_TRUE(work(1).hasStorage());
    EXPECT_EQ(rgbOf(work(1)), workBefore);
    panorama->loadWorkImage(1); // holding pixels already: nothing to do
    EXPECT_EQ(rgbOf(work(1)), workBefore);
}

// A TIFF's Orientation tag turns the image on import by the rule that turns
// a JPEG by its Exif orientation.
TEST_F(ImportProfile, TiffOrientationTurnsTheImageLikeTheJpegOne)
{
    const int width = kSide, height = kSide / 2;
    const Rgb pixels = pattern(width, height);
    std::vector<std::wstring> files;
    for (int o : {6, 8}) {
        const std::wstring n = std::to_wstring(o);
        files.push_back(path(L"turned" + n + L".tif"));
        ASSERT_TRUE(writeTiff(files.back(), pixels, width, height, {}, uint16_t(o)));
        files.push_back(path(L"turned" + n + L".jpg"));
        ASSERT_TRUE(writeJpeg(files.back(), pixels, width, height, {}, {exifOrientation(uint16_t(o))}));
    }
    ASSERT_TRUE(panorama->loadImages(files, true, nullptr, -1, true));
    ASSERT_EQ(panorama->images.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int orientation = i < 2 ? 6 : 8;
        ASSERT_EQ(work(i).width, height);
        ASSERT_EQ(work(i).height, width);
        const Rgb expected = turned(i % 2 ? decodeJpeg(files[i]) : pixels, width, height, orientation);
        EXPECT_LE(maxDifference(rgbOf(work(i)), expected), 1);
    }
}

// A file that begins as a known format but cannot be read is reported as a
// failed load, one of no known format as such: the two messages differ.
TEST_F(ImportProfile, ADamagedFileIsNotAnUnknownFormat)
{
    const Rgb pixels = pattern(kSide, kSide);
    const std::wstring whole = path(L"whole.tif");
    ASSERT_TRUE(writeTiff(whole, pixels, kSide, kSide, {}));
    std::vector<uint8_t> tiff;
    {
        FILE* f = std::fopen(vdr::platform::toNativePath(whole).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        for (int c; (c = std::fgetc(f)) != EOF;)
            tiff.push_back(uint8_t(c));
        std::fclose(f);
    }
    const struct {
        const wchar_t* name;
        std::vector<uint8_t> bytes;
        int32_t status;
    } cases[] = {
        {L"cut.tif", std::vector<uint8_t>(tiff.begin(), tiff.begin() + 16), vdr::ImageFileSource::statusPixelsFailed},
        {L"cut.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}, vdr::ImageFileSource::statusPixelsFailed},
        {L"text.jpg", {'n', 'o', ' ', 'i', 'm', 'a', 'g', 'e'}, vdr::inputLoadHeaderFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size());
        const std::wstring file = path(c.name);
        ASSERT_TRUE(korvane::test::writeBytes(file, c.bytes));
        const vdr::InputImage image(file, nullptr, true, 0, nullptr);
        EXPECT_EQ(image.loadStatus, c.status);
        EXPECT_EQ(image.image, nullptr);
    }
}

// Bytes this process has read from files so far.
int64_t bytesReadSoFar()
{
    std::FILE* io = std::fopen("/proc/self/io", "r");
    if (!io)
        return -1;
    char key[32] = {};
    long long value = 0;
    int64_t read = -1;
    while (std::fscanf(io, "%31s %lld", key, &value) == 2)
        if (std::string(key) == "rchar:")
            read = value;
    std::fclose(io);
    return read;
}

// Photographs without a profile, loaded into a new panorama: each file is
// read for its header once (a few kilobytes, for the scales, the working
// profile and the admission together) and for its pixels once, not once
// more for every pass that wants to know something of its header.
TEST_F(ImportProfile, EachPhotographIsReadOnceForItsHeaderAndOnceForItsPixels)
{
    std::vector<std::wstring> files;
    int64_t bytes = 0;
    uint32_t seed = 7;
    for (int i = 0; i < 3; ++i) {
        korvane::test::JpegContent content;
        content.width = 1200;
        content.height = 800;
        content.pixels.resize(size_t(content.width) * size_t(content.height) * 3);
        for (uint8_t& p : content.pixels) {
            seed = seed * 1664525u + 1013904223u;
            p = uint8_t(seed >> 24);
        }
        const std::vector<uint8_t> jpeg = korvane::test::encodeJpeg(content);
        files.push_back(path(L"photo" + std::to_wstring(i) + L".jpg"));
        ASSERT_TRUE(korvane::test::writeBytes(files.back(), jpeg));
        bytes += int64_t(jpeg.size());
    }
    ASSERT_GT(bytes, int64_t(2) << 20);
    const int64_t before = bytesReadSoFar();
    ASSERT_GE(before, 0);
    ASSERT_TRUE(panorama->loadImages(files, true, nullptr, -1, true));
    const int64_t read = bytesReadSoFar() - before;
    ASSERT_EQ(panorama->images.size(), 3u);
    EXPECT_GE(read, bytes);
    EXPECT_LT(read, bytes + int64_t(files.size()) * (int64_t(128) << 10)) << "of " << bytes << " bytes of files";
}

} // namespace
