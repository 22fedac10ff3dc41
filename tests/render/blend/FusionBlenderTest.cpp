// The exposure-fusion and HDR blender's plan and state: stripe heights, the
// byte estimates, the fusion gains, the preview level, the row carry between
// stripes and the pole radii of the final collapse.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "BlendTestSupport.h"
#include "render/RenderTestSupport.h"
#include "color/ColorManagement.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "panorama/PanoHdrProperties.h"
#include "render/blend/Blender.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/FmbHDRHelper.h"
#include "render/blend/LaplaceLevelData.h"
#include "render/blend/LaplacePyramid.h"
#include "render/blend/RenderPipeline.h"

namespace korvane::test {
namespace {

using KvRenderer::BlenderOptions;
using KvRenderer::FmbBlendHDR;
using KvRenderer::FmbHDRHelper;
using KvRenderer::FmbHDRParams;
using KvRenderer::LaplaceLevelData;

TEST(FusionStripeHeight, FollowsWidthAndLayerCount)
{
    struct Case {
        int32_t w, h, layers, rows;
    } cases[] = {
        {8000, 5000, 1, 2048}, {8000, 1000, 1, 1006}, {300000, 20000, 1, 128}, {136000, 20000, 1, 1088},
        {8000, 5000, 3, 1024}, {8000, 5000, 6, 384},  {8000, 5000, 9, 256},    {300000, 20000, 9, 16},
        {300000, 20000, 2, 128}, {300000, 20000, 4, 64}, {300000, 20000, 5, 24},
    };
    const BlenderOptions options;
    for (const Case& c : cases)
        EXPECT_EQ(options.stripeHeight(c.w, c.h, c.layers), c.rows) << c.w << " x " << c.h << ", " << c.layers;
}

vdr::tFOVSection halfSphere()
{
    vdr::tFOVSection s;
    s.extent[0] = 0.0;
    s.extent[1] = 180.0;
    return s;
}

KvRenderer::RenderPipeline pipelineOfSets(size_t sets)
{
    KvRenderer::RenderPipeline pipeline;
    pipeline.groups.resize(sets, KvRenderer::RenderGroup{KvRenderer::RenderLayer{}});
    return pipeline;
}

TEST(FusionRequiredBytes, SeamPassOfASmallOutputNeedsThirtyFiveBytesAPixel)
{
    BlenderOptions options;
    options.adaptive = true;
    // 8-bit levels keep the level bytes below the seam pass's 875,000,000.
    options.levelPixelType = vdr::kPixelRgba8;
    const auto pipeline = pipelineOfSets(2);
    EXPECT_EQ(FmbBlendHDR::requiredBytes(10000, 10000, options, halfSphere(), &pipeline, nullptr, 1),
              875'000'000 + 33'500'000);
}

TEST(FusionRequiredBytes, SeamShareGrowsWithSetsAndHalvesBySizeClass)
{
    struct Case {
        int32_t w, h;
        int64_t perExtraSet; // (W x H x 134 / 100) after the halvings
    } cases[] = {
        {10000, 10000, 33'500'000}, // class 1: 5000 x 5000, the level bytes exceed 35 a pixel
        {20000, 10000, 16'750'000}, // class 2: 5000 x 2500
        {30000, 15000, 9'421'875},  // class 3: 3750 x 1875
    };
    BlenderOptions plain;
    BlenderOptions seams;
    seams.adaptive = true;
    // The same level plan with and without seams.
    seams.minLevelSizeAdaptive = plain.minLevelSize;
    for (const Case& c : cases)
        for (size_t sets : {size_t(1), size_t(2), size_t(3)}) {
            const auto pipeline = pipelineOfSets(sets);
            const int64_t S = FmbBlendHDR::requiredBytes(c.w, c.h, plain, halfSphere(), &pipeline, nullptr, 1);
            EXPECT_GT(S, 35 * int64_t(c.w / 2) * (c.h / 2));
            EXPECT_EQ(FmbBlendHDR::requiredBytes(c.w, c.h, seams, halfSphere(), &pipeline, nullptr, 1),
                      S + c.perExtraSet * int64_t(sets - 1))
                << c.w << " x " << c.h << ", " << sets << " sets";
        }
}

TEST(FusionRequiredBytes, LevelBytesCountOneResultLevelAndOneStripe)
{
    BlenderOptions options;
    options.levelPixelType = vdr::kPixelRgba8;
    options.minLevelSize = 64; // 256 x 128 plans two levels
    ASSERT_EQ(FmbBlendHDR::plannedLevelCount(256, 128, halfSphere(), options, -1.0), 2);
    const auto none = pipelineOfSets(0);
    const int64_t withStripes = FmbBlendHDR::requiredBytes(256, 128, options, halfSphere(), &none, nullptr, 1);
    // Stripe rows min(h + 6, 2048) = 134, then (134 + 7) / 2 = 70.
    EXPECT_EQ(withStripes, (134 + 128) * 4 * 256 + (70 + 64) * 4 * 128);
    options.limitStripeRows = false;
    EXPECT_EQ(FmbBlendHDR::requiredBytes(256, 128, options, halfSphere(), &none, nullptr, 1),
              2 * 4 * (256 * 128 + 128 * 64));
}

// A band all round the horizon, as a row of brackets gives: its height
// ends the plain plan long before the width does. The modes that fuse the
// layers of a set by their weights go on down to a coarsest level two pixels
// high, so that the low frequencies their weights mix are mixed over the
// whole band, not in a band along every bright-dark edge; the field-of-view
// limit still holds for them.
TEST(FusionLevelPlan, FusedModesGoDownToATwoPixelCoarsestLevel)
{
    vdr::tFOVSection band;
    band.kind = vdr::projectionSpherical;
    band.extent[0] = 0.0;
    band.extent[1] = 360.0;
    band.extent[2] = -35.0;
    band.extent[3] = 35.0;
    vdr::tFOVSection sphere = band;
    sphere.extent[2] = -90.0;
    sphere.extent[3] = 90.0;
    struct Case {
        int32_t hdrMode;
        bool adaptive;
        int32_t w, h;
        const vdr::tFOVSection* section;
        double firstFieldOfView;
        int32_t levels;
    };
    const Case cases[] = {
        {0, true, 892, 147, &band, 84.0, 5},    // plain blending: the 8-pixel rule
        {0, false, 892, 147, &band, 84.0, 4},   // and the 16-pixel rule
        {4, true, 892, 147, &band, 84.0, 5},    // not fused by weights
        {1, true, 892, 147, &band, 84.0, 8},    // fusion of brackets: 892 x 147 down to 7 x 2
        {1, false, 892, 147, &band, 84.0, 8},
        {2, true, 892, 147, &band, 84.0, 8},    // HDR merge
        {3, false, 892, 147, &band, 84.0, 8},   // fusion of single images
        {1, false, 6000, 3000, &sphere, 60.0, 8}, // the field of view stops at 8 (2^8 <= 500)
        {0, false, 6000, 3000, &sphere, 60.0, 8},
    };
    for (const Case& c : cases) {
        BlenderOptions options;
        options.hdrMode = c.hdrMode;
        options.adaptive = c.adaptive;
        EXPECT_EQ(FmbBlendHDR::plannedLevelCount(c.w, c.h, *c.section, options, c.firstFieldOfView), c.levels)
            << "mode " << c.hdrMode << (c.adaptive ? " adaptive " : " ") << c.w << " x " << c.h;
    }
}

class FusionBlenderTest : public BlendTest {};

TEST_F(FusionBlenderTest, EstimateAddsTheLargestSetsSourceBytes)
{
    std::vector<std::unique_ptr<vdr::InputImage>> inputs;
    std::vector<vdr::RenderImage> images(3);
    const int32_t sizes[3][2] = {{100, 50}, {40, 30}, {200, 10}};
    for (int i = 0; i < 3; ++i) {
        inputs.push_back(std::make_unique<vdr::InputImage>(
            std::make_unique<vdr::PanoImage>(sizes[i][0], sizes[i][1], vdr::kPixelRgba8)));
        images[size_t(i)].inputImage = inputs.back().get();
    }
    KvRenderer::RenderPipeline pipeline;
    pipeline.groups = {{{0, 1}}, {{2}}}; // 5000 + 1200 pixels, then 2000
    BlenderOptions options;
    const auto none = pipelineOfSets(0);
    const int64_t S = FmbBlendHDR::requiredBytes(512, 256, options, halfSphere(), &none, nullptr, 1);
    EXPECT_EQ(FmbBlendHDR::requiredBytes(512, 256, options, halfSphere(), &pipeline, &images, 1),
              S + 6200 * 4);

    KvRenderer::BlenderStatus status;
    FmbBlendHDR blender(&options, &status, nullptr, nullptr, nullptr);
    std::vector<vdr::RenderImage> noImages;
    blender.prepare(halfSphere(), 512, 256, noImages);
    blender.levelCount = 0;
    EXPECT_EQ(blender.memoryEstimate(&pipeline, &images, 1, false), S + 6200 * 4);
    EXPECT_GT(blender.levelCount, 1) << "the estimate plans the levels without the extent too";
}

TEST_F(FusionBlenderTest, PrepareWrapsOnlyFullCircles)
{
    BlenderOptions options;
    KvRenderer::BlenderStatus status;
    FmbBlendHDR blender(&options, &status, nullptr, nullptr, nullptr);
    EXPECT_EQ(blender.section.kind, vdr::projectionSpherical);
    EXPECT_EQ(blender.previewType, 8);
    EXPECT_EQ(blender.layerCount, 1);
    std::vector<vdr::RenderImage> images;
    struct Case {
        int32_t kind;
        double yawMax;
        bool wraps;
    } cases[] = {{vdr::projectionCylindrical, 359.99995, true},
                 {vdr::projectionCylindrical, 359.9, false},
                 {vdr::projectionSpherical, 360.0, true},
                 {vdr::projectionMercator, 360.0, false}};
    for (const Case& c : cases) {
        vdr::tFOVSection s;
        s.kind = c.kind;
        s.extent[1] = c.yawMax;
        blender.prepare(s, 256, 128, images);
        EXPECT_EQ(blender.wrap, c.wraps) << c.kind << " " << c.yawMax;
        EXPECT_GT(blender.levelCount, 0);
    }
}

TEST_F(FusionBlenderTest, PrepareKeepsThePyramidsOfTheSameSize)
{
    BlenderOptions options;
    KvRenderer::BlenderStatus status;
    FmbBlendHDR blender(&options, &status, nullptr, nullptr, nullptr);
    std::vector<vdr::RenderImage> images;
    const vdr::tFOVSection sphere;
    blender.prepare(sphere, 256, 128, images);
    blender.prepareLevels(images);
    const int32_t levels = blender.resultPyramid.count();
    ASSERT_GT(levels, 1);
    ASSERT_EQ(blender.layerPyramids.size(), 1u);
    EXPECT_EQ(blender.layerPyramids[0][0]->getHeight(), 128 + 6) << "level 0 of a layer is one stripe high";
    EXPECT_FALSE(blender.weightsOn);
    blender.prepare(sphere, 256, 128, images);
    EXPECT_EQ(blender.resultPyramid.count(), levels);
    blender.prepare(sphere, 256, 64, images);
    EXPECT_EQ(blender.resultPyramid.count(), 0);
    EXPECT_TRUE(blender.layerPyramids[0].levels.empty());
    EXPECT_FALSE(status.cancelled);

    blender.stripeParams.resize(2);
    blender.stripeParams[1].resize(3);
    blender.boundingBoxes.resize(4);
    blender.clearLevels();
    EXPECT_TRUE(blender.stripeParams.empty());
    EXPECT_TRUE(blender.boundingBoxes.empty());
}

TEST_F(FusionBlenderTest, FusionModesAllocateWeightPyramidsPerLayer)
{
    BlenderOptions options;
    options.hdrMode = 1;
    KvRenderer::BlenderStatus status;
    vdr::hdr::PanoHdrProperties stacks;
    stacks.bracketSize = 3;
    FmbBlendHDR blender(&options, &status, nullptr, &stacks, nullptr);
    std::vector<vdr::RenderImage> images;
    blender.prepare(vdr::tFOVSection{}, 256, 128, images);
    blender.prepareLevels(images);
    EXPECT_EQ(blender.layerCount, 3);
    // One more for the per-pixel blend of the layers.
    ASSERT_EQ(blender.layerPyramids.size(), 4u);
    ASSERT_EQ(blender.weightPyramids.size(), 4u);
    EXPECT_TRUE(blender.weightsOn);
    EXPECT_EQ(blender.weightPyramids[2][0]->getPixelType(), vdr::kPixelGrayFloat);
    EXPECT_EQ(blender.layerPyramids[0][0]->getHeight(), 128 + 6);
}

TEST(FusionGains, StacksShareTheirGeometricMean)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<float> factors;
        bool stacked;
        std::vector<float> gains;
    } cases[] = {
        {"single images", {2.0f, 0.25f}, false, {0.5f, 4.0f}},
        {"a zero factor", {0.0f}, false, {1.0f}},
        {"a NaN factor", {nan}, false, {1.0f}},
        {"an infinite factor", {inf}, false, {1.0f}},
        {"mean 1", {0.5f, 1.0f, 2.0f}, true, {1.0f, 1.0f, 1.0f}},
        {"mean 2", {1.0f, 2.0f, 4.0f}, true, {0.5f, 0.5f, 0.5f}},
        {"a NaN in a stack", {1.0f, nan, 2.0f}, true, {1.0f, 1.0f, 1.0f}},
        {"an infinity in a stack", {1.0f, inf, 4.0f}, true, {1.0f, 1.0f, 1.0f}},
        {"a zero in a stack", {1.0f, 0.0f, 4.0f}, true, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        std::vector<vdr::CameraGeometry> geometries(c.factors.size());
        std::vector<vdr::RenderImage> images(c.factors.size());
        vdr::hdr::PanoHdrProperties stacks;
        if (c.stacked) {
            stacks.bracketSize = int32_t(c.factors.size());
            stacks.stacks.emplace_back();
        }
        for (size_t i = 0; i < c.factors.size(); ++i) {
            geometries[i].correction()->exposureGain = c.factors[i];
            images[i].geometry = &geometries[i];
            if (c.stacked)
                stacks.stacks[0].push_back(int32_t(i));
        }
        FmbBlendHDR::applyFusionGains(images, &stacks);
        for (size_t i = 0; i < c.gains.size(); ++i)
            EXPECT_FLOAT_EQ(geometries[i].correction()->fusionGain, c.gains[i]) << c.name << ", image " << i;
    }
}

TEST(FusionGains, StopAtTheFirstImageWithoutAPhotometricModel)
{
    std::vector<vdr::CameraGeometry> geometries(2);
    std::vector<vdr::RenderImage> images(3);
    images[0].geometry = &geometries[0];
    images[1].geometry = nullptr;
    images[2].geometry = &geometries[1];
    geometries[0].correction()->exposureGain = 2.0f;
    geometries[1].correction()->exposureGain = 2.0f;
    FmbBlendHDR::applyFusionGains(images, nullptr);
    EXPECT_FLOAT_EQ(geometries[0].correction()->fusionGain, 0.5f);
    EXPECT_FLOAT_EQ(geometries[1].correction()->fusionGain, 1.0f);
}

TEST(FusionPreviewLevel, ClampsIntoTheResultPyramid)
{
    struct Case {
        int32_t level, levels, clamped;
    } cases[] = {{7, 5, 3}, {-2, 5, 0}, {2, 5, 2}, {3, 1, 0}};
    for (const Case& c : cases) {
        BlenderOptions options;
        options.startLevel = c.level;
        EXPECT_EQ(FmbBlendHDR::clampPreviewLevel(options, c.levels), c.clamped) << c.level;
        EXPECT_EQ(options.startLevel, c.clamped);
    }
}

// A relative level of `rows` stream rows of an 8192 image with a grey float
// weight image, both row caches filled with the empty values.
struct CarryFixture {
    Image image = makeLevel(4, 8, vdr::kPixelRgba15);
    Image weights = makeLevel(4, 8, vdr::kPixelGrayFloat, 0);
    FmbHDRParams params;

    CarryFixture()
    {
        params.levels.resize(2);
        LaplaceLevelData& level = params.levels[1];
        level.image = image.get();
        level.weightImage = weights.get();
        level.relativeRows = true;
        level.level = 1;
        for (size_t k = 0; k < 4; ++k) {
            level.rows[k] = std::make_unique<uint8_t[]>(4 * 8);
            vdr::fillEmptyLevelPixels(level.rows[k].get(), 4, vdr::kPixelRgba15);
            level.weightRows[k] = std::make_unique<uint8_t[]>(4 * 4);
            std::memset(level.weightRows[k].get(), 0, 16);
        }
        // Stream row s holds the value 100 + s, its weight 0.5 + s.
        fillLevel(*image, [](int32_t, int32_t y) -> std::array<double, 4> {
            return {100.0 + y, 0, 0, 0};
        });
        for (int32_t y = 0; y < 8; ++y) {
            uint8_t* row = weights->lockRow(y, false, vdr::ThreadPool::currentWorkerSlot());
            for (int32_t x = 0; x < 4; ++x)
                vdr::storeFloat(row + 4 * x, 0, 0.5f + float(y));
            weights->unlockRow(y);
        }
    }
    LaplaceLevelData& level() { return params.levels[1]; }
    double cached(size_t k) const
    {
        return double(int16_t(vdr::load16(params.levels[1].rows[k].get(), 0)));
    }
    float cachedWeight(size_t k) const { return vdr::loadFloat(params.levels[1].weightRows[k].get(), 0); }
};

TEST_F(FusionBlenderTest, KeepLastRowsCarriesColourAndWeightRows)
{
    const double empty = double(int16_t(0xFFFF));
    struct Case {
        const char* name;
        int32_t firstRow, from, to;
        std::array<double, 4> rows; // cache after the carry: value of each row, `empty` for none
    } cases[] = {
        // Level rows 10..15 held at stream rows 0..5: rows 12..15 are stream rows 2..5.
        {"four or more rows refill the cache", 10, 10, 16, {102, 103, 104, 105}},
        // One row scrolls by one and fetches row to - 1 (stream row 0).
        {"one row scrolls by one", 10, 10, 11, {empty, empty, empty, 100}},
        {"no rows change nothing", 10, 10, 10, {empty, empty, empty, empty}},
        // Near the top: level rows -2, -1 lie above the stream image.
        {"rows above the image are empty", 0, 0, 2, {empty, empty, 100, 101}},
    };
    for (const Case& c : cases) {
        CarryFixture f;
        f.level().firstRow = c.firstRow;
        FmbHDRHelper::keepLastRows(c.from, c.to, f.params, 1);
        EXPECT_EQ(f.level().firstRow, c.to) << c.name;
        EXPECT_EQ(f.params.levels[0].coarseFirstRow, c.to) << c.name;
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(f.cached(k), c.rows[k]) << c.name << ", cache row " << k;
            const float weight = c.rows[k] == empty ? 0.0f : float(c.rows[k] - 100.0) + 0.5f;
            EXPECT_EQ(f.cachedWeight(k), weight) << c.name << ", weight cache row " << k;
            EXPECT_EQ(f.params.levels[0].coarseRows[k], f.level().rows[k].get()) << c.name;
            EXPECT_EQ(f.params.levels[0].coarseWeightRows[k], f.level().weightRows[k].get()) << c.name;
        }
    }
}

TEST_F(FusionBlenderTest, KeepLastRowsAcrossTwoStripesKeepsTheOlderRows)
{
    CarryFixture f;
    f.level().firstRow = 0;
    FmbHDRHelper::keepLastRows(0, 3, f.params, 1); // rows 0..2 = stream rows 0..2
    // The next stripe starts at row 3, stream row 0 (value 100) is row 3.
    FmbHDRHelper::keepLastRows(3, 5, f.params, 1);
    EXPECT_EQ(f.cached(0), 101);
    EXPECT_EQ(f.cached(1), 102);
    EXPECT_EQ(f.cached(2), 100);
    EXPECT_EQ(f.cached(3), 101);
    EXPECT_EQ(f.cachedWeight(1), 2.5f);
}

TEST(FusionPoleRows, WeightsGrowFromThePoleInward)
{
    const std::vector<float> two = FmbBlendHDR::poleRowWeights(2.0f);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0], 0.0f);
    EXPECT_NEAR(two[1], 0.0816f, 1e-4f);
    EXPECT_NEAR(two[2], 0.3265f, 1e-4f);
    const std::vector<float> wide = FmbBlendHDR::poleRowWeights(3.5f);
    ASSERT_EQ(wide.size(), 4u);
    EXPECT_FLOAT_EQ(wide[3], std::min(1.0f, 3.0f / 4.5f) * std::min(1.0f, 3.0f / 4.5f));
}

TEST_F(FusionBlenderTest, PoleRowsArePulledTowardTheirMean)
{
    auto coarse = makeLevel(8, 6, vdr::kPixelRgba15);
    fillLevel(*coarse, [](int32_t x, int32_t) -> std::array<double, 4> { return {100.0 * x, 0, 0, 0}; });
    LaplaceLevelData level;
    level.coarseImage = coarse.get();
    level.coarseWidth = 8;
    level.coarseHeight = 6;
    level.poleRadiusTop = 2.0f;
    // Fine rows [0, 8) depend on coarse rows 0 .. 2 here.
    FmbBlendHDR::smoothPoleRows(0, 8, level);
    // Pixel 0 (value 0) is pulled toward the row mean 350 by 0.4 x (1 - w):
    // w = 0, 0.0816, 0.3265 from the pole inward.
    EXPECT_NEAR(readPixel(*coarse, 0, 0)[0], 0.4 * 350.0, 1.0);
    EXPECT_NEAR(readPixel(*coarse, 0, 1)[0], 0.4 * (1 - 0.0816) * 350.0, 1.0);
    EXPECT_NEAR(readPixel(*coarse, 0, 2)[0], 0.4 * (1 - 0.3265) * 350.0, 1.0);
    EXPECT_EQ(readPixel(*coarse, 0, 3)[0], 0) << "beyond the radius";
    EXPECT_EQ(readPixel(*coarse, 7, 5)[0], 700) << "no bottom pole";
}

TEST(FusionPoleRadii, EighthOfTheFieldOfViewCappedAtSixDegrees)
{
    EXPECT_DOUBLE_EQ(FmbHDRHelper::poleRadiusDegrees(40.0), 5.0);
    EXPECT_DOUBLE_EQ(FmbHDRHelper::poleRadiusDegrees(60.0), 6.0);
    EXPECT_DOUBLE_EQ(FmbHDRHelper::poleRadiusDegrees(-1.0), 6.0);

    // 360 coarse columns over 360 degrees: one row per degree.
    std::vector<LaplaceLevelData> levels(4);
    for (LaplaceLevelData& level : levels) {
        level.coarseWidth = 360;
        level.coarseHeight = 1000;
    }
    FmbHDRHelper::assignPoleRadii(levels, 360.0, 40.0, true, false);
    EXPECT_FLOAT_EQ(levels[2].poleRadiusTop, 5.0f);
    EXPECT_FLOAT_EQ(levels[1].poleRadiusTop, float(5.0 / 1.41));
    EXPECT_EQ(levels[0].poleRadiusTop, 0.0f) << "level 0 never smooths";
    EXPECT_EQ(levels[3].poleRadiusTop, 0.0f) << "the coarsest level has no coarser level";
    EXPECT_EQ(levels[2].poleRadiusBottom, 0.0f);

    // A coarse level of 3 rows caps the radius at 2; under 0.01 rows stops.
    std::vector<LaplaceLevelData> small(3);
    small[1].coarseWidth = 36;
    small[1].coarseHeight = 3;
    small[0].coarseWidth = 0;
    FmbHDRHelper::assignPoleRadii(small, 36.0, -1.0, true, true);
    EXPECT_FLOAT_EQ(small[1].poleRadiusTop, 2.0f);
    EXPECT_FLOAT_EQ(small[1].poleRadiusBottom, 2.0f);
}

struct LevelSetFixture {
    KvRenderer::LaplacePyramid colour, weights, result;
    LevelSetFixture(int32_t levels, int32_t w, int32_t h)
    {
        result.allocateLevels(levels, w, h, vdr::kPixelRgbaHalf, 0, 0, true, 2);
        colour.allocateLevels(levels, w, h, vdr::kPixelRgbaHalf, 0, 16, true, 2);
        weights.allocateLevels(levels, w, h, vdr::kPixelGrayFloat, 0, 16, true, 0);
    }
};

TEST_F(FusionBlenderTest, LevelSetMarksPolesOfWrappingSpheresOnly)
{
    struct Case {
        const char* name;
        double pitchMin, pitchMax;
        bool wrap, top, bottom;
    } cases[] = {{"full sphere", -90.0, 90.0, true, true, true},
                 {"no pole in reach", -80.0, 80.0, true, false, false},
                 {"not wrapping", -90.0, 90.0, false, false, false},
                 {"top only", -90.0, 30.0, true, true, false}};
    BlenderOptions options;
    for (const Case& c : cases) {
        LevelSetFixture f(3, 128, 64);
        vdr::tFOVSection s;
        s.extent[2] = c.pitchMin;
        s.extent[3] = c.pitchMax;
        FmbHDRParams params;
        FmbHDRHelper::initLevelData(params, f.colour, &f.weights, f.result, {0, 5, 128, 64}, 3,
                                    KvRenderer::kLevelKindLayer, c.wrap, options, nullptr, true, true, &s, 40.0);
        ASSERT_EQ(params.levels.size(), 3u) << c.name;
        EXPECT_EQ(params.rowBegin, 5);
        EXPECT_EQ(params.rowEnd, 64);
        for (const LaplaceLevelData& level : params.levels) {
            EXPECT_EQ(level.poleTop, c.top) << c.name << ", level " << level.level;
            EXPECT_EQ(level.poleBottom, c.bottom) << c.name << ", level " << level.level;
        }
        EXPECT_EQ(params.levels[0].poleRadiusTop, 0.0f) << c.name;
        // Level 1 over a 32-column coarse level of 360 degrees at 5 degrees.
        EXPECT_FLOAT_EQ(params.levels[1].poleRadiusTop, c.top ? float(32.0 / 360.0 * 5.0) : 0.0f) << c.name;
        EXPECT_FLOAT_EQ(params.levels[1].poleRadiusBottom, c.bottom ? float(32.0 / 360.0 * 5.0) : 0.0f) << c.name;
        FmbHDRHelper::freeLevelData(params);
    }
}

TEST_F(FusionBlenderTest, LevelSetLinksWeightCachesAndFreesThem)
{
    LevelSetFixture f(2, 64, 32);
    BlenderOptions options;
    FmbHDRParams params;
    FmbHDRHelper::initLevelData(params, f.colour, &f.weights, f.result, {0, 0, 64, 32}, 2,
                                KvRenderer::kLevelKindLayer, true, options, nullptr, false, false, nullptr, -1.0);
    ASSERT_EQ(params.levels.size(), 2u);
    const LaplaceLevelData& fine = params.levels[0];
    EXPECT_EQ(fine.weightImage, f.weights[0]);
    EXPECT_EQ(fine.coarseWeightImage, f.weights[1]);
    EXPECT_EQ(fine.contrastFactor, options.tonemap.contrastFactor);
    EXPECT_EQ(fine.weightLines.size(), size_t(fine.chunkCount));
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(fine.coarseWeightRows[k], params.levels[1].weightRows[k].get());
        EXPECT_EQ(vdr::loadFloat(fine.weightRows[k].get(), 0), 0.0f);
        EXPECT_EQ(vdr::halfToFloat(vdr::half{vdr::load16(fine.rows[k].get(), 0)}), 1.0f) << "empty half pixel";
    }
    EXPECT_EQ(params.levels[1].coarseImage, nullptr);
    EXPECT_EQ(params.levels[1].coarseWidth, 0);

    std::vector<std::vector<FmbHDRParams>> all(1);
    all[0].push_back(std::move(params));
    FmbHDRHelper::freeLevelData(all[0][0]);
    EXPECT_EQ(all[0][0].levels[0].rows[0], nullptr);
    EXPECT_EQ(all[0][0].levels[0].weightRows[3], nullptr);
    EXPECT_TRUE(all[0][0].levels[1].reduceLines.empty());
    FmbHDRHelper::releaseStripeParams(all);
    EXPECT_TRUE(all.empty());
}

TEST_F(FusionBlenderTest, ResultIntoAnEightBitTargetOfTheSameSizeOnly)
{
    vdr::ColorManagement colour;
    BlenderOptions options;
    options.colorManagement = &colour;
    options.levelPixelType = vdr::kPixelRgbaHalf;
    options.gapColour = {0, 0, 65535, 0}; // red, opaque
    KvRenderer::BlenderStatus status;
    FmbBlendHDR blender(&options, &status, nullptr, nullptr, nullptr);
    std::vector<vdr::RenderImage> images;
    blender.prepare(vdr::tFOVSection{}, 64, 32, images);
    blender.prepareLevels(images);
    fillLevel(*blender.resultPyramid[0], [](int32_t x, int32_t) -> std::array<double, 4> {
        return x == 0 ? std::array<double, 4>{1, 1, 1, 1} : std::array<double, 4>{0, 0, 0, 0};
    });
    vdr::tbaseImageData other(63, 32, vdr::kPixelRgba8);
    EXPECT_FALSE(blender.getResult(&other));
    vdr::tbaseImageData wrongType(64, 32, vdr::kPixelRgba16);
    EXPECT_FALSE(blender.getResult(&wrongType));

    vdr::tbaseImageData target(64, 32, vdr::kPixelRgba8);
    ASSERT_TRUE(blender.getResult(&target));
    const uint8_t* covered = target.getRow(5);
    EXPECT_EQ(covered[0], 255);
    EXPECT_EQ(covered[1], 255);
    const uint8_t* gap = target.getRow(5) + 4 * 10;
    EXPECT_EQ(gap[0], 0);
    EXPECT_EQ(gap[2], 255) << "uncovered pixels take the gap colour";
}

TEST_F(FusionBlenderTest, LayerParametersGiveEveryImageItsOutputBox)
{
    BlenderOptions options;
    const vdr::tFOVSection sphere;
    FmbHDRParams empty;
    vdr::trect covered{0, 0, 0, 0};
    FmbHDRHelper::initParams({}, 256, 128, &covered, sphere, empty, options, nullptr);
    EXPECT_EQ(covered.left, -1) << "a layer without images covers nothing";
    EXPECT_EQ(covered.bottom, -1);
    ASSERT_NE(empty.projection, nullptr);

    auto input = rendertest::makeView({0.0, 0.0, 0.0, 60.0}, 64, 48, 1);
    std::vector<vdr::RenderImage> images(1);
    images[0].attach(input.get(), 2, false, false, vdr::Bilinear, nullptr);
    FmbHDRParams params;
    FmbHDRHelper::initParams(images, 256, 128, &covered, sphere, params, options, nullptr);
    ASSERT_EQ(params.renderImages.size(), 1u);
    const vdr::RenderBounds& box = params.renderImages[0].bounds;
    EXPECT_GE(box.left, 0);
    EXPECT_LT(box.left, box.right);
    EXPECT_LT(box.top, box.bottom);
    EXPECT_EQ(params.renderImages[0].highestRow, -100);
    EXPECT_EQ(covered.left, box.left);
    EXPECT_EQ(covered.top, box.top);
    EXPECT_EQ(covered.right, box.right);
    EXPECT_EQ(covered.bottom, box.bottom);
    std::vector<std::vector<FmbHDRParams>> all(1);
    all[0].push_back(std::move(params));
    FmbHDRHelper::releaseStripeParams(all);
}

} // namespace
} // namespace korvane::test
