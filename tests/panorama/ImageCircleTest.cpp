#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "panorama/ImageCircle.h"
#include "panorama/InputImage.h"

using vdr::InputImage;
using vdr::InputImages;

namespace {

// An RGBA 8-bit work image: a bright disc on a black frame.
std::unique_ptr<vdr::PanoImage> disc(int32_t w, int32_t h, double cx, double cy, double r, uint8_t bright = 200)
{
    auto image = std::make_unique<vdr::PanoImage>(w, h, 4);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = image->getRow(y);
        for (int32_t x = 0; x < w; ++x) {
            const bool inside = std::hypot(x - cx, y - cy) <= r;
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = inside ? bright : 5;
            row[x * 4 + 3] = 0;
        }
    }
    return image;
}

InputImage* addImage(InputImages& list, std::unique_ptr<vdr::PanoImage> work, int32_t fullW, int32_t fullH)
{
    auto* image = new InputImage(std::make_unique<vdr::PanoImage>(fullW, fullH, 4));
    image->workImage = std::move(work);
    list.append(image);
    return image;
}

} // namespace

TEST(ImageCircle, FindsSyntheticDiscs)
{
    struct Case {
        int32_t w, h;
        double cx, cy, r;
    };
    // Landscape (rows scanned), portrait (columns scanned), and a disc that
    // touches the top and bottom of a landscape frame.
    const Case cases[] = {{240, 160, 120, 80, 70}, {150, 230, 70, 120, 60}, {240, 160, 110, 80, 82}};
    for (const Case& c : cases) {
        InputImages list;
        InputImage* image = addImage(list, disc(c.w, c.h, c.cx, c.cy, c.r), c.w * 4, c.h * 4);
        vdr::detectImageCircles(list);
        const auto& g = image->geometry;
        const double wantDiameter = 1.97 * (c.r - 1.0) / std::min(c.w, c.h);
        // Within a mask pixel of the disc's edge.
        EXPECT_NEAR(g.circleDiameter, wantDiameter, 1.97 * 1.0 / std::min(c.w, c.h)) << c.w << "x" << c.h;
        EXPECT_NEAR(g.circleCentreX * (c.w - 1), c.cx, 1.0) << c.w << "x" << c.h;
        EXPECT_NEAR(g.circleCentreY * (c.h - 1), c.cy, 1.0) << c.w << "x" << c.h;
    }
}

TEST(ImageCircle, LargeImagesAreFittedOnAReducedMask)
{
    InputImages list;
    InputImage* image = addImage(list, disc(600, 400, 300, 200, 180), 600, 400);
    vdr::detectImageCircles(list);
    // Scaled by 256 / 600 to 256 x 171: the radius is about 76.8 mask pixels.
    const double s = 256.0 / 600.0;
    EXPECT_NEAR(image->geometry.circleDiameter, 1.97 * (180 * s - 1.0) / 171.0, 2.0 * 1.97 / 171.0);
    EXPECT_NEAR(image->geometry.circleCentreX, 0.5, 0.01);
}

TEST(ImageCircle, FullFrameFallsBackToDefault)
{
    InputImages list;
    auto work = disc(200, 100, 100, 50, 1000); // picture everywhere
    InputImage* image = addImage(list, std::move(work), 400, 300);
    vdr::detectImageCircles(list);
    EXPECT_EQ(image->geometry.circleCentreX, 0.5);
    EXPECT_DOUBLE_EQ(image->geometry.circleDiameter, 500.0 / 300.0);
}

TEST(ImageCircle, SetCirclesStayAndGroupsFitSeparately)
{
    InputImages list;
    InputImage* done = addImage(list, nullptr, 100, 100); // no work image: must not be read
    done->geometry.circleDiameter = 0.7;
    InputImage* a = addImage(list, disc(240, 160, 120, 80, 70), 240, 160);
    InputImage* b = addImage(list, disc(160, 240, 80, 120, 60), 160, 240);
    InputImage* a2 = addImage(list, disc(240, 160, 120, 80, 70), 240, 160);
    vdr::detectImageCircles(list);
    EXPECT_EQ(done->geometry.circleDiameter, 0.7);
    EXPECT_NEAR(a->geometry.circleDiameter, 1.97 * 69 / 160, 0.02);
    EXPECT_EQ(a2->geometry.circleDiameter, a->geometry.circleDiameter);
    EXPECT_NEAR(b->geometry.circleDiameter, 1.97 * 59 / 160, 0.02);

    InputImages all;
    all.append(done);
    vdr::defaultImageCircles(all);
    EXPECT_DOUBLE_EQ(done->geometry.circleDiameter, std::sqrt(2.0));
}

TEST(ImageCircle, DimDiscNeedsAHigherThreshold)
{
    // A frame of grey 15 fails at threshold 11 (everything is "picture") and
    // is fitted at 19.
    InputImages list;
    auto work = std::make_unique<vdr::PanoImage>(240, 160, 4);
    for (int32_t y = 0; y < 160; ++y) {
        uint8_t* row = work->getRow(y);
        for (int32_t x = 0; x < 240; ++x) {
            const bool inside = std::hypot(x - 120.0, y - 80.0) <= 70.0;
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = inside ? 120 : 15;
            row[x * 4 + 3] = 0;
        }
    }
    InputImage* image = addImage(list, std::move(work), 240, 160);
    EXPECT_FALSE(vdr::imagecircle::circleForGroup({image}, 11));
    EXPECT_LT(image->geometry.circleDiameter, 0.0);
    EXPECT_TRUE(vdr::imagecircle::circleForGroup({image}, 19));
    EXPECT_NEAR(image->geometry.circleDiameter, 1.97 * 69 / 160, 0.02);
}
