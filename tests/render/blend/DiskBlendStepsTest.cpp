// Steps of the disk blender between the seam and the result: the spread of
// a seam mask through the mask pyramid, the collapse that fills holes, pole
// smoothing during the collapse, the adaptive seam over an exposure step and
// the drawing of inserted graphics into the result.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "BlendTestSupport.h"
#include "image/PanoImage.h"
#include "panorama/InputImage.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/InsertedGraphics.h"
#include "render/blend/RenderPipeline.h"
#include "render/blend/ThreeViews.h"

namespace korvane::test {
namespace {

using KvRenderer::DiskBlending;
using KvRenderer::StreamImage;

class DiskBlendStepsTest : public BlendTest {};

int grey(StreamImage& image, int32_t x, int32_t y) { return int(readPixel(image, x, y)[0]); }

TEST_F(DiskBlendStepsTest, MaskSpreadsDownByThresholdAndUpByTheGreyReduce)
{
    KvRenderer::BlenderOptions options;
    KvRenderer::BlenderStatus status;
    DiskBlending blender(&options, &status);
    blender.levelCount = 4;
    KvRenderer::LaplacePyramid masks;
    masks.allocateLevels(4, 32, 16, vdr::kPixelGray8, 0, -1, false, 1);
    for (StreamImage* level : masks.levels)
        fillLevel(*level, [](int32_t, int32_t) { return std::array<double, 4>{77, 0, 0, 0}; });
    // Level 1 (16 x 8): the left half keeps the result, the right half
    // takes the new image.
    fillLevel(*masks.levels[1], [](int32_t x, int32_t) { return std::array<double, 4>{x < 8 ? 255.0 : 0.0, 0, 0, 0}; });
    const vdr::trect rect{0, 0, 16, 8};
    EXPECT_TRUE(blender.propagateMaskLevels(masks, &rect, 1));

    // Level 0: column 15 lies between 255 and 0, (255 + 0) / 2 = 127 is not
    // above 127.
    for (int32_t y : {0, 7, 15})
        for (int32_t x = 0; x < 32; ++x)
            EXPECT_EQ(grey(*masks.levels[0], x, y), x < 15 ? 255 : 0) << x << "," << y;
    // Level 2: the 5-tap binomial reduce with 255 counted as 254.
    const std::array<int, 8> second = {254, 254, 254, 238, 79, 0, 0, 0};
    const std::array<int, 4> third = {254, 239, 105, 5};
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(grey(*masks.levels[2], x, y), second[size_t(x)]) << x << "," << y;
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(grey(*masks.levels[3], x, y), third[size_t(x)]) << x << "," << y;
    EXPECT_EQ(grey(*masks.levels[1], 3, 3), 255) << "the seam level itself stays";
}

// Three half levels of a flat opaque scene with a 10 x 10 hole in level 0.
struct HoledPyramid {
    static constexpr int32_t w = 80, h = 70;
    static constexpr std::array<double, 3> colour = {0.4, 0.5, 0.6};
    KvRenderer::BlenderOptions options;
    KvRenderer::BlenderStatus status;
    DiskBlending blender{&options, &status};

    HoledPyramid()
    {
        blender.levelCount = 3;
        blender.resultPyramid.allocateLevels(3, w, h, vdr::kPixelRgbaHalf, 0, -1, false, 2);
        fillLevel(*blender.resultPyramid.levels[0], [](int32_t x, int32_t y) {
            const bool hole = x >= 30 && x < 40 && y >= 30 && y < 40;
            return std::array<double, 4>{colour[0], colour[1], colour[2], hole ? 0.0 : 1.0};
        });
        const vdr::trect all{0, 0, w, h};
        blender.buildLaplacePyramid(blender.resultPyramid, &all);
    }
};

TEST_F(DiskBlendStepsTest, CollapseModeTwoFillsHolesModeOneKeepsThem)
{
    for (int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        HoledPyramid p;
        p.blender.collapsePyramid(p.blender.resultPyramid, false, mode, false);
        StreamImage& out = *p.blender.resultPyramid.levels[0];
        for (int32_t y = 30; y < 40; y += 3)
            for (int32_t x = 30; x < 40; x += 3) {
                const auto v = readPixel(out, x, y);
                if (mode == 1) {
                    EXPECT_EQ(v[3], 0.0) << x << "," << y;
                    continue;
                }
                EXPECT_GT(v[3], 0.0) << x << "," << y;
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(v[size_t(c)], HoledPyramid::colour[size_t(c)], 0.02) << x << "," << y;
            }
        // Pixels that were present come back either way.
        const auto kept = readPixel(out, 10, 10);
        EXPECT_NEAR(kept[1], HoledPyramid::colour[1], 0.01);
    }
}

TEST_F(DiskBlendStepsTest, CollapseSmoothsThePoleRowsOfAFullSphere)
{
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smoothed" : "plain");
        KvRenderer::BlenderOptions options;
        KvRenderer::BlenderStatus status;
        DiskBlending blender(&options, &status);
        std::vector<vdr::RenderImage> none;
        blender.prepare(vdr::tFOVSection{}, 256, 128, none);
        blender.levelCount = 3;
        blender.resultPyramid.allocateLevels(3, 256, 128, vdr::kPixelRgbaHalf, 0, -1, false, 2);
        fillLevel(*blender.resultPyramid.levels[0], [](int32_t x, int32_t) {
            return std::array<double, 4>{0.2 + 0.002 * x, 0.5, 0.5, 1.0};
        });
        const vdr::trect all{0, 0, 256, 128};
        blender.buildLaplacePyramid(blender.resultPyramid, &all);
        blender.collapsePyramid(blender.resultPyramid, smooth, 1, false);
        StreamImage& out = *blender.resultPyramid.levels[0];
        auto spread = [&](int32_t y) {
            double lo = 1e9, hi = -1e9;
            for (int32_t x = 0; x < 256; ++x) {
                const double v = readPixel(out, x, y)[0];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            return hi - lo;
        };
        // The middle row keeps its gradient; the edge rows lose it only
        // when smoothed, fully at the edge itself.
        EXPECT_NEAR(spread(64), 0.51, 0.03);
        for (int32_t y : {0, 127}) {
            if (smooth) {
                EXPECT_LT(spread(y), 0.01) << y;
            } else {
                EXPECT_GT(spread(y), 0.45) << y;
            }
        }
    }
}

// One disk blend of the three views, each its own group.
struct ThreeViewBlend {
    KvRenderer::BlenderOptions options;
    KvRenderer::BlenderStatus status;
    KvRenderer::RenderPipeline pipeline;
    std::unique_ptr<DiskBlending> blender;
    std::unique_ptr<StreamImage> result;
    bool ok = false;

    void run(Views& views, bool adaptive, vdr::InsertedGraphics* graphics = nullptr)
    {
        options.adaptive = adaptive;
        pipeline.groups = {{{0}}, {{1}}, {{2}}};
        pipeline.prepared = true;
        blender = std::make_unique<DiskBlending>(&options, &status);
        blender->prepare(fullSphere, W, H, views.records);
        StreamImage* out = nullptr;
        ok = blender->blend(&out, &pipeline, &views.records, graphics);
        result.reset(out);
    }
};

// The blend hands its result to the graphics: an empty list leaves every
// pixel as the blend made it, a placed graphic is drawn at its output
// place and nowhere else.
TEST_F(DiskBlendStepsTest, InsertedGraphicsAreDrawnIntoTheResultOnly)
{
    Views views({40, 220, 40}, {1, 1, 1});
    ThreeViewBlend plain, drawn, placed;
    vdr::InsertedGraphics graphics;
    plain.run(views, false);
    drawn.run(views, false, &graphics);
    ASSERT_TRUE(plain.ok);
    ASSERT_TRUE(drawn.ok);
    int differing = 0;
    for (int32_t y = 0; y < H; y += 3)
        for (int32_t x = 0; x < W; x += 3)
            differing += readPixel(*plain.result, x, y) != readPixel(*drawn.result, x, y);
    EXPECT_EQ(differing, 0);

    // An opaque 8 x 8 white square, 36 output pixels wide at (90, 60).
    vdr::InsertedGraphics logo;
    auto item = std::make_unique<vdr::InsertedGraphic>();
    auto pixels = std::make_unique<vdr::PanoImage>(8, 8, uint32_t(vdr::kPixelRgba8));
    for (int32_t y = 0; y < 8; ++y)
        std::memset(pixels->getRow(y), 0xFF, 8 * 4);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            pixels->getRow(y)[4 * x + 3] = 0;
    item->image = new vdr::InputImage(std::move(pixels));
    item->image->addReference();
    item->position[0] = 0.25;
    item->position[1] = 1.0 / 3.0;
    item->size[0] = 0.1;
    logo.items.push_back(std::move(item));
    logo.setOutputGeometry(0.0, 360.0, -90.0, 90.0, vdr::projectionSpherical);
    placed.run(views, false, &logo);
    ASSERT_TRUE(placed.ok);
    // The result is tagged 8192 and holds full-range 16-bit colours: white
    // is 65535.
    ASSERT_EQ(placed.result->getPixelType(), uint32_t(vdr::kPixelRgba15));
    auto raw = [](StreamImage& image, int32_t x, int32_t y, int c) {
        uint8_t* row = image.lockRow(y, true, vdr::ThreadPool::currentWorkerSlot());
        const uint16_t v = vdr::load16(row + size_t(x) * 8, c);
        image.unlockRow(y);
        return v;
    };
    EXPECT_LT(raw(*plain.result, 90, 60, 0), 60000);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(raw(*placed.result, 90, 60, c), 65535) << c;
    // Beyond the square the blend's pixels stay.
    EXPECT_EQ(readPixel(*placed.result, 130, 60), readPixel(*plain.result, 130, 60));

    // A cancelled blend stores no result, so nothing is drawn.
    ThreeViewBlend cancelled;
    cancelled.status.isCancelled = [] { return true; };
    cancelled.run(views, false, &graphics);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(cancelled.result, nullptr);
}

} // namespace
} // namespace korvane::test
