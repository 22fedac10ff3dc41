#pragma once

// The RGBA8 destination: its trait for the row algorithm of RenderInBody.h
// and how each source becomes an RGBA8 pixel. Included only by the
// RenderInRgba8From*.cpp units.

#include "render/renderin/RenderInBody.h"

namespace vdr::renderin {

// How a sample of each source becomes an RGBA8 pixel: the correction
// operations of the three correcting weight groups, and the plain
// conversion of uncorrected kernels.
template <class Src>
struct ToRgba8;

template <>
struct ToRgba8<Rgba8Source> {
    using S = PixelRgba8;
    // Three byte-table look-ups; the transparency is the sample's.
    static void plain(const ExposureCorrection& e, const S& s, uint8_t* out, float radius, const InternalCMS&)
    {
        if (e.vignettingEnabled) {
            int32_t bin = int32_t(radius * 256.0f);
            bin = bin < 0 ? 0 : (bin > 255 ? 255 : bin);
            const int32_t base = bin * 256;
            out[0] = e.channelLut8Vignetted(2)[base + s.b()];
            out[1] = e.channelLut8Vignetted(0)[base + s.g()];
            out[2] = e.channelLut8Vignetted(1)[base + s.r()];
        } else {
            out[0] = e.channelLut8(2)[s.b()];
            out[1] = e.channelLut8(0)[s.g()];
            out[2] = e.channelLut8(1)[s.r()];
        }
        out[3] = s.a();
    }
    static void fusion(const ExposureCorrection& e, const S& s, uint8_t* out, float radius, const InternalCMS&)
    {
        e.correctForFusion8To8(s.c, out, radius);
    }
    static void bracketed(const ExposureCorrection& e, const S& s, uint8_t (*out)[4], float radius,
                          const InternalCMS&)
    {
        e.correctBracketed8To8(s.c, out[0], out[1], out[2], radius);
    }
    static void uncorrected(const S& s, uint8_t* out, const InternalCMS&) { std::memcpy(out, s.c, 4); }
};

template <>
struct ToRgba8<Rgba16Source> {
    using S = PixelRgba16;
    using P = uint8_t;
    KORVANE_RENDERIN_CORRECTIONS_(16, 8, )
    // The upper byte of every value, transparency included.
    static void uncorrected(const S& s, uint8_t* out, const InternalCMS&) { pixelRgba16ToRgba8(s.c, out); }
};

template <>
struct ToRgba8<FloatSource> {
    using S = PixelRgbaFloat;
    using P = uint8_t;
    KORVANE_RENDERIN_CORRECTIONS_(Float, 8, , &cms)
    static void uncorrected(const S& s, uint8_t* out, const InternalCMS& cms)
    {
        InternalCMS::pixelFloatToRgba8(&cms, s.c, out);
    }
};

template <>
struct ToRgba8<HalfSource> {
    using S = PixelRgbaHalf;
    using P = uint8_t;
    KORVANE_RENDERIN_CORRECTIONS_(Half, 8, , &cms)
    static void uncorrected(const S& s, uint8_t* out, const InternalCMS& cms)
    {
        InternalCMS::pixelHalfToRgba8(&cms, s.c, out);
    }
};

// The blend step of one result pixel c into the destination pixel p.
inline void blendRgba8(int32_t mode, const uint8_t* c, uint8_t* p)
{
    switch (mode) {
    case blendFillEmpty:
    case blendReplace:
        std::memcpy(p, c, 4);
        break;
    case blendAverage:
        if (p[3] == 255) {
            std::memcpy(p, c, 4);
        } else {
            uint32_t pw, cw;
            std::memcpy(&pw, p, 4);
            std::memcpy(&cw, c, 4);
            // The halves cannot carry into the next byte.
            pw = (((pw >> 1) & 0x7F7F7Fu) + ((cw >> 1) & 0x7F7F7Fu)) | (pw & 0xFF000000u);
            std::memcpy(p, &pw, 4);
        }
        break;
    case blendOver:
        blendPixelRgba8(c, p);
        break;
    case blendFeather:
        blendPreviewPixel(c, p);
        break;
    case blendOverMaxAlpha: {
        blendPixelRgba8(c, p);
        // Marks the pixel as covered at least one step more transparent
        // than the result, so later layers can tell it was merged over.
        const float raised = std::fmax(float(c[3]) + 1.001f, float(p[3]));
        const int32_t t = int32_t(raised);
        p[3] = uint8_t(t > 255 ? 255 : t);
        break;
    }
    default:
        break;
    }
}

inline constexpr uint8_t kWhiteEmpty8[4] = {255, 255, 255, 255};

// The RGBA8 destination: transparency 255 is empty, the HDR colour path
// and the weights go through the working colour conversion.
struct Rgba8Dest {
    using Channel = uint8_t;
    static constexpr size_t bytes = 4;
    static constexpr const uint8_t* fadedOut = kWhiteEmpty8;

    template <class Src>
    using To = ToRgba8<Src>;

    static bool occupied(const uint8_t* p) { return p[3] != 255; }
    static const uint8_t* background(const RenderInContext& c) { return c.backgroundRgba8; }
    static void fromFloat(const float* v, uint8_t* out, const InternalCMS& cms)
    {
        InternalCMS::pixelFloatToRgba8(&cms, v, out);
    }
    static void linear(const uint8_t* c, const InternalCMS& cms, float* bgr)
    {
        const CmsDirection& d = cms.toWorking;
        bgr[0] = d.decode8[c[0]];
        bgr[1] = d.decode8[c[1]];
        bgr[2] = d.decode8[c[2]];
        applyDirectionMatrix(d, bgr);
    }
    static void blend(int32_t mode, const uint8_t* c, uint8_t* p) { blendRgba8(mode, c, p); }
};

template <class Src>
using Rgba8Body = RenderInBody<Rgba8Dest, Src>;

} // namespace vdr::renderin
