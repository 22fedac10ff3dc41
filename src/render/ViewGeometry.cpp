#include "render/ViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vdr {

namespace {

using std::numbers::pi;
constexpr double kDegree = pi / 180.0;

Mat4 translationOf(const double* pos, double sign)
{
    return translation4(sign * pos[0], sign * pos[1], sign * pos[2]);
}

template <typename Half, typename Full>
void foldAngles(double& yaw, double& pitch, double& roll, Half half, Full full)
{
    // A value that is not finite cannot be folded; fmod keeps the stepping
    // loops below to a step or two for any finite value.
    if (!std::isfinite(yaw) || !std::isfinite(pitch) || !std::isfinite(roll))
        return;
    yaw = std::fmod(yaw, full);
    pitch = std::fmod(pitch, full);
    roll = std::fmod(roll, full);
    const double quarter = half / 2.0;
    while (pitch < -half)
        pitch += full;
    while (pitch >= half)
        pitch -= full;
    if (pitch < -quarter) {
        yaw -= half;
        roll += half;
        pitch = -half - pitch;
    }
    if (pitch > quarter) {
        yaw -= half;
        roll += half;
        pitch = half - pitch;
    }
    while (yaw < 0.0)
        yaw += full;
    while (yaw >= full)
        yaw -= full;
    while (roll < 0.0)
        roll += full;
    while (roll >= full)
        roll -= full;
}

} // namespace

void ViewAngles::set(double yawIn, double pitchIn, double rollIn, double fovIn)
{
    // Bounded loops: a wild value (or NaN) must not spin forever.
    if (std::isfinite(yawIn)) {
        yawIn = std::fmod(yawIn, 360.0 * 1e6);
        while (yawIn < 0.0)
            yawIn += 360.0;
        while (yawIn > 360.0)
            yawIn -= 360.0;
    }
    yaw = yawIn;
    pitch = std::clamp(pitchIn, -90.0, 90.0);
    roll = rollIn;
    if (fovIn > fovMax)
        fovIn = fovMax;
    if (fovIn < fovMin)
        fovIn = fovMin;
    fov = fovIn;
}

ViewCamera makeViewerCamera()
{
    ViewCamera camera;
    camera.fovMin = 2.0;
    camera.fovMax = 165.0;
    camera.set(180.0, 0.0, 0.0, 115.0);
    return camera;
}

Mat4 viewTransform(const double* pos, double yaw, double pitch, double roll)
{
    Mat4 m = mat4Mul(rotationX4(-pitch), rotationY4(-yaw));
    m = mat4Mul(m, rotationZ4(-roll));
    return mat4Mul(m, translationOf(pos, -1.0));
}

Mat4 inverseViewTransform(const double* pos, double yaw, double pitch, double roll)
{
    Mat4 m = mat4Mul(translationOf(pos, 1.0), rotationZ4(roll));
    m = mat4Mul(m, rotationY4(yaw));
    return mat4Mul(m, rotationX4(pitch));
}

Mat4 orientationTransform(const double* pos, double yaw, double pitch, double roll)
{
    Mat4 m = mat4Mul(rotationY4(yaw), rotationX4(pitch));
    m = mat4Mul(m, rotationZ4(roll));
    return mat4Mul(m, translationOf(pos, 1.0));
}

Mat4 imageViewTransform(const double* pos, double yaw, double pitch, double roll)
{
    Mat4 m = mat4Mul(translationOf(pos, -1.0), rotationZ4(-roll));
    m = mat4Mul(m, rotationX4(-pitch));
    return mat4Mul(m, rotationY4(-yaw));
}

Mat4 axisAngleRotation(double* axis, double angle)
{
    normalize3(axis);
    Mat4 m = identity4();
    const double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (!(len >= 0.1))
        return m;
    const double x = axis[0], y = axis[1], z = axis[2];
    const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
    m[0] = c + x * x * k;
    m[1] = x * y * k + z * s;
    m[2] = x * z * k - y * s;
    m[4] = x * y * k - z * s;
    m[5] = c + y * y * k;
    m[6] = y * z * k + x * s;
    m[8] = x * z * k + y * s;
    m[9] = y * z * k - x * s;
    m[10] = c + z * z * k;
    return m;
}

Mat4 perspectiveMatrix(double fov, double aspect)
{
    const double t = std::tan(fov / 2.0);
    // (f + n) / (f - n) and -2 f n / (f - n) for n = 1, f = 1e7.
    return {1.0 / t, 0, 0, 0, 0, 1.0 / (t * aspect), 0, 0, 0, 0, 1.0000002000000199, -2.00000020000002,
            0, 0, 1, 0};
}

void normalizeAnglesDeg(double& yaw, double& pitch, double& roll)
{
    foldAngles(yaw, pitch, roll, 180.0, 360.0);
}

void normalizeAnglesRad(double& yaw, double& pitch, double& roll)
{
    foldAngles(yaw, pitch, roll, pi, 2.0 * pi);
}

void ViewCamera::projectToPixel(Vec4& p) const
{
    if (p[3] == 0.0) {
        p = {-1.0, -1.0, -1.0, -1.0};
        return;
    }
    p[2] = p[2] / p[3];
    p[0] = (p[0] / p[3] + 1.0) * width / 2.0;
    p[1] = (p[1] / p[3] + 1.0) * height / 2.0;
    p[3] = 1.0;
}

bool clipSegmentDepth(Vec4& p, Vec4& q)
{
    const double n = viewNearPlane, f = viewFarPlane;
    if ((p[2] <= n && q[2] <= n) || (p[2] >= f && q[2] >= f))
        return false;
    auto cut = [](Vec4& a, Vec4& b, double plane, bool replaceBelow) {
        const bool aOut = replaceBelow ? a[2] < plane : a[2] > plane;
        const bool bOut = replaceBelow ? b[2] < plane : b[2] > plane;
        const bool aIn = replaceBelow ? a[2] > plane : a[2] < plane;
        const bool bIn = replaceBelow ? b[2] > plane : b[2] < plane;
        if (!((aOut && bIn) || (bOut && aIn)))
            return;
        const double dz = b[2] - a[2];
        const double s = std::fabs(dz) <= 1e-6 ? 1e7 : (plane - a[2]) / dz;
        const double x = a[0] + (b[0] - a[0]) * s;
        const double y = a[1] + (b[1] - a[1]) * s;
        Vec4& out = aOut ? a : b;
        out = {x, y, plane, plane};
    };
    cut(p, q, n, true);
    cut(p, q, f, false);
    return true;
}

bool clipSegmentToViewport(ViewPoint2& p, ViewPoint2& q, int32_t widthIn, int32_t heightIn)
{
    const double W = widthIn, H = heightIn;
    const double xmax = W - 1.0, ymax = H - 1.0;
    auto rejected = [&]() {
        return (p.x < 0.0 && q.x < 0.0) || (p.y < 0.0 && q.y < 0.0) || (p.x >= W && q.x >= W) ||
               (p.y >= H && q.y >= H);
    };
    if (rejected())
        return false;
    const double dx = q.x - p.x;
    const double m = std::fabs(dx) <= 1e-5 ? H * 1000.0 : (q.y - p.y) / dx;
    for (ViewPoint2* e : {&p, &q}) {
        if (e->x < 0.0) {
            e->y -= e->x * m;
            e->x = 0.0;
        } else if (e->x >= W) {
            e->y -= (e->x - xmax) * m;
            e->x = xmax;
        }
    }
    if (rejected())
        return false;
    const double dy = q.y - p.y;
    const double k = std::fabs(dy) <= 1e-5 ? W * 1000.0 : (q.x - p.x) / dy;
    for (ViewPoint2* e : {&p, &q}) {
        if (e->y < 0.0) {
            e->x -= e->y * k;
            e->y = 0.0;
        } else if (e->y >= H) {
            e->x -= (e->y - ymax) * k;
            e->y = ymax;
        }
    }
    for (ViewPoint2* e : {&p, &q}) {
        if (e->x < 0.0)
            e->x = 0.0;
        else if (e->x >= W)
            e->x = xmax;
    }
    const double lx = q.x - p.x, ly = q.y - p.y;
    return std::sqrt(lx * lx + ly * ly) >= 0.01;
}

double ViewCamera::shiftCorrectionAngle() const
{
    const double p = std::fabs(pitch);
    if (p > 60.0)
        return 0.0;
    double a = -pitch * kDegree;
    if (p > 50.0)
        a *= (60.0 - p) * 0.1;
    return a;
}

tProjectionParams& ViewCamera::viewProjectionParams(tProjectionParams& block, int32_t w, int32_t h,
                                                    bool unrotated) const
{
    const double f0 = fov * kDegree;
    const double t = std::tan(f0 / 2.0);
    const double zero[3] = {0, 0, 0};
    const Mat4 P = perspectiveMatrix(f0, double(h) / double(w));
    const Mat4 m = unrotated ? P : mat4Mul(P, viewTransform(zero, yaw * kDegree, pitch * kDegree, roll * kDegree));
    return block.init(projectionRectilinear, w, h, 0.5 * w / t, viewNearPlane, viewFarPlane, m.data(), nullptr,
                      nullptr, 0.0, 0.0, 0.0, nullptr);
}

tProjectionParams& perspectiveViewParams(tProjectionParams& block, int32_t w, int32_t h, const ViewAngles& view)
{
    const double f0 = view.fov * kDegree;
    const double t = std::tan(f0 / 2.0);
    const Mat4 P = perspectiveMatrix(f0, double(h) / double(w));
    return block.init(projectionRectilinear, w, h, 0.5 * w / t, viewNearPlane, viewFarPlane, P.data(), nullptr,
                      nullptr, 0.0, 0.0, 0.0, nullptr);
}

tProjectionParams& ViewCamera::panoramaProjectionParams(tProjectionParams& block, int32_t w, int32_t h) const
{
    const double t = std::tan(fov * kDegree / 2.0);
    const double zero[3] = {0, 0, 0};
    const Mat4 R = inverseViewTransform(zero, yaw * kDegree, pitch * kDegree, roll * kDegree);
    return block.init(projectionRectilinear, w, h, 0.5 * w / t, 0.0, 0.0, R.data(), nullptr, nullptr, 1.0 / t,
                      (1.0 / t) * double(w) / double(h), 0.0, nullptr);
}

tProjectionParams& ViewCamera::shiftViewProjectionParams(tProjectionParams& block, int32_t w, int32_t h) const
{
    const double f0 = fov * kDegree;
    const double t = std::tan(f0 / 2.0);
    const double a = shiftCorrectionAngle();
    const double aspect = double(h) / double(w);
    const Mat4 S = translation4(0.0, -std::tan(a) / (t * aspect), 0.0);
    const Mat4 m = mat4Mul(mat4Mul(S, perspectiveMatrix(f0, aspect)), rotationX4(-a));
    return block.init(projectionRectilinearAlt, w, h, 0.5 * w / t, viewNearPlane, viewFarPlane, m.data(), nullptr,
                      nullptr, 0.0, 0.0, 0.0, nullptr);
}

tProjectionParams& ViewCamera::shiftPanoramaProjectionParams(tProjectionParams& block, int32_t w, int32_t h) const
{
    const double t = std::tan(fov * kDegree / 2.0);
    const double a = shiftCorrectionAngle();
    const double c2 = std::cos(a) * std::cos(a);
    const double zero[3] = {0, 0, 0};
    const Mat4 R = inverseViewTransform(zero, yaw * kDegree, pitch * kDegree, roll * kDegree);
    const Mat4 m = mat4Mul(mat4Mul(R, translation4(0.0, std::sin(a), 0.0)), rotationX4(a));
    return block.init(projectionRectilinearAlt, w, h, 0.5 * w / t * c2, 0.0, 0.0, m.data(), nullptr, nullptr,
                      1.0 / (t * c2), (double(w) / double(h)) / (t * c2), 0.0, nullptr);
}

} // namespace vdr
