#pragma once

// The RGBA8 destination body: one row algorithm for every source, flag group
// and weight group. Included only by the RenderInRgba8From*.cpp units.

#include "render/renderin/RenderInFramework.h"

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
    static void plain(const ExposureCorrection& e, const S& s, uint8_t* out, float radius, const InternalCMS&)
    {
        e.correct16To8(s.c, out, radius);
    }
    static void fusion(const ExposureCorrection& e, const S& s, uint8_t* out, float radius, const InternalCMS&)
    {
        e.correctForFusion16To8(s.c, out, radius);
    }
    static void bracketed(const ExposureCorrection& e, const S& s, uint8_t (*out)[4], float radius,
                          const InternalCMS&)
    {
        e.correctBracketed16To8(s.c, out[0], out[1], out[2], radius);
    }
    // The upper byte of every value, transparency included.
    static void uncorrected(const S& s, uint8_t* out, const InternalCMS&) { pixelRgba16ToRgba8(s.c, out); }
};

template <>
struct ToRgba8<FloatSource> {
    using S = PixelRgbaFloat;
    static void plain(const ExposureCorrection& e, const S& s, uint8_t* out, float radius, const InternalCMS& cms)
    {
        e.correctFloatTo8(s.c, out, radius, &cms);
    }
    static void fusion(const ExposureCorrection& e, const S& s, uint8_t* out, float radius, const InternalCMS& cms)
    {
        e.correctForFusionFloatTo8(s.c, out, radius, &cms);
    }
    static void bracketed(const ExposureCorrection& e, const S& s, uint8_t (*out)[4], float radius,
                          const InternalCMS& cms)
    {
        e.correctBracketedFloatTo8(s.c, out[0], out[1], out[2], radius, &cms);
    }
    static void uncorrected(const S& s, uint8_t* out, const InternalCMS& cms)
    {
        InternalCMS::pixelFloatToRgba8(&cms, s.c, out);
    }
};

template <>
struct ToRgba8<HalfSource> {
    using S = PixelRgbaHalf;
    static void plain(const ExposureCorrection& e, const S& s, uint8_t* out, float radius, const InternalCMS& cms)
    {
        e.correctHalfTo8(s.c, out, radius, &cms);
    }
    static void fusion(const ExposureCorrection& e, const S& s, uint8_t* out, float radius, const InternalCMS& cms)
    {
        e.correctForFusionHalfTo8(s.c, out, radius, &cms);
    }
    static void bracketed(const ExposureCorrection& e, const S& s, uint8_t (*out)[4], float radius,
                          const InternalCMS& cms)
    {
        e.correctBracketedHalfTo8(s.c, out[0], out[1], out[2], radius, &cms);
    }
    static void uncorrected(const S& s, uint8_t* out, const InternalCMS& cms)
    {
        InternalCMS::pixelHalfToRgba8(&cms, s.c, out);
    }
};

// The exposure-fusion weight of an RGBA8 result, decoded to linear light.
inline float fusionWeightRgba8(const uint8_t* c, const InternalCMS& cms, const FusionParams& p)
{
    const CmsDirection& d = cms.toWorking;
    float v[3] = {d.decode8[c[0]], d.decode8[c[1]], d.decode8[c[2]]};
    applyDirectionMatrix(d, v);
    return fusionWeightOfLinear(v[0], v[1], v[2], p);
}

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

template <class Src>
struct Rgba8Body {
    using Sample = typename Src::Sample;
    using To = ToRgba8<Src>;

    template <bool Correct, FlagGroup F, WeightGroup W>
    static void row(int32_t imageIndex, int32_t row, int32_t xStart, int32_t xEnd, MappedPoint* points,
                    RenderInContext* context)
    {
        constexpr FlagGroupTraits flags = kFlagGroupTraits[int(F)];
        constexpr bool fadeStep = flags.fade && !flags.opaque;
        constexpr bool bracketed = W == WeightGroup::Bracketed;
        // HDR weights always render corrected, whatever the selector.
        constexpr bool corrected = Correct || W == WeightGroup::HdrWeight;

        RenderImage& record = (*context->images)[imageIndex];
        const RowFrame frame(record);
        const ExposureCorrection& e = frame.correction();
        const InternalCMS& cms = context->colour ? *context->colour : globalCMS();
        const FusionParams fusion(context->tonemap);
        float f = 0.0f;
        const bool fadeOn = fadeStep && frame.fadeOn(f);
        const int32_t mode = context->blendMode;
        const int32_t ox = context->offsetX;
        // Weights go to the point column alone: a negative offset would run
        // them past a mask row as wide as the destination.
        if constexpr (writesWeights<W>)
            assert(ox >= 0);

        bool written = false;
        {
            RowLocks<W> rows(*context->destination, row + context->offsetY);
            for (int32_t i = xStart; i < xEnd; ++i) {
                uint8_t* p = rows.main + 4 * int64_t(i + ox);
                uint8_t* targets[3] = {p, nullptr, nullptr};
                if constexpr (bracketed) {
                    targets[1] = rows.layer[0] + 4 * int64_t(i + ox);
                    targets[2] = rows.layer[1] + 4 * int64_t(i + ox);
                }
                if (mode == blendFillEmpty && p[3] != 255)
                    continue;
                MappedPoint& point = points[i];
                if (!(point.x > -1.0)) {
                    if constexpr (flags.background)
                        writeBackground<bracketed>(targets, context->backgroundRgba8);
                    continue;
                }
                Sample s;
                Src::prefill(s);
                Src::entry(record)(&record, point.x, point.y, &s);
                written = true;
                if (Src::empty(s)) {
                    if constexpr (flags.background)
                        writeBackground<bracketed>(targets, context->backgroundRgba8);
                    continue;
                }
                uint8_t out[3][4];
                bool accepted = true;
                if constexpr (fadeStep) {
                    if (fadeOn && !Src::fade(s, f)) {
                        accepted = false;
                        for (auto& o : out)
                            std::memcpy(o, kWhiteEmpty8, 4);
                    }
                }
                if (accepted) {
                    if constexpr (flags.opaque)
                        Src::makeOpaque(s);
                    const float radius = corrected ? frame.radius(point, e) : 0.0f;
                    if constexpr (W == WeightGroup::HdrWeight) {
                        rows.mask[i] = Src::hdrWeight(s, e, fusion);
                        float v[4];
                        Src::hdrLinear(s, e, cms, v);
                        hdrGains(e, radius, v);
                        v[3] = Src::hdrOpacity(s);
                        InternalCMS::pixelFloatToRgba8(&cms, v, out[0]);
                    } else if constexpr (bracketed) {
                        if constexpr (Correct) {
                            To::bracketed(e, s, out, radius, cms);
                        } else {
                            To::uncorrected(s, out[0], cms);
                            std::memcpy(out[1], out[0], 4);
                            std::memcpy(out[2], out[0], 4);
                        }
                        rows.mask[i] = fusionWeightRgba8(out[0], cms, fusion);
                        rows.layerMask[0][i] = fusionWeightRgba8(out[1], cms, fusion);
                        rows.layerMask[1][i] = fusionWeightRgba8(out[2], cms, fusion);
                    } else {
                        if constexpr (!Correct)
                            To::uncorrected(s, out[0], cms);
                        else if constexpr (W == WeightGroup::FusionWeight)
                            To::fusion(e, s, out[0], radius, cms);
                        else
                            To::plain(e, s, out[0], radius, cms);
                        if constexpr (W == WeightGroup::FusionWeight)
                            rows.mask[i] = fusionWeightRgba8(out[0], cms, fusion);
                    }
                }
                if constexpr (bracketed) {
                    // Blend modes 5 and above write no colour row here.
                    if (mode >= blendFillEmpty && mode <= blendFeather)
                        for (int k = 0; k < 3; ++k)
                            blendRgba8(mode, out[k], targets[k]);
                } else {
                    blendRgba8(mode, out[0], p);
                }
            }
        } // the rows are released before highestRow is raised
        if (written && record.streamBacked)
            raiseHighestRow(record, row);
    }

    template <bool Bracketed>
    static void writeBackground(uint8_t* const* targets, const uint8_t* background)
    {
        std::memcpy(targets[0], background, 4);
        if constexpr (Bracketed) {
            std::memcpy(targets[1], background, 4);
            std::memcpy(targets[2], background, 4);
        }
    }
};

} // namespace vdr::renderin
