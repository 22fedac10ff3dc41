#include "panorama/TileDifference.h"

#include <gtest/gtest.h>

#include <memory>

#include "image/BrightenTable.h"
#include "image/PanoImage.h"

namespace {

using vdr::PanoImage;
using vdr::singlerow::CropWindow;

// Grey value f(x, y) in all three channels, opaque.
template <typename F>
std::unique_ptr<PanoImage> grey(int32_t w, int32_t h, F f, uint32_t type = 4)
{
    auto image = std::make_unique<PanoImage>(w, h, type);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int v = f(x, y);
            if (type == 4) {
                uint8_t* p = image->getRow(y) + size_t(x) * 4;
                p[0] = p[1] = p[2] = uint8_t(v);
                p[3] = 0;
            } else {
                auto* p = reinterpret_cast<uint16_t*>(image->getRow(y) + size_t(x) * 8);
                p[0] = p[1] = p[2] = uint16_t(v * 256 + 77);
                p[3] = 0;
            }
        }
    return image;
}

void setEmpty(PanoImage& image, int32_t x, int32_t y)
{
    if (image.bytesPerPixel == 8)
        reinterpret_cast<uint16_t*>(image.getRow(y) + size_t(x) * 8)[3] = 65535;
    else
        image.getRow(y)[size_t(x) * 4 + 3] = 255;
}

TEST(WindowDifference, FindsTheShiftOfAMovedPattern)
{
    for (const uint32_t type : {4u, 4096u}) {
        SCOPED_TRACE(type);
        auto left = grey(30, 20, [](int x, int y) { return (x * 7 + y * 13) % 200; }, type);
        // The right crop shows the same content moved by (3, -2).
        auto right = grey(30, 20, [](int x, int y) { return ((x - 3) * 7 + (y + 2) * 13) % 200; }, type);
        const CropWindow window {5, 5, 20, 15};
        int32_t count = 0;
        EXPECT_EQ(vdr::singlerow::windowDifference(window, 3, -2, *left, *right, &count, false), 0.0);
        EXPECT_EQ(count, 15 * 10);
        EXPECT_GT(vdr::singlerow::windowDifference(window, 0, 0, *left, *right, &count, false), 10.0);
    }
}

TEST(WindowDifference, EmptyPixelsAndBrighteningCount)
{
    auto left = grey(4, 1, [](int, int) { return 64; });
    auto right = grey(4, 1, [](int, int) { return 0; });
    setEmpty(*right, 0, 0);
    int32_t count = 0;
    EXPECT_EQ(vdr::singlerow::windowDifference({0, 0, 4, 1}, 0, 0, *left, *right, &count, false), 3 * 64.0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(vdr::singlerow::windowDifference({0, 0, 4, 1}, 0, 0, *left, *right, &count, true),
              3.0 * vdr::brightenTable()[64]);
    // No pair at all.
    EXPECT_EQ(vdr::singlerow::windowDifference({0, 0, 4, 1}, 10, 0, *left, *right, &count, false), 1000000.0);
    EXPECT_EQ(count, 0);
}

TEST(TileDifference, ComparesAtTheOffsetAndFallsBackToTheLargestDifference)
{
    auto left = grey(10, 8, [](int x, int y) { return x * 10 + y; });
    auto right = grey(10, 8, [](int x, int y) { return (x - 1) * 10 + (y - 1); });
    // Right column x - x0 with x0 = -1 is left column x + 1; right row y - dy with dy = -1 is row y + 1.
    EXPECT_EQ(vdr::singlerow::tileDifference(*left, *right, -1, -1), 0.0);
    EXPECT_GT(vdr::singlerow::tileDifference(*left, *right, 0, 0), 0.0);
    // Mostly empty: fewer than an eighth counted.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 10; ++x)
            if (x + y > 1)
                setEmpty(*right, x, y);
    EXPECT_EQ(vdr::singlerow::tileDifference(*left, *right, 0, 0), 765.0);
}

} // namespace
