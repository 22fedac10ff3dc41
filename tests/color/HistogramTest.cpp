#include "color/HdrHistogram.h"
#include "color/ImageHistogram.h"
#include "color/InternalCMS.h"
#include "image/BaseImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace histogramtest {

namespace {

using namespace vdr;

TEST(HdrHistogram, BinIndexEdges)
{
    const HdrHistogram h;
    struct Case {
        float value;
        int32_t bin;
    };
    const Case cases[] = {
        {0.5f, 512},
        {1.0f, 1024},
        {16.0f, 1536},
        {256.0f, 2047},
        {1000.0f, 2047},
        {std::numeric_limits<float>::infinity(), 2047},
        {-1.0f, 0},
        {0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::nextafter(1.0f, 0.0f), 1023},
        {1.0f / 1024.0f, 1},
        {255.99f, 2047},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.binIndex(c.value), c.bin) << "value " << c.value;
}

TEST(HdrHistogram, AddCountsMaximaAndResets)
{
    HdrHistogram h;
    ASSERT_EQ(h.blue.size(), 2048u);
    EXPECT_FLOAT_EQ(h.logMax, std::log(256.0f));
    h.add(0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN());
    h.add(0.25f, 300.0f, -1.0f);
    EXPECT_EQ(h.count, 2u);
    EXPECT_EQ(h.blue[512], 1u);
    EXPECT_EQ(h.blue[256], 1u);
    EXPECT_EQ(h.green[2047], 1u);
    EXPECT_EQ(h.red[0], 2u);
    EXPECT_EQ(h.maxB, 0.5f);
    EXPECT_EQ(h.maxG, 300.0f);
    EXPECT_EQ(h.maxR, 0.0f);
    h.reset();
    EXPECT_EQ(h.count, 0u);
    EXPECT_EQ(h.blue[512], 0u);
    EXPECT_EQ(h.maxG, 0.0f);
}

// A small image filled by a callback per pixel.
template <typename Fill>
std::unique_ptr<BaseImage> makeImage(int w, int h, uint32_t type, Fill fill)
{
    auto img = std::make_unique<BaseImage>(w, h, type);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            fill(img->getRow(y) + int64_t(x) * img->bytesPerPixel, x, y);
    return img;
}

TEST(ImageHistogram, FullyTransparentImageCountsNothing)
{
    auto img = makeImage(4, 3, kPixelRgba8, [](uint8_t* p, int, int) {
        const uint8_t px[4] = {10, 20, 30, 255};
        std::memcpy(p, px, 4);
    });
    ImageHistogram h(img.get());
    h.recompute(-1.0, 0.0, 0.0);
    EXPECT_EQ(h.pixelCount, 1u);
    for (const HistogramChannel* c : {&h.red, &h.green, &h.blue, &h.grey})
        for (uint32_t n : c->counts)
            ASSERT_EQ(n, 0u);
}

TEST(ImageHistogram, CountsChannelsThroughLookupAndCircle)
{
    auto img = makeImage(10, 10, kPixelRgba8, [](uint8_t* p, int x, int y) {
        const uint8_t px[4] = {uint8_t(x), uint8_t(y), 9, uint8_t(x == 0 ? 255 : 0)}; // B, G, R, transparency
        std::memcpy(p, px, 4);
    });
    ImageHistogram h(img.get());
    h.recompute(-1.0, 0.0, 0.0);
    EXPECT_EQ(h.pixelCount, 90u);
    EXPECT_EQ(h.red.counts[9], 90u);
    EXPECT_EQ(h.blue.counts[0], 0u);
    EXPECT_EQ(h.blue.counts[1], 10u);
    EXPECT_EQ(h.grey.counts[9], 1u); // (9 + 9 + 9) / 3 at x = y = 9 only
    EXPECT_EQ(h.grey.counts[3], 3u); // x + y < 3 with x >= 1: (1, 0), (1, 1), (2, 0)
    EXPECT_EQ(h.blue.minBin, 1);
    EXPECT_EQ(h.blue.maxBin, 9);
    EXPECT_DOUBLE_EQ(h.blue.mean, 5.0);
    EXPECT_DOUBLE_EQ(h.red.stdDev, 0.0);

    uint8_t lookup[256];
    for (int i = 0; i < 256; ++i)
        lookup[i] = uint8_t(255 - i);
    h.recompute(-1.0, 0.0, 0.0, lookup);
    EXPECT_EQ(h.red.counts[246], 90u);

    // Circle of diameter 0.4 of the shorter side around the centre: radius 2.
    h.recompute(0.5, 0.5, 0.4);
    uint64_t inside = 0;
    for (int i = 0; i < 10; ++i)
        for (int j = 1; j < 10; ++j)
            inside += (i - 5) * (i - 5) + (j - 5) * (j - 5) < 4;
    EXPECT_EQ(h.pixelCount, inside);
}

TEST(ImageHistogram, ReadsSixteenBitAndHalfImages)
{
    auto img16 = makeImage(2, 2, kPixelRgba16, [](uint8_t* p, int, int) {
        const uint16_t px[4] = {0x1234, 0xAB00, 0xFFFF, 0x00FF}; // transparency high byte 0
        std::memcpy(p, px, 8);
    });
    ImageHistogram h(img16.get());
    h.recompute(-1.0, 0.0, 0.0);
    EXPECT_EQ(h.pixelCount, 4u);
    EXPECT_EQ(h.blue.counts[0x12], 4u);
    EXPECT_EQ(h.green.counts[0xAB], 4u);
    EXPECT_EQ(h.red.counts[0xFF], 4u);

    auto imgHalf = makeImage(2, 1, kPixelRgbaHalf, [](uint8_t* p, int, int) {
        const uint16_t px[4] = {0x3800, 0x3C00, 0x0000, 0x3C00};
        std::memcpy(p, px, 8);
    });
    ImageHistogram hh(imgHalf.get());
    hh.recompute(-1.0, 0.0, 0.0);
    uint8_t want[4];
    pixelHalfToRgba8Global(imgHalf->getRow(0), want);
    EXPECT_EQ(hh.pixelCount, 2u);
    EXPECT_EQ(hh.blue.counts[want[0]], 2u);
    EXPECT_EQ(hh.green.counts[want[1]], 2u);
}

TEST(ImageHistogram, RectangleIsNormalisedAndCut)
{
    auto img = makeImage(8, 6, kPixelRgba8, [](uint8_t* p, int x, int y) {
        const uint8_t px[4] = {uint8_t(x), uint8_t(y), 0, 0};
        std::memcpy(p, px, 4);
    });
    ImageHistogram h(img.get());
    int32_t x0 = -3, y0 = -1, x1 = 100, y1 = 2;
    h.recomputeRect(-1.0, 0.0, 0.0, x0, y0, x1, y1);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(x1, 8);
    EXPECT_EQ(h.pixelCount, 16u);
    EXPECT_EQ(h.green.maxBin, 1);

    // Empty rectangles clear the counters and keep the count.
    struct Case {
        int32_t x0, y0, x1, y1;
    };
    for (const Case c : {Case{8, 0, 9, 1}, Case{0, 6, 1, 7}, Case{0, 0, 0, 1}, Case{0, 0, 1, 0}}) {
        Case r = c;
        h.recomputeRect(-1.0, 0.0, 0.0, r.x0, r.y0, r.x1, r.y1);
        EXPECT_EQ(h.pixelCount, 16u);
        EXPECT_EQ(h.blue.counts[0], 0u);
    }
    int32_t a = 0, b = 0, c = 8, d = 100; // rows limited to the height
    h.recomputeRect(-1.0, 0.0, 0.0, a, b, c, d);
    EXPECT_EQ(h.pixelCount, 48u);
}

TEST(ImageHistogram, StatisticsOfTwoBins)
{
    ImageHistogram h;
    h.red.counts[0] = 3;
    h.red.counts[5] = 1;
    h.pixelCount = 4;
    h.computeStatistics();
    EXPECT_EQ(h.red.minBin, 0);
    EXPECT_EQ(h.red.maxBin, 5);
    EXPECT_DOUBLE_EQ(h.red.mean, 1.25);
    EXPECT_DOUBLE_EQ(h.red.stdDev, std::sqrt((3 * 1.25 * 1.25 + 3.75 * 3.75) / 4));
    EXPECT_EQ(h.green.minBin, 0);
    EXPECT_EQ(h.green.maxBin, 0);
}

} // namespace

} // namespace histogramtest
