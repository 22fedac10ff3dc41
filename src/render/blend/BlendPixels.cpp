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

bool noWeight(float w) { return w == 0.0f || std::isnan(w); }

void expandedMean(const WeightedPixelSum& expanded, float* e)
{
    const float r = approxReciprocal(expanded.weight);
    for (int c = 0; c < 4; ++c)
        e[c] = expanded.sum[c] * r;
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
    if (noWeight(expanded.weight))
        return;
    float e[4], p[4], out[3];
    expandedMean(expanded, e);
    halfRgbaToFloat(pixel, p);
    for (int c = 0; c < 3; ++c)
        out[c] = toBlendDomain(p[c]) - toBlendDomain(e[c]);
    storeColourHalf(pixel, out);
}

void normalizeWeightedAddHalf(half* pixel, const WeightedPixelSum& expanded, const float* factor)
{
    if (noWeight(expanded.weight))
        return;
    float e[4], p[4], out[3];
    expandedMean(expanded, e);
    halfRgbaToFloat(pixel, p);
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
