#include "render/blend/BlendPixels.h"

#include <cmath>

namespace vdr {

void fillEmptyLevelPixels(uint8_t* row, int32_t count, uint32_t pixelType)
{
    withLevelTraits(pixelType, [&](auto traits) {
        using Traits = decltype(traits);
        for (int32_t x = 0; x < count; ++x)
            Traits::fillEmpty(row + size_t(x) * Traits::bytes);
    });
    if (pixelType == kPixelRgba16)
        std::memset(row, 0xFF, size_t(count) * 8);
}

namespace {

// The expanded value E = sum * approxReciprocal(weight) and the pixel as
// floats; false (nothing to do) without weight.
bool expandedAndPixel(const half* pixel, const WeightedPixelSum& expanded, float* e, float* p)
{
    if (noWeight(expanded.weight))
        return false;
    const float r = approxReciprocal(expanded.weight);
    for (int c = 0; c < 4; ++c)
        e[c] = expanded.sum[c] * r;
    halfRgbaToFloat(pixel, p);
    return true;
}

void storeColourHalf(half* pixel, const float* colour)
{
    float v[4] = {colour[0], colour[1], colour[2], halfToFloat(pixel[3])};
    half h[4];
    floatRgbaToHalf(v, h);
    pixel[0] = h[0];
    pixel[1] = h[1];
    pixel[2] = h[2];
}

} // namespace

void normalizeWeightedHalf(half* pixel, const WeightedPixelSum& expanded)
{
    float e[4], p[4], out[3];
    if (!expandedAndPixel(pixel, expanded, e, p))
        return;
    for (int c = 0; c < 3; ++c)
        out[c] = toBlendDomain(p[c]) - toBlendDomain(e[c]);
    storeColourHalf(pixel, out);
}

void normalizeWeightedAddHalf(half* pixel, const WeightedPixelSum& expanded, const float* factor)
{
    float e[4], p[4], out[3];
    if (!expandedAndPixel(pixel, expanded, e, p))
        return;
    for (int c = 0; c < 3; ++c)
        out[c] = fromBlendDomain(toBlendDomain(e[c]) + p[c] * factor[c]);
    storeColourHalf(pixel, out);
}

void normalizeWeightedAddFillHalf(half* pixel, const WeightedPixelSum& expanded, const float* factor)
{
    if (!halfOpacityPresent(pixel[3].bits)) {
        pixel[0] = pixel[1] = pixel[2] = kHalfZero;
        pixel[3] = half{kFilledOpacityHalf};
    }
    normalizeWeightedAddHalf(pixel, expanded, factor);
}

} // namespace vdr
