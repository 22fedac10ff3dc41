#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "image/PixelTypes.h"
#include "render/blend/BlendDither.h"
#include "render/blend/BlendTestSupport.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/MaskMerge.h"

namespace korvane::test {
namespace {

using KvRenderer::DiskBlending;

// One pixel of each type merged under one mask byte: result colour 1000 /
// 0.25, image colour 3000 / 0.75 (16-bit: 1000 and 3000), both opaque.
struct OnePixel {
    Image result;
    Image image;
    Image mask;
    OnePixel(uint32_t type, int mask0, std::array<double, 4> r, std::array<double, 4> i)
        : result(makeLevel(1, 1, type)), image(makeLevel(1, 1, type)), mask(makeLevel(1, 1, vdr::kPixelGray8, 0))
    {
        writePixel(*result, 0, 0, r);
        writePixel(*image, 0, 0, i);
        writePixel(*mask, 0, 0, {double(mask0), 0, 0, 0});
    }
    std::array<double, 4> merge(bool dither)
    {
        KvRenderer::BlenderStatus status;
        const vdr::trect r{0, 0, 1, 1};
        DiskBlending::mergeLevel_mp(result.get(), image.get(), mask.get(), &r, dither, status);
        return readPixel(*result, 0, 0);
    }
};

TEST(MaskMerge, MaskEndsKeepOrTakeAndAreNeverDithered)
{
    struct Case {
        uint32_t type;
        int mask;
        std::array<double, 4> result, image, expected;
    };
    const std::vector<Case> cases = {
        // 16-bit: the colour follows the mask, the transparency the more
        // opaque side (the image's on a tie).
        {vdr::kPixelRgba15, 255, {1000, 1000, 1000, 0x4000}, {3000, 3000, 3000, 0x1000}, {1000, 1000, 1000, 0x1000}},
        {vdr::kPixelRgba15, 0, {1000, 1000, 1000, 0x1000}, {3000, 3000, 3000, 0x4000}, {3000, 3000, 3000, 0x1000}},
        {vdr::kPixelRgba15, 0, {1000, 1000, 1000, 0x1000}, {3000, 3000, 3000, 0x10FF}, {3000, 3000, 3000, 0x10FF}},
        // Half and float: the opacity becomes the larger weight.
        {vdr::kPixelRgbaHalf, 255, {0.25, 0.25, 0.25, 0.5}, {0.75, 0.75, 0.75, 1.0}, {0.25, 0.25, 0.25, 0.5}},
        {vdr::kPixelRgbaHalf, 0, {0.25, 0.25, 0.25, 0.5}, {0.75, 0.75, 0.75, 1.0}, {0.75, 0.75, 0.75, 1.0}},
        {vdr::kPixelRgbaFloat, 255, {0.25, 0.25, 0.25, 0.5}, {0.75, 0.75, 0.75, 1.0}, {0.25, 0.25, 0.25, 0.5}},
        {vdr::kPixelRgbaFloat, 0, {0.25, 0.25, 0.25, 0.5}, {0.75, 0.75, 0.75, 1.0}, {0.75, 0.75, 0.75, 1.0}},
        // An empty result takes the image whatever the mask; an empty image
        // changes nothing.
        {vdr::kPixelRgba15, 255, {1, 2, 3, 0xFF00}, {7, 8, 9, 0x0100}, {7, 8, 9, 0x0100}},
        {vdr::kPixelRgba15, 0, {1, 2, 3, 0x0100}, {7, 8, 9, 0xFF10}, {1, 2, 3, 0x0100}},
        {vdr::kPixelRgbaFloat, 255, {1, 2, 3, 0}, {7, 8, 9, 0.5}, {7, 8, 9, 0.5}},
        {vdr::kPixelRgbaHalf, 0, {1, 2, 3, 0.5}, {7, 8, 9, 0}, {1, 2, 3, 0.5}},
    };
    ensureImageSystem();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mask " << c.mask);
        forEachHalfPath([&] {
            OnePixel p(c.type, c.mask, c.result, c.image);
            const uint32_t before = vdr::blendDitherState.load();
            const auto got = p.merge(true);
            EXPECT_EQ(vdr::blendDitherState.load(), before);
            // A 16-bit colour is scaled by the reciprocal of its weight and
            // truncated, so it may come out one below.
            const double slack = c.type == vdr::kPixelRgba15 ? 1.0 : 0.0;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[size_t(k)], c.expected[size_t(k)] - slack / 2, slack / 2) << "channel " << k;
            EXPECT_DOUBLE_EQ(got[3], c.expected[3]);
        });
    }
    // 1, 253 and 254 are not dithered either.
    for (const int m : {1, 253, 254}) {
        OnePixel p(vdr::kPixelRgba15, m, {1000, 1000, 1000, 0}, {3000, 3000, 3000, 0});
        const uint32_t before = vdr::blendDitherState.load();
        p.merge(true);
        EXPECT_EQ(vdr::blendDitherState.load(), before) << m;
    }
}

// 16-bit levels of 600 x 24 merged with dithering under mask 128 on every
// worker: every pixel stays between the two inputs and the mean is close to
// the undithered mix.
TEST(MaskMerge, DitheredSixteenBitMergeOnAllWorkersStaysBetweenTheInputs)
{
    ensureImageSystem();
    const int32_t w = 600, h = 24;
    Image result = makeLevel(w, h, vdr::kPixelRgba15);
    Image image = makeLevel(w, h, vdr::kPixelRgba15);
    Image mask = makeLevel(w, h, vdr::kPixelGray8, 0);
    fillLevel(*result, [](int32_t, int32_t) { return std::array<double, 4>{1000, 2000, 3000, 0}; });
    fillLevel(*image, [](int32_t, int32_t) { return std::array<double, 4>{3000, 4000, 5000, 0}; });
    fillLevel(*mask, [](int32_t, int32_t) { return std::array<double, 4>{128, 0, 0, 0}; });
    KvRenderer::BlenderStatus status;
    const vdr::trect r{0, 0, w, h};
    const uint32_t before = vdr::blendDitherState.load();
    DiskBlending::mergeLevel_mp(result.get(), image.get(), mask.get(), &r, true, status);
    EXPECT_NE(vdr::blendDitherState.load(), before);
    double sum = 0.0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const auto v = readPixel(*result, x, y);
            ASSERT_GE(v[0], 1000.0);
            ASSERT_LE(v[0], 3000.0);
            sum += v[0];
        }
    // Undithered: (3000 * 127 + 1000 * 128) / 255 = 1996.1.
    EXPECT_NEAR(sum / (w * h), 1996.1, 60.0);
}

class MaskLevelTest : public BlendTest {};

TEST_F(MaskLevelTest, ThresholdedExpansionZeroesTheLastByteOfEveryRowItWrites)
{
    KvRenderer::BlenderOptions options;
    KvRenderer::BlenderStatus status;
    DiskBlending blender(&options, &status);
    Image coarse = makeLevel(5, 4, vdr::kPixelGray8, 0);
    Image fine = makeLevel(10, 8, vdr::kPixelGray8, 0);
    // Coarse: 255 in columns 0..1, 100 elsewhere, 200 in row 1 column 2.
    fillLevel(*coarse, [](int32_t x, int32_t y) {
        return std::array<double, 4>{x < 2 ? 255.0 : (x == 2 && y == 1 ? 200.0 : 100.0), 0, 0, 0};
    });
    fillLevel(*fine, [](int32_t, int32_t) { return std::array<double, 4>{77, 0, 0, 0}; });
    const vdr::trect r{0, 0, 3, 2}; // fine rows 0..3, columns 0..5
    blender.expandMaskLevel(coarse.get(), fine.get(), &r);
    const std::vector<std::vector<int>> expected = {
        {255, 255, 255, 255, 0, 0, 77, 77, 77, 0},
        // Odd rows also read the coarse row below: (100 + 200) / 2 > 127.
        {255, 255, 255, 255, 255, 255, 77, 77, 77, 0},
        {255, 255, 255, 255, 255, 255, 77, 77, 77, 0},
        {255, 255, 255, 255, 255, 255, 77, 77, 77, 0},
    };
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 10; ++x)
            EXPECT_EQ(int(readPixel(*fine, x, y)[0]), expected[size_t(y)][size_t(x)]) << x << "," << y;
    for (int32_t x = 0; x < 10; ++x)
        EXPECT_EQ(int(readPixel(*fine, x, 5)[0]), 77) << "rows outside stay";
}

} // namespace
} // namespace korvane::test

namespace korvane::test {
namespace {

// Disk pyramids of three half levels over a smooth opaque gradient.
struct DiskPyramids {
    KvRenderer::BlenderOptions options;
    KvRenderer::BlenderStatus status;
    DiskBlending blender{&options, &status};
    static constexpr int32_t w = 80, h = 70;
    DiskPyramids()
    {
        blender.levelCount = 3;
        for (KvRenderer::LaplacePyramid* p : {&blender.resultPyramid, &blender.imagePyramid})
            p->allocateLevels(3, w, h, vdr::kPixelRgbaHalf, 0, -1, false, 2);
        blender.maskPyramid.allocateLevels(3, w, h, vdr::kPixelGray8, 0, -1, false, 1);
    }
    static std::array<double, 4> scene(int32_t x, int32_t y, double gain)
    {
        return {gain * (0.2 + 0.005 * x), gain * (0.3 + 0.004 * y), gain * 0.5, 1.0};
    }
};

TEST_F(MaskLevelTest, LaplacePyramidCollapsesBackToItsLevelZero)
{
    DiskPyramids d;
    auto& levels = d.blender.resultPyramid.levels;
    fillLevel(*levels[0], [](int32_t x, int32_t y) { return DiskPyramids::scene(x, y, 1.0); });
    const vdr::trect all{0, 0, DiskPyramids::w, DiskPyramids::h};
    d.blender.buildLaplacePyramid(d.blender.resultPyramid, &all);
    d.blender.collapsePyramid(d.blender.resultPyramid, false, 1, false);
    for (int32_t y = 0; y < DiskPyramids::h; y += 7)
        for (int32_t x = 0; x < DiskPyramids::w; x += 9) {
            const auto got = readPixel(*levels[0], x, y);
            const auto want = DiskPyramids::scene(x, y, 1.0);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[size_t(c)], want[size_t(c)], 0.01) << x << "," << y << " channel " << c;
        }
}

TEST_F(MaskLevelTest, MergingUnderAZeroMaskTakesTheImageEverywhere)
{
    DiskPyramids d;
    fillLevel(*d.blender.resultPyramid.levels[0], [](int32_t x, int32_t y) { return DiskPyramids::scene(x, y, 1.0); });
    fillLevel(*d.blender.imagePyramid.levels[0], [](int32_t x, int32_t y) { return DiskPyramids::scene(x, y, 1.1); });
    for (auto* m : d.blender.maskPyramid.levels)
        fillLevel(*m, [](int32_t, int32_t) { return std::array<double, 4>{0, 0, 0, 0}; });
    const vdr::trect all{0, 0, DiskPyramids::w, DiskPyramids::h};
    d.blender.buildLaplacePyramid(d.blender.resultPyramid, &all);
    d.blender.buildGaussianLevels(d.blender.imagePyramid, 3, &all);
    d.blender.buildAndMergeLevels(&all, false, false);
    d.blender.collapsePyramid(d.blender.resultPyramid, false, 1, false);
    for (int32_t y = 0; y < DiskPyramids::h; y += 7)
        for (int32_t x = 0; x < DiskPyramids::w; x += 9) {
            const auto got = readPixel(*d.blender.resultPyramid.levels[0], x, y);
            const auto want = DiskPyramids::scene(x, y, 1.1);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[size_t(c)], want[size_t(c)], 0.01) << x << "," << y << " channel " << c;
        }
}

} // namespace
} // namespace korvane::test
