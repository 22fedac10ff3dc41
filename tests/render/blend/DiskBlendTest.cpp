// The disk blender end to end: three overlapping synthetic views rendered
// into a wrapping spherical output, blended under a memory budget small
// enough that the levels go to swap and come back.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <numbers>
#include <vector>

#include "BlendTestSupport.h"
#include "render/blend/ThreeViews.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/RenderPipeline.h"

// Last: Qt's keyword macros must not reach the kernel headers.
#include <QImage>

namespace korvane::test {
namespace {

using KvRenderer::DiskBlending;
using KvRenderer::StreamImage;

// One blend of the three views, each its own group.
struct Blend {
    KvRenderer::BlenderOptions options;
    KvRenderer::BlenderStatus status;
    KvRenderer::RenderPipeline pipeline;
    std::unique_ptr<DiskBlending> blender;
    StreamImage* result = nullptr;
    bool ok = false;

    Blend() = default;
    Blend(const Blend&) = delete;
    ~Blend() { delete result; }

    void run(Views& views, bool adaptive, int32_t width = W, int32_t height = H)
    {
        options.adaptive = adaptive;
        pipeline.groups = {{{0}}, {{1}}, {{2}}};
        pipeline.prepared = true;
        blender = std::make_unique<DiskBlending>(&options, &status);
        blender->prepare(fullSphere, width, height, views.records);
        ok = blender->blend(&result, &pipeline, &views.records, nullptr);
    }
};

uint16_t channel(StreamImage& image, int32_t x, int32_t y, int c)
{
    uint8_t* row = image.lockRow(y, true, vdr::ThreadPool::currentWorkerSlot());
    const uint16_t v = vdr::load16(row + size_t(x) * 8, c);
    image.unlockRow(y);
    return v;
}

// With KORVANE_TEST_PNG_DIR set, writes a 16-bit result for a look.
void writePng(StreamImage& image, const char* name)
{
    const char* folder = std::getenv("KORVANE_TEST_PNG_DIR");
    if (!folder)
        return;
    QImage png(image.getWidth(), image.getHeight(), QImage::Format_RGB32);
    for (int32_t y = 0; y < image.getHeight(); ++y)
        for (int32_t x = 0; x < image.getWidth(); ++x)
            png.setPixel(x, y, qRgb(channel(image, x, y, 2) >> 8, channel(image, x, y, 1) >> 8,
                                    channel(image, x, y, 0) >> 8));
    png.save(QString::fromStdString(std::string(folder) + "/" + name));
}

class DiskBlendTest : public BlendTest {};

TEST_F(DiskBlendTest, SeamsLieInsideEachOverlapWhileLevelsSwap)
{
    for (bool adaptive : {false, true}) {
        SCOPED_TRACE(adaptive ? "adaptive" : "static");
        Views views({40, 220, 40}, {1, 1, 1});
        CountingFileSystem files;
        ScopedFileSystem layer(&files);
        Blend blend;
        {
            ScopedBlockLimit blocks(4096);
            ScopedBudget budget(vdr::usedMemoryBytes() + 64 * 1024);
            blend.run(views, adaptive);
        }
        ASSERT_TRUE(blend.ok);
        ASSERT_NE(blend.result, nullptr);
        EXPECT_FALSE(blend.status.cancelled);
        EXPECT_GT(files.writes.load(), 0) << "levels went to swap";
        StreamImage& out = *blend.result;
        writePng(out, adaptive ? "disk-blend-adaptive.png" : "disk-blend-static.png");
        ASSERT_EQ(out.getWidth(), W);
        ASSERT_EQ(out.getHeight(), H);

        // Along the equator the blue channel goes from view 0's value to
        // view 1's and back to view 2's; each half-way crossing must lie
        // where both neighbours cover the output.
        const int32_t y = H / 2;
        const double mid = (40.0 + 220.0) / 2.0 * 257.0;
        int crossings = 0;
        for (int32_t x = 1; x < W; ++x) {
            const double a = channel(out, x - 1, y, 0), b = channel(out, x, y, 0);
            if ((a < mid) == (b < mid))
                continue;
            ++crossings;
            const size_t left = a < mid ? 0 : 1;
            const size_t pair = x < 60 ? 0 : 1;
            EXPECT_TRUE(views.covers(pair, x, y, 1.0) && views.covers(pair + 1, x, y, 1.0))
                << "crossing at column " << x << " (from view " << left << ")";
        }
        EXPECT_EQ(crossings, 2);
        EXPECT_EQ(channel(out, 0, 0, 3), 0) << "filled with the gap colour, opaque";
    }
}

TEST_F(DiskBlendTest, ExposureStepIsSpreadSmoothlyOverTheOverlap)
{
    for (bool adaptive : {false, true}) {
        SCOPED_TRACE(adaptive ? "adaptive seams" : "static seams");
        // The middle view 10 % brighter than its neighbours over a flat scene.
        Views views({128, 128, 128}, {1.0f, float(1.0 / 1.1), 1.0f});
        Blend blend;
        {
            ScopedBlockLimit blocks(4096);
            ScopedBudget budget(vdr::usedMemoryBytes() + 64 * 1024);
            blend.run(views, adaptive);
        }
        ASSERT_TRUE(blend.ok);
        StreamImage& out = *blend.result;
        writePng(out, adaptive ? "disk-blend-exposure-step-adaptive.png" : "disk-blend-exposure-step.png");
        const int32_t y = H / 2;
        // The step as rendered: the middle of view 1 against the middle of view 0.
        const double step = std::fabs(double(channel(out, 40, y, 1)) - double(channel(out, 0, y, 1)));
        ASSERT_GT(step, 0.03 * channel(out, 0, y, 1));
        ASSERT_LT(step, 0.3 * channel(out, 0, y, 1));
        int compared = 0;
        for (int32_t row = y - 10; row <= y + 10; ++row)
            for (int32_t x = 1; x < 80; ++x) {
                if (!views.covers(0, x, row, 2.0) && !views.covers(2, x, row, 2.0))
                    continue;
                if (!views.covers(1, x, row, 2.0) || !views.covers(1, x - 1, row, 2.0))
                    continue;
                ++compared;
                for (int c = 0; c < 3; ++c) {
                    const double d = std::fabs(double(channel(out, x, row, c)) - double(channel(out, x - 1, row, c)));
                    EXPECT_LE(d, step / 4.0) << "column " << x << " row " << row << " channel " << c;
                }
            }
        EXPECT_GT(compared, 300) << "both overlaps examined";
    }
}

TEST_F(DiskBlendTest, OutputsOfOneLevelCutTheSeamAtLevelZero)
{
    struct Case {
        int32_t width, height;
        bool adaptive;
    };
    for (const Case& c : {Case{40, 20, false}, Case{20, 10, true}}) {
        SCOPED_TRACE(c.width);
        Views views({40, 220, 40}, {1, 1, 1});
        Blend blend;
        blend.run(views, c.adaptive, c.width, c.height);
        EXPECT_EQ(blend.blender->levelCount, 1);
        EXPECT_EQ(blend.blender->seamLevel(), 0);
        ASSERT_TRUE(blend.ok);
        EXPECT_EQ(blend.result->getWidth(), c.width);
        EXPECT_EQ(blend.result->getHeight(), c.height);
        // Views 0 and 1 both reach the equator: their colours both show.
        int low = 0, high = 0;
        for (int32_t x = 0; x < c.width; ++x) {
            const uint16_t b = channel(*blend.result, x, c.height / 2, 0);
            low += b < 80 * 257;
            high += b > 180 * 257;
        }
        EXPECT_GT(low, 0);
        EXPECT_GT(high, 0) << "the single level reaches the full 16-bit range";
        EXPECT_EQ(channel(*blend.result, 0, c.height / 2, 3), 0) << "and is opaque";
    }
}

TEST_F(DiskBlendTest, CancelGivesNoResultWithoutTheFailureMark)
{
    Views views({40, 220, 40}, {1, 1, 1});
    Blend blend;
    std::atomic<double> reached{0.0};
    blend.status.isCancelled = [&] { return reached.load() > 0.3; };
    blend.status.progress.callback = [&](double f) {
        if (f > reached.load())
            reached.store(f);
    };
    blend.run(views, false);
    EXPECT_FALSE(blend.ok);
    EXPECT_EQ(blend.result, nullptr);
    EXPECT_FALSE(blend.status.cancelled);
    EXPECT_EQ(blend.blender->resultPyramid.count(), 0) << "every level deleted";
}

TEST_F(DiskBlendTest, SwapErrorOfALevelOrTheResultFailsTheBlend)
{
    struct Case {
        const char* name;
        bool fileLayer; // the swap disk fails from the middle on
    };
    for (const Case& c : {Case{"coarse level", false}, Case{"swap disk", true}}) {
        SCOPED_TRACE(c.name);
        Views views({40, 220, 40}, {1, 1, 1});
        FailingFileSystem files;
        files.failing = false;
        ScopedFileSystem layer(&files);
        Blend blend;
        blend.status.progress.callback = [&](double f) {
            if (c.fileLayer && f >= 0.5)
                files.failing = true;
            // The collapse starts at 0.98: a coarse level that cannot be
            // read back spoils the result without touching level 0's file.
            if (!c.fileLayer && f >= 0.98 && f < 0.99) {
                auto& levels = blend.blender->resultPyramid.levels;
                levels.back()->setIoError();
            }
        };
        {
            ScopedBlockLimit blocks(4096);
            ScopedBudget budget(vdr::usedMemoryBytes() + 64 * 1024);
            blend.run(views, false);
        }
        files.failing = false;
        EXPECT_FALSE(blend.ok);
        EXPECT_EQ(blend.result, nullptr);
        EXPECT_TRUE(blend.status.cancelled);
    }
}

} // namespace
} // namespace korvane::test
