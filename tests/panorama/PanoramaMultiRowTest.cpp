#include "panorama/PanoramaMultiRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/ExifData.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "matching/ControlPointModel.h"
#include "matching/MatchingImgPair.h"
#include "panorama/FieldOfView.h"
#include "panorama/PanoramaState.h"
#include "panorama/RegistrationConfig.h"
#include "registration/ExposureCorrection.h"
#include "registration/ImageDistortion.h"
#include "render/ViewPointQueries.h"
#include "support/Sanitizers.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace panoramamultirowtest {

namespace {

struct Records {
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
};

TEST(PanoramaMultiRowInterface, NewPanoramaIsMultiRowWithTheDetectionPresetApplied)
{
    Records r;
    r.options.detectionQuality = 3;
    r.options.registrationConfig.applyQualityPreset(0);
    auto p = std::make_unique<vdr::PanoramaMultiRow>(L"e2e", 1, &r.state, &r.options, &r.metadata,
                                                     vdr::PanoramaMultiRow::PreviewCallback{});
    EXPECT_EQ(p->kind, vdr::kPanoramaMultiRow);
    EXPECT_TRUE(p->images.empty());
    EXPECT_EQ(r.state.stage, 0);
    EXPECT_EQ(r.options.registrationConfig.qualityLevel, 3);
    EXPECT_EQ(r.options.registrationConfig.detectionSize, 680);
    EXPECT_FALSE(p->presetChanged);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p.get()) % 64, 0u);
    EXPECT_EQ(p->selectedImages.size(), 0u);
    EXPECT_EQ(p->thumbsPerRow, 4);
    EXPECT_DOUBLE_EQ(p->panoramaRange.extent[1], 360.0);
}

} // namespace

namespace {

using vdr::InputImage;
using vdr::PanoImage;
using vdr::PanoramaMultiRow;

class MultiRowModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        panorama = std::make_unique<PanoramaMultiRow>(L"model", 2, &r.state, &r.options, &r.metadata,
                                                      PanoramaMultiRow::PreviewCallback{});
    }

    InputImage* addImage(int32_t width, int32_t height)
    {
        auto* image = new InputImage(std::make_unique<PanoImage>(width, height, vdr::kPixelRgba8));
        panorama->images.append(image);
        return image;
    }

    Records r;
    std::unique_ptr<PanoramaMultiRow> panorama;
};

TEST(MultiRowFit, GoodFitBoundIsInclusiveOnlyForTheAlignment)
{
    struct Case {
        double error;
        bool inclusive;
        bool good;
    };
    const Case cases[] = {{1.5, true, true}, {1.5, false, false}, {1.49, false, true}, {1.51, true, false}};
    vdr::MatchingImgPair pair;
    for (const Case& c : cases) {
        vdr::KvMatching::PairGroup group;
        group.pairs.push_back(&pair);
        group.rmsError = c.error;
        EXPECT_EQ(vdr::goodAlignmentFit(&group, c.inclusive), c.good) << c.error << " " << c.inclusive;
    }
    vdr::KvMatching::PairGroup empty;
    EXPECT_FALSE(vdr::goodAlignmentFit(&empty, true));
    EXPECT_FALSE(vdr::goodAlignmentFit(nullptr, true));
}

TEST_F(MultiRowModel, FocalPriorFromTheFocalBlock)
{
    struct Case {
        const char* name;
        int32_t imageCount;
        int32_t cameraKind;
        double filmWidth, filmHeight;
        int32_t focalMode;
        double userFocal;
        int32_t rangePercent;
        bool useCurrent;
        double currentFocal;
        // Millimetres; -1 for no bound.
        double focal, lower, upper;
        double sensorWidth, sensorHeight;
    };
    const Case cases[] = {
        {"automatic", 1, 0, 0, 0, 0, 0, 0, false, 0, 40, 3.7, -1, 36, 24},
        {"automatic, 100 images", 100, 1, 0, 0, 0, 0, 0, false, 0, 80, 3.7, -1, 36, 24},
        {"own sensor clamped", 1, 5, 150, 1, 0, 0, 0, false, 0, 40, 3.7, -1, 100, 2},
        {"APS sensor", 1, 4, 0, 0, 2, 50, 0, false, 0, 50, 50, 50, 25.2, 16.7},
        {"range below the least focal length", 1, 0, 0, 0, 1, 2, 10, false, 0, 3.7, 3.7, 4.07, 36, 24},
        {"range", 1, 0, 0, 0, 1, 100, 10, false, 0, 100, 90, 110, 36, 24},
        {"range above the longest", 1, 0, 0, 0, 1, 3000, 10, false, 0, 2500, 2250, 2500, 36, 24},
        {"fixed", 1, 0, 0, 0, 2, 35, 0, false, 0, 35, 35, 35, 36, 24},
        {"fixed below the least", 1, 0, 0, 0, 2, 2, 0, false, 0, 3.7, 3.7, 3.7, 36, 24},
        {"unknown mode as automatic", 1, 0, 0, 0, 7, 35, 0, false, 0, 40, 3.7, -1, 36, 24},
        {"current focal length", 1, 0, 0, 0, 2, 35, 0, true, 24, 24, 3.7, -1, 36, 24},
    };
    for (const Case& c : cases) {
        panorama->images.clear();
        for (int32_t i = 0; i < c.imageCount; ++i)
            addImage(i == 0 ? 640 : 4, i == 0 ? 480 : 3);
        vdr::LayoutGroup& layout = r.options.layout;
        layout.focalType = c.cameraKind;
        layout.filmWidth = c.filmWidth;
        layout.filmHeight = c.filmHeight;
        layout.focalSearch = c.focalMode;
        layout.focalRange = c.rangePercent;
        layout.layoutFocalLength = c.currentFocal;
        r.options.focalLength = c.userFocal;
        r.options.mrBarrelMode = 2;
        r.options.fixedLensGeometry = 0;
        std::vector<vdr::KvRegistration::FocalPrior> priors;
        const double p = panorama->buildFocalPrior(priors, c.useCurrent);
        ASSERT_EQ(priors.size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(layout.filmWidth, c.sensorWidth) << c.name;
        EXPECT_DOUBLE_EQ(layout.filmHeight, c.sensorHeight) << c.name;
        EXPECT_NEAR(p, 800.0 / std::hypot(c.sensorWidth, c.sensorHeight), 1e-12) << c.name;
        const vdr::KvRegistration::FocalPrior& prior = priors[0];
        EXPECT_NEAR(prior.focalLength, c.focal * p, 1e-9) << c.name;
        EXPECT_NEAR(prior.lowerFocal, c.lower > 0 ? c.lower * p : -1.0, 1e-9) << c.name;
        EXPECT_NEAR(prior.upperFocal, c.upper > 0 ? c.upper * p : -1.0, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(prior.pixelsPerMillimetre, p) << c.name;
        EXPECT_EQ(prior.lensKind, 2) << c.name;
        EXPECT_TRUE(prior.fieldOfViewFree) << c.name;
    }
    r.options.fixedLensGeometry = 1;
    std::vector<vdr::KvRegistration::FocalPrior> priors;
    panorama->buildFocalPrior(priors, false);
    EXPECT_FALSE(priors[0].fieldOfViewFree);
}

// A picture that joins no panorama, ahead of the views, lends them nothing:
// not its sensor size to the focal prior, not its Exif record or
// resolution to the outputs, and a picture naming no focal length leaves
// the camera to the first image that names one.
TEST_F(MultiRowModel, AnImageOutsideThePanoramaLendsItNothing)
{
    InputImage* stranger = addImage(4000, 4000);
    stranger->metadata.exif = std::make_unique<vdr::ExifData>();
    stranger->metadata.exif->setTag(vdr::ExifData::tagSoftware, "Software", "scanner");
    InputImage* view = addImage(640, 480);
    view->metadata.exif = std::make_unique<vdr::ExifData>();
    view->metadata.exif->setTag(vdr::ExifData::tagFocalLength, "FocalLength", "31", {31, 1});
    addImage(640, 480);
    EXPECT_EQ(panorama->images.cameraExif(), view->metadata.exif.get());

    // Before the alignment nothing is selected: the first image stands in.
    EXPECT_EQ(panorama->metadataImage(), stranger);
    panorama->selectedImages.append(panorama->images[2]);
    panorama->selectedImages.append(view);
    EXPECT_EQ(panorama->referenceImage(), view) << "the first of the list that the panorama is made of";
    EXPECT_EQ(panorama->metadataImage(), view);
    panorama->markReferenceImage();
    EXPECT_EQ(view->optimizeFlags & 7u, 0u);
    EXPECT_EQ(stranger->optimizeFlags & 7u, 7u);

    r.options.layout.focalType = 0;
    std::vector<vdr::KvRegistration::FocalPrior> priors;
    EXPECT_NEAR(panorama->buildFocalPrior(priors, false), 800.0 / std::hypot(36.0, 24.0), 1e-12);
}

// Each work image meets the pixel budget by its own size: a large picture
// leaves the others at theirs.
TEST_F(MultiRowModel, EachWorkImageMeetsTheBudgetByItsOwnSize)
{
    struct Case {
        int32_t width, height, workWidth, workHeight;
    };
    const Case cases[] = {{4000, 3000, 1414, 1061}, {800, 600, 800, 600}, {1500, 1000, 1500, 1000}};
    for (const Case& c : cases)
        addImage(c.width, c.height);
    for (size_t i = 0; i < std::size(cases); ++i) {
        InputImage* image = panorama->images[i];
        ASSERT_TRUE(panorama->prepareWorkImage(image, false, false)) << i;
        ASSERT_TRUE(image->workImage) << i;
        EXPECT_EQ(image->workImage->width, cases[i].workWidth) << i;
        EXPECT_EQ(image->workImage->height, cases[i].workHeight) << i;
    }
}

TEST_F(MultiRowModel, OneImageWithoutPairsIsTheFixedReference)
{
    InputImage* image = addImage(64, 48);
    r.state.stage = 3;
    panorama->resetOrientations(true);
    EXPECT_EQ(panorama->registerImages(false, false, false), 1);
    ASSERT_EQ(panorama->selectedImages.size(), 1u);
    EXPECT_EQ(panorama->selectedImages[0], image);
    EXPECT_EQ(image->optimizeFlags & 7u, 0u);
    EXPECT_EQ(r.state.stage, 5);
    EXPECT_DOUBLE_EQ(image->geometry.fieldOfView, 45.0);
}

TEST_F(MultiRowModel, AlignmentWithoutImagesChangesNothing)
{
    panorama->gridAlign.strictOverlaps = 1;
    EXPECT_EQ(panorama->alignImages(true, true, false, false, true, false, true), 0);
    EXPECT_EQ(r.state.stage, 0);
    EXPECT_FALSE(panorama->busy);
    EXPECT_EQ(panorama->gridAlign.strictOverlaps, 1);
}

TEST_F(MultiRowModel, OneImageAlignsAlone)
{
    InputImage* image = addImage(64, 48);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            uint8_t* p = image->image->getRow(y) + x * 4;
            p[0] = p[1] = p[2] = uint8_t((x * 7 + y * 13) % 200);
            p[3] = 0;
        }
    ASSERT_TRUE(image->makeWorkImage(1.0, nullptr));
    r.state.stage = 1;
    panorama->gridAlign.strictOverlaps = 1;
    EXPECT_EQ(panorama->alignImages(false, false, false, false, true, false, true), 0);
    EXPECT_EQ(r.state.stage, 10);
    ASSERT_EQ(panorama->selectedImages.size(), 1u);
    EXPECT_EQ(panorama->selectedImages[0], image);
    EXPECT_EQ(image->optimizeFlags & 7u, 0u);
    EXPECT_TRUE(panorama->imageMatch.pairs.empty());
    EXPECT_FALSE(panorama->busy);
    EXPECT_EQ(panorama->gridAlign.strictOverlaps, 1); // suspended for the run only
    EXPECT_EQ(r.state.renderStale, 1);
}

TEST_F(MultiRowModel, NoSelectedImageFixesNone)
{
    for (int i = 0; i < 3; ++i)
        addImage(8, 6)->optimizeFlags = 0;
    panorama->markReferenceImage();
    for (const InputImage* image : panorama->images)
        EXPECT_EQ(image->optimizeFlags & 7u, 7u);
    panorama->selectedImages.append(panorama->images[1]);
    panorama->selectedImages.append(panorama->images[2]);
    panorama->markReferenceImage();
    EXPECT_EQ(panorama->images[0]->optimizeFlags & 7u, 7u);
    EXPECT_EQ(panorama->images[1]->optimizeFlags & 7u, 0u);
    EXPECT_EQ(panorama->images[2]->optimizeFlags & 7u, 7u);
}

TEST_F(MultiRowModel, OneBracketedViewTakesTheUserLens)
{
    struct Case {
        int32_t bracketSize;
        bool reset;
    };
    for (const Case c : {Case{3, true}, Case{2, false}}) {
        panorama->images.clear();
        panorama->selectedImages.clear();
        for (int i = 0; i < 3; ++i) {
            InputImage* image = addImage(64, 48);
            const double shifts[4] = {1.0, 2.0, 0.0, 0.0};
            image->setDistortion(0.01, -0.02, 0.03, 0.0, shifts, 1, false);
            image->geometry.fieldOfView = 50.0;
            image->geometry.exposure = std::make_unique<vdr::KvRegistration::ExposureCorrection>();
            image->geometry.exposure->vignettingEnabled = true;
            image->geometry.exposure->vignetting[0] = 0.2f;
            panorama->selectedImages.append(image);
        }
        panorama->hdrProperties.bracketSetCount = 1;
        panorama->hdrProperties.bracketSize = c.bracketSize;
        r.options.hdrMode = 1;
        r.options.focalLength = 24.0;
        r.options.layout.filmWidth = 36.0;
        r.options.layout.filmHeight = 24.0;
        panorama->resetSingleStackGeometry();
        const double fov = vdr::fieldOfViewFromFocal(24.0, 36.0, 24.0, 64, 48, r.options.mrBarrelMode);
        for (const InputImage* image : panorama->selectedImages) {
            const vdr::CameraGeometry& g = image->geometry;
            EXPECT_DOUBLE_EQ(g.fieldOfView, c.reset ? fov : 50.0);
            EXPECT_EQ(g.distortion->a, c.reset ? 0.0 : 0.01);
            EXPECT_EQ(g.distortion->shiftX, c.reset ? 0.0 : 1.0);
            EXPECT_EQ(g.exposure->vignetting[0], c.reset ? 0.0f : 0.2f);
            EXPECT_TRUE(g.exposure->vignettingEnabled);
        }
        if (c.reset) {
            EXPECT_DOUBLE_EQ(r.options.layout.layoutFocalLength, 24.0);
        }
    }
}

TEST_F(MultiRowModel, HdrModeFromTheStacks)
{
    struct Case {
        const char* name;
        std::vector<std::vector<int32_t>> stacks;
        int32_t currentMode;
        int32_t kind;
        bool noQuestion;
        int32_t mode;
        int32_t hdrKind;
    };
    const Case cases[] = {
        {"no stacks", {}, 0, 1, true, 0, 3},
        {"a quarter of the stacks bracketed", {{0, 1, 2}, {3}, {4}, {5}}, 0, 2, true, 2, 2},
        {"fewer than a quarter", {{0, 1}, {2}, {3}, {4}, {5}}, 0, 2, true, 0, 3},
        {"a mode already set", {{0, 1}, {2, 3}}, 4, 2, true, 4, 3},
        {"kind 0", {{0, 1}, {2, 3}}, 0, 0, true, 0, 0},
        {"kind 1", {{0, 1}, {2, 3}}, 0, 1, false, 1, 1},
        {"asking without a question", {{0, 1}, {2, 3}}, 0, 3, true, 1, 1},
        {"asking: the default answer", {{0, 1}, {2, 3}}, 0, 3, false, 1, 1},
    };
    for (const Case& c : cases) {
        panorama->hdrProperties.stacks = c.stacks;
        r.options.hdrMode = c.currentMode;
        r.state.hdrKind = 3;
        panorama->renderPipeline.prepared = true;
        panorama->chooseHdrMode(c.kind, c.noQuestion);
        EXPECT_EQ(r.options.hdrMode, c.mode) << c.name;
        EXPECT_EQ(r.state.hdrKind, c.hdrKind) << c.name;
        EXPECT_EQ(panorama->renderPipeline.prepared, c.mode == c.currentMode) << c.name;
    }
}

TEST(MultiRowExposure, ThinningStep)
{
    struct Case {
        std::vector<int32_t> counts;
        int32_t maxTotal;
        int32_t step;
    };
    const Case cases[] = {
        {{100, 100, 100}, 250, 2},
        {{100, 100, 100}, 300, 1},
        {std::vector<int32_t>(5000, 100), 10000, 4},
        {{101, 3}, 53, 2}, // ceil(101 / 2) + ceil(3 / 2)
        {{}, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vdr::exposureThinningStep(c.counts, c.maxTotal), c.step) << c.counts.size() << " " << c.maxTotal;
}

TEST(MultiRowExposure, ReferenceImage)
{
    const double unknown = vdr::kUnknownExposureValue;
    struct Case {
        std::vector<double> means, exposureValues;
        int32_t reference;
    };
    const Case cases[] = {
        {{125, 140}, {unknown, unknown}, 0},
        {{140, 125}, {unknown, unknown}, 1},
        {{120, 136}, {unknown, unknown}, 0}, // equally far: the first
        {{128, 90, 60}, {10, 12, 11}, 2},
        {{128, 90, 60}, {10, unknown, unknown}, 0}, // one known value: the histograms decide
        {{128, 90, 60, 30}, {unknown, 10, 14, 12.5}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vdr::exposureReferenceImage(c.means, c.exposureValues), c.reference);
}

// Exposure images of 10 x 10 pixels: `dark` pixels at 0, `bright` at 255,
// the rest at `value`.
std::unique_ptr<PanoImage> exposureImage(int32_t dark, int32_t bright, uint8_t value)
{
    auto image = std::make_unique<PanoImage>(10, 10, vdr::kPixelRgba8);
    for (int32_t i = 0; i < 100; ++i) {
        uint8_t* p = image->getRow(i / 10) + (i % 10) * 4;
        const uint8_t v = i < dark ? 0 : i < dark + bright ? 255 : value;
        p[0] = p[1] = p[2] = v;
        p[3] = 0;
    }
    return image;
}

std::unique_ptr<PanoImage> halfCopy(const PanoImage& rgba8)
{
    auto image = std::make_unique<PanoImage>(rgba8.width, rgba8.height, vdr::kPixelRgbaHalf);
    for (int32_t y = 0; y < rgba8.height; ++y)
        for (int32_t x = 0; x < rgba8.width; ++x) {
            uint16_t* h = reinterpret_cast<uint16_t*>(image->getRow(y) + x * 8);
            vdr::pixelRgb8ToHalfGlobal(rgba8.getRow(y) + x * 4, h);
            h[3] = 15360; // opaque
        }
    return image;
}

TEST_F(MultiRowModel, OutputLevels)
{
    struct Case {
        const char* name;
        std::vector<float> exposures; // one image per entry; 0: no correction
        int32_t dark, bright;
        uint8_t value;
        int32_t black, white;
        double gain;
    };
    const Case cases[] = {
        {"evenly lit, one image", {0}, 1, 1, 128, 0, 255, 1.0},
        {"bright, one image", {0}, 0, 0, 150, 5, 251, 1.0},
        {"one image: 2^b without the lift", {2.0f}, 1, 1, 128, -1, -1, 0.5},
        {"two images: the lift of 0.18", {2.0f, 0.5f}, 1, 1, 128, -1, -1, std::exp2(0.18)},
    };
    const double response[5] = {3.55, -0.6, 0.17, 0.1, -0.03};
    for (const Case& c : cases) {
        panorama->images.clear();
        for (float exposure : c.exposures) {
            InputImage* image = addImage(10, 10);
            image->thumbnail = exposureImage(c.dark, c.bright, c.value);
            if (exposure > 0) {
                image->geometry.exposure = std::make_unique<vdr::KvRegistration::ExposureCorrection>();
                image->geometry.exposure->exposure = exposure;
                image->geometry.exposure->updateLUTs();
            }
        }
        const double gain = vdr::exposureOutputLevels(r.options, panorama->images, response);
        EXPECT_DOUBLE_EQ(gain, double(float(c.gain))) << c.name;
        EXPECT_DOUBLE_EQ(r.options.layout.layoutValueC, gain) << c.name;
        if (c.black >= 0) {
            EXPECT_EQ(r.options.layout.levelBlack, c.black) << c.name;
            EXPECT_EQ(r.options.layout.levelWhite, c.white) << c.name;
        }
    }
}

TEST_F(MultiRowModel, HalfExposureImagesGiveTheLevelsOfTheirEightBitConversion)
{
    const double response[5] = {3.55, -0.6, 0.17, 0.1, -0.03};
    int32_t levels[2][2] = {};
    double gains[2] = {};
    for (int pass = 0; pass < 2; ++pass) {
        panorama->images.clear();
        for (int i = 0; i < 2; ++i) {
            InputImage* image = addImage(10, 10);
            std::unique_ptr<PanoImage> eight = exposureImage(0, 2, uint8_t(60 + 70 * i));
            std::unique_ptr<PanoImage> half = halfCopy(*eight);
            // The 8-bit set is the conversion of the half set.
            for (int32_t y = 0; y < 10; ++y)
                for (int32_t x = 0; x < 10; ++x)
                    vdr::pixelHalfToRgba8Global(half->getRow(y) + x * 8, eight->getRow(y) + x * 4);
            image->thumbnail = pass == 0 ? std::move(eight) : std::move(half);
            image->geometry.exposure = std::make_unique<vdr::KvRegistration::ExposureCorrection>();
            image->geometry.exposure->exposure = i ? 0.8f : 1.4f;
            image->geometry.exposure->vignettingEnabled = i == 1;
            image->geometry.exposure->updateLUTs();
        }
        gains[pass] = vdr::exposureOutputLevels(r.options, panorama->images, response);
        levels[pass][0] = r.options.layout.levelBlack;
        levels[pass][1] = r.options.layout.levelWhite;
    }
    EXPECT_GT(levels[0][0], 0); // the pixels were counted
    EXPECT_EQ(levels[1][0], levels[0][0]);
    EXPECT_EQ(levels[1][1], levels[0][1]);
    EXPECT_EQ(gains[1], gains[0]);
    EXPECT_EQ(panorama->images[0]->thumbnail->pixelType, uint32_t(vdr::kPixelRgbaHalf)); // the half images stay
}

TEST_F(MultiRowModel, KeypointsOfAScaledDetectionCopySitWhereTheirBlobsAre)
{
    // Views larger than the detection size are searched on a scaled copy.
    // Its keypoints, taken back to the full image, mirror with the image in
    // each axis: no shift of the copy's pixel centres against the full
    // image's, and none from its sides being rounded to whole pixels (299
    // rows at 0.75 make 224, not 224.25). The copy's sides divide by four,
    // so that the detector's first two halvings pair the same pixels in
    // both images.
    const int32_t w = 400, h = 299;
    struct Blob {
        double x, y, sigma, amplitude;
    };
    std::vector<Blob> blobs;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            blobs.push_back({60.0 + column * 97.0 + 20.0 * unit(random), 55.0 + row * 96.0 + 20.0 * unit(random),
                             5.0 + 3.0 * unit(random), (row + column) % 2 ? 90.0 : -90.0});
    auto grey = [&](double x, double y) {
        double v = 128.0;
        for (const Blob& b : blobs)
            v += b.amplitude * std::exp(-((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y)) / (2 * b.sigma * b.sigma));
        return uint8_t(std::clamp(std::lround(v), 0L, 255L));
    };
    struct Mirror {
        const char* name;
        bool flipX, flipY;
    };
    const Mirror mirrors[] = {{"as drawn", false, false}, {"left to right", true, false}, {"top to bottom", false, true}};
    std::vector<std::vector<std::array<double, 3>>> found; // x, y, level per mirror
    for (const Mirror& m : mirrors) {
        panorama->images.clear();
        InputImage* image = addImage(w, h);
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* row = image->image->getRow(y);
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t v = grey(m.flipX ? w - 1 - x : x, m.flipY ? h - 1 - y : y);
                row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = v;
                row[4 * x + 3] = 0;
            }
        }
        // The copy is 0.75 of the view: its longest side is the detection size.
        r.options.registrationConfig.detectorKind = 0;
        r.options.registrationConfig.detectionSize = 300;
        ASSERT_EQ(panorama->extractImageFeatures(image, false), 1) << m.name;
        std::vector<std::array<double, 3>> points;
        for (const vdr::Keypoint* k : image->keypoints.keypoints)
            points.push_back({double(k->x), double(k->y), double(k->level)});
        ASSERT_GT(points.size(), 20u) << m.name;
        found.push_back(points);
    }
    for (size_t k = 1; k < 3; ++k) {
        const Mirror& m = mirrors[k];
        // Signed differences along the mirrored axis between each keypoint
        // and its partner on the same level in the mirrored image.
        std::vector<double> along;
        for (const auto& p : found[0]) {
            const double ex = m.flipX ? w - 1 - p[0] : p[0], ey = m.flipY ? h - 1 - p[1] : p[1];
            const std::array<double, 3>* partner = nullptr;
            double best = 1.0;
            for (const auto& q : found[k])
                if (q[2] == p[2] && std::hypot(q[0] - ex, q[1] - ey) < best) {
                    best = std::hypot(q[0] - ex, q[1] - ey);
                    partner = &q;
                }
            if (partner)
                along.push_back(m.flipX ? (*partner)[0] - ex : (*partner)[1] - ey);
        }
        ASSERT_GE(along.size(), found[0].size() * 8 / 10) << m.name;
        std::sort(along.begin(), along.end());
        EXPECT_NEAR(along[along.size() / 2], 0.0, 0.03) << m.name;
    }
}

TEST_F(MultiRowModel, ReestimationKeepsThePointsUnlessMoreThanThreeRemain)
{
    // Two views of the same direction whose keypoints match one to one.
    const float positions[4][2] = {{100, 100}, {500, 120}, {320, 400}, {100, 400}};
    struct Case {
        int32_t keypoints;
        bool replaced;
    };
    for (const Case c : {Case{3, false}, Case{4, true}}) {
        panorama->images.clear();
        for (int image = 0; image < 2; ++image) {
            InputImage* view = addImage(640, 480);
            view->geometry.fieldOfView = 60.0;
            for (int k = 0; k < c.keypoints; ++k) {
                auto* point = new vdr::Keypoint;
                point->x = positions[k][0];
                point->y = positions[k][1];
                point->descriptor = std::make_unique<float[]>(vdr::Keypoint::descriptorLength);
                for (int d = 0; d < vdr::Keypoint::descriptorLength; ++d)
                    point->descriptor[size_t(d)] = (d % 4 == k) ? 0.25f : 0.0f;
                view->keypoints.keypoints.push_back(point);
            }
            view->keypoints.valid = true;
        }
        vdr::MatchingImgPair pair;
        pair.index1 = 0;
        pair.index2 = 1;
        for (int k = 0; k < 3; ++k) {
            vdr::ControlPoint point;
            point.x1 = point.x2 = positions[k][0];
            point.y1 = point.y2 = positions[k][1];
            pair.controlPoints.push_back(point);
        }
        pair.referenceCount = 77;
        pair.rmsError = 0.7;
        EXPECT_TRUE(panorama->reestimatePair(pair, nullptr, nullptr, {}, false, 0.018)) << c.keypoints;
        EXPECT_EQ(pair.rmsError, c.replaced ? -1.0 : 0.7) << c.keypoints;
        EXPECT_EQ(pair.referenceCount, c.replaced ? 4 : 77) << c.keypoints;
        EXPECT_EQ(pair.controlPoints.size(), size_t(c.replaced ? 4 : 3)) << c.keypoints;
    }
}

TEST_F(MultiRowModel, OneImageGetsANeutralExposure)
{
    InputImage* image = addImage(64, 48);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            uint8_t* p = image->image->getRow(y) + x * 4;
            p[0] = p[1] = p[2] = uint8_t(60 + x);
            p[3] = 0;
        }
    ASSERT_TRUE(image->makeWorkImage(1.0, nullptr));
    const PanoImage* thumbnail = image->thumbnail.get();
    panorama->selectedImages.append(image);
    r.options.layout.levelBlack = 7;
    r.state.stage = 5;
    panorama->matchExposure(true, true);
    const vdr::KvRegistration::ExposureCorrection* correction = image->geometry.correction();
    ASSERT_NE(correction, nullptr);
    EXPECT_FALSE(correction->vignettingEnabled);
    EXPECT_EQ(correction->exposure, 1.0f);
    const double stageResponse[5] = {3.55, -0.6, 0.17, 0.1, -0.03};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(correction->responseCoefficients[i], stageResponse[i]);
    EXPECT_EQ(correction->exposureScale, 1.0f);
    EXPECT_EQ(image->thumbnail.get(), thumbnail); // the thumbnail is back
    EXPECT_EQ(r.options.whiteBalanceFlag, 1);
    EXPECT_LE(r.options.layout.levelBlack, 5);
    EXPECT_GE(r.options.layout.levelWhite, 251);
    EXPECT_DOUBLE_EQ(r.options.layout.layoutValueC, 1.0); // 2^0, no lift for one image
    EXPECT_EQ(r.state.stage, 10);
    EXPECT_DOUBLE_EQ(r.options.exposureNormaliser, 1.0 / correction->exposureGain);
}

// Views around image 0 whose keypoints are the projections of shared scene
// points (each with a descriptor of its own), so that every overlapping
// pair re-estimates to many control points.
TEST_F(MultiRowModel, LinkingNeverRaisesAnImageAboveEightOrdinaryLinks)
{
    const double offsets[10][2] = {{0, 0},   {12, 0},  {-12, 0}, {0, 10},  {0, -10},
                                   {12, 10}, {-12, 10}, {12, -10}, {-12, -10}, {24, 0}};
    for (const auto& offset : offsets) {
        InputImage* image = addImage(640, 480);
        image->geometry.fieldOfView = 60.0;
        image->geometry.yaw = offset[0] < 0 ? 360.0 + offset[0] : offset[0];
        image->geometry.pitch = offset[1];
        std::memset(image->image->getRow(0), 128, size_t(image->image->stride) * 480);
        ASSERT_TRUE(image->makeWorkImage(0.25, nullptr)); // the overlap test reads the work images
        panorama->selectedImages.append(image);
    }
    // A scene point every 40 pixels of every view; under the sanitizers,
    // where matching every pair's points is many times slower, every 80
    // pixels still gives each overlapping pair several times the eight
    // points a link needs.
    constexpr int32_t step = korvane::test::kSanitized ? 80 : 40;
    std::vector<vdr::Vector4> scene;
    for (const InputImage* image : panorama->images)
        for (int32_t y = step / 2; y < 480; y += step)
            for (int32_t x = step / 2; x < 640; x += step)
                scene.push_back(image->geometry.mapPoint(*image->image, x - 320.0, y - 240.0));
    std::mt19937 random(5);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<std::vector<float>> descriptors(scene.size(), std::vector<float>(vdr::Keypoint::descriptorLength));
    for (std::vector<float>& d : descriptors) {
        float n = 0.0f;
        for (float& v : d) {
            v = normal(random);
            n += v * v;
        }
        for (float& v : d)
            v /= std::sqrt(n);
    }
    for (InputImage* image : panorama->images) {
        for (size_t k = 0; k < scene.size(); ++k) {
            double x = 0.0, y = 0.0;
            if (!vdr::mapPanoramaPointToImage(image, 2, scene[k].data(), x, y))
                continue;
            auto* point = new vdr::Keypoint;
            point->x = float(x);
            point->y = float(y);
            point->descriptor = std::make_unique<float[]>(vdr::Keypoint::descriptorLength);
            std::copy(descriptors[k].begin(), descriptors[k].end(), point->descriptor.get());
            image->keypoints.keypoints.push_back(point);
        }
        image->keypoints.valid = true;
    }
    // Image 0 holds six ordinary links already.
    for (int32_t other = 1; other <= 6; ++other) {
        auto pair = std::make_unique<vdr::MatchingImgPair>();
        pair->index1 = 0;
        pair->index2 = other;
        for (int k = 0; k < 10; ++k) {
            vdr::ControlPoint point;
            point.x1 = point.y1 = point.x2 = point.y2 = 10.0 * k;
            pair->controlPoints.push_back(point);
        }
        panorama->imageMatch.pairs.append(std::move(pair));
    }
    panorama->imageMatch.updateGroups();
    ASSERT_NE(panorama->imageMatch.largestGroup(), nullptr);

    const size_t before = panorama->imageMatch.pairs.size();
    const int32_t added = panorama->addImageLinks(panorama->imageMatch.pairs, {}, false);
    EXPECT_GT(added, 2);
    std::vector<int32_t> links(panorama->images.size(), 0);
    for (size_t i = 0; i < panorama->imageMatch.pairs.size(); ++i) {
        const vdr::MatchingImgPair& pair = *panorama->imageMatch.pairs[i];
        ++links[size_t(pair.index1)];
        ++links[size_t(pair.index2)];
        if (i >= before) {
            EXPECT_GE(pair.controlPoints.size(), 8u);
            EXPECT_TRUE(pair.tentative);
        }
    }
    EXPECT_EQ(links[0], 8); // two of the three free neighbours of image 0
    for (int32_t count : links)
        EXPECT_LE(count, 8);
}

TEST_F(MultiRowModel, CopyingPairsBackKeepsOnlyTheLargestGroup)
{
    for (int i = 0; i < 5; ++i)
        addImage(64, 48);
    std::unique_ptr<vdr::ControlPointModel> model = panorama->controlPointModel();
    EXPECT_EQ(model->imageMatch, &panorama->imageMatch);
    EXPECT_EQ(model->images, &panorama->images);
    for (const auto& [a, b] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{3, 4}}) {
        vdr::EditorControlPoint point;
        point.imageA = a;
        point.imageB = b;
        point.xA = point.yA = 10.0;
        point.xB = point.yB = 20.0;
        model->addPoint(point, 0, true);
    }
    ASSERT_EQ(model->pairs.size(), 3u);
    model->copyImagePairs(model->pairs, panorama->imageMatch.pairs);
    EXPECT_EQ(panorama->imageMatch.pairs.size(), 3u);
    ASSERT_EQ(panorama->imageMatch.groups.size(), 1u);
    const vdr::KvMatching::PairGroup& group = *panorama->imageMatch.groups[0];
    ASSERT_EQ(group.pairs.size(), 2u);
    for (const vdr::MatchingImgPair* pair : group.pairs)
        EXPECT_LE(std::max(pair->index1, pair->index2), 2);
}

} // namespace

} // namespace panoramamultirowtest
