#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "render/MatrixOps.h"
#include "render/OutlineClipper.h"
#include "render/PanoramaProjection.h"
#include "render/ViewGeometry.h"

namespace outlineclippertest {

using vdr::Mat4;
using vdr::OutlineClipper;
using vdr::trect;
using vdr::tProjectionParams;

namespace {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180.0;

tProjectionParams rectilinearImage(double w, double h, double fovDeg, double yawDeg, double pitchDeg)
{
    const double focal = 0.5 * w / std::tan(fovDeg * deg / 2);
    const double zero[3] = {0, 0, 0};
    const Mat4 m = vdr::mat4Mul(vdr::orientationTransform(zero, yawDeg * deg, pitchDeg * deg, 0),
                                vdr::translation4(0, 0, focal));
    tProjectionParams b;
    b.init(vdr::projectionRectilinear, w, h, focal, 0, 0, m.data(), nullptr, nullptr, 0, 0, 0, nullptr);
    return b;
}

// 4 x 32 points clockwise from the top-left corner.
std::vector<OutlineClipper::OutlinePoint> outlineOf(double w, double h)
{
    std::vector<OutlineClipper::OutlinePoint> out;
    const int n = 32;
    for (int k = 0; k < n; ++k)
        out.push_back({w * k / n, 0, 0});
    for (int k = 0; k < n; ++k)
        out.push_back({w, h * k / n, 0});
    for (int k = 0; k < n; ++k)
        out.push_back({w - w * k / n, h, 0});
    for (int k = 0; k < n; ++k)
        out.push_back({0, h - h * k / n, 0});
    return out;
}

tProjectionParams sphericalPanorama(int32_t w, int32_t h)
{
    const double e[4] = {0, 360, -90, 90};
    tProjectionParams b;
    vdr::initPanoramaProjection(b, w, h, e, vdr::projectionSpherical);
    return b;
}

} // namespace

TEST(OutlineClipper, SeamCrossingImageGivesTwoRectangles)
{
    OutlineClipper clipper(rectilinearImage(600, 400, 60, 0, 0), sphericalPanorama(3600, 1800), 0);
    auto outline = outlineOf(600, 400);
    std::vector<trect> rects;
    ASSERT_TRUE(clipper.coveredRects(outline, trect{0, 0, 3600, 1800}, rects));
    ASSERT_EQ(rects.size(), 2u);
    const trect& a = rects[0].left < rects[1].left ? rects[0] : rects[1];
    const trect& b = rects[0].left < rects[1].left ? rects[1] : rects[0];
    EXPECT_EQ(a.left, 0);
    EXPECT_NEAR(a.right, 300, 5);
    EXPECT_NEAR(b.left, 3300, 5);
    EXPECT_EQ(b.right, 3600);
    for (const trect& r : rects) {
        EXPECT_LT(r.top, 900 - 150);
        EXPECT_GT(r.bottom, 900 + 150);
    }
}

TEST(OutlineClipper, SideImageGivesOneRectangle)
{
    OutlineClipper clipper(rectilinearImage(600, 400, 60, 90, 0), sphericalPanorama(3600, 1800), 0);
    auto outline = outlineOf(600, 400);
    std::vector<trect> rects;
    ASSERT_TRUE(clipper.coveredRects(outline, trect{0, 0, 3600, 1800}, rects));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0].left, 600, 10);
    EXPECT_NEAR(rects[0].right, 1200, 10);
}

TEST(OutlineClipper, PoleImageSpansFullWidthToTheEdge)
{
    const struct {
        double pitch;
        bool top;
    } cases[] = {{90, true}, {-90, false}};
    for (const auto& c : cases) {
        OutlineClipper clipper(rectilinearImage(600, 400, 90, 30, c.pitch), sphericalPanorama(3600, 1800), 0);
        auto outline = outlineOf(600, 400);
        std::vector<trect> rects;
        ASSERT_TRUE(clipper.coveredRects(outline, trect{0, 0, 3600, 1800}, rects)) << "pitch " << c.pitch;
        ASSERT_EQ(rects.size(), 1u) << "pitch " << c.pitch;
        EXPECT_EQ(rects[0].left, 0);
        EXPECT_EQ(rects[0].right, 3600);
        if (c.top) {
            EXPECT_EQ(rects[0].top, 0);
            EXPECT_LT(rects[0].bottom, 900);
        } else {
            EXPECT_EQ(rects[0].bottom, 1800);
            EXPECT_GT(rects[0].top, 900);
        }
    }
}

TEST(OutlineClipper, RectilinearPanoramaClipsByFrustum)
{
    vdr::ViewCamera camera;
    camera.set(0, 0, 0, 90);
    tProjectionParams view;
    camera.viewProjectionParams(view, 800, 600, true);
    const trect bounds{0, 0, 800, 600};
    const struct {
        const char* name;
        double yaw, pitch;
        bool covered;
    } cases[] = {{"ahead", 0, 0, true}, {"behind", 180, 0, false}, {"half out", 50, 0, true}, {"above", 0, 80, false}};
    for (const auto& c : cases) {
        OutlineClipper clipper(rectilinearImage(600, 400, 40, c.yaw, c.pitch), view, 0);
        auto outline = outlineOf(600, 400);
        std::vector<trect> rects;
        EXPECT_EQ(clipper.coveredRects(outline, bounds, rects), c.covered) << c.name;
        EXPECT_EQ(rects.size(), c.covered ? 1u : 0u) << c.name;
        for (const trect& r : rects) {
            EXPECT_GE(r.left, 0) << c.name;
            EXPECT_LE(r.right, 800) << c.name;
            EXPECT_LT(r.left, r.right) << c.name;
        }
    }
}

TEST(OutlineClipper, PassThroughAnswersBounds)
{
    OutlineClipper clipper(rectilinearImage(600, 400, 60, 0, 0), sphericalPanorama(3600, 1800), 1);
    auto outline = outlineOf(600, 400);
    std::vector<trect> rects;
    ASSERT_TRUE(clipper.coveredRects(outline, trect{3, 4, 500, 600}, rects));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].left, 3);
    EXPECT_EQ(rects[0].top, 4);
    EXPECT_EQ(rects[0].right, 500);
    EXPECT_EQ(rects[0].bottom, 600);
}

TEST(OutlineClipper, PlanarPanoramaBoxes)
{
    const double plane[4] = {0, 1000, 0, 500};
    tProjectionParams pano;
    vdr::initPanoramaProjection(pano, 1000, 500, plane, vdr::projectionPlanar);
    const struct {
        const char* name;
        double shiftX;
        bool covered;
    } cases[] = {{"left of the bounds", -900, false}, {"inside", 300, true}};
    for (const auto& c : cases) {
        const Mat4 m = vdr::translation4(c.shiftX, 100, 0);
        tProjectionParams image;
        image.init(vdr::projectionPlanar, 200, 100, 1, 0, 0, m.data(), nullptr, nullptr, 0, 0, 0, nullptr);
        OutlineClipper clipper(image, pano, 0);
        auto outline = outlineOf(200, 100);
        std::vector<trect> rects;
        EXPECT_EQ(clipper.coveredRects(outline, trect{0, 0, 1000, 500}, rects), c.covered) << c.name;
        if (c.covered) {
            ASSERT_EQ(rects.size(), 1u);
            EXPECT_EQ(rects[0].left, 300);
            EXPECT_EQ(rects[0].top, 100);
            EXPECT_EQ(rects[0].right, 500);
            EXPECT_EQ(rects[0].bottom, 200);
        }
    }
}

TEST(OutlineClipper, PanoramaHorizontalFov)
{
    vdr::PanoramaProjection p;
    p.kind = vdr::projectionSpherical;
    p.extent[0] = 20;
    p.extent[1] = 200;
    EXPECT_EQ(vdr::panoramaHorizontalFov(p), 180);
    p.kind = vdr::projectionRectilinear;
    p.extent[3] = 75;
    EXPECT_EQ(vdr::panoramaHorizontalFov(p), 75);
}

} // namespace outlineclippertest
