#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "image/PixelTypes.h"
#include "render/blend/BlendTestSupport.h"
#include "render/seams/NFT.h"

namespace korvane::test {
namespace {

using KvRenderer::NFT;

// A half image whose pixels in columns [from, to) have content.
Image coveredColumns(int32_t w, int32_t h, int32_t from, int32_t to)
{
    Image image = makeLevel(w, h, vdr::kPixelRgbaHalf);
    fillLevel(*image, [&](int32_t x, int32_t) {
        const bool in = x >= from && x < to;
        return std::array<double, 4>{0.25, 0.5, 0.75, in ? 1.0 : 0.0};
    });
    return image;
}

std::vector<int> maskRow(KvRenderer::StreamImage& mask, int32_t y)
{
    std::vector<int> row;
    for (int32_t x = 0; x < mask.getWidth(); ++x)
        row.push_back(int(readPixel(mask, x, y)[0]));
    return row;
}

class NFTTest : public BlendTest {};

TEST_F(NFTTest, CoverageMaskAndGrownOverlapRectangle)
{
    Image first = coveredColumns(20, 12, 0, 12);
    Image second = coveredColumns(20, 12, 8, 20);
    Image mask = makeLevel(20, 12, vdr::kPixelGray8, 0);
    NFT nft(20, 12, false, {});
    vdr::trect r{};
    nft.createImageMasks(first.get(), second.get(), mask.get(), r);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.right, 13);
    EXPECT_EQ(r.top, 0);
    // The overlap reaches the last row, which the grown box then keeps.
    EXPECT_EQ(r.bottom, 12);
    const std::vector<int> row = maskRow(*mask, 5);
    for (int32_t x = 0; x < 20; ++x)
        EXPECT_EQ(row[size_t(x)], x < 8 ? 64 : x < 12 ? 192 : 128) << x;
}

TEST_F(NFTTest, NoOverlapGivesAnEmptyRectangleAndAZeroMask)
{
    Image first = coveredColumns(20, 8, 0, 6);
    Image second = coveredColumns(20, 8, 12, 20);
    Image mask = makeLevel(20, 8, vdr::kPixelGray8, 0);
    NFT nft(20, 8, false, {});
    vdr::trect r{};
    nft.createImageMasks(first.get(), second.get(), mask.get(), r);
    EXPECT_GT(r.left, r.right);
    nft.createSeamMask(mask.get(), r, false, nullptr, nullptr, nullptr, nullptr, nullptr, 0, false);
    for (int32_t y = 0; y < 8; ++y)
        for (int v : maskRow(*mask, y))
            EXPECT_EQ(v, 0);
}

// Columns 0..11 first, 8..19 second: the deeper image wins inside the
// rectangle (7..12), 255 in 7..9; the growth passes then carry the share up
// and left, then down and right (a mark made by the first pass grows again
// in the second), so away from the edges rows end with 255 in 6..11. The
// region step rewrites the whole mask from the outlines it traces inside the
// rectangle: column 6 (outside it) and the single images' own pixels outside
// it become 0, and column 7 (the first image alone) is restored to 255.
TEST_F(NFTTest, DistanceSeamSplitsTheOverlapAndRegionsRestoreTheFirstImagesOwnPixels)
{
    struct Case {
        bool useRegions;
        std::vector<int> row;
    };
    const std::vector<Case> cases = {
        {false, {64, 64, 64, 64, 64, 64, 255, 255, 255, 255, 255, 255, 0, 128, 128, 128, 128, 128, 128, 128}},
        {true, {0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useRegions ? "regions" : "plain");
        Image first = coveredColumns(20, 6, 0, 12);
        Image second = coveredColumns(20, 6, 8, 20);
        Image mask = makeLevel(20, 6, vdr::kPixelGray8, 0);
        NFT nft(20, 6, c.useRegions, {});
        vdr::trect r{};
        nft.createImageMasks(first.get(), second.get(), mask.get(), r);
        nft.createSeamMask(mask.get(), r, false, nullptr, nullptr, nullptr, nullptr, nullptr, 0, false);
        EXPECT_EQ(maskRow(*mask, 3), c.row);
    }
}

TEST_F(NFTTest, WeightDecisionComparesTransparencyUnsignedAndOpacityAtLeast)
{
    struct Case {
        uint32_t type;
        double first;
        double second;
        int expected;
    };
    const std::vector<Case> cases = {
        {vdr::kPixelRgba15, 40000, 0, 0},
        {vdr::kPixelRgba15, 0, 40000, 255},
        {vdr::kPixelRgba15, 100, 100, 0},
        {vdr::kPixelRgbaHalf, 0.5, 0.5, 255},
        {vdr::kPixelRgbaHalf, 0.25, 0.5, 0},
        {vdr::kPixelRgbaFloat, 0.7, 0.2, 255},
        {vdr::kPixelRgbaFloat, 0.2, 0.7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.first << " vs " << c.second);
        forEachHalfPath([&] {
            Image a = makeLevel(2, 1, c.type);
            Image b = makeLevel(2, 1, c.type);
            writePixel(*a, 0, 0, {0, 0, 0, c.first});
            writePixel(*b, 0, 0, {0, 0, 0, c.second});
            Image mask = makeLevel(2, 1, vdr::kPixelGray8, 0);
            writePixel(*mask, 0, 0, {192, 0, 0, 0});
            NFT::applyAlphaComparison({0, 0, 1, 1}, mask.get(), a.get(), b.get(), true);
            EXPECT_EQ(int(readPixel(*mask, 0, 0)[0]), c.expected);
        });
    }
}

TEST_F(NFTTest, OneSampleTransformReturnsItsInput)
{
    const float f[1] = {7.5f};
    float d[1] = {0.0f};
    int32_t v[1] = {0};
    float z[2] = {0.0f, 0.0f};
    float lo = 100.0f, hi = -100.0f;
    NFT::distanceTransform1D(1, {f, d, v, z}, &lo, &hi);
    EXPECT_EQ(d[0], 7.5f);
    EXPECT_EQ(lo, 7.5f);
    EXPECT_EQ(hi, 7.5f);
    lo = 1.0f;
    NFT::distanceTransform1D(0, {f, d, v, z}, &lo, &hi);
    EXPECT_EQ(lo, 1.0f);
}

TEST_F(NFTTest, WrappedOverlapMeasuresAcrossThe360DegreeEdge)
{
    // Both images cover every column; the first is missing in column 0 only,
    // the second in column 10 only. Across the edge, column 19 lies next to
    // the first's hole, so it goes to the second image.
    const int32_t w = 20;
    Image first = makeLevel(w, 4, vdr::kPixelRgbaHalf);
    Image second = makeLevel(w, 4, vdr::kPixelRgbaHalf);
    fillLevel(*first, [](int32_t x, int32_t) { return std::array<double, 4>{0, 0, 0, x == 0 ? 0.0 : 1.0}; });
    fillLevel(*second, [](int32_t x, int32_t) { return std::array<double, 4>{0, 0, 0, x == 10 ? 0.0 : 1.0}; });
    for (const bool wrap : {false, true}) {
        Image mask = makeLevel(w, 4, vdr::kPixelGray8, 0);
        vdr::trect r{0, 0, w, 4};
        NFT nft(w, 4, false, {});
        nft.createImageMasks(first.get(), second.get(), mask.get(), r);
        r = {0, 0, w, 4};
        // Distances only, without the dilation, to see the raw decision.
        Image d1 = makeLevel(w, 4, vdr::kPixelRgba8, 0);
        Image d2 = makeLevel(w, 4, vdr::kPixelRgba8, 0);
        NFT::applyDistanceTransforms(r, mask.get(), d1.get(), d2.get(), false, wrap, {});
        EXPECT_EQ(int(readPixel(*mask, 19, 2)[0]), wrap ? 0 : 255) << "wrap " << wrap;
        EXPECT_EQ(int(readPixel(*mask, 5, 2)[0]), 255);
        EXPECT_EQ(int(readPixel(*mask, 1, 2)[0]), 0);
    }
}

// The grow passes as one thread runs them, pixel after pixel, each mark seen
// by the pixels after it.
void growRowByRow(std::vector<uint8_t>& m, int32_t w, int32_t h, const vdr::trect& r)
{
    auto overlap = [](uint8_t v) { return (v & 0xC0) == 0xC0; };
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            if (!overlap(m[size_t(y * w + x)]))
                continue;
            m[size_t(y * w + x)] = 255;
            if (x > 0)
                m[size_t(y * w + x - 1)] = 255;
            if (y > 0)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < w)
                        m[size_t((y - 1) * w + x + dx)] = 255;
        }
    for (int32_t y = r.bottom - 1; y >= 0; --y)
        for (int32_t x = r.right - 1; x >= r.left; --x) {
            if (!overlap(m[size_t(y * w + x)]))
                continue;
            m[size_t(y * w + x)] = 255;
            if (x < w - 1)
                m[size_t(y * w + x + 1)] = 255;
            if (y < h - 1)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < w)
                        m[size_t((y + 1) * w + x + dx)] = 255;
        }
}

TEST_F(NFTTest, GrownShareInBandsEqualsTheRowByRowPasses)
{
    // Masks over several bands of rows, with rectangles at the edges and
    // inside, sparse and dense overlap, and 255 marks above the rectangle.
    struct Case {
        int32_t w, h;
        vdr::trect r;
        int densityPercent;
    } cases[] = {{40, 200, {0, 0, 40, 200}, 30},  {37, 190, {5, 63, 30, 129}, 50}, {50, 300, {1, 1, 49, 299}, 5},
                 {33, 130, {0, 64, 33, 128}, 90}, {20, 70, {19, 0, 20, 70}, 60},   {45, 257, {3, 100, 44, 257}, 20}};
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> reference(size_t(c.w) * size_t(c.h));
        const uint8_t values[] = {0, 64, 128, 255};
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                const bool inside = x >= c.r.left && x < c.r.right && y >= c.r.top && y < c.r.bottom;
                uint8_t v = values[next() % 3];
                if (int(next() % 100) < c.densityPercent)
                    v = inside ? (next() % 2 ? 192 : 255) : (y < c.r.top ? 255 : v);
                reference[size_t(y * c.w + x)] = v;
            }
        Image mask = makeLevel(c.w, c.h, vdr::kPixelGray8, 0);
        fillLevel(*mask, [&](int32_t x, int32_t y) {
            return std::array<double, 4>{double(reference[size_t(y * c.w + x)])};
        });
        growRowByRow(reference, c.w, c.h, c.r);
        NFT::growFirstShare(mask.get(), c.r);
        for (int32_t y = 0; y < c.h; ++y) {
            const std::vector<int> row = maskRow(*mask, y);
            for (int32_t x = 0; x < c.w; ++x)
                ASSERT_EQ(row[size_t(x)], int(reference[size_t(y * c.w + x)]))
                    << c.w << "x" << c.h << " at " << x << "," << y;
        }
    }
}

} // namespace
} // namespace korvane::test
