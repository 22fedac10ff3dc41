// The exposure-fusion and HDR blender end to end: three overlapping views
// rendered stripe by stripe into a wrapping spherical output that reaches
// both poles, merged by opacity or by seam masks, collapsed into a half
// result; the same in stripes and in one pass; cancels and swap failures.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BlendTestSupport.h"
#include "color/ColorManagement.h"
#include "panorama/PanoHdrProperties.h"
#include "render/blend/BlendMask.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/RenderPipeline.h"
#include "render/blend/ThreeViews.h"
#include "render/seams/SeamCreator.h"

// Last: Qt's keyword macros must not reach the kernel headers.
#include <QImage>

namespace korvane::test {
namespace {

using KvRenderer::BlenderOptions;
using KvRenderer::FmbBlendHDR;
using KvRenderer::RenderGroup;
using KvRenderer::StreamImage;

const std::vector<RenderGroup> threeSets{{{0}}, {{1}}, {{2}}};

// One blend of the fusion blender into a half result.
struct HdrBlend {
    vdr::ColorManagement colour;
    BlenderOptions options;
    KvRenderer::BlenderStatus status;
    KvRenderer::RenderPipeline pipeline;
    std::vector<KvRenderer::BlendMask> masks;
    vdr::hdr::PanoHdrProperties stacks;
    std::unique_ptr<FmbBlendHDR> blender;
    StreamImage* result = nullptr;
    bool ok = false;

    HdrBlend()
    {
        options.levelPixelType = vdr::kPixelRgbaHalf;
        options.colorManagement = &colour;
    }
    HdrBlend(const HdrBlend&) = delete;
    ~HdrBlend() { delete result; }

    void make(std::vector<vdr::RenderImage>& images)
    {
        if (!blender)
            blender = std::make_unique<FmbBlendHDR>(&options, &status, &masks, &stacks, nullptr);
        blender->prepare(fullSphere, W, H, images);
    }
    void run(std::vector<vdr::RenderImage>& images, const std::vector<RenderGroup>& sets)
    {
        pipeline.groups = sets;
        pipeline.prepared = true;
        make(images);
        delete result;
        result = nullptr;
        ok = blender->blend(&result, &pipeline, &images, nullptr);
    }
    // The seam pass of the render: one mask per set after the first.
    void cutSeams(std::vector<vdr::RenderImage>& images, const std::vector<RenderGroup>& sets)
    {
        options.adaptive = true;
        KvRenderer::SeamCreator creator(&status, &colour, true);
        creator.prepare(fullSphere, W, H, images);
        masks.clear();
        ASSERT_TRUE(creator.createSeams(sets, images, masks));
        ASSERT_EQ(masks.size(), sets.size() - 1);
    }
};

// With KORVANE_TEST_PNG_DIR set, writes a half result for a look.
void writePng(StreamImage& image, const char* name)
{
    const char* folder = std::getenv("KORVANE_TEST_PNG_DIR");
    if (!folder)
        return;
    QImage png(image.getWidth(), image.getHeight(), QImage::Format_RGB32);
    auto encode = [](double v) {
        const double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(std::max(v, 0.0), 1.0 / 2.4) - 0.055;
        return int(std::clamp(s, 0.0, 1.0) * 255.0 + 0.5);
    };
    for (int32_t y = 0; y < image.getHeight(); ++y)
        for (int32_t x = 0; x < image.getWidth(); ++x) {
            const auto p = readPixel(image, x, y);
            png.setPixel(x, y, qRgb(encode(p[2]), encode(p[1]), encode(p[0])));
        }
    png.save(QString::fromStdString(std::string(folder) + "/" + name));
}

// Every pixel of two images the same, bit for bit.
void expectSameValues(StreamImage& a, StreamImage& b)
{
    ASSERT_EQ(a.getWidth(), b.getWidth());
    ASSERT_EQ(a.getHeight(), b.getHeight());
    ASSERT_EQ(a.getPixelType(), b.getPixelType());
    int differing = 0;
    for (int32_t y = 0; y < a.getHeight(); ++y)
        for (int32_t x = 0; x < a.getWidth(); ++x) {
            const auto p = readPixel(a, x, y), q = readPixel(b, x, y);
            if (p != q && ++differing <= 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << p[0] << " " << p[3] << " against " << q[0]
                              << " " << q[3];
        }
    EXPECT_EQ(differing, 0);
}

class FusionBlendTest : public BlendTest {};

// The blue channel along the equator runs from view 0's value to view 1's
// and back to view 2's; each half-way crossing lies where the two views
// meet. No pixel over- or undershoots the views' values.
void expectThreeViewResult(StreamImage& out, const Views& views, const char* png)
{
    writePng(out, png);
    ASSERT_EQ(out.getWidth(), W);
    ASSERT_EQ(out.getHeight(), H);
    ASSERT_EQ(out.getPixelType(), vdr::kPixelRgbaHalf);
    const int32_t y = H / 2;
    const double low = readPixel(out, 0, y)[0], high = readPixel(out, 40, y)[0];
    ASSERT_GT(high, 5.0 * low) << "view 1's blue against view 0's";
    EXPECT_NEAR(readPixel(out, 90, y)[0], low, 0.01 * low) << "view 2 alone";
    const double mid = (low + high) / 2.0;
    int crossings = 0;
    for (int32_t x = 1; x < W; ++x) {
        const double a = readPixel(out, x - 1, y)[0], b = readPixel(out, x, y)[0];
        if ((a < mid) == (b < mid))
            continue;
        ++crossings;
        const size_t pair = x < 45 ? 0 : 1;
        EXPECT_TRUE(views.covers(pair, x, y, 1.0) && views.covers(pair + 1, x, y, 1.0))
            << "crossing at column " << x;
    }
    EXPECT_EQ(crossings, 2);

    // The working colour space mixes blue into green a little: the views'
    // greens differ, and the blend stays between them.
    const double green0 = readPixel(out, 0, y)[1], green1 = readPixel(out, 40, y)[1];
    const double greenLow = std::min(green0, green1) * 0.995, greenHigh = std::max(green0, green1) * 1.005;
    int covered = 0;
    for (int32_t row = 0; row < H; ++row)
        for (int32_t x = 0; x < W; ++x) {
            const auto p = readPixel(out, x, row);
            for (double v : p)
                ASSERT_TRUE(std::isfinite(v)) << x << ", " << row;
            ASSERT_EQ(p[3], 1.0) << "finished rows are opaque at " << x << ", " << row;
            bool inside = false;
            for (size_t v = 0; v < 3; ++v)
                inside = inside || views.covers(v, x, row, 1.0);
            if (!inside)
                continue;
            ++covered;
            EXPECT_GE(p[1], greenLow) << x << ", " << row;
            EXPECT_LE(p[1], greenHigh) << x << ", " << row;
        }
    EXPECT_GT(covered, 5000);
    // Far from every view the gap colour (black) shows, up to both poles.
    for (int32_t row : {0, H / 2, H - 1})
        EXPECT_EQ(readPixel(out, 200, row)[1], 0.0) << row;
}

TEST_F(FusionBlendTest, ModeZeroBlendsThreeViewsByOpacityAndBySeams)
{
    for (bool seams : {false, true}) {
        SCOPED_TRACE(seams ? "seam masks" : "opacity");
        Views views({40, 220, 40}, {1, 1, 1});
        HdrBlend blend;
        if (seams)
            blend.cutSeams(views.records, threeSets);
        blend.run(views.records, threeSets);
        ASSERT_TRUE(blend.ok);
        ASSERT_NE(blend.result, nullptr);
        EXPECT_FALSE(blend.status.cancelled);
        expectThreeViewResult(*blend.result, views, seams ? "fusion-seams.png" : "fusion-opacity.png");
        EXPECT_EQ(blend.blender->resultPyramid.count(), 0) << "the pyramids are cleared";
        EXPECT_TRUE(blend.blender->stripeParams.empty());
        EXPECT_FALSE(bool(blend.status.progress.callback));
    }
}

TEST_F(FusionBlendTest, StripesGiveTheSingleStripeResultValueForValue)
{
    for (bool seams : {false, true}) {
        SCOPED_TRACE(seams ? "seam masks" : "opacity");
        Views views({40, 220, 40}, {1, 1, 1});
        HdrBlend whole, striped;
        whole.options.limitStripeRows = false;
        striped.options.minStripeRows = 16;
        striped.options.maxStripeRows = 40;
        ASSERT_EQ(striped.options.stripeHeight(W, H, 1), 40);
        if (seams) {
            whole.cutSeams(views.records, threeSets);
            striped.cutSeams(views.records, threeSets);
        }
        std::vector<double> reports;
        striped.status.progress.callback = [&](double f) {
            if (f >= 0.0)
                reports.push_back(f);
        };
        whole.run(views.records, threeSets);
        striped.run(views.records, threeSets);
        ASSERT_TRUE(whole.ok);
        ASSERT_TRUE(striped.ok);
        expectSameValues(*whole.result, *striped.result);
        // Five stripes of 40 rows report 0, 0.18, 0.36, ... at their start.
        int starts = 0;
        for (double f : reports)
            for (int s = 0; s < 5; ++s)
                starts += std::fabs(f - 0.9 * s / 5) < 1e-12;
        EXPECT_GE(starts, 5);
        EXPECT_LE(reports.back(), 1.0);
    }
}

TEST_F(FusionBlendTest, CancelInTheStripeLoopGivesNoResult)
{
    Views views({40, 220, 40}, {1, 1, 1});
    HdrBlend blend;
    blend.options.maxStripeRows = 40;
    std::atomic<double> reached{0.0};
    blend.status.isCancelled = [&] { return reached.load() > 0.3; };
    blend.status.progress.callback = [&](double f) {
        if (f > reached.load())
            reached.store(f);
    };
    blend.run(views.records, threeSets);
    EXPECT_FALSE(blend.ok);
    EXPECT_EQ(blend.result, nullptr);
    EXPECT_FALSE(blend.status.cancelled) << "a cancel is no failure";
    EXPECT_LT(reached.load(), 0.9) << "the collapse never started";
    EXPECT_EQ(blend.blender->resultPyramid.count(), 0) << "level 0 deleted with the others";
}

TEST_F(FusionBlendTest, SwapFailureOfALayerLevelFailsTheBlend)
{
    struct Case {
        const char* name;
        bool fileLayer; // the swap disk fails during the stripe loop
    };
    for (const Case& c : {Case{"layer level", false}, Case{"swap disk", true}}) {
        SCOPED_TRACE(c.name);
        Views views({40, 220, 40}, {1, 1, 1});
        FailingFileSystem files;
        files.failing = false;
        ScopedFileSystem layer(&files);
        HdrBlend blend;
        blend.options.maxStripeRows = 40;
        blend.status.progress.callback = [&](double f) {
            if (f < 0.4 || f >= 0.9)
                return;
            if (c.fileLayer)
                files.failing = true;
            else if (!blend.blender->layerPyramids.empty())
                blend.blender->layerPyramids[0].levels[1]->setIoError();
        };
        {
            ScopedBlockLimit blocks(4096);
            ScopedBudget budget(vdr::usedMemoryBytes() + 64 * 1024);
            blend.run(views.records, threeSets);
        }
        files.failing = false;
        EXPECT_FALSE(blend.ok);
        EXPECT_EQ(blend.result, nullptr);
        EXPECT_TRUE(blend.status.cancelled);
    }
}

TEST_F(FusionBlendTest, FailureLeftByAnEarlierBlendDiscardsTheNextResult)
{
    Views views({40, 220, 40}, {1, 1, 1});
    HdrBlend blend;
    blend.status.cancelled = true;
    blend.run(views.records, threeSets);
    EXPECT_FALSE(blend.ok);
    EXPECT_EQ(blend.result, nullptr);
    EXPECT_TRUE(blend.status.cancelled) << "the mark stays for the caller";
    blend.status.cancelled = false;
    blend.run(views.records, threeSets);
    EXPECT_TRUE(blend.ok);
    EXPECT_NE(blend.result, nullptr);
}

} // namespace
} // namespace korvane::test
