#include "panorama/PanoramaSingleRow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/BrightenTable.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/MoveCropEdge.h"
#include "panorama/PanoramaState.h"
#include "panorama/SingleRowSettings.h"
#include "panorama/TemporaryFiles.h"
#include "platform/FileSystem.h"
#include "support/TestEnvironment.h"

namespace {

using vdr::InputImage;
using vdr::PanoImage;
using vdr::singlerow::PanoramaSingleRow;

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// An RGBA image whose first channel holds base + column and whose second
// channel holds the row; opaque.
std::unique_ptr<PanoImage> pattern(int32_t w, int32_t h, int32_t base, uint32_t pixelType = 4)
{
    auto image = std::make_unique<PanoImage>(w, h, pixelType);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (pixelType == 4) {
                uint8_t* p = image->getRow(y) + size_t(x) * 4;
                p[0] = uint8_t(base + x);
                p[1] = uint8_t(y);
                p[2] = 7;
                p[3] = 0;
            } else {
                auto* p = reinterpret_cast<uint16_t*>(image->getRow(y) + size_t(x) * 8);
                p[0] = uint16_t((base + x) * 257);
                p[1] = uint16_t(y * 257);
                p[2] = 7 * 257;
                p[3] = 0;
            }
        }
    return image;
}

int32_t firstChannel(const PanoImage& image, int32_t x, int32_t y = 0)
{
    const uint8_t* row = image.getRow(y);
    if (image.bytesPerPixel == 8)
        return reinterpret_cast<const uint16_t*>(row + size_t(x) * 8)[0] / 257;
    return row[size_t(x) * 4];
}

bool isEmptyPixel(const PanoImage& image, int32_t x, int32_t y = 0)
{
    const uint8_t* row = image.getRow(y);
    if (image.bytesPerPixel == 8)
        return reinterpret_cast<const uint16_t*>(row + size_t(x) * 8)[3] == 65535;
    return row[size_t(x) * 4 + 3] == 255;
}

void setOutline(PanoImage& image, double x0, double x1)
{
    const double h = image.height - 1;
    const double corners[4][2] = {{x0, 0}, {x1, 0}, {x1, h}, {x0, h}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 2; ++k)
            image.outline[c][k] = image.savedOutline[c][k] = corners[c][k];
}

// Writes `saved` as the image's saved aligned copy.
std::wstring linkSaved(PanoImage& image, const PanoImage& saved, const std::wstring& name)
{
    const std::wstring path = korvane::test::testTempFolder() + L"sr-" + name + L".bmp";
    EXPECT_TRUE(vdr::saveTemporaryBmp(saved, path, true));
    image.sourceInfo.singleRowFile.path = path;
    image.sourceInfo.singleRowFile.keepFile = false;
    image.sourceInfo.singleRowFile.width = saved.width;
    image.sourceInfo.singleRowFile.height = saved.height;
    return path;
}

// ---- Strips.

TEST(SingleRowStrips, RemovingLeftColumnsShiftsAndClampsTheOutline)
{
    auto image = pattern(20, 3, 0);
    setOutline(*image, 3, 19);
    image->removeLeftColumns(10);
    EXPECT_EQ(image->width, 10);
    EXPECT_EQ(image->cutLeft, 10);
    EXPECT_EQ(firstChannel(*image, 0), 10);
    EXPECT_EQ(firstChannel(*image, 9, 2), 19);
    EXPECT_EQ(image->outline[0][0], 0.0); // 3 - 10 clamps to 0
    EXPECT_EQ(image->outline[3][0], 0.0);
    EXPECT_EQ(image->outline[1][0], 9.0); // 19 - 10
}

TEST(SingleRowStrips, RemovingRightColumnsClampsOnlyTheRightCorners)
{
    auto image = pattern(20, 3, 0);
    setOutline(*image, 3, 19);
    image->removeRightColumns(8);
    EXPECT_EQ(image->width, 12);
    EXPECT_EQ(image->cutRight, 8);
    EXPECT_EQ(firstChannel(*image, 11), 11);
    EXPECT_EQ(image->outline[0][0], 3.0);
    EXPECT_EQ(image->outline[1][0], 11.0);
    EXPECT_EQ(image->outline[2][0], 11.0);
}

TEST(SingleRowStrips, PixelsOnlyRestoreOfAnUncutImageCopiesHalfTheSavedWidth)
{
    for (const uint32_t type : {4u, 4096u}) {
        SCOPED_TRACE(type);
        auto image = pattern(20, 3, 0, type);
        auto saved = pattern(20, 3, 100, type);
        linkSaved(*image, *saved, L"half-" + std::to_wstring(type));
        ASSERT_TRUE(image->restoreLeftOverlap(true));
        for (int32_t x = 0; x < 10; ++x)
            EXPECT_EQ(firstChannel(*image, x, 1), 100 + x) << x;
        EXPECT_EQ(firstChannel(*image, 10, 1), 10);
        ASSERT_TRUE(image->restoreRightOverlap(true));
        for (int32_t x = 10; x < 20; ++x)
            EXPECT_EQ(firstChannel(*image, x, 2), 100 + x) << x;
    }
}

TEST(SingleRowStrips, WideningGivesBackTheCutColumnsFromTheSavedImage)
{
    auto image = pattern(20, 3, 0);
    auto saved = pattern(20, 3, 100);
    setOutline(*image, 2, 18);
    linkSaved(*image, *saved, L"widen");
    image->removeLeftColumns(4);
    image->removeRightColumns(5);
    ASSERT_EQ(image->width, 11);
    ASSERT_TRUE(image->restoreRightOverlap(false));
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->cutRight, 0);
    EXPECT_EQ(image->outline[1][0], 14.0); // saved 18 less the 4 cut on the left
    // Saved columns 10..19 land at 6..15.
    EXPECT_EQ(firstChannel(*image, 15), 119);
    EXPECT_EQ(firstChannel(*image, 6), 110);
    EXPECT_EQ(firstChannel(*image, 5), 9);
    ASSERT_TRUE(image->restoreLeftOverlap(false));
    EXPECT_EQ(image->width, 20);
    EXPECT_EQ(image->cutLeft, 0);
    EXPECT_EQ(image->outline[0][0], 2.0);
    EXPECT_EQ(image->outline[1][0], 18.0);
    EXPECT_EQ(firstChannel(*image, 0), 100);
    EXPECT_EQ(firstChannel(*image, 9), 109);
}

TEST(SingleRowStrips, ASavedImageOfTheWrongWidthIsRefused)
{
    auto image = pattern(20, 3, 0);
    auto saved = pattern(22, 3, 100);
    linkSaved(*image, *saved, L"wrong");
    EXPECT_FALSE(image->restoreLeftOverlap(true));
    EXPECT_FALSE(image->restoreRightOverlap(true));
    for (int32_t x = 0; x < 20; ++x)
        EXPECT_EQ(firstChannel(*image, x), x);
}

TEST(SingleRowStrips, WideningWithoutASavedFileLeavesEmptyPixels)
{
    for (const uint32_t type : {4u, 4096u}) {
        SCOPED_TRACE(type);
        auto image = pattern(20, 2, 0, type);
        image->removeRightColumns(6);
        image->removeLeftColumns(4);
        image->sourceInfo.singleRowFile.path = korvane::test::testTempFolder() + L"sr-none.bmp";
        image->sourceInfo.singleRowFile.keepFile = false;
        image->sourceInfo.singleRowFile.width = 20;
        image->sourceInfo.singleRowFile.height = 2;
        EXPECT_FALSE(image->restoreRightOverlap(false));
        EXPECT_FALSE(image->restoreLeftOverlap(false));
        ASSERT_EQ(image->width, 20);
        for (int32_t x : {0, 3, 14, 19})
            EXPECT_TRUE(isEmptyPixel(*image, x, 1)) << x;
        EXPECT_EQ(firstChannel(*image, 4), 4);
        EXPECT_EQ(firstChannel(*image, 13), 13);
        image->sourceInfo.singleRowFile = vdr::defaultLinkedFileRef();
    }
}

// ---- The panorama model.

struct Records {
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
};

class SingleRowModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        panorama.reset();
        records = std::make_unique<Records>();
        panorama = std::make_unique<PanoramaSingleRow>(L"row", 1, &records->state, &records->options,
                                                       &records->metadata);
    }
    void TearDown() override
    {
        panorama.reset();
        records.reset();
    }

    // Appends an image whose work image is w x h, placed at (x, y).
    PanoImage& add(int32_t w, int32_t h, int32_t x = 0, int32_t y = 0)
    {
        auto* image = new InputImage(pattern(w, h, 0));
        image->workImage = pattern(w, h, 0);
        PanoImage& work = *image->workImage;
        setOutline(work, 0, w - 1);
        work.positionX = x;
        work.positionY = y;
        panorama->images.append(image);
        return work;
    }

    std::unique_ptr<Records> records;
    std::unique_ptr<PanoramaSingleRow> panorama;
};

TEST_F(SingleRowModel, CutPairOverlapSharesTheOverlapByTheGRule)
{
    const struct {
        int32_t width;
        int32_t overlap;
        bool result;
        int32_t leftWidth;
        int32_t rightWidth;
        int32_t overlapAfter;
    } cases[] = {
        {100, 80, true, 70, 70, 20},  // g = 80 - 50 = 30, 80 >= 60
        {100, 60, true, 90, 90, 40},  // g = 10
        {100, 90, true, 60, 60, 10},  // g = 40, 90 >= 80
        {100, 50, false, 100, 100, 50}, // g = 0: too small to share
        {100, 99, true, 51, 51, 1},   // g = 49, 99 >= 98
        {40, 39, true, 21, 21, 1},    // g = 19, 39 >= 38
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlap);
        SetUp();
        PanoImage& left = add(c.width, 4);
        PanoImage& right = add(c.width, 4, c.width - c.overlap);
        right.overlapWidth = c.overlap;
        right.overlapFound = true;
        EXPECT_EQ(panorama->cutPairOverlap(0), c.result);
        EXPECT_FALSE(right.overlapFound);
        EXPECT_EQ(left.width, c.leftWidth);
        EXPECT_EQ(right.width, c.rightWidth);
        EXPECT_EQ(right.overlapWidth, c.overlapAfter);
        EXPECT_TRUE(panorama->cutPairOverlap(0)); // already cut
        EXPECT_EQ(right.width, c.rightWidth);
        TearDown();
    }
}

TEST_F(SingleRowModel, DShortOfTwoGTakesAThirdOfTheOverlap)
{
    // w1 = 100, w2 = 30: g = 40 - 15 = 25, and 40 < 50 gives g = 13.
    PanoImage& left = add(100, 4);
    PanoImage& right = add(30, 4, 60);
    right.overlapWidth = 40;
    right.overlapFound = true;
    EXPECT_TRUE(panorama->cutPairOverlap(0));
    EXPECT_EQ(left.width, 87);
    EXPECT_EQ(right.width, 17);
    EXPECT_EQ(right.overlapWidth, 14);
}

TEST_F(SingleRowModel, CuttingAllOverlapsStopsAtACancel)
{
    const auto saved = vdr::uiCallbacks->progress.isCancelled;
    int32_t asked = 0;
    int32_t cancelAt = 2;
    vdr::uiCallbacks->progress.isCancelled = [&] { return ++asked > cancelAt; };
    add(100, 10);
    for (int i = 1; i < 4; ++i) {
        PanoImage& work = add(100, 10);
        work.overlapWidth = 80;
        work.overlapFound = true;
    }
    EXPECT_FALSE(panorama->cutAllOverlaps());
    EXPECT_EQ(records->state.stage, 6);
    EXPECT_FALSE(panorama->images[1]->workImage->overlapFound);
    EXPECT_FALSE(panorama->images[2]->workImage->overlapFound);
    EXPECT_TRUE(panorama->images[3]->workImage->overlapFound); // after the cancel
    cancelAt = 1000;
    EXPECT_TRUE(panorama->cutAllOverlaps());
    EXPECT_FALSE(panorama->images[3]->workImage->overlapFound);
    vdr::uiCallbacks->progress.isCancelled = saved;
    // One image has no pair to cut.
    SetUp();
    add(100, 10);
    EXPECT_FALSE(panorama->cutAllOverlaps());
}

TEST_F(SingleRowModel, RestorePairOverlapRefusesTheLastIndex)
{
    add(50, 4);
    add(50, 4, 40);
    EXPECT_FALSE(panorama->restorePairOverlap(1));
    EXPECT_FALSE(panorama->restorePairOverlap(-1));
    panorama->images[1]->workImage->overlapFound = true;
    EXPECT_TRUE(panorama->restorePairOverlap(0));
}

TEST_F(SingleRowModel, RollBacksAboveTheStageChangeNothing)
{
    PanoImage& work = add(50, 4);
    work.toneTableValid = true;
    work.overlapWidth = 5;
    const struct {
        int32_t stage;
        bool (PanoramaSingleRow::*rollBack)();
    } cases[] = {
        {2, &PanoramaSingleRow::rollBackToStage2},
        {4, &PanoramaSingleRow::rollBackToStage5},
        {6, &PanoramaSingleRow::rollBackToStage8},
        {9, &PanoramaSingleRow::rollBackToStage10},
        {9, &PanoramaSingleRow::discardRenderedResult},
    };
    for (const auto& c : cases) {
        records->state.stage = c.stage;
        EXPECT_TRUE((panorama.get()->*c.rollBack)()) << c.stage;
        EXPECT_EQ(records->state.stage, c.stage);
        EXPECT_TRUE(work.toneTableValid);
        EXPECT_EQ(work.overlapWidth, 5);
    }
}

TEST_F(SingleRowModel, RollBackToStageTwoClearsTheRowState)
{
    PanoImage& work = add(50, 4);
    work.overlapWidth = 5;
    work.positionX = 9;
    work.toneTableValid = true;
    records->state.stage = 6;
    panorama->rollBackToStage2();
    EXPECT_EQ(records->state.stage, 2);
    EXPECT_EQ(work.overlapWidth, 0);
    EXPECT_EQ(work.positionX, 0);
    EXPECT_FALSE(work.toneTableValid);
}

TEST_F(SingleRowModel, RollBackToStageFiveReloadsReleasedImagesAtFullWidth)
{
    PanoImage& left = add(40, 6);
    PanoImage& right = add(40, 6, 10);
    right.overlapWidth = 30;
    right.overlapFound = true;
    auto savedLeft = pattern(40, 6, 100);
    auto savedRight = pattern(40, 6, 150);
    linkSaved(left, *savedLeft, L"rb5-left");
    linkSaved(right, *savedRight, L"rb5-right");
    ASSERT_TRUE(panorama->cutPairOverlap(0)); // g = 30 - 40 / 2 = 10 from each side
    const int32_t cut = left.cutRight;
    ASSERT_GT(cut, 0);
    right.toneTableValid = true;
    left.freeStorage();
    right.freeStorage();
    records->state.stage = 10;
    EXPECT_TRUE(panorama->rollBackToStage5());
    EXPECT_EQ(records->state.stage, 5);
    EXPECT_EQ(left.width, 40);
    EXPECT_EQ(right.width, 40);
    EXPECT_EQ(left.cutRight, 0);
    EXPECT_EQ(right.cutLeft, 0);
    EXPECT_EQ(right.overlapWidth, 30);
    EXPECT_EQ(firstChannel(left, 39), 139);
    EXPECT_EQ(firstChannel(right, 0), 150);
    EXPECT_FALSE(right.toneTableValid);
}

TEST_F(SingleRowModel, ResetOfAFullCircleRemovesTheClosingCopy)
{
    add(50, 4);
    add(50, 4, 40);
    records->options.layout.fullCircle = 1;
    records->state.stage = 6;
    panorama->reset();
    EXPECT_EQ(panorama->images.size(), 1u);
    EXPECT_EQ(records->options.layout.fullCircle, 0);
    records->options.layout.fullCircle = 1;
    panorama->reset();
    EXPECT_EQ(panorama->images.size(), 1u);
    EXPECT_EQ(records->options.layout.fullCircle, 0);
}

TEST_F(SingleRowModel, ResetOfAnImportedPanoramaChangesNothing)
{
    add(720, 360);
    panorama->setPanoramaAngle(360.0, 0.5);
    records->state.stage = 10;
    panorama->reset();
    EXPECT_EQ(records->options.layout.fullCircle, 1);
    EXPECT_EQ(records->state.stage, 10);
    EXPECT_EQ(panorama->images.size(), 1u);
}

TEST_F(SingleRowModel, PairsAreBuiltOnceAndSetUpAgainWhenTheirOverlapChanged)
{
    add(100, 40);
    PanoImage& second = add(100, 40);
    second.overlapWidth = 30;
    second.offsetY = 4;
    PanoImage& third = add(100, 36);
    third.overlapWidth = 20;
    third.offsetY = -6;
    ASSERT_TRUE(panorama->buildPairs());
    EXPECT_EQ(records->state.stage, 7);
    ASSERT_EQ(panorama->pairs.size(), 2u);
    const vdr::singlerow::PairDetails& first = *panorama->pairs[0];
    EXPECT_EQ(first.overlapWidth, 30);
    EXPECT_EQ(first.overlapHeight, 36); // left rows 4.., right rows 0..
    EXPECT_EQ(first.blendEnd, 30);
    EXPECT_TRUE(first.multiBand);
    EXPECT_EQ(first.leftOverlapHistogram.pixelCount, 30u * 36u);
    EXPECT_EQ(panorama->pairs[1]->overlapHeight, 30); // right rows 6..35 against left rows 0..29
    EXPECT_EQ(panorama->pairs[1]->lastIndex, 2);

    panorama->pairs[0]->tiles.push_back({0, 0, 10, 10, 1, 1});
    panorama->pairs[1]->tiles.push_back({0, 0, 10, 10, 1, 1});
    third.overlapWidth = 18;
    ASSERT_TRUE(panorama->buildPairs());
    EXPECT_EQ(panorama->pairs[0]->tiles.size(), 1u); // unchanged pair keeps its tiles
    EXPECT_TRUE(panorama->pairs[1]->tiles.empty());
    EXPECT_EQ(panorama->pairs[1]->overlapWidth, 18);
}

TEST(PairDetails, LeafCountHalvesTheLongerSide)
{
    const struct {
        int32_t width;
        int32_t height;
        int32_t minTile;
        int32_t iterations;
        int32_t leaves;
    } cases[] = {
        {20, 20, 16, 6, 1},    // both halves 10: a single tile
        {40, 20, 16, 6, 2},    // 40 -> 20, then both below
        {64, 256, 16, 6, 64},  // six halvings, the last while the height is still 32
        {200, 400, 16, 2, 4},  // the iteration limit
    };
    for (const auto& c : cases) {
        vdr::PanoImage left(c.width, c.height, 4), right(c.width, c.height, 4);
        right.overlapWidth = c.width;
        vdr::singlerow::PairDetails pair(&left, &right, true, 0, 1);
        EXPECT_EQ(pair.leafCount(c.minTile, c.iterations), c.leaves) << c.width << "x" << c.height;
    }
}

TEST(PairDetails, OnlyOneTileIsSelected)
{
    vdr::PanoImage left(10, 10, 4), right(10, 10, 4);
    vdr::singlerow::PairDetails pair(&left, &right, false, 0, 1);
    pair.addSelectedTile(3);
    pair.addSelectedTile(5);
    pair.addSelectedTile(-1);
    EXPECT_FALSE(pair.isTileSelected(3));
    EXPECT_TRUE(pair.isTileSelected(5));
}

TEST_F(SingleRowModel, CountsSixteenBitWorkImages)
{
    add(10, 4);
    auto* deep = new InputImage(pattern(10, 4, 0, 4096));
    deep->workImage = pattern(10, 4, 0, 4096);
    panorama->images.append(deep);
    EXPECT_EQ(panorama->countUsableImages(), 1);
}

// ---- Geometry.

double topEdgeAngle(const vdr::singlerow::CropQuad& q)
{
    return std::atan2(q[1].y - q[0].y, q[1].x - q[0].x);
}

TEST_F(SingleRowModel, UpdateBoundsLeavesASteepRowOneDegreeOff)
{
    const struct {
        double degrees;
        double expected;
        bool kept;
    } cases[] = {{5.0, 1.0, false}, {-5.0, -1.0, false}, {0.5, 0.0, true}, {-0.5, 0.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        SetUp();
        // Four 200 x 150 images 150 apart, each lower by the row's slope.
        const double slope = std::tan(c.degrees * kDegree);
        for (int i = 0; i < 4; ++i)
            add(200, 150, 150 * i, int32_t(std::lround(150 * i * slope)) + 100);
        panorama->updateBounds(0);
        const auto& q = panorama->cropQuad;
        // The row's own angle: the line from the first image's top-left to
        // the last image's top-right corner, on whole-pixel positions.
        const double own = std::atan2(std::lround(450 * slope), 649.0) / kDegree;
        EXPECT_NEAR(topEdgeAngle(q) / kDegree, c.kept ? own : c.expected, 1e-9);
        // Still a rectangle.
        const double dot = (q[1].x - q[0].x) * (q[3].x - q[0].x) + (q[1].y - q[0].y) * (q[3].y - q[0].y);
        EXPECT_NEAR(dot, 0.0, 1e-6);
        EXPECT_GT(q[3].y, q[0].y);
        TearDown();
    }
}

TEST_F(SingleRowModel, UpdateBoundsOfOneImageIsItsOutline)
{
    PanoImage& work = add(40, 30, 5, 5);
    setOutline(work, 2, 37);
    panorama->updateBounds(0);
    EXPECT_EQ(panorama->cropQuad[0].x, 2.0);
    EXPECT_EQ(panorama->cropQuad[2].x, 37.0);
    EXPECT_EQ(panorama->cropQuad[2].y, 29.0);
}

TEST_F(SingleRowModel, CropTurnStopsAtSixtySevenAndAHalfDegrees)
{
    vdr::singlerow::CropQuad& q = panorama->cropQuad;
    q[0] = {0, 0};
    q[1] = {200, 0};
    q[2] = {200, 100};
    q[3] = {0, 100};
    // The top-right corner dragged to 80 degrees about the centre (100, 50).
    const double r = std::hypot(100.0, 50.0);
    const double target = std::atan2(-50.0, 100.0) + 80.0 * kDegree;
    panorama->rotateCropQuad(6, int32_t(std::lround(100 + r * std::cos(target))),
                             int32_t(std::lround(50 + r * std::sin(target))));
    EXPECT_NEAR(topEdgeAngle(q) / kDegree, 67.5, 1e-9);
    // A small turn follows the mouse.
    q[0] = {0, 0};
    q[1] = {200, 0};
    q[2] = {200, 100};
    q[3] = {0, 100};
    panorama->rotateCropQuad(6, 200, 10);
    EXPECT_GT(topEdgeAngle(q) / kDegree, 1.0);
    EXPECT_LT(topEdgeAngle(q) / kDegree, 10.0);
    // Other corner numbers do nothing.
    const double before = q[0].x;
    panorama->rotateCropQuad(3, 500, 500);
    EXPECT_EQ(q[0].x, before);
}

TEST_F(SingleRowModel, SetPanoramaAngleSetsTheFullCircleFromItsThreshold)
{
    add(360, 90);
    const struct {
        double angle;
        uint8_t fullCircle;
    } cases[] = {{359.99995, 1}, {359.9998, 0}, {360.0, 1}, {180.0, 0}};
    for (const auto& c : cases) {
        panorama->setPanoramaAngle(c.angle, 0.5);
        EXPECT_EQ(records->options.layout.fullCircle, c.fullCircle) << c.angle;
        EXPECT_TRUE(panorama->isPanoramaAngleSet());
        EXPECT_EQ(panorama->panoramaAngle, c.angle);
    }
}

TEST_F(SingleRowModel, FitPanoramaRangeNeedsStageFive)
{
    add(100, 80);
    records->options.layout.layoutFocalLength = 20;
    records->options.layout.filmWidth = 36;
    records->options.layout.filmHeight = 24;
    records->state.stage = 3;
    panorama->angleRange.extent[1] = 12.0;
    EXPECT_FALSE(panorama->updateAngleRange(0));
    EXPECT_EQ(double(panorama->angleRange.extent[1]), 12.0);
    records->state.stage = 6;
    ASSERT_TRUE(panorama->updateAngleRange(0));
    const double f = 20.0 / std::hypot(36.0, 24.0) * std::hypot(100.0, 80.0);
    EXPECT_NEAR(panorama->angleRange.extent[1], 100.0 / f / kDegree, 1e-9);
    EXPECT_NEAR(panorama->angleRange.extent[2], -std::atan(0.5 * 80.0 / f) / kDegree, 1e-9);
    records->options.layout.spherical = 1;
    ASSERT_TRUE(panorama->updateAngleRange(0));
    EXPECT_NEAR(panorama->angleRange.extent[3], 0.5 * 80.0 / f / kDegree, 1e-9);
}

TEST_F(SingleRowModel, ImportedRangeWithAZeroDivisorChangesNothing)
{
    add(360, 180);
    panorama->setPanoramaAngle(360.0, 0.5);
    records->options.layout.spherical = 1;
    ASSERT_TRUE(panorama->fitImportedRange(0));
    EXPECT_NEAR(panorama->angleRange.extent[1], 360.0, 1e-9);
    EXPECT_NEAR(panorama->angleRange.extent[2], -90.0, 1e-9);
    EXPECT_NEAR(panorama->angleRange.extent[3], 90.0, 1e-9);

    const double before[4] = {double(panorama->angleRange.extent[0]), double(panorama->angleRange.extent[1]),
                              double(panorama->angleRange.extent[2]), double(panorama->angleRange.extent[3])};
    records->options.layout.fullCircle = 0;
    panorama->panoramaAngle = 0.0;
    panorama->horizon = 0.25;
    EXPECT_FALSE(panorama->fitImportedRange(0));
    EXPECT_FALSE(panorama->fitImportedRange(5));
    // A crop of no height.
    panorama->panoramaAngle = 180.0;
    for (auto& p : panorama->cropQuad)
        p = {0, 0};
    EXPECT_FALSE(panorama->fitImportedRange(5));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(double(panorama->angleRange.extent[k]), before[k]) << k;
    EXPECT_NEAR(vdr::singlerow::horizonOf(records->options), 0.5, 1e-12);
}

TEST_F(SingleRowModel, FullCircleBoundsRunFromCentreToCentre)
{
    const struct {
        int32_t drop; // the last image lies this much lower
    } cases[] = {{0}, {10}, {-6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drop);
        SetUp();
        // Image rows at 20 and below: the crop stays on the images.
        add(100, 60, 0, 20);
        add(100, 60, 80, 20 + c.drop / 2);
        PanoImage& last = add(100, 60, 160, 20 + c.drop);
        last.cutLeft = 10; // the centre is that of the full width
        panorama->outputShift = 33;
        panorama->updateBounds(1);
        const auto& q = panorama->cropQuad;
        EXPECT_EQ(panorama->outputShift, 0);
        const double k = c.drop / (205.0 - 50.0); // centres 0 + 50 and 160 + 110 / 2 - 10
        EXPECT_NEAR((q[1].y - q[0].y) / (q[1].x - q[0].x), k, 1e-9);
        EXPECT_NEAR((q[2].y - q[3].y) / (q[2].x - q[3].x), k, 1e-9);
        if (c.drop == 0) {
            EXPECT_EQ(q[0].x, 50.0);
            EXPECT_EQ(q[1].x, 205.0);
            EXPECT_EQ(q[0].y, 20.0);
            EXPECT_EQ(q[3].y, 79.0);
        }
        TearDown();
    }
}

TEST_F(SingleRowModel, CanvasLaysTheRowOutByOverlapAndOffset)
{
    PanoImage& first = add(100, 50);
    PanoImage& second = add(100, 50);
    second.overlapWidth = 20;
    second.offsetY = -10;
    int32_t w = 0, h = 0;
    panorama->canvasSize(w, h);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 60);
    EXPECT_EQ(first.positionY, 10);
    EXPECT_EQ(second.positionX, 80);
    EXPECT_EQ(second.positionY, 0);
}

TEST_F(SingleRowModel, ExposureTablesAreRebuiltForEveryImage)
{
    PanoImage& a = add(20, 10);
    PanoImage& b = add(20, 10);
    records->options.maximumGain = 0.25;
    ASSERT_TRUE(panorama->updateAllExposureLUTs());
    EXPECT_TRUE(a.toneTableValid);
    EXPECT_TRUE(b.toneTableValid);
    EXPECT_GT(records->options.maximumGain, 0.25);
    // An imported panorama keeps the document's gain.
    panorama->importedPanorama = true;
    records->options.maximumGain = 0.25;
    ASSERT_TRUE(panorama->updateExposureLUTs(0));
    EXPECT_EQ(records->options.maximumGain, 0.25);
}

TEST_F(SingleRowModel, AFullSphereImportsWithTheHorizonInTheMiddle)
{
    add(720, 360);
    ASSERT_TRUE(panorama->importPanoramaXmp(
        L"<rdf:Description KorvaXMP:properties=\"-minpan 0 -maxpan 360 -mintilt -90 -maxtilt 90 "
        L"-projection spherical\" />"));
    EXPECT_TRUE(panorama->importedPanorama);
    EXPECT_EQ(records->options.layout.fullCircle, 1);
    EXPECT_EQ(records->options.layout.spherical, 1);
    EXPECT_DOUBLE_EQ(panorama->horizon, 0.5);
    EXPECT_DOUBLE_EQ(panorama->panoramaAngle, 360.0);
    EXPECT_NEAR(panorama->angleRange.extent[2], -90.0, 1e-9);
    EXPECT_NEAR(panorama->angleRange.extent[3], 90.0, 1e-9);
}

TEST_F(SingleRowModel, XmpWithoutTheOwnPropertiesIsHandedBack)
{
    add(720, 360);
    EXPECT_FALSE(panorama->importPanoramaXmp(L"<x:xmpmeta/>"));
    EXPECT_FALSE(panorama->importPanoramaXmp(L""));
    EXPECT_FALSE(panorama->importedPanorama);
    std::wstring text = L"old";
    EXPECT_FALSE(panorama->importPanoramaImage(korvane::test::testTempFolder() + L"sr-no-such.jpg", text));
    EXPECT_TRUE(text.empty());
}

TEST_F(SingleRowModel, OutputSizeFromTheCropScaleAndWorkScale)
{
    const struct {
        vdr::singlerow::CropQuad quad;
        double outputScale;
        double workScale;
        int width;
        int height;
        int32_t record[10];
    } cases[] = {
        {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 1.0, 1.0, 0, 0, {}},
        {{{10, 5}, {210.4, 5}, {210.4, 105}, {10, 105}}, 1.0, 1.0, 200, 100, {200, 100, 10, 5, 210, 5, 10, 105, 210, 105}},
        {{{10, 5}, {210, 5}, {210, 105}, {10, 105}}, 0.5, 1.0, 100, 50, {100, 50, 10, 5, 210, 5, 10, 105, 210, 105}},
        {{{10, 5}, {210, 5}, {210, 105}, {10, 105}}, 1.0, 0.5, 400, 200, {400, 200, 20, 10, 420, 10, 20, 210, 420, 210}},
        // A project's damaged scale: no size, and no undefined conversion.
        {{{10, 5}, {210, 5}, {210, 105}, {10, 105}}, std::nan(""), 1.0, 0, 0, {0, 0, 10, 5, 210, 5, 10, 105, 210, 105}},
        {{{10, 5}, {210, 5}, {210, 105}, {10, 105}}, 1e300, 1.0, 2147483647, 2147483647,
         {2147483647, 2147483647, 10, 5, 210, 5, 10, 105, 210, 105}},
        {{{1e9, 4}, {1.5e9, 4}, {1.5e9, 104}, {1e9, 104}}, 1.0, 0.25, 2000000000, 400,
         {2000000000, 400, 2147483647, 16, 2147483647, 16, 2147483647, 416, 2147483647, 416}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        for (int k = 0; k < 4; ++k)
            panorama->cropQuad[k] = c.quad[k];
        records->options.outputScale = c.outputScale;
        records->options.workScale = c.workScale;
        int w = -1, h = -1;
        vdr::_tmapping record;
        record.values[0] = 77;
        ASSERT_TRUE(panorama->outputSize(w, h, &record));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(record.values[k], c.record[k]) << k;
    }
}

TEST_F(SingleRowModel, FullCircleOutputStartsAtTheShiftedColumn)
{
    records->options.outputScale = 1.0;
    records->options.workScale = 0.5;
    panorama->outputShift = 100;
    EXPECT_EQ(panorama->outputColumnShift(1000), 0); // not a full circle
    records->options.layout.fullCircle = 1;
    EXPECT_EQ(panorama->outputColumnShift(1000), 1000 - 199);
    EXPECT_EQ(panorama->outputColumnShift(150), 2 * 150 - 199);
    // A project's scale far out of range: at once, within the turn.
    records->options.outputScale = 1e15;
    EXPECT_EQ(panorama->outputColumnShift(1000), 0);
    records->options.outputScale = 1e13 + 0.5; // column -2,000,000,000,000,099
    EXPECT_EQ(panorama->outputColumnShift(7), 1);
    records->options.outputScale = std::nan("");
    EXPECT_EQ(panorama->outputColumnShift(1000), 0);
    records->options.outputScale = 1.0;
    panorama->importedPanorama = true;
    EXPECT_EQ(panorama->outputColumnShift(1000), 0);
}

TEST_F(SingleRowModel, GeometryRecordKeepsItsDefaultsUpToStageTen)
{
    vdr::singlerow::SingleRowGeometryRecord record;
    record.width = 5;
    records->state.stage = 10;
    panorama->panoramaGeometry(record);
    EXPECT_EQ(record.width, 0);
    EXPECT_EQ(record.projection, 0);
    EXPECT_EQ(record.range[1], 360.0);
    EXPECT_EQ(record.range[2], -90.0);
}

TEST(SingleRowSave, SixteenBitResultsRoundToBytes)
{
    const struct {
        uint16_t in;
        uint8_t out;
    } cases[] = {{65535, 255}, {129, 1}, {128, 0}, {0, 0}, {384, 1}, {385, 2}, {65408, 255}};
    for (const auto& c : cases) {
        const uint16_t source[4] = {c.in, c.in, c.in, 999};
        uint8_t row[4] = {9, 9, 9, 9};
        ASSERT_TRUE(PanoramaSingleRow::convertSaveRow(reinterpret_cast<const uint8_t*>(source), 4096, row, 4, 1));
        EXPECT_EQ(row[0], c.out) << c.in;
        EXPECT_EQ(row[2], c.out) << c.in;
        EXPECT_EQ(row[3], 0) << c.in;
    }
    const uint8_t bytes[4] = {1, 128, 255, 200};
    uint16_t wide[4] = {};
    ASSERT_TRUE(PanoramaSingleRow::convertSaveRow(bytes, 4, reinterpret_cast<uint8_t*>(wide), 4096, 1));
    EXPECT_EQ(wide[0], 256);
    EXPECT_EQ(wide[1], 32768);
    EXPECT_EQ(wide[2], 65280);
    EXPECT_EQ(wide[3], 0);
}

TEST(SingleRowSave, HalfAndFloatRowsAreNotCopiedAsBytes)
{
    uint8_t row[16] = {};
    const uint8_t source[16] = {};
    EXPECT_FALSE(PanoramaSingleRow::convertSaveRow(source, vdr::kPixelRgbaHalf, row, 4, 1));
    EXPECT_FALSE(PanoramaSingleRow::convertSaveRow(source, vdr::kPixelRgbaFloat, row, 4096, 1));
    EXPECT_FALSE(PanoramaSingleRow::convertSaveRow(source, 4, row, vdr::kPixelRgbaFloat, 1));
}

TEST(SingleRowCameraKinds, SetTheFilmSizeTheStitchUses)
{
    const struct {
        int32_t kind;
        double width;
        double height;
        double stitchedWidth;
        double stitchedHeight;
    } cases[] = {
        {5, 1.5, 1.5, 2.0, 2.0},   {5, 250.0, 250.0, 100.0, 100.0}, {5, 23.5, 15.6, 23.5, 15.6},
        {0, 1.0, 1.0, 36.0, 24.0}, {4, 1.0, 1.0, 25.2, 16.7},       {9, 7.0, 5.0, 7.0, 5.0},
        {5, std::nan(""), 30.0, 2.0, 30.0},
    };
    for (const auto& c : cases) {
        vdr::LayoutGroup layout;
        layout.focalType = c.kind;
        layout.filmWidth = c.width;
        layout.filmHeight = c.height;
        vdr::applyFilmType(layout);
        EXPECT_EQ(layout.filmWidth, c.stitchedWidth) << c.kind << " " << c.width;
        EXPECT_EQ(layout.filmHeight, c.stitchedHeight) << c.kind << " " << c.height;
    }
}

TEST(SingleRowGeometry, CropQuadFromFixedDividesBy256)
{
    const int32_t fixed[8] = {256, 512, -128, 0, 25600, 64, 1, 2560};
    vdr::singlerow::CropQuad q;
    PanoramaSingleRow::cropQuadFromFixed(q, fixed);
    EXPECT_EQ(q[0].x, 1.0);
    EXPECT_EQ(q[0].y, 2.0);
    EXPECT_EQ(q[1].x, -0.5);
    EXPECT_EQ(q[2].x, 100.0);
    EXPECT_EQ(q[2].y, 0.25);
    EXPECT_EQ(q[3].x, 1.0 / 256.0);
    EXPECT_EQ(q[3].y, 10.0);
}

// ---- Crop edges.

TEST(MoveCropEdge, MovesKeepARotatedRectangleRectangular)
{
    const double a = 10.0 * kDegree;
    const double c = std::cos(a), s = std::sin(a);
    for (const int32_t edge : {vdr::kCropEdgeLeft, vdr::kCropEdgeRight, vdr::kCropEdgeTop, vdr::kCropEdgeBottom}) {
        double q[8] = {0, 0, 200 * c, 200 * s, 200 * c - 100 * s, 200 * s + 100 * c, -100 * s, 100 * c};
        EXPECT_EQ(vdr::moveCropEdge(7.0, edge, q), 0) << edge;
        const double top[2] = {q[2] - q[0], q[3] - q[1]};
        const double side[2] = {q[6] - q[0], q[7] - q[1]};
        const double right[2] = {q[4] - q[2], q[5] - q[3]};
        EXPECT_NEAR(top[0] * side[0] + top[1] * side[1], 0.0, 1e-9) << edge;
        EXPECT_NEAR(top[0] * right[0] + top[1] * right[1], 0.0, 1e-9) << edge;
        EXPECT_NEAR(top[1] / top[0], std::tan(a), 1e-12) << edge;
    }
}

TEST(MoveCropEdge, DraggingPastTheOppositeEdgeSwapsTheCorners)
{
    double q[8] = {0, 0, 100, 0, 100, 50, 0, 50};
    EXPECT_EQ(vdr::moveCropEdge(80.0, vdr::kCropEdgeTop, q), 2);
    EXPECT_LT(q[1], q[7]);
    EXPECT_EQ(q[1], 50.0);
    EXPECT_EQ(q[7], 80.0);
    double r[8] = {0, 0, 100, 0, 100, 50, 0, 50};
    EXPECT_EQ(vdr::moveCropEdge(150.0, vdr::kCropEdgeLeft, r), 1);
    EXPECT_LT(r[0], r[2]);
    double u[8] = {0, 0, 100, 0, 100, 50, 0, 50};
    EXPECT_EQ(vdr::moveCropEdge(10.0, 9, u), 0);
    EXPECT_EQ(u[0], 0.0);
    EXPECT_EQ(u[7], 50.0);
}

// ---- Tables.

TEST(BrightenTable, HoldsTheGammaCurve)
{
    const uint8_t* t = vdr::brightenTable();
    const struct {
        int index;
        int value;
    } cases[] = {{0, 0}, {1, 12}, {64, 118}, {127, 173}, {128, 174}, {255, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(int(t[c.index]), c.value) << c.index;
}

TEST(BrightenTable, FirstCallersShareOneBuild)
{
    std::atomic<const uint8_t*> seen[2] = {nullptr, nullptr};
    std::thread a([&] { seen[0] = vdr::brightenTable(); });
    std::thread b([&] { seen[1] = vdr::brightenTable(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0].load(), seen[1].load());
    EXPECT_EQ(seen[0].load(), vdr::brightenTable());
}

TEST(DetailDifferenceMode, StartsOff)
{
    EXPECT_FALSE(vdr::detailDifferenceMode);
}

} // namespace
