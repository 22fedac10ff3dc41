// The stripe engine: column chunks, band heights, its 16-bit reduce row and
// the inpainting that runs both of its directions.

#include <gtest/gtest.h>

#include "BlendTestSupport.h"
#include "render/blend/Blender.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/FmbBlendV2.h"
#include "render/blend/Inpaint.h"
#include "render/blend/LaplaceLevelData.h"

namespace korvane::test {
namespace {

using KvRenderer::FmbBlendV2;

TEST(StripeChunks, ChunksAreAtLeast32ColumnsWide)
{
    struct Case {
        int32_t columns, workers, count, width;
    } cases[] = {{100, 8, 2, 50}, {1000, 8, 16, 63}, {20, 8, 1, 20}, {300, 8, 8, 38}, {0, 8, 1, 1}};
    for (const Case& c : cases) {
        const auto layout = KvRenderer::chunkLayout(c.columns, c.workers);
        EXPECT_EQ(layout.count, c.count) << c.columns;
        EXPECT_EQ(layout.width, c.width) << c.columns;
    }
}

TEST(StripeBands, ExpandBandHeightsFollowTheOutputWidth)
{
    KvRenderer::BlenderOptions options;
    EXPECT_EQ(FmbBlendV2::expandBandHeight(16000, 5000, 5006, options), 2048);
    EXPECT_EQ(FmbBlendV2::expandBandHeight(256000, 5000, 5006, options), 128);
    EXPECT_EQ(FmbBlendV2::expandBandHeight(136000, 5000, 5006, options), 1088);
    EXPECT_EQ(FmbBlendV2::expandBandHeight(1000, 100, 106, options), 106);
    options.limitStripeRows = false;
    EXPECT_EQ(FmbBlendV2::expandBandHeight(136000, 5000, 5006, options), 5006);
}

class StripeEngineTest : public BlendTest {};

TEST_F(StripeEngineTest, SixteenBitReduceRowOfAnIsolatedPixel)
{
    auto fine = makeLevel(5, 5, vdr::kPixelRgba15);
    auto coarse = makeLevel(3, 3, vdr::kPixelRgba15);
    fillLevel(*fine, [](int32_t x, int32_t y) -> std::array<double, 4> {
        return x == 2 && y == 2 ? std::array<double, 4>{1000, 1000, 1000, 0} : std::array<double, 4>{0, 0, 0, 65535};
    });
    KvRenderer::LaplaceLevelData level;
    level.image = fine.get();
    level.coarseImage = coarse.get();
    level.width = 5;
    level.height = 5;
    level.coarseWidth = 3;
    level.coarseHeight = 3;
    level.coverRect = level.rect = {0, 0, 5, 5};
    KvRenderer::resetChunkFilters(level, false);
    ASSERT_EQ(level.chunkCount, 1);
    // The rows of the window, the top ones clamped, then two past the end.
    for (int32_t y = -2; y < 7; ++y)
        KvRenderer::FmbBlendHDR::reduceRow16(y, level, level.rect, 0);
    const auto centre = readPixel(*coarse, 1, 1);
    EXPECT_EQ(centre[0], 1000);
    EXPECT_EQ(centre[3], 56099) << "opacity 36/256";
    EXPECT_EQ(readPixel(*coarse, 0, 0)[3], 65024) << "the pixel lies in the corner of the window: 1/256";

    fillLevel(*fine, [](int32_t, int32_t) -> std::array<double, 4> { return {7, 7, 7, 65535}; });
    KvRenderer::resetChunkFilters(level, false);
    for (int32_t y = -2; y < 7; ++y)
        KvRenderer::FmbBlendHDR::reduceRow16(y, level, level.rect, 0);
    const auto empty = readPixel(*coarse, 1, 1);
    EXPECT_EQ(empty[3], 65535) << "no present pixel in reach";
    EXPECT_EQ(empty[0], 0);
}

TEST_F(StripeEngineTest, TinyImagesTakeTheTruncatedMeanColour)
{
    KvRenderer::BlenderOptions options;
    auto image = makeLevel(2, 2, vdr::kPixelRgba15);
    fillLevel(*image, [](int32_t x, int32_t y) -> std::array<double, 4> {
        if (y == 0)
            return {double(x + 1), double(x + 1), 10, 0};
        return {0, 0, 0, 65535};
    });
    EXPECT_TRUE(KvRenderer::inpaintImage(image.get(), &options, false));
    const auto filled = readPixel(*image, 1, 1);
    EXPECT_EQ(filled[0], 1) << "(1 + 2 + 0.5) / 2 truncated";
    EXPECT_EQ(filled[2], 10);
    EXPECT_EQ(filled[3], 65024);
    EXPECT_EQ(readPixel(*image, 1, 0)[0], 2) << "present pixels stay";
}

TEST_F(StripeEngineTest, OnePresentPixelFillsEveryEmptyPixelWithItsColour)
{
    for (uint32_t type : {uint32_t(vdr::kPixelRgba15), uint32_t(vdr::kPixelRgbaHalf), uint32_t(vdr::kPixelRgbaFloat)})
        for (const bool wrap : {false, true}) {
            KvRenderer::BlenderOptions options;
            auto image = makeLevel(37, 23, type);
            const double colour = type == vdr::kPixelRgba15 ? 1000.0 : 0.5;
            fillLevel(*image, [&](int32_t x, int32_t y) -> std::array<double, 4> {
                if (x == 30 && y == 5)
                    return {colour, colour, colour, opaqueFourth(type)};
                return type == vdr::kPixelRgba15 ? std::array<double, 4>{0, 0, 0, 65535}
                                                 : std::array<double, 4>{0, 0, 0, 0};
            });
            KvRenderer::inpaintImage(image.get(), &options, wrap);
            const double faint =
                type == vdr::kPixelRgba15 ? 65024.0 : (type == vdr::kPixelRgbaHalf ? 0.001953125 : 3.0517578125e-5);
            int wrong = 0;
            for (int32_t y = 0; y < 23; ++y)
                for (int32_t x = 0; x < 37; ++x) {
                    const auto p = readPixel(*image, x, y);
                    if (x == 30 && y == 5) {
                        EXPECT_EQ(p[3], opaqueFourth(type));
                        continue;
                    }
                    if (p[3] != faint || std::abs(p[0] - colour) > colour * 0.01)
                        if (++wrong < 4)
                            ADD_FAILURE() << "type " << type << " wrap " << wrap << " at " << x << "," << y << ": "
                                          << p[0] << " / " << p[3];
                }
        }
}

// A level wide enough for 16 chunks: the chunk loops of both directions run
// on all eight workers over neighbouring columns of the same rows.
TEST_F(StripeEngineTest, WideLevelRunsItsChunksOnEveryWorker)
{
    ASSERT_GE(vdr::mainPool.threadCount(), 8);
    KvRenderer::BlenderOptions options;
    auto image = makeLevel(1100, 20, vdr::kPixelRgbaHalf);
    fillLevel(*image, [](int32_t x, int32_t y) -> std::array<double, 4> {
        if ((x / 40 + y / 5) % 3 == 0)
            return {0.25 + 0.0005 * x, 0.5, 0.75, 1.0};
        return {0, 0, 0, 0};
    });
    ASSERT_EQ(KvRenderer::chunkLayout(1100, vdr::mainPool.threadCount()).count, 16);
    KvRenderer::inpaintImage(image.get(), &options, true);
    int empty = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 1100; ++x) {
            const auto p = readPixel(*image, x, y);
            if (!(p[3] > 0.0) || p[0] < 0.2 || p[0] > 0.85)
                ++empty;
        }
    EXPECT_EQ(empty, 0) << "every pixel filled with a colour of its surroundings";
}

// The collapse walks bands of a few rows, depth first; the result must not
// depend on where the bands are cut.
TEST_F(StripeEngineTest, ExpandBandsGiveTheResultOfOneBand)
{
    for (uint32_t type : {uint32_t(vdr::kPixelRgba15), uint32_t(vdr::kPixelRgbaFloat)}) {
        auto pattern = [&](int32_t x, int32_t y) -> std::array<double, 4> {
            if ((x * 7 + y * 3) % 11 == 0 || (x > 20 && y > 30))
                return {type == vdr::kPixelRgba15 ? double(100 * x + y) : 0.01 * x + 0.1, 1.0, 2.0,
                        opaqueFourth(type)};
            return type == vdr::kPixelRgba15 ? std::array<double, 4>{0, 0, 0, 65535}
                                             : std::array<double, 4>{0, 0, 0, 0};
        };
        auto whole = makeLevel(41, 57, type);
        auto banded = makeLevel(41, 57, type);
        fillLevel(*whole, pattern);
        fillLevel(*banded, pattern);
        KvRenderer::BlenderOptions options;
        KvRenderer::inpaintImage(whole.get(), &options, false);
        options.maxStripeRows = 9;
        KvRenderer::inpaintImage(banded.get(), &options, false);
        int differing = 0;
        for (int32_t y = 0; y < 57; ++y)
            for (int32_t x = 0; x < 41; ++x)
                if (readPixel(*whole, x, y) != readPixel(*banded, x, y) && ++differing < 4)
                    ADD_FAILURE() << "type " << type << " differs at " << x << "," << y;
    }
}

TEST_F(StripeEngineTest, InpaintingLeavesFullImagesAndOtherTypesAlone)
{
    KvRenderer::BlenderOptions options;
    auto image = makeLevel(9, 7, vdr::kPixelRgbaFloat);
    fillLevel(*image, [](int32_t x, int32_t y) -> std::array<double, 4> { return {x * 0.1, y * 0.1, 0.5, 1.0}; });
    KvRenderer::inpaintImage(image.get(), &options, false);
    EXPECT_FLOAT_EQ(float(readPixel(*image, 8, 6)[0]), 0.8f);
    auto bytes = makeLevel(4, 4, vdr::kPixelRgba8, 2);
    EXPECT_TRUE(KvRenderer::inpaintImage(bytes.get(), &options, false));
    EXPECT_EQ(readPixel(*bytes, 1, 1)[3], 255);
}

TEST_F(StripeEngineTest, FillEmptyPixelsActsOnSixteenBitImagesOnly)
{
    auto image = makeLevel(3, 6, vdr::kPixelRgba15);
    fillLevel(*image, [](int32_t x, int32_t) -> std::array<double, 4> {
        return {5, 5, 5, x == 0 ? 65279.0 : (x == 1 ? 65280.0 : 65535.0)};
    });
    const uint64_t pixel = 0x0004000300020001ull;
    EXPECT_TRUE(KvRenderer::fillEmptyPixels(image.get(), pixel));
    EXPECT_EQ(readPixel(*image, 0, 3)[0], 5);
    EXPECT_EQ(readPixel(*image, 1, 3)[0], 1);
    EXPECT_EQ(readPixel(*image, 2, 5)[3], 4);
    auto half = makeLevel(3, 3, vdr::kPixelRgbaHalf);
    EXPECT_FALSE(KvRenderer::fillEmptyPixels(half.get(), pixel));
}

} // namespace
} // namespace korvane::test
