// The seam creator over three rendered views: one cut mask per step after
// the first, split inside each overlap, and a cancel that keeps the masks
// cut so far.

#include <gtest/gtest.h>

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
