#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/BmpJpegAccess.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/SingleRowAlign.h"
#include "panorama/StripMapping.h"
#include "matching/ImagePairsList.h"
#include "matching/Keypoint.h"
#include "support/JpegTestFile.h"
#include "support/PinholeViews.h"
#include "support/Sanitizers.h"
#include "support/SphereNoise.h"
#include "support/TestEnvironment.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names (the views' sizes of the other single-row tests among them).
namespace singlerowaligntest {

namespace {

using vdr::PanoImage;
using vdr::singlerow::findPairOverlap;
using vdr::singlerow::findPairOverlapWithin;
using vdr::singlerow::OldSingleRowAlign;
using vdr::singlerow::overlapScore;
using vdr::singlerow::SingleRowAlign;

// An opaque RGBA 8-bit image whose pixel (x, y) is value(x, y) in all
// three colour channels (255 in the fourth makes it empty).
std::unique_ptr<PanoImage> makeImage(int32_t w, int32_t h, const std::function<int(int, int)>& value,
                                     uint8_t fourth = 0)
{
    auto image = std::make_unique<PanoImage>(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = image->getRow(y);
        for (int32_t x = 0; x < w; ++x) {
            const auto v = static_cast<uint8_t>(std::clamp(value(x, y), 0, 255));
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = v;
            row[x * 4 + 3] = fourth;
        }
    }
    return image;
}

// A smooth random texture on the plane, for pairs cut from one picture.
struct PlaneTexture {
    explicit PlaneTexture(uint32_t seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (int k = 0; k < 12; ++k)
            waves.push_back({0.05 + 0.3 * u(random), 0.05 + 0.3 * u(random), 6.28 * u(random), u(random) < 0.5});
    }
    int operator()(int x, int y) const
    {
        double v = 128.0;
        for (const Wave& w : waves)
            v += 14.0 * std::sin((w.signX ? -1 : 1) * w.fx * x + w.fy * y + w.phase);
        return static_cast<int>(v);
    }
    struct Wave {
        double fx, fy, phase;
        bool signX;
    };
    std::vector<Wave> waves;
};

// Sets the alignment settings for one test and puts them back.
struct ScopedStitchSettings {
    ScopedStitchSettings() : saved(vdr::appSettings.stitch) {}
    ~ScopedStitchSettings() { vdr::appSettings.stitch = saved; }
    vdr::AppSettings::Stitch saved;
};

TEST(OverlapScore, WorkedValues)
{
    auto grey100 = makeImage(10, 10, [](int, int) { return 100; });
    auto grey110 = makeImage(10, 10, [](int, int) { return 110; });
    auto empty = makeImage(10, 10, [](int, int) { return 7; }, 255);
    // Right is opaque in a single pixel only: too few pairs for the rectangle.
    auto sparse = makeImage(10, 10, [](int, int) { return 110; }, 255);
    sparse->getRow(0)[3] = 0;
    sparse->getRow(1)[3] = 0;
    struct Case {
        const char* name;
        const PanoImage* left;
        const PanoImage* right;
        int32_t x0, dy;
        bool spread;
        double expected;
        int32_t expectedCount; // -1: not written
    };
    const Case cases[] = {
        {"no non-empty pixels", grey100.get(), empty.get(), 5, 0, false, 765.0, -1},
        {"no non-empty pixels, with spread", grey100.get(), empty.get(), 5, 0, true, 3e7 + 191.25, 0},
        {"too few pixels for the rectangle", grey100.get(), sparse.get(), 0, 0, false, 765.0, -1},
        {"constant difference", grey100.get(), grey110.get(), 5, 2, false, 30.0, -1},
        {"constant difference, with spread", grey100.get(), grey110.get(), 5, 2, true, 7.5, 5 * 8},
        {"right shifted up", grey100.get(), grey110.get(), 0, -3, true, 7.5, 10 * 7},
        {"negative x0 clips to column 0", grey100.get(), grey110.get(), -4, 0, true, 7.5, 6 * 10},
    };
    for (const Case& c : cases) {
        int32_t count = -1;
        EXPECT_DOUBLE_EQ(overlapScore(c.left, c.right, c.x0, c.dy, c.spread, &count), c.expected) << c.name;
        EXPECT_EQ(count, c.expectedCount) << c.name;
    }
}

TEST(OverlapScore, SpreadAddsTheChannelDeviations)
{
    auto left = makeImage(8, 4, [](int, int) { return 100; });
    // Differences 0 and 20 alternating by column: mean 30 over three
    // channels, each channel's deviation 10.
    auto right = makeImage(8, 4, [](int x, int) { return x % 2 ? 120 : 100; });
    EXPECT_DOUBLE_EQ(overlapScore(left.get(), right.get(), 0, 0, false, nullptr), 30.0);
    EXPECT_DOUBLE_EQ(overlapScore(left.get(), right.get(), 0, 0, true, nullptr), 30.0 + 30.0 / 4.0);
}

TEST(FindPairOverlap, SmallPairsCompareUnreducedToTheExactShift)
{
    ScopedStitchSettings settings;
    const PlaneTexture texture(5);
    struct Case {
        int32_t w, h, x0, dy;
    };
    // Shorter sides below 128 are compared as they are; 150 and 300 are
    // reduced by 2 and 4 and refined back to full resolution.
    const Case cases[] = {{120, 100, 50, 3}, {120, 100, 70, -6}, {200, 150, 80, 5}, {400, 300, 150, -12}};
    for (const Case& c : cases) {
        auto left = makeImage(c.w, c.h, texture);
        auto right = makeImage(c.w, c.h, [&](int x, int y) { return texture(x + c.x0, y + c.dy); });
        ASSERT_EQ(findPairOverlap(left.get(), right.get(), false), 1);
        EXPECT_EQ(right->overlapWidth, c.w - c.x0) << c.w << " x " << c.h << " shift " << c.x0;
        EXPECT_EQ(right->offsetY, c.dy) << c.w << " x " << c.h << " shift " << c.x0;
        EXPECT_TRUE(right->overlapFound);
        EXPECT_EQ(left->overlapWidth, 0);
    }
}

// Held to a range of overlaps, the search finds the pair's overlap where
// the range holds it, and otherwise a place inside the range (to the
// reduction's step of 4 for 400 x 300); an empty range searches nothing.
TEST(FindPairOverlap, HeldWithinARangeSearchesOnlyThere)
{
    ScopedStitchSettings settings;
    const PlaneTexture texture(5);
    const int32_t w = 400, h = 300, x0 = 150, dy = -12;
    struct Case {
        const char* name;
        int32_t narrowest, widest;
        int32_t result;
        int32_t low, high; // the overlap found lies in low..high
    };
    const Case cases[] = {
        {"round the overlap", 240, 260, 1, w - x0, w - x0},
        {"narrower than a reduced column", 249, 251, 1, w - x0, w - x0},
        {"away from the overlap", 100, 140, 1, 100 - 4, 140 + 4},
        {"empty", 200, 100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto left = makeImage(w, h, texture);
        auto right = makeImage(w, h, [&](int x, int y) { return texture(x + x0, y + dy); });
        ASSERT_EQ(findPairOverlapWithin(left.get(), right.get(), c.narrowest, c.widest), c.result) << c.name;
        if (c.result == 0)
            continue;
        EXPECT_GE(right->overlapWidth, c.low) << c.name;
        EXPECT_LE(right->overlapWidth, c.high) << c.name;
        if (c.low == c.high)
            EXPECT_EQ(right->offsetY, dy) << c.name;
    }
}

TEST(FindPairOverlap, EqualScoresKeepTheFirstCandidateAndTheDefault)
{
    ScopedStitchSettings settings;
    struct Case {
        const char* name;
        int32_t maxVertOffset;
        int32_t expectedOverlap, expectedOffset;
    };
    // Uniform images score 0 everywhere: the smallest vertical offset, then
    // the smallest overlap wins (100 x 80: oMin = 11, J = 8, dy from -8).
    // Without vertical offsets nothing is scored and the pair keeps the
    // 2-pixel default overlap.
    const Case cases[] = {{"first candidate", 10, 11, -8}, {"nothing scored", 0, 2, 0}};
    for (const Case& c : cases) {
        vdr::appSettings.stitch.maxVertOffset = c.maxVertOffset;
        auto left = makeImage(100, 80, [](int, int) { return 90; });
        auto right = makeImage(100, 80, [](int, int) { return 90; });
        right->overlapWidth = 55;
        right->offsetY = 4;
        ASSERT_EQ(findPairOverlap(left.get(), right.get(), false), 1) << c.name;
        EXPECT_EQ(right->overlapWidth, c.expectedOverlap) << c.name;
        EXPECT_EQ(right->offsetY, c.expectedOffset) << c.name;
    }
}

// ---- Views of a textured sphere, written as JPEG and read back -------------------

constexpr int32_t viewWidth = 600, viewHeight = 400;

struct ViewRow {
    double fov = 62.0; // degrees, horizontal
    std::vector<double> yaw, pitch, gain;
    // Brightness lost at the corners: 1 - vignetting x (r / half diagonal)^2.
    double vignetting = 0.0;
    double focalPx() const { return viewWidth * 0.5 / std::tan(fov * 0.5 * korvane::test::pinholeDegree); }
    // Film 36 x 24 on a 3:2 image.
    double focalMm() const { return focalPx() * 36.0 / viewWidth; }
};

ViewRow standardRow()
{
    ViewRow row;
    row.yaw = {0, 36, 71, 108, 143};
    row.pitch = {0.0, 0.4, 0.7, 0.3, -0.2};
    row.gain = {1.0, 0.9, 1.08, 0.95, 1.03};
    return row;
}

class SingleRowViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        options.layout.filmWidth = 36;
        options.layout.filmHeight = 24;
        options.layout.angleParameter = 0.5;
        options.layout.layoutFlagA = 1;
        options.layout.spherical = 0;
        options.layout.focalRange = 30;
    }

    // The JPEG bytes of view i of the row at w x h. The suite's cases load
    // the same few rows many times over: each view is rendered and encoded
    // once per program run.
    static const std::vector<uint8_t>& viewJpeg(const ViewRow& row, size_t i, int32_t w, int32_t h)
    {
        static std::map<std::vector<double>, std::vector<uint8_t>> encoded;
        const std::vector<double> key{row.fov, row.yaw[i], row.pitch[i], row.gain[i], row.vignetting, double(w),
                                      double(h)};
        std::vector<uint8_t>& bytes = encoded[key];
        if (!bytes.empty())
            return bytes;
        static const korvane::test::SphereNoise noise(11);
        korvane::test::JpegContent jpeg;
        jpeg.width = w;
        jpeg.height = h;
        jpeg.pixels.resize(size_t(w) * h * 3);
        double r[9];
        korvane::test::rotation(row.yaw[i], row.pitch[i], 0.0, r);
        const double f = row.focalPx() * w / viewWidth;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const double c[3] = {x - (w - 1) * 0.5, y - (h - 1) * 0.5, f};
                double d[3] = {r[0] * c[0] + r[1] * c[1] + r[2] * c[2], r[3] * c[0] + r[4] * c[1] + r[5] * c[2],
                               r[6] * c[0] + r[7] * c[1] + r[8] * c[2]};
                const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                for (double& v : d)
                    v /= n;
                const double rr = (c[0] * c[0] + c[1] * c[1]) / (0.25 * (double(w) * w + double(h) * h));
                const double shade = 1.0 - row.vignetting * rr;
                const auto value = static_cast<uint8_t>(std::clamp(noise(d) * row.gain[i] * shade + 0.5, 0.0, 255.0));
                std::fill_n(&jpeg.pixels[(size_t(y) * w + x) * 3], 3, value);
            }
        bytes = korvane::test::encodeJpeg(jpeg);
        return bytes;
    }

    void load(const ViewRow& row, int32_t oddIndex = -1)
    {
        for (size_t i = 0; i < row.yaw.size(); ++i) {
            const int32_t w = int32_t(i) == oddIndex ? viewWidth - 60 : viewWidth;
            const int32_t h = int32_t(i) == oddIndex ? viewHeight - 40 : viewHeight;
            const std::wstring path = korvane::test::testTempFolder() + L"singlerow-view-" + std::to_wstring(i) +
                                      L"-" + std::to_wstring(reinterpret_cast<uintptr_t>(this)) + L".jpg";
            ASSERT_TRUE(korvane::test::writeBytes(path, viewJpeg(row, i, w, h)));
            auto work = std::make_unique<PanoImage>(w, h, vdr::kPixelRgba8);
            ASSERT_TRUE(vdr::readBmpOrJpeg(*work, path, nullptr));
            // The saved work image the focal search reloads from; the image
            // deletes it.
            work->sourceInfo.workFile.path = path;
            work->sourceInfo.workFile.keepFile = false;
            work->sourceInfo.workFile.width = w;
            work->sourceInfo.workFile.height = h;
            auto* input = new vdr::InputImage();
            // The full-size image is the frame of the keypoints and of the
            // registration; here it is the work image's size.
            input->image = std::make_unique<PanoImage>(*work);
            input->workImage = std::move(work);
            images.append(input);
        }
    }

    // The overlap and vertical offset of view i + 1 against view i in strip
    // pixels: where the direction half-way between the two view centres on
    // the horizon lands in either strip.
    void truth(const ViewRow& row, size_t i, double& overlap, double& offset) const
    {
        vdr::singlerow::StripMapping m;
        vdr::singlerow::initStandardMapping(m, viewWidth, viewHeight, 36, 24, row.focalMm(), 0.5, 0.0, nullptr,
                                            false);
        const double f = m.focalPx;
        const double yaw = (row.yaw[i] + row.yaw[i + 1]) * 0.5 * korvane::test::pinholeDegree;
        const double d[3] = {std::sin(yaw), 0.0, std::cos(yaw)};
        double xs[2], ys[2];
        for (int k = 0; k < 2; ++k) {
            const korvane::test::PinholeView v{row.yaw[i + k], row.pitch[i + k], 0.0, row.fov};
            double px = 0, py = 0;
            korvane::test::project(v, viewWidth, viewHeight, d, px, py);
            // Pixel centres of the views sit at (W - 1) / 2; the strip model
            // puts the centre at W / 2.
            const double u = px - (viewWidth - 1) * 0.5, w = py - (viewHeight - 1) * 0.5;
            xs[k] = f * std::atan(u / f) + viewWidth / 2.0 - m.firstColumn;
            ys[k] = viewHeight / 2.0 + w * f / std::sqrt(u * u + f * f);
        }
        overlap = m.stripWidth - (xs[0] - xs[1]);
        offset = ys[0] - ys[1];
    }

    vdr::PanoramaOptions options;
    vdr::InputImages images;
    vdr::InternalCMS cms;
};

TEST_F(SingleRowViews, FixedFocalLengthFindsEveryPairWithinAPixel)
{
    const ViewRow row = standardRow();
    load(row);
    options.layout.focalSearch = 2;
    options.focalLength = row.focalMm();
    OldSingleRowAlign aligner;
    aligner.setup(true, &options, false, false);
    ASSERT_EQ(aligner.align(images, false, true, false, cms), 1);
    EXPECT_DOUBLE_EQ(options.layout.layoutFocalLength, row.focalMm());
    for (size_t i = 0; i + 1 < images.size(); ++i) {
        double overlap = 0, offset = 0;
        truth(row, i, overlap, offset);
        const PanoImage& right = *images[i + 1]->workImage;
        EXPECT_NEAR(right.overlapWidth, overlap, 1.0) << "pair " << i;
        EXPECT_NEAR(right.offsetY, offset, 1.0) << "pair " << i;
        EXPECT_TRUE(right.overlapFound);
        EXPECT_TRUE(right.warped);
    }
    // Every strip is narrower than the view and its outline lies inside it.
    for (vdr::InputImage* input : images) {
        const PanoImage& strip = *input->workImage;
        EXPECT_LT(strip.width, viewWidth);
        EXPECT_GE(strip.outline[0][0], 0.0);
        EXPECT_LT(strip.outline[1][0], strip.width);
        EXPECT_LT(strip.outline[2][1], strip.height);
    }
}

// Answers the focal search's question and counts how often it was asked.
struct ScopedQuestionAnswer {
    explicit ScopedQuestionAnswer(int answer) : saved(vdr::uiCallbacks->ui.questionBox)
    {
        vdr::uiCallbacks->ui.questionBox = [this, answer](const wchar_t*, const wchar_t*) {
            ++asked;
            return answer;
        };
    }
    ~ScopedQuestionAnswer() { vdr::uiCallbacks->ui.questionBox = saved; }
    std::function<int(const wchar_t*, const wchar_t*)> saved;
    int asked = 0;
};

TEST_F(SingleRowViews, OverlapSearchFindsTheFocalLength)
{
    const ViewRow row = standardRow();
    struct Case {
        const char* name;
        bool legacy;
        int32_t focalMode;
        double tolerancePercent;
    };
    // The legacy model bends the strip a little differently, so its best
    // focal length lies a little further from the pinhole truth.
    const Case cases[] = {{"automatic", false, 0, 1.0}, {"around the user value", false, 1, 1.0},
                          {"legacy", true, 0, 3.0}};
    for (const Case& c : cases) {
        images.clear();
        load(row);
        options.layout.focalSearch = c.focalMode;
        options.focalLength = row.focalMm() * 1.2; // the user's guess, 20 % off
        options.barrelDistortion = 7;
        options.focalMode = -1;
        OldSingleRowAlign aligner;
        aligner.setup(true, &options, c.legacy, false);
        ScopedQuestionAnswer answer(vdr::kQuestionNo);
        ASSERT_EQ(aligner.align(images, false, true, false, cms), 1) << c.name;
        EXPECT_EQ(answer.asked, 0) << c.name;
        EXPECT_NEAR(options.layout.layoutFocalLength, row.focalMm(), row.focalMm() * c.tolerancePercent / 100.0)
            << c.name;
        EXPECT_EQ(options.layout.focalSearch, 2) << c.name;
        EXPECT_EQ(options.focalMode, c.focalMode) << c.name;
        EXPECT_EQ(options.barrelDistortion, 0) << c.name;
        // align warps the reloaded originals: full height, strips narrower.
        for (vdr::InputImage* input : images) {
            EXPECT_TRUE(input->workImage->warped) << c.name;
            EXPECT_EQ(input->workImage->height, viewHeight) << c.name;
        }
    }
}

TEST_F(SingleRowViews, FixedModeTakesTheUserFocalLengthWithoutSearching)
{
    load(standardRow());
    options.layout.focalSearch = 2;
    options.focalLength = 23.5;
    options.layout.layoutFocalLength = 50.0;
    OldSingleRowAlign aligner;
    aligner.setup(true, &options, false, false);
    ASSERT_TRUE(aligner.estimateFocalLength(images, 0, int32_t(images.size()) - 1, true, false, cms));
    EXPECT_EQ(options.layout.layoutFocalLength, 23.5);
    EXPECT_EQ(options.layout.focalSearch, 2);
    for (vdr::InputImage* input : images)
        EXPECT_FALSE(input->workImage->warped);
}

TEST_F(SingleRowViews, SmallOverlapAsksBeforeSearching)
{
    ScopedStitchSettings settings;
    // Two views that share about a tenth of their width.
    ViewRow row;
    row.yaw = {0, 56};
    row.pitch = {0, 0};
    row.gain = {1, 1};
    struct Case {
        int answer;
        bool searched;
    };
    const Case cases[] = {{vdr::kQuestionNo, false}, {vdr::kQuestionYes, true}};
    for (const Case& c : cases) {
        images.clear();
        load(row);
        options.layout.focalSearch = 0;
        options.layout.layoutFocalLength = 50.0;
        options.barrelDistortion = 3;
        ScopedQuestionAnswer answer(c.answer);
        OldSingleRowAlign aligner;
        aligner.setup(true, &options, false, false);
        ASSERT_TRUE(aligner.estimateFocalLength(images, 0, 1, true, false, cms));
        EXPECT_EQ(answer.asked, 1) << c.answer;
        EXPECT_LE(double(images[1]->workImage->overlapWidth) / images[1]->workImage->width, 0.18);
        // The walk's warps are undone either way.
        EXPECT_FALSE(images[0]->workImage->warped);
        EXPECT_EQ(images[0]->workImage->width, viewWidth);
        EXPECT_EQ(options.layout.focalSearch, c.searched ? 2 : 0) << c.answer;
        EXPECT_EQ(options.barrelDistortion, c.searched ? 0 : 3) << c.answer;
        EXPECT_EQ(options.layout.layoutFocalLength != 50.0, c.searched) << c.answer;
    }
}

TEST(SingleRowFeatureAlign, NarrowsToFiveImagesFromTheMiddle)
{
    struct Case {
        int32_t count, first, last;
    };
    const Case cases[] = {{8, 1, 5}, {6, 0, 4}, {5, 0, 4}, {3, 0, 2}, {1, 0, 0}, {11, 3, 7}};
    for (const Case& c : cases) {
        int32_t first = 0, last = c.count - 1;
        vdr::singlerow::narrowToFiveImages(first, last);
        EXPECT_EQ(first, c.first) << c.count << " images";
        EXPECT_EQ(last, c.last) << c.count << " images";
    }
}

// A row's views overlap their neighbours and, with wide overlaps, the
// next but one: matches between views farther apart in the row's order
// are likenesses of the scene and leave the fit. On a ring the order wraps
// round, so that the last view's pairs with the first two stay.
TEST(SingleRowFeatureAlign, KeepsOnlyThePairsOfNeighbouringViews)
{
    struct Case {
        const char* name;
        bool ring;
        std::vector<std::pair<int32_t, int32_t>> kept;
    };
    const std::vector<std::pair<int32_t, int32_t>> matched = {{0, 1}, {1, 3}, {2, 8}, {0, 9}, {8, 0}, {4, 7}, {9, 8}};
    const Case cases[] = {
        {"partial row", false, {{0, 1}, {1, 3}, {9, 8}}},
        {"ring", true, {{0, 1}, {1, 3}, {0, 9}, {8, 0}, {9, 8}}},
    };
    for (const Case& c : cases) {
        vdr::ImagePairsList pairs;
        for (const auto& [a, b] : matched) {
            auto pair = std::make_unique<vdr::MatchingImgPair>();
            pair->index1 = a;
            pair->index2 = b;
            pairs.append(std::move(pair));
        }
        vdr::singlerow::keepRowNeighbours(pairs, 10, c.ring);
        std::vector<std::pair<int32_t, int32_t>> kept;
        for (const auto& pair : pairs.pairs)
            kept.emplace_back(pair->index1, pair->index2);
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

// A pair whose residual stands far above the others' leaves the fit; a fit
// whose pairs all agree, or fail alike, keeps them all.
TEST(SingleRowFeatureAlign, APairStandingFarAboveTheOthersIsTheOneToDrop)
{
    struct Case {
        const char* name;
        std::vector<double> residuals; // pixels, one per pair
        int32_t dropped;               // the pair's index, -1 none
    };
    const Case cases[] = {
        {"a false match among true ones", {0.3, 0.2, 21.0, 0.4, 0.35}, 2},
        {"all true", {0.3, 0.2, 0.5, 0.4}, -1},
        {"all bent alike", {6.0, 5.0, 7.5, 6.5}, -1},
        {"the worst only twice the others", {0.9, 0.8, 1.9, 1.0}, -1},
        {"above the others yet trusted", {0.02, 0.03, 0.5, 0.02}, -1},
        {"two pairs are too few to tell", {0.2, 30.0}, -1},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<vdr::MatchingImgPair>> owned;
        std::vector<vdr::MatchingImgPair*> pairs;
        for (double r : c.residuals) {
            owned.push_back(std::make_unique<vdr::MatchingImgPair>());
            owned.back()->rmsError = r;
            pairs.push_back(owned.back().get());
        }
        const vdr::MatchingImgPair* worst = vdr::singlerow::pairStandingOut(pairs);
        EXPECT_EQ(worst, c.dropped < 0 ? nullptr : pairs[size_t(c.dropped)]) << c.name;
    }
}

TEST(SingleRowFeatureAlign, FoldsThePitchIntoTheHalfTurn)
{
    struct Case {
        double yaw, pitch, roll;
        double yawOut, pitchOut, rollOut;
    };
    const Case cases[] = {
        {10, 100, 0, 190, 80, 180},   // over the top: yaw and roll turn by 180
        {10, -100, 20, 190, -80, 200},
        {-30, 20, -10, 330, 20, 350}, // only yaw and roll into [0, 360)
        {0, 370, 0, 0, 10, 0},        // a full turn of pitch first
        {400, 0, 720, 40, 0, 0},
    };
    for (const Case& c : cases) {
        double yaw = c.yaw, pitch = c.pitch, roll = c.roll;
        vdr::singlerow::foldOrientation(yaw, pitch, roll);
        EXPECT_NEAR(yaw, c.yawOut, 1e-9) << c.yaw << "/" << c.pitch << "/" << c.roll;
        EXPECT_NEAR(pitch, c.pitchOut, 1e-9) << c.yaw << "/" << c.pitch << "/" << c.roll;
        EXPECT_NEAR(roll, c.rollOut, 1e-9) << c.yaw << "/" << c.pitch << "/" << c.roll;
    }
}

TEST(SingleRowFeatureAlign, FocalPriorLimitsAndFilmSizes)
{
    struct Case {
        const char* name;
        int32_t mode, range, filmType;
        double user;
        double start, smallest, largest; // mm; -1 none
        double filmWidth, filmHeight;
    };
    const Case cases[] = {
        {"user 5 mm, 30 %", 1, 30, 0, 5.0, 10.0, 10.0, 13.0, 36, 24},
        {"user 50 mm, 10 %", 1, 10, 3, 50.0, 50.0, 45.0, 55.0, 30.2, 16.7},
        {"automatic", 0, 30, 2, 77.0, 40.0, 8.0, -1.0, 30.2, 10},
        {"fixed below 10", 2, 0, 4, 6.0, 10.0, 10.0, 10.0, 25.2, 16.7},
        {"fixed above 1000", 2, 0, 5, 1500.0, 1000.0, 1000.0, 1000.0, 100, 2},
    };
    for (const Case& c : cases) {
        vdr::PanoramaOptions options;
        options.layout.focalSearch = c.mode;
        options.layout.focalRange = c.range;
        options.layout.focalType = c.filmType;
        options.layout.filmWidth = 250.0; // preset 5 clamps the stored values
        options.layout.filmHeight = 1.0;
        options.focalLength = c.user;
        vdr::InputImage input;
        input.workImage = std::make_unique<PanoImage>(300, 200, vdr::kPixelRgba8);
        const vdr::KvRegistration::FocalPrior prior = SingleRowAlign::focalPrior(options, input, 1, false);
        EXPECT_DOUBLE_EQ(options.layout.filmWidth, c.filmWidth) << c.name;
        EXPECT_DOUBLE_EQ(options.layout.filmHeight, c.filmHeight) << c.name;
        const double ppm = std::sqrt(300.0 * 300 + 200.0 * 200) / std::hypot(c.filmWidth, c.filmHeight);
        EXPECT_NEAR(prior.pixelsPerMillimetre, ppm, 1e-9) << c.name;
        EXPECT_NEAR(prior.focalLength / ppm, c.start, 1e-9) << c.name;
        EXPECT_NEAR(prior.lowerFocal / ppm, c.smallest, 1e-9) << c.name;
        if (c.largest < 0) {
            EXPECT_EQ(prior.upperFocal, -1.0) << c.name;
        } else {
            EXPECT_NEAR(prior.upperFocal / ppm, c.largest, 1e-9) << c.name;
        }
        EXPECT_EQ(prior.lensKind, 1);
        EXPECT_FALSE(prior.fitLens);
        EXPECT_TRUE(prior.fieldOfViewFree);
    }
}

TEST(SingleRowFeatureAlign, LargeWorkImagesAreDetectedAtATenth)
{
    const PlaneTexture texture(9);
    auto* input = new vdr::InputImage();
    // The texture at 600 x 400, each pixel spread over a block of 10 x 10.
    const auto tenth = makeImage(600, 400, texture);
    input->workImage = std::make_unique<PanoImage>(6000, 4000, vdr::kPixelRgba8);
    for (int32_t y = 0; y < 4000; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(tenth->getRow(y / 10));
        auto* to = reinterpret_cast<uint32_t*>(input->workImage->getRow(y));
        for (int32_t x = 0; x < 6000; ++x)
            to[x] = from[x / 10];
    }
    vdr::InputImages images;
    images.append(input);
    ASSERT_EQ(SingleRowAlign::featureExtractionAndDescription(images, 600), 1);
    EXPECT_DOUBLE_EQ(vdr::singlerow::singleRowDetectionScale, 0.1);
    ASSERT_FALSE(input->keypoints.keypoints.empty());
    EXPECT_TRUE(input->keypoints.valid);
    // The keypoints are in the work image's frame, not the 600 x 400 copy's.
    float maxX = 0, maxY = 0;
    for (const vdr::Keypoint* k : input->keypoints.keypoints) {
        maxX = std::max(maxX, k->x);
        maxY = std::max(maxY, k->y);
    }
    EXPECT_GT(maxX, 600.0f);
    EXPECT_GT(maxY, 400.0f);
    EXPECT_LT(maxX, 6000.0f);
    EXPECT_LT(maxY, 4000.0f);
}

TEST_F(SingleRowViews, FixedModeWithoutFalloffEstimatesNothing)
{
    load(standardRow());
    options.layout.focalSearch = 2;
    options.focalLength = 31.0;
    options.srFalloffMode = 0;
    vdr::singlerow::singleRowDetectionScale = 0.5;
    SingleRowAlign aligner;
    aligner.setup(true, &options, false, false);
    ASSERT_TRUE(aligner.estimateFocalLength(images, 0, int32_t(images.size()) - 1, true, false, cms));
    EXPECT_EQ(options.layout.layoutFocalLength, 31.0);
    EXPECT_EQ(vdr::singlerow::singleRowDetectionScale, 0.5);
    for (vdr::InputImage* input : images) {
        EXPECT_TRUE(input->keypoints.keypoints.empty());
        EXPECT_FALSE(input->workImage->warped);
    }
}

TEST_F(SingleRowViews, FeatureRouteAndItsFallbacksFindTheFocalLength)
{
    const ViewRow row = standardRow();
    struct Case {
        const char* name;
        bool legacyAligner; // the stitch then uses the pixel-based aligner
        int32_t oddIndex;   // an image of another size sends the estimate to the fallback
        bool determineLens;
        int32_t barrelMode;
        double tolerancePercent;
        bool featuresUsed;
    };
    const Case cases[] = {
        {"features", false, -1, true, 1, 1.0, true},
        {"features, fixed lens, no barrel mode", false, -1, false, 0, 1.0, true},
        {"legacy aligner", true, -1, true, 1, 3.0, false},
        {"one image of another size", false, 0, true, 1, 1.0, false},
    };
    for (const Case& c : cases) {
        // The sanitizer runs search with the legacy aligner in the overlap
        // search's legacy case (the same views, another first focal
        // length); this route's figures stay in the release run.
        if (korvane::test::kSanitized && c.legacyAligner)
            continue;
        images.clear();
        load(row, c.oddIndex);
        options.layout.focalSearch = 0;
        options.layout.focalType = 0;
        options.srBarrelMode = c.barrelMode;
        options.layout.layoutFocalLength = 0.0;
        std::unique_ptr<OldSingleRowAlign> aligner;
        if (c.legacyAligner)
            aligner = std::make_unique<OldSingleRowAlign>();
        else
            aligner = std::make_unique<SingleRowAlign>();
        aligner->setup(true, &options, c.legacyAligner, false);
        ASSERT_EQ(aligner->align(images, false, c.determineLens, false, cms), 1) << c.name;
        EXPECT_NEAR(options.layout.layoutFocalLength, row.focalMm(), row.focalMm() * c.tolerancePercent / 100.0)
            << c.name;
        bool anyKeypoints = false;
        for (vdr::InputImage* input : images)
            anyKeypoints = anyKeypoints || !input->keypoints.keypoints.empty();
        EXPECT_EQ(anyKeypoints, c.featuresUsed) << c.name;
        // Only the overlap comparison fixes the focal mode afterwards.
        EXPECT_EQ(options.layout.focalSearch, c.featuresUsed ? 0 : 2) << c.name;
        // Every pair is found after the estimate, whichever route gave it.
        for (size_t i = 0; i + 1 < images.size(); ++i)
            EXPECT_TRUE(images[i + 1]->workImage->overlapFound) << c.name << " pair " << i;
    }
}

TEST_F(SingleRowViews, VignettingFitGivesEveryImageTheFirstGroupImagesCurve)
{
    ViewRow row = standardRow();
    row.vignetting = 0.35;
    load(row);
    options.layout.focalSearch = 0;
    options.srFalloffMode = 1;
    options.srBarrelMode = 1;
    SingleRowAlign aligner;
    aligner.setup(true, &options, false, false);
    ASSERT_TRUE(aligner.estimateFocalLength(images, 0, int32_t(images.size()) - 1, true, false, cms));
    EXPECT_NEAR(options.layout.layoutFocalLength, row.focalMm(), row.focalMm() * 0.01);
    const auto* first = images[0]->geometry.correction();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->vignettingEnabled);
    for (vdr::InputImage* input : images) {
        const auto* e = input->geometry.correction();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->exposure, 1.0f);
        EXPECT_EQ(e->vignettingEnabled, first->vignettingEnabled);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(e->vignetting[k], first->vignetting[k]) << k;
        // The thumbnails the sampler borrowed are back.
        EXPECT_EQ(input->thumbnail, nullptr);
    }
    // The fitted curve brightens the corners back: the table row of the
    // corner maps a mid grey above the centre's row.
    ASSERT_NE(first->channelLut8Vignetted(0), nullptr);
    EXPECT_GT(first->channelLut8Vignetted(0)[255 * 256 + 100], first->channelLut8Vignetted(0)[0 * 256 + 100]);
}

TEST_F(SingleRowViews, FocalSearchWithoutAScoredPositionKeepsTheFocalLength)
{
    load(standardRow());
    options.layout.focalSearch = 0;
    options.layout.layoutFocalLength = 33.0;
    options.barrelDistortion = 4;
    // An overlap of 3 pixels is 1 pixel at the search's reduction of 2: no
    // focal length can be scored.
    images[1]->workImage->overlapWidth = 3;
    OldSingleRowAlign aligner;
    aligner.setup(true, &options, false, false);
    EXPECT_EQ(aligner.searchFocalLength(images, 0, cms), 1);
    EXPECT_EQ(aligner.bestFocal, -1.0);
    EXPECT_EQ(options.layout.layoutFocalLength, 33.0);
    EXPECT_EQ(options.layout.focalSearch, 2);
    EXPECT_EQ(options.barrelDistortion, 0);
}

} // namespace

} // namespace singlerowaligntest
