#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "image/BaseImage.h"
#include "image/GaussFilter.h"
#include "image/ImageScalingTestSupport.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"

namespace {

using korvane::test::channel;
using korvane::test::firstDifference;
using korvane::test::pixelAt;
using korvane::test::setPixel;
using vdr::tbaseImageData;

class GaussFilter : public korvane::test::StreamImageTestBase {};

// Runs the filter on a stream copy and returns the result in memory.
std::unique_ptr<tbaseImageData> filtered(tbaseImageData& image, const vdr::trect& rect, bool sse = true)
{
    korvane::test::ScopedBlockLimit blocks(512); // several blocks even for small images
    auto stream = korvane::test::streamCopy(image);
    vdr::gaussFilter(*stream, rect, sse);
    return korvane::test::memoryCopy(*stream);
}

vdr::trect whole(const tbaseImageData& image) { return {0, 0, image.width, image.height}; }

// Straightforward form of the filter for opaque-or-empty RGBA8 images, where
// every sum is an exact integer: weights 1 4 6 4 1, x wrapped, y clamped.
std::unique_ptr<tbaseImageData> reference8(tbaseImageData& image, const vdr::trect& rect)
{
    const int w5[5] = {1, 4, 6, 4, 1};
    auto out = std::make_unique<tbaseImageData>(image.width, image.height, image.pixelType);
    for (int32_t y = 0; y < image.height; ++y)
        std::memcpy(out->getRow(y), image.getRow(y), size_t(image.width) * 4);
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        for (int32_t x = rect.left; x < rect.right; ++x) {
            int64_t s[3] = {0, 0, 0}, n = 0, o = 0;
            for (int dy = 0; dy < 5; ++dy)
                for (int dx = 0; dx < 5; ++dx) {
                    const int32_t sy = std::clamp(y + dy - 2, 0, image.height - 1);
                    const int32_t sx = (x + dx - 2 + image.width) % image.width;
                    const uint8_t* p = pixelAt(image, sx, sy);
                    if (p[3] == 255)
                        continue;
                    const int wt = w5[dx] * w5[dy];
                    for (int c = 0; c < 3; ++c)
                        s[c] += int64_t(wt) * p[c];
                    n += wt;
                    o += wt;
                }
            uint8_t* q = pixelAt(*out, x, y);
            if (n == 0) {
                q[0] = q[1] = q[2] = 0;
                q[3] = 255;
                continue;
            }
            const float inv = 1.0f / float(n);
            for (int c = 0; c < 3; ++c)
                q[c] = uint8_t(int32_t(float(s[c]) * inv + 0.5f));
            const float e = std::min(float(o) * (1.0f / 256.0f), 1.0f);
            q[3] = e >= 1.0f ? 0 : uint8_t(int32_t((1.0f - e) * 255.0f + 0.5f));
        }
    return out;
}

TEST_F(GaussFilter, MatchesTheDirectFormWithWrapAndRepeatedRows)
{
    struct Case {
        int32_t w, h;
        vdr::trect rect;
    };
    const Case cases[] = {
        {9, 7, {0, 0, 9, 7}}, {40, 33, {0, 0, 40, 33}}, {40, 33, {3, 5, 30, 20}}, {5, 3, {0, 0, 5, 3}},
        {3, 1, {0, 0, 3, 1}}, {40, 9, {38, 0, 40, 9}},
    };
    for (const Case& c : cases) {
        tbaseImageData image(c.w, c.h, vdr::kPixelRgba8);
        korvane::test::fillPattern(image, uint32_t(c.w * 31 + c.h));
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                uint8_t* p = pixelAt(image, x, y);
                p[3] = (p[3] % 3 == 0) ? 255 : 0;
            }
        auto expected = reference8(image, c.rect);
        auto got = filtered(image, c.rect);
        EXPECT_EQ(firstDifference(*expected, *got), "") << c.w << "x" << c.h << " rect from " << c.rect.left;
    }
}

TEST_F(GaussFilter, ProcessorFlagGivesTheSameResult)
{
    tbaseImageData image(23, 11, vdr::kPixelRgbaFloat);
    for (int32_t y = 0; y < 11; ++y)
        for (int32_t x = 0; x < 23; ++x)
            setPixel<float>(image, x, y, float(x) * 0.1f, float(y) * 0.2f, 0.5f, (x + y) % 4 == 0 ? 0.0f : 0.75f);
    auto a = filtered(image, whole(image), true);
    auto b = filtered(image, whole(image), false);
    EXPECT_EQ(firstDifference(*a, *b), "");
}

struct TypeCase {
    uint32_t type;
    const char* name;
};

class GaussFilterTypes : public GaussFilter, public ::testing::WithParamInterface<TypeCase> {};

// One opaque colour per type, and the stored empty pixel.
void fillSolid(tbaseImageData& image, bool opaque)
{
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            switch (image.pixelType) {
            case vdr::kPixelRgba8:
                setPixel<uint8_t>(image, x, y, opaque ? 10 : 0, opaque ? 20 : 0, opaque ? 30 : 0, opaque ? 0 : 255);
                break;
            case vdr::kPixelRgba15:
                setPixel<uint16_t>(image, x, y, opaque ? 1000 : 0, opaque ? 20000 : 0, opaque ? 32767 : 0,
                                   opaque ? 0 : 65535);
                break;
            case vdr::kPixelRgba16:
                setPixel<uint16_t>(image, x, y, opaque ? 1000 : 0, opaque ? 40000 : 0, opaque ? 65535 : 0,
                                   opaque ? 0 : 65535);
                break;
            case vdr::kPixelRgbaHalf: {
                const vdr::half v = vdr::floatToHalf(opaque ? 0.25f : 0.0f);
                setPixel<vdr::half>(image, x, y, v, v, v, opaque ? vdr::kHalfOne : vdr::kHalfZero);
                break;
            }
            default:
                setPixel<float>(image, x, y, opaque ? 0.5f : 0.0f, opaque ? 2.0f : 0.0f, 0.0f, opaque ? 1.0f : 0.0f);
            }
        }
}

TEST_P(GaussFilterTypes, SolidRegionsAndEmptyRegionsStayAsTheyAre)
{
    const TypeCase& c = GetParam();
    for (bool opaque : {true, false}) {
        tbaseImageData image(12, 9, c.type);
        fillSolid(image, opaque);
        auto got = filtered(image, whole(image));
        EXPECT_EQ(firstDifference(image, *got), "") << c.name << (opaque ? " opaque" : " empty");
    }
}

TEST_P(GaussFilterTypes, EmptyPixelNextToContentTakesItsColourAndPartOpacity)
{
    const TypeCase& c = GetParam();
    tbaseImageData image(12, 9, c.type);
    fillSolid(image, true);
    tbaseImageData emptyImage(12, 9, c.type);
    fillSolid(emptyImage, false);
    // Columns 6..11 empty: column 6 sees opaque columns 4 and 5 only.
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 6; x < 12; ++x)
            std::memcpy(pixelAt(image, x, y), pixelAt(emptyImage, x, y), size_t(image.bytesPerPixel));
    auto got = filtered(image, whole(image));
    tbaseImageData solid(12, 9, c.type);
    fillSolid(solid, true);
    // Colour of column 6 is the content's colour; opacity (1 + 4) / 16.
    const uint8_t* p = pixelAt(*got, 6, 4);
    const uint8_t* s = pixelAt(solid, 6, 4);
    switch (c.type) {
    case vdr::kPixelRgba8:
        EXPECT_EQ(std::memcmp(p, s, 3), 0) << c.name;
        EXPECT_EQ(p[3], uint8_t(int32_t((1.0f - 5.0f / 16.0f) * 255.0f + 0.5f))) << c.name;
        break;
    case vdr::kPixelRgba15:
    case vdr::kPixelRgba16:
        EXPECT_EQ(std::memcmp(p, s, 6), 0) << c.name;
        EXPECT_EQ(channel<uint16_t>(*got, 6, 4, 3), uint16_t(int32_t((1.0f - 5.0f / 16.0f) * 65279.0f + 0.5f)))
            << c.name;
        break;
    case vdr::kPixelRgbaHalf:
        EXPECT_EQ(std::memcmp(p, s, 6), 0) << c.name;
        EXPECT_EQ(vdr::halfToFloat(channel<vdr::half>(*got, 6, 4, 3)), 5.0f / 16.0f) << c.name;
        break;
    default:
        EXPECT_EQ(std::memcmp(p, s, 12), 0) << c.name;
        EXPECT_EQ(channel<float>(*got, 6, 4, 3), 5.0f / 16.0f) << c.name;
    }
    // Column 8 and beyond see no content up to two columns away... except
    // through the wrap: column 10 sees columns 0 and 1.
    tbaseImageData emptyRef(12, 9, c.type);
    fillSolid(emptyRef, false);
    EXPECT_EQ(std::memcmp(pixelAt(*got, 8, 4), pixelAt(emptyRef, 8, 4), size_t(image.bytesPerPixel)), 0) << c.name;
    EXPECT_NE(std::memcmp(pixelAt(*got, 10, 4), pixelAt(emptyRef, 10, 4), size_t(image.bytesPerPixel)), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, GaussFilterTypes,
                         ::testing::Values(TypeCase{vdr::kPixelRgba8, "rgba8"}, TypeCase{vdr::kPixelRgba15, "type8192"},
                                           TypeCase{vdr::kPixelRgba16, "type4096"},
                                           TypeCase{vdr::kPixelRgbaHalf, "half"},
                                           TypeCase{vdr::kPixelRgbaFloat, "float"}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST_F(GaussFilter, OutsideTheRectangleNothingChangesAndNarrowImagesStay)
{
    tbaseImageData image(20, 12, vdr::kPixelRgba8);
    korvane::test::fillPattern(image, 5);
    auto got = filtered(image, {4, 3, 10, 8});
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const bool inside = x >= 4 && x < 10 && y >= 3 && y < 8;
            if (!inside) {
                ASSERT_EQ(std::memcmp(pixelAt(image, x, y), pixelAt(*got, x, y), 4), 0) << x << "," << y;
            }
        }
    auto none = filtered(image, {5, 5, 5, 9});
    EXPECT_EQ(firstDifference(image, *none), "");
    tbaseImageData narrow(2, 6, vdr::kPixelRgba8);
    korvane::test::fillPattern(narrow, 6);
    auto same = filtered(narrow, whole(narrow));
    EXPECT_EQ(firstDifference(narrow, *same), "");
}

} // namespace
