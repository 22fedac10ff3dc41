#pragma once

// Small 4 x 4 helpers for the projection code: row-major doubles applied to
// column vectors, translation in the last column.

#include <array>
#include <cmath>

namespace vdr {

using Mat4 = std::array<double, 16>;

inline void setIdentity4(double* m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

inline Mat4 identity4()
{
    Mat4 m;
    setIdentity4(m.data());
    return m;
}

// out = a x b; formed in a temporary, so out may alias a or b. Returns out.
inline double* mat4Mul(const double* a, double* out, const double* b)
{
    double t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[r * 4 + c] = a[r * 4 + 0] * b[0 * 4 + c] + a[r * 4 + 1] * b[1 * 4 + c] + a[r * 4 + 2] * b[2 * 4 + c] +
                           a[r * 4 + 3] * b[3 * 4 + c];
    for (int i = 0; i < 16; ++i)
        out[i] = t[i];
    return out;
}

inline Mat4 mat4Mul(const Mat4& a, const Mat4& b)
{
    Mat4 out;
    mat4Mul(a.data(), out.data(), b.data());
    return out;
}

// out = m x v; out may alias v.
inline void mat4MulVec4(const double* m, double* out, const double* v)
{
    const double x = v[0], y = v[1], z = v[2], w = v[3];
    for (int r = 0; r < 4; ++r)
        out[r] = m[r * 4 + 0] * x + m[r * 4 + 1] * y + m[r * 4 + 2] * z + m[r * 4 + 3] * w;
}

// Scales a 3-vector to unit length unless it is not longer than 1e-7;
// returns the new x.
inline double normalize3(double* v)
{
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 1e-7) {
        v[0] /= len;
        v[1] /= len;
        v[2] /= len;
    }
    return v[0];
}

inline Mat4 rotationX4(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
}

inline Mat4 rotationY4(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
}

inline Mat4 rotationZ4(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

inline Mat4 translation4(double x, double y, double z)
{
    return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

inline Mat4 scale4(double x, double y, double z)
{
    return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
}

} // namespace vdr
