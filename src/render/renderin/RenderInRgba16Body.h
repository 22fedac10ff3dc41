#pragma once

// The RGBA16 destination body: one row algorithm for every source, flag
// group, weight group and colour range. Destinations of pixel type 8192 take
// the same kernels; Range15, which the render type asks for, halves the
// colour into 0..32767 after the weights are taken. Included only by the
// RenderInRgba16From*.cpp units.

#include "render/renderin/RenderInFramework.h"

namespace vdr::renderin {

// How a sample of each source becomes an RGBA16 pixel: the correction
// operations of the correcting weight groups, and the plain conversion of
// uncorrected kernels.
template <class Src>
struct ToRgba16;

template <>
struct ToRgba16<Rgba8Source> {
    using S = PixelRgba8;
    static void plain(const ExposureCorrection& e, const S& s, uint16_t* out, float radius, const InternalCMS&)
    {
        e.correct8To16(s.c, out, radius);
    }
    static void fusion(const ExposureCorrection& e, const S& s, uint16_t* out, float radius, const InternalCMS&)
    {
        e.correctForFusion8To16(s.c, out, radius);
    }
    static void bracketed(const ExposureCorrection& e, const S& s, uint16_t (*out)[4], float radius,
                          const InternalCMS&)
    {
        e.correctBracketed8To16(s.c, out[0], out[1], out[2], radius);
    }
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
    static void plain(const ExposureCorrection& e, const S& s, uint16_t* out, float radius, const InternalCMS&)
    {
        e.correct16To16(s.c, out, radius);
    }
    static void fusion(const ExposureCorrection& e, const S& s, uint16_t* out, float radius, const InternalCMS&)
    {
        e.correctForFusion16To16(s.c, out, radius);
    }
    static void bracketed(const ExposureCorrection& e, const S& s, uint16_t (*out)[4], float radius,
                          const InternalCMS&)
    {
        e.correctBracketed16To16(s.c, out[0], out[1], out[2], radius);
    }
    static void uncorrected(const S& s, uint16_t* out, const InternalCMS&) { std::memcpy(out, s.c, 8); }
};

template <>
struct ToRgba16<FloatSource> {
    using S = PixelRgbaFloat;
    static void plain(const ExposureCorrection& e, const S& s, uint16_t* out, float radius, const InternalCMS& cms)
    {
        e.correctFloatTo16(s.c, out, radius, &cms);
    }
    static void fusion(const ExposureCorrection& e, const S& s, uint16_t* out, float radius, const InternalCMS& cms)
    {
        e.correctForFusionFloatTo16(s.c, out, radius, &cms);
    }
    static void bracketed(const ExposureCorrection& e, const S& s, uint16_t (*out)[4], float radius,
                          const InternalCMS& cms)
    {
        e.correctBracketedFloatTo16(s.c, out[0], out[1], out[2], radius, &cms);
    }
    static void uncorrected(const S& s, uint16_t* out, const InternalCMS& cms)
    {
        InternalCMS::pixelFloatToRgba16(&cms, s.c, out);
    }
};

template <>
struct ToRgba16<HalfSource> {
    using S = PixelRgbaHalf;
    static void plain(const ExposureCorrection& e, const S& s, uint16_t* out, float radius, const InternalCMS& cms)
    {
        e.correctHalfTo16(s.c, out, radius, &cms);
    }
    static void fusion(const ExposureCorrection& e, const S& s, uint16_t* out, float radius, const InternalCMS& cms)
    {
        e.correctForFusionHalfTo16(s.c, out, radius, &cms);
    }
    static void bracketed(const ExposureCorrection& e, const S& s, uint16_t (*out)[4], float radius,
                          const InternalCMS& cms)
    {
        e.correctBracketedHalfTo16(s.c, out[0], out[1], out[2], radius, &cms);
    }
    static void uncorrected(const S& s, uint16_t* out, const InternalCMS& cms)
    {
        InternalCMS::pixelHalfToRgba16(&cms, s.c, out);
    }
};

// The exposure-fusion weight of an RGBA16 result at its full range, decoded
// to linear light.
inline float fusionWeightRgba16(const uint16_t* c, const InternalCMS& cms, const FusionParams& p)
{
    float v[3];
    InternalCMS::rgb16ToLinear(&cms, c, v);
    return fusionWeightOfLinear(v[0], v[1], v[2], p);
}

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

template <class Src, bool Range15>
struct Rgba16Body {
    using Sample = typename Src::Sample;
    using To = ToRgba16<Src>;

    template <bool Correct, FlagGroup F, WeightGroup W>
    static void row(int32_t imageIndex, int32_t row, int32_t xStart, int32_t xEnd, MappedPoint* points,
                    RenderInContext* context)
    {
        constexpr FlagGroupTraits flags = kFlagGroupTraits[int(F)];
        constexpr bool fadeStep = flags.fade && !flags.opaque;
        constexpr bool bracketed = W == WeightGroup::Bracketed;
        constexpr int outputs = bracketed ? 3 : 1;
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
                uint16_t* targets[3] = {reinterpret_cast<uint16_t*>(rows.main) + 4 * int64_t(i + ox), nullptr,
                                        nullptr};
                if constexpr (bracketed) {
                    targets[1] = reinterpret_cast<uint16_t*>(rows.layer[0]) + 4 * int64_t(i + ox);
                    targets[2] = reinterpret_cast<uint16_t*>(rows.layer[1]) + 4 * int64_t(i + ox);
                }
                if (mode == blendFillEmpty && targets[0][3] < 65280)
                    continue;
                MappedPoint& point = points[i];
                if (!(point.x > -1.0)) {
                    if constexpr (flags.background)
                        writeBackground<outputs>(targets, context->backgroundRgba16);
                    continue;
                }
                Sample s;
                Src::prefill(s);
                Src::entry(record)(&record, point.x, point.y, &s);
                written = true;
                if (Src::empty(s)) {
                    if constexpr (flags.background)
                        writeBackground<outputs>(targets, context->backgroundRgba16);
                    continue;
                }
                uint16_t out[3][4];
                bool accepted = true;
                if constexpr (fadeStep) {
                    if (fadeOn && !Src::fade(s, f)) {
                        accepted = false;
                        for (auto& o : out)
                            std::memcpy(o, kWhiteEmpty16, 8);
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
                        InternalCMS::pixelFloatToRgba16(&cms, v, out[0]);
                    } else if constexpr (bracketed) {
                        if constexpr (Correct) {
                            To::bracketed(e, s, out, radius, cms);
                        } else {
                            To::uncorrected(s, out[0], cms);
                            std::memcpy(out[1], out[0], 8);
                            std::memcpy(out[2], out[0], 8);
                        }
                        rows.mask[i] = fusionWeightRgba16(out[0], cms, fusion);
                        rows.layerMask[0][i] = fusionWeightRgba16(out[1], cms, fusion);
                        rows.layerMask[1][i] = fusionWeightRgba16(out[2], cms, fusion);
                    } else {
                        if constexpr (!Correct)
                            To::uncorrected(s, out[0], cms);
                        else if constexpr (W == WeightGroup::FusionWeight)
                            To::fusion(e, s, out[0], radius, cms);
                        else
                            To::plain(e, s, out[0], radius, cms);
                        if constexpr (W == WeightGroup::FusionWeight)
                            rows.mask[i] = fusionWeightRgba16(out[0], cms, fusion);
                    }
                }
                // The weights above were taken at the full range; the
                // transparency keeps it.
                if constexpr (Range15)
                    for (int k = 0; k < outputs; ++k)
                        for (int c = 0; c < 3; ++c)
                            out[k][c] = uint16_t(out[k][c] >> 1);
                if constexpr (bracketed) {
                    // Blend modes 5 and above write no colour row here.
                    if (mode >= blendFillEmpty && mode <= blendFeather)
                        for (int k = 0; k < 3; ++k)
                            blendRgba16(mode, out[k], targets[k]);
                } else {
                    blendRgba16(mode, out[0], targets[0]);
                }
            }
        } // the rows are released before highestRow is raised
        if (written && record.streamBacked)
            raiseHighestRow(record, row);
    }

    // The background is written as it stands: not merged, not halved.
    template <int Outputs>
    static void writeBackground(uint16_t* const* targets, const uint16_t* background)
    {
        for (int k = 0; k < Outputs; ++k)
            std::memcpy(targets[k], background, 8);
    }
};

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
