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

} // namespace
} // namespace korvane::test
