#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "image/BaseImage.h"
#include "image/GaussFilter.h"
#include "image/ImageScalingTestSupport.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace gausssmallfiltertest {

namespace {

using korvane::test::channel;
using korvane::test::firstDifference;
using korvane::test::pixelAt;
using korvane::test::setPixel;
using vdr::tbaseImageData;

class GaussSmallFilter : public korvane::test::StreamImageTestBase {};

vdr::trect whole(const tbaseImageData& image) { return {0, 0, image.width, image.height}; }

std::unique_ptr<tbaseImageData> run(tbaseImageData& image, bool twoPass)
{
    auto stream = korvane::test::streamCopy(image);
    if (twoPass)
        vdr::gaussFilter(*stream, whole(image), true);
    else
        vdr::gaussFilterSmall(*stream, whole(image), true);
    return korvane::test::memoryCopy(*stream);
}

// Random pixels of every kind the filters tell apart: absent, partly and
// fully opaque, and (for the unsigned 16-bit type) colours above 32767.
void fillRandom(tbaseImageData& image, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t r = rng();
            const int kind = int(r % 4); // 0 absent, 1 opaque, 2-3 partly opaque
            switch (image.pixelType) {
            case vdr::kPixelRgba8:
                setPixel<uint8_t>(image, x, y, uint8_t(r >> 8), uint8_t(r >> 16), uint8_t(r >> 24),
                                  kind == 0 ? 255 : kind == 1 ? 0 : uint8_t(rng() % 255));
                break;
            case vdr::kPixelRgba15:
                setPixel<uint16_t>(image, x, y, uint16_t(rng() % 32768), uint16_t(rng() % 32768),
                                   uint16_t(rng() % 32768),
                                   kind == 0 ? uint16_t(65280 + rng() % 256) : kind == 1 ? 0 : uint16_t(rng() % 65280));
                break;
            case vdr::kPixelRgba16:
                setPixel<uint16_t>(image, x, y, uint16_t(rng()), uint16_t(rng()), uint16_t(rng()),
                                   kind == 0 ? uint16_t(65535) : kind == 1 ? 0 : uint16_t(rng() % 65280));
                break;
            case vdr::kPixelRgbaHalf: {
                const float o = kind == 0 ? (r & 256 ? 0.0f : -0.5f) : kind == 1 ? 1.0f : float(rng() % 1000) / 1000.0f;
                setPixel<vdr::half>(image, x, y, vdr::floatToHalf(float(rng() % 4096) / 1024.0f),
                                    vdr::floatToHalf(float(rng() % 4096) / 1024.0f),
                                    vdr::floatToHalf(float(rng() % 4096) / 1024.0f), vdr::floatToHalf(o));
                break;
            }
            default: {
                const float o = kind == 0 ? 0.0f : kind == 1 ? 1.0f : float(rng() % 1000) / 1000.0f;
                setPixel<float>(image, x, y, float(rng() % 100000) / 997.0f, float(rng() % 100000) / 991.0f,
                                float(rng() % 100000) / 983.0f, o);
            }
            }
        }
}

struct TypeCase {
    uint32_t type;
    const char* name;
};

class GaussSmallFilterTypes : public GaussSmallFilter, public ::testing::WithParamInterface<TypeCase> {};

// 4096 columns give bands of 254 rows, so 300 rows cross a band boundary.
TEST_P(GaussSmallFilterTypes, MatchesTheTwoPassFilterApartFromTheLastRowsWrappedEnd)
{
    const TypeCase& c = GetParam();
    const int32_t w = 4096, h = 300;
    tbaseImageData image(w, h, c.type);
    fillRandom(image, c.type);
    auto two = run(image, true);
    auto one = run(image, false);
    const size_t bpp = size_t(image.bytesPerPixel);
    int differing = 0;
    for (int32_t y = 0; y < h; ++y) {
        const int32_t compared = y == h - 1 ? w - 2 : w;
        // Rows that are alike at once; the pixels of one that is not.
        if (std::memcmp(pixelAt(*one, 0, y), pixelAt(*two, 0, y), size_t(compared) * bpp) == 0)
            continue;
        for (int32_t x = 0; x < compared; ++x)
            if (std::memcmp(pixelAt(*one, x, y), pixelAt(*two, x, y), bpp) != 0 && ++differing == 1)
                ADD_FAILURE() << c.name << ": pixel (" << x << ", " << y << ") differs";
    }
    EXPECT_EQ(differing, 0) << c.name;
    // Only those two pixels read already smoothed neighbours; the filter
    // must still have changed the image.
    EXPECT_NE(firstDifference(image, *one), "") << c.name;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, GaussSmallFilterTypes,
                         ::testing::Values(TypeCase{vdr::kPixelRgba8, "rgba8"}, TypeCase{vdr::kPixelRgba15, "type8192"},
                                           TypeCase{vdr::kPixelRgba16, "type4096"},
                                           TypeCase{vdr::kPixelRgbaHalf, "half"},
                                           TypeCase{vdr::kPixelRgbaFloat, "float"}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST_F(GaussSmallFilter, IsolatedOpaquePixelSpreadsItsColourWithBinomialOpacity)
{
    tbaseImageData image(11, 11, vdr::kPixelRgbaFloat);
    for (int32_t y = 0; y < 11; ++y)
        for (int32_t x = 0; x < 11; ++x)
            setPixel<float>(image, x, y, 0.0f, 0.0f, 0.0f, 0.0f);
    setPixel<float>(image, 5, 5, 0.25f, 0.5f, 2.0f, 1.0f);
    auto got = run(image, false);
    const int b[5] = {1, 4, 6, 4, 1};
    for (int32_t y = 0; y < 11; ++y)
        for (int32_t x = 0; x < 11; ++x) {
            const int dx = x - 5, dy = y - 5;
            const bool near = dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
            const float opacity = near ? float(b[dx + 2] * b[dy + 2]) / 256.0f : 0.0f;
            EXPECT_EQ(channel<float>(*got, x, y, 3), opacity) << x << "," << y;
            EXPECT_EQ(channel<float>(*got, x, y, 2), near ? 2.0f : 0.0f) << x << "," << y;
            EXPECT_EQ(channel<float>(*got, x, y, 0), near ? 0.25f : 0.0f) << x << "," << y;
        }
    EXPECT_EQ(channel<float>(*got, 5, 5, 3), 36.0f / 256.0f);
}

TEST_F(GaussSmallFilter, NarrowImagesAreSmoothedWhereTheTwoPassFilterLeavesThem)
{
    for (int32_t w : {1, 2}) {
        tbaseImageData image(w, 6, vdr::kPixelRgba8);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < w; ++x)
                setPixel<uint8_t>(image, x, y, uint8_t(40 * y + 100 * x), 7, 9, y == 2 ? 255 : 0);
        EXPECT_EQ(firstDifference(image, *run(image, true)), "") << "width " << w;
        auto got = run(image, false);
        EXPECT_NE(firstDifference(image, *got), "") << "width " << w;
        // Row 2 is absent: its colour is the average of the rows around it,
        // its opacity what those rows give.
        EXPECT_NE(channel<uint8_t>(*got, 0, 2, 3), 255) << "width " << w;
        if (w == 1) {
            // Columns two away wrap once onto the image and are absent
            // beyond: weights 4 + 6 + 4 of the row kernel remain.
            // Rows 0, 1 (clamped twice for row 0) and 3, 4 count.
            const int colourSum = 0 * 1 + 40 * 4 + 120 * 4 + 160 * 1;
            EXPECT_EQ(channel<uint8_t>(*got, 0, 2, 0), uint8_t(int32_t(float(colourSum) / 10.0f + 0.5f)));
        }
    }
}

TEST_F(GaussSmallFilter, GreyImagesAreSmoothed)
{
    tbaseImageData image(9, 7, vdr::kPixelGray8);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x)
            image.getRow(y)[x] = uint8_t(x == 4 && y == 3 ? 255 : 0);
    auto got = run(image, false);
    // The bright pixel spreads with the binomial weights; all grey pixels
    // count, so the weight sum is 256 everywhere.
    EXPECT_EQ(got->getRow(3)[4], uint8_t(int32_t(255.0f * 36.0f / 256.0f + 0.5f)));
    EXPECT_EQ(got->getRow(3)[5], uint8_t(int32_t(255.0f * 24.0f / 256.0f + 0.5f)));
    EXPECT_EQ(got->getRow(1)[2], uint8_t(int32_t(255.0f / 256.0f + 0.5f)));
    EXPECT_EQ(got->getRow(0)[4], 0);
    // The two-pass filter has no grey instance.
    EXPECT_EQ(firstDifference(image, *run(image, true)), "");
}

} // namespace

} // namespace gausssmallfiltertest
