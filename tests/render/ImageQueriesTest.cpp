#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "render/Mapper.h"
#include "render/MatrixOps.h"
#include "render/PanoramaProjection.h"
#include "render/ViewPointQueries.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace imagequeriestest {

using KvRenderer::Mapper;
using vdr::CameraGeometry;
using vdr::MappedPoint;
using vdr::Mat4;
using vdr::tbaseImageProperties;
using vdr::tProjectionParams;

namespace {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180.0;

tbaseImageProperties sizeOf(int32_t w, int32_t h)
{
    return tbaseImageProperties(w, h, 4, vdr::imageKindInMemory);
}

std::unique_ptr<vdr::InputImage> inputImage(int32_t w, int32_t h, double yaw, double pitch, double fov)
{
    auto input = std::make_unique<vdr::InputImage>(std::make_unique<vdr::PanoImage>(w, h, 4));
    input->geometry.yaw = yaw;
    input->geometry.pitch = pitch;
    input->geometry.fieldOfView = fov;
    return input;
}

} // namespace

TEST(ImageQueries, CameraBlocksRoundTripThroughTheirInverse)
{
    const struct {
        uint32_t kind;
        double yaw, pitch, roll, fov;
    } cases[] = {{1, 30, 10, 5, 60},    {1, 200, -40, -20, 100}, {2, 40, 10, 10, 90},
                 {4, 300, -15, 10, 120}, {512, 0.2, -0.1, 12, 1.5}};
    const tbaseImageProperties size = sizeOf(640, 480);
    for (const auto& c : cases) {
        CameraGeometry g;
        g.kind = c.kind;
        g.yaw = c.yaw;
        g.pitch = c.pitch;
        g.roll = c.roll;
        g.fieldOfView = c.fov;
        Mapper m;
        g.mapperParameters(m.forwardSource, size);
        Mapper::setupProjection(m.forwardSource, true);
        Mapper::setupProjection(m.forwardTarget, false);
        g.mapperParametersInverse(m.backwardTarget, size, false);
        Mapper::setupProjection(m.backwardTarget, true);
        Mapper::setupProjection(m.backwardSource, false);
        m.wrapYaw = c.kind == 2 || c.kind == 4;
        for (double x : {0.0, 100.0, 319.5, 639.0})
            for (double y : {0.0, 239.5, 479.0}) {
                MappedPoint p{x, y, 0};
                m.mapForward(p);
                EXPECT_TRUE(m.mapBackward(p)) << "kind " << c.kind << " at " << x << "," << y;
                EXPECT_NEAR(p.x, x, 1e-6) << "kind " << c.kind << " at " << x << "," << y;
                EXPECT_NEAR(p.y, y, 1e-6) << "kind " << c.kind << " at " << x << "," << y;
            }
    }
}

TEST(ImageQueries, AngularExtentOfImageAcrossYawZero)
{
    CameraGeometry g;
    g.fieldOfView = 60;
    const tbaseImageProperties size = sizeOf(600, 400);
    double yawMin, yawMax, tiltMin, tiltMax;
    const vdr::AngularExtent probe;
    EXPECT_TRUE(vdr::imageAngularExtent(g, size, yawMin, yawMax, tiltMin, tiltMax, probe));
    EXPECT_NEAR(yawMin, 330, 1e-9);
    EXPECT_NEAR(yawMax, 30, 1e-9);
    const double halfTilt = std::atan(200.0 / (300.0 / std::tan(30 * deg))) / deg;
    EXPECT_NEAR(tiltMin, -halfTilt, 1e-9);
    EXPECT_NEAR(tiltMax, halfTilt, 1e-9);

    // Looking sideways: plain, no wrap.
    g.yaw = 90;
    EXPECT_FALSE(vdr::imageAngularExtent(g, size, yawMin, yawMax, tiltMin, tiltMax, probe));
    EXPECT_NEAR(yawMin, 60, 1e-9);
    EXPECT_NEAR(yawMax, 120, 1e-9);
}

TEST(ImageQueries, AngularExtentOfImagesContainingPoles)
{
    const tbaseImageProperties size = sizeOf(600, 400);
    const struct {
        double pitch;
        double tiltMin, tiltMax;
    } cases[] = {{90, -90, std::nan("")}, {-90, std::nan(""), 90}};
    for (const auto& c : cases) {
        CameraGeometry g;
        g.fieldOfView = 60;
        g.yaw = 120;
        g.pitch = c.pitch;
        double yawMin, yawMax, tiltMin, tiltMax;
        EXPECT_TRUE(vdr::imageAngularExtent(g, size, yawMin, yawMax, tiltMin, tiltMax, vdr::AngularExtent{}))
            << "pitch " << c.pitch;
        EXPECT_EQ(yawMin, 0) << "pitch " << c.pitch;
        EXPECT_EQ(yawMax, 360) << "pitch " << c.pitch;
        if (!std::isnan(c.tiltMin)) {
            EXPECT_EQ(tiltMin, c.tiltMin);
        }
        if (!std::isnan(c.tiltMax)) {
            EXPECT_EQ(tiltMax, c.tiltMax);
        }
    }
}

TEST(ImageQueries, PanoramaExtentMergesRenderImages)
{
    std::vector<vdr::RenderImage> records(2);
    auto straight = inputImage(600, 400, 0, 0, 60);
    auto side = inputImage(600, 400, 90, 20, 60);
    vdr::AngularExtent out;
    vdr::panoramaExtent(records, out);
    EXPECT_EQ(out.yawMin, 360);
    EXPECT_EQ(out.yawMax, 0);

    records[0].inputImage = side.get();
    vdr::AngularExtent alone;
    EXPECT_FALSE(vdr::imageAngularExtent(side->geometry, *side->image, alone.yawMin, alone.yawMax, alone.tiltMin,
                                         alone.tiltMax, vdr::AngularExtent{}));
    vdr::panoramaExtent(std::span<const vdr::RenderImage>(records.data(), 1), out);
    EXPECT_EQ(out.yawMin, alone.yawMin);
    EXPECT_EQ(out.yawMax, alone.yawMax);
    EXPECT_EQ(out.tiltMin, alone.tiltMin);
    EXPECT_EQ(out.tiltMax, alone.tiltMax);
    EXPECT_LT(out.yawMin, 60);
    EXPECT_GT(out.yawMax, 120);

    // The straight-ahead image reaches across yaw 0: the range widens to the full turn.
    records[1].inputImage = straight.get();
    vdr::panoramaExtent(records, out);
    EXPECT_EQ(out.yawMin, 0);
    EXPECT_EQ(out.yawMax, 360);
    EXPECT_EQ(out.tiltMin, alone.tiltMin);
    EXPECT_GT(out.tiltMax, 19);
}

TEST(ImageQueries, PanoramaProjectionBlocks)
{
    tProjectionParams b;
    const double sphere[4] = {0, 360, -90, 90};
    vdr::initPanoramaProjection(b, 4000, 1000, sphere, vdr::projectionSpherical);
    EXPECT_DOUBLE_EQ(b.param1, -pi / 2);
    EXPECT_NEAR(b.param2, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(b.param4, 2 * pi);
    vdr::initPanoramaProjection(b, 4000, 2000, sphere, vdr::projectionSpherical);
    EXPECT_DOUBLE_EQ(b.param2, pi / 2);
    vdr::initPanoramaProjection(b, 4000, 1000, sphere, vdr::projectionCylindrical);
    EXPECT_DOUBLE_EQ(b.param2, pi / 2);

    // The planar placement and its inverse view block.
    const double plane[4] = {100, 300, 50, 150};
    tProjectionParams pano, view;
    vdr::initPanoramaProjection(pano, 1000, 500, plane, vdr::projectionPlanar);
    vdr::initViewProjection(view, 1000, 500, plane, vdr::projectionPlanar);
    EXPECT_EQ(view.width, 0);
    EXPECT_EQ(view.param3, 100);
    EXPECT_EQ(view.param4, 300);
    const double p[4] = {200, 100, 0, 1};
    double q[4], r[4];
    vdr::mat4MulVec4(pano.matrix.data(), q, p);
    EXPECT_DOUBLE_EQ(q[0], 500);
    EXPECT_DOUBLE_EQ(q[1], 250);
    vdr::mat4MulVec4(view.matrix.data(), r, q);
    EXPECT_DOUBLE_EQ(r[0], 200);
    EXPECT_DOUBLE_EQ(r[1], 100);
}

TEST(ImageQueries, MapPanoramaPointToImage)
{
    auto input = inputImage(300, 200, 0, 0, 60);
    const double ahead[3] = {0, 0, 1};
    const double behind[3] = {0, 0, -1};
    double x, y;
    EXPECT_FALSE(vdr::mapPanoramaPointToImage(nullptr, 2, ahead, x, y));
    EXPECT_TRUE(vdr::mapPanoramaPointToImage(input.get(), 2, ahead, x, y));
    EXPECT_NEAR(x, 149.5, 1e-9);
    EXPECT_NEAR(y, 99.5, 1e-9);
    EXPECT_FALSE(vdr::mapPanoramaPointToImage(input.get(), 2, behind, x, y));
    // Level 1 selects the work image, which is not loaded.
    EXPECT_FALSE(vdr::mapPanoramaPointToImage(input.get(), 1, ahead, x, y));

    // Tolerance lets a direction just outside the image count.
    const tbaseImageProperties size = sizeOf(300, 200);
    Mapper m;
    Mapper::setupProjection(m.backwardSource, false);
    input->geometry.mapperParametersInverse(m.backwardTarget, size, true);
    Mapper::setupProjection(m.backwardTarget, true);
    const double edge = 31 * deg;
    const double outside[3] = {std::sin(edge), 0, std::cos(edge)};
    EXPECT_FALSE(vdr::directionInImage(size, m, outside, 0));
    EXPECT_TRUE(vdr::directionInImage(size, m, outside, 2));
}

TEST(ImageQueries, ImageAtPointPrefersSelectedThenNearest)
{
    auto a = inputImage(300, 200, 0, 0, 60);
    auto b = inputImage(300, 200, 20, 0, 60);
    std::vector<vdr::InputImage*> images{a.get(), b.get()};
    vdr::ViewCamera camera;
    camera.set(15, 0, 0, 60);
    double ix, iy, dx, dy;
    // The view centre looks at yaw 15: nearer b's centre.
    EXPECT_EQ(camera.imageAtPoint(images, 2, 200, 150, ix, iy, dx, dy, 400, 300), 1);
    EXPECT_NEAR(dx, ix, 1e-9);
    camera.set(8, 0, 0, 60);
    EXPECT_EQ(camera.imageAtPoint(images, 2, 200, 150, ix, iy, dx, dy, 400, 300), 0);
    b->selected = true;
    EXPECT_EQ(camera.imageAtPoint(images, 2, 200, 150, ix, iy, dx, dy, 400, 300), 1);
    camera.set(200, 0, 0, 60);
    EXPECT_EQ(camera.imageAtPoint(images, 2, 200, 150, ix, iy, dx, dy, 400, 300), -1);
    EXPECT_EQ(ix, -1);
    EXPECT_EQ(iy, -1);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST(ImageQueries, DragRotationAngles)
{
    const tbaseImageProperties size = sizeOf(600, 400);
    const struct {
        double yaw, pitch, roll;      // current angles
        double turnYaw, turnPitch;    // the target turns the point by these
        double expectYaw, expectPitch;
    } cases[] = {
        {0, 0, 0, 30, 20, 30, 20},
        {0, 0, 0, -40, 10, 320, 10},
        {100, -20, 15, 100, -20, 100, -20},
        {250, 35, -5, 250, 35, 250, 35},
    };
    for (const auto& c : cases) {
        CameraGeometry g;
        g.yaw = c.yaw;
        g.pitch = c.pitch;
        g.roll = c.roll;
        for (const vdr::Vec4& point : {vdr::Vec4{0.1, -0.05, 1, 0}, vdr::Vec4{-0.3, 0.2, 1, 0}}) {
            // The target: the point through roll, then the turn.
            CameraGeometry rolled = g;
            rolled.yaw = 0;
            rolled.pitch = 0;
            vdr::Matrix4 r{};
            rolled.rotationMatrix(r, size, 0.0, true);
            double p[4], to[4];
            vdr::mat4MulVec4(r.data(), p, point.data());
            const Mat4 turn = vdr::mat4Mul(vdr::rotationY4(c.turnYaw * deg), vdr::rotationX4(c.turnPitch * deg));
            vdr::mat4MulVec4(turn.data(), to, p);
            vdr::Vec4 from = point;
            double yaw, pitch;
            vdr::dragRotationAnglesFor(g, size, from, to, yaw, pitch);
            EXPECT_NEAR(yaw, c.expectYaw, 1e-6) << "case " << c.yaw << "/" << c.turnYaw;
            EXPECT_NEAR(pitch, c.expectPitch, 1e-6) << "case " << c.yaw << "/" << c.turnYaw;
            EXPECT_EQ(g.yaw, c.yaw);
            EXPECT_EQ(g.pitch, c.pitch);
        }
    }
}

// Level 2 is the full image; a level whose version is not loaded gives no
// extent and leaves the drag at the current angles.
TEST(ImageQueries, InputImageMembersUseTheVersionOfTheirLevel)
{
    auto input = inputImage(600, 400, 0, 0, 60);
    double yawMin = -1, yawMax = -1, tiltMin = -1, tiltMax = -1;
    EXPECT_TRUE(input->angularExtent(2, yawMin, yawMax, tiltMin, tiltMax, vdr::AngularExtent{}));
    EXPECT_NEAR(yawMin, 330, 1e-9);
    EXPECT_NEAR(yawMax, 30, 1e-9);
    yawMin = yawMax = tiltMin = tiltMax = -1;
    EXPECT_FALSE(input->angularExtent(1, yawMin, yawMax, tiltMin, tiltMax, vdr::AngularExtent{}));
    EXPECT_EQ(yawMin, -1);
    EXPECT_EQ(tiltMax, -1);

    input->geometry.yaw = 15;
    input->geometry.pitch = 5;
    const tbaseImageProperties size = sizeOf(600, 400);
    const double to[3] = {0.3, 0.1, 0.9};
    vdr::Vec4 from{0.1, -0.05, 1, 0};
    vdr::Vec4 expectedFrom = from;
    double yaw = 0, pitch = 0, expectedYaw = 0, expectedPitch = 0;
    input->dragRotationAngles(2, from, to, yaw, pitch);
    vdr::dragRotationAnglesFor(input->geometry, size, expectedFrom, to, expectedYaw, expectedPitch);
    EXPECT_EQ(yaw, expectedYaw);
    EXPECT_EQ(pitch, expectedPitch);
    EXPECT_EQ(from, expectedFrom);

    input->dragRotationAngles(0, from, to, yaw, pitch);
    EXPECT_EQ(yaw, 15);
    EXPECT_EQ(pitch, 5);
}

} // namespace imagequeriestest
