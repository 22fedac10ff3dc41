#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "image/BaseImage.h"
#include "image/ImageScalingEntries.h"
#include "image/ImageScalingRotation.h"
#include "image/ImageScalingTestSupport.h"
#include "image/ImgHistory.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "threading/ThreadPool.h"

namespace {

using korvane::test::firstDifference;
using korvane::test::pixelAt;
using vdr::tbaseImageData;
using KvRenderer::StreamImage;

// Rows (a b c) and (d e f), each letter in the first byte of its pixel.
std::unique_ptr<tbaseImageData> letters()
{
    auto image = std::make_unique<tbaseImageData>(3, 2, vdr::kPixelRgba8);
    const char* text = "abcdef";
    for (int i = 0; i < 6; ++i) {
        uint8_t* p = pixelAt(*image, i % 3, i / 3);
        p[0] = uint8_t(text[i]);
        p[1] = p[2] = p[3] = 0;
    }
    return image;
}

std::string rowsOf(tbaseImageData& image)
{
    std::string s;
    for (int32_t y = 0; y < image.height; ++y) {
        if (y)
            s += ' ';
        for (int32_t x = 0; x < image.width; ++x)
            s += char(pixelAt(image, x, y)[0]);
    }
    return s;
}

struct TurnCase {
    int degrees; // 0 means mirror
    const char* expected;
};

class QuarterTurnLetters : public korvane::test::StreamImageTestBase,
                           public ::testing::WithParamInterface<TurnCase> {};

TEST_P(QuarterTurnLetters, MovesPixelsAsTheTableSays)
{
    const TurnCase& c = GetParam();
    auto image = letters();
    auto stream = korvane::test::streamCopy(*image);
    if (c.degrees == 0) {
        EXPECT_TRUE(vdr::mirrorImageData(image.get()));
        EXPECT_TRUE(vdr::mirrorStreamImage(*stream));
    } else {
        EXPECT_TRUE(vdr::quarterRotate(*image, c.degrees, nullptr));
        EXPECT_TRUE(vdr::quarterRotate(*stream, c.degrees, nullptr));
    }
    EXPECT_EQ(rowsOf(*image), c.expected) << "in memory, " << c.degrees;
    auto fromStream = korvane::test::memoryCopy(*stream);
    EXPECT_EQ(rowsOf(*fromStream), c.expected) << "stream, " << c.degrees;
}

INSTANTIATE_TEST_SUITE_P(Letters, QuarterTurnLetters,
                         ::testing::Values(TurnCase{90, "da eb fc"}, TurnCase{270, "cf be ad"},
                                           TurnCase{180, "fed cba"}, TurnCase{0, "cba fed"}));

class QuarterTurns : public korvane::test::StreamImageTestBase,
                     public ::testing::WithParamInterface<uint32_t> {};

TEST_P(QuarterTurns, CompositionsRestoreTheImageInBothClasses)
{
    const uint32_t type = GetParam();
    tbaseImageData original(7, 5, type);
    korvane::test::fillPattern(original, type);
    const std::vector<std::vector<int>> sequences = {{90, 90, 90, 90}, {90, 270}, {180, 180}, {0, 0}, {270, 180, 270}};
    for (const auto& seq : sequences) {
        tbaseImageData image(7, 5, type);
        korvane::test::fillPattern(image, type);
        auto stream = korvane::test::streamCopy(image);
        int total = 0;
        for (int d : seq) {
            if (d == 0) {
                vdr::mirrorImageData(&image);
                vdr::mirrorStreamImage(*stream);
            } else {
                ASSERT_TRUE(vdr::quarterRotate(image, d, nullptr));
                ASSERT_TRUE(vdr::quarterRotate(*stream, d, nullptr));
            }
            total += d;
        }
        EXPECT_EQ(firstDifference(original, image), "") << "in memory, sequence of " << seq.size() << " starting " << seq[0];
        auto back = korvane::test::memoryCopy(*stream);
        EXPECT_EQ(firstDifference(original, *back), "") << "stream, sequence of " << seq.size() << " starting " << seq[0];
    }
}

INSTANTIATE_TEST_SUITE_P(AllPixelWidths, QuarterTurns,
                         ::testing::Values(uint32_t(vdr::kPixelRgba8), uint32_t(vdr::kPixelRgba16),
                                           uint32_t(vdr::kPixelRgba15), uint32_t(vdr::kPixelRgbaHalf),
                                           uint32_t(vdr::kPixelRgbaFloat)));

TEST(QuarterTurn, OtherAnglesAreRefusedWithoutProgress)
{
    auto image = letters();
    for (int d : {0, 45, 360, -90}) {
        bool called = false;
        EXPECT_FALSE(vdr::quarterRotate(*image, d, [&](double) { called = true; })) << d;
        EXPECT_FALSE(called) << d;
        EXPECT_EQ(rowsOf(*image), "abc def") << d;
    }
}

TEST(QuarterTurn, OnePixelImageAndOneRowImage)
{
    tbaseImageData one(1, 1, vdr::kPixelRgbaFloat);
    korvane::test::fillPattern(one, 1);
    tbaseImageData copy(1, 1, vdr::kPixelRgbaFloat);
    korvane::test::fillPattern(copy, 1);
    for (int d : {90, 180, 270}) {
        EXPECT_TRUE(vdr::quarterRotate(one, d, nullptr));
        EXPECT_EQ(firstDifference(one, copy), "") << d;
    }
    tbaseImageData row(5, 1, vdr::kPixelRgba8);
    korvane::test::fillPattern(row, 2);
    tbaseImageData mirrored(5, 1, vdr::kPixelRgba8);
    korvane::test::fillPattern(mirrored, 2);
    vdr::mirrorImageData(&mirrored);
    EXPECT_TRUE(vdr::quarterRotate(row, 180, nullptr));
    EXPECT_EQ(firstDifference(row, mirrored), "");
}

TEST(QuarterTurn, StepHandlesOnlyRgbaTypes)
{
    tbaseImageData grey(4, 3, vdr::kPixelGray8);
    korvane::test::fillPattern(grey, 3);
    tbaseImageData greyCopy(4, 3, vdr::kPixelGray8);
    korvane::test::fillPattern(greyCopy, 3);
    EXPECT_FALSE(vdr::quarterRotateImageData(90, &grey, nullptr));
    EXPECT_TRUE(vdr::mirrorImageData(&grey));
    EXPECT_EQ(firstDifference(grey, greyCopy), "");

    auto image = letters();
    EXPECT_TRUE(vdr::quarterRotateImageData(90, image.get(), &grey));
    EXPECT_EQ(rowsOf(*image), "da eb fc");
    EXPECT_EQ(firstDifference(grey, greyCopy), "");
    auto second = letters();
    EXPECT_FALSE(vdr::quarterRotateImageData(90, &grey, second.get()));
    EXPECT_EQ(rowsOf(*second), "abc def");
}

TEST(QuarterTurn, NestedInAPoolTaskGivesTheSamePixels)
{
    tbaseImageData expected(64, 40, vdr::kPixelRgba16);
    korvane::test::fillPattern(expected, 9);
    tbaseImageData nested(64, 40, vdr::kPixelRgba16);
    korvane::test::fillPattern(nested, 9);
    ASSERT_TRUE(vdr::quarterRotate(expected, 90, nullptr));
    vdr::mainPool.loop(
        0, 1, [&](int) { vdr::quarterRotate(nested, 90, nullptr); }, vdr::LoopPerIndex, nullptr, 0, 0, 0);
    EXPECT_EQ(firstDifference(expected, nested), "");
}

class StreamQuarterTurn : public korvane::test::StreamImageTestBase {};

TEST_F(StreamQuarterTurn, ImageTwiceTheBudgetTurnsAndComesBack)
{
    korvane::test::ScopedBlockLimit blocks(8192);
    korvane::test::ScopedBudget budget(128 * 1024);
    tbaseImageData original(320, 200, vdr::kPixelRgba8);
    korvane::test::fillPattern(original, 17);
    tbaseImageData turned(320, 200, vdr::kPixelRgba8);
    korvane::test::fillPattern(turned, 17);
    ASSERT_TRUE(vdr::quarterRotate(turned, 90, nullptr));
    auto stream = korvane::test::streamCopy(original);
    std::vector<double> progress;
    ASSERT_TRUE(vdr::quarterRotate(*stream, 90, [&](double f) { progress.push_back(f); }));
    auto once = korvane::test::memoryCopy(*stream);
    EXPECT_EQ(firstDifference(turned, *once), "");
    ASSERT_FALSE(progress.empty());
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    for (int d : {90, 90, 90})
        ASSERT_TRUE(vdr::quarterRotate(*stream, d, nullptr));
    auto back = korvane::test::memoryCopy(*stream);
    EXPECT_EQ(firstDifference(original, *back), "");
    EXPECT_FALSE(stream->hasIoError());
}

// ---- Exif orientations -----------------------------------------------------------------------

struct Orientation {
    int code;
    std::vector<int> operations; // degrees, 0 for a mirror
};

TEST(Orientation, EightCompositionsMoveAndRecordAsTheTableSays)
{
    const std::vector<Orientation> table = {{1, {}},       {2, {0}},       {3, {180}},      {4, {180, 0}},
                                            {5, {90, 0}},  {6, {90}},      {7, {270, 0}},   {8, {270}}};
    const int32_t W = 5, H = 3;
    for (const Orientation& o : table) {
        tbaseImageData image(W, H, vdr::kPixelRgba8);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                korvane::test::setPixel<uint8_t>(image, x, y, uint8_t(x), uint8_t(y), 0, 0);
        tbaseImageData replayed(W, H, vdr::kPixelRgba8);
        std::memcpy(replayed.getRow(0), image.getRow(0), size_t(W) * H * 4);
        for (int32_t y = 0; y < H; ++y)
            std::memcpy(replayed.getRow(y), image.getRow(y), size_t(W) * 4);
        vdr::ImgHistory steps;
        for (int op : o.operations) {
            if (op == 0) {
                vdr::mirrorImageData(&image);
                steps.toggleMirror();
            } else {
                vdr::quarterRotate(image, op, nullptr);
                steps.addRotation(op);
            }
        }
        // Where the stored pixel (x, y) is displayed.
        auto place = [&](int32_t x, int32_t y) -> std::pair<int32_t, int32_t> {
            switch (o.code) {
            case 2: return {W - 1 - x, y};
            case 3: return {W - 1 - x, H - 1 - y};
            case 4: return {x, H - 1 - y};
            case 5: return {y, x};
            case 6: return {H - 1 - y, x};
            case 7: return {H - 1 - y, W - 1 - x};
            case 8: return {y, W - 1 - x};
            default: return {x, y};
            }
        };
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const auto [dx, dy] = place(x, y);
                ASSERT_EQ(pixelAt(image, dx, dy)[0], x) << "orientation " << o.code;
                ASSERT_EQ(pixelAt(image, dx, dy)[1], y) << "orientation " << o.code;
            }
        ASSERT_EQ(steps.size(), o.operations.size()) << "orientation " << o.code;
        for (size_t i = 0; i < o.operations.size(); ++i) {
            const std::vector<uint8_t>& s = steps.step(i);
            int32_t type, degrees = 0;
            std::memcpy(&type, s.data(), 4);
            if (o.operations[i] == 0) {
                EXPECT_EQ(type, vdr::EditMirror) << "orientation " << o.code;
            } else {
                std::memcpy(&degrees, s.data() + 4, 4);
                EXPECT_EQ(type, vdr::EditQuarterTurn) << "orientation " << o.code;
                EXPECT_EQ(degrees, o.operations[i]) << "orientation " << o.code;
            }
        }
        ASSERT_TRUE(steps.applyToImage(&replayed, nullptr, 1.0)) << "orientation " << o.code;
        EXPECT_EQ(firstDifference(image, replayed), "") << "orientation " << o.code;
    }
}

// ---- Rotation by an angle ------------------------------------------------------------------------

constexpr double kThirtyDegrees = 0.5235987755982988;

TEST(AngleRotation, FrameSizesOfTheWorkedExample)
{
    const vdr::QuadFrame box = vdr::rotationFrame(100, 50, false, kThirtyDegrees);
    EXPECT_EQ(box.width, 112);
    EXPECT_EQ(box.height, 93);
    const vdr::QuadFrame inner = vdr::rotationFrame(100, 50, true, kThirtyDegrees);
    EXPECT_EQ(inner.width, 62);
    EXPECT_EQ(inner.height, 7);
    const vdr::QuadFrame small = vdr::rotationFrame(100, 50, false, 0.01);
    EXPECT_EQ(small.y0, 0);
    EXPECT_NEAR(small.x0, 50 * std::sin(0.01), 1.0);
    EXPECT_NEAR(small.y1, 100 * std::sin(0.01), 1.0);
    const vdr::QuadFrame one = vdr::rotationFrame(1, 1, true, 0.7);
    EXPECT_GE(one.width, 1);
    EXPECT_GE(one.height, 1);
}

TEST(AngleRotation, RotatesBothSizesAndFillsUncoveredCornersWithTheOutOfRangePixel)
{
    for (bool autoCrop : {false, true}) {
        tbaseImageData image(100, 50, vdr::kPixelRgba8);
        korvane::test::fillPattern(image, 4);
        for (int32_t y = 0; y < 50; ++y)
            for (int32_t x = 0; x < 100; ++x)
                pixelAt(image, x, y)[3] = 0;
        image.table.setImageMode(vdr::Lanczos3);
        ASSERT_TRUE(vdr::rotateImageData(image, autoCrop, kThirtyDegrees, nullptr));
        EXPECT_EQ(image.width, autoCrop ? 62 : 112);
        EXPECT_EQ(image.height, autoCrop ? 7 : 93);
        EXPECT_EQ(image.table.mode, vdr::Bilinear);
        if (!autoCrop) {
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(pixelAt(image, 0, 0)[c], 255);
            EXPECT_EQ(pixelAt(image, 56, 46)[3], 0); // the centre is covered
        }
    }
}

TEST(AngleRotation, ZeroAndNanLeaveEverythingAsItWas)
{
    auto image = letters();
    image->table.setImageMode(vdr::Lanczos3);
    bool called = false;
    EXPECT_TRUE(vdr::rotateImageData(*image, false, 0.0, [&](double) { called = true; }));
    EXPECT_TRUE(vdr::rotateImageData(*image, false, std::nan(""), [&](double) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(rowsOf(*image), "abc def");
    EXPECT_EQ(image->table.mode, vdr::Lanczos3);
}

TEST(AngleRotation, Type8192SamplesLike4096AndLeavesNoUndefinedPixel)
{
    tbaseImageData full(40, 30, vdr::kPixelRgba15);
    tbaseImageData wide(40, 30, vdr::kPixelRgba16);
    korvane::test::fillPattern(full, 8);
    korvane::test::fillPattern(wide, 8);
    ASSERT_TRUE(vdr::rotateImageData(full, false, 0.3, nullptr));
    ASSERT_TRUE(vdr::rotateImageData(wide, false, 0.3, nullptr));
    ASSERT_EQ(full.width, wide.width);
    wide.pixelType = vdr::kPixelRgba15; // compare the bytes only
    EXPECT_EQ(firstDifference(full, wide), "");
}

TEST(AngleRotation, DegenerateFrameFillsEveryPixelWithTheOutOfRangePixel)
{
    tbaseImageData image(2, 2, vdr::kPixelRgbaFloat);
    korvane::test::fillPattern(image, 1);
    vdr::QuadFrame frame;
    frame.width = 3;
    frame.height = 12;
    frame.x1 = 1; // the left edge vector is zero: d = 0
    std::vector<double> progress;
    ASSERT_TRUE(vdr::resampleParallelogram(image, frame, [&](double f) { progress.push_back(f); }));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 12);
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(korvane::test::channel<float>(image, x, y, 0), 1.0f);
            EXPECT_EQ(korvane::test::channel<float>(image, x, y, 3), 0.0f);
        }
    EXPECT_EQ(progress, (std::vector<double>{0.0, 5.0 / 12.0, 10.0 / 12.0}));

    tbaseImageData grey(3, 3, vdr::kPixelGray8);
    korvane::test::fillPattern(grey, 1);
    ASSERT_TRUE(vdr::rotateImageData(grey, false, 0.5, nullptr));
    for (int32_t y = 0; y < grey.height; ++y)
        for (int32_t x = 0; x < grey.width; ++x)
            EXPECT_EQ(grey.getRow(y)[x], 255);
}

class StreamAngleRotation : public korvane::test::StreamImageTestBase {};

TEST_F(StreamAngleRotation, StreamRotationMatchesTheInMemoryOne)
{
    tbaseImageData image(100, 50, vdr::kPixelRgba8);
    korvane::test::fillPattern(image, 12);
    auto stream = korvane::test::streamCopy(image);
    ASSERT_TRUE(vdr::rotateImageData(image, false, kThirtyDegrees, nullptr));
    ASSERT_TRUE(vdr::rotateStreamImage(*stream, false, kThirtyDegrees, nullptr));
    EXPECT_EQ(stream->table.mode, vdr::Bilinear);
    auto back = korvane::test::memoryCopy(*stream);
    EXPECT_EQ(firstDifference(image, *back), "");
}

} // namespace
