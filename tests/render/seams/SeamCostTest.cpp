#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "image/PixelTypes.h"
#include "render/blend/BlendTestSupport.h"
#include "render/seams/DetailDifferenceRow.h"
#include "render/seams/SeamRegions.h"

namespace korvane::test {
namespace {

using KvRenderer::detailDifferenceRow;
using KvRenderer::DetailDifferenceRowInputs;
using KvRenderer::SeamRegions;

// One row of `w` pixels of a level type, each pixel from `value`.
std::vector<uint8_t> levelRow(uint32_t type, int32_t w, const std::function<std::array<double, 4>(int32_t)>& value)
{
    const size_t bytes = type == vdr::kPixelRgbaFloat ? 16 : 8;
    std::vector<uint8_t> row(bytes * size_t(w));
    for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = row.data() + bytes * size_t(x);
        const auto v = value(x);
        for (int c = 0; c < 4; ++c) {
            if (type == vdr::kPixelRgba15)
                vdr::store16(p, c, uint16_t(int32_t(v[size_t(c)])));
            else if (type == vdr::kPixelRgbaHalf)
                vdr::store16(p, c, vdr::floatToHalf(float(v[size_t(c)])).bits);
            else
                vdr::storeFloat(p, c, float(v[size_t(c)]));
        }
    }
    return row;
}

TEST(DetailDifferenceRow, WorkedValuesAndColumnsOutsideTheOverlap)
{
    struct Case {
        const char* name;
        uint32_t type;
        std::array<double, 4> first; // at every column; the rest is 0 colour
        std::array<double, 4> coarse;
        int expected;
    };
    const std::vector<Case> cases = {
        {"half green 1.0", vdr::kPixelRgbaHalf, {0, 1.0, 0, 1.0}, {0, 0, 0, 1.0}, 150},
        {"16-bit full white", vdr::kPixelRgba15, {32767, 32767, 32767, 0}, {0, 0, 0, 0}, 254},
        {"identical pair", vdr::kPixelRgbaFloat, {0, 0, 0, 1.0}, {0, 0, 0, 1.0}, 0},
    };
    const int32_t w = 8;
    const std::vector<uint8_t> mask = {0xC0, 0xC0, 0x40, 0x80, 0x00, 0xFF, 0xC0, 0xC0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double opaque = c.type == vdr::kPixelRgba15 ? 0.0 : 1.0;
        const auto first = levelRow(c.type, w, [&](int32_t) { return c.first; });
        const auto second = levelRow(c.type, w, [&](int32_t) { return std::array<double, 4>{0, 0, 0, opaque}; });
        const auto coarse = levelRow(c.type, w / 2, [&](int32_t) { return c.coarse; });
        DetailDifferenceRowInputs in;
        in.mask = mask.data();
        in.first = first.data();
        in.second = second.data();
        in.firstCoarseTop = in.firstCoarseBottom = coarse.data();
        in.secondCoarseTop = in.secondCoarseBottom = coarse.data();
        in.width = w;
        in.coarseWidth = w / 2;
        in.xscale = 0.5;
        in.fy = 0.25f;
        in.pixelType = c.type;
        std::vector<uint8_t> out(size_t(w), 77);
        detailDifferenceRow(in, out.data());
        for (int32_t x = 0; x < w; ++x)
            EXPECT_EQ(int(out[size_t(x)]), (mask[size_t(x)] & 0xC0) == 0xC0 ? c.expected : 255) << "column " << x;
    }
}

// A coarse row of 4 pixels with green 0, 0.25, 0.5, 1 (float): at the last
// column the right sample is column 3 itself without wrap, column 0 with it.
TEST(DetailDifferenceRow, EdgeColumnRepeatsOrWraps)
{
    const int32_t w = 8;
    const auto first = levelRow(vdr::kPixelRgbaFloat, w, [](int32_t) { return std::array<double, 4>{0, 0, 0, 1}; });
    const auto coarse = levelRow(vdr::kPixelRgbaFloat, 4, [](int32_t x) {
        const double g[4] = {0.0, 0.25, 0.5, 1.0};
        return std::array<double, 4>{0, g[x], 0, 1};
    });
    const auto flat = levelRow(vdr::kPixelRgbaFloat, 4, [](int32_t) { return std::array<double, 4>{0, 0, 0, 1}; });
    const std::vector<uint8_t> mask(size_t(w), 0xC0);
    for (const bool wrap : {false, true}) {
        DetailDifferenceRowInputs in;
        in.mask = mask.data();
        in.first = first.data();
        in.second = first.data();
        in.firstCoarseTop = coarse.data();
        in.secondCoarseTop = flat.data();
        in.width = w;
        in.coarseWidth = 4;
        in.xscale = 0.5;
        in.pixelType = vdr::kPixelRgbaFloat;
        in.wrap = wrap;
        std::vector<uint8_t> out(static_cast<size_t>(w));
        detailDifferenceRow(in, out.data());
        // Column 7: sx = 3.5; X = 1.0 alone, or halfway to column 0's 0.
        const float x = wrap ? 0.5f : 1.0f;
        const auto expected = int(std::min(254.0f, 255.0f * float(0.59 * KvRenderer::oddBlendDomain(x))));
        EXPECT_EQ(int(out[7]), expected) << "wrap " << wrap;
    }
}

TEST(DetailDifferenceRow, OddBlendDomain)
{
    EXPECT_FLOAT_EQ(KvRenderer::oddBlendDomain(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(KvRenderer::oddBlendDomain(-1.0f), -1.0f);
    EXPECT_EQ(KvRenderer::oddBlendDomain(0.0f), 0.0f);
}

class SeamCostImageTest : public BlendTest {};

TEST_F(SeamCostImageTest, RemapKeepsTheEndsAndTheImageMarksTheOverlap)
{
    EXPECT_EQ(SeamRegions::remapCost(0), 0);
    EXPECT_EQ(SeamRegions::remapCost(254), 254);
    EXPECT_EQ(SeamRegions::remapCost(255), 255);
    EXPECT_EQ(SeamRegions::remapCost(127), int(std::pow(127.0 / 254.0, 0.7) * 254.0));

    const int32_t w = 12, h = 6;
    Image coverage = makeLevel(w, h, vdr::kPixelGray8, 0);
    fillLevel(*coverage, [](int32_t x, int32_t) { return std::array<double, 4>{x < 6 ? 192.0 : 64.0, 0, 0, 0}; });
    Image a = makeLevel(w, h, vdr::kPixelRgbaHalf);
    Image b = makeLevel(w, h, vdr::kPixelRgbaHalf);
    fillLevel(*a, [](int32_t, int32_t) { return std::array<double, 4>{0, 1.0, 0, 1}; });
    fillLevel(*b, [](int32_t, int32_t) { return std::array<double, 4>{0, 0, 0, 1}; });
    Image ca = makeLevel(w / 2, h / 2, vdr::kPixelRgbaHalf);
    Image cb = makeLevel(w / 2, h / 2, vdr::kPixelRgbaHalf);
    fillLevel(*ca, [](int32_t, int32_t) { return std::array<double, 4>{0, 0, 0, 1}; });
    fillLevel(*cb, [](int32_t, int32_t) { return std::array<double, 4>{0, 0, 0, 1}; });
    int calls = 0;
    auto cost = SeamRegions::createCostImage(coverage.get(), a.get(), b.get(), ca.get(), cb.get(), false,
                                             [&](double p) {
                                                 EXPECT_EQ(p, -1.0);
                                                 ++calls;
                                             });
    EXPECT_EQ(calls, 1);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            EXPECT_EQ(int(readPixel(*cost, x, y)[0]), x < 6 ? int(SeamRegions::remapCost(150)) : 255) << x << "," << y;
}

} // namespace
} // namespace korvane::test
