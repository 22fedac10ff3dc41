#pragma once

// A grey texture on the sphere of directions for synthetic views: smooth
// 3-D value noise of four octaves over the unit direction vector, seamless
// and without the pole distortion of a map, so every view sees texture of the
// same scale. The detector finds blobs of a few to a few dozen pixels in it
// at about 11 pixels per degree.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "support/PinholeViews.h"

namespace korvane::test {

class SphereNoise {
public:
    explicit SphereNoise(uint32_t seed)
    {
        std::mt19937 random(seed);
        for (float& v : lattice_)
            v = std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
    }

    // Grey value 0..255 of the unit direction d.
    double operator()(const double* d) const
    {
        // Octaves from about 3 degrees down to a third of a degree: blobs of a
        // few pixels to a few dozen at the detection size.
        double v = 0.0, amplitude = 1.0;
        for (double frequency : {20.0, 41.0, 83.0, 167.0}) {
            v += amplitude * octave(d[0] * frequency, d[1] * frequency, d[2] * frequency);
            amplitude *= 0.62;
        }
        return std::clamp(128.0 + 95.0 * v, 0.0, 255.0);
    }

private:
    static constexpr int kSize = 64;

    float at(int64_t x, int64_t y, int64_t z) const
    {
        const auto wrap = [](int64_t v) { return static_cast<size_t>(((v % kSize) + kSize) % kSize); };
        return lattice_[(wrap(x) * kSize + wrap(y)) * kSize + wrap(z)];
    }

    double octave(double x, double y, double z) const
    {
        const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
        const int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy), iz = static_cast<int64_t>(fz);
        auto smooth = [](double t) { return t * t * (3.0 - 2.0 * t); };
        const double tx = smooth(x - fx), ty = smooth(y - fy), tz = smooth(z - fz);
        double c[2][2];
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                c[a][b] = at(ix + a, iy + b, iz) + tz * (at(ix + a, iy + b, iz + 1) - at(ix + a, iy + b, iz));
        const double c0 = c[0][0] + ty * (c[0][1] - c[0][0]);
        const double c1 = c[1][0] + ty * (c[1][1] - c[1][0]);
        return c0 + tx * (c1 - c0);
    }

    std::vector<float> lattice_ = std::vector<float>(kSize * kSize * kSize);
};

// Renders the view of the texture into width x height grey bytes, rows one
// after another.
inline void renderView(const SphereNoise& texture, const PinholeView& view, int32_t width, int32_t height,
                       uint8_t* out)
{
    double r[9];
    rotation(view, r);
    const double f = focalOf(view, width);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            double d[3];
            pixelRay(r, f, width, height, x, y, d);
            out[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(texture(d) + 0.5);
        }
}

} // namespace korvane::test
