#pragma once

// The least-squares rotation between two sets of rays and the angle between
// two rotations, for checks of fitted orientations against the truth.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <tnt/tnt_array2d.h>

#include <jama/jama_svd.h>

namespace korvane::test {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<std::array<double, 3>, 3>;

// The rotation R with b ~ R a over the pairs (least squares on unit rays).
inline Mat3 fitRotation(const std::vector<Vec3>& a, const std::vector<Vec3>& b)
{
    TNT::Array2D<double> h(3, 3, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                h[r][c] += a[i][r] * b[i][c];
    JAMA::SVD<double> svd(h);
    TNT::Array2D<double> u, v;
    svd.getU(u);
    svd.getV(v);
    Mat3 r{};
    double det = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const double s = pass == 0 ? 1.0 : (det < 0 ? -1.0 : 1.0);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r[i][j] = v[i][0] * u[j][0] + v[i][1] * u[j][1] + s * v[i][2] * u[j][2];
        det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
              r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    }
    return r;
}

inline double angleBetweenDegrees(const Mat3& a, const Mat3& b)
{
    double trace = 0;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            trace += a[k][i] * b[k][i];
    return std::acos(std::clamp((trace - 1) / 2, -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
}

} // namespace korvane::test
