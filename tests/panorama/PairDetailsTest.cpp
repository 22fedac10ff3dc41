// A pair's detail alignment on small synthetic pairs: the tile search, the
// warps through the tiles, the blend of the overlap and the tile editing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/AppSettings.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaSingleRow.h"
#include "registration/SingleRowExposure.h"

namespace {

using vdr::PanoImage;
using vdr::singlerow::DetailTile;
using vdr::singlerow::PairDetails;

// A smooth texture: grey value of overlap point (x, y).
double texture(double x, double y)
{
    return 128.0 + 50.0 * std::sin(0.31 * x + 0.17 * y) + 35.0 * std::sin(0.07 * x - 0.23 * y + 1.0) +
           20.0 * std::cos(0.41 * y - 0.05 * x);
}

// An opaque RGBA image (8- or 16-bit) whose pixel (x, y) is value(x, y) in
// all three colour channels.
std::unique_ptr<PanoImage> image(int32_t w, int32_t h, const std::function<double(int, int)>& value,
                                 uint32_t type = vdr::kPixelRgba8)
{
    auto out = std::make_unique<PanoImage>(w, h, type);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const double v = std::clamp(value(x, y), 0.0, 255.0);
            if (type == vdr::kPixelRgba8) {
                uint8_t* p = out->getRow(y) + size_t(x) * 4;
                p[0] = p[1] = p[2] = uint8_t(std::lround(v));
                p[3] = 0;
            } else {
                auto* p = reinterpret_cast<uint16_t*>(out->getRow(y)) + size_t(x) * 4;
                p[0] = p[1] = p[2] = uint16_t(std::lround(v * 257.0));
                p[3] = 0;
            }
        }
    return out;
}

int32_t channel(const PanoImage& im, int32_t x, int32_t y, int32_t c = 0)
{
    if (im.bytesPerPixel == 8)
        return reinterpret_cast<const uint16_t*>(im.getRow(y))[size_t(x) * 4 + size_t(c)];
    return im.getRow(y)[size_t(x) * 4 + size_t(c)];
}

// A pair of w x h images whose overlap is the left's last ow columns and
// the right's first ow, the right one showing the texture moved by (sx, sy):
// right overlap point (c, r) shows what the left shows at (c + sx, r + sy).
struct Pair {
    Pair(int32_t w, int32_t h, int32_t ow, double sx, double sy, const std::function<double(double, double)>& t,
         uint32_t type = vdr::kPixelRgba8)
    {
        left = image(w, h, [&](int x, int y) { return t(x - (w - ow), y); }, type);
        right = image(w, h, [&](int x, int y) { return t(x + sx, y + sy); }, type);
        right->overlapWidth = ow;
        pair = std::make_unique<PairDetails>(left.get(), right.get(), true, 0, 1);
    }
    std::unique_ptr<PanoImage> left, right;
    std::unique_ptr<PairDetails> pair;
};

TEST(PairDetailsSearch, ASmallOverlapIsOneTile)
{
    // Below twice MinTileSize (16) in both directions.
    const struct {
        int32_t ow, h;
    } cases[] = {{31, 31}, {30, 20}, {8, 8}, {1, 31}};
    for (const auto& c : cases) {
        Pair p(60, c.h, c.ow, 0, 0, texture);
        ASSERT_EQ(p.pair->overlapHeight, c.h);
        ASSERT_TRUE(p.pair->computeTiles(false));
        ASSERT_EQ(p.pair->tiles.size(), 1u) << c.ow << " x " << c.h;
        const DetailTile& t = p.pair->tiles[0];
        EXPECT_EQ(t.x0, 0);
        EXPECT_EQ(t.y0, 0);
        EXPECT_EQ(t.x1, c.ow);
        EXPECT_EQ(t.y1, c.h);
    }
}

TEST(PairDetailsSearch, AFlatOverlapKeepsEveryTileStill)
{
    for (uint32_t type : {vdr::kPixelRgba8, vdr::kPixelRgba16}) {
        Pair p(200, 120, 96, 0, 0, [](double, double) { return 140.0; }, type);
        ASSERT_TRUE(p.pair->computeTiles(false));
        EXPECT_EQ(int32_t(p.pair->tiles.size()), p.pair->leafCount(16, 6));
        for (const DetailTile& t : p.pair->tiles) {
            EXPECT_EQ(t.dx, 0);
            EXPECT_EQ(t.dy, 0);
        }
    }
}

TEST(PairDetailsSearch, TilesTileTheOverlapDepthFirst)
{
    Pair p(200, 120, 96, 0, 0, texture);
    ASSERT_TRUE(p.pair->computeTiles(false));
    int64_t area = 0;
    for (const DetailTile& t : p.pair->tiles) {
        EXPECT_TRUE(t.x0 >= 0 && t.x0 < t.x1 && t.x1 <= 96);
        EXPECT_TRUE(t.y0 >= 0 && t.y0 < t.y1 && t.y1 <= 120);
        area += int64_t(t.x1 - t.x0) * (t.y1 - t.y0);
    }
    EXPECT_EQ(area, 96 * 120);
    // The first tile is the top-left one.
    EXPECT_EQ(p.pair->tiles.front().x0, 0);
    EXPECT_EQ(p.pair->tiles.front().y0, 0);
    EXPECT_FALSE(p.pair->right->overlapBlended);
}

TEST(PairDetailsSearch, FindsAShiftOfTheRightImage)
{
    const struct {
        int32_t sx, sy;
    } cases[] = {{0, 0}, {3, 0}, {-2, 0}, {0, 2}, {2, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << ", " << c.sy);
        Pair p(240, 128, 128, c.sx, c.sy, texture);
        ASSERT_TRUE(p.pair->computeTiles(false));
        ASSERT_FALSE(p.pair->tiles.empty());
        // Tiles away from the overlap's borders see the whole shift.
        int32_t right = 0, inner = 0;
        for (const DetailTile& t : p.pair->tiles) {
            if (t.x0 < 16 || t.x1 > 112 || t.y0 < 16 || t.y1 > 112)
                continue;
            ++inner;
            if (t.dx == c.sx && t.dy == c.sy)
                ++right;
        }
        ASSERT_GT(inner, 0);
        EXPECT_GE(right * 4, inner * 3) << right << " of " << inner;
    }
}

TEST(PairDetailsWarp, AppliedTilesBringTheTwoOverlapsTogether)
{
    Pair p(240, 128, 128, 2, 1, texture);
    ASSERT_TRUE(p.pair->computeTiles(false));
    double before = 0.0, after = 0.0;
    auto difference = [&](double& sum) {
        sum = 0.0;
        int n = 0;
        for (int32_t r = 20; r < 100; ++r)
            for (int32_t c = 40; c < 90; ++c) {
                sum += std::abs(channel(*p.left, 240 - 128 + c, r) - channel(*p.right, c, r));
                ++n;
            }
        sum /= n;
    };
    difference(before);
    ASSERT_TRUE(p.pair->applyDetailsQuiet());
    difference(after);
    EXPECT_GT(before, 10.0);
    EXPECT_LT(after, before / 3.0);
    EXPECT_FALSE(p.right->overlapBlended);
    EXPECT_GT(p.pair->leftStripHistogram.pixelCount, 0u);
}

TEST(PairDetailsWarp, NoTilesLeaveThePixelsAsTheyAre)
{
    Pair p(100, 40, 50, 0, 0, texture);
    const auto leftBefore = std::make_unique<PanoImage>(*p.left);
    ASSERT_TRUE(p.pair->applyDetailsQuiet());
    for (int32_t y = 0; y < 40; y += 7)
        for (int32_t x = 0; x < 100; x += 3)
            EXPECT_EQ(channel(*p.left, x, y), channel(*leftBefore, x, y)) << x << "," << y;
}

TEST(PairDetailsBlend, BlendRangeAndMultiBandFlag)
{
    const struct {
        bool multiBand;
        int32_t start, end;
        bool expected;
    } cases[] = {{true, 0, 24, false}, {true, 0, 25, true}, {false, 0, 100, false}, {true, 10, 34, false},
                 {true, 10, 35, true}};
    Pair p(100, 40, 60, 0, 0, texture);
    for (const auto& c : cases) {
        p.pair->multiBand = c.multiBand;
        p.pair->blendStart = c.start;
        p.pair->blendEnd = c.end;
        EXPECT_EQ(p.pair->multiBandBlend(), c.expected) << c.start << ".." << c.end;
    }
}

TEST(PairDetailsBlend, TheOverlapRunsFromTheLeftImageToTheRightOne)
{
    for (uint32_t type : {vdr::kPixelRgba8, vdr::kPixelRgba16}) {
        for (bool multiBand : {false, true}) {
            SCOPED_TRACE(testing::Message() << type << " " << multiBand);
            // Left dark, right bright, 64 shared columns.
            auto left = image(120, 48, [](int, int) { return 40.0; }, type);
            auto right = image(120, 48, [](int, int) { return 200.0; }, type);
            right->overlapWidth = 64;
            PairDetails pair(left.get(), right.get(), multiBand, 0, 1);
            pair.blendStart = 8;
            pair.blendEnd = 56;
            ASSERT_TRUE(pair.blendOverlap());
            ASSERT_NE(pair.seamMask, nullptr);
            EXPECT_EQ(pair.seamMask->width, 48);
            EXPECT_EQ(pair.seamMask->height, 48);
            EXPECT_EQ(pair.seamColumn, 8);
            const int32_t full = type == vdr::kPixelRgba8 ? 255 : 65535;
            const double unit = type == vdr::kPixelRgba8 ? 1.0 : 257.0;
            const int32_t y = 24;
            // Outside the range each side keeps only its own image.
            for (int32_t c = 0; c < 8; ++c)
                EXPECT_EQ(channel(*right, c, y, 3), full) << c;
            for (int32_t c = 56; c < 64; ++c)
                EXPECT_EQ(channel(*left, 120 - 64 + c, y, 3), full) << c;
            // Inside, both images hold the same blend, from dark to bright.
            int32_t previous = 0;
            for (int32_t c = 8; c < 56; ++c) {
                const int32_t a = channel(*left, 120 - 64 + c, y);
                const int32_t b = channel(*right, c, y);
                EXPECT_EQ(a, b) << c;
                EXPECT_GE(b + int32_t(unit), previous) << c;
                previous = b;
            }
            EXPECT_NEAR(channel(*right, 8, y) / unit, 40.0, 3.0);
            EXPECT_NEAR(channel(*right, 55, y) / unit, 200.0, 3.0);
            // Columns outside the overlap are untouched.
            EXPECT_NEAR(channel(*left, 10, y) / unit, 40.0, 0.5);
            EXPECT_NEAR(channel(*right, 100, y) / unit, 200.0, 0.5);
        }
    }
}

TEST(PairDetailsBlend, ApplyingTwiceChangesNothing)
{
    Pair p(200, 64, 80, 1, 0, texture);
    ASSERT_TRUE(p.pair->computeTiles(false));
    ASSERT_TRUE(p.pair->applyDetails());
    EXPECT_TRUE(p.right->overlapBlended);
    const PanoImage leftAfter(*p.left);
    const PanoImage rightAfter(*p.right);
    ASSERT_TRUE(p.pair->applyDetails());
    for (int32_t y = 0; y < 64; y += 5)
        for (int32_t x = 0; x < 200; x += 3) {
            EXPECT_EQ(channel(*p.left, x, y), channel(leftAfter, x, y));
            EXPECT_EQ(channel(*p.right, x, y), channel(rightAfter, x, y));
        }
}

TEST(PairDetailsEdit, EditingMarksTheLeftOverlapAndEndingPutsItBack)
{
    Pair p(120, 48, 40, 0, 0, texture);
    p.left->getRow(5)[size_t(100) * 4 + 3] = 255; // one empty pixel in the overlap
    const PanoImage rightBefore(*p.right);
    ASSERT_TRUE(p.pair->beginTileEdit());
    ASSERT_NE(p.pair->savedStrip, nullptr);
    EXPECT_EQ(p.pair->savedStrip->width, 40);
    EXPECT_EQ(p.pair->selectedTiles, std::vector<int32_t>{0});
    ASSERT_EQ(p.pair->savedTiles.size(), p.pair->tiles.size());
    // Opaque becomes nearly transparent, empty nearly opaque.
    EXPECT_EQ(channel(*p.left, 90, 20, 3), 240);
    EXPECT_EQ(channel(*p.left, 100, 5, 3), 15);
    EXPECT_EQ(channel(*p.left, 70, 20, 3), 0); // outside the overlap
    // Equal images: their mean is either image.
    EXPECT_EQ(channel(*p.right, 10, 20), channel(rightBefore, 10, 20));
    // Where the left pixel is empty the opaque right one shows.
    EXPECT_EQ(channel(*p.right, 20, 5), channel(rightBefore, 20, 5));

    // Ending without a blend to do puts both images back.
    p.right->overlapBlended = true;
    ASSERT_TRUE(p.pair->endTileEdit());
    EXPECT_EQ(p.pair->savedStrip, nullptr);
    EXPECT_TRUE(p.pair->savedTiles.empty());
    EXPECT_EQ(channel(*p.left, 90, 20, 3), 0);
    EXPECT_EQ(channel(*p.left, 100, 5, 3), 255);
    for (int32_t y = 0; y < 48; y += 4)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(channel(*p.right, x, y), channel(rightBefore, x, y)) << x << "," << y;
}

TEST(PairDetailsEdit, TheOverlayShowsMeanOrDifference)
{
    const struct {
        bool difference;
        int32_t left, right, expected;
    } cases[] = {{false, 100, 60, 80}, {true, 100, 60, 147}, {true, 60, 100, 107}, {false, 255, 0, 127}};
    for (const auto& c : cases) {
        auto left = image(60, 20, [&](int, int) { return double(c.left); });
        auto right = image(60, 20, [&](int, int) { return double(c.right); });
        right->overlapWidth = 20;
        PairDetails pair(left.get(), right.get(), false, 0, 1);
        pair.tiles.push_back({0, 0, 20, 20, 0, 0});
        vdr::detailDifferenceMode = c.difference;
        ASSERT_TRUE(pair.beginTileEdit());
        vdr::detailDifferenceMode = false;
        EXPECT_EQ(channel(*right, 5, 5), c.expected) << c.left << " " << c.right;
        EXPECT_EQ(channel(*right, 5, 5, 3), 0);
        // Indices beyond the list are ignored.
        pair.renderTileOverlay(7);
    }
}

TEST(PairDetailsEdit, AnEmptyLeftShowsTheWorkingAreaColour)
{
    auto left = image(60, 20, [](int, int) { return 100.0; });
    auto right = image(60, 20, [](int, int) { return 60.0; });
    right->overlapWidth = 20;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 40; x < 60; ++x)
            left->getRow(y)[size_t(x) * 4 + 3] = 255;
    for (int32_t y = 0; y < 20; ++y)
        right->getRow(y)[size_t(3) * 4 + 3] = 200; // a nearly empty right pixel
    PairDetails pair(left.get(), right.get(), false, 0, 1);
    pair.tiles.push_back({0, 0, 20, 20, 0, 0});
    const int32_t saved = vdr::viewColourScheme();
    vdr::setViewColourScheme(1);
    ASSERT_TRUE(pair.beginTileEdit());
    vdr::setViewColourScheme(saved);
    EXPECT_EQ(channel(*right, 5, 5), 60); // the right pixel
    EXPECT_EQ(channel(*right, 3, 5), 0x44); // the working area
}

} // namespace

namespace {

TEST(PairDetailsBlend, TinyOverlapsBlendWithoutLevels)
{
    const struct {
        int32_t ow, h;
    } cases[] = {{1, 40}, {5, 40}, {7, 7}, {40, 1}, {40, 3}, {9, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ow << " x " << c.h);
        auto left = image(50, c.h, [](int, int) { return 40.0; });
        auto right = image(50, c.h, [](int, int) { return 200.0; });
        right->overlapWidth = c.ow;
        PairDetails pair(left.get(), right.get(), true, 0, 1);
        ASSERT_TRUE(pair.computeTiles(false));
        ASSERT_TRUE(pair.applyDetails());
        ASSERT_NE(pair.seamMask, nullptr);
        EXPECT_EQ(pair.seamMask->width, c.ow);
        // Both images agree across the overlap, between the two values.
        for (int32_t x = 0; x < c.ow; ++x) {
            const int32_t a = channel(*left, 50 - c.ow + x, c.h / 2);
            const int32_t b = channel(*right, x, c.h / 2);
            EXPECT_EQ(a, b) << x;
            EXPECT_TRUE(b >= 38 && b <= 202) << b;
        }
    }
}

} // namespace

namespace {

TEST(PairDetailsSearch, AFailedCropEndsTheSearchKeepingTheTilesFound)
{
    // A full search, counting its allocations.
    int64_t attempts = 0;
    size_t all = 0;
    {
        Pair p(200, 120, 96, 0, 0, texture);
        vdr::testing::ScopedStorageAllocationFailure count(0);
        ASSERT_TRUE(p.pair->computeTiles(false));
        attempts = count.attempts();
        all = p.pair->tiles.size();
    }
    ASSERT_GT(attempts, 10);
    ASSERT_GT(all, 4u);
    for (const int64_t failAt : {int64_t(1), attempts / 2, attempts}) {
        SCOPED_TRACE(failAt);
        Pair p(200, 120, 96, 0, 0, texture);
        vdr::testing::ScopedStorageAllocationFailure failure(failAt);
        EXPECT_TRUE(p.pair->computeTiles(false));
        EXPECT_LT(p.pair->tiles.size(), all);
        EXPECT_EQ(failure.obtained(), failure.released());
        for (const DetailTile& t : p.pair->tiles)
            EXPECT_TRUE(t.x0 >= 0 && t.x1 <= 96 && t.y0 >= 0 && t.y1 <= 120);
    }
}

} // namespace

namespace {

// The right view shows the overlap brighter than the left one (its linear
// values by 1 / 0.7): a band of flat sky over ground of sharp detail. The
// flat positions are over a tenth of the overlap, so they alone tell the
// exposures, and fewer than a twentieth of the right view, though the
// overlap as a whole is more. Such an overlap is blended at one exposure
// (the right view's part taken to the left one's and back), so that the
// right view keeps its brightness across the blend; an overlap under a
// twentieth of the view tells nothing and is blended as shot.
TEST(PairDetailsBlend, AnOverlapOfLittleFlatAreaIsBlendedAtOneExposure)
{
    const struct {
        int32_t ow;
        bool measured;
    } cases[] = {{60, true}, {8, false}};
    uint8_t brighter[256];
    vdr::exposureLUT8Global(brighter, 0.7);
    constexpr int32_t kSkyRows = 14;
    const auto scene = [](int x, int y) { return y < kSkyRows ? 120.0 : 60.0 + 60.0 * ((x + y) % 2); };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "overlap of " << c.ow << " columns");
        auto left = image(200, 100, scene);
        auto right = image(200, 100, [&](int x, int y) { return double(brighter[int(scene(x, y))]); });
        right->overlapWidth = c.ow;
        PairDetails pair(left.get(), right.get(), false, 0, 1);
        pair.exposureStrength = 1.0;
        ASSERT_TRUE(pair.applyDetails());
        const int32_t x = c.ow / 2, y = kSkyRows / 2;
        const int32_t a = channel(*left, 200 - c.ow + x, y);
        const int32_t b = channel(*right, x, y);
        if (c.measured) {
            EXPECT_NEAR(a, 120, 1);
            EXPECT_NEAR(b, brighter[120], 1);
        } else {
            EXPECT_EQ(a, b);
        }
    }
}

// A flat sky over wide flat ground, the right view brighter by 15 % in its
// pixel values, as a camera whose curve is not the one the exposures are
// matched on shows a step of exposure: no one ratio on that curve makes
// both the sky and the ground meet. The overlap's exposures are measured on
// its brightest wide flat band, the sky, so that the sky keeps each view's
// level across the blend (a ratio of sky and ground together would leave
// it two levels above the left view's and three below the right view's).
TEST(PairDetailsBlend, TheSkyOverFlatGroundTellsTheExposureStep)
{
    constexpr int32_t kSkyRows = 30;
    const auto scene = [](int, int y) { return y < kSkyRows ? 200.0 : 100.0; };
    auto left = image(200, 100, scene);
    auto right = image(200, 100, [&](int x, int y) { return std::round(scene(x, y) * 1.15); });
    right->overlapWidth = 60;
    PairDetails pair(left.get(), right.get(), false, 0, 1);
    pair.exposureStrength = 1.0;
    ASSERT_TRUE(pair.applyDetails());
    EXPECT_NEAR(pair.leftStripHistogram.grey.mean, 200.0, 1.0);
    EXPECT_NEAR(pair.rightStripHistogram.grey.mean, 230.0, 1.0);
    for (int32_t x : {10, 30, 50}) {
        EXPECT_NEAR(channel(*left, 140 + x, kSkyRows / 2), 200, 1) << x;
        EXPECT_NEAR(channel(*right, x, kSkyRows / 2), 230, 1) << x;
    }
}

} // namespace
