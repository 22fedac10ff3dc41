#pragma once

// Round trips of Laplacian pyramids: a level-0 pattern, the Gaussian levels
// reduced from it, a build and a collapse pass chosen by the caller, and the
// check that level 0 came back.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "BlendTestSupport.h"
#include "render/blend/LaplacePyramid.h"
#include "render/blend/PyramidOperations.h"

namespace korvane::test {

// A smooth pattern with an empty patch; colours in the level type's range
// (half and float from 1/64 up).
inline std::array<double, 4> roundTripPattern(uint32_t type, int32_t x, int32_t y)
{
    const bool empty = x >= 5 && x < 9 && y >= 3 && y < 6;
    const double s = 0.5 + 0.45 * std::sin(0.37 * x + 0.11 * y) * std::cos(0.23 * y);
    if (type == vdr::kPixelRgba15) {
        const double c = std::floor(s * 32767.0);
        return {c, std::floor(c * 0.7), std::floor(32767.0 - c), empty ? 65535.0 : 0.0};
    }
    const double c = 1.0 / 64.0 + 3.0 * s;
    return {c, c * 0.5 + 1.0 / 64.0, 3.1 - c, empty ? 0.0 : 1.0};
}

struct RoundTripLevels {
    KvRenderer::LaplacePyramid pyramid;
    std::vector<std::array<double, 4>> original;
    int32_t width = 0, height = 0;
};

// Allocates the pyramid, writes the pattern into level 0 and reduces every
// further level from the one before.
inline void buildGaussian(RoundTripLevels& r, uint32_t type, int32_t levels, int32_t w, int32_t h, bool wrap)
{
    r.width = w;
    r.height = h;
    r.pyramid.allocateLevels(levels, w, h, type, 0, -1, wrap, 2);
    fillLevel(*r.pyramid[0], [&](int32_t x, int32_t y) { return roundTripPattern(type, x, y); });
    r.original.clear();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            r.original.push_back(readPixel(*r.pyramid[0], x, y));
}

// Runs body(levels, type, wrap) for the three level types, wrapped and not,
// on a 4-level pyramid of 40 x 36 whose level 0 holds the pattern and whose
// Gaussian levels the body builds itself, under a budget of 16 blocks of
// 512 bytes so that level blocks go to swap and come back.
template <class Body>
void forEachRoundTrip(Body&& body)
{
    ScopedBlockLimit limit(512);
    for (uint32_t type : {uint32_t(vdr::kPixelRgba15), uint32_t(vdr::kPixelRgbaHalf), uint32_t(vdr::kPixelRgbaFloat)})
        for (const bool wrap : {false, true}) {
            RoundTripLevels r;
            buildGaussian(r, type, 4, 40, 36, wrap);
            evictEverything();
            ScopedBudget budget(vdr::usedMemoryBytes() + 16 * 512);
            body(r, type, wrap);
            bool swapped = false;
            for (uint32_t b = 0; b < r.pyramid[0]->getBlockCount(); ++b)
                swapped = swapped || r.pyramid[0]->isBlockOnDisk(b);
            EXPECT_TRUE(swapped) << "the budget must force level blocks out to swap";
        }
}

// Present pixels of level 0 whose colour differs from the pattern: a built
// Laplacian level must differ almost everywhere.
inline int32_t changedPixels(RoundTripLevels& r)
{
    int32_t changed = 0;
    for (int32_t y = 0; y < r.height; ++y)
        for (int32_t x = 0; x < r.width; ++x)
            if (readPixel(*r.pyramid[0], x, y)[1] != r.original[size_t(y) * size_t(r.width) + size_t(x)][1])
                ++changed;
    return changed;
}

inline vdr::trect wholeLevel(KvRenderer::StreamImage& image) { return {0, 0, image.getWidth(), image.getHeight()}; }

// Level 0 against the pattern: 16-bit exactly (times `scale16` for present
// pixels), half within 1 % and float within 1e-5 relative.
inline void expectRestored(RoundTripLevels& r, uint32_t type, double scale16, const char* what)
{
    int failures = 0;
    for (int32_t y = 0; y < r.height && failures < 5; ++y)
        for (int32_t x = 0; x < r.width && failures < 5; ++x) {
            const auto want = r.original[size_t(y) * size_t(r.width) + size_t(x)];
            const auto got = readPixel(*r.pyramid[0], x, y);
            const bool present = type == vdr::kPixelRgba15 ? want[3] < 65280 : want[3] > 0;
            for (int c = 0; c < 3; ++c) {
                bool ok;
                if (type == vdr::kPixelRgba15 && present && scale16 != 1.0)
                    // The output form holds full-range unsigned values.
                    ok = double(uint16_t(int16_t(got[size_t(c)]))) == want[size_t(c)] * scale16;
                else if (type == vdr::kPixelRgba15)
                    ok = got[size_t(c)] == want[size_t(c)];
                else {
                    const double tolerance = type == vdr::kPixelRgbaHalf ? 0.01 : 1e-5;
                    ok = std::abs(got[size_t(c)] - want[size_t(c)]) <= tolerance * std::abs(want[size_t(c)]);
                }
                if (!ok) {
                    ++failures;
                    ADD_FAILURE() << what << " type " << type << " at " << x << "," << y << " channel " << c
                                  << ": " << got[size_t(c)] << " instead of " << want[size_t(c)];
                }
            }
        }
}

} // namespace korvane::test
