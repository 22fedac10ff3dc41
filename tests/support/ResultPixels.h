#pragma once

// A rendered result read back for comparison with its scene: B, G, R in
// 8-bit levels (a 16-bit result divided by 257) and which pixels it covers
// (any colour above black: the renders of the tests fill the rest black).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/StreamImage.h"
#include "render/blend/LevelAccess.h"

namespace korvane::test {

struct ResultPixels {
    int32_t w = 0, h = 0;
    std::vector<float> bgr; // w * h * 3
    std::vector<uint8_t> covered;
    const float* at(int32_t x, int32_t y) const { return &bgr[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
};

inline ResultPixels readResultPixels(vdr::StreamImage& image)
{
    ResultPixels p;
    p.w = image.getWidth();
    p.h = image.getHeight();
    p.bgr.resize(size_t(p.w) * size_t(p.h) * 3);
    p.covered.resize(size_t(p.w) * size_t(p.h));
    const bool sixteen = image.bytesPerPixel == 8;
    for (int32_t y = 0; y < p.h; ++y) {
        KvRenderer::LockedRow row(&image, y, true);
        for (int32_t x = 0; x < p.w; ++x) {
            const size_t i = size_t(y) * size_t(p.w) + size_t(x);
            float sum = 0.0f;
            for (int c = 0; c < 3; ++c) {
                const float v = sixteen ? float(reinterpret_cast<const uint16_t*>(row.get())[4 * x + c]) / 257.0f
                                        : float(row.get()[4 * x + c]);
                p.bgr[i * 3 + size_t(c)] = v;
                sum += v;
            }
            p.covered[i] = sum > 0.0f;
        }
    }
    return p;
}

} // namespace korvane::test
