// Compositing inserted graphics: the per-pixel table of sample and
// destination types, flat graphics with their bounding box, clip and seam
// copies, projected graphics through the output projection, and a look at a
// logo on a whole panorama.

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "panorama/InputImage.h"
#include "render/blend/GraphicCompositing.h"
#include "render/blend/InsertedGraphics.h"
#include "support/TestScreens.h"

namespace korvane::test {
namespace {

using vdr::half;

// Four channels of any working pixel as doubles (16-bit and 8-bit raw).
std::array<double, 4> channels(int32_t type, const uint8_t* p)
{
    std::array<double, 4> v{};
    for (int c = 0; c < 4; ++c) {
        switch (type) {
        case vdr::kPixelRgba8: v[size_t(c)] = p[c]; break;
        case vdr::kPixelRgba16: {
            uint16_t x;
            std::memcpy(&x, p + 2 * c, 2);
            v[size_t(c)] = x;
            break;
        }
        case vdr::kPixelRgbaHalf: {
            half h;
            std::memcpy(&h, p + 2 * c, 2);
            v[size_t(c)] = vdr::halfToFloat(h);
            break;
        }
        default: {
            float f;
            std::memcpy(&f, p + 4 * c, 4);
            v[size_t(c)] = f;
        }
        }
    }
    return v;
}

// A pixel of `type` from colours in [0, 1] and an opacity in [0, 1].
std::array<uint8_t, 16> pixelOf(int32_t type, std::array<double, 3> colour, double opacity)
{
    std::array<uint8_t, 16> p{};
    for (int c = 0; c < 4; ++c) {
        const double v = c < 3 ? colour[size_t(c)] : opacity;
        switch (type) {
        case vdr::kPixelRgba8:
            p[size_t(c)] = uint8_t(c < 3 ? std::lround(v * 255) : std::lround((1.0 - v) * 255));
            break;
        case vdr::kPixelRgba16: {
            const uint16_t x = uint16_t(c < 3 ? std::lround(v * 65535) : std::lround((1.0 - v) * 65280));
            std::memcpy(p.data() + 2 * c, &x, 2);
            break;
        }
        case vdr::kPixelRgbaHalf: {
            half h;
            vdr::floatToHalf(h, float(v));
            std::memcpy(p.data() + 2 * c, &h, 2);
            break;
        }
        default: {
            const float f = float(v);
            std::memcpy(p.data() + 4 * c, &f, 4);
        }
        }
    }
    return p;
}

// What the table says a sample does to a destination pixel, written from
// its formulas: the sample is brought to the destination's type by the
// named conversion, then mixed by its coverage.
std::array<double, 4> expected(int32_t sampleType, const uint8_t* sample, int32_t destType, const uint8_t* dest)
{
    const vdr::InternalCMS* cms = &vdr::globalCMS();
    uint8_t s[16] = {};
    std::array<double, 4> d = channels(destType, dest);
    const bool integerSample = sampleType == vdr::kPixelRgba8 || sampleType == vdr::kPixelRgba16;
    if (destType == vdr::kPixelRgba8 || destType == vdr::kPixelRgba16) {
        const bool eight = destType == vdr::kPixelRgba8;
        if (eight) {
            if (sampleType == vdr::kPixelRgba8) std::memcpy(s, sample, 4);
            if (sampleType == vdr::kPixelRgba16) for (int c = 0; c < 4; ++c) s[c] = sample[2 * c + 1];
            if (sampleType == vdr::kPixelRgbaHalf) vdr::InternalCMS::pixelHalfToRgba8(cms, sample, s);
            if (sampleType == vdr::kPixelRgbaFloat) vdr::InternalCMS::pixelFloatToRgba8(cms, sample, s);
        } else {
            if (sampleType == vdr::kPixelRgba8)
                for (int c = 0; c < 4; ++c) {
                    const uint16_t x = uint16_t(sample[c] * 257);
                    std::memcpy(s + 2 * c, &x, 2);
                }
            if (sampleType == vdr::kPixelRgba16) std::memcpy(s, sample, 8);
            if (sampleType == vdr::kPixelRgbaHalf) vdr::InternalCMS::pixelHalfToRgba16(cms, sample, s);
            if (sampleType == vdr::kPixelRgbaFloat) vdr::InternalCMS::pixelFloatToRgba16(cms, sample, s);
        }
        const std::array<double, 4> sv = channels(destType, s);
        // The weight is the transparency's (high) byte.
        const double t = eight ? sv[3] : (sv[3] >= 65280 ? 255 : std::floor(sv[3] / 256));
        if (t == 255)
            return d;
        if (t == 0) {
            std::array<double, 4> copy = sv;
            if (!eight)
                copy[3] = 0;
            return copy;
        }
        for (int c = 0; c < 3; ++c)
            d[size_t(c)] = std::floor((sv[size_t(c)] * (255 - t) + d[size_t(c)] * t + 127) / 255);
        const double ta = eight ? t : t * 256;
        d[3] = std::min(d[3], ta);
        return d;
    }
    // Half and float destinations: linear colours and an opacity.
    std::array<double, 4> sv{};
    if (sampleType == vdr::kPixelRgba8) {
        float f[4];
        vdr::InternalCMS::pixelRgba8ToFloat(cms, sample, f);
        sv = {f[0], f[1], f[2], sample[3] == 255 ? 0.0 : (255 - sample[3]) / 255.0};
    } else if (sampleType == vdr::kPixelRgba16) {
        float f[3];
        uint16_t raw[4];
        std::memcpy(raw, sample, 8);
        vdr::InternalCMS::rgb16ToLinear(cms, raw, f);
        sv = {f[0], f[1], f[2], raw[3] >= 65280 ? 0.0 : (65280 - raw[3]) / 65280.0};
    } else {
        sv = channels(sampleType, sample);
    }
    if (destType == vdr::kPixelRgbaHalf) {
        // The half destination stores the sample as half first.
        for (double& v : sv) {
            half h;
            vdr::floatToHalf(h, float(v));
            v = vdr::halfToFloat(h);
        }
    }
    const double a = sv[3];
    if (a >= 1.0) {
        d = sv;
    } else if (a > 0.0) {
        for (int c = 0; c < 3; ++c)
            d[size_t(c)] += (sv[size_t(c)] - d[size_t(c)]) * a;
        d[3] = std::max(d[3], a);
    }
    if (integerSample)
        d[3] = std::max(d[3], a + 1.001);
    return d;
}

constexpr int32_t kTypes[] = {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat};

TEST(GraphicCompositing, EveryCellOfTheTableFollowsItsFormula)
{
    for (int32_t sampleType : kTypes)
        for (int32_t destType : kTypes)
            for (double opacity : {1.0, 0.5, 0.0}) {
                SCOPED_TRACE(testing::Message() << "sample " << sampleType << " into " << destType << " opacity "
                                                << opacity);
                const auto sample = pixelOf(sampleType, {0.8, 0.4, 0.2}, opacity);
                auto dest = pixelOf(destType, {0.1, 0.3, 0.6}, 0.75);
                const auto want = expected(sampleType, sample.data(), destType, dest.data());
                vdr::compositeGraphicPixel(sampleType, sample.data(), destType, dest.data(), vdr::globalCMS());
                const auto got = channels(destType, dest.data());
                const bool integer = destType == vdr::kPixelRgba8 || destType == vdr::kPixelRgba16;
                const double tolerance = destType == vdr::kPixelRgbaHalf ? 2e-3 : integer ? 0.0 : 1e-5;
                for (int c = 0; c < 4; ++c)
                    EXPECT_NEAR(got[size_t(c)], want[size_t(c)], tolerance) << "channel " << c;
            }
}

// Images of `type` filled by a function of the pixel.
using Fill = std::function<std::array<uint8_t, 16>(int32_t x, int32_t y)>;
std::unique_ptr<vdr::PanoImage> makeImage(int32_t w, int32_t h, int32_t type, const Fill& fill)
{
    auto image = std::make_unique<vdr::PanoImage>(w, h, uint32_t(type));
    const int32_t bytes = vdr::pixelTypeBytes(type);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = image->getRow(y);
        for (int32_t x = 0; x < w; ++x) {
            const auto p = fill(x, y);
            std::memcpy(row + size_t(x) * size_t(bytes), p.data(), size_t(bytes));
        }
    }
    return image;
}

std::array<double, 4> at(vdr::PanoImage& image, int32_t x, int32_t y)
{
    return channels(int32_t(image.pixelType),
                    image.getRow(y) + size_t(x) * size_t(vdr::pixelTypeBytes(int32_t(image.pixelType))));
}

// A 20 x 10 RGBA8 logo: opaque red inside, a fully transparent border of
// two pixels.
std::unique_ptr<vdr::PanoImage> borderedLogo()
{
    return makeImage(20, 10, vdr::kPixelRgba8, [](int32_t x, int32_t y) {
        const bool inside = x >= 2 && x < 18 && y >= 2 && y < 8;
        return inside ? pixelOf(vdr::kPixelRgba8, {0.0, 0.0, 1.0}, 1.0) : pixelOf(vdr::kPixelRgba8, {1, 1, 1}, 0);
    });
}

vdr::InsertedGraphics listWith(std::unique_ptr<vdr::PanoImage> pixels, double x, double y, double size,
                               double rotation)
{
    vdr::InsertedGraphics list;
    auto item = std::make_unique<vdr::InsertedGraphic>();
    item->image = new vdr::InputImage(std::move(pixels));
    item->image->addReference();
    item->position[0] = item->position2[0] = x;
    item->position[1] = item->position2[1] = y;
    item->size[0] = item->size2[0] = size;
    item->size[1] = item->size2[1] = rotation;
    list.items.push_back(std::move(item));
    return list;
}

TEST(GraphicCompositing, ATransparentBorderLeavesEightBitAloneAndMarksFloatOpacity)
{
    const vdr::PanoramaProjection sphere;
    for (int32_t destType : {vdr::kPixelRgba8, vdr::kPixelRgbaFloat}) {
        SCOPED_TRACE(destType);
        auto dest = makeImage(100, 50, destType, [&](int32_t, int32_t) {
            return pixelOf(destType, {0.2, 0.5, 0.2}, 1.0);
        });
        const auto before = makeImage(100, 50, destType, [&](int32_t, int32_t) {
            return pixelOf(destType, {0.2, 0.5, 0.2}, 1.0);
        });
        // 40 x 20 destination pixels centred at (50, 25): x 30..70, y 15..35.
        const vdr::InsertedGraphics list = listWith(borderedLogo(), 0.5, 0.5, 0.4, 0.0);
        vdr::RenderInImgData target(dest.get());
        list.renderInto(target, 12, 100, 50, true, sphere, {0, 0, 100, 50}, false, false);
        // The middle is the logo's red; the border and what lies outside
        // keep their colours.
        const auto centre = at(*dest, 50, 25);
        for (int32_t x : {31, 50, 68})
            EXPECT_EQ(at(*dest, x, 16)[1], at(*before, x, 16)[1]) << x;
        EXPECT_EQ(at(*dest, 10, 10), at(*before, 10, 10));
        if (destType == vdr::kPixelRgba8) {
            EXPECT_EQ(centre[2], 255);
            EXPECT_EQ(centre[1], 0);
            EXPECT_EQ(at(*dest, 31, 16), at(*before, 31, 16));
        } else {
            // Red in the working space: the sRGB primary lies inside it.
            EXPECT_GT(centre[2], 0.5);
            EXPECT_LT(centre[1], 0.2);
            // The mark over the whole bounding box, none outside it.
            for (int32_t y = 15; y < 35; ++y)
                for (int32_t x = 30; x < 70; ++x)
                    ASSERT_GE(at(*dest, x, y)[3], 1.001f) << x << "," << y;
            EXPECT_EQ(at(*dest, 10, 10)[3], 1.0);
            EXPECT_EQ(at(*dest, 80, 25)[3], 1.0);
        }
    }
}

TEST(GraphicCompositing, ABoundingBoxOutsideTheClipWritesNothing)
{
    auto dest = makeImage(100, 50, vdr::kPixelRgbaFloat, [](int32_t, int32_t) {
        return pixelOf(vdr::kPixelRgbaFloat, {0.2, 0.5, 0.2}, 0.5);
    });
    const vdr::InsertedGraphics list = listWith(borderedLogo(), 0.5, 0.5, 0.4, 0.3);
    vdr::RenderInImgData target(dest.get());
    list.renderInto(target, 2, 100, 50, true, vdr::PanoramaProjection{}, {80, 0, 100, 50}, false, false);
    list.renderInto(target, 2, 100, 50, true, vdr::PanoramaProjection{}, {0, 45, 100, 50}, false, false);
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 100; ++x)
            ASSERT_EQ(at(*dest, x, y)[3], 0.5f) << x << "," << y;
}

TEST(GraphicCompositing, AGraphicAcrossTheSeamShowsAtBothEdges)
{
    const auto opaque = [] {
        return makeImage(10, 10, vdr::kPixelRgba8,
                         [](int32_t, int32_t) { return pixelOf(vdr::kPixelRgba8, {0, 0, 1}, 1.0); });
    };
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap);
        auto dest = makeImage(200, 100, vdr::kPixelRgba8, [](int32_t, int32_t) {
            return pixelOf(vdr::kPixelRgba8, {0, 1, 0}, 1.0);
        });
        // Centre at x 196 of 200, 20 pixels wide: 186..206, so 6 beyond the edge.
        const vdr::InsertedGraphics list = listWith(opaque(), 0.98, 0.5, 0.1, 0.0);
        vdr::RenderInImgData target(dest.get());
        list.renderInto(target, 2, 200, 100, true, vdr::PanoramaProjection{}, {0, 0, 200, 100}, wrap, false);
        EXPECT_EQ(at(*dest, 198, 50)[2], 255);
        EXPECT_EQ(at(*dest, 2, 50)[2], wrap ? 255 : 0);
        EXPECT_EQ(at(*dest, 20, 50)[2], 0);
    }
}

TEST(GraphicCompositing, AProjectedGraphicBlendsOverEightBitAndRaisesFloatOpacity)
{
    for (int32_t destType : {vdr::kPixelRgba8, vdr::kPixelRgbaFloat}) {
        SCOPED_TRACE(destType);
        auto dest = makeImage(360, 180, destType, [&](int32_t, int32_t) {
            return pixelOf(destType, {0.0, 1.0, 0.0}, 1.0);
        });
        // Half transparent blue, looking at yaw 0 on the horizon.
        vdr::InsertedGraphics list = listWith(makeImage(40, 40, vdr::kPixelRgba8, [](int32_t, int32_t) {
            return pixelOf(vdr::kPixelRgba8, {1.0, 0.0, 0.0}, 0.5);
        }), 0.0, 0.0, 0.0, 0.0);
        vdr::InsertedGraphic& item = *list.items[0];
        item.flag = 1;
        item.image->geometry.yaw = 0.0;
        item.image->geometry.pitch = 0.0;
        item.image->geometry.fieldOfView = 30.0;
        vdr::RenderInImgData target(dest.get());
        const vdr::PanoramaProjection sphere{vdr::projectionSpherical, {-180.0, 180.0, -90.0, 90.0}};
        list.renderInto(target, 2, 360, 180, true, sphere, {0, 0, 360, 180}, false, false);
        const auto centre = at(*dest, 180, 90);
        const auto far = at(*dest, 20, 20);
        if (destType == vdr::kPixelRgba8) {
            // Half of each: blue and green both near 128, the pixel opaque.
            EXPECT_NEAR(centre[0], 128, 3);
            EXPECT_NEAR(centre[1], 127, 3);
            EXPECT_EQ(centre[3], 0);
            EXPECT_EQ(far[1], 255);
        } else {
            EXPECT_GT(centre[3], 1.0);
            EXPECT_GT(centre[0], 0.1);
            EXPECT_EQ(far[3], 1.0);
        }
    }
}

QImage qimageOf(vdr::PanoImage& image)
{
    QImage out(image.width, image.height, QImage::Format_ARGB32);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* in = image.getRow(y);
        uchar* o = out.scanLine(y);
        for (int32_t x = 0; x < image.width; ++x) {
            std::memcpy(o + 4 * x, in + 4 * x, 3);
            o[4 * x + 3] = uint8_t(255 - in[4 * x + 3]);
        }
    }
    return out;
}

// A procedural logo: a white disc in an orange ring and a red bar on a
// transparent ground, 200 x 100.
std::unique_ptr<vdr::PanoImage> logo()
{
    return makeImage(200, 100, vdr::kPixelRgba8, [](int32_t x, int32_t y) {
        const double r = std::hypot(x - 100 + 0.5, y - 50 + 0.5);
        if (r < 30)
            return pixelOf(vdr::kPixelRgba8, {1, 1, 1}, 1.0);
        if (r < 45)
            return pixelOf(vdr::kPixelRgba8, {0.0, 0.5, 1.0}, 1.0);
        if (y > 40 && y < 60)
            return pixelOf(vdr::kPixelRgba8, {0.0, 0.0, 1.0}, 0.8);
        return pixelOf(vdr::kPixelRgba8, {0, 0, 0}, 0.0);
    });
}

TEST(GraphicCompositing, ALogoOnAWholePanoramaLooksRight)
{
    constexpr int32_t W = 2000, H = 1000;
    const vdr::PanoramaProjection sphere{vdr::projectionSpherical, {0.0, 360.0, -90.0, 90.0}};
    auto ground = [](int32_t type) {
        return makeImage(W, H, type, [type](int32_t x, int32_t y) {
            // Sky to ground with stripes every 100 pixels, so the seam shows.
            const double v = double(y) / H;
            const double stripe = (x / 100) % 2 ? 0.1 : 0.0;
            return pixelOf(type, {0.3 + stripe, 0.6 - 0.4 * v, 0.9 - 0.7 * v}, 1.0);
        });
    };
    // The flat logo across the seam, turned by 30 degrees, and a projected
    // copy looking down at yaw 180.
    vdr::InsertedGraphics list = listWith(logo(), 0.995, 0.3, 0.12, 30.0 * 3.14159265358979 / 180.0);
    vdr::InsertedGraphics projected = listWith(logo(), 0.0, 0.0, 0.0, 0.0);
    vdr::InsertedGraphic& view = *projected.items[0];
    view.flag = 1;
    view.image->geometry.yaw = 180.0;
    view.image->geometry.pitch = -35.0;
    view.image->geometry.roll = 10.0;
    view.image->geometry.fieldOfView = 50.0;
    list.copyItem(view);

    auto eight = ground(vdr::kPixelRgba8);
    auto halfImage = ground(vdr::kPixelRgbaHalf);
    for (vdr::PanoImage* image : {eight.get(), halfImage.get()}) {
        vdr::RenderInImgData target(image);
        list.renderInto(target, 2, W, H, true, sphere, {0, 0, W, H}, true, false);
    }
    // The half result as the output writer converts it without tone mapping.
    auto converted = std::make_unique<vdr::PanoImage>(W, H, uint32_t(vdr::kPixelRgba8));
    for (int32_t y = 0; y < H; ++y)
        vdr::InternalCMS::convertRow(&vdr::globalCMS(), halfImage->getRow(y), vdr::kPixelRgbaHalf,
                                     converted->getRow(y), vdr::kPixelRgba8, 0, W, true);
    saveTestScreen(qimageOf(*eight), "graphics-rgba8.png");
    saveTestScreen(qimageOf(*converted), "graphics-half.png");

    // Centre of the flat logo at (1990, 300): white; its ring (36 to 54
    // pixels from the centre) lies on both sides of the seam.
    for (vdr::PanoImage* image : {eight.get(), converted.get()}) {
        const auto centre = at(*image, 1990, 300);
        EXPECT_GT(centre[0], 240);
        EXPECT_GT(centre[1], 240);
        EXPECT_GT(centre[2], 240);
        // The ring: orange (R high, B low) left of the seam and right of it.
        const auto left = at(*image, 1990 - 45, 300);
        const auto right = at(*image, 1990 + 45 - W, 300);
        EXPECT_GT(left[2], 200);
        EXPECT_LT(left[0], 60);
        EXPECT_GT(right[2], 200);
        EXPECT_LT(right[0], 60);
        // The projected logo's centre, below the horizon at yaw 180.
        const auto projected = at(*image, 1000, 500 + int32_t(35.0 / 180.0 * H));
        EXPECT_GT(projected[0], 240);
    }
}

} // namespace
} // namespace korvane::test
