// The disk blender's level join (subtract, add back, add back filling
// holes), its grey mask reduce and dithered expand, the whole-image fourth
// channels and the conversion of finished results.

#include <gtest/gtest.h>

#include "BlendTestSupport.h"
#include "RoundTripSupport.h"
#include "color/InternalCMS.h"
#include "platform/CpuFeatures.h"
#include "render/blend/Blender.h"
#include "render/blend/DiskBlending.h"

namespace korvane::test {
namespace {

using KvRenderer::DiskBlending;

class DiskLevelTest : public BlendTest {};

const std::array<double, 4> kEmpty15{0, 0, 0, 65535};

TEST_F(DiskLevelTest, SixteenBitStoresOfTheJoin)
{
    KvRenderer::BlenderStatus status;
    auto coarse = makeLevel(3, 3, vdr::kPixelRgba15);
    auto fine = makeLevel(6, 6, vdr::kPixelRgba15);
    fillLevel(*coarse, [](int32_t, int32_t) -> std::array<double, 4> { return {32767, 32767, 32767, 0}; });
    fillLevel(*fine, [](int32_t, int32_t) -> std::array<double, 4> { return {0, 0, 0, 0}; });
    DiskBlending::buildLaplaceLevel_mp<0>(fine.get(), coarse.get(), wholeLevel(*fine), false, status, true);
    EXPECT_EQ(readPixel(*fine, 3, 2)[0], -32767) << "mode 0 ignores toOutput";
    EXPECT_EQ(readPixel(*fine, 3, 2)[3], 0);

    fillLevel(*fine, [](int32_t, int32_t) -> std::array<double, 4> { return {30000, 30000, 30000, 0}; });
    DiskBlending::buildLaplaceLevel_mp<1>(fine.get(), coarse.get(), wholeLevel(*fine), false, status, false);
    EXPECT_EQ(readPixel(*fine, 1, 1)[0], 32767);
    fillLevel(*fine, [](int32_t, int32_t) -> std::array<double, 4> { return {30000, 30000, 30000, 500}; });
    DiskBlending::buildLaplaceLevel_mp<1>(fine.get(), coarse.get(), wholeLevel(*fine), false, status, true);
    const auto out = readPixel(*fine, 4, 5);
    EXPECT_EQ(uint16_t(int16_t(out[0])), 65534);
    EXPECT_EQ(out[3], 0);
}

TEST_F(DiskLevelTest, EmptyCoarseNeighbourhoodKeepsColourOrFillsInModeFour)
{
    KvRenderer::BlenderStatus status;
    for (uint32_t type : {uint32_t(vdr::kPixelRgba15), uint32_t(vdr::kPixelRgbaHalf), uint32_t(vdr::kPixelRgbaFloat)}) {
        const std::array<double, 4> empty = type == vdr::kPixelRgba15 ? kEmpty15 : std::array<double, 4>{0, 0, 0, 0};
        auto coarse = makeLevel(3, 3, type);
        auto fine = makeLevel(6, 6, type);
        fillLevel(*coarse, [&](int32_t, int32_t) { return empty; });
        fillLevel(*fine, [&](int32_t x, int32_t) -> std::array<double, 4> {
            return x < 3 ? std::array<double, 4>{123, 45, 6, opaqueFourth(type)} : empty;
        });
        DiskBlending::buildLaplaceLevel_mp<0>(fine.get(), coarse.get(), wholeLevel(*fine), false, status, false);
        DiskBlending::buildLaplaceLevel_mp<1>(fine.get(), coarse.get(), wholeLevel(*fine), false, status, false);
        EXPECT_EQ(readPixel(*fine, 1, 1)[0], 123) << type;
        EXPECT_EQ(readPixel(*fine, 4, 1), (empty)) << "empty pixels are never written in modes 0 and 1";

        DiskBlending::buildLaplaceLevel_mp<4>(fine.get(), coarse.get(), wholeLevel(*fine), false, status, false);
        const auto filled = readPixel(*fine, 4, 1);
        EXPECT_EQ(filled[0], 0) << type;
        const double faint =
            type == vdr::kPixelRgba15 ? 65024.0 : (type == vdr::kPixelRgbaHalf ? 0.001953125 : 3.0517578125e-5);
        EXPECT_EQ(filled[3], faint) << type;
        EXPECT_EQ(readPixel(*fine, 1, 1)[0], 123) << "a filled or present pixel keeps its value";

        DiskBlending::buildLaplaceLevel_mp<4>(fine.get(), coarse.get(), wholeLevel(*fine), false, status, true);
        EXPECT_EQ(readPixel(*fine, 4, 1)[3], opaqueFourth(type)) << "toOutput makes filled pixels opaque";
    }
}

TEST_F(DiskLevelTest, FloatStoreUsesTheApproximateReciprocal)
{
    KvRenderer::BlenderStatus status;
    auto coarse = makeLevel(3, 3, vdr::kPixelRgbaFloat);
    auto fine = makeLevel(6, 6, vdr::kPixelRgbaFloat);
    // Only the centre coarse pixel is present: fine (2, 2) sees weight 36,
    // whose reciprocal the estimate does not give exactly.
    fillLevel(*coarse, [](int32_t x, int32_t y) -> std::array<double, 4> {
        return x == 1 && y == 1 ? std::array<double, 4>{0.3, 0.3, 0.3, 1} : std::array<double, 4>{0, 0, 0, 0};
    });
    fillLevel(*fine, [](int32_t, int32_t) -> std::array<double, 4> { return {0, 0, 0, 1}; });
    DiskBlending::buildLaplaceLevel_mp<1>(fine.get(), coarse.get(), wholeLevel(*fine), false, status, false);
    const double quotient = double(0.3f);
    const double v = readPixel(*fine, 2, 2)[0];
    EXPECT_GE(v, quotient * (1.0 - 1.5 / 4096.0) - 1e-7);
    EXPECT_LE(v, quotient * (1.0 + 1.5 / 4096.0) + 1e-7);
}

TEST_F(DiskLevelTest, HalfStoresOfAnExpandedSum)
{
    forEachHalfPath([&] {
        const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Weight 36: the reciprocal estimate is not exact. The stored half
        // truncates, so the lower bound widens by one half step.
        vdr::half pixel[4] = {vdr::kHalfZero, vdr::kHalfZero, vdr::kHalfZero, vdr::kHalfOne};
        const float q = 0.3f;
        vdr::normalizeWeightedAddHalf(pixel, vdr::WeightedPixelSum{{q * 36, q * 36, q * 36, 36}, 36.0f}, ones);
        const double v = vdr::halfToFloat(pixel[0]);
        const double halfStep = std::ldexp(1.0, -12); // one half ulp just below 0.5
        EXPECT_GE(v, double(q) * (1.0 - 1.5 / 4096.0) - halfStep);
        EXPECT_LE(v, double(q) * (1.0 + 1.5 / 4096.0));
        EXPECT_EQ(pixel[3], vdr::kHalfOne) << "the fourth channel is never written";

        // Weight 0: bit for bit unchanged; the fill still marks an empty pixel.
        vdr::half kept[4] = {vdr::floatToHalf(0.25f), vdr::kHalfOne, vdr::kHalfZero, vdr::kHalfOne};
        const vdr::half before[4] = {kept[0], kept[1], kept[2], kept[3]};
        vdr::normalizeWeightedHalf(kept, vdr::WeightedPixelSum{{1, 1, 1, 1}, 0.0f});
        vdr::normalizeWeightedAddHalf(kept, vdr::WeightedPixelSum{{1, 1, 1, 1}, 0.0f}, ones);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(kept[c], before[c]);
        vdr::half empty[4] = {vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfZero};
        vdr::normalizeWeightedAddFillHalf(empty, vdr::WeightedPixelSum{{1, 1, 1, 1}, 0.0f}, ones);
        EXPECT_EQ(empty[0], vdr::kHalfZero);
        EXPECT_EQ(empty[3].bits, vdr::kFilledOpacityHalf);
    });
    EXPECT_EQ(vdr::toBlendDomain(-3.0f), 0.0f);
    EXPECT_EQ(vdr::toBlendDomain(std::nanf("")), 0.0f);
    EXPECT_NEAR(vdr::fromBlendDomain(vdr::toBlendDomain(7.5f)), 7.5f, 1e-5);
    EXPECT_EQ(vdr::toBlendDomain(1.0f), 1.0f);
}

TEST_F(DiskLevelTest, KeepAliveReportsOnlyNoFraction)
{
    std::vector<double> reports;
    KvRenderer::BlenderStatus status([&](double f) { reports.push_back(f); }, {});
    auto coarse = makeLevel(3, 3, vdr::kPixelRgba15);
    auto fine = makeLevel(6, 6, vdr::kPixelRgba15);
    DiskBlending::buildLaplaceLevel_mp<1>(fine.get(), coarse.get(), vdr::trect{0, 0, 0, 6}, false, status, false);
    ASSERT_EQ(reports.size(), 1u) << "an empty rectangle still ends with its keep-alive";
    EXPECT_EQ(reports[0], -1.0);
    DiskBlending::buildLaplaceLevel_mp<1>(fine.get(), coarse.get(), wholeLevel(*fine), false, status, false);
    for (double r : reports)
        EXPECT_EQ(r, -1.0);
}

// The disk pair: Gaussian levels, mode 0 from the finest up, then the
// collapse in mode 1 from the coarsest down with toOutput on level 0.
TEST_F(DiskLevelTest, DiskPairRestoresLevelZeroUnderEviction)
{
    KvRenderer::BlenderStatus status;
    forEachHalfPath([&] {
        forEachRoundTrip([&](RoundTripLevels& r, uint32_t type, bool wrap) {
            auto& p = r.pyramid;
            for (int32_t k = 0; k + 1 < p.count(); ++k)
                KvRenderer::PyramidOperations::reduceLevel(p[size_t(k)], p[size_t(k + 1)], wholeLevel(*p[size_t(k)]),
                                                           wrap);
            for (int32_t k = 0; k + 1 < p.count(); ++k)
                DiskBlending::buildLaplaceLevel_mp<0>(p[size_t(k)], p[size_t(k + 1)], wholeLevel(*p[size_t(k)]), wrap,
                                                      status, false);
            EXPECT_GT(changedPixels(r), r.width * r.height / 2);
            for (int32_t k = p.count() - 2; k >= 0; --k)
                DiskBlending::buildLaplaceLevel_mp<1>(p[size_t(k)], p[size_t(k + 1)], wholeLevel(*p[size_t(k)]), wrap,
                                                      status, k == 0);
            expectRestored(r, type, 2.0, wrap ? "disk pair, wrapped" : "disk pair");
            if (type != vdr::kPixelRgba15) {
                EXPECT_EQ(readPixel(*p[0], 0, 0)[3], 1.0) << "output opacity";
            }
        });
    });
}

TEST_F(DiskLevelTest, GreyMaskReduceCountsFullAsAlmostFull)
{
    KvRenderer::BlenderStatus status;
    auto fine = makeLevel(12, 12, vdr::kPixelGray8, 0);
    auto coarse = makeLevel(6, 6, vdr::kPixelGray8, 0);
    fillLevel(*fine, [](int32_t, int32_t) -> std::array<double, 4> { return {255}; });
    DiskBlending::reduceGreyMask(fine.get(), coarse.get(), wholeLevel(*fine), false, status);
    EXPECT_EQ(readPixel(*coarse, 0, 0)[0], 254);
    EXPECT_EQ(readPixel(*coarse, 5, 5)[0], 254);

    fillLevel(*fine, [](int32_t, int32_t) -> std::array<double, 4> { return {0}; });
    DiskBlending::reduceGreyMask(fine.get(), coarse.get(), vdr::trect{0, 0, 6, 6}, true, status);
    EXPECT_EQ(readPixel(*coarse, 1, 1)[0], 0);
    EXPECT_EQ(readPixel(*coarse, 4, 4)[0], 255) << "outside the rectangle";
}

TEST_F(DiskLevelTest, DitheredMaskExpandStaysWithinOneStep)
{
    auto coarse = makeLevel(8, 8, vdr::kPixelGray8, 0);
    auto fine = makeLevel(16, 16, vdr::kPixelGray8, 0);
    fillLevel(*coarse, [](int32_t, int32_t) -> std::array<double, 4> { return {100}; });
    DiskBlending::expandMaskDithered(fine.get(), coarse.get(), vdr::trect{0, 0, 12, 16});
    double sum = 0.0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            const double v = readPixel(*fine, x, y)[0];
            EXPECT_GE(v, 99);
            EXPECT_LE(v, 101);
            sum += v;
        }
    EXPECT_NEAR(sum / (16 * 12), 100.0, 0.25);
    EXPECT_EQ(readPixel(*fine, 14, 3)[0], 255) << "outside the rectangle";
}

TEST_F(DiskLevelTest, FourthChannelsOfWholeImages)
{
    auto half = makeLevel(3, 2, vdr::kPixelRgbaHalf);
    KvRenderer::makeOpaque(*half);
    EXPECT_EQ(readPixel(*half, 2, 1)[3], 1.0);
    KvRenderer::makeEmpty(*half);
    EXPECT_EQ(readPixel(*half, 2, 1)[3], 0.0);
    auto grey = makeLevel(3, 2, vdr::kPixelGray8, 0);
    KvRenderer::makeEmpty(*grey);
    EXPECT_EQ(readPixel(*grey, 1, 1)[0], 255);
    auto wide = makeLevel(3, 2, vdr::kPixelRgba15);
    KvRenderer::makeOpaque(*wide);
    EXPECT_EQ(readPixel(*wide, 0, 0)[3], 0);
}

TEST_F(DiskLevelTest, ConvertResultRollsAndConvertsEveryRow)
{
    const vdr::InternalCMS& cms = vdr::globalCMS();
    EXPECT_EQ(KvRenderer::Blender::convertResult(nullptr, vdr::kPixelRgba8, cms, 0), nullptr);

    auto source = makeLevel(4, 2, vdr::kPixelRgba15);
    fillLevel(*source, [](int32_t x, int32_t) -> std::array<double, 4> {
        return {x == 3 ? 65535.0 : double(x * 1000), 0, 0, 0};
    });
    Image rolled(KvRenderer::Blender::convertResult(source.get(), vdr::kPixelRgba8, cms, 1));
    ASSERT_NE(rolled, nullptr);
    EXPECT_EQ(rolled->getPixelType(), uint32_t(vdr::kPixelRgba8));
    EXPECT_EQ(readPixel(*rolled, 0, 1)[0], 255) << "shift 1 puts the last column first; 65535 gives 255";
    EXPECT_EQ(readPixel(*rolled, 1, 1)[0], 0);
    Image inPlace(KvRenderer::Blender::convertResult(source.get(), vdr::kPixelRgba8, cms, 0));
    EXPECT_EQ(readPixel(*inPlace, 3, 0)[0], 255);
    EXPECT_EQ(readPixel(*inPlace, 1, 0)[0], 1000 >> 8);

    auto bytes = makeLevel(2, 1, vdr::kPixelRgba8, 0);
    writePixel(*bytes, 0, 0, {255, 0, 255, 0});
    writePixel(*bytes, 1, 0, {0, 0, 0, 0});
    Image wide(KvRenderer::Blender::convertResult(bytes.get(), vdr::kPixelRgba15, cms, 0));
    EXPECT_EQ(readPixel(*wide, 0, 0)[0], 32767);
    EXPECT_EQ(readPixel(*wide, 1, 0)[0], 0);

    auto sixteen = makeLevel(2, 1, vdr::kPixelRgba16);
    writePixel(*sixteen, 0, 0, {0, 0, 0, 65280});
    writePixel(*sixteen, 1, 0, {65535, 65535, 65535, 0});
    Image floats(KvRenderer::Blender::convertResult(sixteen.get(), vdr::kPixelRgbaFloat, cms, 0));
    EXPECT_EQ(readPixel(*floats, 0, 0)[3], 0.0) << "transparency 65280 gives opacity 0";
    EXPECT_EQ(readPixel(*floats, 1, 0)[3], 1.0);
}

} // namespace
} // namespace korvane::test
