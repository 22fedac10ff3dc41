#include <gtest/gtest.h>

#include <memory>

#include "image/ImageScalingTestSupport.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"

namespace {

using korvane::test::channel;
using korvane::test::pixelAt;
using korvane::test::setPixel;
using vdr::PanoImage;

TEST(PanoImageScaling, EqualSizeSamplesEveryPixelAtItsOwnPosition)
{
    PanoImage source(9, 7, vdr::kPixelRgba8);
    korvane::test::fillPattern(source, 4);
    source.table.setImageMode(vdr::Nearest);
    PanoImage target(9, 7, vdr::kPixelRgba8);
    source.scaleInto(target, nullptr, nullptr);
    EXPECT_EQ(korvane::test::firstDifference(source, target), "");
    EXPECT_EQ(source.table.mode, vdr::CubicNormal);
}

TEST(PanoImageScaling, IntegerTypesAreWidenedAndNarrowedWithoutColourTables)
{
    PanoImage source(2, 1, vdr::kPixelRgba8);
    setPixel<uint8_t>(source, 0, 0, 255, 255, 255, 255);
    setPixel<uint8_t>(source, 1, 0, 1, 1, 1, 1);
    for (uint32_t type : {uint32_t(vdr::kPixelRgba16), uint32_t(vdr::kPixelRgba15)}) {
        PanoImage wide(2, 1, type);
        source.scaleInto(wide, nullptr, nullptr);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(channel<uint16_t>(wide, 0, 0, c), 65535) << type;
            EXPECT_EQ(channel<uint16_t>(wide, 1, 0, c), 257) << type;
        }
    }
    PanoImage source16(3, 1, vdr::kPixelRgba16);
    setPixel<uint16_t>(source16, 0, 0, 65535, 65535, 65535, 65535);
    setPixel<uint16_t>(source16, 1, 0, 256, 256, 256, 256);
    setPixel<uint16_t>(source16, 2, 0, 255, 255, 255, 255);
    PanoImage narrow(3, 1, vdr::kPixelRgba8);
    source16.scaleInto(narrow, nullptr, nullptr);
    EXPECT_EQ(pixelAt(narrow, 0, 0)[0], 255);
    EXPECT_EQ(pixelAt(narrow, 1, 0)[0], 1);
    EXPECT_EQ(pixelAt(narrow, 2, 0)[3], 0);
}

TEST(PanoImageScaling, UpscaleMapsCornersOntoCorners)
{
    PanoImage source(2, 2, vdr::kPixelRgbaFloat);
    setPixel<float>(source, 0, 0, 0.0f, 0.0f, 0.0f, 1.0f);
    setPixel<float>(source, 1, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    setPixel<float>(source, 0, 1, 0.25f, 0.25f, 0.25f, 1.0f);
    setPixel<float>(source, 1, 1, 1.0f, 1.0f, 1.0f, 1.0f);
    PanoImage target(3, 3, vdr::kPixelRgbaFloat);
    source.scaleInto(target, nullptr, nullptr);
    EXPECT_FLOAT_EQ(channel<float>(target, 0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(channel<float>(target, 2, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(channel<float>(target, 0, 2, 0), 0.25f);
    EXPECT_FLOAT_EQ(channel<float>(target, 2, 2, 0), 1.0f);
    const float middle = channel<float>(target, 1, 1, 0);
    EXPECT_GT(middle, 0.0f);
    EXPECT_LT(middle, 1.0f);

    PanoImage column(1, 4, vdr::kPixelRgbaFloat);
    source.scaleInto(column, nullptr, nullptr);
    EXPECT_FLOAT_EQ(channel<float>(column, 0, 3, 0), 0.25f);
}

TEST(PanoImageScaling, SmallerInBothDirectionsAveragesAreas)
{
    PanoImage source(4, 4, vdr::kPixelRgba8);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            setPixel<uint8_t>(source, x, y, uint8_t(10 * (x + 4 * y)), 0, 0, 0);
    PanoImage target(2, 2, vdr::kPixelRgba8);
    source.scaleInto(target, nullptr, nullptr);
    // (0 + 10 + 40 + 50) / 4
    EXPECT_EQ(pixelAt(target, 0, 0)[0], 25);
    EXPECT_TRUE(source.downscaleInto(target, nullptr, nullptr));
    EXPECT_EQ(pixelAt(target, 1, 1)[0], 125);
    PanoImage grey(2, 2, vdr::kPixelGray8);
    EXPECT_FALSE(source.downscaleInto(grey, nullptr, nullptr));
}

} // namespace
