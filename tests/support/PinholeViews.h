#pragma once

// Synthetic pinhole views for tests and benchmarks of the registration: a
// view's rotation is R = Ry(yaw) Rx(pitch) Rz(roll) (camera to panorama,
// angles in degrees), its focal length follows from the horizontal field of
// view, and its principal point is the image centre. Written independently of
// the camera model under test, so fits are checked against a separate truth.

#include <algorithm>
#include <cmath>

namespace korvane::test {

inline constexpr double pinholeDegree = 3.14159265358979323846 / 180.0;

struct PinholeView {
    double yaw, pitch, roll, fov;
};

inline void rotation(double yaw, double pitch, double roll, double* r)
{
    const double d = pinholeDegree;
    const double cy = std::cos(yaw * d), sy = std::sin(yaw * d);
    const double cp = std::cos(pitch * d), sp = std::sin(pitch * d);
    const double cr = std::cos(roll * d), sr = std::sin(roll * d);
    const double m[9] = {cr * cy + sr * sp * sy, -sr * cy + cr * sp * sy, sy * cp, sr * cp, cr * cp, -sp,
                         -cr * sy + sr * sp * cy, sr * sy + cr * sp * cy, cy * cp};
    std::copy(m, m + 9, r);
}

inline void rotation(const PinholeView& v, double* r)
{
    rotation(v.yaw, v.pitch, v.roll, r);
}

inline double focalOf(const PinholeView& v, double width)
{
    return width * 0.5 / std::tan(v.fov * 0.5 * pinholeDegree);
}

// Image point (full-size pixels) of the panorama direction d, or false when
// it lies behind the view or outside the width x height image.
inline bool project(const PinholeView& v, double width, double height, const double* d, double& px, double& py)
{
    double r[9];
    rotation(v, r);
    const double c[3] = {r[0] * d[0] + r[3] * d[1] + r[6] * d[2], r[1] * d[0] + r[4] * d[1] + r[7] * d[2],
                         r[2] * d[0] + r[5] * d[1] + r[8] * d[2]};
    if (c[2] <= 0.1)
        return false;
    const double f = focalOf(v, width);
    px = f * c[0] / c[2] + (width - 1.0) / 2.0;
    py = f * c[1] / c[2] + (height - 1.0) / 2.0;
    return px >= 0 && px <= width - 1 && py >= 0 && py <= height - 1;
}

// The unit panorama direction d of pixel (x, y) of a width x height view,
// given the view's rotation r and focal length f in pixels: the inverse of
// project.
inline void pixelRay(const double* r, double f, double width, double height, double x, double y, double* d)
{
    const double c[3] = {(x - (width - 1) * 0.5) / f, (y - (height - 1) * 0.5) / f, 1.0};
    for (int i = 0; i < 3; ++i)
        d[i] = r[3 * i] * c[0] + r[3 * i + 1] * c[1] + r[3 * i + 2] * c[2];
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i)
        d[i] /= n;
}

} // namespace korvane::test
