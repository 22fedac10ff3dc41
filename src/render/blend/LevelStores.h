#pragma once

// How a filtered sum becomes a level pixel. The reduce stores: the colour
// is the mean of the present taps, the opacity the window's opacity sum over
// the full window weight 256, so a pixel at the edge of the coverage keeps
// its colour and fades; no present tap gives an empty pixel. The join
// stores of an expansion (mode 0 subtract, 1 add back, 4 add back after
// filling an empty pixel), with the output form that a final collapse
// writes.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "render/blend/BlendPixels.h"

namespace vdr {

// Reduce stores: the 16-bit colour rounded half up, the transparency from
// the clamped opacity; half truncated; float as computed.
struct ReduceStore15 {
    static void store(uint8_t* p, const GPixelF& s)
    {
        if (s.weight == 0.0f) {
            for (int c = 0; c < 3; ++c)
                store16(p, c, 0);
            store16(p, 3, 65535);
            return;
        }
        for (int c = 0; c < 3; ++c)
            store16(p, c, uint16_t(int16_t(int32_t(s.sum[c] / s.weight + 0.5f))));
        float opacity = s.sum[3] / 256.0f;
        opacity = opacity > 0.0f ? (opacity < 1.0f ? opacity : 1.0f) : 0.0f;
        store16(p, 3, opacity >= 1.0f ? uint16_t(0) : uint16_t(int32_t((1.0f - opacity) * 65279.0f + 0.5f)));
    }
};

// Colour mean and clamped opacity of a reduced wide pixel; all zero (empty)
// without a present tap.
inline void reducedWidePixel(const GPixelF& s, float* v)
{
    v[0] = v[1] = v[2] = v[3] = 0.0f;
    if (s.weight == 0.0f)
        return;
    for (int c = 0; c < 3; ++c)
        v[c] = s.sum[c] / s.weight;
    const float opacity = s.sum[3] / 256.0f;
    v[3] = opacity > 0.0f ? (opacity < 1.0f ? opacity : 1.0f) : 0.0f;
}

struct ReduceStoreHalf {
    static void store(uint8_t* p, const GPixelF& s)
    {
        float v[4];
        reducedWidePixel(s, v);
        half h[4];
        floatRgbaToHalf(v, h);
        std::memcpy(p, h, 8);
    }
};

struct ReduceStoreFloat {
    static void store(uint8_t* p, const GPixelF& s)
    {
        float v[4];
        reducedWidePixel(s, v);
        std::memcpy(p, v, 16);
    }
};

template <int Mode>
inline void joinStore15(uint8_t* p, const GPixelF& s, bool toOutput)
{
    bool present = load16(p, 3) < kEmptyTransparency;
    if (Mode == 4 && !present) {
        for (int c = 0; c < 3; ++c)
            store16(p, c, 0);
        store16(p, 3, kFilledTransparency);
        present = true;
    }
    if (!present)
        return;
    if (s.weight > 0.0f) {
        // The expanded value rounded half up, with an exact reciprocal.
        const float r = 1.0f / s.weight;
        for (int c = 0; c < 3; ++c) {
            const int32_t e = int32_t((s.sum[c] + s.weight / 2.0f) * r);
            const int32_t d = int16_t(load16(p, c));
            int32_t v = Mode == 0 ? d - e : std::clamp(d + e, 0, 32767);
            store16(p, c, uint16_t(int16_t(v)));
        }
    }
    if (Mode != 0 && toOutput) {
        for (int c = 0; c < 3; ++c)
            store16(p, c, uint16_t(load16(p, c) << 1));
        store16(p, 3, 0);
    }
}

template <int Mode>
inline void joinStoreHalf(uint8_t* p, const GPixelF& s, bool toOutput)
{
    static constexpr float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    half pixel[4];
    std::memcpy(pixel, p, 8);
    if (Mode == 4) {
        normalizeWeightedAddFillHalf(pixel, s, kOnes);
    } else {
        if (!halfOpacityPresent(pixel[3].bits))
            return;
        if (Mode == 0)
            normalizeWeightedHalf(pixel, s);
        else
            normalizeWeightedAddHalf(pixel, s, kOnes);
    }
    if (Mode != 0 && toOutput && halfOpacityPresent(pixel[3].bits))
        pixel[3] = kHalfOne;
    std::memcpy(p, pixel, 8);
}

template <int Mode>
inline void joinStoreFloat(uint8_t* p, const GPixelF& s, bool toOutput)
{
    float v[4];
    std::memcpy(v, p, 16);
    if (Mode == 4 && !(v[3] > 0.0f)) {
        v[0] = v[1] = v[2] = 0.0f;
        v[3] = kFilledOpacityFloat;
    }
    if (!(v[3] > 0.0f))
        return;
    if (s.weight > 0.0f) {
        const float r = approxReciprocal(s.weight);
        for (int c = 0; c < 3; ++c) {
            const float e = s.sum[c] * r;
            v[c] = Mode == 0 ? toBlendDomain(v[c]) - toBlendDomain(e)
                             : fromBlendDomain(toBlendDomain(e) + v[c]);
        }
    }
    if (Mode != 0 && toOutput)
        v[3] = 1.0f;
    std::memcpy(p, v, 16);
}

// The join store of `Mode` for the level type of `Traits`.
template <class Traits, int Mode>
inline void joinStore(uint8_t* p, const GPixelF& s, bool toOutput)
{
    if constexpr (Traits::code == kPixelRgba15)
        joinStore15<Mode>(p, s, toOutput);
    else if constexpr (Traits::code == kPixelRgbaHalf)
        joinStoreHalf<Mode>(p, s, toOutput);
    else
        joinStoreFloat<Mode>(p, s, toOutput);
}

} // namespace vdr
