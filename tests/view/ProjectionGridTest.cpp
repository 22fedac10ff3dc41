// The graticule thumbnails of the projection presets.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "image/StreamImage.h"
#include "io/ViewSettings.h"
#include "render/ProjectionParams.h"
#include "support/TestScreens.h"
#include "view/ProjectionGrid.h"

#include <QImage>

namespace {

using KvRenderer::StreamImage;

vdr::ViewSettings preset(double w, double h)
{
    vdr::ViewSettings settings;
    settings.outputWidth = w;
    settings.outputHeight = h;
    return settings;
}

uint32_t gridPixel(StreamImage& image, int32_t x, int32_t y)
{
    const uint8_t* row = StreamImage::lockRowForCurrentWorker(&image, y, true);
    uint32_t value = 0;
    std::memcpy(&value, row + 4 * x, 4);
    image.unlockRow(y);
    return value & 0xFFFFFFu;
}

QImage gridImage(StreamImage& image)
{
    QImage out(image.width, image.height, QImage::Format_RGB32);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            out.setPixel(x, y, gridPixel(image, x, y));
    return out;
}

TEST(ProjectionGrid, ASecondCallOfTheSameSizeReusesTheGridImage)
{
    std::unique_ptr<StreamImage> grid;
    ASSERT_TRUE(vdr::renderProjectionGrid(grid, vdr::projectionTransverseSpherical, preset(120, 60)));
    const StreamImage* first = grid.get();
    EXPECT_TRUE(vdr::renderProjectionGrid(grid, vdr::projectionTransverseMercator, preset(120.7, 60.2)));
    EXPECT_EQ(grid.get(), first);
    vdr::renderProjectionGrid(grid, vdr::projectionTransverseMercator, preset(100, 60));
    EXPECT_EQ(grid->width, 100);
}

TEST(ProjectionGrid, TransverseKindsDrawBorderLinesExceptMercatorAndCylindrical)
{
    const struct {
        int32_t kind;
        bool borders;
        const char* picture;
    } cases[] = {{vdr::projectionTransverseSpherical, true, "grid-transverse-spherical.png"},
                 {vdr::projectionTransverseMiller, true, nullptr},
                 {vdr::projectionTransverseGall, true, nullptr},
                 {vdr::projectionTransverseMercator, false, "grid-transverse-mercator.png"},
                 {vdr::projectionTransverseCylindrical, false, nullptr}};
    for (const auto& c : cases) {
        std::unique_ptr<StreamImage> grid;
        ASSERT_TRUE(vdr::renderProjectionGrid(grid, c.kind, preset(160, 80))) << c.kind;
        int left = 0, right = 0;
        for (int32_t y = 0; y < 80; ++y) {
            left += gridPixel(*grid, 0, y) != 0x444444u;
            right += gridPixel(*grid, 159, y) != 0x444444u;
        }
        // The border runs from row 0 towards row 80, its end point left out.
        EXPECT_EQ(left >= 79 && right >= 79, c.borders) << c.kind << " " << left << " " << right;
        // Half grey over the dark background.
        if (c.borders) {
            EXPECT_EQ(gridPixel(*grid, 0, 7), 0x666666u) << c.kind;
        }
        for (uint32_t b = 0; b < grid->getBlockCount(); ++b)
            EXPECT_EQ(grid->blockReferenceCount(b), 0) << c.kind;
        if (c.picture)
            korvane::test::saveTestScreen(gridImage(*grid).scaled(480, 240), c.picture);
    }
}

int drawnPixels(StreamImage& image)
{
    int drawn = 0;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            drawn += gridPixel(image, x, y) != 0x444444u;
    return drawn;
}

TEST(ProjectionGrid, MappedKindsDrawTheGraticule)
{
    const struct {
        int32_t kind;
        const char* picture;
    } cases[] = {{vdr::projectionSpherical, "grid-spherical.png"},
                 {vdr::projectionCylindrical, nullptr},
                 {vdr::projectionMercator, nullptr},
                 {vdr::projectionRectilinear, "grid-rectilinear.png"},
                 {vdr::projectionLittlePlanet, "grid-little-planet.png"},
                 {vdr::projectionFisheyeEquidistant, "grid-fisheye.png"},
                 {vdr::projectionFisheyeOrthographic, nullptr},
                 {vdr::projectionPannini, "grid-pannini.png"}};
    for (const auto& c : cases) {
        std::unique_ptr<StreamImage> grid;
        vdr::ViewSettings settings = preset(160, 80);
        settings.yaw = 0.0;
        settings.hfov = 90.0;
        ASSERT_TRUE(vdr::renderProjectionGrid(grid, c.kind, settings)) << c.kind;
        EXPECT_GT(drawnPixels(*grid), 160) << c.kind;
        for (uint32_t b = 0; b < grid->getBlockCount(); ++b)
            EXPECT_EQ(grid->blockReferenceCount(b), 0) << c.kind;
        if (c.picture)
            korvane::test::saveTestScreen(gridImage(*grid).scaled(480, 240), c.picture);
    }
}

// Looking the other way through a rectilinear view shows the same grid, and
// a 90-degree view shows only a part of it.
TEST(ProjectionGrid, ARectilinearViewLooksTheSameBackwards)
{
    std::unique_ptr<StreamImage> front, back;
    vdr::ViewSettings settings = preset(120, 120);
    settings.hfov = 90.0;
    settings.yaw = 45.0;
    ASSERT_TRUE(vdr::renderProjectionGrid(front, vdr::projectionRectilinear, settings));
    settings.yaw = 225.0;
    ASSERT_TRUE(vdr::renderProjectionGrid(back, vdr::projectionRectilinear, settings));
    const int drawn = drawnPixels(*front);
    EXPECT_GT(drawn, 0);
    // A 90-degree view shows a quarter of the meridians: far fewer line
    // pixels than a grid with the hidden half folded in would have.
    EXPECT_LT(drawn, 120 * 120 / 2);
    // Rounding of the mapped points differs a little between the two.
    EXPECT_NEAR(drawnPixels(*back), drawn, drawn / 20);
}

// A Pannini view keeps the horizon and the meridian straight ahead as
// straight lines through its centre, and a wider field of view puts more of
// the sphere, so more grid lines, into the same thumbnail.
TEST(ProjectionGrid, APanniniViewDrawsItsCentreLinesAndNarrowsWithTheFieldOfView)
{
    std::unique_ptr<StreamImage> narrow, wide;
    vdr::ViewSettings settings = preset(161, 81);
    settings.paniniDistance = 1.0;
    settings.hfov = 60.0;
    ASSERT_TRUE(vdr::renderProjectionGrid(narrow, vdr::projectionPannini, settings));
    settings.hfov = 150.0;
    ASSERT_TRUE(vdr::renderProjectionGrid(wide, vdr::projectionPannini, settings));
    // The block is W - 1 x H - 1 wide, so the centre lines sit at 80 and 40.
    for (int32_t y = 5; y < 76; y += 10)
        EXPECT_NE(gridPixel(*narrow, 80, y), 0x444444u) << y;
    for (int32_t x = 5; x < 156; x += 10)
        EXPECT_NE(gridPixel(*narrow, x, 40), 0x444444u) << x;
    // Left and right mirror each other (up to the rounding of the lines).
    int left = 0, right = 0;
    for (int32_t y = 0; y < 81; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            left += gridPixel(*wide, x, y) != 0x444444u;
            right += gridPixel(*wide, 160 - x, y) != 0x444444u;
        }
    EXPECT_NEAR(left, right, left / 20);
    EXPECT_GT(drawnPixels(*wide), drawnPixels(*narrow));
    korvane::test::saveTestScreen(gridImage(*wide).scaled(483, 243), "grid-pannini-wide.png");
}

TEST(ProjectionGrid, NoSizeDrawsNothingAndThePanniniLimitFollowsTheDistance)
{
    std::unique_ptr<StreamImage> grid;
    EXPECT_FALSE(vdr::renderProjectionGrid(grid, vdr::projectionSpherical, preset(0, 20)));
    EXPECT_NEAR(vdr::panniniGridFovLimit(0.5), 228.0, 1e-9);
    EXPECT_NEAR(vdr::panniniGridFovLimit(2.0), 0.95 * 240.0, 1e-9);
}

} // namespace
