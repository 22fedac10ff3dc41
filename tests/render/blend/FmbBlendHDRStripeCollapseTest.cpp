// The fusion blender's stripe collapse: the descent from a coarse window to
// the finer levels, the finishing of rows at and below the preview level,
// and collapses in stripes that give the result of one window.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BlendTestSupport.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "render/blend/Blender.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/FmbHDRHelper.h"
#include "render/blend/LaplaceLevelData.h"
#include "render/blend/LaplacePyramid.h"

namespace korvane::test {
namespace {

using KvRenderer::BlenderOptions;
using KvRenderer::BlenderStatus;
using KvRenderer::FmbBlendHDR;
using KvRenderer::FmbHDRHelper;
using KvRenderer::FmbHDRParams;
using KvRenderer::LaplaceLevelData;
using KvRenderer::LaplacePyramid;

class FusionCollapseTest : public BlendTest {};

// A finished 16-bit pixel holds full-range values in a level type that
// readPixel reads as signed.
std::array<double, 4> finished16(KvRenderer::StreamImage& image, int32_t x, int32_t y)
{
    std::array<double, 4> v = readPixel(image, x, y);
    for (int c = 0; c < 3; ++c)
        if (v[size_t(c)] < 0)
            v[size_t(c)] += 65536;
    return v;
}

// A result pyramid with its collapse record, as the final collapse sets it up.
struct CollapseScene {
    BlenderOptions options;
    std::vector<double> reports;
    BlenderStatus status{[this](double v) { reports.push_back(v); }, {}};
    LaplacePyramid pyramid;
    FmbHDRParams C;

    CollapseScene(uint32_t type, int32_t w, int32_t h, int32_t levels, bool stripes)
    {
        options.limitStripeRows = stripes;
        pyramid.allocateLevels(levels, w, h, type, 0, 0, false, 2);
    }
    void setUp()
    {
        FmbHDRHelper::initLevelData(C, pyramid, nullptr, pyramid, {0, 0, pyramid[0]->getWidth(),
                                    pyramid[0]->getHeight()}, pyramid.count(), KvRenderer::kLevelKindCollapse,
                                    false, options, nullptr, false, false, nullptr, -1.0);
    }
    ~CollapseScene()
    {
        FmbHDRHelper::freeLevelData(C);
    }
    // expandInStripes' walk from level s in windows of the stripe height.
    template <int N>
    void collapse(FmbBlendHDR& blender, int32_t s)
    {
        for (LaplaceLevelData& level : C.levels)
            level.rowCursor = level.rect.top - 2;
        const vdr::trect R = C.levels[size_t(s)].rect;
        const int32_t e = R.bottom + 4;
        const int32_t rows = e - R.top + 2;
        const int32_t h = options.limitStripeRows
                              ? options.stripeHeight(C.levels[0].width, C.levels[0].height, 1)
                              : rows;
        status.progress.offset = 0.9;
        status.progress.scale = 0.1;
        for (int32_t k = 0; R.top - 2 + k * h < e; ++k)
            blender.expandStripeRek<N>(R.top - 2 + k * h, std::min(e, R.top - 2 + (k + 1) * h), C, s, false, 1);
    }
};

TEST_F(FusionCollapseTest, DescentWithoutStripesCollapsesEachFinerLevelInOneWindow)
{
    CollapseScene scene(vdr::kPixelRgba15, 24, 100, 3, false);
    scene.options.gapColour = {1, 2, 3, 0};
    fillLevel(*scene.pyramid[0], [](int32_t x, int32_t y) -> std::array<double, 4> {
        return x == 5 && y == 7 ? std::array<double, 4>{0, 0, 0, 65535} : std::array<double, 4>{1000, 2000, 32767, 0};
    });
    for (int32_t j = 1; j < 3; ++j)
        fillLevel(*scene.pyramid[size_t(j)], [](int32_t, int32_t) { return std::array<double, 4>{0, 0, 0, 0}; });
    scene.setUp();
    ASSERT_EQ(scene.C.levels[1].rect.bottom, 50);
    FmbBlendHDR blender(&scene.options, &scene.status, nullptr, nullptr, nullptr);
    scene.status.progress.offset = 0.9;
    scene.status.progress.scale = 0.1;
    for (LaplaceLevelData& level : scene.C.levels)
        level.rowCursor = level.rect.top - 2;

    blender.expandStripeRek<1>(-2, 54, scene.C, 1, false, 1);

    EXPECT_EQ(scene.C.levels[1].rowCursor, 54);
    EXPECT_EQ(scene.C.levels[0].rowCursor, 104) << "level 0 in one window [-2, 104)";
    ASSERT_EQ(scene.reports.size(), 1u);
    EXPECT_DOUBLE_EQ(scene.reports[0], 0.9) << "q = 0 before the one level-0 window";
    for (int32_t y : {0, 7, 99}) {
        const auto v = finished16(*scene.pyramid[0], 3, y);
        EXPECT_EQ(v, (std::array<double, 4>{2000, 4000, 65534, 0})) << "row " << y << ": doubled and opaque";
    }
    EXPECT_EQ(finished16(*scene.pyramid[0], 5, 7), (std::array<double, 4>{1, 2, 3, 0})) << "a gap gets the gap colour";
}

TEST_F(FusionCollapseTest, FinishedRowsAreOpaqueAndGapsTakeTheGapColour)
{
    vdr::ColorManagement colour;
    // Marks an expected colour as the converted gap colour.
    constexpr double kGapRed = -99;
    struct Case {
        const char* name;
        uint32_t type;
        int32_t level, gapFill;
        std::array<double, 4> in, out;
    } cases[] = {
        {"16-bit level 0 doubled", vdr::kPixelRgba15, 0, 1, {1000, 2000, 32767, 100}, {2000, 4000, 65534, 0}},
        {"16-bit gap", vdr::kPixelRgba15, 0, 1, {5, 5, 5, 65280}, {0, 0, 65535, 32640}},
        {"16-bit gap without filling", vdr::kPixelRgba15, 0, 0, {5, 5, 5, 65280}, {5, 5, 5, 65280}},
        {"half opaque", vdr::kPixelRgbaHalf, 0, 1, {0.5, 0.25, 2, 0.125}, {0.5, 0.25, 2, 1}},
        {"half gap at level 0", vdr::kPixelRgbaHalf, 0, 1, {0.5, 0.5, 0.5, 0}, {0, 0, kGapRed, 0.5}},
        {"half gap above level 0", vdr::kPixelRgbaHalf, 1, 1, {0.5, 0.5, 0.5, -1}, {0, 0, kGapRed, 1}},
        {"half gap left with inpainting", vdr::kPixelRgbaHalf, 0, 2, {0.5, 0.5, 0.5, 0}, {0.5, 0.5, 0.5, 0}},
        {"float opaque", vdr::kPixelRgbaFloat, 0, 1, {3, 2, 1, 0.01}, {3, 2, 1, 1}},
        {"float gap", vdr::kPixelRgbaFloat, 0, 1, {3, 2, 1, 0}, {0, 0, kGapRed, 0.5}},
    };
    auto run = [&](const Case& c) {
        BlenderOptions options;
        options.colorManagement = &colour;
        options.gapFill = c.gapFill;
        options.gapColour = {0, 0, 65535, 32640}; // red at half opacity
        BlenderStatus status;
        FmbBlendHDR blender(&options, &status, nullptr, nullptr, nullptr);
        Image image = makeLevel(2, 1, c.type);
        writePixel(*image, 1, 0, c.in);
        LaplaceLevelData level;
        level.level = c.level;
        level.image = image.get();
        blender.finishRow(0, level);
        const auto v = c.type == vdr::kPixelRgba15 ? finished16(*image, 1, 0) : readPixel(*image, 1, 0);
        std::array<double, 4> expected = c.out;
        if (c.type != vdr::kPixelRgba15 && c.out[2] == kGapRed) {
            // The gap colour in the working space of the colour management.
            float linear[3];
            vdr::InternalCMS::rgb16ToLinear(&colour.cms, options.gapColour.data(), linear);
            for (int k = 0; k < 3; ++k)
                expected[size_t(k)] = linear[k];
        }
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(v[size_t(k)], expected[size_t(k)], 1e-3) << c.name << ", channel " << k;
    };
    for (const Case& c : cases) {
        if (c.type == vdr::kPixelRgbaHalf)
            forEachHalfPath([&] { run(c); });
        else
            run(c);
    }
}

TEST_F(FusionCollapseTest, PreviewLevelsAreFinishedAndCoarserOnesAreNot)
{
    CollapseScene scene(vdr::kPixelRgbaHalf, 32, 64, 5, false);
    for (int32_t j = 0; j < 5; ++j)
        fillLevel(*scene.pyramid[size_t(j)], [](int32_t, int32_t) { return std::array<double, 4>{0, 0, 0, 0.5}; });
    scene.options.startLevel = 2;
    scene.setUp();
    FmbBlendHDR blender(&scene.options, &scene.status, nullptr, nullptr, nullptr);
    scene.collapse<1>(blender, 3);
    for (int32_t j = 0; j < 5; ++j)
        EXPECT_EQ(readPixel(*scene.pyramid[size_t(j)], 1, 1)[3], j <= 2 ? 1.0 : 0.5) << "level " << j;
}

// The kernel an instance runs at a level shows at an empty pixel with
// covered neighbours: adding marks it present (2^-9), adding with companding
// leaves it empty, writing the expansion makes it opaque; finishing (levels
// up to the preview level, gapFill 0) makes present pixels opaque.
TEST_F(FusionCollapseTest, InstancesPickTheirKernelsByLevelAndPreviewLevel)
{
    constexpr double kMark = 0.001953125;
    struct Case {
        const char* name;
        int N;
        int32_t previewLevel;
        std::array<double, 4> opacity; // levels 0..3
    } cases[] = {
        {"<2> writes the expansion at every level", 2, 0, {1, 1, 1, 1}},
        {"<1> at preview level 0 compands at every level", 1, 0, {0, 0, 0, 0}},
        {"<1> at preview level 2 adds below it", 1, 2, {1, 1, 0, 0}},
        {"<4> adds with marks at every level", 4, 0, {1, kMark, kMark, kMark}},
    };
    for (const Case& c : cases) {
        CollapseScene scene(vdr::kPixelRgbaHalf, 32, 64, 5, false);
        scene.options.gapFill = 0;
        scene.options.startLevel = c.previewLevel;
        for (int32_t j = 0; j < 5; ++j)
            fillLevel(*scene.pyramid[size_t(j)], [j](int32_t x, int32_t y) -> std::array<double, 4> {
                return x == 1 && y == 1 && j < 4 ? std::array<double, 4>{0, 0, 0, 0}
                                                 : std::array<double, 4>{0.5, 0.5, 0.5, 1};
            });
        scene.setUp();
        FmbBlendHDR blender(&scene.options, &scene.status, nullptr, nullptr, nullptr);
        if (c.N == 1)
            scene.collapse<1>(blender, 3);
        else if (c.N == 2)
            scene.collapse<2>(blender, 3);
        else
            scene.collapse<4>(blender, 3);
        for (int32_t j = 0; j < 4; ++j)
            EXPECT_DOUBLE_EQ(readPixel(*scene.pyramid[size_t(j)], 1, 1)[3], c.opacity[size_t(j)])
                << c.name << ", level " << j;
    }
}

// Laplacian-like content of every level of a result pyramid.
void fillPyramid(LaplacePyramid& pyramid)
{
    const uint32_t type = pyramid[0]->getPixelType();
    for (int32_t j = 0; j < pyramid.count(); ++j)
        fillLevel(*pyramid[size_t(j)], [&](int32_t x, int32_t y) -> std::array<double, 4> {
            const double v = double((x * 13 + y * 7 + j * 5) % 29);
            const bool empty = (x + y + j) % 11 == 0;
            if (type == vdr::kPixelRgba15)
                return empty ? std::array<double, 4>{0, 0, 0, 65535} : std::array<double, 4>{v * 40, v * 20, v, 0};
            return empty ? std::array<double, 4>{1, 1, 1, 0}
                         : std::array<double, 4>{(v - 14) / 64, v / 32, 0.25, 1};
        });
}

TEST_F(FusionCollapseTest, StripesCollapseLikeOneWindow)
{
    auto check = [](uint32_t type, const char* name) {
        std::vector<std::array<double, 4>> results[2];
        for (int stripes = 0; stripes < 2; ++stripes) {
            // Four chunks of 33 columns on the eight workers.
            CollapseScene scene(type, 130, 90, 4, stripes == 1);
            scene.options.minStripeRows = scene.options.maxStripeRows = 12;
            fillPyramid(scene.pyramid);
            scene.setUp();
            FmbBlendHDR blender(&scene.options, &scene.status, nullptr, nullptr, nullptr);
            scene.collapse<1>(blender, 2);
            EXPECT_EQ(scene.C.levels[0].rowCursor, 94) << name << ": level 0 collapsed to its bottom margin";
            if (stripes == 1) {
                EXPECT_GT(scene.reports.size(), 3u) << name << ": one report per level-0 window";
            }
            for (int32_t y = 0; y < 90; ++y)
                for (int32_t x = 0; x < 130; ++x)
                    results[stripes].push_back(readPixel(*scene.pyramid[0], x, y));
        }
        EXPECT_EQ(results[0], results[1]) << name;
    };
    check(vdr::kPixelRgba15, "16-bit");
    forEachHalfPath([&] { check(vdr::kPixelRgbaHalf, "half"); });
    check(vdr::kPixelRgbaFloat, "float");
}

TEST_F(FusionCollapseTest, CancelStopsTheCollapseAtItsStart)
{
    CollapseScene scene(vdr::kPixelRgbaFloat, 16, 32, 3, false);
    fillPyramid(scene.pyramid);
    scene.setUp();
    const auto before = readPixel(*scene.pyramid[0], 2, 3);
    scene.status.isCancelled = [] { return true; };
    FmbBlendHDR blender(&scene.options, &scene.status, nullptr, nullptr, nullptr);
    scene.collapse<4>(blender, 1);
    EXPECT_EQ(scene.C.levels[1].rowCursor, scene.C.levels[1].rect.top - 2);
    EXPECT_EQ(readPixel(*scene.pyramid[0], 2, 3), before);
}

} // namespace
} // namespace korvane::test
