#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <memory>

#include "image/PanoImage.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "registration/ExposureCorrection.h"
#include "registration/SingleRowExposure.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace singlerowexposuretest {

namespace {

using namespace vdr;

TEST(SingleRowExposure, LevelsRangeClampsAndMixes)
{
    ExposureSettings s;
    s.levelsEnabled = false;
    s.blackLevel = 40;
    EXPECT_EQ(levelsRange(s).outBlack, 0);
    EXPECT_EQ(levelsRange(s).top, 255);
    s.levelsEnabled = true;
    s.blackLevel = 300;
    s.whiteLevel = -5;  // b = 254, w = 1: min(b, w - 1) = 0
    const LevelsRange r = levelsRange(s);
    EXPECT_EQ(r.outBlack, 0);
    EXPECT_EQ(r.top, 1);
    s.blackLevel = 20;
    s.whiteLevel = 235;
    s.levelsPercent = 50;
    EXPECT_EQ(levelsRange(s).outBlack, 10);
    EXPECT_EQ(levelsRange(s).top, 245);
}

TEST(SingleRowExposure, ExposureFactorCombinesTerms)
{
    ExposureSettings s;
    s.levelsEnabled = true;
    s.levelsPercent = 50;
    s.autoExposureFactor = 3.0;
    s.exposureSlider = 80;  // 2^-1
    s.perImageStrength = 0.5;
    KvRegistration::ExposureCorrection c;
    c.exposure = 4.0f;
    c.exposureScale = 2.0f;
    EXPECT_DOUBLE_EQ(exposureFactor(s, &c, true), (4.0 * 0.5 + 0.5) * 2.0 * 2.0 * 0.5);
    EXPECT_DOUBLE_EQ(exposureFactor(s, &c, false), 1.0 * 2.0 * 2.0 * 0.5) << "table not valid: own exposure off";
    EXPECT_DOUBLE_EQ(exposureFactor(s, nullptr, true), 2.0 * 0.5);
}

class AutoLevelsTest : public ::testing::Test {
protected:
    // The source bin that the factor-1 table maps to `target`.
    static int sourceBinFor(int target)
    {
        uint8_t table[256];
        KvRegistration::exposureLUT8(table, 1.0f, globalResponseCoefficients);
        for (int v = 0; v < 256; ++v)
            if (table[v] == target)
                return v;
        return -1;
    }
};

TEST_F(AutoLevelsTest, EveryPixelInBin200)
{
    const int source = sourceBinFor(200);
    ASSERT_GE(source, 0);
    AutoLevelsImage image;
    image.hasData = true;
    image.intensity[static_cast<size_t>(source)] = 1000;
    image.pixelCount = 1000;
    ExposureSettings s;
    ASSERT_TRUE(autoLevels(s, {image}));
    EXPECT_EQ(s.blackLevel, 25) << "low limited to 100";
    EXPECT_EQ(s.whiteLevel, 241);
    EXPECT_FLOAT_EQ(static_cast<float>(s.autoExposureFactor), 1.0f);
}

// The option fields keep the record: it goes out and comes back unchanged,
// and the automatic levels land in the stored fields.
TEST_F(AutoLevelsTest, RunsThroughThePanoramaOptions)
{
    ExposureSettings given;
    given.fullCircle = true;
    given.exposureSlider = -0.75;
    given.levelsPercent = 42.5;
    given.perImageExposure = false;
    given.levelsEnabled = true;
    given.blackLevel = 12;
    given.whiteLevel = 230;
    given.autoExposureFactor = 1.25;
    given.perImageStrength = 0.375;
    PanoramaOptions options;
    storeExposureSettings(given, options);
    const ExposureSettings back = exposureSettingsOf(options);
    EXPECT_EQ(back.fullCircle, given.fullCircle);
    EXPECT_EQ(back.exposureSlider, given.exposureSlider);
    EXPECT_EQ(back.levelsPercent, given.levelsPercent);
    EXPECT_EQ(back.perImageExposure, given.perImageExposure);
    EXPECT_EQ(back.levelsEnabled, given.levelsEnabled);
    EXPECT_EQ(back.blackLevel, given.blackLevel);
    EXPECT_EQ(back.whiteLevel, given.whiteLevel);
    EXPECT_EQ(back.autoExposureFactor, given.autoExposureFactor);
    EXPECT_EQ(back.perImageStrength, given.perImageStrength);
    EXPECT_EQ(options.layout.layoutValueA, -0.75);
    EXPECT_EQ(options.layout.layoutValueB, 42.5);
    EXPECT_EQ(options.exposureValue, 0.375);

    const int source = sourceBinFor(200);
    ASSERT_GE(source, 0);
    AutoLevelsImage image;
    image.hasData = true;
    image.intensity[static_cast<size_t>(source)] = 1000;
    image.pixelCount = 1000;
    ExposureSettings run = exposureSettingsOf(options);
    ASSERT_TRUE(autoLevels(run, {image}));
    storeExposureSettings(run, options);
    EXPECT_EQ(options.layout.levelBlack, 25);
    EXPECT_EQ(options.layout.levelWhite, 241);
    EXPECT_FLOAT_EQ(static_cast<float>(options.layout.layoutValueC), 1.0f);
}

TEST_F(AutoLevelsTest, NoPixels)
{
    AutoLevelsImage image;
    image.hasData = true;
    ExposureSettings s;
    ASSERT_TRUE(autoLevels(s, {image}));
    EXPECT_EQ(s.blackLevel, 0);
    EXPECT_EQ(s.whiteLevel, 255);
}

TEST_F(AutoLevelsTest, FirstImageWithoutDataFails)
{
    AutoLevelsImage empty, full;
    full.hasData = true;
    ExposureSettings s;
    s.blackLevel = 7;
    EXPECT_FALSE(autoLevels(s, {empty, full}));
    EXPECT_EQ(s.blackLevel, 7);
    EXPECT_FALSE(autoLevels(s, {}));
}

TEST_F(AutoLevelsTest, MeanExposureOverImagesWithData)
{
    KvRegistration::ExposureCorrection c1, c2;
    c1.exposure = 2.0f;
    c2.exposure = 4.0f;
    AutoLevelsImage a, b, none;
    a.hasData = b.hasData = true;
    a.correction = &c1;
    b.correction = &c2;
    ExposureSettings s;
    ASSERT_TRUE(autoLevels(s, {a, b, none}));
    EXPECT_FLOAT_EQ(static_cast<float>(s.autoExposureFactor), 1.0f / 3.0f);
}

TEST(SingleRowExposure, RemapHistogramMovesCounts)
{
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i / 2);
    uint32_t h[256] = {};
    h[10] = 3;
    h[11] = 4;
    h[255] = 1;
    remapHistogram(table, h);
    EXPECT_EQ(h[5], 7u);
    EXPECT_EQ(h[127], 1u);
    EXPECT_EQ(h[10], 0u);
}

} // namespace

namespace {

using vdr::ExposureSettings;
using vdr::OverlapHistogramPair;

// Two 100 x 100 images with their work images; the tables are the work
// images' single-row state, the corrections their camera geometry's.
class SingleRowTablesTest : public ::testing::Test {
protected:
    SingleRowTablesTest()
    {
        for (int i = 0; i < 2; ++i) {
            auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(100, 100, 4));
            image->workImage = std::make_unique<vdr::PanoImage>(100, 100, 4);
            corrections[i] = image->geometry.correction();
            tables[i] = image->workImage.get();
            images.append(image);
        }
    }

    ExposureSettings settings;
    vdr::KvRegistration::ExposureCorrection* corrections[2] = {};
    vdr::singlerow::SingleRowImage* tables[2] = {};
    vdr::InputImages images;
};

TEST_F(SingleRowTablesTest, CurvesAreInversesAndUnitTablesAreNearIdentity)
{
    vdr::ensureResponseCurves();
    for (double x : {0.0, 0.1, 0.5, 0.9, 1.0})
        EXPECT_NEAR(vdr::globalResponse(vdr::globalLinearize(x)), x, 2e-3) << x;
    uint8_t lut[256];
    vdr::exposureLUT8Global(lut, 1.0);
    vdr::buildToneTables8(settings, images);
    ASSERT_TRUE(tables[0]->toneTableValid);
    for (int v = 0; v < 256; ++v) {
        EXPECT_NEAR(lut[v], v, 1) << v;
        EXPECT_NEAR(tables[0]->toneTable[static_cast<size_t>(v)], v, 1) << v;
    }
    uint8_t darker[256];
    vdr::exposureLUT8Global(darker, 2.0);
    EXPECT_LT(darker[128], lut[128]);
}

TEST_F(SingleRowTablesTest, LevelsApplyOnlyWhenEnabled)
{
    settings.blackLevel = 40;
    settings.whiteLevel = 200;
    vdr::buildToneTables8(settings, images);
    EXPECT_NEAR(tables[0]->toneTable[40], 40, 1);
    settings.levelsEnabled = true;
    vdr::buildToneTables8(settings, images);
    EXPECT_EQ(tables[0]->toneTable[30], 0);
    EXPECT_EQ(tables[0]->toneTable[210], 255);
}

TEST_F(SingleRowTablesTest, SixteenBitTableSpansTheRange)
{
    std::vector<uint16_t> lut(65536);
    vdr::buildLevelsLUT16(settings, *images[0], lut.data());
    EXPECT_EQ(lut[0], 0);
    EXPECT_GE(lut[65535], 65000);
    EXPECT_NEAR(lut[32768], 32768, 300);
    EXPECT_TRUE(tables[0]->toneTableValid);
}

TEST_F(SingleRowTablesTest, NeighbourMatchingFindsTheExposureRatio)
{
    // The right image shows the overlap twice as bright as the left one.
    uint8_t brighter[256];
    vdr::exposureLUT8Global(brighter, 0.5);
    OverlapHistogramPair pair;
    pair.left.grey.counts[100] = 1000;
    pair.left.pixelCount = 1000;
    pair.right.grey.counts[brighter[100]] = 1000;
    pair.right.pixelCount = 1000;
    ASSERT_TRUE(vdr::matchNeighbourExposures(settings, images, {&pair}));
    EXPECT_GT(corrections[1]->exposure, 0.92 * std::exp2(0.85) + 0.08);
    EXPECT_LT(corrections[1]->exposure, 0.92 * std::exp2(1.15) + 0.08);
    EXPECT_TRUE(tables[1]->exposureTableValid);
    EXPECT_EQ(corrections[0]->exposure, 1.0);
}

// Three views and the closing copy of the first, each pair's right view
// brighter by 0.3, 0.3 and -0.45 stops: the measured steps miss a closed
// ring by 0.15 stops, which a full circle shares over its three steps (the
// copy ends at the first view's exposure); a partial row follows the steps.
TEST(SingleRowExposureMatching, AClosedRingSharesWhatItsStepsMiss)
{
    struct Case {
        bool fullCircle;
        double stops[3]; // of images 1, 2 and 3
    };
    const Case cases[] = {{true, {0.25, 0.5, 0.0}}, {false, {0.3, 0.6, 0.15}}};
    const double steps[3] = {0.3, 0.3, -0.45};
    for (const Case& c : cases) {
        vdr::InputImages images;
        for (int i = 0; i < 4; ++i) {
            auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(100, 100, 4));
            image->workImage = std::make_unique<vdr::PanoImage>(100, 100, 4);
            images.append(image);
        }
        std::vector<OverlapHistogramPair> pairs(3);
        std::vector<const OverlapHistogramPair*> list;
        double level = 0.3; // the left view's linear value
        for (size_t k = 0; k < 3; ++k) {
            vdr::ensureResponseCurves();
            const double right = level * std::exp2(steps[k]);
            pairs[k].left.grey.counts[int(vdr::globalResponse(level) * 255.0 + 0.5)] = 1000;
            pairs[k].left.pixelCount = 1000;
            pairs[k].right.grey.counts[int(vdr::globalResponse(right) * 255.0 + 0.5)] = 1000;
            pairs[k].right.pixelCount = 1000;
            list.push_back(&pairs[k]);
            level = right;
        }
        ExposureSettings settings;
        settings.fullCircle = c.fullCircle;
        ASSERT_TRUE(vdr::matchNeighbourExposures(settings, images, list));
        for (size_t i = 1; i < 4; ++i)
            EXPECT_NEAR(std::log2(images[i]->geometry.correction()->exposure), c.stops[i - 1], 0.02)
                << (c.fullCircle ? "full circle" : "partial row") << ", image " << i;
    }
}

TEST_F(SingleRowTablesTest, TooSmallOverlapChangesNothing)
{
    OverlapHistogramPair pair;
    pair.left.grey.counts[100] = 499;
    pair.left.pixelCount = 499;
    pair.right.grey.counts[180] = 499; // under 100 x 100 / 20
    pair.right.pixelCount = 499;
    ASSERT_TRUE(vdr::matchNeighbourExposures(settings, images, {&pair}));
    EXPECT_EQ(corrections[1]->exposure, 1.0);
    EXPECT_FALSE(tables[1]->exposureTableValid);
}

// Histograms of the overlap's flat positions alone: the size bound is the
// whole overlap's, however few of its positions they count.
TEST(SingleRowExposureMatching, TheBoundIsTheWholeOverlaps)
{
    const struct {
        uint64_t shared;
        bool matched;
    } cases[] = {{0, false}, {499, false}, {500, true}, {3000, true}};
    for (const auto& c : cases) {
        vdr::InputImages images;
        for (int i = 0; i < 2; ++i) {
            auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(100, 100, 4));
            image->workImage = std::make_unique<vdr::PanoImage>(100, 100, 4);
            images.append(image);
        }
        OverlapHistogramPair pair;
        pair.left.grey.counts[100] = 300;
        pair.left.pixelCount = 300;
        pair.right.grey.counts[180] = 300;
        pair.right.pixelCount = 300;
        pair.sharedPixels = c.shared;
        ASSERT_TRUE(vdr::matchNeighbourExposures(ExposureSettings{}, images, {&pair}));
        const double exposure = images[1]->geometry.correction()->exposure;
        if (c.matched)
            EXPECT_GT(exposure, 1.5) << c.shared;
        else
            EXPECT_EQ(exposure, 1.0) << c.shared;
    }
}

TEST_F(SingleRowTablesTest, FullCircleSkipsTheClosingPair)
{
    settings.fullCircle = true;
    OverlapHistogramPair pair;
    pair.left.grey.counts[100] = 1000;
    pair.left.pixelCount = 1000;
    pair.right.grey.counts[200] = 1000;
    pair.right.pixelCount = 1000;
    ASSERT_TRUE(vdr::matchNeighbourExposures(settings, images, {&pair}));
    EXPECT_EQ(corrections[1]->exposure, 1.0);
}

} // namespace

namespace {

TEST_F(SingleRowTablesTest, LegacyNeutralSettingsConvertToUnitFactors)
{
    std::vector<vdr::LegacyToneRecord> records(2);
    records[1].slider = 5000; // the old per-image slider: a brighter curve
    vdr::convertLegacyToneSettings(settings, images, records);
    EXPECT_TRUE(settings.levelsEnabled);
    EXPECT_EQ(settings.levelsPercent, 100.0);
    EXPECT_EQ(settings.exposureSlider, 0.0);
    EXPECT_NEAR(settings.autoExposureFactor, 1.0, 0.05);
    EXPECT_NEAR(corrections[0]->exposure, 1.0, 0.05);
    EXPECT_LT(corrections[1]->exposure, 0.8);
}

// A levels share far outside any percentage, as a damaged project file
// holds it (a fuzzing find: libFuzzer's crash-954906c2... of the project
// reader), converts without an out-of-range integer conversion.
TEST_F(SingleRowTablesTest, LegacyLevelsShareFarOutOfRangeConverts)
{
    for (const double percent : {3.10504e+231, -1.0e300, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(percent);
        settings.levelsEnabled = true;
        settings.levelsPercent = percent;
        settings.whiteLevel = 255;
        settings.blackLevel = 0;
        std::vector<vdr::LegacyToneRecord> records(2);
        // The undefined-behaviour check of the sanitizer build catches the
        // conversion.
        vdr::convertLegacyToneSettings(settings, images, records);
        EXPECT_TRUE(settings.levelsEnabled);
    }
}

// The step i of the factor 2^(2 - 0.025 i) the conversion chose (compared
// as the float an image's correction keeps); -1 when it is no such step.
int factorStep(double value)
{
    for (int i = 0; i < 160; ++i)
        if (static_cast<float>(std::exp2(2.0 - 0.025 * i)) == static_cast<float>(value))
            return i;
    return -1;
}

// The steps found for settings and records of older files, as the search
// over each factor's own table chose them (the panorama's, then each image's).
TEST_F(SingleRowTablesTest, LegacyConversionsChooseTheRecordedFactorSteps)
{
    struct Case {
        bool levels;
        double percent, slider;
        int32_t black, white;
        vdr::LegacyToneRecord records[2];
        int expected[3];
    };
    const Case cases[] = {
        {false, 0.0, 0.0, 0, 255, {{}, {5000}}, {80, 80, 147}},
        {false, 0.0, 50.0, 0, 255, {{-3000}, {}}, {147, 60, 80}},
        {true, 60.0, 0.0, 20, 230, {{0, 80, 10, 240, 5, 250, 1.4}, {2000, 50, 0, 200, 30, 255, 0.7}}, {80, 102, 124}},
        {true, 100.0, -40.0, 0, 180, {{0, 100, 0, 255, 0, 255, 2.0}, {-8000, 20, 60, 255, 0, 128, 0.5}}, {63, 158, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        ExposureSettings s;
        s.perImageExposure = true;
        s.levelsEnabled = c.levels;
        s.levelsPercent = c.percent;
        s.exposureSlider = c.slider;
        s.blackLevel = c.black;
        s.whiteLevel = c.white;
        for (int i = 0; i < 2; ++i) {
            corrections[i]->exposure = 1.0f;
            tables[i]->exposureTableValid = true;
        }
        vdr::convertLegacyToneSettings(s, images, {c.records[0], c.records[1]});
        const int found[3] = {factorStep(s.autoExposureFactor), factorStep(corrections[0]->exposure),
                              factorStep(corrections[1]->exposure)};
        EXPECT_EQ(found[0], c.expected[0]);
        EXPECT_EQ(found[1], c.expected[1]);
        EXPECT_EQ(found[2], c.expected[2]);
    }
}

// A factor or slider that is not a number, in the panorama's settings or an
// image's record, makes a curve of no number (a fuzzing find: libFuzzer's
// crash-7d478303... of the project reader); the conversion takes such values
// as 0 instead of converting them to an integer.
TEST_F(SingleRowTablesTest, LegacyFactorsThatAreNoNumberConvert)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double autoFactor, slider, imageFactor;
    };
    for (const Case& c : {Case{nan, 0.0, 1.0}, Case{1.0, nan, 1.0}, Case{1.0, 0.0, nan}}) {
        ExposureSettings s;
        s.levelsEnabled = true;
        s.levelsPercent = 50.0;
        s.autoExposureFactor = c.autoFactor;
        s.exposureSlider = c.slider;
        for (int i = 0; i < 2; ++i)
            tables[i]->exposureTableValid = true;
        std::vector<vdr::LegacyToneRecord> records(2);
        records[1].percent = 100;
        records[1].factor = c.imageFactor;
        // The undefined-behaviour check of the sanitizer build catches the
        // conversion.
        vdr::convertLegacyToneSettings(s, images, records);
        EXPECT_TRUE(std::isfinite(s.autoExposureFactor));
        EXPECT_TRUE(std::isfinite(corrections[1]->exposure));
    }
}

TEST_F(SingleRowTablesTest, LegacyBrighterPanoramaGivesASmallerFactor)
{
    settings.exposureSlider = 50.0;
    std::vector<vdr::LegacyToneRecord> records(2);
    vdr::convertLegacyToneSettings(settings, images, records);
    EXPECT_LT(settings.autoExposureFactor, 0.9);
    EXPECT_NEAR(corrections[0]->exposure, 1.0, 0.05);
}

} // namespace

} // namespace singlerowexposuretest
