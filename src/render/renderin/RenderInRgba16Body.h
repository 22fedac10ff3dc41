#pragma once

// The RGBA16 destination: its trait for the row algorithm of RenderInBody.h
// and how each source becomes an RGBA16 pixel. Destinations of pixel type
// 8192 take the same kernels; Range15, which the render type asks for,
// halves the colour into 0..32767. Included only by the RenderInRgba16From*
// units.

#include "render/renderin/RenderInBody.h"

namespace vdr::renderin {

// How a sample of each source becomes an RGBA16 pixel: the correction
// operations of the correcting weight groups, and the plain conversion of
// uncorrected kernels.
template <class Src>
struct ToRgba16;

template <>
struct ToRgba16<Rgba8Source> {
    using S = PixelRgba8;
    using P = uint16_t;
    KORVANE_RENDERIN_CORRECTIONS_(8, 16, )
    // Every value, transparency included, widened by 257 (255 to 65535).
    static void uncorrected(const S& s, uint16_t* out, const InternalCMS&)
    {
        for (int c = 0; c < 4; ++c)
            out[c] = uint16_t(s.c[c] * 257);
    }
};

template <>
struct ToRgba16<Rgba16Source> {
    using S = PixelRgba16;
    using P = uint16_t;
    KORVANE_RENDERIN_CORRECTIONS_(16, 16, )
    static void uncorrected(const S& s, uint16_t* out, const InternalCMS&) { std::memcpy(out, s.c, 8); }
};

template <>
struct ToRgba16<FloatSource> {
    using S = PixelRgbaFloat;
    using P = uint16_t;
    KORVANE_RENDERIN_CORRECTIONS_(Float, 16, , &cms)
    static void uncorrected(const S& s, uint16_t* out, const InternalCMS& cms)
    {
        InternalCMS::pixelFloatToRgba16(&cms, s.c, out);
    }
};

template <>
struct ToRgba16<HalfSource> {
    using S = PixelRgbaHalf;
    using P = uint16_t;
    KORVANE_RENDERIN_CORRECTIONS_(Half, 16, , &cms)
    static void uncorrected(const S& s, uint16_t* out, const InternalCMS& cms)
    {
        InternalCMS::pixelHalfToRgba16(&cms, s.c, out);
    }
};

// The blend step of one result pixel c into the destination pixel p.
inline void blendRgba16(int32_t mode, const uint16_t* c, uint16_t* p)
{
    switch (mode) {
    case blendFillEmpty:
    case blendReplace:
        std::memcpy(p, c, 8);
        break;
    case blendAverage:
        if (p[3] >= 65280) {
            std::memcpy(p, c, 8);
        } else {
            for (int k = 0; k < 3; ++k)
                p[k] = uint16_t((uint32_t(p[k]) + c[k]) >> 1);
        }
        break;
    case blendOver:
        blendPixelRgba16(c, p);
        break;
    case blendFeather:
        featherMerge16(c, p);
        break;
    case blendOverMaxAlpha: {
        blendPixelRgba16(c, p);
        // Marks the pixel as covered at least one step more transparent
        // than the result, so later layers can tell it was merged over.
        const float raised = std::fmax(float(c[3]) + 1.001f, float(p[3]));
        const int32_t t = int32_t(raised);
        p[3] = uint16_t(t > 65535 ? 65535 : t);
        break;
    }
    default:
        break;
    }
}

inline constexpr uint16_t kWhiteEmpty16[4] = {65535, 65535, 65535, 65535};

// The RGBA16 destination: transparency 65280 and above is empty, the HDR
// colour path and the weights go through the working colour conversion.
// With Range15 the colour of every result is halved into 0..32767 after
// its weights are taken at the full range; the transparency keeps it.
template <bool Range15>
struct Rgba16Dest {
    using Channel = uint16_t;
    static constexpr size_t bytes = 8;
    static constexpr const uint16_t* fadedOut = kWhiteEmpty16;

    template <class Src>
    using To = ToRgba16<Src>;

    static bool occupied(const uint16_t* p) { return p[3] < 65280; }
    static const uint16_t* background(const RenderInContext& c) { return c.backgroundRgba16; }
    static void fromFloat(const float* v, uint16_t* out, const InternalCMS& cms)
    {
        InternalCMS::pixelFloatToRgba16(&cms, v, out);
    }
    static void linear(const uint16_t* c, const InternalCMS& cms, float* bgr)
    {
        InternalCMS::rgb16ToLinear(&cms, c, bgr);
    }
    static void blend(int32_t mode, const uint16_t* c, uint16_t* p) { blendRgba16(mode, c, p); }
    static void narrow(uint16_t* p)
        requires Range15
    {
        for (int c = 0; c < 3; ++c)
            p[c] = uint16_t(p[c] >> 1);
    }
};

template <class Src, bool Range15>
using Rgba16Body = RenderInBody<Rgba16Dest<Range15>, Src>;

// The member tables the selectors are held to, kernels by weight class.
// Integer sources (RGBA8, RGBA16), both together: single, fusion weight, HDR
// weight, bracketed, mask locked.
inline constexpr int kRgba16FromIntegerMembers[] = {64, 64, 28, 48, 64};
// Floating-point sources (float, half), both together: single, mask locked,
// corrected fusion weight, plain fusion weight, HDR weight, corrected
// bracketed from float, corrected bracketed from half, plain bracketed.
inline constexpr int kRgba16FromFloatingMembers[] = {64, 64, 32, 32, 32, 12, 12, 24};

template <std::size_t N>
constexpr int memberSum(const int (&classes)[N])
{
    int n = 0;
    for (int c : classes)
        n += c;
    return n;
}
static_assert(memberSum(kRgba16FromIntegerMembers) == 268);
static_assert(memberSum(kRgba16FromFloatingMembers) == 272);

// One source's share: half of every class, but each floating-point source
// has a corrected bracketed class of its own.
inline constexpr int kRgba16FromIntegerListed = memberSum(kRgba16FromIntegerMembers) / 2;
inline constexpr int kRgba16FromFloatingListed =
    (memberSum(kRgba16FromFloatingMembers) - kRgba16FromFloatingMembers[5] - kRgba16FromFloatingMembers[6]) / 2 +
    kRgba16FromFloatingMembers[5];
// Members that behave like another and share its instance: where a table
// lists all eight combinations of background, opaque and fade for one
// selector, the opaque requests come once with and once without fade (two
// twins). Integer sources list eight in the four single, four fusion-weight
// and four mask-locked selectors and in the HDR selector without range15
// (with it, six); floating-point sources in the four single and four
// mask-locked selectors, the two corrected and two plain fusion-weight ones
// and the two HDR ones. The HDR selectors serve correct on and off alike,
// and the bracketed tables list six.
inline constexpr int kRgba16FromIntegerTwins = 2 * (4 + 4 + 4 + 1);
inline constexpr int kRgba16FromFloatingTwins = 2 * (4 + 4 + 2 + 2 + 2);

} // namespace vdr::renderin
