// The blender frame and the pyramid plan: wrap rule, level counts and sizes,
// pyramid allocation and reuse, render groups, the disk blender's size
// classes, reach and memory estimate.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BlendTestSupport.h"
#include "image/PanoImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/InputImage.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/LaplacePyramid.h"
#include "render/blend/RenderPipeline.h"

namespace korvane::test {
namespace {

using KvRenderer::LaplacePyramid;

TEST(BlenderSection, WrapsOnlyForFullCylindersAndSpheres)
{
    struct Case {
        vdr::tFOVSection section;
        bool wraps;
    } cases[] = {
        {{2, {10.0, 370.0, -40.0, 40.0}}, true},
        {{2, {0.0, 359.99995, -40.0, 40.0}}, true},
        {{1, {0.0, 360.0, -40.0, 40.0}}, false},
        {{4, {0.0, 359.9, -90.0, 90.0}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vdr::sectionWraps(c.section), c.wraps) << c.section.kind << " " << c.section.extent[1];
    const vdr::tFOVSection fresh{};
    EXPECT_EQ(fresh.kind, 4);
    // The record is packed: its doubles are compared as copies, since the
    // assertions take references, which must not bind to unaligned members.
    EXPECT_EQ(double{fresh.extent[0]}, 0.0);
    EXPECT_EQ(double{fresh.extent[1]}, 360.0);
    EXPECT_EQ(double{fresh.extent[2]}, -90.0);
    EXPECT_EQ(double{fresh.extent[3]}, 90.0);
}

TEST(PyramidPlan, LevelCountsFollowSizeAndFieldOfView)
{
    struct Case {
        int32_t w, h;
        bool wrap;
        double fov;
        int32_t sizeOnly, levels;
    } cases[] = {
        {10000, 5000, true, -1.0, 9, 9},  {10000, 5000, false, -1.0, 9, 9}, {16, 16, false, -1.0, 1, 1},
        {31, 31, false, -1.0, 2, 2},      {32, 32, false, -1.0, 2, 2},      {15, 100, false, -1.0, 1, 1},
        {10000, 5000, true, 30.0, 9, 8},  {40000, 20000, true, 10.0, 11, 9}, {10000, 5000, true, 300.0, 9, 9},
    };
    for (const Case& c : cases) {
        int32_t sizeOnly = 0, levels = 0;
        vdr::pyramidLevelCount(sizeOnly, levels, c.w, c.h, c.wrap, 16, 360.0, 180.0, c.fov);
        EXPECT_EQ(sizeOnly, c.sizeOnly) << c.w << "x" << c.h << " fov " << c.fov;
        EXPECT_EQ(levels, c.levels) << c.w << "x" << c.h << " fov " << c.fov;
    }
}

TEST(PyramidPlan, PortraitFirstImageGivesTheFieldOfViewOfItsLongerSide)
{
    vdr::InputImage input(std::make_unique<vdr::PanoImage>(200, 300, vdr::kPixelRgba8));
    input.geometry.fieldOfView = 60.0;
    std::vector<vdr::RenderImage> images(1);
    images[0].inputImage = &input;
    images[0].level = 2;
    EXPECT_NEAR(vdr::firstImageFieldOfView(images, 4), 81.787, 1e-3);
    EXPECT_EQ(vdr::firstImageFieldOfView(images, 512), 200.0);
    images[0].level = 1; // no work image
    EXPECT_EQ(vdr::firstImageFieldOfView(images, 4), -1.0);
    EXPECT_EQ(vdr::firstImageFieldOfView({}, 4), -1.0);
    images[0].inputImage = nullptr;
}

// Shares that follow seam masks plan their depth by half the first image's
// shorter side: a ring of 4:3 views of 30 degrees gets five levels where
// the longer side allows seven.
TEST(PyramidPlan, MaskedBlendTakesHalfTheFirstImagesShorterSide)
{
    struct Case {
        int32_t w, h;
        double fov, masked;
    };
    const Case cases[] = {{400, 300, 30.0, 11.3629}, {300, 400, 30.0, 15.0}, {200, 200, 50.0, 25.0}};
    for (const Case& c : cases) {
        vdr::InputImage input(std::make_unique<vdr::PanoImage>(c.w, c.h, vdr::kPixelRgba8));
        input.geometry.fieldOfView = c.fov;
        std::vector<vdr::RenderImage> images(1);
        images[0].inputImage = &input;
        images[0].level = 2;
        EXPECT_NEAR(vdr::maskedBlendFieldOfView(images, 4), c.masked, 1e-3) << c.w << "x" << c.h;
        EXPECT_EQ(vdr::maskedBlendFieldOfView(images, 512), double(c.w)) << c.w << "x" << c.h;
        images[0].level = 1; // no work image
        EXPECT_EQ(vdr::maskedBlendFieldOfView(images, 4), -1.0) << c.w << "x" << c.h;
        images[0].inputImage = nullptr;
    }
    EXPECT_EQ(vdr::maskedBlendFieldOfView({}, 4), -1.0);

    int32_t sizeOnly = 0, levels = 0;
    vdr::pyramidLevelCount(sizeOnly, levels, 3752, 938, true, 8, 360.0, 90.0, 30.0);
    EXPECT_EQ(levels, 7);
    vdr::pyramidLevelCount(sizeOnly, levels, 3752, 938, true, 8, 360.0, 90.0, 11.3629);
    EXPECT_EQ(levels, 5);
}

TEST(RenderPipeline, StaticGroupsStartFromTheBestConnectedSeedAndRenderReversed)
{
    // Images 0 and 1 overlap; image 2 looks the other way.
    const double yaws[] = {0.0, 20.0, 180.0};
    std::vector<std::unique_ptr<vdr::InputImage>> owned;
    std::vector<vdr::InputImage*> images;
    for (double yaw : yaws) {
        auto input = std::make_unique<vdr::InputImage>(std::make_unique<vdr::PanoImage>(64, 48, vdr::kPixelRgba8));
        input->workImage = std::make_unique<vdr::PanoImage>(64, 48, vdr::kPixelRgba8);
        input->geometry.fieldOfView = 50.0;
        input->geometry.yaw = yaw;
        images.push_back(input.get());
        owned.push_back(std::move(input));
    }
    KvRenderer::RenderPipeline pipeline;
    pipeline.images = &images;
    pipeline.prepare(8, -1);
    ASSERT_EQ(pipeline.groups.size(), 2u);
    EXPECT_EQ(pipeline.groups[0], (KvRenderer::RenderGroup{{1}}));
    EXPECT_EQ(pipeline.groups[1], (KvRenderer::RenderGroup{{0, 2}}));
    EXPECT_TRUE(pipeline.prepared);

    // Three images of one stack in HDR mode 2: one group, one image per layer.
    for (int i = 0; i < 3; ++i) {
        images[size_t(i)]->stackIndex = 0;
        images[size_t(i)]->stackMember = i;
        images[size_t(i)]->geometry.yaw = 0.0;
    }
    std::vector<KvRenderer::RenderGroup> groups;
    KvRenderer::prepareRenderPipeline(groups, images, true, 1, false, false, 2);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], (KvRenderer::RenderGroup{{0}, {1}, {2}}));

    groups.clear();
    KvRenderer::prepareRenderPipeline(groups, {}, true, -1, false, false, 0);
    EXPECT_TRUE(groups.empty());
}

TEST(RenderPipeline, PixelBudgetLimitsTheImagesOfAGroup)
{
    std::vector<std::unique_ptr<vdr::InputImage>> owned;
    std::vector<vdr::InputImage*> images;
    for (int i = 0; i < 4; ++i) {
        auto input = std::make_unique<vdr::InputImage>(std::make_unique<vdr::PanoImage>(20, 10, vdr::kPixelRgba8));
        input->workImage = std::make_unique<vdr::PanoImage>(20, 10, vdr::kPixelRgba8);
        input->geometry.yaw = 90.0 * i;
        images.push_back(input.get());
        owned.push_back(std::move(input));
    }
    KvRenderer::RenderPipeline pipeline;
    pipeline.images = &images;
    pipeline.prepare(16, 500); // 500 x 4 / (5 x 200) = 2 images per group
    EXPECT_EQ(pipeline.imagesPerGroup, 2);
    ASSERT_EQ(pipeline.groups.size(), 2u) << "four images that do not overlap, two per group";
    EXPECT_EQ(pipeline.groups[0], (KvRenderer::RenderGroup{{0, 1}})) << "the adaptive method keeps its order";
    pipeline.groups.clear();
    pipeline.prepare(16, 500);
    EXPECT_TRUE(pipeline.groups.empty()) << "prepared pipelines are not rebuilt";
    pipeline.prepared = false;
    pipeline.prepare(1, -1);
    ASSERT_EQ(pipeline.groups.size(), 1u);
    EXPECT_EQ(pipeline.groups[0], (KvRenderer::RenderGroup{{0, 1, 2, 3}}));
}

TEST(RenderImages, SelectedCopiesFollowTheIndexOrderAndOwnNothing)
{
    std::vector<vdr::RenderImage> all(3);
    all[1].level = 1;
    all[2].level = 0;
    std::vector<vdr::RenderImage> picked(5);
    KvRenderer::selectRenderImages(picked, std::vector<int32_t>{}, all);
    EXPECT_TRUE(picked.empty());
    KvRenderer::selectRenderImages(picked, std::vector<int32_t>{2, 1, 2}, all);
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_EQ(picked[0].level, 0);
    EXPECT_EQ(picked[1].level, 1);
    EXPECT_EQ(picked[2].level, 0);
    for (const auto& r : picked)
        EXPECT_FALSE(r.ownsStreamImage);
}

class LaplacePyramidTest : public BlendTest {};

TEST_F(LaplacePyramidTest, LevelSizesHalveByTheWrapAndStripeRules)
{
    struct Case {
        int32_t levels, w, h, stripe;
        bool wrap;
        std::vector<std::pair<int32_t, int32_t>> sizes;
    } cases[] = {
        {5, 1000, 500, -1, false, {{1000, 500}, {500, 250}, {250, 125}, {125, 63}, {63, 32}}},
        {5, 1000, 500, -1, true, {{1000, 500}, {500, 250}, {250, 125}, {125, 63}, {62, 32}}},
        {9, 40, 500, 100, false, {{40, 100}, {20, 53}, {10, 30}, {5, 18}, {3, 12}, {2, 9}, {1, 8}, {1, 7}, {1, 7}}},
        {4, 7, 4, -1, true, {{7, 4}, {3, 2}, {1, 1}, {1, 1}}},
        {4, 1, 4, -1, true, {{1, 4}, {1, 2}, {1, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        LaplacePyramid pyramid;
        pyramid.allocateLevels(c.levels, c.w, c.h, vdr::kPixelGray8, 0, c.stripe, c.wrap, 0);
        ASSERT_EQ(size_t(pyramid.count()), c.sizes.size());
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(pyramid[i]->getWidth(), c.sizes[i].first) << c.w << " level " << i;
            EXPECT_EQ(pyramid[i]->getHeight(), c.sizes[i].second) << c.w << " level " << i;
        }
    }
    LaplacePyramid partial;
    partial.allocateLevels(5, 1000, 500, vdr::kPixelGray8, 2, -1, false, 0);
    ASSERT_EQ(partial.count(), 3);
    EXPECT_EQ(partial[0]->getWidth(), 250);
    partial.allocateLevels(2, 1000, 500, vdr::kPixelGray8, 2, -1, false, 0);
    EXPECT_EQ(partial.count(), 0);
}

TEST_F(LaplacePyramidTest, ReusesLevelsOnlyForTheSameSizesAndType)
{
    LaplacePyramid pyramid;
    pyramid.allocateLevels(3, 40, 20, vdr::kPixelRgba15, 0, -1, false, 2);
    KvRenderer::StreamImage* first = pyramid[0];
    pyramid.allocateLevels(3, 40, 20, vdr::kPixelRgba15, 0, -1, false, 2);
    EXPECT_EQ(pyramid[0], first) << "same sizes and type keep the levels";
    pyramid.allocateLevels(3, 40, 20, vdr::kPixelRgbaHalf, 0, -1, false, 2);
    ASSERT_EQ(pyramid.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pyramid[size_t(i)]->getPixelType(), uint32_t(vdr::kPixelRgbaHalf)) << "another type recreates";
    pyramid.allocateLevels(4, 40, 20, vdr::kPixelRgbaHalf, 0, -1, false, 2);
    EXPECT_EQ(pyramid.count(), 4);
    EXPECT_FALSE(pyramid.clear());
    EXPECT_EQ(pyramid.count(), 0);
}

TEST_F(LaplacePyramidTest, ClearKeepsABorrowedFirstLevelAndReportsSwapErrors)
{
    auto borrowed = makeLevel(8, 8, vdr::kPixelGray8);
    LaplacePyramid pyramid;
    pyramid.levels.push_back(borrowed.get());
    pyramid.levels.push_back(makeLevel(4, 4, vdr::kPixelGray8).release());
    pyramid.firstLevelBorrowed = true;
    borrowed->setIoError();
    EXPECT_TRUE(pyramid.clear());
    EXPECT_FALSE(pyramid.firstLevelBorrowed);
    EXPECT_EQ(borrowed->getWidth(), 8) << "the borrowed level is still alive";
}

class DiskBlendingPlan : public BlendTest {};

TEST_F(DiskBlendingPlan, SizeClassesFollowThePixelCount)
{
    EXPECT_EQ(KvRenderer::seamSizeClass(10240, 10240), 1);
    EXPECT_EQ(KvRenderer::seamSizeClass(10240, 10241), 2);
    EXPECT_EQ(KvRenderer::seamSizeClass(20480, 20480), 2);
    EXPECT_EQ(KvRenderer::seamSizeClass(20480, 20481), 3);
}

TEST_F(DiskBlendingPlan, ReachAndMemoryEstimateOfASmallOutput)
{
    KvRenderer::BlenderOptions options;
    KvRenderer::BlenderStatus status;
    status.cancelled = true;
    KvRenderer::DiskBlending blender(&options, &status);
    std::vector<vdr::RenderImage> none;
    blender.prepare(vdr::tFOVSection{2, {0.0, 180.0, -45.0, 45.0}}, 1000, 500, none);
    EXPECT_FALSE(status.cancelled) << "prepare clears the failure mark";
    EXPECT_FALSE(blender.wrap);
    EXPECT_EQ(blender.sizeClass, 1);
    EXPECT_EQ(blender.memoryEstimate(nullptr, &none, 1, false), 10'995'805);
    EXPECT_EQ(blender.levelCount, 6);

    blender.levelCount = 4;
    vdr::trect rect{100, 100, 200, 200};
    blender.expandRect(rect);
    EXPECT_EQ(rect.left, 86);
    EXPECT_EQ(rect.top, 86);
    EXPECT_EQ(rect.right, 214);
    EXPECT_EQ(rect.bottom, 214);
    blender.levelCount = 1;
    rect = {100, 100, 200, 200};
    blender.expandRect(rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.right, 200);

    blender.prepare(vdr::tFOVSection{}, 1000, 500, none);
    EXPECT_TRUE(blender.wrap);
    blender.levelCount = 4;
    rect = {5, 10, 50, 20};
    blender.expandRect(rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 1000) << "a wrapped rectangle touching an edge spans the width";

    auto level = makeLevel(100, 50, vdr::kPixelGray8, 0);
    rect = {10, 10, 20, 20};
    KvRenderer::widenForLevels(rect, 1, 4, *level, false);
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(rect.bottom, 28);
    rect = {1, 10, 95, 20};
    KvRenderer::widenForLevels(rect, 4, 1, *level, true);
    EXPECT_EQ(rect.left, 0) << "widened by 1 it reaches column 0 and spans the width";
    EXPECT_EQ(rect.right, 100);
}

} // namespace
} // namespace korvane::test
