// The mode controller of a document, headless: the stage gates of every
// tool, the endings that tools which change the panorama share, the image
// crop, the image list's operations, the current index and the Reset
// snapshot, on documents made in memory.

#include "io/DocumentModeController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "io/ExifData.h"
#include "io/HotspotEntry.h"
#include "io/ProjectDocument.h"
#include "panorama/HotspotSet.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "render/blend/InsertedGraphics.h"
#include "support/DocumentFixtures.h"
#include "support/TestPanorama.h"

namespace {

using korvane::test::addTestImages;
using korvane::test::addTestPairs;
using vdr::DocumentModeController;
using vdr::InputImage;
using vdr::ProjectDocument;
namespace ToolMode = vdr::ToolMode;

vdr::singlerow::PanoramaSingleRow& singleRowOf(ProjectDocument& doc)
{
    return static_cast<vdr::singlerow::PanoramaSingleRow&>(*doc.panorama);
}

vdr::PanoramaMultiRow& multiRowOf(ProjectDocument& doc)
{
    return static_cast<vdr::PanoramaMultiRow&>(*doc.panorama);
}

// A document of `kind` with n images at `stage`.
std::unique_ptr<ProjectDocument> document(int32_t kind, int32_t n, int32_t stage)
{
    auto doc = std::make_unique<ProjectDocument>(L"doc", 0, kind, nullptr);
    addTestImages(*doc->panorama, n);
    doc->state.stage = stage;
    return doc;
}

// Counts the thumbnail refreshes (custom event 1711) the core asks for.
int refreshCount = 0;
void countRefresh()
{
    ++refreshCount;
}

struct RefreshCounter {
    RefreshCounter() : saved(vdr::uiCallbacks->ui.refreshThumbnails)
    {
        refreshCount = 0;
        vdr::uiCallbacks->ui.refreshThumbnails = &countRefresh;
    }
    ~RefreshCounter() { vdr::uiCallbacks->ui.refreshThumbnails = saved; }
    void (*saved)();
};

// The letters of the images in list order, each image named by its place
// in `names`.
std::string order(const vdr::InputImages& images, const std::vector<InputImage*>& names)
{
    std::string out;
    for (const InputImage* image : images)
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k] == image)
                out += char('A' + k);
    return out;
}

void select(const std::vector<InputImage*>& images, const std::string& letters)
{
    for (size_t k = 0; k < images.size(); ++k)
        images[k]->selected = letters.find(char('A' + k)) != std::string::npos;
}

TEST(ModeControllerGates, EveryToolOpensOnlyAtItsStagesAndImageCounts)
{
    constexpr int32_t single = vdr::kPanoramaSingleRow, planar = vdr::kPanoramaPlanar,
                      multi = vdr::kPanoramaMultiRow;
    const struct {
        int32_t kind, images, stage, mode, index;
        bool entered;
        int32_t currentIndex;
    } cases[] = {
        {single, 3, 1, ToolMode::ImageSelection, 5, true, 2},
        {single, 3, 1, ToolMode::ImageSelection, -3, true, -3},
        {single, 3, 0, ToolMode::ImageSelection, 5, false, 0},
        {single, 3, 2, ToolMode::ImageSelection, 5, false, 0},
        {single, 3, 0, ToolMode::FocalLength, 7, true, 2},
        {multi, 3, 0, ToolMode::FocalLength, 7, true, 7},
        {single, 5, 5, ToolMode::Alignment, 7, true, 3},
        {multi, 5, 5, ToolMode::Alignment, 7, true, 7},
        {single, 5, 5, ToolMode::Alignment, -2, true, 0},
        {single, 5, 4, ToolMode::Alignment, 1, false, 0},
        {single, 0, 5, ToolMode::Alignment, 1, false, 0},
        {single, 3, 9, ToolMode::Exposure, 9, true, 2},
        {single, 3, 8, ToolMode::Exposure, 1, false, 0},
        {single, 0, 9, ToolMode::Exposure, 1, false, 0},
        {single, 2, 10, ToolMode::Render, 4, true, 4},
        {single, 2, 9, ToolMode::Render, 1, false, 0},
        {single, 0, 10, ToolMode::Render, 1, false, 0},
        {single, 0, 10, ToolMode::Hotspots, 3, true, 3},
        {single, 2, 9, ToolMode::Hotspots, 1, false, 0},
        {single, 1, 0, ToolMode::Horizon3D, 3, true, -1},
        {single, 0, 10, ToolMode::Horizon3D, 1, false, 0},
        {single, 2, 10, ToolMode::Graphics, 1, true, 1},
        {single, 2, 9, ToolMode::Graphics, 1, false, 0},
        {single, 3, 1, ToolMode::ImageCrop, 2, true, 2},
        {single, 3, 2, ToolMode::ImageCrop, 1, false, 0},
        {single, 3, 1, ToolMode::ImageCrop, 3, false, 0},
        {single, 3, 1, ToolMode::ImageCrop, -1, false, 0},
        {multi, 3, 1, ToolMode::ImageCrop, 1, false, 0},
        {single, 3, 8, ToolMode::Details, 5, true, 1},
        {multi, 3, 8, ToolMode::Details, 5, true, 5},
        {planar, 3, 8, ToolMode::Details, 0, false, 0},
        {single, 1, 8, ToolMode::Details, 0, false, 0},
        {single, 3, 7, ToolMode::Details, 0, false, 0},
        {planar, 3, 8, ToolMode::Blending, -2, true, 0},
        {single, 1, 8, ToolMode::Blending, 0, false, 0},
        {single, 3, 7, ToolMode::Blending, 0, false, 0},
        {single, 2, 9, ToolMode::HdrToneMapping, 5, true, 1},
        {single, 2, 8, ToolMode::HdrToneMapping, 1, false, 0},
        {single, 0, 10, ToolMode::PostProcessing, 2, true, 2},
        {single, 0, 9, ToolMode::PostProcessing, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.images << " images, stage " << c.stage
                                        << ", mode " << c.mode << ", index " << c.index);
        auto doc = document(c.kind, c.images, c.stage);
        DocumentModeController& controller = *doc->modeController;
        EXPECT_EQ(controller.enterMode(c.mode, c.index), c.entered);
        EXPECT_EQ(controller.mode, c.entered ? c.mode : ToolMode::None);
        EXPECT_EQ(controller.currentIndex, c.currentIndex);
        if (!c.entered) {
            EXPECT_EQ(doc->state.stage, c.stage);
            EXPECT_EQ(doc->state.renderStale, 0);
        }
    }
}

TEST(ModeControllerGates, AnUnknownModeChangesNothing)
{
    auto doc = document(vdr::kPanoramaSingleRow, 2, 10);
    ASSERT_TRUE(doc->modeController->enterMode(ToolMode::Hotspots, 1));
    EXPECT_TRUE(doc->modeController->enterMode(14, 0));
    EXPECT_EQ(doc->modeController->mode, ToolMode::Hotspots);
    EXPECT_EQ(doc->modeController->currentIndex, 1);
}

TEST(ModeControllerGates, TheFocalLengthToolRollsBackUnlessTheAngleIsFixed)
{
    const struct {
        int32_t kind;
        bool fixedAngle;
        int32_t stage, stageAfter;
    } cases[] = {
        {vdr::kPanoramaSingleRow, false, 12, 2}, {vdr::kPanoramaSingleRow, true, 12, 12},
        {vdr::kPanoramaSingleRow, true, 3, 3},   {vdr::kPanoramaSingleRow, false, 1, 1},
        {vdr::kPanoramaMultiRow, false, 12, 2},  {vdr::kPanoramaMultiRow, false, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", fixed " << c.fixedAngle << ", stage " << c.stage);
        auto doc = document(c.kind, 2, c.stage);
        if (c.fixedAngle)
            singleRowOf(*doc).importedPanorama = true;
        EXPECT_TRUE(doc->modeController->enterMode(ToolMode::FocalLength, 0));
        EXPECT_EQ(doc->state.stage, c.stageAfter);
    }
}

TEST(ModeControllerEndings, OnlyToolsThatChangeThePanoramaDropHotspotsAndTheResultHistory)
{
    const struct {
        int32_t mode;
        bool finished;
    } cases[] = {{ToolMode::Render, true},
                 {ToolMode::Hotspots, false},
                 {ToolMode::PostProcessing, false},
                 {ToolMode::FocalLength, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        korvane::test::TestPanorama panorama;
        addTestImages(panorama, 2);
        panorama.state->stage = 10;
        panorama.state->renderedExtentValid = 1;
        panorama.state->realignPending = 1;
        panorama.hotspots->add(std::make_unique<vdr::HotspotEntry>());
        panorama.hotspots->add(std::make_unique<vdr::HotspotEntry>());
        panorama.resultHistory.addScaleStep(20, 10);
        DocumentModeController controller(&panorama, panorama.state, panorama.options);
        ASSERT_TRUE(controller.enterMode(c.mode, 0));
        EXPECT_EQ(panorama.hotspots->empty(), c.finished);
        EXPECT_EQ(panorama.resultHistory.empty(), c.finished);
        EXPECT_EQ(panorama.state->renderStale, c.finished ? 1 : 0);
        EXPECT_EQ(panorama.state->renderedExtentValid, c.finished ? 0 : 1);
        EXPECT_EQ(panorama.state->realignPending, c.finished ? 0 : 1);
    }
}

TEST(ModeControllerEndings, TheRefreshEndingSendsOneThumbnailRefresh)
{
    const struct {
        int32_t mode;
        int refreshes;
    } cases[] = {{ToolMode::ImageSelection, 0}, {ToolMode::FocalLength, 0}, {ToolMode::Alignment, 1},
                 {ToolMode::Exposure, 1},       {ToolMode::Render, 0},      {ToolMode::Hotspots, 0},
                 {ToolMode::Horizon3D, 1},      {ToolMode::Graphics, 1},    {ToolMode::Details, 1},
                 {ToolMode::Blending, 1},       {ToolMode::HdrToneMapping, 1}, {ToolMode::PostProcessing, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        korvane::test::TestPanorama panorama;
        addTestImages(panorama, 3);
        panorama.state->stage = c.mode == ToolMode::ImageSelection ? 1 : 10;
        DocumentModeController controller(&panorama, panorama.state, panorama.options);
        RefreshCounter counter;
        ASSERT_TRUE(controller.enterMode(c.mode, 1));
        EXPECT_EQ(refreshCount, c.refreshes);
        refreshCount = 0;
        EXPECT_TRUE(controller.enterMode(ToolMode::None, 0));
        EXPECT_EQ(refreshCount, 0);
    }
}

TEST(ModeControllerEndings, TheMultiRowViewKeepsItsProjectionAcrossRenderAndGraphics)
{
    const struct {
        int32_t mode, stage;
        bool entered, restoredOnLeave;
    } cases[] = {{ToolMode::Render, 10, true, true},         {ToolMode::Render, 9, false, false},
                 {ToolMode::Graphics, 10, true, true},       {ToolMode::Graphics, 9, false, false},
                 {ToolMode::HdrToneMapping, 9, true, false}, {ToolMode::HdrToneMapping, 8, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", stage " << c.stage);
        auto doc = document(vdr::kPanoramaMultiRow, 2, c.stage);
        vdr::PanoramaMultiRow& panorama = multiRowOf(*doc);
        panorama.graphics->sphericalLayout = true;
        panorama.spherical = false;
        panorama.savedSpherical = true;
        // The copy is taken even when the tool is refused.
        EXPECT_EQ(doc->modeController->enterMode(c.mode, 0), c.entered);
        EXPECT_FALSE(panorama.savedSpherical);
        if (!c.entered) {
            EXPECT_FALSE(panorama.spherical);
            continue;
        }
        // The graphics tool shows the graphics' own layout.
        EXPECT_EQ(panorama.spherical, c.mode == ToolMode::Graphics);
        panorama.spherical = true;
        EXPECT_TRUE(doc->modeController->enterMode(ToolMode::None, 0));
        EXPECT_EQ(panorama.spherical, !c.restoredOnLeave);
    }
}

TEST(ModeControllerImageCrop, TheCropStartsTenPixelsInsideOrAtTheWholeSmallImage)
{
    const struct {
        int32_t w, h;
        double quad[8];
    } cases[] = {{15, 15, {0, 0, 14, 0, 14, 14, 0, 14}},
                 {100, 50, {10, 10, 90, 10, 90, 40, 10, 40}},
                 {21, 20, {10, 0, 11, 0, 11, 19, 10, 19}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        auto doc = document(vdr::kPanoramaSingleRow, 0, 1);
        auto& panorama = singleRowOf(*doc);
        auto images = addTestImages(panorama, 1, 30, 30);
        auto chosen = addTestImages(panorama, 1, c.w, c.h);
        auto more = addTestImages(panorama, 1, 30, 30);
        images.push_back(chosen[0]);
        images.push_back(more[0]);
        panorama.outputShift = 7;

        ASSERT_TRUE(doc->modeController->enterMode(ToolMode::ImageCrop, 1));
        ASSERT_EQ(panorama.images.size(), 1u);
        EXPECT_EQ(panorama.images[0], chosen[0]);
        EXPECT_EQ(order(panorama.savedImages, images), "ABC");
        EXPECT_EQ(chosen[0]->refCount.load(), 2);
        EXPECT_EQ(images[0]->refCount.load(), 1);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(panorama.cropQuad[k].x, c.quad[2 * k]) << k;
            EXPECT_EQ(panorama.cropQuad[k].y, c.quad[2 * k + 1]) << k;
        }
        EXPECT_EQ(panorama.outputShift, 0);

        ASSERT_TRUE(doc->modeController->enterMode(ToolMode::None, 0));
        EXPECT_EQ(order(panorama.images, images), "ABC");
        EXPECT_TRUE(panorama.savedImages.empty());
        for (InputImage* image : images)
            EXPECT_EQ(image->refCount.load(), 1);
    }
}

TEST(ModeControllerImages, MovesPlaceTheSelectedImagesAsOneBlock)
{
    const struct {
        const char* selected;
        int32_t position; // -1: one place to the left
        const char* result;
        bool modified;
    } cases[] = {
        {"CE", 0, "CEABD", true}, {"BD", -1, "BDACE", true}, {"E", 5, "ABCDE", false},
        {"E", 4, "ABCDE", false}, {"A", -1, "ABCDE", false}, {"B", 4, "ACDBE", true},
        {"AB", 3, "CABDE", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " to " << c.position);
        auto doc = document(vdr::kPanoramaSingleRow, 0, 1);
        auto images = addTestImages(*doc->panorama, 5);
        select(images, c.selected);
        if (c.position < 0)
            doc->modeController->moveSelectedLeft();
        else
            EXPECT_TRUE(doc->modeController->moveSelectedTo(c.position));
        EXPECT_EQ(order(doc->panorama->images, images), c.result);
        EXPECT_EQ(doc->state.modified, c.modified ? 1 : 0);
    }
}

TEST(ModeControllerImages, AMoveWithoutASelectionDoesNothing)
{
    auto doc = document(vdr::kPanoramaSingleRow, 0, 1);
    auto images = addTestImages(*doc->panorama, 3);
    RefreshCounter counter;
    EXPECT_FALSE(doc->modeController->moveSelectedTo(0));
    doc->modeController->moveSelectedLeft();
    EXPECT_EQ(order(doc->panorama->images, images), "ABC");
    EXPECT_EQ(refreshCount, 0);
    select(images, "C");
    EXPECT_TRUE(doc->modeController->moveSelectedTo(0));
    EXPECT_EQ(refreshCount, 1);
}

TEST(ModeControllerImages, ReverseOrderTurnsTheListOrTheSelectedImages)
{
    const struct {
        const char* selected;
        bool selectedOnly;
        int32_t stage;
        bool done;
        const char* result;
    } cases[] = {{"ACD", true, 1, true, "DBCAE"},  {"C", true, 1, false, "ABCDE"}, {"", false, 1, true, "EDCBA"},
                 {"BE", true, 0, true, "AECDB"},   {"", false, 2, false, "ABCDE"}, {"AB", true, 2, false, "ABCDE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " " << c.selectedOnly << " stage " << c.stage);
        auto doc = document(vdr::kPanoramaSingleRow, 0, c.stage);
        auto images = addTestImages(*doc->panorama, 5);
        select(images, c.selected);
        EXPECT_EQ(doc->modeController->reverseOrder(c.selectedOnly), c.done);
        EXPECT_EQ(order(doc->panorama->images, images), c.result);
        EXPECT_EQ(doc->state.modified, c.done ? 1 : 0);
    }
}

TEST(ModeControllerImages, RemovingTheFirstImageTakesTheCameraOfTheNewFirst)
{
    auto doc = document(vdr::kPanoramaSingleRow, 0, 1);
    auto images = addTestImages(*doc->panorama, 3);
    for (size_t k = 0; k < images.size(); ++k) {
        images[k]->metadata.exif = std::make_unique<vdr::ExifData>();
        images[k]->metadata.exif->setTag(vdr::ExifData::tagMake, "Make", "Maker" + std::to_string(k));
        images[k]->metadata.exif->setTag(vdr::ExifData::tagModel, "Model", "Model" + std::to_string(k));
    }
    doc->metadata.readCamera(images[0]->metadata.exif.get());
    ASSERT_EQ(doc->metadata.exifMake, "Maker0");
    doc->modeController->currentIndex = 1;

    // A later image leaves the camera as it is.
    select(images, "C");
    ASSERT_TRUE(doc->modeController->removeSelectedImages());
    EXPECT_EQ(doc->metadata.exifMake, "Maker0");
    EXPECT_EQ(doc->modeController->currentIndex, -1);
    EXPECT_EQ(doc->state.modified, 1);

    images[0]->selected = true;
    ASSERT_TRUE(doc->modeController->removeSelectedImages());
    ASSERT_EQ(doc->panorama->images.size(), 1u);
    EXPECT_EQ(doc->panorama->images[0], images[1]);
    EXPECT_EQ(doc->metadata.exifMake, "Maker1");
    EXPECT_EQ(doc->metadata.exifModel, "Model1");
}

TEST(ModeControllerImages, RemovingEveryImageResetsTheGrid)
{
    auto doc = document(vdr::kPanoramaSingleRow, 0, 1);
    auto images = addTestImages(*doc->panorama, 3);
    doc->metadata.exifMake = "Old";
    doc->panorama->gridAlign.rows = 3;
    doc->panorama->gridAlign.columns = 4;
    select(images, "ABC");
    ASSERT_TRUE(doc->modeController->removeSelectedImages());
    EXPECT_TRUE(doc->panorama->images.empty());
    EXPECT_EQ(doc->panorama->gridAlign.rows, 1);
    EXPECT_EQ(doc->panorama->gridAlign.columns, 1);
    EXPECT_EQ(doc->metadata.exifMake, "");
    EXPECT_EQ(doc->modeController->currentIndex, -1);
    EXPECT_EQ(doc->state.modified, 1);
}

TEST(ModeControllerImages, RemovingRefusesAfterStageOne)
{
    auto doc = document(vdr::kPanoramaSingleRow, 0, 2);
    auto images = addTestImages(*doc->panorama, 2);
    select(images, "A");
    EXPECT_FALSE(doc->modeController->removeSelectedImages());
    EXPECT_EQ(doc->panorama->images.size(), 2u);
    EXPECT_EQ(doc->state.modified, 0);
}

TEST(ModeControllerImages, SelectionAndSwaps)
{
    auto doc = document(vdr::kPanoramaSingleRow, 0, 1);
    auto images = addTestImages(*doc->panorama, 4);
    DocumentModeController& controller = *doc->modeController;
    controller.selectOnly(2);
    EXPECT_EQ(controller.selectedImageCount(), 1);
    EXPECT_TRUE(images[2]->selected);

    controller.currentIndex = 1;
    EXPECT_TRUE(controller.swapImages(1, 3));
    EXPECT_EQ(order(doc->panorama->images, images), "ADCB");
    EXPECT_EQ(controller.currentIndex, 3);
    EXPECT_TRUE(controller.swapImages(0, 3));
    EXPECT_EQ(controller.currentIndex, 0);
    EXPECT_FALSE(controller.swapImages(0, 4));
    EXPECT_FALSE(controller.swapImages(-1, 0));
    EXPECT_EQ(order(doc->panorama->images, images), "BDCA");

    auto graphic = std::make_unique<vdr::InsertedGraphic>();
    graphic->image = new InputImage(korvane::test::greyImage(4, 4, 9));
    graphic->image->addReference();
    graphic->image->selected = true;
    doc->panorama->graphics->items.push_back(std::move(graphic));
    EXPECT_TRUE(controller.clearSelection());
    EXPECT_EQ(controller.selectedImageCount(), 0);
    EXPECT_EQ(controller.currentIndex, -1);
    EXPECT_FALSE(doc->panorama->graphics->items[0]->image->selected);
}

TEST(ModeControllerCurrentIndex, AMultiRowToolMarksTheImageOfThatIndex)
{
    auto doc = document(vdr::kPanoramaMultiRow, 0, 10);
    auto images = addTestImages(*doc->panorama, 3);
    // Image 0 is in no group: the panorama is made of images 1 and 2.
    auto& panorama = multiRowOf(*doc);
    panorama.selectedImages.append(images[1]);
    panorama.selectedImages.append(images[2]);
    DocumentModeController& controller = *doc->modeController;

    EXPECT_FALSE(controller.setCurrentIndex(1));
    EXPECT_EQ(controller.currentIndex, 0);

    controller.mode = ToolMode::Exposure;
    EXPECT_TRUE(controller.setCurrentIndex(1));
    EXPECT_EQ(controller.currentIndex, 1);
    EXPECT_FALSE(images[0]->selected);
    EXPECT_TRUE(images[1]->selected);
    EXPECT_FALSE(images[2]->selected);

    controller.mode = ToolMode::Graphics;
    EXPECT_TRUE(controller.setCurrentIndex(2));
    EXPECT_EQ(controller.currentIndex, 2);
    EXPECT_TRUE(images[1]->selected);
    EXPECT_FALSE(images[2]->selected);
}

TEST(ModeControllerCurrentIndex, SingleRowToolsMoveToTheirPair)
{
    const struct {
        int32_t mode;
        bool moved;
    } cases[] = {{ToolMode::Alignment, true},  {ToolMode::Exposure, true}, {ToolMode::Details, true},
                 {ToolMode::Blending, true},   {ToolMode::Render, false},  {ToolMode::ImageSelection, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto doc = document(vdr::kPanoramaSingleRow, 3, 10);
        auto& panorama = singleRowOf(*doc);
        addTestPairs(panorama, 8);
        // Pair 1 as the alignment tool finds a cut pair: its overlap is not
        // at full width.
        panorama.images[2]->workImage->overlapFound = false;
        DocumentModeController& controller = *doc->modeController;
        controller.mode = c.mode;
        EXPECT_EQ(controller.setCurrentIndex(1), c.moved);
        EXPECT_EQ(controller.currentIndex, 1);
        const vdr::PanoImage& right = *panorama.images[2]->workImage;
        const auto& pair = *panorama.pairs[1];
        EXPECT_EQ(right.overlapFound, c.mode == ToolMode::Alignment);
        EXPECT_EQ(pair.savedStrip != nullptr, c.mode == ToolMode::Details);
        EXPECT_EQ(pair.leftStrip != nullptr, c.mode == ToolMode::Blending);
    }
}

// ---- Snapshot ---------------------------------------------------------------

TEST(ModeControllerSnapshot, AlignmentAndHorizonComeBackAsCaptured)
{
    for (int32_t mode : {ToolMode::Alignment, ToolMode::Horizon3D}) {
        SCOPED_TRACE(mode);
        auto doc = document(vdr::kPanoramaSingleRow, 3, 10);
        vdr::InputImages& images = doc->panorama->images;
        for (size_t i = 0; i < images.size(); ++i) {
            images[i]->workImage->overlapWidth = 5 + int32_t(i);
            images[i]->workImage->offsetY = -int32_t(i);
            images[i]->geometry.yaw = 10.0 * double(i);
            images[i]->geometry.spareValue3 = 0.5 * double(i);
            images[i]->geometry.circleCentreX = 0.25;
        }
        DocumentModeController& controller = *doc->modeController;
        controller.snapshot.capture(mode);
        ASSERT_EQ(controller.snapshot.records.size(), 3u);
        for (InputImage* image : images) {
            image->workImage->overlapWidth = 99;
            image->workImage->offsetY = 99;
            image->geometry.yaw = 99.0;
            image->geometry.spareValue3 = 99.0;
            image->geometry.fieldOfView = 99.0;
            image->geometry.circleCentreX = 0.75;
        }
        controller.snapshot.restore();
        for (size_t i = 0; i < images.size(); ++i) {
            const bool alignment = mode == ToolMode::Alignment;
            EXPECT_EQ(images[i]->workImage->overlapWidth, alignment ? 5 + int32_t(i) : 99) << i;
            EXPECT_EQ(images[i]->workImage->offsetY, alignment ? -int32_t(i) : 99) << i;
            EXPECT_EQ(images[i]->geometry.yaw, 10.0 * double(i)) << i;
            EXPECT_EQ(images[i]->geometry.spareValue3, 0.5 * double(i)) << i;
            EXPECT_EQ(images[i]->geometry.fieldOfView, 45.0) << i;
            // Outside the saved range.
            EXPECT_EQ(images[i]->geometry.circleCentreX, 0.75) << i;
        }
    }
}

TEST(ModeControllerSnapshot, ExposureComesBackAsThirtyTwoBitFloats)
{
    auto doc = document(vdr::kPanoramaSingleRow, 2, 10);
    vdr::InputImages& images = doc->panorama->images;
    auto& layout = doc->options.layout;
    layout.layoutValueA = 12.5;
    layout.layoutValueB = 80.0;
    layout.layoutValueC = 1.25;
    layout.autoMatchExposure = 1;
    layout.autoCorrectExposure = 0;
    doc->options.colourFactors[0] = 1.1;
    doc->options.colourFactors[1] = 1.0;
    doc->options.colourFactors[2] = 0.9;
    auto* correction = images[0]->geometry.correction();
    ASSERT_NE(correction, nullptr);
    correction->exposure = 0.3f;
    correction->fittedWhiteBalance[0] = 1.7f;
    images[1]->geometry.exposure.reset();

    DocumentModeController& controller = *doc->modeController;
    controller.mode = ToolMode::Exposure;
    controller.snapshot.capture(ToolMode::Exposure);
    ASSERT_EQ(controller.snapshot.mode, ToolMode::Exposure);
    ASSERT_EQ(controller.snapshot.records.size(), 2u);
    // Saved as doubles of the floats; an image without a correction as 1.
    EXPECT_EQ(controller.snapshot.records[0]->exposure[0], double(0.3f));
    EXPECT_EQ(controller.snapshot.records[0]->exposure[1], double(1.7f));
    EXPECT_EQ(controller.snapshot.records[1]->exposure[0], 1.0);

    layout.layoutValueA = layout.layoutValueB = layout.layoutValueC = 0.0;
    layout.autoMatchExposure = 0;
    layout.autoCorrectExposure = 1;
    doc->options.colourFactors[0] = doc->options.colourFactors[2] = 2.0;
    correction->exposure = 4.0f;
    correction->fittedWhiteBalance[0] = 4.0f;
    controller.snapshot.restore();
    EXPECT_EQ(layout.layoutValueA, 12.5);
    EXPECT_EQ(layout.layoutValueB, 80.0);
    EXPECT_EQ(layout.layoutValueC, 1.25);
    EXPECT_EQ(layout.autoMatchExposure, 1);
    EXPECT_EQ(layout.autoCorrectExposure, 0);
    EXPECT_EQ(doc->options.colourFactors[0], 1.1);
    EXPECT_EQ(doc->options.colourFactors[2], 0.9);
    EXPECT_EQ(correction->exposure, 0.3f);
    EXPECT_EQ(correction->fittedWhiteBalance[0], 1.7f);
    EXPECT_EQ(images[1]->geometry.correction(), nullptr);

    // Leaving the exposure tool empties the snapshot.
    ASSERT_TRUE(controller.enterMode(ToolMode::None, 0));
    EXPECT_TRUE(controller.snapshot.records.empty());
    EXPECT_EQ(controller.snapshot.mode, ToolMode::None);
}

TEST(ModeControllerSnapshot, GraphicsComeBackEveryTimeResetIsPressed)
{
    auto doc = document(vdr::kPanoramaSingleRow, 2, 10);
    vdr::InsertedGraphics& graphics = *doc->panorama->graphics;
    auto item = std::make_unique<vdr::InsertedGraphic>();
    item->image = new InputImage(korvane::test::greyImage(6, 4, 200));
    item->image->addReference();
    item->position[0] = 0.25;
    item->fileName = L"logo.png";
    graphics.items.push_back(std::move(item));
    graphics.sphericalLayout = false;

    DocumentModeController& controller = *doc->modeController;
    ASSERT_TRUE(controller.enterMode(ToolMode::Graphics, 0));
    ASSERT_NE(controller.snapshot.graphicsCopy, nullptr);
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        doc->panorama->graphics->items[0]->position[0] = 0.9;
        doc->panorama->graphics->items.push_back(std::make_unique<vdr::InsertedGraphic>());
        controller.snapshot.restore();
        const vdr::InsertedGraphics& restored = *doc->panorama->graphics;
        ASSERT_EQ(restored.items.size(), 1u);
        EXPECT_EQ(restored.items[0]->position[0], 0.25);
        EXPECT_EQ(restored.items[0]->fileName, L"logo.png");
        EXPECT_FALSE(restored.sphericalLayout);
        ASSERT_NE(restored.items[0]->image, nullptr);
        // An image of its own, not the snapshot's.
        EXPECT_NE(restored.items[0]->image, controller.snapshot.graphicsCopy->items[0]->image);
        EXPECT_EQ(restored.items[0]->image->workImage, nullptr);
        EXPECT_EQ(restored.items[0]->image->image->width, 6);
    }
}

TEST(ModeControllerSnapshot, DetailsRebuildOnlyTheOtherPairsWhoseTilesChanged)
{
    auto doc = document(vdr::kPanoramaSingleRow, 0, 10);
    auto& panorama = singleRowOf(*doc);
    addTestImages(panorama, 6, 40, 24);
    addTestPairs(panorama, 16);
    DocumentModeController& controller = *doc->modeController;
    controller.mode = ToolMode::Details;
    controller.currentIndex = 1;
    controller.snapshot.capture(ToolMode::Details);
    ASSERT_EQ(controller.snapshot.records.size(), 5u);

    // Pair 0 edited, pair 1 (current) edited, pairs 2 and 3 untouched,
    // pair 4 with a tile more.
    auto& pairs = panorama.pairs;
    pairs[0]->tiles[0].dx = 3;
    pairs[1]->tiles[0].dy = -2;
    pairs[4]->tiles.push_back({0, 0, 8, 8, 1, 1});
    std::vector<vdr::PanoImage> before;
    for (vdr::InputImage* image : panorama.images)
        before.emplace_back(*image->workImage);

    controller.snapshot.restore();
    auto unchanged = [&](size_t i) {
        const vdr::PanoImage& now = *panorama.images[i]->workImage;
        for (int32_t y = 0; y < now.height; ++y)
            if (std::memcmp(now.getRow(y), before[i].getRow(y), size_t(now.width) * 4) != 0)
                return false;
        return true;
    };
    EXPECT_EQ(pairs[0]->tiles[0].dx, 0);
    EXPECT_EQ(pairs[1]->tiles[0].dy, -2); // the current pair has no edit open: kept
    EXPECT_EQ(pairs[4]->tiles.size(), 1u);
    // Rebuilt: pairs 0 and 4 blended again into their images; the images
    // of pairs 1 to 3 only stay as they were.
    EXPECT_FALSE(unchanged(0));
    EXPECT_FALSE(unchanged(1));
    EXPECT_TRUE(unchanged(2));
    EXPECT_TRUE(unchanged(3));
    EXPECT_FALSE(unchanged(4));
    EXPECT_FALSE(unchanged(5));
    for (size_t i = 1; i < panorama.images.size(); ++i)
        EXPECT_TRUE(panorama.images[i]->workImage->overlapBlended) << i;
}

TEST(ModeControllerSnapshot, DetailsOfTheEditedCurrentPairTakeTheSavedTiles)
{
    auto doc = document(vdr::kPanoramaSingleRow, 0, 10);
    auto& panorama = singleRowOf(*doc);
    addTestImages(panorama, 3, 40, 24);
    addTestPairs(panorama, 16);
    DocumentModeController& controller = *doc->modeController;
    controller.mode = ToolMode::Details;
    controller.currentIndex = 0;
    controller.snapshot.capture(ToolMode::Details);
    auto& pair = *panorama.pairs[0];
    ASSERT_TRUE(pair.beginTileEdit());
    pair.tiles[0].dx = 4;
    controller.snapshot.restore();
    EXPECT_EQ(pair.tiles[0].dx, 0);
    EXPECT_NE(pair.savedStrip, nullptr); // still being edited
}

TEST(ModeControllerSnapshot, BlendingWritesBackOnlyPairsWithStripsWhoseRangeChanged)
{
    auto doc = document(vdr::kPanoramaSingleRow, 0, 10);
    auto& panorama = singleRowOf(*doc);
    addTestImages(panorama, 4, 40, 24);
    addTestPairs(panorama, 16);
    doc->options.adaptiveBlending = 1;
    DocumentModeController& controller = *doc->modeController;
    controller.mode = ToolMode::Blending;
    controller.snapshot.capture(ToolMode::Blending);
    ASSERT_EQ(controller.snapshot.records.size(), 3u);
    EXPECT_EQ(controller.snapshot.savedAdaptiveBlend, 1);

    auto& pairs = panorama.pairs;
    // Pairs 0 and 1 hold their strips (edited and unedited), pair 2 has
    // none but an edited range.
    for (int p : {0, 1}) {
        ASSERT_TRUE(pairs[size_t(p)]->prepareBlendStrips());
        ASSERT_NE(pairs[size_t(p)]->leftStrip, nullptr);
    }
    pairs[0]->blendStart = 4;
    pairs[2]->blendEnd = 10;
    controller.snapshot.restore();
    EXPECT_EQ(pairs[0]->blendStart, 0);
    EXPECT_NE(pairs[0]->seamMask, nullptr); // blended again
    EXPECT_EQ(pairs[1]->seamMask, nullptr);
    EXPECT_EQ(pairs[2]->blendEnd, 10);
    EXPECT_EQ(doc->options.adaptiveBlending, 1);
}

TEST(ModeControllerSnapshot, BlendingWithAChangedAdaptiveFlagWritesEveryPairBack)
{
    auto doc = document(vdr::kPanoramaSingleRow, 0, 8);
    auto& panorama = singleRowOf(*doc);
    addTestImages(panorama, 3, 40, 24);
    addTestPairs(panorama, 16);
    doc->options.adaptiveBlending = 0;
    DocumentModeController& controller = *doc->modeController;
    controller.mode = ToolMode::Blending;
    controller.snapshot.capture(ToolMode::Blending);
    doc->options.adaptiveBlending = 1;
    panorama.pairs[0]->blendStart = 5;
    panorama.pairs[1]->blendEnd = 3;
    controller.snapshot.restore();
    EXPECT_EQ(doc->options.adaptiveBlending, 0);
    EXPECT_EQ(panorama.pairs[0]->blendStart, 0);
    EXPECT_EQ(panorama.pairs[1]->blendEnd, 16);
    EXPECT_EQ(doc->state.stage, 8);
}

TEST(ModeControllerSnapshot, LeavingTheDetailsAndBlendingToolsEndsTheirEdits)
{
    for (int32_t mode : {ToolMode::Details, ToolMode::Blending}) {
        SCOPED_TRACE(mode);
        auto doc = document(vdr::kPanoramaSingleRow, 0, 10);
        auto& panorama = singleRowOf(*doc);
        addTestImages(panorama, 3, 40, 24);
        addTestPairs(panorama, 16);
        DocumentModeController& controller = *doc->modeController;
        controller.mode = mode;
        controller.currentIndex = 1;
        controller.snapshot.capture(mode);
        ASSERT_TRUE(panorama.pairs[1]->beginTileEdit());
        ASSERT_TRUE(panorama.pairs[0]->prepareBlendStrips());
        ASSERT_TRUE(controller.enterMode(ToolMode::None, 0));
        EXPECT_EQ(controller.mode, ToolMode::None);
        EXPECT_EQ(controller.currentIndex, -1);
        EXPECT_TRUE(controller.snapshot.records.empty());
        EXPECT_EQ(controller.snapshot.mode, ToolMode::None);
        EXPECT_EQ(panorama.pairs[1]->savedStrip == nullptr, mode == ToolMode::Details);
        EXPECT_EQ(panorama.pairs[0]->leftStrip == nullptr, mode == ToolMode::Blending);
    }
}

// ---- Destruction and temporary files ----------------------------------------

TEST(ModeControllerDestruction, ADocumentGoesInEveryToolWithItsSnapshot)
{
    const struct {
        int32_t kind, mode;
    } cases[] = {{vdr::kPanoramaSingleRow, ToolMode::Alignment}, {vdr::kPanoramaSingleRow, ToolMode::Exposure},
                 {vdr::kPanoramaMultiRow, ToolMode::Horizon3D},  {vdr::kPanoramaSingleRow, ToolMode::Graphics},
                 {vdr::kPanoramaMultiRow, ToolMode::Graphics},   {vdr::kPanoramaSingleRow, ToolMode::Details},
                 {vdr::kPanoramaSingleRow, ToolMode::Blending},  {vdr::kPanoramaSingleRow, ToolMode::ImageCrop}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", mode " << c.mode);
        auto doc = document(c.kind, 0, c.mode == ToolMode::ImageCrop ? 1 : 10);
        addTestImages(*doc->panorama, 3, 40, 24);
        if (c.kind == vdr::kPanoramaSingleRow && c.mode != ToolMode::ImageCrop)
            addTestPairs(singleRowOf(*doc), 16);
        auto item = std::make_unique<vdr::InsertedGraphic>();
        item->image = new InputImage(korvane::test::greyImage(4, 4, 1));
        item->image->addReference();
        doc->panorama->graphics->items.push_back(std::move(item));
        ASSERT_TRUE(doc->modeController->enterMode(c.mode, 1));
        EXPECT_EQ(doc->modeController->mode, c.mode);
        doc.reset();
    }
}

TEST(ModeControllerDocuments, TwoDocumentsNumberedZeroKeepTheirWorkFilesApart)
{
    auto first = document(vdr::kPanoramaSingleRow, 3, 1);
    auto second = document(vdr::kPanoramaSingleRow, 3, 1);
    ASSERT_EQ(first->state.documentNumber, 0);
    ASSERT_EQ(second->state.documentNumber, 0);
    ASSERT_TRUE(first->panorama->backupWorkImages());
    ASSERT_TRUE(second->panorama->backupWorkImages());
    auto files = [](ProjectDocument& doc) {
        std::set<std::wstring> out;
        for (InputImage* image : doc.panorama->images)
            out.insert(image->workImage->sourceInfo.workFile.path);
        return out;
    };
    const std::set<std::wstring> a = files(*first), b = files(*second);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (const std::wstring& path : a) {
        EXPECT_EQ(b.count(path), 0u);
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    first.reset();
    for (const std::wstring& path : a)
        EXPECT_FALSE(std::filesystem::exists(path));
    for (const std::wstring& path : b)
        EXPECT_TRUE(std::filesystem::exists(path));
}

} // namespace
