// The fusion blender's expand-subtract kernels and contrast weights: the
// Laplacian of usable pixels, companded empty pixels, the weighted mean over
// usable coarse pixels only, merges into the result level and the contrast
// weights of the fusion modes.

#include <gtest/gtest.h>

#include <cmath>

#include "BlendTestSupport.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/FmbBlendHDRPixels.h"
#include "render/blend/FmbHDRHelper.h"
#include "render/blend/LaplaceLevelData.h"

namespace korvane::test {
namespace {

using KvRenderer::FmbBlendHDR;
using KvRenderer::LaplaceLevelData;

constexpr double kRcp = 1.5 / 4096.0; // relative error bound of the reciprocal estimate

TEST(FusionContrast, ThirdOfTheSummedMagnitudeAtMostOne)
{
    uint8_t p16[8];
    auto set16 = [&](int16_t a, int16_t b, int16_t c, uint16_t t) {
        vdr::store16(p16, 0, uint16_t(a));
        vdr::store16(p16, 1, uint16_t(b));
        vdr::store16(p16, 2, uint16_t(c));
        vdr::store16(p16, 3, t);
    };
    const float f = 0.5f;
    struct Case {
        int16_t a, b, c;
        uint16_t transparency;
        float added;
    } cases[] = {{32767, 32767, 32767, 0, 0.9999f * f},
                 {-32767, 0, 0, 0, 0.3333f * f},
                 {100, 100, 100, 65279, 0.3333f * 300.0f / 32767.0f * f},
                 {100, 100, 100, 65280, 0.0f}};
    for (const Case& c : cases) {
        set16(c.a, c.b, c.c, c.transparency);
        float w = 1.0f;
        vdr::addContrastWeight16(p16, &w, f);
        EXPECT_NEAR(w - 1.0f, c.added, 1e-6f) << c.a << " " << c.transparency;
    }
    forEachHalfPath([&] {
        struct HalfCase {
            float v;
            uint16_t fourth;
            float added;
        } halfCases[] = {{3.0f, vdr::kHalfOne.bits, f},          // clamped at 1
                         {-0.5f, vdr::kHalfOne.bits, 0.49995f * f}, // 0.3333 x 1.5
                         {1.0f, 0x0000, 0.0f},
                         {1.0f, 0x8001, 0.0f},
                         {1.0f, 0x7C00, 0.0f}};
        for (const HalfCase& c : halfCases) {
            uint8_t p[8];
            const vdr::half v = vdr::floatToHalf(c.v);
            for (int k = 0; k < 3; ++k)
                vdr::store16(p, k, v.bits);
            vdr::store16(p, 3, c.fourth);
            float w = 0.0f;
            vdr::addContrastWeightHalf(p, &w, f);
            EXPECT_NEAR(w, c.added, 1e-6f) << c.v << " " << c.fourth;
        }
    });
}

// A fine level over a coarse level of half its size, both in memory; the
// fine level's result and weight images on request.
struct ExpandScene {
    Image fine, coarse, result, weights;
    KvRenderer::FmbHDRParams params;

    ExpandScene(uint32_t type, int32_t w, int32_t h, bool merge, bool contrast)
        : fine(makeLevel(w, h, type)), coarse(makeLevel((w + 1) / 2, (h + 1) / 2, type))
    {
        params.levels.resize(1);
        LaplaceLevelData& l = level();
        l.image = fine.get();
        l.coarseImage = coarse.get();
        l.width = w;
        l.height = h;
        l.coarseWidth = coarse->getWidth();
        l.coarseHeight = coarse->getHeight();
        l.coverRect = l.rect = {0, 0, w, h};
        l.contrastFactor = 0.5f;
        if (merge) {
            result = makeLevel(w, h, type);
            l.resultImage = result.get();
        }
        if (contrast) {
            weights = makeLevel(w, h, vdr::kPixelGrayFloat, 0);
            l.weightImage = weights.get();
        }
        KvRenderer::resetChunkFilters(l, contrast);
    }
    LaplaceLevelData& level() { return params.levels[0]; }
    void run(int32_t member)
    {
        const FmbBlendHDR::ExpandSubtractKernel kernel = FmbBlendHDR::expandSubtractMember(member);
        ASSERT_NE(kernel, nullptr);
        // The rows the stripe driver passes: r = b / 2 - 1 for even b in (y0 - 2, y1 + 4).
        for (int32_t b = 0; b < level().rect.bottom + 4; b += 2)
            kernel(b / 2 - 1, params, level().rect, 0, 0);
    }
    float weight(int32_t x, int32_t y)
    {
        uint8_t* row = weights->lockRow(y, true, vdr::ThreadPool::currentWorkerSlot());
        const float w = vdr::loadFloat(row + 4 * size_t(x), 0);
        weights->unlockRow(y);
        return w;
    }
};

TEST(FusionExpandSubtract, MemberFollowsKindWeightsModeAndType)
{
    const int32_t layer = KvRenderer::kLevelKindLayer;
    struct Case {
        int32_t kind;
        bool weights;
        int32_t mode;
        uint32_t type;
        int32_t member;
    } cases[] = {
        {layer, true, 1, vdr::kPixelRgba15, 1},     {layer, true, 3, vdr::kPixelRgbaHalf, 2},
        {layer, true, 1, vdr::kPixelRgbaFloat, 3},  {layer, true, 2, vdr::kPixelRgba15, 4},
        {layer, false, 4, vdr::kPixelRgbaHalf, 5},  {layer, false, 0, vdr::kPixelRgbaFloat, 6},
        {layer, false, 2, vdr::kPixelRgbaHalf, 7},  {0, true, 3, vdr::kPixelRgba15, 8},
        {0, true, 1, vdr::kPixelRgbaHalf, 9},       {0, true, 1, vdr::kPixelRgbaFloat, 10},
        {0, false, 1, vdr::kPixelRgba15, 11},       {0, true, 4, vdr::kPixelRgbaHalf, 12},
        {0, false, 0, vdr::kPixelRgbaFloat, 13},    {layer, true, 1, vdr::kPixelRgba8, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FmbBlendHDR::expandSubtractMemberIndex(c.kind, c.weights, c.mode, c.type), c.member)
            << c.kind << " " << c.weights << " " << c.mode << " " << c.type;
    EXPECT_EQ(FmbBlendHDR::expandSubtractMember(0), nullptr);
    EXPECT_EQ(FmbBlendHDR::expandSubtractMember(14), nullptr);
}

class FusionExpandTest : public BlendTest {};

TEST_F(FusionExpandTest, SixteenBitLaplacianRoundsTheExpansionHalfUp)
{
    struct Case {
        const char* name;
        int32_t hotX, hotY; // the one coarse pixel at 1000 among 999s
        double laplace;     // fine (2, 2) of 1000
    } cases[] = {
        {"centre hot: 999.5625 rounds to 1000", 1, 1, 0},
        {"edge hot: 999.09 rounds to 999", 1, 0, 1},
    };
    for (const Case& c : cases) {
        ExpandScene s(vdr::kPixelRgba15, 6, 6, false, false);
        fillLevel(*s.coarse, [&](int32_t x, int32_t y) -> std::array<double, 4> {
            const double v = x == c.hotX && y == c.hotY ? 1000 : 999;
            return {v, v, v, 0};
        });
        fillLevel(*s.fine, [](int32_t, int32_t) -> std::array<double, 4> { return {1000, 1000, 1000, 0}; });
        s.run(11);
        EXPECT_EQ(readPixel(*s.fine, 2, 2)[0], c.laplace) << c.name;
        EXPECT_EQ(readPixel(*s.fine, 2, 2)[3], 0) << "the fourth channel is never written";
    }
}

TEST_F(FusionExpandTest, EmptyCoarsePixelsDropOutOfTheDivisor)
{
    ExpandScene s(vdr::kPixelRgba15, 6, 6, false, false);
    // Centre empty; edge neighbours 100 (weight 4 x 6), corners 800 (4 x 1):
    // 5600 / 28 = 200, where a divisor of 64 would give 87.5.
    fillLevel(*s.coarse, [](int32_t x, int32_t y) -> std::array<double, 4> {
        if (x == 1 && y == 1)
            return {0, 0, 0, 65535};
        const bool corner = x != 1 && y != 1;
        const double v = corner ? 800 : 100;
        return {v, v, v, 0};
    });
    fillLevel(*s.fine, [](int32_t x, int32_t y) -> std::array<double, 4> {
        return x == 4 && y == 4 ? std::array<double, 4>{100, 1, -5, 65535} : std::array<double, 4>{500, 500, 500, 0};
    });
    s.run(11);
    EXPECT_EQ(readPixel(*s.fine, 2, 2)[0], 300);
    const auto empty = readPixel(*s.fine, 4, 4);
    EXPECT_EQ(empty[0], 3) << "C(100) = 3.69 truncated";
    EXPECT_EQ(empty[1], 1);
    EXPECT_EQ(empty[2], 0) << "non-positive channels compand to 0";
    EXPECT_EQ(empty[3], 65535);
}

TEST_F(FusionExpandTest, MergingMembersMergeUsablePixelsAndWeighTheirContrast)
{
    ExpandScene s(vdr::kPixelRgba15, 6, 6, true, true);
    fillLevel(*s.coarse, [](int32_t, int32_t) -> std::array<double, 4> { return {0, 0, 0, 0}; });
    fillLevel(*s.fine, [](int32_t x, int32_t) -> std::array<double, 4> {
        return x == 5 ? std::array<double, 4>{7, 7, 7, 65535} : std::array<double, 4>{1000, 2000, 3000, 0};
    });
    fillLevel(*s.result, [](int32_t, int32_t) -> std::array<double, 4> { return {0, 0, 0, 65535}; });
    s.run(1);
    EXPECT_EQ(readPixel(*s.fine, 2, 2)[1], 2000);
    EXPECT_NEAR(s.weight(2, 2), 0.3333f * 6000.0f / 32767.0f * 0.5f, 1e-6f);
    EXPECT_NE(readPixel(*s.result, 2, 2)[3], 65535) << "a usable Laplacian pixel is merged";
    EXPECT_EQ(s.weight(5, 3), 0.0f) << "an empty pixel is not weighted";
    EXPECT_EQ(readPixel(*s.result, 5, 3)[3], 65535) << "an empty pixel leaves the result untouched";

    ExpandScene keep(vdr::kPixelRgba15, 6, 6, true, false);
    fillLevel(*keep.coarse, [](int32_t, int32_t) -> std::array<double, 4> { return {0, 0, 0, 0}; });
    fillLevel(*keep.fine, [](int32_t, int32_t) -> std::array<double, 4> { return {1000, 1000, 1000, 0}; });
    fillLevel(*keep.result, [](int32_t, int32_t) -> std::array<double, 4> { return {0, 0, 0, 65535}; });
    keep.run(11);
    EXPECT_EQ(readPixel(*keep.result, 2, 2)[3], 65535) << "keeping members never merge";
}

TEST_F(FusionExpandTest, HalfAndFloatLaplaciansAreCompandedDifferences)
{
    // Fine 0.5 over coarse 0.25: C(0.5) - C(E) with E within the reciprocal's bounds of 0.25.
    auto C = [](double v) { return v > 0 ? std::sqrt(std::sqrt(2 * v + 0.25) - 0.5) : 0.0; };
    const double high = C(0.5) - C(0.25 * (1 - kRcp));
    const double low = C(0.5) - C(0.25 * (1 + kRcp));
    struct Case {
        uint32_t type;
        int32_t member;
        double slack; // a half store truncates: one half step below
    } cases[] = {{vdr::kPixelRgbaHalf, 9, std::ldexp(1.0, -14)}, {vdr::kPixelRgbaFloat, 10, 1e-7}};
    forEachHalfPath([&] {
        for (const Case& c : cases) {
            ExpandScene s(c.type, 6, 6, false, true);
            fillLevel(*s.coarse, [](int32_t, int32_t) -> std::array<double, 4> { return {0.25, 0.25, 0.25, 1}; });
            fillLevel(*s.fine, [](int32_t x, int32_t) -> std::array<double, 4> {
                return x == 5 ? std::array<double, 4>{100, 1, -5, 0} : std::array<double, 4>{0.5, 0.5, 0.5, 1};
            });
            s.run(c.member);
            const double v = readPixel(*s.fine, 2, 3)[2];
            EXPECT_GE(v, low - c.slack) << c.type;
            EXPECT_LE(v, high + 1e-7) << c.type;
            const double w = s.weight(2, 3);
            EXPECT_GE(w, 0.3333 * 3 * (low - c.slack) * 0.5 - 1e-6) << c.type;
            EXPECT_LE(w, 0.3333 * 3 * high * 0.5 + 1e-6) << c.type;
            const auto empty = readPixel(*s.fine, 5, 0);
            EXPECT_NEAR(empty[0], C(100), c.type == vdr::kPixelRgbaHalf ? 2e-3 : 1e-6) << c.type;
            EXPECT_EQ(empty[1], 1.0) << c.type;
            EXPECT_EQ(empty[2], 0.0) << c.type;
            EXPECT_EQ(s.weight(5, 0), 0.0f);
        }
    });
}

TEST_F(FusionExpandTest, WrappingLevelsTakeCoarseColumnsFromTheOtherSide)
{
    for (bool wrap : {false, true}) {
        ExpandScene s(vdr::kPixelRgba15, 8, 4, false, false);
        s.level().wrap = wrap;
        fillLevel(*s.coarse, [](int32_t x, int32_t) -> std::array<double, 4> {
            const double v = x == 3 ? 640 : 0;
            return {v, v, v, 0};
        });
        fillLevel(*s.fine, [](int32_t, int32_t) -> std::array<double, 4> { return {1000, 1000, 1000, 0}; });
        s.run(11);
        // Fine column 0 is even: coarse columns -1, 0, 1 (1, 6, 1); -1 is column 3
        // with wrap, else column 0 repeated.
        EXPECT_EQ(readPixel(*s.fine, 0, 2)[0], wrap ? 1000 - 80 : 1000) << wrap;
    }
}

struct KernelCollapseScene : ExpandScene {
    KvRenderer::BlenderOptions options;
    KvRenderer::BlenderStatus status;
    FmbBlendHDR blender{&options, &status, nullptr, nullptr, nullptr};
    KernelCollapseScene(uint32_t type, int32_t w, int32_t h) : ExpandScene(type, w, h, false, false)
    {
        level().resultImage = fine.get();
    }
    void collapse(int32_t variant, float scale = 1.0f)
    {
        const FmbBlendHDR::CollapseKernel kernel = FmbBlendHDR::collapseMember(variant, fine->getPixelType());
        ASSERT_NE(kernel, nullptr);
        for (int32_t b = 0; b < level().rect.bottom + 4; b += 2)
            kernel(blender, b / 2 - 1, params, level().rect, 0, 0, scale);
    }
};

TEST_F(FusionExpandTest, SixteenBitCollapseAddsClampsAndMarks)
{
    // A flat coarse level expands to its own value everywhere.
    struct Case {
        const char* name;
        int32_t variant;
        std::array<double, 4> laplace;
        double coarse;
        std::array<double, 4> collapsed;
    } cases[] = {
        {"negative sums clamp to 0", 0, {-200, -200, -200, 0}, 150, {0, 0, 0, 0}},
        {"large sums clamp to 32767", 0, {32700, 32700, 32700, 0}, 100, {32767, 32767, 32767, 0}},
        {"an empty pixel is marked, then added", 0, {5, 5, 5, 65535}, 1001, {1001, 1001, 1001, 0xFE00}},
        {"compand variant adds to usable pixels", 1, {-5, 10, 0, 0}, 100, {95, 110, 100, 0}},
        {"compand variant compands empty pixels", 1, {32767, 0, -5, 65535}, 100, {15, 0, 0, 65535}},
        {"expand only writes the expansion", 2, {7, 7, 7, 65535}, 300, {300, 300, 300, 65535}},
    };
    for (const Case& c : cases) {
        KernelCollapseScene s(vdr::kPixelRgba15, 6, 6);
        fillLevel(*s.coarse, [&](int32_t, int32_t) -> std::array<double, 4> {
            return {c.coarse, c.coarse, c.coarse, 0};
        });
        fillLevel(*s.fine, [&](int32_t, int32_t) { return c.laplace; });
        s.collapse(c.variant);
        EXPECT_EQ(readPixel(*s.fine, 3, 2), c.collapsed) << c.name;
    }
    // An empty pixel under an expansion of 1000.625 (the four edge neighbours
    // at 1000, 24 of 64, the rest 1001) rounds to 1001.
    KernelCollapseScene s(vdr::kPixelRgba15, 6, 6);
    fillLevel(*s.coarse, [&](int32_t x, int32_t y) -> std::array<double, 4> {
        const double v = (x == 1) != (y == 1) ? 1000 : 1001;
        return {v, v, v, 0};
    });
    fillLevel(*s.fine, [](int32_t, int32_t) -> std::array<double, 4> { return {0, 0, 0, 65535}; });
    s.collapse(0);
    EXPECT_EQ(readPixel(*s.fine, 2, 2), (std::array<double, 4>{1001, 1001, 1001, 0xFE00}));
}

TEST_F(FusionExpandTest, HalfAndFloatCollapseUndoTheCompanding)
{
    forEachHalfPath([&] {
        for (uint32_t type : {vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat}) {
            const double slack = type == vdr::kPixelRgbaHalf ? std::ldexp(1.0, -10) : 1e-6;
            // A Laplacian of 0 gives the expansion back: C^-1(C(a)) = a.
            KernelCollapseScene s(type, 6, 6);
            fillLevel(*s.coarse, [](int32_t, int32_t) -> std::array<double, 4> { return {0.3, 0.3, 0.3, 1}; });
            fillLevel(*s.fine, [](int32_t x, int32_t) -> std::array<double, 4> {
                return x == 0 ? std::array<double, 4>{0, 0, 0, 0} : std::array<double, 4>{0, 0, 0, 1};
            });
            s.collapse(0);
            const double a = double(vdr::halfToFloat(vdr::floatToHalf(0.3f)));
            const double q = type == vdr::kPixelRgbaHalf ? a : double(0.3f);
            for (int32_t x : {0, 3}) {
                const auto v = readPixel(*s.fine, x, 2);
                EXPECT_GE(v[1], q * (1 - 2 * kRcp) - slack) << type << " column " << x;
                EXPECT_LE(v[1], q * (1 + 2 * kRcp) + slack) << type << " column " << x;
            }
            EXPECT_GT(readPixel(*s.fine, 0, 2)[3], 0.0) << "an empty pixel gets the faint marker";
            EXPECT_LT(readPixel(*s.fine, 0, 2)[3], 0.01);

            // Expand only: (a, 1.0) where the weight is not 0.
            KernelCollapseScene f(type, 6, 6);
            fillLevel(*f.coarse, [](int32_t, int32_t) -> std::array<double, 4> { return {0.3, 0.3, 0.3, 1}; });
            fillLevel(*f.fine, [](int32_t, int32_t) -> std::array<double, 4> { return {5, 5, 5, 0}; });
            f.collapse(2);
            const auto v = readPixel(*f.fine, 3, 3);
            EXPECT_GE(v[0], q * (1 - kRcp) - slack) << type;
            EXPECT_LE(v[0], q * (1 + kRcp) + slack) << type;
            EXPECT_EQ(v[3], 1.0) << type;
        }
    });
}

TEST_F(FusionExpandTest, HalfAndFloatReduceAveragesInTheBlendDomain)
{
    auto C = [](double v) { return v > 0 ? std::sqrt(std::sqrt(2 * v + 0.25) - 0.5) : 0.0; };
    auto Cinv = [](double u) { return u * u * (u * u + 1) / 2; };
    forEachHalfPath([&] {
        for (uint32_t type : {vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat}) {
            const double tolerance = type == vdr::kPixelRgbaHalf ? 2e-3 : 1e-5;
            auto fine = makeLevel(5, 5, type);
            auto coarse = makeLevel(3, 3, type);
            // Left two columns 0.1, the rest 0.9: the mean of the companded values.
            fillLevel(*fine, [](int32_t x, int32_t y) -> std::array<double, 4> {
                if (x == 4 && y == 4)
                    return {0, 0, 0, 0};
                const double v = x < 2 ? 0.1 : 0.9;
                return {v, v, v, 1};
            });
            LaplaceLevelData level;
            level.image = fine.get();
            level.coarseImage = coarse.get();
            level.width = level.height = 5;
            level.coarseWidth = level.coarseHeight = 3;
            level.coverRect = level.rect = {0, 0, 5, 5};
            KvRenderer::resetChunkFilters(level, false);
            for (int32_t y = -2; y < 7; ++y)
                type == vdr::kPixelRgbaHalf ? FmbBlendHDR::reduceRowHalf(y, level, level.rect, 0)
                                            : FmbBlendHDR::reduceRowFloat(y, level, level.rect, 0);
            // Coarse (1, 1) centres on fine column 2: columns 0 .. 4 weigh 1, 4, 6, 4, 1.
            const double c01 = C(double(vdr::halfToFloat(vdr::floatToHalf(0.1f))));
            const double c09 = C(double(vdr::halfToFloat(vdr::floatToHalf(0.9f))));
            const double h01 = type == vdr::kPixelRgbaHalf ? c01 : C(double(0.1f));
            const double h09 = type == vdr::kPixelRgbaHalf ? c09 : C(double(0.9f));
            // The empty corner pixel (4, 4) weighs 1 of 256.
            const double expected = Cinv((5.0 * 16 * h01 + (11.0 * 16 - 1) * h09) / 255.0);
            const auto v = readPixel(*coarse, 1, 1);
            EXPECT_NEAR(v[0], expected, tolerance) << type;
            EXPECT_NEAR(v[3], 255.0 / 256.0, 1e-3) << type;
        }
    });
}

TEST_F(FusionExpandTest, CollapseMembersCoverThreeVariantsOfThreeTypes)
{
    for (int32_t variant = 0; variant < 3; ++variant)
        for (uint32_t type : {vdr::kPixelRgba15, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat})
            EXPECT_NE(FmbBlendHDR::collapseMember(variant, type), nullptr) << variant << " " << type;
    EXPECT_EQ(FmbBlendHDR::collapseMember(3, vdr::kPixelRgbaHalf), nullptr);
    EXPECT_EQ(FmbBlendHDR::collapseMember(0, vdr::kPixelRgba8), nullptr);
}

} // namespace
} // namespace korvane::test
