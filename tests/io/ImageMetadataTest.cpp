#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "image/ImgHistory.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/ImageMetadata.h"
#include "support/CpuTime.h"

namespace {

using vdr::ExifData;
using vdr::ImageMetadata;
using vdr::parseExifDateTime;

TEST(ImageMetadata, CaptureTimes)
{
    struct Case {
        const char* text;
        int64_t expected;
    };
    const Case cases[] = {
        {"2020:02:29 12:00:00", 1582977600},
        {"1970:01:01 00:00:00", 0},
        {"0000:00:00 00:00:00", -86400}, // the Exif placeholder: no year or month loop, day 0
        {" 2020:02:29 12:00:00", -1},
        {"2020:13:01 00:00:00", -1},
        {"2020:12:31 23:59:59", 1609459199},
        {"2021:03:01 00:00:00", 1614556800}, // after a common February
        {"2000:03:01 00:00:00", 951868800},  // after the 400-year leap day
        {"1900:03:01 00:00:00", 86400 * 59}, // before 1970: no years summed
        {"2020", 1577836800 - 86400},         // day and time missing count as 0
        {"20a0:01:01 00:00:00", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseExifDateTime(c.text), c.expected) << "'" << c.text << "'";
}

TEST(ImageMetadata, HugeYearAnswersAtOnce)
{
    // A count over the years would take seconds of processor time.
    const auto start = korvane::test::threadCpuTime();
    const int64_t t = parseExifDateTime("2147483647:01:01 00:00:00");
    EXPECT_LT(korvane::test::threadCpuTime() - start, std::chrono::milliseconds(100));
    // 2147481677 years of 365 days plus the leap days among 1970 ... year - 1.
    const int64_t years = 2147483647LL - 1970;
    const auto leaps = [](int64_t y) { return y / 4 - y / 100 + y / 400; };
    EXPECT_EQ(t, (years * 365 + leaps(2147483646LL) - leaps(1969)) * 86400);
}

TEST(ImageMetadata, CaptureTimeIsComputedOnceUntilReset)
{
    ImageMetadata m;
    EXPECT_EQ(m.captureTime(), -1); // no Exif record
    m.reset();
    m.exif = std::make_unique<ExifData>();
    m.exif->setTag(ExifData::tagDateTimeOriginal, "DateTimeOriginal", "1970:01:02 00:00:00");
    EXPECT_EQ(m.captureTime(), 86400);
    m.exif->resetCache();
    m.exif->setTag(ExifData::tagDateTimeOriginal, "DateTimeOriginal", "1970:01:03 00:00:00");
    EXPECT_EQ(m.captureTime(), 86400) << "answered from the record";
    m.captureTimeKnown = false;
    EXPECT_EQ(m.captureTime(), 172800);
    m.reset();
    EXPECT_EQ(m.exif, nullptr);
    EXPECT_EQ(m.resolution, 300.0);
    EXPECT_EQ(m.captureTime(), -1);
}

TEST(ImageMetadata, ExposureValue)
{
    struct Case {
        const char* name;
        uint32_t tn, td;      // exposure time
        uint32_t fn, fd, iso; // 0: tag absent
        double ev;
        bool result;
    };
    const Case cases[] = {
        {"1/100 s, no f-number, no ISO", 1, 100, 0, 0, 0, std::log2(81.0 * 100.0 / (100.0 * 0.01)), false},
        {"1/64 s, f/8, ISO 100", 1, 64, 8, 1, 100, 12.0, true},
        {"f-number only", 1, 64, 8, 1, 0, 12.0, false},
        {"ISO only", 1, 100, 0, 0, 100, std::log2(81.0 * 100.0 / (100.0 * 0.01)), false},
        {"no exposure time", 0, 1, 8, 1, 100, -1000.0, false},
    };
    for (const Case& c : cases) {
        ImageMetadata m;
        m.exif = std::make_unique<ExifData>();
        m.exif->setTag(ExifData::tagExposureTime, "ExposureTime", "", {c.tn, c.td});
        if (c.fn)
            m.exif->setTag(ExifData::tagFNumber, "FNumber", "", {c.fn, c.fd});
        if (c.iso)
            m.exif->setTag(ExifData::tagIso, "ISOSpeedRatings", "", {c.iso});
        double ev = 0.0;
        EXPECT_EQ(m.exposureValue(ev), c.result) << c.name;
        EXPECT_NEAR(ev, c.ev, 1e-12) << c.name;
    }
    ImageMetadata none;
    double ev = 0.0;
    EXPECT_FALSE(none.exposureValue(ev));
    EXPECT_EQ(ev, -1000.0);
    EXPECT_EQ(none.exposureTime(), 0.0);
}

// ---- Orientation

// Pixel (x, y) of a w x h image holds x + 16 y in its first channel.
std::unique_ptr<vdr::PanoImage> numberedImage(int32_t w, int32_t h, uint32_t type = vdr::kPixelRgba8)
{
    auto image = std::make_unique<vdr::PanoImage>(w, h, type);
    const int unit = type == vdr::kPixelGray8 ? 1 : 4;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < unit; ++c)
                image->getRow(y)[(x * unit) + c] = uint8_t(c == 0 ? x + 16 * y : 255);
    return image;
}

// The stored pixel that shows at (x, y) of the upright picture, for a stored
// picture of w x h: the Exif meaning of each orientation.
void storedPixelShownAt(int orientation, int32_t w, int32_t h, int32_t x, int32_t y, int32_t& sx, int32_t& sy)
{
    switch (orientation) {
    case 2: sx = w - 1 - x, sy = y; break;
    case 3: sx = w - 1 - x, sy = h - 1 - y; break;
    case 4: sx = x, sy = h - 1 - y; break;
    case 5: sx = y, sy = x; break;
    case 6: sx = y, sy = h - 1 - x; break;
    case 7: sx = w - 1 - y, sy = h - 1 - x; break;
    case 8: sx = w - 1 - y, sy = x; break;
    default: sx = x, sy = y; break;
    }
}

TEST(PanoImageOrientation, EveryOrientationShowsTheUprightPicture)
{
    struct Case {
        int orientation;
        int rotation; // 0: no rotation step
        bool mirror;
    };
    const Case cases[] = {{0, 0, false}, {1, 0, false}, {2, 0, true},   {3, 180, false}, {4, 180, true},
                          {5, 90, true}, {6, 90, false}, {7, 270, true}, {8, 270, false}, {9, 0, false}};
    const int32_t w = 5, h = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        auto image = numberedImage(w, h);
        vdr::ImgHistory steps;
        image->applyOrientation(c.orientation, &steps);
        const bool turned = c.orientation >= 5 && c.orientation <= 8;
        ASSERT_EQ(image->width, turned ? h : w);
        ASSERT_EQ(image->height, turned ? w : h);
        for (int32_t y = 0; y < image->height; ++y)
            for (int32_t x = 0; x < image->width; ++x) {
                int32_t sx = 0, sy = 0;
                storedPixelShownAt(c.orientation, w, h, x, y, sx, sy);
                EXPECT_EQ(image->getRow(y)[x * 4], sx + 16 * sy) << "at " << x << "," << y;
            }
        vdr::ImgHistory expected;
        if (c.rotation)
            expected.addRotation(c.rotation);
        if (c.mirror)
            expected.toggleMirror();
        ASSERT_EQ(steps.size(), expected.size());
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(steps.step(i), expected.step(i)) << "step " << i;
    }
}

TEST(PanoImageOrientation, SixTurnsALandscapeImageIntoPortraitWithOneStep)
{
    vdr::PanoImage image(300, 200, vdr::kPixelRgba8);
    vdr::ImgHistory steps;
    EXPECT_TRUE(image.applyOrientation(6, &steps));
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 300);
    vdr::ImgHistory one;
    one.addRotation(90);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.step(0), one.step(0));
}

TEST(PanoImageOrientation, StepsMergeWithTheEndOfTheList)
{
    auto image = numberedImage(4, 2);
    vdr::ImgHistory steps;
    steps.addRotation(270);
    image->applyOrientation(6, &steps); // 270 + 90 is a full turn: no step left
    EXPECT_TRUE(steps.empty());
    image->applyOrientation(2, nullptr); // no list: nothing recorded anywhere
    EXPECT_TRUE(steps.empty());
}

TEST(PanoImageOrientation, TypeWithoutTurnKernelStaysButRecordsTheTurn)
{
    auto image = numberedImage(4, 2, vdr::kPixelGray8);
    vdr::ImgHistory steps;
    EXPECT_FALSE(image->applyOrientation(8, &steps));
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    vdr::ImgHistory expected;
    expected.addRotation(270);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.step(0), expected.step(0));
}

} // namespace
