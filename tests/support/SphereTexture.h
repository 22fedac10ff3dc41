#pragma once

// A smooth random texture on the sphere of directions for synthetic views:
// interfering plane waves over the unit direction vector, seamless and
// without the pole distortion of a map. The waves are about 20 pixels long
// at a focal length of 350 pixels.

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace korvane::test {

struct SphereTexture {
    using Vec3 = std::array<double, 3>;

    std::vector<Vec3> frequencies;
    std::vector<double> phases;

    explicit SphereTexture(unsigned seed)
    {
        std::mt19937 random(seed);
        std::normal_distribution<double> axis(0, 1);
        std::uniform_real_distribution<double> length(70, 160), phase(0, 6.283);
        for (int k = 0; k < 14; ++k) {
            Vec3 w{axis(random), axis(random), axis(random)};
            const double n = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
            const double l = length(random);
            frequencies.push_back({w[0] / n * l, w[1] / n * l, w[2] / n * l});
            phases.push_back(phase(random));
        }
    }

    // Grey value 0..255 of the unit direction d.
    double operator()(const double* d) const
    {
        double v = 128.0;
        for (size_t k = 0; k < frequencies.size(); ++k)
            v += 22.0 * std::sin(frequencies[k][0] * d[0] + frequencies[k][1] * d[1] + frequencies[k][2] * d[2] +
                                 phases[k]);
        return std::clamp(v, 0.0, 255.0);
    }
    double operator()(const Vec3& d) const { return (*this)(d.data()); }
};

} // namespace korvane::test
