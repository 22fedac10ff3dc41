// The stream kernels against the in-memory kernels on the same pixels (same
// level, same bytes), the stream fillers, and sampling from the pool workers
// while the memory budget forces blocks out.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <tuple>

#include "KernelTestSupport.h"
#include "support/StreamImageTestSupport.h"
#include "interpolation/StreamKernels.h"
#include "threading/ThreadPool.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace streamkernelstest {

using namespace kerneltest;
using KvRenderer::StreamImage;
using vdr::InterpolationKernel;
using vdr::InterpolationKernelTable;

namespace {

// A stream image holding a copy of an in-memory test image, with blocks of
// `rowsPerBlock` rows so that small images span many blocks.
std::unique_ptr<StreamImage> streamCopy(const TestImage& img, int rowsPerBlock)
{
    const uint32_t rowBytes = uint32_t(img.width()) * uint32_t(img.bytes());
    korvane::test::ScopedBlockLimit limit(std::max<uint32_t>(rowBytes, 1) * uint32_t(rowsPerBlock));
    auto s = std::make_unique<StreamImage>(img.width(), img.height(), img.image->pixelType, false, 0);
    const int slot = vdr::ThreadPool::currentWorkerSlot();
    for (int y = 0; y < img.height(); ++y) {
        uint8_t* row = s->lockRow(y, false, slot);
        std::memcpy(row, img.image->getRow(y), rowBytes);
        s->unlockRow(y);
    }
    return s;
}

int32_t totalReferences(const StreamImage& s)
{
    int32_t sum = 0;
    for (uint32_t b = 0; b < s.getBlockCount(); ++b)
        sum += s.blockReferenceCount(b);
    return sum;
}

std::vector<uint8_t> sampleTable(const InterpolationKernelTable& table, int slot, int bytes, double x, double y)
{
    std::vector<uint8_t> out(size_t(bytes), 0xCD);
    table.kernel(slot)(&table, x, y, out.data());
    return out;
}

std::vector<double> positionsAlong(int size, bool wrap)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> v = {nan, -1.5, -1.0, -0.984375, -0.5, -0.49, -0.25, 0.0, 0.25, 0.5, 0.515625,
                             1.0, 2.75, size / 2 + 0.375, size - 2.625, size - 1.0, size - 0.5,
                             size - 0.25, double(size)};
    if (wrap) {
        v.push_back(size + 0.25);
        v.push_back(2.0 * size - 0.25);
        v.push_back(2.0 * size);
    }
    return v;
}

class StreamKernelTestBase : public korvane::test::StreamImageTestBase {};

// ---------------------------------------------------------------------------
// Every stream kernel against its in-memory twin

using Case = LevelModeSlot;

class StreamKernelAgainstImageKernel : public StreamKernelTestBase,
                                       public ::testing::WithParamInterface<Case> {};

TEST_P(StreamKernelAgainstImageKernel, SameBytesAcrossBlocksAndReleasesEveryRow)
{
    const auto [level, mode, slot] = GetParam();
    ScopedLevel forced(level);
    if (!forced.ok())
        GTEST_SKIP() << "host lacks the " << levelName(level) << " level";

    for (const auto& [w, h] : {std::pair{21, 19}, std::pair{3, 3}}) {
        TestImage img(w, h, pixelTypeOfSlot(slot));
        img.randomize(uint32_t(7000 + mode * 10 + slot + w));
        // A few special pixels: empty taps (a NaN opacity counts as empty),
        // and a negative float channel.
        if (slot % 4 >= 2) {
            img.set(1, 1, 3, 0.0);
            img.set(2, 1, 3, std::numeric_limits<double>::quiet_NaN());
            img.set(w - 1, h - 1, 0, slot % 4 == 3 ? -0.5 : 0.0);
        } else {
            img.set(1, 1, 3, slot % 4 == 0 ? 255 : 65535);
        }
        std::unique_ptr<StreamImage> stream = streamCopy(img, 2);
        if (h > 3) {
            ASSERT_GT(stream->getBlockCount(), 4u) << "the image should span several blocks";
        }

        img.image->table.setImageMode(mode);
        stream->table.setStreamMode(mode);
        InterpolationKernel expected[vdr::kernelSlotCount];
        ASSERT_TRUE(vdr::streamKernelsOfLevel(level, mode, expected));
        ASSERT_EQ(stream->table.kernel(slot), expected[slot]);
        ASSERT_EQ(stream->table.mode, mode);

        std::vector<std::pair<double, double>> positions;
        for (double y : positionsAlong(h, false))
            for (double x : positionsAlong(w, wrapsSlot(slot)))
                positions.emplace_back(x, y);
        std::mt19937 rng(uint32_t(mode * 131 + slot));
        std::uniform_real_distribution<double> ux(-1.2, (wrapsSlot(slot) ? 2.0 : 1.0) * w + 0.2);
        std::uniform_real_distribution<double> uy(-1.2, h + 0.2);
        for (int i = 0; i < 60; ++i)
            positions.emplace_back(ux(rng), uy(rng));

        for (const auto& [x, y] : positions) {
            const std::vector<uint8_t> want = img.sample(img.image->table.kernel(slot), x, y);
            const std::vector<uint8_t> got = sampleTable(stream->table, slot, img.bytes(), x, y);
            EXPECT_EQ(got, want) << "size " << w << "x" << h << " at (" << x << ", " << y << ")";
            ASSERT_EQ(totalReferences(*stream), 0) << "a row stayed locked at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllKernels, StreamKernelAgainstImageKernel, ::testing::ValuesIn(everyLevelModeSlot()),
                         levelModeSlotName);

// ---------------------------------------------------------------------------
// Fillers

using Filler = void (InterpolationKernelTable::*)();
const Filler fillers[4] = {&InterpolationKernelTable::fillStreamKernelsF16c,
                           &InterpolationKernelTable::fillStreamKernelsFma,
                           &InterpolationKernelTable::fillStreamKernelsSse2,
                           &InterpolationKernelTable::fillStreamKernelsScalar};

void dummyKernel(const InterpolationKernelTable*, double, double, void*) {}

TEST(StreamKernelFillers, InvalidModeKeepsEverySlotAndFillersNeverWriteTheMode)
{
    for (int level = 0; level < 4; ++level)
        for (int mode : {13, 100, 103, -1}) {
            InterpolationKernelTable t;
            t.mode = static_cast<vdr::tInterpolationMode>(mode);
            for (int s = 0; s < vdr::kernelSlotCount; ++s)
                t.kernel(s) = &dummyKernel;
            (t.*fillers[level])();
            for (int s = 0; s < vdr::kernelSlotCount; ++s)
                EXPECT_EQ(t.kernel(s), &dummyKernel) << "level " << level << " mode " << mode << " slot " << s;
            EXPECT_EQ(t.mode, mode);
        }
}

TEST(StreamKernelFillers, StoreEachLevelsMembers)
{
    struct Expect {
        int level;
        int mode;
        InterpolationKernel slots[8];
    };
    const Expect cases[] = {
        {1, 0, {vdr::streamInterpBilinearRGBA8F16c, vdr::streamInterpBilinearRGBA16F16c,
                vdr::streamInterpBilinearRGBAHalfFma, vdr::streamInterpBilinearRGBAFloatF16c,
                vdr::streamInterpBilinearRGBA8WrapF16c, vdr::streamInterpBilinearRGBA16WrapF16c,
                vdr::streamInterpBilinearRGBAHalfWrapFma, vdr::streamInterpBilinearRGBAFloatWrapF16c}},
        {1, 5, {vdr::streamInterpLanczos2RGBA8F16c, vdr::streamInterpLanczos2RGBA16F16c,
                vdr::streamInterpLanczos2RGBAHalfFma, vdr::streamInterpLanczos2RGBAFloatF16c,
                vdr::streamInterpLanczos2RGBA8WrapF16c, vdr::streamInterpLanczos2RGBA16WrapF16c,
                vdr::streamInterpLanczos2RGBAHalfWrapFma, vdr::streamInterpLanczos2RGBAFloatWrapF16c}},
        {1, 9, {vdr::streamInterpSpline16RGBA8Fma, vdr::streamInterpSpline16RGBA16Fma,
                vdr::streamInterpSpline16RGBAHalfFma, vdr::streamInterpSpline16RGBAFloatFma,
                vdr::streamInterpSpline16RGBA8WrapFma, vdr::streamInterpSpline16RGBA16WrapFma,
                vdr::streamInterpSpline16RGBAHalfWrapFma, vdr::streamInterpSpline16RGBAFloatWrapFma}},
        {0, 102, {vdr::streamInterpKernel102RGBA8F16c, vdr::streamInterpKernel102RGBA16F16c,
                  vdr::streamInterpKernel102RGBAHalfF16c, vdr::streamInterpKernel102RGBAFloatF16c,
                  vdr::streamInterpKernel102RGBA8WrapF16c, vdr::streamInterpKernel102RGBA16WrapF16c,
                  vdr::streamInterpKernel102RGBAHalfWrapF16c, vdr::streamInterpKernel102RGBAFloatWrapF16c}},
        {2, 9, {vdr::streamInterpSpline16RGBA8Sse2, vdr::streamInterpSpline16RGBA16Sse2,
                vdr::streamInterpSpline16RGBAHalfSse2, vdr::streamInterpSpline16RGBAFloatSse2,
                vdr::streamInterpSpline16RGBA8WrapSse2, vdr::streamInterpSpline16RGBA16WrapSse2,
                vdr::streamInterpSpline16RGBAHalfWrapSse2, vdr::streamInterpSpline16RGBAFloatWrapSse2}},
        {3, 6, {vdr::streamInterpLanczos3RGBA8Scalar, vdr::streamInterpLanczos3RGBA16Scalar,
                vdr::streamInterpLanczos3RGBAHalfScalar, vdr::streamInterpLanczos3RGBAFloatScalar,
                vdr::streamInterpLanczos3RGBA8WrapScalar, vdr::streamInterpLanczos3RGBA16WrapScalar,
                vdr::streamInterpLanczos3RGBAHalfWrapScalar, vdr::streamInterpLanczos3RGBAFloatWrapScalar}},
    };
    for (const Expect& c : cases) {
        InterpolationKernelTable t;
        t.mode = static_cast<vdr::tInterpolationMode>(c.mode);
        (t.*fillers[c.level])();
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ(t.kernel(s), c.slots[s]) << "level " << c.level << " mode " << c.mode << " slot " << s;
    }
    // Modes 2 and 12: the same shared members at every level.
    for (int mode : {2, 12})
        for (int level = 0; level < 4; ++level) {
            InterpolationKernelTable t;
            t.mode = static_cast<vdr::tInterpolationMode>(mode);
            (t.*fillers[level])();
            EXPECT_EQ(t.kernel(0), mode == 2 ? vdr::streamInterpCubicSkipEmptyRGBA8 : vdr::streamInterpNearestRGBA8);
            EXPECT_EQ(t.kernel(7), mode == 2 ? vdr::streamInterpCubicSkipEmptyRGBAFloatWrap
                                             : vdr::streamInterpNearestRGBAFloatWrap);
        }
}

TEST(StreamKernelFillers, SetStreamModeFollowsTheForcedLevel)
{
    for (KernelLevel level : {KernelLevel::F16c, KernelLevel::Fma, KernelLevel::Sse2, KernelLevel::Scalar}) {
        ScopedLevel forced(level);
        if (!forced.ok())
            continue;
        for (int mode : allModes) {
            InterpolationKernelTable t;
            t.setStreamMode(mode);
            InterpolationKernel expected[vdr::kernelSlotCount];
            ASSERT_TRUE(vdr::streamKernelsOfLevel(level, mode, expected));
            EXPECT_EQ(t.mode, mode);
            for (int s = 0; s < 8; ++s) {
                EXPECT_EQ(t.kernel(s), expected[s]) << levelName(level) << " mode " << mode << " slot " << s;
            }
        }
        InterpolationKernelTable t;
        t.setStreamMode(0);
        const InterpolationKernel before = t.kernel(3);
        t.setStreamMode(103);
        EXPECT_EQ(t.mode, 103);
        EXPECT_EQ(t.kernel(3), before) << "an invalid mode keeps the slots";
    }
}

// ---------------------------------------------------------------------------
// Sampling from the pool workers under a small budget

class StreamKernelSampling : public StreamKernelTestBase {};

TEST_F(StreamKernelSampling, PoolWorkersUnderSmallBudgetMatchUnlimitedAndReleaseEveryBlock)
{
    const int w = 96, h = 80;
    struct ModeSlot {
        int mode;
        int slot;
    };
    const ModeSlot runs[] = {{6, 0}, {0, 2}, {2, 1}, {8, 7}, {12, 3}, {102, 0}};
    for (const ModeSlot& run : runs) {
        TestImage img(w, h, pixelTypeOfSlot(run.slot));
        img.randomize(uint32_t(99 + run.mode + run.slot));
        std::unique_ptr<StreamImage> stream = streamCopy(img, 4);
        ASSERT_EQ(stream->getBlockCount(), 20u);
        stream->table.setStreamMode(run.mode);

        // Each loop index samples one output row across the image and back.
        const int outRows = 64, outCols = 80;
        auto position = [&](int i, int j) {
            return std::pair{-1.0 + (w + 1.5) * j / outCols + 0.013 * i, -1.0 + (h + 1.5) * i / outRows};
        };
        const size_t bytes = size_t(img.bytes());
        std::vector<uint8_t> unlimited(outRows * outCols * bytes), limited(unlimited.size(), 0xCD);
        for (int i = 0; i < outRows; ++i)
            for (int j = 0; j < outCols; ++j) {
                const auto [x, y] = position(i, j);
                stream->table.kernel(run.slot)(&stream->table, x, y, &unlimited[(i * outCols + j) * bytes]);
            }

        {
            // A budget of a few blocks: the workers keep evicting each other's rows.
            korvane::test::ScopedBudget budget(4 * int64_t(stream->blockByteSize(0)));
            korvane::test::evictEverything();
            vdr::mainPool.loop(
                0, outRows,
                [&](int i) {
                    for (int j = 0; j < outCols; ++j) {
                        const auto [x, y] = position(i, j);
                        stream->table.kernel(run.slot)(&stream->table, x, y, &limited[(i * outCols + j) * bytes]);
                    }
                },
                vdr::LoopPerIndex, nullptr, 0, 0, 0);
            EXPECT_LT(stream->getResidentCount(), int32_t(stream->getBlockCount()))
                << "the budget should have kept blocks out";
        }
        EXPECT_EQ(limited, unlimited) << "mode " << run.mode << " slot " << slotName(run.slot);
        EXPECT_FALSE(stream->hasIoError());
        for (uint32_t b = 0; b < stream->getBlockCount(); ++b)
            EXPECT_EQ(stream->blockReferenceCount(b), 0) << "block " << b;
    }
}

} // namespace

} // namespace streamkernelstest
