// The flat views' geometry: extents from the scroll position (empty
// content, views wider than the content, cylindrical rows), the aspect of
// the spherical view block, image centres and angles of view points,
// picking among overlapping images and graphics, the edge direction codes,
// image outlines and the angle grid.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QImage>

#include "ViewTestSupport.h"
#include "image/PanoImage.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "render/blend/InsertedGraphics.h"
#include "support/DocumentFixtures.h"
#include "view/FlatViewGeometry.h"
#include "view/LineDrawer.h"
#include "view/ViewState.h"

namespace {

using korvane::test::scrollRecord;
using vdr::AngleRange;
using vdr::InputImage;
using vdr::ViewState;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadian = kPi / 180.0;

TEST(FlatViewExtent, EmptyContentCountsAsOneAndWideViewsReachPastTheRange)
{
    AngleRange zero, one;
    vdr::extentFromScroll(4, 0, 0, 3, 2, 10, 5, zero, vdr::sphericalViewRange());
    vdr::extentFromScroll(4, 1, 1, 3, 2, 10, 5, one, vdr::sphericalViewRange());
    EXPECT_EQ(zero.panFrom, one.panFrom);
    EXPECT_EQ(zero.panTo, one.panTo);
    EXPECT_EQ(zero.tiltFrom, one.tiltFrom);
    EXPECT_EQ(zero.tiltTo, one.tiltTo);

    AngleRange wide;
    vdr::extentFromScroll(4, 100, 50, 0, 0, 200, 100, wide, vdr::sphericalViewRange());
    EXPECT_DOUBLE_EQ(wide.panFrom, 0.0);
    EXPECT_DOUBLE_EQ(wide.panTo, 720.0);
    EXPECT_DOUBLE_EQ(wide.tiltFrom, -90.0);
    EXPECT_DOUBLE_EQ(wide.tiltTo, 270.0);
}

TEST(FlatViewExtent, CylindricalRowsFollowTheTangent)
{
    const int32_t contentWidth = 3600;
    const double p = 57.29577951308232 * contentWidth / 360.0;
    const int32_t top = int32_t(std::lround(p * (std::tan(80 * kRadian) - std::tan(-80 * kRadian))));
    AngleRange e;
    vdr::extentFromScroll(2, contentWidth, 1, 0, 0, 10, top, e, vdr::cylindricalViewRange());
    EXPECT_DOUBLE_EQ(e.tiltFrom, -80.0);
    EXPECT_NEAR(e.tiltTo, 80.0, 0.01);
    // Halfway down the rows lies the horizon.
    vdr::extentFromScroll(2, contentWidth, 1, 0, 0, 10, top / 2, e, vdr::cylindricalViewRange());
    EXPECT_NEAR(e.tiltTo, 0.0, 0.06); // half a row of 573 per radian
}

class FlatView : public korvane::test::RecordingScrollBar {
protected:
    // A spherical flat view of w x h over content of the same size, not
    // scrolled.
    ViewState& view(int32_t w, int32_t h)
    {
        scrollRecord().extent = {h, w};
        view_ = std::make_unique<ViewState>(nullptr, nullptr, false, -1, -1, 0, nullptr);
        return *view_;
    }
    // An image of 100 x 80 looking at (yaw, pitch) with a field of view of 40.
    InputImage* image(double yaw, double pitch)
    {
        auto* input = new InputImage(korvane::test::greyImage(100, 80, 90));
        input->geometry.yaw = yaw;
        input->geometry.pitch = pitch;
        input->geometry.fieldOfView = 40.0;
        input->addReference();
        images_.emplace_back(input, [](InputImage* i) { InputImage::releaseReference(i); });
        return input;
    }

    std::unique_ptr<ViewState> view_;
    std::vector<std::unique_ptr<InputImage, void (*)(InputImage*)>> images_;
};

TEST_F(FlatView, TheSphericalBlockKeepsThePixelAspect)
{
    ViewState& v = view(400, 100);
    vdr::tProjectionParams block;
    vdr::flatViewParams(block, 4, v, 400, 100);
    EXPECT_EQ(block.kind, 4);
    EXPECT_NEAR(block.param2 - block.param1, 90.0 * kRadian, 1e-12);
    EXPECT_NEAR(block.param4 - block.param3, 2 * kPi, 1e-12);
    vdr::flatViewParams(block, 2, v, 400, 100);
    EXPECT_EQ(block.kind, 2);
}

TEST_F(FlatView, AnImageCentreAndTheAnglesOfAViewPointAgree)
{
    ViewState& v = view(720, 360);
    const InputImage* picture = image(90.0, 0.0);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(vdr::imageCentreToView(v, true, vdr::sphericalViewRange(), 720, 360, picture, 2, x, y));
    EXPECT_FALSE(vdr::imageCentreToView(v, true, vdr::sphericalViewRange(), 720, 360, nullptr, 2, x, y));
    double pitch = 1, yaw = 1;
    ASSERT_TRUE(vdr::viewPointToAnglesDefault(true, v, x, y, 720, 360, pitch, yaw));
    // The centre's direction maps back into the image's middle.
    double u = 0, t = 0, ud = 0, td = 0;
    const std::vector<InputImage*> one{const_cast<InputImage*>(picture)};
    ASSERT_EQ(vdr::pickImageAtPoint(one, 2, 4, v, x, y, u, t, ud, td, 720, 360, false, vdr::sphericalViewRange()), 0);
    EXPECT_NEAR(u, 50.0, 1.5);
    EXPECT_NEAR(t, 40.0, 1.5);
    double vx = 0, vy = 0;
    vdr::imagePointToView(true, v, picture, 50.0, 40.0, vx, vy, 720, 360);
    EXPECT_NEAR(vx, x, 1.0);
    EXPECT_NEAR(vy, y, 1.0);
    // Below the pitch range nothing maps.
    const AngleRange narrow{0.0, 360.0, -10.0, 10.0};
    EXPECT_FALSE(vdr::viewPointToAngles(true, v, x, 350, 720, 360, pitch, yaw, narrow));
}

TEST_F(FlatView, OfEquallyNearImagesTheLaterWinsAndAMarkedOneWhenPreferred)
{
    ViewState& v = view(720, 360);
    InputImage* first = image(120.0, 0.0);
    InputImage* second = image(120.0, 0.0);
    InputImage* third = image(150.0, 5.0);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(vdr::imageCentreToView(v, true, vdr::sphericalViewRange(), 720, 360, first, 2, x, y));
    const std::vector<InputImage*> candidates{first, second, third};
    double u = 0, t = 0, ud = 0, td = 0;
    const AngleRange& range = vdr::sphericalViewRange();
    EXPECT_EQ(vdr::pickImageAtPoint(candidates, 2, 4, v, x, y, u, t, ud, td, 720, 360, false, range), 1);
    third->selected = true;
    // The third image, farther from its centre but under the point, wins
    // when marked.
    int32_t tx = 0, ty = 0;
    ASSERT_TRUE(vdr::imageCentreToView(v, true, range, 720, 360, third, 2, tx, ty));
    const int32_t px = x + (tx - x) * 5 / 12, py = y + (ty - y) * 5 / 12;
    EXPECT_EQ(vdr::pickImageAtPoint(candidates, 2, 4, v, px, py, u, t, ud, td, 720, 360, false, range), 1);
    EXPECT_EQ(vdr::pickImageAtPoint(candidates, 2, 4, v, px, py, u, t, ud, td, 720, 360, true, range), 2);
    // Where no image lies: -1 and every output -1.
    EXPECT_EQ(vdr::pickImageAtPoint(candidates, 2, 4, v, 5, 180, u, t, ud, td, 720, 360, true, range), -1);
    EXPECT_EQ(u, -1.0);
    EXPECT_EQ(td, -1.0);
    EXPECT_EQ(vdr::pickImageAtPoint({}, 2, 4, v, x, y, u, t, ud, td, 720, 360, true, range), -1);
}

TEST_F(FlatView, AGraphicsDistanceIsMeasuredByItsFullDiagonal)
{
    ViewState& v = view(720, 360);
    vdr::ProjectDocument document(L"Grafik", 1, 2, nullptr);
    vdr::PanoramaBase& panorama = *document.panorama;
    double u = 0, t = 0, ud = 0, td = 0;
    EXPECT_EQ(vdr::graphicAtViewPoint(&panorama, v, 360, 180, u, t, ud, td, 720, 360), -1);
    panorama.graphics = std::make_unique<vdr::InsertedGraphics>();

    // A projected graphic at yaw 120: at the view point it lies about 0.16
    // of its full diagonal (0.32 of its half-diagonal) from its centre.
    InputImage* projected = image(120.0, 0.0);
    projected->addReference();
    auto item = std::make_unique<vdr::InsertedGraphic>();
    item->image = projected;
    item->flag = 1;
    panorama.graphics->items.push_back(std::move(item));
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(vdr::imageCentreToView(v, true, vdr::sphericalViewRange(), 720, 360, projected, 2, cx, cy));
    double px = 0, py = 0;
    vdr::imagePointToView(true, v, projected, 50.0 + 16.0, 40.0 + 12.8, px, py, 720, 360);
    const int32_t x = int32_t(std::lround(px)), y = int32_t(std::lround(py));
    ASSERT_EQ(vdr::graphicAtViewPoint(&panorama, v, x, y, u, t, ud, td, 720, 360), 0);
    const double full = std::hypot(u - 50.0, t - 40.0) / std::hypot(100.0, 80.0);
    ASSERT_GT(full, 0.12);
    ASSERT_LT(full, 0.2);

    // A flat graphic under the same point 0.24 of its diagonal from its
    // centre: nearer than the projected one by its half-diagonal, farther
    // by its full diagonal, which is the measure.
    InputImage* flat = image(0.0, 0.0);
    flat->addReference();
    auto flatItem = std::make_unique<vdr::InsertedGraphic>();
    flatItem->image = flat;
    int32_t cw = 0, ch = 0;
    panorama.canvasSize(cw, ch);
    // View fractions equal canvas fractions here: the view spans the
    // canvas scaled by 720 / cw.
    const double s = 100.0 / 200.0; // image pixels per view pixel at width fraction 200 / 720
    const double offset = 0.24 * std::hypot(100.0, 80.0) / s;
    const double viewX = x - offset, viewY = y;
    flatItem->position[0] = (viewX / 720.0 * 720.0) / cw;
    flatItem->position[1] = (viewY / 360.0 * 360.0) / ch;
    flatItem->size[0] = (200.0 / 720.0) * 720.0 / cw;
    panorama.graphics->items.push_back(std::move(flatItem));
    EXPECT_EQ(vdr::graphicAtViewPoint(&panorama, v, x, y, u, t, ud, td, 720, 360), 0);
    EXPECT_NE(vdr::graphicAtViewPoint(&panorama, v, int32_t(viewX), y, u, t, ud, td, 720, 360), 0);
    EXPECT_EQ(vdr::graphicAtViewPoint(&panorama, v, int32_t(viewX), y, u, t, ud, td, 720, 360), 1);
    // A marked flat graphic wins at once.
    flat->selected = true;
    EXPECT_EQ(vdr::graphicAtViewPoint(&panorama, v, x, y, u, t, ud, td, 720, 360), 1);
}

TEST_F(FlatView, EdgeDirectionCodes)
{
    ViewState& v = view(720, 360);
    const InputImage* picture = image(180.0, 0.0);
    EXPECT_EQ(vdr::handleDirectionAt(nullptr, v, 50, 0, nullptr, nullptr, true, 720, 360), 4);
    EXPECT_EQ(vdr::handleDirectionAt(nullptr, v, 50, 0, picture, nullptr, true, 720, 360), 5);
    EXPECT_EQ(vdr::handleDirectionAt(nullptr, v, 0, 40, picture, nullptr, true, 720, 360), 4);
    EXPECT_EQ(vdr::handleDirectionAt(nullptr, v, 50, 79, picture, nullptr, true, 720, 360), 5);
    EXPECT_EQ(vdr::handleDirectionAt(nullptr, v, 99, 40, picture, nullptr, true, 720, 360), 4);
    const struct {
        double angle;
        int32_t edge, code;
    } cases[] = {{340, 2, 5}, {340, 3, 5}, {340, 0, 4}, {340, 1, 4}, {343, 0, 5}, {337.4, 2, 6}, {22.5, 0, 7},
                 {90, 2, 4},  {135, 0, 6}, {180, 0, 5}, {225, 3, 7}, {270, 1, 4}, {300, 1, 6},  {0, 1, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(vdr::directionCodeAt(c.angle, c.edge), c.code) << c.angle << " " << c.edge;
}

TEST_F(FlatView, OutlinesAndTheAngleGrid)
{
    ViewState& v = view(360, 180);
    const InputImage* picture = image(180.0, 0.0);
    QImage canvas(360, 180, QImage::Format_RGB32);
    canvas.fill(0u);
    const QImage empty = canvas.copy();
    {
        vdr::LineDrawerQt drawer(&canvas, false);
        std::vector<vdr::PolylinePoint> points;
        vdr::collectImageOutline(4, vdr::sphericalViewRange(), v, picture, 2, 0x00FF0000u, false, drawer, 360, 180,
                                 points);
        EXPECT_EQ(points.size(), 64u);
        for (const vdr::PolylinePoint& p : points) {
            EXPECT_GT(p.x, 140.0);
            EXPECT_LT(p.x, 220.0);
        }
    }
    EXPECT_NE(canvas, empty);

    canvas.fill(0u);
    {
        vdr::LineDrawerQt drawer(&canvas, false);
        vdr::drawAngleGrid(4, v, 0x00FFFFFFu, drawer, 360, 0, nullptr);
    }
    EXPECT_EQ(canvas, empty);
    {
        vdr::LineDrawerQt drawer(&canvas, false);
        vdr::drawAngleGrid(4, v, 0x00FFFFFFu, drawer, 360, 180, nullptr);
    }
    // Every 6 degrees: the equator is drawn wide across the view, and
    // yaw 180 down it.
    EXPECT_EQ(canvas.pixel(100, 90) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(180, 40) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(181, 40) & 0xFFFFFFu, 0u);
}

} // namespace
