#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/Mapper.h"
#include "render/ViewGeometry.h"
#include "render/ViewPointQueries.h"

using vdr::Mat4;
using vdr::MappedPoint;
using vdr::Vec4;

namespace {

constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180.0;

void expectIdentity(const Mat4& m, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], (i % 5 == 0) ? 1.0 : 0.0, 1e-12) << what << " element " << i;
}

Mat4 yprRotation(double yawDeg, double pitchDeg, double rollDeg)
{
    return vdr::mat4Mul(vdr::mat4Mul(vdr::rotationY4(yawDeg * deg), vdr::rotationX4(pitchDeg * deg)),
                        vdr::rotationZ4(rollDeg * deg));
}

} // namespace

TEST(ViewGeometry, ViewAnglesSetFoldsAndLimits)
{
    const struct {
        double yaw, pitch, fov;
        double yawOut, pitchOut, fovOut;
    } cases[] = {
        {-30, 0, 90, 330, 0, 90}, {360, 0, 90, 360, 0, 90},  {0, 0, 90, 0, 0, 90},    {725, 0, 90, 5, 0, 90},
        {10, 95, 90, 10, 90, 90}, {10, -95, 90, 10, -90, 90}, {10, 0, 0.5, 10, 0, 1}, {10, 0, 170, 10, 0, 160},
    };
    for (const auto& c : cases) {
        vdr::ViewAngles v;
        v.set(c.yaw, c.pitch, 7.5, c.fov);
        EXPECT_DOUBLE_EQ(v.yaw, c.yawOut) << "yaw " << c.yaw;
        EXPECT_DOUBLE_EQ(v.pitch, c.pitchOut) << "pitch " << c.pitch;
        EXPECT_DOUBLE_EQ(v.fov, c.fovOut) << "fov " << c.fov;
        EXPECT_DOUBLE_EQ(v.roll, 7.5);
    }
    const vdr::ViewCamera viewer = vdr::makeViewerCamera();
    EXPECT_EQ(viewer.fovMin, 2.0);
    EXPECT_EQ(viewer.fovMax, 165.0);
    EXPECT_EQ(viewer.yaw, 180.0);
    EXPECT_EQ(viewer.fov, 115.0);
}

TEST(ViewGeometry, TransformPairsAreInverses)
{
    const double pos[3] = {1.5, -2.0, 0.25};
    for (double yaw : {0.0, 0.7, -2.1})
        for (double pitch : {0.0, 0.3, -1.2})
            for (double roll : {0.0, 0.5}) {
                expectIdentity(vdr::mat4Mul(vdr::viewTransform(pos, yaw, pitch, roll),
                                            vdr::inverseViewTransform(pos, yaw, pitch, roll)),
                               "view");
                expectIdentity(vdr::mat4Mul(vdr::orientationTransform(pos, yaw, pitch, roll),
                                            vdr::imageViewTransform(pos, yaw, pitch, roll)),
                               "orientation");
            }
}

TEST(ViewGeometry, NormalizeAnglesKeepsRotation)
{
    const struct {
        double yaw, pitch, roll;
    } cases[] = {{10, 100, 0}, {10, -100, 20}, {-30, 250, 400}, {720, -90, 0}, {0, 540, 0}};
    for (const auto& c : cases) {
        double yaw = c.yaw, pitch = c.pitch, roll = c.roll;
        vdr::normalizeAnglesDeg(yaw, pitch, roll);
        EXPECT_GE(pitch, -90.0);
        EXPECT_LE(pitch, 90.0);
        EXPECT_GE(yaw, 0.0);
        EXPECT_LT(yaw, 360.0);
        EXPECT_GE(roll, 0.0);
        EXPECT_LT(roll, 360.0);
        const Mat4 a = yprRotation(c.yaw, c.pitch, c.roll), b = yprRotation(yaw, pitch, roll);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(a[i], b[i], 1e-12) << c.yaw << "," << c.pitch << "," << c.roll;
        double yr = c.yaw * deg, pr = c.pitch * deg, rr = c.roll * deg;
        vdr::normalizeAnglesRad(yr, pr, rr);
        EXPECT_NEAR(yr, yaw * deg, 1e-9);
        EXPECT_NEAR(pr, pitch * deg, 1e-9);
        EXPECT_NEAR(rr, roll * deg, 1e-9);
    }
    double yaw = 10, pitch = 100, roll = 0;
    vdr::normalizeAnglesDeg(yaw, pitch, roll);
    EXPECT_DOUBLE_EQ(yaw, 190);
    EXPECT_DOUBLE_EQ(pitch, 80);
    EXPECT_DOUBLE_EQ(roll, 180);

    // Values that cannot be folded are left alone instead of looping forever.
    double y2 = 10, p2 = INFINITY, r2 = 0;
    vdr::normalizeAnglesDeg(y2, p2, r2);
    EXPECT_EQ(y2, 10);
    EXPECT_TRUE(std::isinf(p2));
    double y3 = 1e300, p3 = 0, r3 = 0;
    vdr::normalizeAnglesDeg(y3, p3, r3);
    EXPECT_GE(y3, 0.0);
    EXPECT_LT(y3, 360.0);
}

TEST(ViewGeometry, PerspectiveMatrixDepthRange)
{
    const Mat4 p = vdr::perspectiveMatrix(90 * deg, 0.75);
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    EXPECT_NEAR(p[5], 1.0 / 0.75, 1e-12);
    for (const auto& [z, depth] : {std::pair{1.0, -1.0}, std::pair{1e7, 1.0}}) {
        const double v[4] = {0, 0, z, 1};
        double o[4];
        vdr::mat4MulVec4(p.data(), o, v);
        EXPECT_NEAR(o[2] / o[3], depth, 1e-9) << "z " << z;
    }
}

TEST(ViewGeometry, AxisAngleRotation)
{
    double axis[3] = {0, 0, 2};
    const Mat4 m = vdr::axisAngleRotation(axis, 90 * deg);
    EXPECT_NEAR(axis[2], 1.0, 1e-15);
    // Turns by -angle about the axis.
    const Mat4 expected = vdr::rotationZ4(-90 * deg);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-12) << i;
    double tiny[3] = {1e-8, 0, 0};
    const Mat4 id = vdr::axisAngleRotation(tiny, 1.0);
    expectIdentity(id, "short axis");
}

TEST(ViewGeometry, ProjectToPixel)
{
    vdr::ViewCamera c;
    c.width = 200;
    c.height = 100;
    Vec4 p{0.5, -0.5, 2, 2};
    c.projectToPixel(p);
    EXPECT_DOUBLE_EQ(p[0], 125);
    EXPECT_DOUBLE_EQ(p[1], 37.5);
    EXPECT_DOUBLE_EQ(p[2], 1);
    EXPECT_DOUBLE_EQ(p[3], 1);
    Vec4 q{1, 2, 3, 0};
    c.projectToPixel(q);
    EXPECT_EQ(q, (Vec4{-1, -1, -1, -1}));
}

TEST(ViewGeometry, ClipSegmentToViewport)
{
    const struct {
        vdr::ViewPoint2 p, q;
        bool result;
        vdr::ViewPoint2 pOut, qOut;
    } cases[] = {
        {{-10, 5}, {10, 5}, true, {0, 5}, {10, 5}},
        {{-10, -10}, {50, 50}, true, {0, 0}, {50, 50}},
        {{50, 120}, {50, 50}, true, {50, 99}, {50, 50}},
        {{-10, 5}, {-1, 50}, false, {-10, 5}, {-1, 50}},
        {{10, 5}, {10.005, 5}, false, {10, 5}, {10.005, 5}},
        {{150, 5}, {50, 5}, true, {99, 5}, {50, 5}},
    };
    for (const auto& c : cases) {
        vdr::ViewPoint2 p = c.p, q = c.q;
        EXPECT_EQ(vdr::clipSegmentToViewport(p, q, 100, 100), c.result) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(p.x, c.pOut.x, 1e-9) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(p.y, c.pOut.y, 1e-9) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(q.x, c.qOut.x, 1e-9) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(q.y, c.qOut.y, 1e-9) << c.p.x << "," << c.p.y;
    }
}

TEST(ViewGeometry, ClipSegmentDepth)
{
    Vec4 p{0, 0, 0.5, 0.5}, q{1, 1, 0.5, 0.5};
    EXPECT_FALSE(vdr::clipSegmentDepth(p, q));
    EXPECT_EQ(p[2], 0.5);

    p = {0, 0, 0.5, 0.5};
    q = {3, 6, 2, 2};
    EXPECT_TRUE(vdr::clipSegmentDepth(p, q));
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    EXPECT_NEAR(p[1], 2.0, 1e-12);
    EXPECT_EQ(p[2], 1.0);
    EXPECT_EQ(p[3], 1.0);
    EXPECT_EQ(q[2], 2.0);

    p = {0, 0, 5, 5};
    q = {2, 0, 2e7, 2e7};
    EXPECT_TRUE(vdr::clipSegmentDepth(p, q));
    EXPECT_EQ(q[2], 1e7);
    EXPECT_EQ(q[3], 1e7);
    EXPECT_NEAR(q[0], 2 * (1e7 - 5) / (2e7 - 5), 1e-9);

    p = {0, 0, 2e7, 1};
    q = {0, 0, 3e7, 1};
    EXPECT_FALSE(vdr::clipSegmentDepth(p, q));
}

TEST(ViewGeometry, ViewBlocksMapPixelsToDirectionsAndBack)
{
    vdr::ViewCamera camera;
    camera.width = 640;
    camera.height = 480;
    camera.set(40, 15, 5, 80);
    KvRenderer::Mapper m;
    camera.panoramaProjectionParams(m.backwardSource, 640, 480);
    KvRenderer::Mapper::setupProjection(m.backwardSource, false);
    camera.viewProjectionParams(m.forwardTarget, 640, 480, false);
    KvRenderer::Mapper::setupProjection(m.forwardTarget, false);
    // The viewport's centre (w / 2, h / 2) looks along the camera's direction.
    const Vec4 c = camera.viewPointToPanorama(320, 240);
    const Mat4 r = vdr::mat4Mul(vdr::mat4Mul(vdr::rotationZ4(5 * deg), vdr::rotationY4(40 * deg)),
                                vdr::rotationX4(15 * deg));
    EXPECT_NEAR(c[0], r[2], 1e-9);
    EXPECT_NEAR(c[1], r[6], 1e-9);
    EXPECT_NEAR(c[2], r[10], 1e-9);
    EXPECT_EQ(c[3], 0.0);
    // A view pixel, through the panorama block to a direction and through the
    // view block back to the pixel (the projection maps pixel centres to
    // (pixel + 0.5) x (size - 1) / size).
    for (double x : {0.0, 100.0, 500.0})
        for (double y : {0.0, 300.0}) {
            MappedPoint p{x, y, 0};
            ASSERT_TRUE(m.mapBackward(p));
            p.radius *= 100;
            p.x *= 100;
            p.y *= 100;
            ASSERT_TRUE(m.mapForward(p));
            EXPECT_NEAR(p.x, (2 * x / 640) * 319.5, 1e-6) << x << "," << y;
            EXPECT_NEAR(p.y, (2 * y / 480) * 239.5, 1e-6) << x << "," << y;
        }
}

TEST(ViewGeometry, ShiftCorrectionFadesOut)
{
    const struct {
        double pitch, angle;
    } cases[] = {{0, 0}, {30, -30 * deg}, {-45, 45 * deg}, {55, -55 * deg * 0.5}, {60, 0}, {70, 0}};
    for (const auto& c : cases) {
        vdr::ViewCamera camera;
        camera.set(0, c.pitch, 0, 90);
        EXPECT_NEAR(camera.shiftCorrectionAngle(), c.angle, 1e-12) << "pitch " << c.pitch;
    }
    // The shifted view keeps the viewed direction at the centre of the view.
    vdr::ViewCamera camera;
    camera.set(30, 20, 0, 90);
    KvRenderer::Mapper m;
    camera.shiftPanoramaProjectionParams(m.backwardSource, 400, 300);
    KvRenderer::Mapper::setupProjection(m.backwardSource, false);
    EXPECT_EQ(m.backwardSource.kind, vdr::projectionRectilinearAlt);
    MappedPoint p{200, 150, 0};
    ASSERT_TRUE(m.mapBackward(p));
    double yaw, tilt;
    const double d[3] = {p.x, p.y, p.radius};
    vdr::directionToAngles(d, yaw, tilt);
    EXPECT_NEAR(yaw, 30 * deg, 1e-9);
    EXPECT_NEAR(-tilt, 20 * deg, 1e-9);
}

TEST(ViewPointQueries, DirectionToYawPitch)
{
    const struct {
        double d[3];
        double yaw, pitch;
    } cases[] = {{{0, 0, 1}, 0, 0},           {{0, -1, 0}, pi / 2, -pi / 2}, {{0, 1, 0}, pi / 2, pi / 2},
                 {{-1, 0, 0}, -pi / 2, 0},    {{1, 0, 0}, pi / 2, 0},        {{0, 0, -1}, -pi, 0},
                 {{1, -1, 1}, pi / 4, -std::atan(1 / std::sqrt(2.0))}};
    for (const auto& c : cases) {
        double yaw, pitch;
        vdr::directionToYawPitch(c.d, yaw, pitch);
        EXPECT_NEAR(yaw, c.yaw, 1e-12) << c.d[0] << "," << c.d[1] << "," << c.d[2];
        EXPECT_NEAR(pitch, c.pitch, 1e-12) << c.d[0] << "," << c.d[1] << "," << c.d[2];
    }
}

TEST(ViewPointQueries, FitSphericalAspect)
{
    double y0 = 0, y1 = 360, p0 = -45, p1 = 45;
    vdr::fitSphericalAspect(2000, 1000, y0, y1, p0, p1, vdr::projectionSpherical);
    EXPECT_EQ(p1, p0 + 180);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(y1, 360);
    EXPECT_EQ(p0, -45);
    double a = 0, b = 360, c = -45, d = 45;
    vdr::fitSphericalAspect(2000, 1000, a, b, c, d, vdr::projectionCylindrical);
    EXPECT_EQ(d, 45);
}

TEST(ViewPointQueries, PickSinCosAnglesPrefersUnitPairs)
{
    double first, second;
    // Errors: (s1, c2) 0.5, (s2, c1) 0, (s1, c1) 0.75, (s2, c2) 0.25.
    vdr::pickSinCosAngles(0.5, 1.0, 0.0, 0.5, first, second);
    EXPECT_DOUBLE_EQ(first, std::atan2(1.0, 0.0));
    EXPECT_DOUBLE_EQ(second, std::atan2(1.0, 0.5));
    // A tie keeps the listed order: (s1, c2) before (s2, c1).
    vdr::pickSinCosAngles(1.0, 0.0, 1.0, 0.0, first, second);
    EXPECT_DOUBLE_EQ(first, std::atan2(1.0, 0.0));
    EXPECT_DOUBLE_EQ(second, std::atan2(0.0, 1.0));
}
