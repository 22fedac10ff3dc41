#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/blend/Preload.h"

namespace korvane::test {
namespace {

TEST(Preload, CountFitsFortyFivePercentOfTheBudgetBetweenOneAndTheBoxes)
{
    struct Case {
        int64_t budget, imageBytes;
        size_t boxes;
        int64_t expected;
    };
    const std::vector<Case> cases = {
        {1000, 100, 10, 4},    // 450 / 100
        {1000, 100, 3, 3},     // more budget than boxes
        {1000, 5000, 10, 1},   // bigger than 45 %: still the first
        {1000, 0, 7, 7},       // no or an empty first version
        {1000, -1, 7, 7},
        {1000, 100, 0, 0},
        {int64_t(1) << 40, 1 << 20, 12, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvRenderer::preloadCount(c.budget, c.imageBytes, c.boxes), c.expected)
            << c.budget << " " << c.imageBytes << " " << c.boxes;
}

TEST(Preload, NoRenderImagesLoadsNothing)
{
    struct Box {
        int32_t imageIndex = 0;
    };
    std::vector<Box> boxes(3);
    std::vector<vdr::RenderImage> images;
    KvRenderer::multithreadedPreload(&boxes, images, 0, nullptr);
    EXPECT_TRUE(images.empty());
}

} // namespace
} // namespace korvane::test
