// Level pixel merges, sharpness tables, fusion helpers and blend masks.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "BlendTestSupport.h"
#include "render/blend/BlendDither.h"
#include "render/blend/BlendMask.h"
#include "render/blend/LaplaceLevelData.h"
#include "render/blend/LevelMerge.h"
#include "render/blend/LevelStores.h"
#include "threading/ThreadPool.h"

namespace korvane::test {
namespace {

using KvRenderer::BlendMask;
using KvRenderer::LaplaceLevelData;

struct Pixel16 {
    uint8_t bytes[8];
    Pixel16(int16_t b, int16_t g, int16_t r, uint16_t t)
    {
        vdr::store16(bytes, 0, uint16_t(b));
        vdr::store16(bytes, 1, uint16_t(g));
        vdr::store16(bytes, 2, uint16_t(r));
        vdr::store16(bytes, 3, t);
    }
    int16_t c(int i) const { return int16_t(vdr::load16(bytes, i)); }
    uint16_t t() const { return vdr::load16(bytes, 3); }
};

struct PixelF {
    uint8_t bytes[16];
    PixelF(float b, float g, float r, float o)
    {
        const float v[4] = {b, g, r, o};
        std::memcpy(bytes, v, 16);
    }
    float c(int i) const { return vdr::loadFloat(bytes, i); }
};

// A blend mask whose single level holds one constant value.
std::unique_ptr<BlendMask> constantMask(uint8_t value, int32_t w = 8, int32_t h = 8)
{
    auto base = makeLevel(w, h, vdr::kPixelGray8, 0);
    fillLevel(*base, [&](int32_t, int32_t) -> std::array<double, 4> { return {double(value)}; });
    auto mask = std::make_unique<BlendMask>(std::move(base), vdr::trect{0, 0, w, h}, 1, false);
    mask->buildLevels(1);
    return mask;
}

class LevelMergeTest : public BlendTest {};

TEST_F(LevelMergeTest, EmptyPixelsCopyOrStay)
{
    LaplaceLevelData rec;
    rec.sharpness = 5.0f;
    Pixel16 src(100, 200, 300, 1000), empty(1, 2, 3, 65280);
    Pixel16 dst = empty;
    vdr::mergeLevelPixelByAlpha16(src.bytes, dst.bytes, rec);
    EXPECT_EQ(std::memcmp(dst.bytes, src.bytes, 8), 0) << "an empty destination takes the source bit for bit";
    Pixel16 kept(7, 8, 9, 0);
    vdr::mergeLevelPixelByAlpha16(empty.bytes, kept.bytes, rec);
    EXPECT_EQ(kept.c(0), 7);
    EXPECT_EQ(kept.t(), 0);
}

TEST_F(LevelMergeTest, OpacityMergesShareByTheOpacityDifference)
{
    LaplaceLevelData rec;
    rec.sharpness = 10.0f;
    Pixel16 a(1000, -1000, 32767, 5000), b(3000, 1000, 32767, 5000);
    vdr::mergeLevelPixelByAlpha16(b.bytes, a.bytes, rec);
    EXPECT_EQ(a.c(0), 2000) << "equal transparency merges half and half";
    EXPECT_EQ(a.c(1), 0);
    EXPECT_EQ(a.c(2), 32767);

    // od 0.1, os 0.05: the difference is divided by 0.25, not by 0.1.
    rec.sharpness = 1.0f;
    rec.coarseImage = reinterpret_cast<KvRenderer::StreamImage*>(&rec); // a difference level
    PixelF d(1.0f, 0.0f, 0.0f, 0.1f), s(0.0f, 0.0f, 0.0f, 0.05f);
    vdr::mergeLevelPixelByAlphaFloat(s.bytes, d.bytes, rec);
    EXPECT_NEAR(d.c(0), 0.7f, 1e-6) << "share 0.05 / 0.25 + 0.5";
    EXPECT_FLOAT_EQ(d.c(3), 0.1f) << "the larger opacity stays";

    // The coarsest level averages in the blend domain.
    rec.coarseImage = nullptr;
    PixelF e(10.0f, 1.0f, 0.0f, 1.0f), f(0.0f, 1.0f, 0.0f, 1.0f);
    vdr::mergeLevelPixelByAlphaFloat(f.bytes, e.bytes, rec);
    EXPECT_NEAR(e.c(0), vdr::fromBlendDomain(0.5f * vdr::toBlendDomain(10.0f)), 1e-5);
    EXPECT_NEAR(e.c(1), 1.0f, 1e-6);
}

TEST_F(LevelMergeTest, MaskMergesFollowTheMaskWithoutDithering)
{
    const uint32_t ditherBefore = vdr::blendDitherState.load();
    LaplaceLevelData rec;
    rec.level = 0;
    rec.sharpness = 100.0f;
    rec.maskScaleX = 8.0f;
    rec.maskScaleY = 8.0f;
    rec.coarseImage = reinterpret_cast<KvRenderer::StreamImage*>(&rec);
    struct Case {
        uint8_t mask;
        int16_t expected;
    } cases[] = {{255, 1000}, {0, 3000}};
    for (const Case& c : cases) {
        auto mask = constantMask(c.mask);
        rec.blendMask = mask.get();
        Pixel16 dst(1000, 1000, 1000, 0), src(3000, 3000, 3000, 0);
        vdr::mergeLevelPixelByMask16(src.bytes, dst.bytes, rec, 3, 4);
        EXPECT_EQ(dst.c(0), c.expected) << int(c.mask);
        PixelF fd(1.0f, 1.0f, 1.0f, 1.0f), fs(3.0f, 3.0f, 3.0f, 0.5f);
        vdr::mergeLevelPixelByMaskFloat(fs.bytes, fd.bytes, rec, 3, 4);
        EXPECT_FLOAT_EQ(fd.c(0), c.mask == 255 ? 1.0f : 3.0f) << int(c.mask);
        // The opacity is unchanged or the source's weighted share.
        EXPECT_FLOAT_EQ(fd.c(3), c.mask == 255 ? 1.0f : 0.5f) << int(c.mask);
    }
    EXPECT_EQ(vdr::blendDitherState.load(), ditherBefore) << "mask merges never draw from the dither state";
}

TEST_F(LevelMergeTest, SharpnessTablesFallGeometricallyToTheLimit)
{
    const auto plain = vdr::levelSharpnessTable(5, false);
    const float expected[] = {50.3f, 18.08f, 6.50f, 2.33f, 0.84f};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(plain[size_t(k)], expected[k], 0.01) << k;
    for (int k = 5; k < 18; ++k)
        EXPECT_NEAR(plain[size_t(k)], 0.3f, 1e-5) << k;
    const auto adaptive = vdr::levelSharpnessTable(5, true);
    const float expectedAdaptive[] = {50.2f, 16.64f, 5.51f, 1.83f, 0.61f};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(adaptive[size_t(k)], expectedAdaptive[k], 0.01) << k;
    EXPECT_NEAR(adaptive[9], 0.2f, 1e-5);
    EXPECT_EQ(vdr::levelSharpnessTable(0, false), vdr::levelSharpnessTable(1, false));
}

TEST_F(LevelMergeTest, FusionDetailWithoutWeightChangesNothing)
{
    vdr::half pixel[4] = {vdr::floatToHalf(0.3f), vdr::floatToHalf(0.4f), vdr::floatToHalf(0.5f), vdr::kHalfOne};
    const vdr::half before[4] = {pixel[0], pixel[1], pixel[2], pixel[3]};
    vdr::fusionDetailHalf(pixel, vdr::WeightedPixelSum{{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f});
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(pixel[c], before[c]);
    vdr::fusionDetailHalf(pixel, vdr::WeightedPixelSum{{0.3f, 0.4f, 0.5f, 1.0f}, 1.0f});
    EXPECT_NEAR(vdr::halfToFloat(pixel[0]), 0.0f, 1e-3) << "almost no detail against an equal expanded value";
    EXPECT_EQ(pixel[3], vdr::kHalfOne);
    // Mid grey weighs most by exposure alone.
    EXPECT_GT(vdr::fusionWeight(0.25f, 0.25f, 0.25f), vdr::fusionWeight(0.01f, 0.01f, 0.01f));
}

TEST_F(LevelMergeTest, MaskSamplesInterpolateAndWrapAtTheLastColumn)
{
    auto base = makeLevel(4, 2, vdr::kPixelGray8, 0);
    fillLevel(*base,
              [](int32_t x, int32_t y) -> std::array<double, 4> { return {x == 3 ? 200.0 : (y == 1 ? 100.0 : 0.0)}; });
    for (const bool wrap : {false, true}) {
        auto copy = std::make_unique<KvRenderer::StreamImage>(*base);
        BlendMask mask(std::move(copy), vdr::trect{0, 0, 4, 2}, 1, wrap);
        mask.buildLevels(1);
        // Last column, halfway to the next one; last row uses itself twice.
        const float v = mask.sample(3.5f / 4.0f, 1.0f / 2.0f, 0);
        EXPECT_FLOAT_EQ(v, wrap ? float(150.0 / 255.0) : float(200.0 / 255.0)) << wrap;
        // Blend levels up to firstLevel + 1 read mask level 0; values truncate.
        EXPECT_FLOAT_EQ(mask.sample(0.0f, 0.25f, 2), float(double(50) * (1.0 / 255.0)));
    }
}

TEST_F(LevelMergeTest, MovingAMaskLeavesTheSourceEmpty)
{
    auto source = constantMask(255);
    BlendMask target(std::move(*source));
    EXPECT_EQ(source->baseMask, nullptr);
    EXPECT_EQ(source->levels.count(), 0);
    EXPECT_EQ(source->firstLevel, 0);
    EXPECT_EQ(source->region.right, 0);
    EXPECT_EQ(target.levels.count(), 1);
    EXPECT_EQ(target.sample(0.5f, 0.5f, 3), 1.0f);
}

// The console writes the tuning values while merges and weights read them.
TEST_F(LevelMergeTest, TuningValuesChangeWhileWorkersRead)
{
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop.load(); ++i) {
            vdr::fusionTuning.sigma.store(i % 2 ? 0.2f : 0.25f, std::memory_order_relaxed);
            vdr::plainSharpness.feather.store(i % 2 ? 50.0f : 40.0f, std::memory_order_relaxed);
            vdr::fusionTuning.contrast.store(i % 2 ? 0.5f : 0.4f, std::memory_order_relaxed);
        }
    });
    std::atomic<int> finite{0};
    vdr::mainPool.loop(
        0, 64,
        [&](int) {
            const auto table = vdr::levelSharpnessTable(6, false);
            vdr::half pixel[4] = {vdr::floatToHalf(0.3f), vdr::floatToHalf(0.6f), vdr::floatToHalf(0.1f),
                                  vdr::kHalfOne};
            vdr::fusionDetailHalf(pixel, vdr::WeightedPixelSum{{0.2f, 0.5f, 0.3f, 1.0f}, 1.0f});
            if (std::isfinite(vdr::fusionWeight(0.2f, 0.3f, 0.4f)) && std::isfinite(table[0]) &&
                std::isfinite(vdr::halfToFloat(pixel[0])))
                finite.fetch_add(1);
        },
        vdr::LoopPerIndex, nullptr, 0, 0, 0);
    stop.store(true);
    writer.join();
    vdr::fusionTuning.sigma.store(0.2f);
    vdr::plainSharpness.feather.store(50.0f);
    vdr::fusionTuning.contrast.store(0.5f);
    EXPECT_EQ(finite.load(), 64);
}

} // namespace
} // namespace korvane::test
