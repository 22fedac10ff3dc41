// The base panorama's operations on images already in memory: the canvas
// layout, quarter turns, rescaling the result, the disk-space estimate, the
// HDR histogram, the single-row exposure gain and the tone-mapper setup.

#include "panorama/PanoramaBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "color/HdrHistogram.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "panorama/BitMask.h"
#include "panorama/PanoramaState.h"
#include "registration/ExposureCorrection.h"
#include "support/TestEnvironment.h"
#include "support/TestPanorama.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace panoramaimageoperationstest {

namespace {

using korvane::test::TestPanorama;

// Appends an image of w x h in `pixelType`, every pixel (b, g, r, opaque);
// its work image is its copy, as the test panorama makes it.
vdr::InputImage* addImage(TestPanorama& panorama, int32_t w, int32_t h, uint32_t pixelType = vdr::kPixelRgba8,
                          float value = 0.5f)
{
    auto pixels = std::make_unique<vdr::PanoImage>(w, h, pixelType);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = pixels->getRow(y);
        for (int32_t x = 0; x < w; ++x) {
            if (pixelType == vdr::kPixelRgbaFloat) {
                float* p = reinterpret_cast<float*>(row) + 4 * x;
                p[0] = p[1] = p[2] = value;
                p[3] = 1.0f;
            } else {
                uint8_t* p = row + 4 * x;
                p[0] = uint8_t(x);
                p[1] = uint8_t(y);
                p[2] = 200;
                p[3] = 0;
            }
        }
    }
    auto* image = new vdr::InputImage(std::move(pixels));
    panorama.prepareWorkImage(image, false, false);
    image->thumbnail = std::make_unique<vdr::PanoImage>(*image->workImage);
    panorama.images.append(image);
    return image;
}

// Records the progress fractions and refresh events of the core.
class RecordingUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = *vdr::uiCallbacks;
        fractions.clear();
        refreshes = 0;
        vdr::uiCallbacks->progress.setProgressFraction = [](double f) { fractions.push_back(f); };
        vdr::uiCallbacks->ui.refreshDocument = [] { ++refreshes; };
    }
    void TearDown() override { *vdr::uiCallbacks = saved; }

    static std::vector<double> fractions;
    static int refreshes;
    vdr::CoreUiCallbacks saved;
};

std::vector<double> RecordingUi::fractions;
int RecordingUi::refreshes = 0;

using CanvasLayout = RecordingUi;

TEST_F(CanvasLayout, OverlapsAndOffsetsPlaceTheImages)
{
    TestPanorama panorama;
    addImage(panorama, 100, 50);
    vdr::InputImage* second = addImage(panorama, 100, 50);
    second->workImage->overlapWidth = 20;
    second->workImage->offsetY = -10;
    int32_t w = 0, h = 0;
    panorama.canvasSize(w, h);
    const vdr::PanoImage& first = *panorama.images[0]->workImage;
    EXPECT_EQ(first.positionX, 0);
    EXPECT_EQ(first.positionY, 10);
    EXPECT_EQ(second->workImage->positionX, 80);
    EXPECT_EQ(second->workImage->positionY, 0);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 60);
    EXPECT_EQ(panorama.lastCanvasSize[0], 180);
    EXPECT_EQ(panorama.lastCanvasSize[1], 60);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(CanvasLayout, WithoutImagesTheResultOrNothing)
{
    TestPanorama panorama;
    int32_t w = -1, h = -1;
    panorama.canvasSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(refreshes, 0); // the size did not change
    panorama.lastCanvasSize[0] = 5;
    panorama.canvasSize(w, h);
    EXPECT_EQ(refreshes, 1);
    panorama.result = std::make_unique<vdr::StreamImage>(30, 20, vdr::kPixelRgba8, true, 0);
    panorama.canvasSize(w, h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
}

TEST(RotationProgress, MultiplesOfTenAreNotReported)
{
    const vdr::CoreUiCallbacks saved = *vdr::uiCallbacks;
    static std::vector<double> seen;
    vdr::uiCallbacks->progress.setProgressFraction = [](double f) { seen.push_back(f); };
    const struct {
        double fraction;
        int32_t done, total;
        double reported; // -1: nothing
    } cases[] = {
        {0.11, 0, 100, 0.11}, {0.10, 0, 100, -1.0}, {0.20, 0, 100, -1.0},
        {0.55, 100, 200, 1.55 / 2.0}, {0.50, 100, 200, -1.0}, {0.0, 0, 100, -1.0},
    };
    for (const auto& c : cases) {
        seen.clear();
        TestPanorama::reportRotationProgress(c.fraction, c.done, c.total);
        if (c.reported < 0.0) {
            EXPECT_TRUE(seen.empty()) << c.fraction << " after " << c.done;
        } else {
            ASSERT_EQ(seen.size(), 1u) << c.fraction << " after " << c.done;
            EXPECT_DOUBLE_EQ(seen[0], c.reported);
        }
    }
    *vdr::uiCallbacks = saved;
}

TEST(RotateImages, QuarterTurnsOnlyAndOnlyBeforeAlignment)
{
    const struct {
        uint32_t angle;
        int32_t stage;
        bool selectedOnly;
        bool result;
        bool turnedFirst, turnedSecond;
    } cases[] = {
        {45, 1, false, false, false, false},
        {90, 1, false, true, true, true},
        {270, 1, true, true, false, true},
        {180, 1, false, true, false, false}, // turned, but the size stays
        {90, 2, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " at stage " << c.stage);
        TestPanorama panorama;
        panorama.state->stage = c.stage;
        vdr::InputImage* first = addImage(panorama, 12, 8);
        vdr::InputImage* second = addImage(panorama, 12, 8);
        second->selected = true;
        auto mask = vdr::bitMask(12, 8);
        mask->set(0, 0, true);
        first->mask.setBits(std::move(mask));
        first->mask.applyToImage(*first->workImage);
        EXPECT_EQ(panorama.rotateImages(c.angle, c.selectedOnly), c.result);
        EXPECT_EQ(first->workImage->width, c.turnedFirst ? 8 : 12);
        EXPECT_EQ(second->workImage->width, c.turnedSecond ? 8 : 12);
        EXPECT_EQ(second->thumbnail->width, c.turnedSecond ? 8 : 12);
        if (c.stage < 2) {
            // Masks go with any angle, and the pixel they emptied is shown.
            EXPECT_EQ(first->mask.bits, nullptr);
            EXPECT_EQ(first->workImage->getRow(0)[3], 0);
            EXPECT_EQ(second->history.size(), c.result ? 1u : 0u);
            EXPECT_TRUE(panorama.state->modified);
        } else {
            EXPECT_NE(first->mask.bits, nullptr);
        }
    }
}

TEST(ScalePanorama, RefusesWithoutResultAndKeepsTheCurrentSize)
{
    TestPanorama panorama;
    EXPECT_FALSE(panorama.scalePanorama(10, 10));
    panorama.result = std::make_unique<vdr::StreamImage>(40, 20, vdr::kPixelRgba8, true, 0);
    vdr::StreamImage* before = panorama.result.get();
    const struct {
        int32_t w, h;
        bool result;
        bool replaced;
    } cases[] = {{0, 10, false, false}, {10, 0, false, false}, {40, 20, true, false}, {20, 10, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(panorama.scalePanorama(c.w, c.h), c.result) << c.w << "x" << c.h;
        EXPECT_EQ(panorama.result.get() != before, c.replaced) << c.w << "x" << c.h;
        EXPECT_EQ(panorama.resultHistory.size(), c.replaced ? 1u : 0u) << c.w << "x" << c.h;
    }
    EXPECT_EQ(panorama.result->width, 20);
    EXPECT_EQ(panorama.result->height, 10);
    EXPECT_EQ(panorama.lastCanvasSize[0], 20);
}

TEST(EstimateTempDiskSpace, AFailedQueryMeansNotEnough)
{
    const std::wstring folder = vdr::uiTempFolder();
    const struct {
        std::wstring tempFolder;
        bool enough;
    } cases[] = {{folder, true}, {folder + L"no-such-folder/", false}};
    for (const auto& c : cases) {
        vdr::setUiTempFolder(c.tempFolder);
        TestPanorama panorama;
        addImage(panorama, 64, 32);
        addImage(panorama, 64, 32);
        int32_t needed = -1, freeMiB = -1;
        int8_t drive = 0;
        EXPECT_EQ(panorama.estimateTempDiskSpace(needed, freeMiB, drive), c.enough);
        EXPECT_GE(needed, 0);
        EXPECT_EQ(drive, '/');
        if (!c.enough) {
            EXPECT_EQ(freeMiB, 0);
        }
    }
    vdr::setUiTempFolder(folder);
}

TEST(EstimateTempDiskSpace, TheBlendersEstimateOfThreeFifthsOfTheCanvasAndTheWorkImages)
{
    // Two strips side by side: the canvas is their width; the blender is
    // planned over 60 % of it, and the work images count 3.6 times.
    const struct {
        int32_t w, h;
    } cases[] = {{1000, 500}, {2000, 1000}, {3000, 1000}};
    int32_t previous = -1;
    for (const auto& c : cases) {
        TestPanorama panorama;
        addImage(panorama, c.w, c.h);
        addImage(panorama, c.w, c.h);
        int32_t needed = -1, freeMiB = -1;
        int8_t drive = 0;
        panorama.estimateTempDiskSpace(needed, freeMiB, drive);
        const double work = 2.0 * 4.0 * c.w * c.h;
        // At least the finest level of the pyramids (15 bytes a pixel).
        const double levelZero = 15.0 * (2 * c.w * 60 / 100) * double(c.h);
        EXPECT_GE(needed, int32_t((3.6 * work + levelZero) / 1048576.0) - 1) << c.w << "x" << c.h;
        // ... and not much more than all levels of it.
        EXPECT_LE(needed, int32_t((3.6 * work + 2.0 * levelZero) / 1048576.0) + 2) << c.w << "x" << c.h;
        EXPECT_GT(needed, previous);
        previous = needed;
    }
}

TEST(UpdateHdrHistogram, TheBrightestLogBinSetsTheMaximumGain)
{
    vdr::HdrHistogram bins;
    const int32_t g = bins.binIndex(5.0f) - int32_t(bins.linearBins);
    const double v = std::pow(2.0, double(g) / 1024.0 * 8.0) - 1.0;
    const struct {
        float brightest;
        double gain;
    } cases[] = {{0.9f, 7.0}, {5.0f, std::pow(2.0, v)}};
    for (const auto& c : cases) {
        TestPanorama panorama;
        panorama.options->maximumGain = 7.0; // left alone unless a log bin is occupied
        vdr::InputImage* image = addImage(panorama, 40, 30, vdr::kPixelRgbaFloat, 0.25f);
        reinterpret_cast<float*>(image->workImage->getRow(17))[4 * 3 + 1] = c.brightest;
        panorama.updateHdrHistogram(image->workImage.get());
        EXPECT_NEAR(panorama.options->maximumGain, c.gain, 1e-4) << c.brightest;
    }
}

TEST(ExposureGainOf, TheSingleRowSettingsGoIntoTheCorrection)
{
    TestPanorama panorama;
    EXPECT_EQ(panorama.exposureGainOf(nullptr), -1.0f);
    const struct {
        double slider;      // layoutValueA
        double percent;     // layoutValueB
        double gain;        // layoutValueC
        uint8_t gainSwitch; // autoCorrectExposure
        uint8_t response;
        double responseValue;
        float exposure; // the image's fitted exposure
        double expected;
    } cases[] = {
        {0.0, 100.0, 1.0, 0, 0, 0.0, 2.0f, 1.0},
        {80.0, 100.0, 1.0, 0, 0, 0.0, 2.0f, 0.5},
        {0.0, 50.0, 2.0, 1, 0, 0.0, 2.0f, 1.5},
        {0.0, 50.0, 2.0, 0, 0, 0.0, 2.0f, 1.0},
        {0.0, 100.0, 1.0, 0, 1, 0.5, 2.0f, 1.5},
        {-80.0, 100.0, 1.0, 0, 1, 1.0, 3.0f, 6.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slider << " " << c.percent << " " << c.gain << " " << int(c.response));
        vdr::InputImage* image = addImage(panorama, 4, 4);
        image->geometry.exposure = std::make_unique<vdr::KvRegistration::ExposureCorrection>();
        image->geometry.exposure->exposure = c.exposure;
        vdr::PanoramaOptions& o = *panorama.options;
        o.layout.layoutValueA = c.slider;
        o.layout.layoutValueB = c.percent;
        o.layout.layoutValueC = c.gain;
        o.layout.autoCorrectExposure = c.gainSwitch;
        o.responseEnabled = c.response;
        o.responseValue = c.responseValue;
        o.layout.levelBlack = 10;
        o.layout.levelWhite = 240;
        o.colourFactors[0] = 2.0;
        o.colourFactors[1] = 0.5;
        o.colourFactors[2] = 0.0;
        EXPECT_NEAR(panorama.exposureGainOf(image), c.expected, 1e-6);
        const auto& e = *image->geometry.exposure;
        EXPECT_NEAR(e.exposureGain, c.expected, 1e-6);
        EXPECT_EQ(e.colorBalance[0], 0.5f);
        EXPECT_EQ(e.colorBalance[1], 2.0f);
        EXPECT_EQ(e.colorBalance[2], 1.0f); // a factor of 0 leaves the channel alone
        EXPECT_EQ(e.blackLevel, 10);
        EXPECT_EQ(e.whiteLevel, 240);
        EXPECT_EQ(e.blackLevelValue, 10.0f);
    }
    // An image without a correction gets one.
    vdr::InputImage* bare = addImage(panorama, 4, 4);
    bare->geometry.exposure.reset();
    EXPECT_GT(panorama.exposureGainOf(bare), 0.0f);
    EXPECT_NE(bare->geometry.exposure, nullptr);
}

TEST(ImageIndexInGroup, CountsTheGroupsImagesInListOrder)
{
    TestPanorama panorama;
    const int32_t groups[] = {0, 1, 0, 1, 1};
    for (const int32_t group : groups)
        addImage(panorama, 4, 4)->lensGroup = group;
    const struct {
        int32_t group, n, index;
    } cases[] = {{0, 0, 0}, {0, 1, 2}, {0, 2, -1}, {1, 0, 1}, {1, 2, 4}, {2, 0, -1}, {1, -1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(panorama.imageIndexInGroup(c.group, c.n), c.index) << c.group << " " << c.n;
}

TEST(PanoramaBase, TheToneMapperFollowsTheHdrMode)
{
    const struct {
        int32_t hdrMode;
        bool tonemap;
    } cases[] = {{0, false}, {1, false}, {2, true}, {6, true}};
    for (const auto& c : cases) {
        TestPanorama panorama(0, c.hdrMode);
        EXPECT_EQ(panorama.tonemap.tonemap, c.tonemap) << c.hdrMode;
        EXPECT_FALSE(panorama.tonemap.active) << c.hdrMode;
        EXPECT_EQ(panorama.tonemap.pixelOp, c.tonemap ? &vdr::hdr::PostProcessTonemap::tonemapPixel
                                                      : &vdr::hdr::PostProcessTonemap::noPixelOp)
            << c.hdrMode;
        EXPECT_EQ(panorama.tonemap.hdrMode, &panorama.options->hdrMode);
        EXPECT_EQ(panorama.tonemap.settings, &panorama.options->tonemap);
    }
}

} // namespace

} // namespace panoramaimageoperationstest
