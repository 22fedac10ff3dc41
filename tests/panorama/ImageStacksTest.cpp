#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "matching/ImageMatch.h"
#include "panorama/InputImage.h"
#include "registration/GridAlign.h"

using vdr::InputImage;
using vdr::InputImages;

namespace {

// Exposure times as the rationals the plug-ins hand over: microseconds.
void setExposureTime(vdr::ExifData& exif, double seconds)
{
    const auto micro = static_cast<uint32_t>(std::lround(seconds * 1e6));
    exif.setTag(vdr::ExifData::tagExposureTime, "ExposureTime", std::to_string(seconds), {micro, 1000000});
}

// A list that owns its images through the reference protocol.
struct Shots {
    InputImages list;

    // EV = log2(100 / (ISO t)) with f-number 1.
    // A negative time leaves the capture time out.
    InputImage* add(double ev, int secondsAfterStart, double exposureTime = -1.0)
    {
        auto* image = new InputImage;
        image->metadata.exif = std::make_unique<vdr::ExifData>();
        auto& exif = *image->metadata.exif;
        exif.setTag(vdr::ExifData::tagFNumber, "FNumber", "1.0", {1, 1});
        // A given exposure time keeps the EV through the ISO value.
        const double t = exposureTime > 0 ? exposureTime : std::exp2(-ev);
        const auto iso = static_cast<uint32_t>(std::lround(100.0 / (t * std::exp2(ev))));
        exif.setTag(vdr::ExifData::tagIso, "ISOSpeedRatings", std::to_string(iso), {iso});
        setExposureTime(exif, t);
        if (secondsAfterStart >= 0) {
            char when[32];
            std::snprintf(when, sizeof(when), "2024:05:01 10:%02d:%02d", secondsAfterStart / 60,
                          secondsAfterStart % 60);
            exif.setTag(vdr::ExifData::tagDateTimeOriginal, "DateTimeOriginal", when);
        }
        list.append(image);
        return image;
    }
};

} // namespace

TEST(ImageStacks, DetectsFiveBracketsOfThree)
{
    Shots shots;
    const double evs[3] = {-2, 0, 2};
    // Shot order differs from EV order; one second between shots of a
    // bracket (exposures up to 4 s), a longer pause between brackets.
    int t = 0;
    for (int position = 0; position < 5; ++position) {
        for (int k = 0; k < 3; ++k) {
            shots.add(evs[(k + position) % 3], t);
            t += 1;
        }
        t += 20;
    }
    int32_t brackets = -1, perBracket = -1;
    ASSERT_TRUE(shots.list.detectBrackets(brackets, perBracket));
    EXPECT_EQ(brackets, 5);
    EXPECT_EQ(perBracket, 3);
    for (size_t i = 0; i < shots.list.size(); ++i) {
        EXPECT_EQ(shots.list[i]->stackIndex, static_cast<int32_t>(i / 3)) << i;
        EXPECT_EQ(shots.list[i]->stackMember, static_cast<int32_t>(i % 3)) << i; // capture order
    }
}

// The bracket of the Exif series stays with each image when the stacks are
// numbered anew, and tells the frames of two camera places apart; a set
// that is no series afterwards has none.
TEST(ImageStacks, TheExifBracketTellsTwoCameraPlacesApart)
{
    Shots shots;
    int t = 0;
    for (int position = 0; position < 5; ++position) {
        for (double ev : {0.0, -2.0, 2.0})
            shots.add(ev, t++);
        t += 2;
    }
    int32_t brackets = 0, perBracket = 0;
    ASSERT_TRUE(shots.list.detectBrackets(brackets, perBracket));
    for (size_t i = 0; i < shots.list.size(); ++i) {
        EXPECT_EQ(shots.list[i]->exifBracket, static_cast<int32_t>(i / 3)) << i;
        shots.list[i]->stackIndex = -1; // as a grouping by geometry that found no stack leaves it
    }
    struct Case {
        int32_t a, b;
        bool together;
    };
    for (const Case& c : {Case{0, 1, true}, Case{1, 2, true}, Case{0, 3, false}, Case{5, 14, false}})
        EXPECT_EQ(vdr::KvMatching::sameBracket(shots.list, c.a, c.b), c.together) << c.a << " " << c.b;

    shots.add(0.0, t); // a sixth frame at 0 EV: no longer a series
    ASSERT_FALSE(shots.list.detectBrackets(brackets, perBracket));
    for (InputImage* image : shots.list)
        EXPECT_EQ(image->exifBracket, -1);
    EXPECT_FALSE(vdr::KvMatching::sameBracket(shots.list, 0, 1));
}

// Without capture times the files' order is all that would make brackets
// of a series, and a folder lists them by name, which need not be the
// order they were shot in: no bracket is claimed, the views' content
// finds the stacks.
TEST(ImageStacks, ASeriesWithoutCaptureTimesClaimsNoBrackets)
{
    for (const bool dated : {true, false}) {
        SCOPED_TRACE(dated ? "dated" : "undated");
        Shots shots;
        // The shots as files named in another order list them: shot k as
        // the (7 k mod 24)-th.
        const double evs[3] = {-2.0, 0.0, 2.0};
        for (int name = 0; name < 24; ++name) {
            const int k = name * 7 % 24; // 7 * 7 = 49 = 1 mod 24: its own inverse
            shots.add(evs[k % 3], dated ? k + 2 * (k / 3) : -1);
        }
        int32_t brackets = 0, perBracket = 0;
        EXPECT_EQ(shots.list.detectBrackets(brackets, perBracket), dated);
        EXPECT_EQ(brackets, dated ? 8 : 0);
        // Dated, each shot's bracket is its camera place's.
        for (int name = 0; name < 24; ++name) {
            const InputImage* image = shots.list[size_t(name)];
            EXPECT_EQ(image->exifBracket, dated ? name * 7 % 24 / 3 : -1) << name;
            EXPECT_EQ(image->stackIndex >= 0, dated) << name;
        }
    }
}

TEST(ImageStacks, LevelsKeepTheirFirstValue)
{
    // 0.0, 0.2 form one level; 0.4 is compared with 0.0 and starts another.
    Shots shots;
    const double evs[] = {0.0, 0.2, 0.4, 0.0, 0.2, 0.4};
    for (int i = 0; i < 6; ++i)
        shots.add(evs[i], i);
    int32_t brackets = 0, perBracket = 0;
    EXPECT_FALSE(shots.list.detectBrackets(brackets, perBracket)); // only 2 levels (4 and 2)
    EXPECT_EQ(brackets, 0);
    EXPECT_EQ(perBracket, 1);
}

TEST(ImageStacks, RejectedSeries)
{
    struct Case {
        const char* name;
        std::vector<double> evs;
        std::vector<int> times;
        double longExposure; // exposure time of the first shot, -1 keeps it from the EV
    };
    const Case cases[] = {
        {"four images", {-2, 0, 2, 4}, {0, 1, 2, 3}, -1},
        // 4 levels of 3, but the second bracket has two shots of EV 0 and none of EV 2.
        {"bracket missing a level",
         {-2, 0, 2, 4, -2, 0, 0, 4, -2, 2, 2, 4},
         {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23},
         -1},
        {"pause after a short exposure", {-2, 0, 2, -2, 0, 2, -2, 0, 2}, {0, 3, 4, 10, 11, 12, 20, 21, 22}, 0.25},
        {"unknown exposure", {-2, 0, 2, -2, 0, 2}, {0, 1, 2, 10, 11, 12}, -1},
    };
    for (const Case& c : cases) {
        Shots shots;
        for (size_t i = 0; i < c.evs.size(); ++i) {
            InputImage* image = shots.add(c.evs[i], c.times[i], i == 0 ? c.longExposure : -1.0);
            if (std::string(c.name) == "unknown exposure" && i == 4)
                setExposureTime(*image->metadata.exif, 0.0);
        }
        int32_t brackets = 0, perBracket = 0;
        EXPECT_FALSE(shots.list.detectBrackets(brackets, perBracket)) << c.name;
        for (InputImage* image : shots.list)
            EXPECT_EQ(image->stackIndex, -1) << c.name;
    }
}

TEST(ImageStacks, ViewOverlapAspectTestIsOneSided)
{
    vdr::CameraGeometry a, b;
    const vdr::tbaseImageProperties wide(400, 100, 4, vdr::imageKindInMemory);
    const vdr::tbaseImageProperties square(200, 200, 4, vdr::imageKindInMemory);
    const vdr::tbaseImageProperties tall(100, 200, 4, vdr::imageKindInMemory);
    // (w1 / h1) x (h2 / w2) = 4 or 2 fails the aspect test; 0.5 passes it and
    // fails only later, on the angular diameters.
    EXPECT_EQ(a.viewOverlap(wide, b, square), -1.0);
    const vdr::tbaseImageProperties halfTall(100, 100, 4, vdr::imageKindInMemory);
    EXPECT_EQ(a.viewOverlap(tall, b, halfTall), -1.0); // 0.5: diameters differ
    EXPECT_EQ(a.viewOverlap(square, b, square), 1.0);
    b.yaw = 10.0;
    const double overlap = a.viewOverlap(square, b, square);
    const double diameter = 2 * std::atan(std::sqrt(2.0) * 100 / (100 / std::tan(22.5 * M_PI / 180)));
    EXPECT_NEAR(overlap, (diameter - 10 * M_PI / 180) / diameter, 1e-9);
    b.yaw = 0.0;
    b.roll = 6.0;
    EXPECT_EQ(a.viewOverlap(square, b, square), -1.0);
    b.roll = 358.0;
    EXPECT_EQ(a.viewOverlap(square, b, square), 1.0);
}

namespace {

std::unique_ptr<vdr::PanoImage> picture()
{
    return std::make_unique<vdr::PanoImage>(40, 30, 4);
}

} // namespace

TEST(ImageStacks, StacksGroupSameViewsAndDropFlatOnes)
{
    InputImages all;
    auto make = [&](double yaw, float exposure) {
        auto* image = new InputImage(picture());
        image->geometry.yaw = yaw;
        image->geometry.exposure->exposure = exposure;
        all.append(image);
        return image;
    };
    make(0, 1.0f);
    make(90, 1.0f);
    make(0, 4.0f);
    make(0, 0.25f);
    make(90, 1.0f); // same view as image 1 but no exposure spread
    make(180, 1.0f);
    int32_t count = 0, largest = 0;
    ASSERT_TRUE(all.buildStacks(all, nullptr, count, largest, true));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(all[4]->stackIndex, 1);
    EXPECT_EQ(all[5]->stackIndex, -1);

    std::vector<std::vector<int32_t>> lists;
    int32_t listSize = 0;
    ASSERT_TRUE(all.stackLists(all, nullptr, count, lists, listSize));
    EXPECT_EQ(count, 1);
    ASSERT_EQ(lists.size(), 4u); // one stack, then images 1, 4, 5 alone
    EXPECT_EQ(lists[0], (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(lists[1], (std::vector<int32_t>{1}));
    EXPECT_EQ(lists[3], (std::vector<int32_t>{5}));
    EXPECT_EQ(listSize, 3);
    // Members sorted by exposure factor: 0.25, 1, 4.
    EXPECT_EQ(all[3]->stackMember, 0);
    EXPECT_EQ(all[0]->stackMember, 1);
    EXPECT_EQ(all[2]->stackMember, 2);
    EXPECT_EQ(all[1]->stackIndex, -1);
}

TEST(ImageStacks, GridCellsMakeStacks)
{
    InputImages all;
    for (int i = 0; i < 4; ++i) {
        auto* image = new InputImage(picture());
        image->geometry.yaw = i * 60.0; // far apart: only the grid can join them
        image->geometry.exposure->exposure = (i % 2) ? 4.0f : 1.0f;
        all.append(image);
    }
    vdr::GridAlign grid;
    grid.enabled = true;
    grid.rows = 1;
    grid.columns = 2;
    grid.bracketed = 1;
    grid.imagesPerCell = 2;
    grid.imageList = &all;
    int32_t count = 0, largest = 0;
    ASSERT_TRUE(all.buildStacks(all, &grid, count, largest, false));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(largest, 2);
    EXPECT_EQ(all[0]->stackIndex, all[1]->stackIndex);
    EXPECT_NE(all[1]->stackIndex, all[2]->stackIndex);
}

TEST(ImageStacks, PauseWithinBracketLimitsShortExposures)
{
    // The first shot exposes 0.25 s; the next follows after 2 s (fine) or 3 s
    // (2.75 s of pause: not one bracket).
    for (int pause : {2, 3}) {
        Shots shots;
        const double evs[] = {-2, 0, 2, -2, 0, 2, -2, 0, 2};
        const int times[] = {0, pause, pause + 1, 20, 21, 22, 40, 41, 42};
        for (int i = 0; i < 9; ++i)
            shots.add(evs[i], times[i], i == 0 ? 0.25 : -1.0);
        int32_t brackets = 0, perBracket = 0;
        EXPECT_EQ(shots.list.detectBrackets(brackets, perBracket), pause == 2) << pause;
    }
}
