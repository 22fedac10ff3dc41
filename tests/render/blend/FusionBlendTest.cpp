// The exposure-fusion and HDR blender end to end: three overlapping views
// rendered stripe by stripe into a wrapping spherical output that reaches
// both poles, merged by opacity or by seam masks, collapsed into a half
// result; the same in stripes and in one pass; cancels and swap failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "BlendTestSupport.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "color/TonemapSettings.h"
#include "image/BaseImage.h"
#include "panorama/PanoHdrProperties.h"
#include "registration/ExposureCorrection.h"
#include "render/renderin/PhotometricLookup.h"
#include "render/blend/BlendMask.h"
#include "render/blend/FmbBlendHDR.h"
#include "render/blend/RenderPipeline.h"
#include "render/blend/ThreeViews.h"
#include "render/seams/SeamCreator.h"
#include "support/Sanitizers.h"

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
    int32_t width = W, height = H;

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
        blender->prepare(fullSphere, width, height, images);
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
        creator.prepare(fullSphere, width, height, images);
        masks.clear();
        ASSERT_TRUE(creator.createSeams(sets, images, masks));
        ASSERT_EQ(masks.size(), sets.size() - 1);
    }
};

// With KORVANE_TEST_PNG_DIR set, writes a half result for a look.
void writeFusionPng(StreamImage& image, const char* name)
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
    writeFusionPng(out, png);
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

// An output too small for a second pyramid level by the size rule still
// comes out as the blend of its views: every pixel finite and finished,
// the covered ones between the views' values and, by opacity, each view's
// value where only that view reaches. (At 28 x 14 a view is five pixels
// wide, so the coarse level mixes the seam-masked views everywhere.)
TEST_F(FusionBlendTest, SmallOutputsBlendTheirViews)
{
    struct Case {
        int32_t width, height;
        bool seams;
    };
    for (const Case& c : {Case{60, 30, false}, Case{28, 14, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.seams ? " with seams" : ""));
        Views views({40, 220, 120}, {1, 1, 1});
        HdrBlend full;
        full.run(views.records, threeSets);
        ASSERT_TRUE(full.ok);
        std::array<double, 3> value{};
        for (size_t v = 0; v < 3; ++v)
            value[v] = readPixel(*full.result, int32_t(40 * v), H / 2)[0];

        HdrBlend small;
        small.width = c.width;
        small.height = c.height;
        if (c.seams)
            small.cutSeams(views.records, threeSets);
        small.run(views.records, threeSets);
        ASSERT_TRUE(small.ok);
        ASSERT_NE(small.result, nullptr);
        StreamImage& out = *small.result;
        ASSERT_EQ(out.getWidth(), c.width);
        ASSERT_EQ(out.getHeight(), c.height);
        writeFusionPng(out, c.seams ? "fusion-small-seams.png" : "fusion-small.png");
        const double low = *std::min_element(value.begin(), value.end());
        const double high = *std::max_element(value.begin(), value.end());
        int alone = 0, covered = 0;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                const auto p = readPixel(out, x, y);
                for (double q : p)
                    ASSERT_TRUE(std::isfinite(q)) << x << ", " << y;
                ASSERT_EQ(p[3], 1.0) << x << ", " << y;
                std::vector<size_t> reaching;
                for (size_t v = 0; v < 3; ++v)
                    if (views.covers(v, x, y, 1.0, c.width, c.height))
                        reaching.push_back(v);
                if (reaching.empty())
                    continue;
                ++covered;
                EXPECT_GE(p[0], 0.99 * low) << x << ", " << y;
                EXPECT_LE(p[0], 1.01 * high) << x << ", " << y;
                // Far inside one view and clear of the others by a margin.
                if (c.seams || reaching.size() != 1 ||
                    !views.covers(reaching[0], x, y, 30.0, c.width, c.height))
                    continue;
                bool clear = true;
                for (size_t v = 0; v < 3; ++v)
                    clear = clear && (v == reaching[0] || !views.covers(v, x, y, -30.0, c.width, c.height));
                if (!clear)
                    continue;
                ++alone;
                EXPECT_NEAR(p[0], value[reaching[0]], 0.01 * value[reaching[0]]) << x << ", " << y;
            }
        EXPECT_GT(covered, c.width * c.height / 20);
        if (!c.seams) {
            EXPECT_GE(alone, 20);
        }
        // The gap colour far from every view.
        EXPECT_EQ(readPixel(out, c.width * 200 / 360, c.height / 2)[1], 0.0);
    }
    // Down to a single pixel: a result, finished everywhere.
    for (const auto& [w, h] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 1}, {1, 2}, {3, 3}, {8, 4}})
        for (bool stripes : {false, true}) {
            SCOPED_TRACE(testing::Message() << w << " x " << h << (stripes ? " in stripes" : ""));
            Views views({40, 220, 120}, {1, 1, 1});
            HdrBlend tiny;
            tiny.width = w;
            tiny.height = h;
            tiny.options.limitStripeRows = stripes;
            tiny.run(views.records, threeSets);
            ASSERT_TRUE(tiny.ok);
            ASSERT_NE(tiny.result, nullptr);
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const auto p = readPixel(*tiny.result, x, y);
                    for (double q : p)
                        EXPECT_TRUE(std::isfinite(q)) << x << ", " << y;
                    EXPECT_EQ(p[3], 1.0) << x << ", " << y;
                }
        }
}

// Views that cover the whole sphere, three of them overlapping at the top
// pole: flat images of the given blue values, one set per view.
struct SkyViews {
    std::vector<PinholeView> views{{0, 0, 0, 120},   {90, 0, 0, 120},   {180, 0, 0, 120}, {270, 0, 0, 120},
                                   {0, 70, 0, 120},  {0, -90, 0, 120},  {180, 70, 0, 120}, {90, 75, 0, 120}};
    std::vector<std::unique_ptr<vdr::InputImage>> inputs;
    std::vector<vdr::RenderImage> records;
    std::vector<RenderGroup> sets;

    explicit SkyViews(const std::function<int(size_t)>& blue)
    {
        for (size_t i = 0; i < views.size(); ++i) {
            inputs.push_back(rendertest::makeView(views[i], 180, 180, int(i)));
            vdr::PanoImage& image = *inputs[i]->image;
            for (int32_t y = 0; y < 180; ++y) {
                uint8_t* row = image.getRow(y);
                for (int32_t x = 0; x < 180; ++x) {
                    row[4 * x + 0] = uint8_t(blue(i));
                    row[4 * x + 1] = 128;
                    row[4 * x + 2] = 160;
                    row[4 * x + 3] = 0;
                }
            }
            sets.push_back({{int32_t(i)}});
        }
        records.resize(views.size());
        for (size_t i = 0; i < views.size(); ++i)
            records[i].attach(inputs[i].get(), 2, true, true, vdr::Bilinear, nullptr);
    }
};

// The first stripe's window starts at the top row, not two rows above it,
// so the coarser levels' top rows are not fully opaque. The result still
// keeps a flat sky flat up to the pole, and sets that meet at the top row
// give the same values in stripes and in one pass.
TEST_F(FusionBlendTest, ViewsReachingTheTopRowBlendAlikeInStripes)
{
    for (bool seams : {false, true}) {
        SCOPED_TRACE(seams ? "seam masks" : "opacity");
        auto blendSky = [&](SkyViews& sky, HdrBlend& blend, bool stripes) {
            blend.options.limitStripeRows = stripes;
            blend.options.minStripeRows = 16;
            blend.options.maxStripeRows = 40;
            if (seams)
                blend.cutSeams(sky.records, sky.sets);
            blend.run(sky.records, sky.sets);
            ASSERT_TRUE(blend.ok);
        };
        // The bright flat sky takes the dark one's steps with other values:
        // the sanitizer runs blend the dark one alone, and the release run
        // bounds the sky below by one and above by the other.
        const size_t flatSkies = korvane::test::kSanitized ? 1 : 2;
        std::array<double, 2> extremes{};
        for (size_t k = 0; k < flatSkies; ++k) {
            SkyViews flat([k](size_t) { return k == 0 ? 40 : 220; });
            HdrBlend whole, striped;
            blendSky(flat, whole, false);
            blendSky(flat, striped, true);
            if (HasFatalFailure())
                return;
            expectSameValues(*whole.result, *striped.result);
            const double value = readPixel(*whole.result, W / 2, H / 2)[0];
            extremes[k] = value;
            int off = 0;
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x) {
                    const auto p = readPixel(*whole.result, x, y);
                    // Truncating half conversions through the levels: a few steps of 1/1024.
                    if ((std::fabs(p[0] - value) > 0.004 * value || p[3] != 1.0) && ++off <= 5)
                        ADD_FAILURE() << "flat sky at " << x << ", " << y << ": " << p[0] << " against " << value;
                }
            EXPECT_EQ(off, 0);
        }

        SkyViews sky([](size_t i) { return i == 4 ? 40 : i == 1 || i == 6 ? 220 : 80 + 20 * int(i); });
        HdrBlend whole, striped;
        blendSky(sky, whole, false);
        blendSky(sky, striped, true);
        if (HasFatalFailure())
            return;
        writeFusionPng(*whole.result, seams ? "fusion-sky-seams.png" : "fusion-sky.png");
        expectSameValues(*whole.result, *striped.result);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const auto p = readPixel(*whole.result, x, y);
                ASSERT_EQ(p[3], 1.0) << x << ", " << y;
                ASSERT_GE(p[0], 0.99 * extremes[0]) << x << ", " << y;
                if (flatSkies == 2) {
                    ASSERT_LE(p[0], 1.01 * extremes[1]) << x << ", " << y;
                }
            }
    }
}

// The 16-bit value whose linear value through the image's response table
// is nearest to v from below.
uint16_t encode16(const vdr::KvRegistration::ExposureCorrection& correction, float v)
{
    int32_t lo = 0, hi = 65535;
    while (lo < hi) {
        const int32_t mid = (lo + hi + 1) / 2;
        const float l = vdr::renderin::curveAt(correction.linearizeCurve, float(mid) * vdr::renderin::kUnit16);
        if (l <= v)
            lo = mid;
        else
            hi = mid - 1;
    }
    return uint16_t(lo);
}

// Exposures of one flat scene through one view: image k has the given
// linear colour and the exposure factor that brings it back to the scene.
struct Brackets {
    const PinholeView view{40, 0, 0, 60};
    std::vector<std::unique_ptr<vdr::InputImage>> inputs;
    std::vector<vdr::RenderImage> records;

    // colour(k, x) gives image k's linear B, G, R at view column x; 8-bit
    // images store them sRGB-encoded, half and float ones as they are.
    Brackets(const std::vector<float>& exposure, uint32_t type,
             const std::function<std::array<float, 3>(size_t, int32_t)>& colour)
    {
        for (size_t k = 0; k < exposure.size(); ++k) {
            inputs.push_back(rendertest::makeView(view, viewW, viewH, int(k), type));
            vdr::PanoImage& image = *inputs[k]->image;
            vdr::KvRegistration::ExposureCorrection& correction = *inputs[k]->geometry.correction();
            correction.exposure = exposure[k];
            correction.updateLUTs();
            for (int32_t y = 0; y < viewH; ++y) {
                uint8_t* row = image.getRow(y);
                for (int32_t x = 0; x < viewW; ++x) {
                    const std::array<float, 3> c = colour(k, x);
                    if (type == vdr::kPixelRgba8) {
                        for (int i = 0; i < 3; ++i) {
                            const double v = std::clamp(double(c[size_t(i)]), 0.0, 1.0);
                            const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
                            row[4 * x + i] = uint8_t(e * 255.0 + 0.5);
                        }
                        row[4 * x + 3] = 0;
                    } else if (type == vdr::kPixelRgba16) {
                        for (int i = 0; i < 3; ++i)
                            vdr::store16(row + 8 * x, i, encode16(correction, c[size_t(i)]));
                        vdr::store16(row + 8 * x, 3, 0);
                    } else if (type == vdr::kPixelRgbaHalf) {
                        for (int i = 0; i < 3; ++i)
                            vdr::store16(row + 8 * x, i, vdr::floatToHalfTable(c[size_t(i)]));
                        vdr::store16(row + 8 * x, 3, vdr::floatToHalfTable(1.0f));
                    } else {
                        for (int i = 0; i < 3; ++i)
                            vdr::storeFloat(row + 16 * x, i, c[size_t(i)]);
                        vdr::storeFloat(row + 16 * x, 3, 1.0f);
                    }
                }
            }
        }
        records.resize(inputs.size());
        for (size_t k = 0; k < inputs.size(); ++k)
            records[k].attach(inputs[k].get(), 2, true, true, vdr::Bilinear, nullptr);
    }
    Brackets(const std::vector<float>& exposure, const std::array<float, 3>& flat)
        : Brackets(exposure, vdr::kPixelRgba8, [&](size_t, int32_t) { return flat; })
    {
    }

    // One set whose layer k is image k, one stack of all images.
    std::vector<RenderGroup> oneStack(HdrBlend& blend) const
    {
        blend.stacks.bracketSize = int32_t(inputs.size());
        blend.stacks.stacks = {{}};
        RenderGroup set;
        for (size_t k = 0; k < inputs.size(); ++k) {
            blend.stacks.stacks[0].push_back(int32_t(k));
            set.push_back({int32_t(k)});
        }
        return {set};
    }

    // Output pixels well inside the view.
    bool inside(int32_t x, int32_t y) const
    {
        const double yaw = (x + 0.5) * 2.0 * std::numbers::pi / W;
        const double tilt = -std::numbers::pi / 2.0 + (y + 0.5) * std::numbers::pi / H;
        const double d[3] = {std::sin(yaw) * std::cos(tilt), std::sin(tilt), std::cos(yaw) * std::cos(tilt)};
        double px = 0, py = 0;
        if (!project(view, viewW, viewH, d, px, py))
            return false;
        return std::min(std::min(px, viewW - 1 - px), std::min(py, viewH - 1 - py)) >= 40.0;
    }
};

// Calls f(x, y) for the output pixels well inside the brackets' view.
template <class F>
int forInside(const Brackets& b, F&& f)
{
    int n = 0;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            if (b.inside(x, y)) {
                f(x, y);
                ++n;
            }
    return n;
}

// The blend's own stages up to the render of the first set's layers, in one
// pass: what the render-in kernels write into every layer and weight level 0.
void renderLayers(HdrBlend& blend, std::vector<vdr::RenderImage>& images, const std::vector<RenderGroup>& sets)
{
    blend.options.limitStripeRows = false;
    blend.make(images);
    FmbBlendHDR& b = *blend.blender;
    b.prepareLevels(images);
    ASSERT_TRUE(b.initializeProjections(sets, images));
    ASSERT_FALSE(b.stripeParams.empty());
    std::vector<KvRenderer::FmbHDRParams>& set = b.stripeParams[0];
    for (size_t j = 0; j < set.size(); ++j)
        if (!set[j].renderImages.empty())
            b.renderStripe(set[j], int32_t(j), set[j].levels[0].coverRect, false);
}

TEST_F(FusionBlendTest, ThreeIdenticalExposuresFuseBackToThatExposure)
{
    const std::array<float, 3> flat{0.05f, 0.2f, 0.4f};
    Brackets single({1.0f}, flat), three({1.0f, 1.0f, 1.0f}, flat);
    HdrBlend plain, fused;
    plain.run(single.records, {{{0}}});
    fused.options.hdrMode = 1;
    fused.run(three.records, three.oneStack(fused));
    ASSERT_TRUE(plain.ok);
    ASSERT_TRUE(fused.ok);
    writeFusionPng(*fused.result, "fusion-identical.png");
    EXPECT_GT(forInside(three,
                        [&](int32_t x, int32_t y) {
                            const auto a = readPixel(*plain.result, x, y), b = readPixel(*fused.result, x, y);
                            for (int c = 0; c < 3; ++c)
                                ASSERT_NEAR(b[c], a[c], 0.01 * a[c]) << x << ", " << y << " channel " << c;
                        }),
              500);
}

// The per-pixel blend takes over where a level's pixel spans a 24th of the
// frame's shorter side, below the coarsest level and above the finest one
// the fusion keeps.
TEST(FusionPixelBlendLevel, FollowsTheFrameNotTheOutput)
{
    struct Case {
        int32_t frameSide, startLevel, levelCount, expected;
    };
    for (const Case& c : {Case{756, 0, 10, 5}, Case{756, 2, 10, 7}, Case{138, 0, 8, 3}, Case{1512, 0, 12, 6},
                          Case{30, 0, 8, 1}, Case{0, 0, 8, 1}, Case{50000, 0, 9, 8}, Case{756, 0, 1, 0},
                          Case{756, 3, 4, 3}})
        EXPECT_EQ(FmbBlendHDR::pixelBlendLevel(c.frameSide, c.startLevel, c.levelCount), c.expected)
            << c.frameSide << " px from level " << c.startLevel << " of " << c.levelCount;
}

TEST_F(FusionBlendTest, FlatFieldsFuseToTheirMiddleExposure)
{
    // One scene at EV -2, 0 and +2: image k holds 4^(k - 1) times the
    // scene, and its exposure factor brings it back. The fused field keeps
    // the tone the middle exposure shows, not the weighted mean of the
    // three, which would lie far below it.
    const std::array<float, 3> scene{0.04f, 0.08f, 0.12f};
    const std::vector<float> factors{0.25f, 1.0f, 4.0f};
    auto colour = [&](size_t k, int32_t) {
        return std::array<float, 3>{scene[0] * factors[k], scene[1] * factors[k], scene[2] * factors[k]};
    };
    Brackets layersOnly(factors, vdr::kPixelRgba8, colour), brackets(factors, vdr::kPixelRgba8, colour);

    // What the weight-mode-1 kernel writes: colour and weight per layer.
    HdrBlend stages;
    stages.options.hdrMode = 1;
    renderLayers(stages, layersOnly.records, layersOnly.oneStack(stages));
    if (HasFatalFailure())
        return;
    FmbBlendHDR& s = *stages.blender;
    // The three layers and the blend of them that renders nothing.
    ASSERT_EQ(s.stripeParams[0].size(), 4u);
    EXPECT_TRUE(s.stripeParams[0][3].renderImages.empty());
    EXPECT_GE(s.stripeParams[0][3].pixelBlendFrom, 1);
    EXPECT_LE(s.stripeParams[0][3].pixelBlendFrom, s.resultPyramid.count() - 1);
    const int32_t cx = 40 * W / 360, cy = H / 2;
    std::array<double, 3> weighted{0, 0, 0};
    std::array<double, 4> middle{};
    double sum = 0.0;
    for (size_t k = 0; k < 3; ++k) {
        const auto v = readPixel(*s.layerPyramids[k][0], cx, cy);
        // Grey float weights: one float a pixel.
        uint8_t* row = s.weightPyramids[k][0]->lockRow(cy, true, vdr::ThreadPool::currentWorkerSlot());
        const float wk = vdr::loadFloat(row + size_t(cx) * 4, 0);
        s.weightPyramids[k][0]->unlockRow(cy);
        ASSERT_GT(wk, 0.0f) << k;
        if (k == 1)
            middle = v;
        for (int c = 0; c < 3; ++c)
            weighted[size_t(c)] += double(wk) * v[size_t(c)];
        sum += wk;
    }
    s.clearLevels();
    ASSERT_GT(std::fabs(weighted[0] / sum - middle[0]), 0.1 * middle[0]) << "the weights matter";

    HdrBlend fused;
    fused.options.hdrMode = 1;
    fused.run(brackets.records, brackets.oneStack(fused));
    ASSERT_TRUE(fused.ok);
    writeFusionPng(*fused.result, "fusion-flat-ev.png");
    EXPECT_GT(forInside(brackets,
                        [&](int32_t x, int32_t y) {
                            const auto p = readPixel(*fused.result, x, y);
                            for (int c = 0; c < 3; ++c) {
                                const double expected = middle[size_t(c)];
                                ASSERT_NEAR(p[c], expected, 0.02 * expected) << x << ", " << y << " channel " << c;
                            }
                        }),
              500);
}

// A stack shot at EV -2 and +2 without its middle frame, with output
// levels as the exposure stage sets them: the bright frame clips, so the
// dark one holds the field, brought up by its gain. It fuses to the tone
// the middle exposure renders; read back without undoing the levels, a
// dark frame's values are lowered more than a bright one's and the field
// came out over 2 % dark.
TEST_F(FusionBlendTest, AStackWithoutItsMiddleFrameFusesToTheMiddleTone)
{
    const std::array<float, 3> scene{0.15f, 0.25f, 0.35f};
    auto shot = [&](const std::vector<float>& factors) {
        auto image = std::make_unique<Brackets>(factors, vdr::kPixelRgba16, [&, factors](size_t k, int32_t) {
            return std::array<float, 3>{scene[0] * factors[k], scene[1] * factors[k], scene[2] * factors[k]};
        });
        for (const auto& input : image->inputs) {
            vdr::KvRegistration::ExposureCorrection& correction = *input->geometry.correction();
            correction.blackLevel = 4;
            correction.whiteLevel = 252;
            correction.updateLUTs();
        }
        return image;
    };
    const auto middle = shot({1.0f});
    const auto outer = shot({0.25f, 4.0f});
    HdrBlend plain, fused;
    plain.run(middle->records, {{{0}}});
    fused.options.hdrMode = 1;
    fused.run(outer->records, outer->oneStack(fused));
    ASSERT_TRUE(plain.ok);
    ASSERT_TRUE(fused.ok);
    writeFusionPng(*fused.result, "fusion-without-middle.png");
    EXPECT_GT(forInside(*outer,
                        [&](int32_t x, int32_t y) {
                            const auto a = readPixel(*plain.result, x, y), b = readPixel(*fused.result, x, y);
                            for (int c = 0; c < 3; ++c)
                                ASSERT_NEAR(b[c], a[c], 0.01 * a[c]) << x << ", " << y << " channel " << c;
                        }),
              500);
}

// The colour that a one-pass, one-layer render writes at the view's centre.
std::array<double, 4> renderedCentre(Brackets& image, int32_t hdrMode)
{
    HdrBlend plain;
    plain.options.hdrMode = hdrMode;
    renderLayers(plain, image.records, {{{0}}});
    const auto p = readPixel(*plain.blender->layerPyramids[0][0], 40 * W / 360, H / 2);
    plain.blender->clearLevels();
    return p;
}

// Mode 3 scales the image's linear values by 1, 0.5 and 2 before its output
// curve and the colour transform. Linear half pixels pass neither, so the
// layers are exactly x0.5 and x2; 8-bit pixels are linearised by the
// image's response and re-encoded by it, so the layers are the image
// rendered with half and twice the exposure, which through a response unlike
// the colour profile's is not x0.5 and x2 of layer 0.
TEST_F(FusionBlendTest, ModeThreeRendersThreeExposuresInOnePass)
{
    auto colour = [](size_t, int32_t) { return std::array<float, 3>{0.05f, 0.1f, 0.2f}; };
    for (const uint32_t type : {vdr::kPixelRgbaHalf, vdr::kPixelRgba8}) {
        SCOPED_TRACE(type == vdr::kPixelRgba8 ? "8-bit" : "half");
        Brackets single({1.0f}, type, colour);
        std::array<double, 4> expectedHalf{}, expectedTwice{};
        if (type == vdr::kPixelRgba8) {
            // The exposure factor divides: 2 renders half the light.
            Brackets darker({2.0f}, type, colour), brighter({0.5f}, type, colour);
            expectedHalf = renderedCentre(darker, 0);
            expectedTwice = renderedCentre(brighter, 0);
            if (HasFatalFailure())
                return;
        }
        HdrBlend stages;
        stages.options.hdrMode = 3;
        renderLayers(stages, single.records, {{{0}}});
        if (HasFatalFailure())
            return;
        FmbBlendHDR& s = *stages.blender;
        ASSERT_EQ(s.layerCount, 3);
        ASSERT_EQ(s.stripeParams[0].size(), 4u);
        EXPECT_EQ(s.stripeParams[0][0].renderImages.size(), 1u);
        for (size_t k = 1; k < 4; ++k)
            EXPECT_TRUE(s.stripeParams[0][k].renderImages.empty()) << k;
        EXPECT_GE(s.stripeParams[0][3].pixelBlendFrom, 0) << "the blend of the three exposures";
        const int32_t cx = 40 * W / 360, cy = H / 2;
        const auto base = readPixel(*s.layerPyramids[0][0], cx, cy);
        const auto half = readPixel(*s.layerPyramids[1][0], cx, cy);
        const auto twice = readPixel(*s.layerPyramids[2][0], cx, cy);
        s.clearLevels();
        if (type != vdr::kPixelRgba8)
            for (size_t c = 0; c < 3; ++c) {
                expectedHalf[c] = 0.5 * base[c];
                expectedTwice[c] = 2.0 * base[c];
            }
        else
            EXPECT_EQ(base, renderedCentre(single, 0)) << "layer 0 is the plain render";
        for (size_t c = 0; c < 3; ++c) {
            ASSERT_GT(base[c], 0.0);
            EXPECT_NEAR(half[c], expectedHalf[c], 0.005 * expectedHalf[c]) << c;
            EXPECT_NEAR(twice[c], expectedTwice[c], 0.005 * expectedTwice[c]) << c;
            EXPECT_LT(half[c], base[c]) << c;
            EXPECT_GT(twice[c], base[c]) << c;
        }

        HdrBlend fused;
        fused.options.hdrMode = 3;
        fused.run(single.records, {{{0}}});
        ASSERT_TRUE(fused.ok);
        EXPECT_GT(forInside(single,
                            [&](int32_t x, int32_t y) {
                                const auto p = readPixel(*fused.result, x, y);
                                for (size_t c = 0; c < 3; ++c) {
                                    ASSERT_GE(p[c], half[c] * 0.99) << x << ", " << y;
                                    ASSERT_LE(p[c], twice[c] * 1.01) << x << ", " << y;
                                }
                            }),
                  500);
    }
}

TEST_F(FusionBlendTest, ModeFourKeepsFlatFieldsAndReshapesDetail)
{
    for (bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured" : "flat");
        auto colour = [textured](size_t, int32_t x) {
            const float t = textured ? 0.5f + 0.4f * float(std::sin(x * 0.7)) : 1.0f;
            return std::array<float, 3>{0.05f * t, 0.1f * t, 0.2f * t};
        };
        Brackets a({1.0f}, vdr::kPixelRgba8, colour), b({1.0f}, vdr::kPixelRgba8, colour);
        HdrBlend plain, curves;
        plain.run(a.records, {{{0}}});
        curves.options.hdrMode = 4;
        curves.run(b.records, {{{0}}});
        ASSERT_TRUE(plain.ok);
        ASSERT_TRUE(curves.ok);
        double largest = 0.0;
        forInside(a, [&](int32_t x, int32_t y) {
            const auto p = readPixel(*plain.result, x, y), q = readPixel(*curves.result, x, y);
            for (int c = 0; c < 3; ++c) {
                ASSERT_TRUE(std::isfinite(q[size_t(c)]));
                largest = std::max(largest, std::fabs(q[size_t(c)] - p[size_t(c)]) / p[size_t(c)]);
            }
        });
        if (textured)
            EXPECT_GT(largest, 0.01) << "the detail goes through the tone curves";
        else
            EXPECT_LT(largest, 0.01) << "a flat field has no detail to reshape";
    }
}

TEST_F(FusionBlendTest, ModeSevenBlendsAsModeZero)
{
    Views views({40, 220, 40}, {1, 1, 1});
    HdrBlend zero, seven;
    seven.options.hdrMode = 7;
    zero.run(views.records, threeSets);
    seven.run(views.records, threeSets);
    ASSERT_TRUE(zero.ok);
    ASSERT_TRUE(seven.ok);
    expectSameValues(*zero.result, *seven.result);
}

// A scene whose radiance grows 64-fold across the view, taken at EV -2, 0
// and +2 as linear images clipped at full scale: the brightest exposure
// clips over the right part, the middle one at the right edge.
float radiance(double px) { return 0.02f * std::exp2(6.0f * float(px) / float(viewW)); }

TEST_F(FusionBlendTest, ModeTwoMergesExposuresIntoSceneRadiance)
{
    for (uint32_t type : {vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat, vdr::kPixelRgba16}) {
        SCOPED_TRACE(type);
        const std::vector<float> factors{0.25f, 1.0f, 4.0f};
        auto colour = [&](size_t k, int32_t x) {
            const float v = std::min(radiance(x) * factors[k], 1.0f);
            return std::array<float, 3>{v, v, v};
        };
        Brackets brackets(factors, type, colour);
        HdrBlend merged;
        merged.options.hdrMode = 2;
        merged.run(brackets.records, brackets.oneStack(merged));
        ASSERT_TRUE(merged.ok);
        // The result is proportional to the radiance: its ratio to it is the
        // same wherever some exposure lies between 5 % and 95 %.
        std::vector<double> ratios;
        forInside(brackets, [&](int32_t x, int32_t y) {
            const double yaw = (x + 0.5) * 2.0 * std::numbers::pi / W;
            const double tilt = -std::numbers::pi / 2.0 + (y + 0.5) * std::numbers::pi / H;
            const double d[3] = {std::sin(yaw) * std::cos(tilt), std::sin(tilt), std::cos(yaw) * std::cos(tilt)};
            double px = 0, py = 0;
            project(brackets.view, viewW, viewH, d, px, py);
            const float L = radiance(px);
            bool usable = false;
            for (float f : factors)
                usable = usable || (L * f >= 0.05f && L * f <= 0.95f);
            if (usable) {
                ratios.push_back(readPixel(*merged.result, x, y)[1] / L);
            }
        });
        ASSERT_GT(ratios.size(), 500u);
        std::vector<double> sorted = ratios;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        for (double r : ratios)
            ASSERT_NEAR(r, median, 0.02 * median);
    }
}

TEST_F(FusionBlendTest, ResultIsToneMappedInModesTwoAndSixOnly)
{
    // The tone mapper itself set up for a merge, so its two operations
    // differ; the blender's mode alone picks between them.
    vdr::hdr::initHdrTables();
    vdr::TonemapSettings settings;
    int32_t mapperMode = 2;
    auto mapper = std::make_unique<vdr::hdr::PostProcessTonemap>(&settings, &mapperMode, &vdr::globalCMS());
    const std::array<float, 4> bright{0.05f, 0.2f, 0.9f, 1.0f};
    auto through = [&](vdr::hdr::PostProcessTonemap::PixelOp op, vdr::ColorManagement& colour) {
        std::array<float, 4> v = bright;
        op(mapper.get(), v.data());
        std::array<uint8_t, 4> out{};
        vdr::InternalCMS::pixelFloatToRgba8(&colour.cms, v.data(), out.data());
        return out;
    };
    for (int32_t mode = 0; mode <= 7; ++mode) {
        SCOPED_TRACE(mode);
        HdrBlend blend;
        blend.options.hdrMode = mode;
        std::vector<vdr::RenderImage> none;
        blend.blender = std::make_unique<FmbBlendHDR>(&blend.options, &blend.status, nullptr, nullptr, mapper.get());
        blend.blender->prepare(fullSphere, 64, 32, none);
        blend.blender->prepareLevels(none);
        StreamImage& level = *blend.blender->resultPyramid[0];
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 64; ++x)
                writePixel(level, x, y, {bright[0], bright[1], bright[2], bright[3]});
        vdr::tbaseImageData target(64, 32, vdr::kPixelRgba8);
        ASSERT_TRUE(blend.blender->getResult(&target));
        const auto mapped = through(&vdr::hdr::PostProcessTonemap::tonemapPixel, blend.colour);
        const auto adjusted = through(&vdr::hdr::PostProcessTonemap::colorPixel, blend.colour);
        ASSERT_NE(mapped, adjusted);
        const auto& expected = (mode == 2 || mode == 6) ? mapped : adjusted;
        const uint8_t* p = target.getRow(7) + 4 * 9;
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(p[c], expected[size_t(c)]) << c;
        vdr::tbaseImageData other(64, 31, vdr::kPixelRgba8);
        EXPECT_FALSE(blend.blender->getResult(&other));
    }
}

TEST_F(FusionBlendTest, SetProgressSpansItsShareOfTheStripe)
{
    // Three sets, four stripes of 45 rows: stripe 2, set 1 starts at
    // 0.9 (2 + 1/3) / 4 = 0.525 and spans 0.9 / 12 = 0.075.
    Views views({40, 220, 40}, {1, 1, 1});
    HdrBlend blend;
    blend.options.minStripeRows = 16;
    blend.options.maxStripeRows = 45;
    std::vector<std::pair<double, double>> ranges;
    blend.status.progress.callback = [](double) {};
    blend.status.isCancelled = [&] {
        const auto r = std::make_pair(blend.status.progress.offset, blend.status.progress.scale);
        if (ranges.empty() || ranges.back() != r)
            ranges.push_back(r);
        return false;
    };
    blend.run(views.records, threeSets);
    ASSERT_TRUE(blend.ok);
    bool found = false;
    for (const auto& [offset, scale] : ranges)
        found = found || (std::fabs(offset - 0.525) < 1e-12 && std::fabs(scale - 0.075) < 1e-12);
    EXPECT_TRUE(found);
    EXPECT_EQ(ranges.back(), std::make_pair(0.9, 0.1)) << "the collapse reports over the last tenth";
}

TEST_F(FusionBlendTest, PreloadCreatesTheImagesOfTheComingRows)
{
    Views views({40, 220, 40}, {1, 1, 1});
    HdrBlend blend;
    blend.make(views.records);
    FmbBlendHDR& b = *blend.blender;
    b.prepareLevels(views.records);
    ASSERT_TRUE(b.initializeProjections(threeSets, views.records));
    ASSERT_EQ(b.boundingBoxes.size(), 3u);
    for (size_t k = 1; k < b.boundingBoxes.size(); ++k)
        EXPECT_LE(b.boundingBoxes[k - 1].top, b.boundingBoxes[k].top) << "sorted by top";
    // A box naming a layer that was dropped is skipped.
    b.boundingBoxes.push_back({0, 5, 0, 0, H - 1, 10, H});
    auto created = [&](int32_t set) {
        return b.stripeParams[size_t(set)][0].renderImages[0].streamImage.load() != nullptr;
    };
    int32_t position = 0;
    b.multithreadedPreload(position, b.stripeParams, b.boundingBoxes, {0, 0, W, 20}, nullptr, 1);
    EXPECT_TRUE(created(0)) << "a limit of 1 loads the first set's image";
    EXPECT_FALSE(created(1));
    EXPECT_FALSE(created(2));
    EXPECT_EQ(position, int32_t(b.boundingBoxes.size()) - 1) << "stays on the last box examined";
    position = 0;
    b.multithreadedPreload(position, b.stripeParams, b.boundingBoxes, {0, 0, W, 20}, nullptr, 0);
    for (int32_t set = 0; set < 3; ++set)
        EXPECT_TRUE(created(set)) << set;
    b.clearLevels();

    HdrBlend noBoxes;
    noBoxes.options.skipBoundsList = true;
    noBoxes.make(views.records);
    noBoxes.blender->prepareLevels(views.records);
    noBoxes.blender->initializeProjections(threeSets, views.records);
    EXPECT_TRUE(noBoxes.blender->boundingBoxes.empty());
}

// The merge of a set creates the images of the next set ahead: exactly the
// ones that the next set's preload and set load would create, so that these
// find nothing left to do and no other image is loaded early.
TEST_F(FusionBlendTest, ImagesLoadedAheadAreThoseTheNextSetsLoadsCreate)
{
    struct Case {
        const char* name;
        int32_t limit, next;
        vdr::trect stripe;
    } cases[] = {
        {"a preload of one image, then the second set's own", 1, 1, {0, 0, W, H}},
        {"the whole preload of the first rows", 0, 1, {0, 0, W, 20}},
        {"the last set after a preload of one", 1, 2, {0, 20, W, H}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Views views({40, 220, 40}, {1, 1, 1});
        HdrBlend blend;
        blend.make(views.records);
        FmbBlendHDR& b = *blend.blender;
        b.prepareLevels(views.records);
        ASSERT_TRUE(b.initializeProjections(threeSets, views.records));
        auto createdImages = [&] {
            std::vector<const vdr::RenderImage*> out;
            for (auto& set : b.stripeParams)
                for (auto& record : set)
                    for (auto& image : record.renderImages)
                        if (image.streamImage.load() != nullptr)
                            out.push_back(&image);
            std::sort(out.begin(), out.end());
            return out;
        };
        ASSERT_TRUE(createdImages().empty());
        int32_t position = 0;
        std::vector<vdr::RenderImage*> ahead =
            b.imagesOfNextSet(position, b.stripeParams, b.boundingBoxes, size_t(c.next), c.stripe, c.limit);
        std::vector<const vdr::RenderImage*> expected(ahead.begin(), ahead.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(std::adjacent_find(expected.begin(), expected.end()), expected.end()) << "each image once";
        b.multithreadedPreload(position, b.stripeParams, b.boundingBoxes, c.stripe, nullptr, c.limit);
        b.loadSetImages(b.stripeParams[size_t(c.next)], c.stripe, nullptr);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(createdImages(), expected);
        b.clearLevels();
    }
}

TEST_F(FusionBlendTest, LivePreviewStepsServeEveryPreviewType)
{
    for (int32_t type : {1, 2, 4, 8, 16}) {
        for (int32_t level : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "type " << type << " level " << level);
            Views views({40, 220, 40}, {1, 1, 1});
            HdrBlend blend;
            blend.options.limitStripeRows = false;
            blend.options.skipBoundsList = true;
            blend.options.poleSmoothingAlt = false;
            blend.options.startLevel = level;
            blend.make(views.records);
            FmbBlendHDR& b = *blend.blender;
            b.previewType = type;
            b.clearPyramids();
            b.prepareLevels(views.records);
            b.initializeProjections(threeSets, views.records);
            b.processStripes(b.stripeParams, b.boundingBoxes, &blend.colour, &blend.pipeline);
            b.clearLevels();
            b.finishUnlessCancelled(false);
            EXPECT_EQ(blend.options.startLevel, level);
            vdr::tbaseImageData target(W, H, vdr::kPixelRgba8);
            ASSERT_TRUE(b.getResult(&target));
            // Level 0 holds the panorama: view 1's blue above view 0's.
            const uint8_t* row = target.getRow(H / 2);
            EXPECT_GT(int(row[4 * 40]), int(row[4 * 0]) + 100) << "blue of view 1 against view 0";
        }
    }
}

TEST_F(FusionBlendTest, PoleRowsAreSmoothedTowardTheirMean)
{
    // Two views over the poles whose blue turns once around their centre:
    // the rows at a pole sample a ring of different colours around one
    // direction.
    auto spread = [](bool smoothing) {
        std::vector<std::unique_ptr<vdr::InputImage>> inputs;
        std::vector<vdr::RenderImage> records(2);
        const PinholeView poles[2] = {{0, 90, 0, 70}, {0, -90, 0, 70}};
        for (size_t v = 0; v < 2; ++v) {
            inputs.push_back(rendertest::makeView(poles[v], viewW, viewH, int(v)));
            vdr::PanoImage& image = *inputs[v]->image;
            for (int32_t y = 0; y < viewH; ++y) {
                uint8_t* row = image.getRow(y);
                for (int32_t x = 0; x < viewW; ++x) {
                    const double a = std::atan2(y - (viewH - 1) / 2.0, x - (viewW - 1) / 2.0);
                    row[4 * x + 0] = uint8_t(20 + 100 * (1.0 + std::sin(a)));
                    row[4 * x + 1] = 128;
                    row[4 * x + 2] = 128;
                    row[4 * x + 3] = 0;
                }
            }
            records[v].attach(inputs[v].get(), 2, true, true, vdr::Bilinear, nullptr);
        }
        HdrBlend blend;
        blend.options.poleSmoothing = smoothing;
        blend.options.poleSmoothingAlt = smoothing;
        blend.run(records, {{{0}}, {{1}}});
        EXPECT_TRUE(blend.ok);
        std::array<double, 2> out{};
        if (!blend.ok)
            return out;
        for (int side = 0; side < 2; ++side) {
            const int32_t y = side == 0 ? 0 : H - 1;
            double lo = 1e9, hi = -1e9;
            for (int32_t x = 0; x < W; ++x) {
                const auto p = readPixel(*blend.result, x, y);
                EXPECT_TRUE(std::isfinite(p[0]));
                EXPECT_EQ(p[3], 1.0);
                lo = std::min(lo, p[0]);
                hi = std::max(hi, p[0]);
            }
            out[size_t(side)] = hi - lo;
        }
        return out;
    };
    const auto plain = spread(false), smoothed = spread(true);
    ASSERT_GT(plain[0], 0.05) << "the ring differs around the pole";
    ASSERT_GT(plain[1], 0.05);
    // The top pole is pulled hard toward the mean, the bottom one gently.
    EXPECT_LT(smoothed[0], 0.5 * plain[0]);
    EXPECT_LT(smoothed[1], plain[1]);
}

TEST_F(FusionBlendTest, SimplePreviewTypesRenderTheSameInStripes)
{
    // Types 1, 2 and 4 render straight into the full-size result level: the
    // stripe buffers' row offset must not shift them.
    for (int32_t type : {1, 2, 4}) {
        SCOPED_TRACE(type);
        Views views({40, 220, 40}, {1, 1, 1});
        HdrBlend whole, striped;
        whole.options.limitStripeRows = false;
        striped.options.maxStripeRows = 40;
        for (HdrBlend* b : {&whole, &striped}) {
            b->options.skipBoundsList = true;
            b->make(views.records);
            b->blender->previewType = type;
            b->blender->prepareLevels(views.records);
            b->blender->initializeProjections(threeSets, views.records);
            b->blender->processStripes(b->blender->stripeParams, b->blender->boundingBoxes, &b->colour,
                                       &b->pipeline);
            b->blender->clearLevels();
            b->blender->finishUnlessCancelled(false);
        }
        expectSameValues(*whole.blender->resultPyramid[0], *striped.blender->resultPyramid[0]);
    }
}

} // namespace
} // namespace korvane::test
