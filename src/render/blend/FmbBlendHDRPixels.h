#pragma once

// Pixel steps of the exposure-fusion and HDR level kernels: the contrast
// weight a Laplacian pixel adds to its layer's weight, and the companding of
// an empty level pixel, whose colour then stays in the blend domain like the
// differences around it.

#include <cmath>
#include <cstdint>

#include "render/blend/BlendPixels.h"

namespace vdr {

// Detail magnitude as the fusion weights it: a third of the summed absolute
// colour, at most 1, times `factor`.
inline float contrastOf(float a, float b, float c, float factor)
{
    const float m = 0.3333f * (std::fabs(a) + std::fabs(b) + std::fabs(c));
    return (m < 1.0f ? m : 1.0f) * factor;
}

inline void addContrastWeight16(const uint8_t* pixel, float* weight, float factor)
{
    if (load16(pixel, 3) > 65279)
        return;
    constexpr float s = 1.0f / 32767.0f;
    *weight += contrastOf(float(int16_t(load16(pixel, 0))) * s, float(int16_t(load16(pixel, 1))) * s,
                          float(int16_t(load16(pixel, 2))) * s, factor);
}

inline void addContrastWeightHalf(const uint8_t* pixel, float* weight, float factor)
{
    if (!halfOpacityPresent(load16(pixel, 3)))
        return;
    half h[4];
    std::memcpy(h, pixel, 8);
    float v[4];
    halfRgbaToFloat(h, v);
    *weight += contrastOf(v[0], v[1], v[2], factor);
}

inline void addContrastWeightFloat(const uint8_t* pixel, float* weight, float factor)
{
    if (!(loadFloat(pixel, 3) > 0.0f))
        return;
    *weight += contrastOf(loadFloat(pixel, 0), loadFloat(pixel, 1), loadFloat(pixel, 2), factor);
}

// The colour of an empty pixel into the blend domain (truncated for the
// integer and half types); the fourth channel stays.
inline void compandEmpty16(uint8_t* pixel)
{
    for (int c = 0; c < 3; ++c)
        store16(pixel, c, uint16_t(int16_t(int32_t(toBlendDomain(float(int16_t(load16(pixel, c))))))));
}

inline void compandEmptyHalf(uint8_t* pixel)
{
    half h[4];
    std::memcpy(h, pixel, 8);
    float v[4];
    halfRgbaToFloat(h, v);
    for (int c = 0; c < 3; ++c)
        v[c] = toBlendDomain(v[c]);
    half out[4];
    floatRgbaToHalf(v, out);
    std::memcpy(pixel, out, 6);
}

inline void compandEmptyFloat(uint8_t* pixel)
{
    for (int c = 0; c < 3; ++c)
        storeFloat(pixel, c, toBlendDomain(loadFloat(pixel, c)));
}

} // namespace vdr
