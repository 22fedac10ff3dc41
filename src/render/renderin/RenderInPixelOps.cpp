#include "render/renderin/RenderInPixelOps.h"

#include <cstring>

namespace vdr {

void blendPreviewPixel(const uint8_t* source, uint8_t* target)
{
    const int a = source[3];
    const int b = target[3];
    if (a == 255)
        return;
    const int d = b - a;
    if (b == 255 || d > 15) {
        std::memcpy(target, source, 4);
        return;
    }
    if (d < -16)
        return;
    // The band is asymmetric: 16 already replaces, -16 still mixes with 4.
    const int w = d * 8 + 132;
    for (int i = 0; i < 3; ++i)
        target[i] = uint8_t((target[i] * (255 - w) + source[i] * w + 127) / 255);
    target[3] = uint8_t((a * w + b * (255 - w) + 127) / 255);
}

void featherMerge16(const uint16_t* source, uint16_t* destination)
{
    if (source[3] >= 65280)
        return;
    if (destination[3] >= 65280) {
        std::memcpy(destination, source, 8);
        return;
    }
    const int d = int(source[3] >> 8) - int(destination[3] >> 8);
    if (d > 15)
        return;
    if (d < -16) {
        std::memcpy(destination, source, 8);
        return;
    }
    const uint32_t w = uint32_t(8 * d + 132);
    for (int i = 0; i < 4; ++i)
        destination[i] = uint16_t((destination[i] * w + source[i] * (255 - w) + 127) / 255);
}

void featherMergeHalf(const half* source, half* destination)
{
    if (!halfOpacityUsable(source[3]))
        return;
    if (!halfOpacityUsable(destination[3])) {
        std::memcpy(destination, source, 8);
        return;
    }
    const float diff = halfToFloat(source[3]) - halfToFloat(destination[3]);
    if (diff >= 0.5f) {
        std::memcpy(destination, source, 8);
        return;
    }
    if (diff <= -0.5f)
        return;
    const float w = diff + 0.5f;
    for (int i = 0; i < 4; ++i)
        floatToHalf(destination[i], halfToFloat(source[i]) * w + halfToFloat(destination[i]) * (1.0f - w));
}

void averageMergeHalf(const half* source, half* destination)
{
    if (!halfOpacityUsable(destination[3])) {
        std::memcpy(destination, source, 8);
        return;
    }
    for (int i = 0; i < 3; ++i)
        floatToHalf(destination[i], (halfToFloat(source[i]) + halfToFloat(destination[i])) * 0.5f);
}

void scaleAlphaHalf(float f, half* pixel)
{
    const float o = halfToFloat(pixel[3]);
    if (o >= 0.0f)
        floatToHalf(pixel[3], (1.0f - f) * o);
}

void storeRgbAsHalf(const float* bgr, half* out)
{
    floatRgbToHalf(bgr, out);
}

void opacity16ToHalf(const uint16_t* source, half* out)
{
    const uint16_t t = source[3];
    if (t >= 65280) {
        out[3] = kHalfZero;
        return;
    }
    floatToHalf(out[3], float(65280 - t) * 1.5318628e-05f);
}

} // namespace vdr
