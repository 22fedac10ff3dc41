// The seam creator over three rendered views: one cut mask per step after
// the first, split inside each overlap, the same on every run, and a cancel
// that keeps the masks cut so far.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "render/blend/BlendTestSupport.h"
#include "render/blend/ThreeViews.h"
#include "render/seams/SeamCreator.h"

namespace korvane::test {
namespace {

using KvRenderer::BlendMask;
using KvRenderer::SeamCreator;

class CreateSeamsTest : public StreamImageTestBase {};

const std::vector<KvRenderer::RenderGroup> threeSteps{{{0}}, {{1}}, {{2}}};

uint8_t maskAt(KvRenderer::StreamImage& mask, int32_t x, int32_t y)
{
    uint8_t* row = mask.lockRow(y, true, vdr::ThreadPool::currentWorkerSlot());
    const uint8_t v = row[x];
    mask.unlockRow(y);
    return v;
}

TEST_F(CreateSeamsTest, EachMaskSplitsInsideItsOverlap)
{
    for (bool adaptive : {false, true}) {
        SCOPED_TRACE(adaptive ? "adaptive" : "static");
        Views views({40, 220, 40}, {1, 1, 1});
        KvRenderer::BlenderStatus status;
        SeamCreator creator(&status, nullptr, adaptive);
        creator.prepare(fullSphere, W, H, views.records);
        std::vector<BlendMask> masks;
        ASSERT_TRUE(creator.createSeams(threeSteps, views.records, masks));
        ASSERT_EQ(masks.size(), 2u);
        for (size_t pair = 0; pair < 2; ++pair) {
            SCOPED_TRACE(pair);
            KvRenderer::StreamImage& mask = *masks[pair].baseMask;
            ASSERT_EQ(mask.getWidth(), creator.workWidth);
            const vdr::trect rect = masks[pair].region;
            const int32_t scale = W / mask.getWidth();
            int splits = 0;
            for (int32_t y = rect.top; y < rect.bottom; ++y) {
                const int32_t oy = y * scale + scale / 2;
                if (std::abs(oy - H / 2) > 15)
                    continue;
                // Both pixels inside the region: outside it the adaptive
                // mask is rewritten to 0 and there is no seam to judge.
                for (int32_t x = std::max(rect.left + 1, 1); x < rect.right; ++x) {
                    const uint8_t a = maskAt(mask, x - 1, y), b = maskAt(mask, x, y);
                    if (!((a == 255 && b == 0) || (a == 0 && b == 255)))
                        continue;
                    // Where neither view reaches, the mask keeps the first
                    // side: that edge is no seam. A working pixel spans
                    // eight view pixels, so a view counts as reaching a
                    // pixel only a working pixel and a half inside its edge.
                    const int32_t left = (x - 1) * scale + scale / 2, right = x * scale + scale / 2;
                    auto reached = [&](int32_t ox) {
                        return views.covers(pair, ox, oy, 12.0) || views.covers(pair + 1, ox, oy, 12.0);
                    };
                    auto both = [&](int32_t ox) {
                        return views.covers(pair, ox, oy, 0.0) && views.covers(pair + 1, ox, oy, 0.0);
                    };
                    if (!reached(left) || !reached(right))
                        continue;
                    ++splits;
                    EXPECT_TRUE(both(left) || both(right)) << "split at working column " << x << " row " << y;
                }
            }
            EXPECT_GT(splits, 10);
        }
    }
}

TEST_F(CreateSeamsTest, CancelKeepsTheMasksCutSoFar)
{
    struct Case {
        int answerTrueAt; // the call of the cancel query that answers true
        size_t masks;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 1}}) {
        SCOPED_TRACE(c.answerTrueAt);
        Views views({40, 220, 40}, {1, 1, 1});
        int calls = 0;
        KvRenderer::BlenderStatus status(nullptr, [&] { return ++calls >= c.answerTrueAt; });
        SeamCreator creator(&status, nullptr, false);
        creator.prepare(fullSphere, W, H, views.records);
        std::vector<BlendMask> masks;
        EXPECT_FALSE(creator.createSeams(threeSteps, views.records, masks));
        EXPECT_EQ(masks.size(), c.masks);
        EXPECT_EQ(creator.deltaPyramid.count(), 0);
    }
}

// Three flat grey views at yaw 60, 100 and 140, 70 degrees wide, so
// neighbours overlap by 30 degrees; view 1 alone shows a bright disc of
// radius 6 degrees at yaw 80 on the horizon, where the plain seam of the
// first pair runs.
struct DiscViews {
    static constexpr double discYaw = 80.0, discRadius = 6.0;
    std::vector<PinholeView> views{{60, 0, 0, 70}, {100, 0, 0, 70}, {140, 0, 0, 70}};
    std::vector<std::unique_ptr<vdr::InputImage>> inputs;
    std::vector<vdr::RenderImage> records;

    DiscViews()
    {
        for (size_t i = 0; i < views.size(); ++i) {
            inputs.push_back(rendertest::makeView(views[i], viewW, viewH, int(i)));
            vdr::PanoImage& image = *inputs[i]->image;
            for (int32_t y = 0; y < viewH; ++y) {
                uint8_t* row = image.getRow(y);
                for (int32_t x = 0; x < viewW; ++x) {
                    double d[3];
                    rendertest::directionOf(views[i], viewW, viewH, x, y, d);
                    const bool disc = i == 1 && distanceToDisc(d) < discRadius;
                    row[4 * x + 0] = disc ? 250 : 120;
                    row[4 * x + 1] = disc ? 40 : 120;
                    row[4 * x + 2] = disc ? 230 : 120;
                    row[4 * x + 3] = 0;
                }
            }
        }
        records.resize(views.size());
        for (size_t i = 0; i < views.size(); ++i)
            records[i].attach(inputs[i].get(), 2, true, true, vdr::Bilinear, nullptr);
    }

    // Degrees on the sphere from the disc's centre to direction d.
    static double distanceToDisc(const double* d)
    {
        const double a = discYaw * std::numbers::pi / 180.0;
        const double c[3] = {std::sin(a), 0.0, std::cos(a)};
        const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double dot = (c[0] * d[0] + c[1] * d[1] + c[2] * d[2]) / n;
        return std::acos(std::clamp(dot, -1.0, 1.0)) * 180.0 / std::numbers::pi;
    }
    // The same for output pixel (x, y) of the W x H sphere.
    static double outputDistanceToDisc(double x, double y)
    {
        const double yaw = (x + 0.5) * 2.0 * std::numbers::pi / W;
        const double tilt = -std::numbers::pi / 2.0 + (y + 0.5) * std::numbers::pi / H;
        const double d[3] = {std::sin(yaw) * std::cos(tilt), std::sin(tilt), std::cos(yaw) * std::cos(tilt)};
        return distanceToDisc(d);
    }
};

TEST_F(CreateSeamsTest, AdaptiveSeamLeavesADiscOfOneRenderWhole)
{
    for (bool adaptive : {false, true}) {
        SCOPED_TRACE(adaptive ? "adaptive" : "static");
        DiscViews views;
        SeamCreator creator(nullptr, nullptr, adaptive);
        creator.prepare(fullSphere, W, H, views.records);
        std::vector<BlendMask> masks;
        ASSERT_TRUE(creator.createSeams(threeSteps, views.records, masks));
        ASSERT_EQ(masks.size(), 2u);
        KvRenderer::StreamImage& mask = *masks[0].baseMask;
        const double scale = double(W) / mask.getWidth();
        // The working pixels whose centres lie on the disc or within a
        // working pixel of its edge.
        std::set<int> values;
        int pixels = 0;
        for (int32_t y = 0; y < mask.getHeight(); ++y)
            for (int32_t x = 0; x < mask.getWidth(); ++x) {
                const double ox = (x + 0.5) * scale - 0.5, oy = (y + 0.5) * scale - 0.5;
                if (DiscViews::outputDistanceToDisc(ox, oy) > DiscViews::discRadius + scale)
                    continue;
                values.insert(maskAt(mask, x, y));
                ++pixels;
            }
        ASSERT_GT(pixels, 20);
        if (adaptive) {
            EXPECT_EQ(values.size(), 1u);
        } else {
            // The plain seam runs through the disc: the case is a real one.
            EXPECT_EQ(values, (std::set<int>{0, 255}));
        }
    }
}

// Cutting the same views again gives the same masks, pixel for pixel, and
// the same regions: the masks may not depend on how the pool's workers
// happen to interleave.
TEST_F(CreateSeamsTest, SeamsAreTheSameOnEveryRun)
{
    for (bool adaptive : {false, true}) {
        SCOPED_TRACE(adaptive ? "adaptive" : "static");
        Views views({40, 220, 40}, {1, 1, 1});
        std::vector<std::vector<BlendMask>> runs(4);
        for (std::vector<BlendMask>& masks : runs) {
            KvRenderer::BlenderStatus status;
            SeamCreator creator(&status, nullptr, adaptive);
            creator.prepare(fullSphere, W, H, views.records);
            ASSERT_TRUE(creator.createSeams(threeSteps, views.records, masks));
            ASSERT_EQ(masks.size(), 2u);
        }
        for (size_t run = 1; run < runs.size(); ++run)
            for (size_t pair = 0; pair < 2; ++pair) {
                SCOPED_TRACE(testing::Message() << "run " << run << ", pair " << pair);
                const BlendMask& first = runs[0][pair];
                const BlendMask& again = runs[run][pair];
                EXPECT_EQ(again.region.left, first.region.left);
                EXPECT_EQ(again.region.top, first.region.top);
                EXPECT_EQ(again.region.right, first.region.right);
                EXPECT_EQ(again.region.bottom, first.region.bottom);
                KvRenderer::StreamImage& a = *first.baseMask;
                KvRenderer::StreamImage& b = *again.baseMask;
                ASSERT_EQ(b.getWidth(), a.getWidth());
                ASSERT_EQ(b.getHeight(), a.getHeight());
                int differing = 0;
                for (int32_t y = 0; y < a.getHeight(); ++y)
                    for (int32_t x = 0; x < a.getWidth(); ++x) {
                        const uint8_t p = maskAt(a, x, y), q = maskAt(b, x, y);
                        if (p != q && ++differing <= 5)
                            ADD_FAILURE() << "pixel " << x << ", " << y << ": " << int(p) << " against " << int(q);
                    }
                EXPECT_EQ(differing, 0);
            }
    }
}

TEST_F(CreateSeamsTest, OneStepCutsNothing)
{
    Views views({40, 220, 40}, {1, 1, 1});
    SeamCreator creator(nullptr, nullptr, false);
    creator.prepare(fullSphere, W, H, views.records);
    std::vector<BlendMask> masks;
    EXPECT_TRUE(creator.createSeams({{{0, 1, 2}}}, views.records, masks));
    EXPECT_TRUE(masks.empty());
}

} // namespace
} // namespace korvane::test
