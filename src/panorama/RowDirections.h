#pragma once

// The directions of a single row's cameras in the panorama, from which the
// row's tilt, the turns between its views and each view's roll are read.

#include <array>
#include <cmath>
#include <vector>

namespace vdr {

class InputImage;

namespace singlerow {

using Vector3 = std::array<double, 3>;

inline Vector3 minus(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// a scaled to length 1; 0 stays 0.
inline Vector3 unit(const Vector3& a)
{
    const double n = std::sqrt(dot(a, a));
    return n > 0.0 ? Vector3{a[0] / n, a[1] / n, a[2] / n} : Vector3{0.0, 0.0, 0.0};
}

// The panorama direction of the point (dx, dy) from the centre of the image
// (its full-size image, else its work image).
Vector3 directionOf(const InputImage& image, double dx, double dy);

// The optical axes of a row turned about one axis lie on a cone round it:
// consecutive chords turn about that axis. The sum of the cross products of
// each chord with the next, in the order of `axes` (unscaled; 0 with fewer
// than three axes, which have one chord at most).
Vector3 chordNormal(const std::vector<Vector3>& axes);

} // namespace singlerow
} // namespace vdr
