#include <gtest/gtest.h>

#include <memory>

#include "image/ImageScalingTestSupport.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImageFromInput.h"
#include "panorama/InputMask.h"

namespace {

class StreamFromInput : public korvane::test::StreamImageTestBase {};

TEST_F(StreamFromInput, ImageWithPixelsIsCopiedAndKeepsThem)
{
    vdr::PanoImage image(33, 21, vdr::kPixelRgbaHalf);
    korvane::test::fillPattern(image, 3);
    vdr::InputMask noMask;
    bool failed = true;
    auto copy = vdr::streamImageFromInput(image, noMask, false, nullptr, &failed);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(failed);
    ASSERT_TRUE(image.hasStorage());
    auto back = korvane::test::memoryCopy(*copy);
    EXPECT_EQ(korvane::test::firstDifference(image, *back), "");
}

TEST_F(StreamFromInput, ImageWhosePixelsCannotBeLoadedGivesEmptyPixelsAndStaysWithout)
{
    vdr::PanoImage image(12, 7, vdr::kPixelRgba8);
    image.freeStorage();
    vdr::InputMask noMask;
    bool failed = false;
    auto copy = vdr::streamImageFromInput(image, noMask, false, nullptr, &failed);
    ASSERT_NE(copy, nullptr);
    // The stand-in must not pass for the image: the caller is told.
    EXPECT_TRUE(failed);
    EXPECT_FALSE(image.hasStorage());
    EXPECT_EQ(image.width, 12);
    EXPECT_EQ(image.height, 7);
    EXPECT_EQ(copy->width, 12);
    auto back = korvane::test::memoryCopy(*copy);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 12; ++x)
            ASSERT_EQ(korvane::test::pixelAt(*back, x, y)[3], 255) << x << "," << y;
}

} // namespace
