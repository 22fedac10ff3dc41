// The editor's image-list thumbnails: where the image lands in the icon,
// the pixel conversions of every working type (float as its half copy, not
// black) and the row loop on several workers.

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "color/InternalCMS.h"
#include "image/IconThumbnail.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "threading/ThreadPool.h"

namespace {

using vdr::IconThumbRect;
using vdr::PanoImage;

constexpr uint32_t kClear = 0x00303030u;
constexpr uint32_t kGrey = 0xFF303030u;

struct Icon {
    Icon(int32_t w, int32_t h) : width(w), height(h), words(size_t(w) * size_t(h), 0xDEADBEEFu) {}
    uint32_t at(int32_t x, int32_t y) const { return words[size_t(y) * size_t(width) + size_t(x)]; }
    int32_t width;
    int32_t height;
    std::vector<uint32_t> words;
};

IconThumbRect draw(const PanoImage* image, Icon& icon, const vdr::InternalCMS* cms = nullptr)
{
    return vdr::drawIconThumbnail(image, cms, icon.words.data(), icon.width, icon.height, icon.width, vdr::mainPool);
}

// An RGBA 8-bit image whose pixel (x, y) has blue x, green y, red 7.
std::unique_ptr<PanoImage> ramp(int32_t w, int32_t h)
{
    auto image = std::make_unique<PanoImage>(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = image->getRow(y) + size_t(x) * 4;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 7;
            p[3] = 0;
        }
    return image;
}

TEST(IconThumbnail, AWideImageIsCentredRightOfTheIndentAndCutAtTheEdge)
{
    const vdr::IconThumbPlacement p = vdr::iconThumbPlacement(80, 76, 3000, 2000);
    EXPECT_NEAR(p.scale, 80.0 / 3000.0, 1e-12);
    EXPECT_EQ(p.width, 80);
    EXPECT_EQ(p.height, 53);
    EXPECT_EQ(p.left, 2);
    EXPECT_EQ(p.top, 11);

    // The same placement on a small image of the same shape (150 x 100
    // stands in for 3000 x 2000: scale 80 / 150 keeps 80 x 53).
    auto image = ramp(150, 100);
    Icon icon(80, 76);
    const IconThumbRect r = draw(image.get(), icon);
    ASSERT_TRUE(r.drawn);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 11);
    EXPECT_EQ(r.right, 79) << "the last two scaled columns are cut off";
    EXPECT_EQ(r.bottom, 63);
    // Left of the indent transparent, right of it the opaque background.
    EXPECT_EQ(icon.at(0, 0), kClear);
    EXPECT_EQ(icon.at(3, 0), kClear);
    EXPECT_EQ(icon.at(4, 0), kGrey);
    EXPECT_EQ(icon.at(79, 10), kGrey);
    EXPECT_EQ(icon.at(40, 64), kGrey);
    // x = 2 shows column 0, x = 79 column int(77 / s) = 144; row 11 shows row 0.
    EXPECT_EQ(icon.at(2, 11), 0xFF070000u);
    EXPECT_EQ(icon.at(79, 11), 0xFF070000u | 144u);
    EXPECT_EQ(icon.at(2, 63), 0xFF070000u | (uint32_t(int(52 / (80.0 / 150.0))) << 8));
    // Drawn pixels over the transparent indent are opaque.
    EXPECT_EQ(icon.at(1, 30) >> 24, 0u);
    EXPECT_EQ(icon.at(2, 30) >> 24, 0xFFu);
}

TEST(IconThumbnail, NoPixelsLeaveTheBackgroundAndUnknownTypesAreBlack)
{
    Icon icon(80, 76);
    EXPECT_FALSE(draw(nullptr, icon).drawn);
    EXPECT_EQ(icon.at(0, 0), kClear);
    EXPECT_EQ(icon.at(50, 50), kGrey);

    PanoImage empty(1, 1, vdr::kPixelRgba8);
    empty.freeStorage();
    EXPECT_FALSE(draw(&empty, icon).drawn);

    PanoImage odd(4, 4, 0x8000000u);
    Icon small(8, 4);
    ASSERT_TRUE(draw(&odd, small).drawn);
    EXPECT_EQ(small.at(4, 0), 0xFF000000u);
}

TEST(IconThumbnail, EveryWorkingTypeGivesItsEightBitColour)
{
    // 16-bit by the high bytes.
    PanoImage wide(2, 2, vdr::kPixelRgba16);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) {
            const uint16_t v[4] = {0x12FF, 0x3400, 0x56AA, 0};
            std::memcpy(wide.getRow(y) + size_t(x) * 8, v, 8);
        }
    Icon icon(4, 4);
    ASSERT_TRUE(draw(&wide, icon).drawn);
    EXPECT_EQ(icon.at(0, 0), 0xFF563412u);

    // Float pixels give what their half copy gives (values exact in half).
    const float values[][4] = {{0.25f, 0.5f, 1.0f, 1.0f}, {0.125f, 0.0f, 0.75f, 1.0f}};
    PanoImage asFloat(2, 1, vdr::kPixelRgbaFloat);
    PanoImage asHalf(2, 1, vdr::kPixelRgbaHalf);
    for (int32_t x = 0; x < 2; ++x)
        for (int c = 0; c < 4; ++c) {
            std::memcpy(asFloat.getRow(0) + size_t(x) * 16 + size_t(c) * 4, &values[x][c], 4);
            const uint16_t h = vdr::floatToHalfTable(values[x][c]);
            std::memcpy(asHalf.getRow(0) + size_t(x) * 8 + size_t(c) * 2, &h, 2);
        }
    const vdr::InternalCMS cms;
    for (const vdr::InternalCMS* tables : {static_cast<const vdr::InternalCMS*>(nullptr), &cms}) {
        Icon fromFloat(8, 4);
        Icon fromHalf(8, 4);
        ASSERT_TRUE(draw(&asFloat, fromFloat, tables).drawn);
        ASSERT_TRUE(draw(&asHalf, fromHalf, tables).drawn);
        EXPECT_EQ(fromFloat.words, fromHalf.words);
        EXPECT_NE(fromFloat.at(4, 1), 0xFF000000u) << "float pixels are not black";
    }
}

TEST(IconThumbnail, TheRowsRunOnEightWorkersIntoTheirOwnRows)
{
    vdr::ThreadPool pool;
    pool.start(8, 0, false);
    auto image = ramp(240, 228);
    std::vector<Icon> icons(4, Icon(80, 76));
    for (Icon& icon : icons) {
        const IconThumbRect r =
            vdr::drawIconThumbnail(image.get(), nullptr, icon.words.data(), icon.width, icon.height, icon.width, pool);
        ASSERT_TRUE(r.drawn);
    }
    Icon alone(80, 76);
    vdr::ThreadPool single;
    single.start(1, 0, false);
    vdr::drawIconThumbnail(image.get(), nullptr, alone.words.data(), 80, 76, 80, single);
    for (const Icon& icon : icons)
        EXPECT_EQ(icon.words, alone.words);
    pool.stop();
    single.stop();
}

} // namespace
