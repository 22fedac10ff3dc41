#pragma once

// The one row algorithm of every destination type, for every source, flag
// group and weight group. A destination type supplies a trait:
//   Channel, bytes              its pixel: four Channel values, bytes long
//   fadedOut                    the white empty pixel of a faded-out sample
//   occupied(p)                 true where blendFillEmpty leaves the pixel
//   background(context)         the context's background of that type
//   fromFloat(v, out, cms)      the store of the HDR colour path's floats
//   linear(p, cms, bgr)         linear B, G, R of a result, for the weights
//   blend(mode, s, d)           the blend step of one result into d
//   narrow(p), if present       a change of each result after its weights
//                               are taken and before the blend (the 15-bit
//                               range); backgrounds are written as they are
//   To<Src>                     the conversions of each source: plain,
//                               fusion and bracketed corrections, and the
//                               uncorrected conversion
// Included by the destination bodies (RenderIn<Dest>Body.h) only.

#include "render/renderin/RenderInFramework.h"

namespace vdr::renderin {

template <class Dest, class Src>
struct RenderInBody {
    using Sample = typename Src::Sample;
    using P = typename Dest::Channel;
    using To = typename Dest::template To<Src>;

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
        const P* background = Dest::background(*context);
        // Weights go to the point column alone: a negative offset would run
        // them past a mask row as wide as the destination.
        if constexpr (writesWeights<W>)
            assert(ox >= 0);

        bool written = false;
        {
            RowLocks<W> rows(*context->destination, row + context->offsetY);
            P* const mainRow = reinterpret_cast<P*>(rows.main);
            for (int32_t i = xStart; i < xEnd; ++i) {
                P* targets[3] = {mainRow + 4 * int64_t(i + ox), nullptr, nullptr};
                if constexpr (bracketed) {
                    targets[1] = reinterpret_cast<P*>(rows.layer[0]) + 4 * int64_t(i + ox);
                    targets[2] = reinterpret_cast<P*>(rows.layer[1]) + 4 * int64_t(i + ox);
                }
                if (mode == blendFillEmpty && Dest::occupied(targets[0]))
                    continue;
                MappedPoint& point = points[i];
                if (!(point.x > -1.0)) {
                    if constexpr (flags.background)
                        writeBackground<bracketed>(targets, background);
                    continue;
                }
                Sample s;
                Src::prefill(s);
                Src::entry(record)(&record, point.x, point.y, &s);
                written = true;
                if (Src::empty(s)) {
                    if constexpr (flags.background)
                        writeBackground<bracketed>(targets, background);
                    continue;
                }
                P out[3][4];
                bool accepted = true;
                if constexpr (fadeStep) {
                    if (fadeOn && !Src::fade(s, f)) {
                        accepted = false;
                        for (auto& o : out)
                            std::memcpy(o, Dest::fadedOut, Dest::bytes);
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
                        Dest::fromFloat(v, out[0], cms);
                    } else if constexpr (bracketed) {
                        if constexpr (Correct) {
                            To::bracketed(e, s, out, radius, cms);
                        } else {
                            To::uncorrected(s, out[0], cms);
                            std::memcpy(out[1], out[0], Dest::bytes);
                            std::memcpy(out[2], out[0], Dest::bytes);
                        }
                        rows.mask[i] = weightOf(out[0], cms, fusion);
                        rows.layerMask[0][i] = weightOf(out[1], cms, fusion);
                        rows.layerMask[1][i] = weightOf(out[2], cms, fusion);
                    } else {
                        if constexpr (!Correct)
                            To::uncorrected(s, out[0], cms);
                        else if constexpr (W == WeightGroup::FusionWeight)
                            To::fusion(e, s, out[0], radius, cms);
                        else
                            To::plain(e, s, out[0], radius, cms);
                        if constexpr (W == WeightGroup::FusionWeight)
                            rows.mask[i] = weightOf(out[0], cms, fusion);
                    }
                }
                if constexpr (requires(P* p) { Dest::narrow(p); })
                    for (int k = 0; k < (bracketed ? 3 : 1); ++k)
                        Dest::narrow(out[k]);
                if constexpr (bracketed) {
                    // Blend modes 5 and above write no colour row here.
                    if (mode >= blendFillEmpty && mode <= blendFeather)
                        for (int k = 0; k < 3; ++k)
                            Dest::blend(mode, out[k], targets[k]);
                } else {
                    Dest::blend(mode, out[0], targets[0]);
                }
            }
        } // the rows are released before highestRow is raised
        if (written && record.streamBacked)
            raiseHighestRow(record, row);
    }

    // The exposure-fusion weight of a result pixel, in linear light.
    static float weightOf(const P* pixel, const InternalCMS& cms, const FusionParams& fusion)
    {
        float bgr[3];
        Dest::linear(pixel, cms, bgr);
        return fusionWeightOfLinear(bgr[0], bgr[1], bgr[2], fusion);
    }

    template <bool Bracketed>
    static void writeBackground(P* const* targets, const P* background)
    {
        std::memcpy(targets[0], background, Dest::bytes);
        if constexpr (Bracketed) {
            std::memcpy(targets[1], background, Dest::bytes);
            std::memcpy(targets[2], background, Dest::bytes);
        }
    }
};

// The three correction operations of a (source, destination) trait, named
// correct<S>To<D>, correctForFusion<S>To<D> and correctBracketed<S>To<D>;
// the trailing argument is the colour conversion where the kinds differ.
// The trait declares its sample S and its destination channel type P.
#define KORVANE_RENDERIN_CORRECTIONS_(sw, dw, ...)                                                        \
    static void plain(const ExposureCorrection& e, const S& s, P* out, float radius,                    \
                      [[maybe_unused]] const InternalCMS& cms)                                          \
    {                                                                                                 \
        e.correct##sw##To##dw(s.c, out, radius __VA_ARGS__);                                          \
    }                                                                                                 \
    static void fusion(const ExposureCorrection& e, const S& s, P* out, float radius,                   \
                       [[maybe_unused]] const InternalCMS& cms)                                         \
    {                                                                                                 \
        e.correctForFusion##sw##To##dw(s.c, out, radius __VA_ARGS__);                                 \
    }                                                                                                 \
    static void bracketed(const ExposureCorrection& e, const S& s, P (*out)[4], float radius,           \
                          [[maybe_unused]] const InternalCMS& cms)                                      \
    {                                                                                                 \
        e.correctBracketed##sw##To##dw(s.c, out[0], out[1], out[2], radius __VA_ARGS__);             \
    }

} // namespace vdr::renderin
