// The inserted-graphics model: copies, layouts, output placements, kind
// conversion, hit tests and zones, the resize limits of projected
// graphics, and a flat graphic's outline, edge cursor and drawing in the 3D
// view. Graphics are small in-memory images.

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>

#include "image/PanoImage.h"
#include "image/RenderDestination.h"
#include "image/PixelTypes.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "render/MatrixOps.h"
#include "render/blend/GraphicCompositing.h"
#include "render/blend/InsertedGraphics.h"
#include "support/TestScreens.h"

namespace korvane::test {
namespace {

constexpr double kPi = std::numbers::pi;

vdr::InsertedGraphic& addGraphic(vdr::InsertedGraphics& list, int32_t w, int32_t h, double x, double y,
                                 double size, double rotation = 0.0)
{
    auto item = std::make_unique<vdr::InsertedGraphic>();
    item->image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(w, h, uint32_t(vdr::kPixelRgba8)));
    item->image->addReference();
    item->position[0] = x;
    item->position[1] = y;
    item->size[0] = size;
    item->size[1] = rotation;
    list.items.push_back(std::move(item));
    return *list.items.back();
}

TEST(InsertedGraphics, CopiesAreDeepAndAssignmentSharesTheImage)
{
    auto list = std::make_unique<vdr::InsertedGraphics>();
    addGraphic(*list, 8, 4, 0.2, 0.3, 0.1);
    list->currentIndex = 0;
    list->sphericalLayout = false;
    vdr::InsertedGraphics copy(*list);
    EXPECT_NE(copy.items[0]->image, list->items[0]->image);
    EXPECT_FALSE(copy.sphericalLayout);
    EXPECT_EQ(copy.currentIndex, -1);

    vdr::InsertedGraphics shallow;
    list->copyTo(shallow);
    ASSERT_EQ(shallow.items.size(), 1u);
    EXPECT_EQ(shallow.items[0]->image, list->items[0]->image);
    EXPECT_EQ(list->items[0]->image->refCount.load(), 2);

    vdr::InsertedGraphic assigned;
    assigned = *copy.items[0];
    EXPECT_EQ(copy.items[0]->image->refCount.load(), 2);
    assigned = *list->items[0];
    EXPECT_EQ(copy.items[0]->image->refCount.load(), 1);
    EXPECT_EQ(list->items[0]->image->refCount.load(), 3);
    // Either list can go first; the other keeps its images.
    list.reset();
    EXPECT_EQ(shallow.items[0]->image->image->width, 8);
    EXPECT_EQ(copy.items[0]->image->image->width, 8);
}

TEST(InsertedGraphics, ChangingTheLayoutBackAndForthKeepsTheTilt)
{
    for (double tiltDegrees : {-89.0, -80.0, -45.0, 0.0, 12.5, 80.0, 89.0}) {
        SCOPED_TRACE(tiltDegrees);
        vdr::InsertedGraphics list;
        const double y = 0.5 - tiltDegrees / 180.0;
        addGraphic(list, 4, 4, -0.25, y, 0.1);
        list.setLayout(false);
        EXPECT_DOUBLE_EQ(list.items[0]->position[0], 0.75);
        EXPECT_GE(list.items[0]->position[1], 0.0);
        EXPECT_LE(list.items[0]->position[1], 1.0);
        list.setLayout(true);
        if (std::abs(tiltDegrees) <= 80.0) {
            EXPECT_NEAR(list.items[0]->position[1], y, 1e-12);
        }
        const double tilt = (0.5 - list.items[0]->position[1]) * 180.0;
        EXPECT_LE(std::abs(tilt), 89.0 + 1e-9);
    }
}

TEST(InsertedGraphics, OutputPlacementOfAMultiRowRender)
{
    vdr::InsertedGraphics list;
    addGraphic(list, 4, 4, 0.25, 0.5, 0.1, 0.4);
    list.setOutputGeometry(0.0, 180.0, -45.0, 45.0, vdr::kProjectionSpherical);
    const vdr::InsertedGraphic& item = *list.items[0];
    EXPECT_DOUBLE_EQ(item.position2[0], 0.5);
    EXPECT_DOUBLE_EQ(item.position2[1], 0.5);
    EXPECT_DOUBLE_EQ(item.size2[0], 0.2);
    EXPECT_DOUBLE_EQ(item.size2[1], 0.4);
}

TEST(InsertedGraphics, ATurnedCropKeepsTheGraphicOnItsCanvasPoint)
{
    constexpr int32_t cw = 2000, ch = 800;
    const double g = 5.0 * kPi / 180.0;
    // A 1200 x 400 crop turned by 5 degrees, its top-left corner at (300, 150).
    const double W = 1200, H = 400, left = 300, top = 150;
    auto corner = [&](double u, double v) {
        return std::pair<double, double>{left + u * std::cos(g) - v * std::sin(g),
                                         top + u * std::sin(g) + v * std::cos(g)};
    };
    vdr::_tmapping crop;
    crop.values[0] = int32_t(W);
    crop.values[1] = int32_t(H);
    const std::pair<double, double> corners[4] = {corner(0, 0), corner(W, 0), corner(0, H), corner(W, H)};
    for (int k = 0; k < 4; ++k) {
        crop.values[2 + 2 * k] = int32_t(std::lround(corners[k].first));
        crop.values[3 + 2 * k] = int32_t(std::lround(corners[k].second));
    }
    vdr::InsertedGraphics list;
    addGraphic(list, 4, 4, 0.4, 0.5, 0.05, 0.0);
    list.computeSingleRowPlacement(crop, cw, ch);
    const vdr::InsertedGraphic& item = *list.items[0];
    // The output point back on the canvas through the (rounded) crop.
    const double tl[2] = {double(crop.values[2]), double(crop.values[3])};
    const double u = item.position2[0] * W, v = item.position2[1] * H;
    const double gx = std::atan(0.5 * (double(crop.values[5] - crop.values[3]) / (crop.values[4] - crop.values[2]) +
                                       double(crop.values[9] - crop.values[7]) / (crop.values[8] - crop.values[6])));
    EXPECT_NEAR(tl[0] + u * std::cos(gx) - v * std::sin(gx), 0.4 * cw, 1e-6);
    EXPECT_NEAR(tl[1] + u * std::sin(gx) + v * std::cos(gx), 0.5 * ch, 1e-6);
    EXPECT_NEAR(gx, g, 0.002);
    EXPECT_NEAR(item.size2[1], 2 * kPi - gx, 1e-12);
    EXPECT_DOUBLE_EQ(item.size2[0], 0.05 * cw / W);
}

TEST(InsertedGraphics, ConvertingToProjectedAndBackRestoresTheFlatValues)
{
    // The cylindrical layout needs a tilt range short of the poles.
    const double extents[][4] = {{0, 360, -90, 90}, {-30, 200, -60, 45}};
    for (bool spherical : {true, false})
        for (const auto& extent : extents) {
            if (!spherical && extent[2] == -90)
                continue;
            SCOPED_TRACE(testing::Message() << spherical << " " << extent[1]);
            vdr::InsertedGraphics list;
            addGraphic(list, 4, 4, 0.3, 0.35, 0.2, 1.1);
            ASSERT_TRUE(list.convertKind(0, true, spherical, extent));
            EXPECT_TRUE(list.items[0]->projected());
            EXPECT_FALSE(list.convertKind(0, true, spherical, extent));
            ASSERT_TRUE(list.convertKind(0, false, spherical, extent));
            const vdr::InsertedGraphic& item = *list.items[0];
            EXPECT_NEAR(item.position[0], 0.3, 1e-9);
            EXPECT_NEAR(item.position[1], 0.35, 1e-9);
            EXPECT_NEAR(item.size[0], 0.2, 1e-9);
            EXPECT_NEAR(item.size[1], 1.1, 1e-9);
        }
}

// A pitch range that starts at the horizon, or has no height, gives no
// cylindrical placement: nothing changes, and no NaN reaches the record.
TEST(InsertedGraphics, ADegenerateCylindricalExtentChangesNothing)
{
    const double extents[][4] = {{0, 360, 0, 45}, {0, 360, 30, 30}, {0, 360, -90, 0}};
    for (const auto& extent : extents)
        for (bool toProjected : {true, false}) {
            SCOPED_TRACE(testing::Message() << extent[2] << ".." << extent[3] << " " << toProjected);
            vdr::InsertedGraphics list;
            vdr::InsertedGraphic& item = addGraphic(list, 4, 4, 0.3, 0.35, 0.2, 1.1);
            item.flag = toProjected ? 0 : 1;
            item.image->geometry.pitch = 20.0;
            const bool changed = list.convertKind(0, toProjected, false, extent);
            if (extent[2] == 0.0 || extent[2] == extent[3]) {
                EXPECT_FALSE(changed);
                EXPECT_EQ(item.flag, toProjected ? 0 : 1);
                EXPECT_EQ(item.position[1], 0.35);
                EXPECT_EQ(item.image->geometry.pitch, 20.0);
            }
            EXPECT_TRUE(std::isfinite(item.position[1]));
            EXPECT_TRUE(std::isfinite(item.image->geometry.pitch));
        }
}

TEST(InsertedGraphics, HitZonesOfAGraphic)
{
    const vdr::InputImage image(std::make_unique<vdr::PanoImage>(200, 100, uint32_t(vdr::kPixelRgba8)));
    struct Case {
        double x, y;
        int32_t zone;
    };
    const Case cases[] = {
        {0, 0, 0}, {200, 100, 0}, {5, 5, 0},         // corners: rotate
        {100, 3, 2}, {197, 50, 2}, {3, 60, 2},      // 3 % of 100 inside an edge: resize
        {100, 50, 1}, {60, 30, 1},                  // inside: move
    };
    for (const Case& c : cases)
        EXPECT_EQ(vdr::graphicHitZone(image, c.x, c.y), c.zone) << c.x << "," << c.y;
    EXPECT_EQ(vdr::imageCornerTest(image, 3.9, 3.9), 0);
    EXPECT_EQ(vdr::imageCornerTest(image, 100, 50), 1);
}

TEST(InsertedGraphics, FlatGraphicsAreHitAcrossTheSeamAndByTheNearerCentre)
{
    vdr::ViewCamera camera = vdr::makeViewerCamera();
    camera.width = 400;
    camera.height = 300;
    // Turns the camera until the middle of the view shows layout x `wanted`.
    auto lookAt = [&](double wanted) {
        double bestYaw = 0.0, bestDistance = 1.0;
        for (int yaw = 0; yaw < 360; ++yaw) {
            camera.set(yaw, 0.0, 0.0, 90.0);
            double x = 0.0, y = 0.0;
            vdr::viewPointToLayout(camera, 200, 150, true, x, y);
            const double d = std::abs(std::remainder(x - wanted, 1.0));
            if (d < bestDistance) {
                bestDistance = d;
                bestYaw = yaw;
            }
        }
        camera.set(bestYaw, 0.0, 0.0, 90.0);
    };
    lookAt(0.0);
    // The layout x on the view's middle row, so that the points to test can
    // be picked on either side of the seam.
    auto columnAt = [&](double wanted) {
        int32_t best = -1;
        double bestDistance = 1.0;
        for (int32_t vx = 0; vx < 400; ++vx) {
            double x = 0.0, y = 0.0;
            vdr::viewPointToLayout(camera, vx, 150, true, x, y);
            const double d = std::abs(std::remainder(x - wanted, 1.0));
            if (d < bestDistance) {
                bestDistance = d;
                best = vx;
            }
        }
        EXPECT_LT(bestDistance, 0.002);
        return best;
    };
    double centreX = 0.0, centreY = 0.0;
    vdr::viewPointToLayout(camera, 200, 150, true, centreX, centreY);
    const double aspect = vdr::layoutAspect(true);

    vdr::InsertedGraphics list;
    addGraphic(list, 100, 50, 0.99, centreY, 0.06);
    double px = 0, py = 0;
    EXPECT_EQ(list.hitTest3D(camera, columnAt(0.975), 150, 400, 300, true, aspect, px, py), 0);
    EXPECT_LT(px, 50);
    EXPECT_EQ(list.hitTest3D(camera, columnAt(0.01), 150, 400, 300, true, aspect, px, py), 0);
    EXPECT_GT(px, 50);
    EXPECT_EQ(list.hitTest3D(camera, columnAt(0.05), 150, 400, 300, true, aspect, px, py), -1);

    // Two overlapping graphics: the point lies nearer the second one's centre.
    vdr::InsertedGraphics two;
    addGraphic(two, 100, 50, 0.50, 0.5, 0.1);
    addGraphic(two, 100, 50, 0.53, 0.5, 0.1);
    lookAt(0.5);
    const int32_t column = columnAt(0.52);
    double y = 0;
    vdr::viewPointToLayout(camera, column, 150, true, px, y);
    EXPECT_EQ(two.hitTest3D(camera, column, 150, 400, 300, true, aspect, px, py), 1);
    two.items[0]->image->selected = true;
    EXPECT_EQ(two.hitTest3D(camera, column, 150, 400, 300, true, aspect, px, py), 0);
}

TEST(InsertedGraphics, ProjectedGraphicsStopShrinkingAndGrowing)
{
    vdr::InsertedGraphics list;
    vdr::InsertedGraphic& square = addGraphic(list, 100, 100, 0, 0, 0);
    square.flag = 1;
    vdr::resizeProjectedGraphicFlat(square, 40.0, 0.5, 0.5, 0.6, 0.5, 0.5001, 0.5);
    EXPECT_NEAR(square.image->geometry.fieldOfView, 0.1, 1e-12);
    // A tall graphic (1 x 4): its vertical field of view stops at 165.
    vdr::InsertedGraphic& tall = addGraphic(list, 25, 100, 0, 0, 0);
    tall.flag = 1;
    vdr::resizeProjectedGraphicFlat(tall, 40.0, 0.5, 0.5, 0.51, 0.5, 0.9, 0.5);
    const double fov = tall.image->geometry.fieldOfView;
    const double vertical = 2.0 * std::atan(std::tan(fov * kPi / 360.0) * 4.0) * 180.0 / kPi;
    EXPECT_NEAR(vertical, 165.0, 1e-9);
    EXPECT_LT(fov, 165.0);
}

// In the 3D view the field of view follows the angle from the graphic's
// centre: dragging onto the centre shrinks it to the limit, dragging twice
// as far out doubles it.
TEST(InsertedGraphics, AProjectedGraphicResizedInTheThreeDView)
{
    vdr::ViewCamera camera = vdr::makeViewerCamera();
    camera.width = 200;
    camera.height = 150;
    camera.set(30.0, 20.0, 0.0, 60.0);
    vdr::InsertedGraphics list;
    vdr::InsertedGraphic& item = addGraphic(list, 100, 100, 0, 0, 0);
    item.flag = 1;
    // Centred on what the middle of the view shows.
    const vdr::Vec4 d = camera.viewPointToPanorama(99.5, 74.5);
    item.image->geometry.yaw = std::atan2(d[0], d[2]) * 180.0 / kPi;
    item.image->geometry.pitch = -std::asin(d[1]) * 180.0 / kPi;
    item.image->geometry.fieldOfView = 20.0;
    const vdr::Vec4 centre = camera.viewPointToPanorama(99.5, 74.5);
    const vdr::Vector4 placed = item.image->geometry.panoramaCentre(*item.image->image);
    // Within a fraction of a degree (the image's half-pixel centre).
    ASSERT_GT(centre[0] * placed[0] + centre[1] * placed[1] + centre[2] * placed[2], std::cos(0.3 * kPi / 180.0))
        << "the graphic's centre is not where the view shows it";
    vdr::resizeProjectedGraphic3D(camera, item, 20.0, 0, 75, 99.5, 74.5);
    EXPECT_NEAR(item.image->geometry.fieldOfView, 0.1, 1e-12);
    vdr::resizeProjectedGraphic3D(camera, item, 20.0, 115, 75, 130, 75);
    EXPECT_NEAR(item.image->geometry.fieldOfView, 40.0, 2.0);
}

TEST(InsertedGraphics, CornersOfAFlatGraphic)
{
    vdr::InsertedGraphics list;
    vdr::InsertedGraphic& item = addGraphic(list, 200, 100, 0.5, 0.5, 0.1, kPi / 2);
    const auto corners = vdr::flatGraphicCorners(item, 1000, 500);
    // 100 x 50 about (500, 250), turned by a quarter: the top-left corner
    // (-50, -25) goes to (25, -50).
    EXPECT_NEAR(corners[0].x, 525, 1e-9);
    EXPECT_NEAR(corners[0].y, 200, 1e-9);
    EXPECT_NEAR(corners[2].x, 475, 1e-9);
    EXPECT_NEAR(corners[2].y, 300, 1e-9);
}

} // namespace
} // namespace korvane::test

namespace korvane::test {
namespace {

// A camera looking up and to the side, and a flat graphic at the layout
// point that view pixel (viewX, viewY) shows, away from the view's centre
// so that a sign slip in either direction shows.
struct ViewOfAGraphic {
    vdr::ViewCamera camera = vdr::makeViewerCamera();
    vdr::InsertedGraphics list;
    double viewX, viewY;

    ViewOfAGraphic(double rotation, bool spherical, double vx = 70, double vy = 50) : viewX(vx), viewY(vy)
    {
        camera.width = 200;
        camera.height = 150;
        camera.set(30.0, 20.0, 0.0, 60.0);
        double x = 0.0, y = 0.0;
        vdr::viewPointToLayout(camera, viewX, viewY, spherical, x, y);
        vdr::InsertedGraphic& item = addGraphic(list, 40, 20, x, y, 0.05, rotation);
        for (int32_t py = 0; py < 20; ++py)
            for (int32_t px = 0; px < 40; ++px) {
                uint8_t* p = item.image->image->getRow(py) + 4 * px;
                p[0] = 255;
                p[1] = p[2] = p[3] = 0;
            }
    }
    const vdr::InsertedGraphic& item() const { return *list.items[0]; }
};

vdr::ViewPoint2 viewPixelOf(const vdr::ViewCamera& camera, const vdr::Vec4& point)
{
    const vdr::Mat4 p = vdr::perspectiveMatrix(camera.fov * kPi / 180.0, double(camera.height) / camera.width);
    vdr::Vec4 out{};
    vdr::mat4MulVec4(p.data(), out.data(), point.data());
    camera.projectToPixel(out);
    return {out[0], out[1]};
}

TEST(InsertedGraphics, TheOutlineIsWhereTheHitTestFindsTheBorder)
{
    for (bool spherical : {true, false}) {
        SCOPED_TRACE(spherical);
        const ViewOfAGraphic v(0.4, spherical);
        std::array<vdr::Vec4, 32> outline{};
        vdr::graphicOutline3D(v.camera, v.item(), outline, spherical);
        const double aspect = vdr::layoutAspect(spherical);
        for (size_t k = 0; k < outline.size(); k += 3) {
            const vdr::ViewPoint2 p = viewPixelOf(v.camera, outline[k]);
            // A little inside the border the graphic is hit, a little outside not.
            const double dx = v.viewX - p.x, dy = v.viewY - p.y;
            const double length = std::hypot(dx, dy);
            double gx = 0, gy = 0;
            EXPECT_EQ(v.list.hitTest3D(v.camera, p.x + 1.5 * dx / length, p.y + 1.5 * dy / length, 200, 150,
                                       spherical, aspect, gx, gy),
                      0)
                << k;
            EXPECT_EQ(v.list.hitTest3D(v.camera, p.x - 1.5 * dx / length, p.y - 1.5 * dy / length, 200, 150,
                                       spherical, aspect, gx, gy),
                      -1)
                << k;
        }
    }
}

TEST(InsertedGraphics, TheEdgeCursorPointsAcrossTheEdge)
{
    const ViewOfAGraphic level(0.0, true, 100, 75);
    EXPECT_EQ(vdr::graphicEdgeCursor(level.camera, level.item(), 20, 1, true), 5);
    EXPECT_EQ(vdr::graphicEdgeCursor(level.camera, level.item(), 1, 10, true), 4);
    const ViewOfAGraphic turned(kPi / 4, true, 100, 75);
    const int32_t top = vdr::graphicEdgeCursor(turned.camera, turned.item(), 20, 1, true);
    const int32_t side = vdr::graphicEdgeCursor(turned.camera, turned.item(), 1, 10, true);
    EXPECT_TRUE((top == 6 && side == 7) || (top == 7 && side == 6)) << top << " " << side;
    vdr::InsertedGraphic none;
    EXPECT_EQ(vdr::graphicEdgeCursor(level.camera, none, 1, 1, true), 4);
}

TEST(InsertedGraphics, TheThreeDViewDrawsAGraphicWhereItIsHit)
{
    for (bool spherical : {true, false}) {
        SCOPED_TRACE(spherical);
        const ViewOfAGraphic v(0.3, spherical);
        vdr::PanoImage view(200, 150, uint32_t(vdr::kPixelRgba8));
        for (int32_t y = 0; y < 150; ++y)
            std::memset(view.getRow(y), 0, 200 * 4);
        vdr::RenderInImgData target(&view);
        vdr::renderGraphic3D(&v.camera, &target, v.item(), spherical);
        int agree = 0, total = 0, drawn = 0;
        for (int32_t y = 0; y < 150; y += 2)
            for (int32_t x = 0; x < 200; x += 2) {
                double gx = 0, gy = 0;
                const bool hit =
                    v.list.hitTest3D(v.camera, x, y, 200, 150, spherical, vdr::layoutAspect(spherical), gx, gy) == 0;
                const bool painted = view.getRow(y)[4 * x] == 255;
                agree += hit == painted;
                drawn += painted;
                ++total;
            }
        EXPECT_GT(drawn, 100);
        EXPECT_GT(agree, total - total / 50) << drawn << " drawn";
        // For a look: the graphic (blue) with its outline points in green.
        QImage look(200, 150, QImage::Format_RGB32);
        for (int32_t y = 0; y < 150; ++y)
            for (int32_t x = 0; x < 200; ++x) {
                const uint8_t* p = view.getRow(y) + 4 * x;
                look.setPixel(x, y, qRgb(p[2], p[1], p[0]));
            }
        std::array<vdr::Vec4, 32> outline{};
        vdr::graphicOutline3D(v.camera, v.item(), outline, spherical);
        for (const vdr::Vec4& point : outline) {
            const vdr::ViewPoint2 q = viewPixelOf(v.camera, point);
            if (q.x >= 0 && q.x < 200 && q.y >= 0 && q.y < 150)
                look.setPixel(int(q.x), int(q.y), qRgb(0, 255, 0));
        }
        saveTestScreen(look, spherical ? "graphics-3d-spherical.png" : "graphics-3d-cylindrical.png");
    }
}

} // namespace
} // namespace korvane::test
