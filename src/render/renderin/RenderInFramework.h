#pragma once

// The render-in kernel framework: what every destination shares.
//
// A render-in kernel is one row algorithm fixed at build time to
//   - a destination type (a destination trait of the one body, RenderInBody.h),
//   - a source type (a source trait below: sample type, sampling entry,
//     empty sample, empty test, fade arithmetic, opaque step, HDR weight and
//     HDR colour input; integer sources damp saturated HDR weights, floating
//     point sources take the square-root domain),
//   - `correct`, a flag group and a weight group (RenderInSelectors.h).
// The per-row frame (record lookups, the fade rule, the row locks of the
// weight group, the radius cache, the exposure-fusion weight of linear
// values and the highestRow update) lives here once.
//
// Adding a destination type:
//   1. Write its trait in RenderIn<Dest>Body.h for the one row algorithm
//      of RenderInBody.h (which lists what a trait supplies): its pixel,
//      fillEmpty test, background, stores, linear colour for the weights,
//      blend step, and a small per-source policy To<Src> calling the
//      ExposureCorrection operations; then
//          template <class Src> using <Dest>Body = RenderInBody<<Dest>Dest, Src>;
//      Follow RenderInRgba8Body.h; no row loop is written again.
//   2. Add its four (destination, source) rows to KORVANE_RENDERIN_PAIRS
//      (RenderInSelectors.h); the dispatcher (RenderPath.cpp) builds its
//      table from that list and already knows the four RGBA pixel codes.
//   3. Add one unit per source, RenderIn<Dest>From<Source>.cpp, holding
//      only KORVANE_RENDERIN_DEFINE_SET(dest, source, Body<SourceTrait>,
//      selectorsMacro, listed, twins): listed is the number of kernels the
//      member table lists, twins how many of them behave like another member
//      and share its instance; a compile-time check holds the table to it.
//      selectorsMacro is KORVANE_RENDERIN_TWO_SELECTORS (correct / plain,
//      range15 ignored) or KORVANE_RENDERIN_FOUR_SELECTORS (by correct and
//      range15). In every plain selector the hdrWeight column is the
//      corrected selector's, so HDR weights always render corrected.
// Render-in units carry no processor-level suffix: they build at the
// baseline, and every half conversion goes through the foundation's
// run-time-dispatched functions.

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "interpolation/RenderImage.h"
#include "panorama/CameraGeometry.h"
#include "registration/ExposureCorrection.h"
#include "render/MappedPoint.h"
#include "render/renderin/PhotometricLookup.h"
#include "render/renderin/RenderInPixelOps.h"
#include "render/renderin/RenderInSelectors.h"
#include "render/renderin/RenderPath.h"

namespace vdr::renderin {

using KvRegistration::ExposureCorrection;

// ---------------------------------------------------------------------------
// Per-record lookups of one row

// The record's render geometry, photometric model and sampled image.
struct RowFrame {
    RenderImage& record;
    const CameraGeometry* geometry;
    const tbaseImageProperties* sampled;

    explicit RowFrame(RenderImage& r);

    const ExposureCorrection& correction() const;

    // The fade factor under the rule every kernel keeps: on only for f > 0
    // (NaN is off) and never above 1, so an integer transparency cannot wrap.
    bool fadeOn(float& f) const
    {
        f = geometry->transparency;
        if (!(f > 0.0f))
            return false;
        if (f > 1.0f)
            f = 1.0f;
        return true;
    }

    // The point's normalised radius, computed and cached when vignetting
    // needs it and the mapping supplied none.
    float radius(MappedPoint& p, const ExposureCorrection& e) const
    {
        if (e.vignettingEnabled && p.radius < 0.0 && sampled) {
            const double dx = p.x - sampled->centerX;
            const double dy = p.y - sampled->centerY;
            p.radius = std::sqrt(dy * dy + dx * dx) * sampled->invHalfDiagonal;
        }
        return float(p.radius);
    }
};

// Raises the record's highestRow after a row that sampled something.
void raiseHighestRow(RenderImage& record, int32_t row);

// ---------------------------------------------------------------------------
// Row locks of a weight group, all at one destination row

template <WeightGroup W>
struct RowLocks {
    static constexpr bool hasMask = W != WeightGroup::Single;
    static constexpr bool bracketed = W == WeightGroup::Bracketed;

    RenderDestination& d;
    const int32_t r;
    uint8_t* main = nullptr;
    uint8_t* layer[2] = {nullptr, nullptr};
    float* mask = nullptr;
    float* layerMask[2] = {nullptr, nullptr};

    RowLocks(RenderDestination& destination, int32_t row) : d(destination), r(row)
    {
        main = d.lockRow(r, false);
        if constexpr (bracketed) {
            layer[0] = d.lockLayerRow(r, 1);
            layer[1] = d.lockLayerRow(r, 2);
        }
        if constexpr (hasMask)
            mask = reinterpret_cast<float*>(d.lockMaskRow(r, false));
        if constexpr (bracketed) {
            layerMask[0] = reinterpret_cast<float*>(d.lockLayerMaskRow(r, 1));
            layerMask[1] = reinterpret_cast<float*>(d.lockLayerMaskRow(r, 2));
        }
    }
    ~RowLocks()
    {
        if constexpr (hasMask)
            d.unlockMaskRow(r);
        if constexpr (bracketed) {
            d.unlockLayerMaskRow(r, 1);
            d.unlockLayerMaskRow(r, 2);
        }
        d.unlockRow(r);
        if constexpr (bracketed) {
            d.unlockLayerRow(r, 1);
            d.unlockLayerRow(r, 2);
        }
    }
    RowLocks(const RowLocks&) = delete;
    RowLocks& operator=(const RowLocks&) = delete;
};

template <WeightGroup W>
inline constexpr bool writesWeights =
    W == WeightGroup::FusionWeight || W == WeightGroup::HdrWeight || W == WeightGroup::Bracketed;

// ---------------------------------------------------------------------------
// Weights

// The exposure-fusion parameters of the context, read once per row.
struct FusionParams {
    float mean;
    float damping;
    float gaussAbove;
    float gaussBelow;
    float wellExposed;
    float contrast;
    bool sqrtDomain;

    explicit FusionParams(const TonemapSettings& t)
        : mean(t.fusionBrightness), damping(t.fusionLights), gaussAbove(t.fusionLightsFactor),
          gaussBelow(t.fusionShadowsFactor), wellExposed(t.fusionExposureWeight), contrast(t.fusionSpreadWeight),
          sqrtDomain(t.fusionSqrtDomain)
    {
    }
};

// The square-root domain of the weights: 0 stays 0, 1 stays 1.
inline float sqrtDomainValue(float v)
{
    return std::sqrt(std::sqrt((v > 0.0f ? v : 0.0f) * 2.0f + 0.25f) - 0.5f);
}

inline void toSqrtDomain(float& b, float& g, float& r)
{
    b = sqrtDomainValue(b);
    g = sqrtDomainValue(g);
    r = sqrtDomainValue(r);
}

// The matrix of a colour direction on linear B, G, R (memory order).
inline void applyDirectionMatrix(const CmsDirection& d, float* bgr)
{
    if (d.identity)
        return;
    const float b = bgr[0], g = bgr[1], r = bgr[2];
    bgr[2] = (d.matrix[0][0] * r + d.matrix[0][1] * g) + d.matrix[0][2] * b;
    bgr[1] = (d.matrix[1][0] * r + d.matrix[1][1] * g) + d.matrix[1][2] * b;
    bgr[0] = (d.matrix[2][0] * r + d.matrix[2][1] * g) + d.matrix[2][2] * b;
}

// The exposure-fusion weight of decoded linear B, G, R: spread of the
// channels around their mean plus the well-exposedness of the mean.
inline float fusionWeightOfLinear(float b, float g, float r, const FusionParams& p)
{
    if (p.sqrtDomain)
        toSqrtDomain(b, g, r);
    // 0.333333 as the weights were tuned with it, slightly below one third.
    const float j = (b + g + r) * 0.333333f;
    const float d = j - p.mean;
    float l, m;
    if (d >= 0.0f) {
        l = std::exp(-(d * d * p.gaussAbove));
        m = 1.0f - j;
    } else {
        l = std::exp(-(d * d * p.gaussBelow));
        m = j;
    }
    const float n = std::exp(m * -35.0f);
    const float spread = std::sqrt((g - j) * (g - j) + (r - j) * (r - j) + (b - j) * (b - j));
    return spread * p.contrast + l / (n * (1.0f - p.damping) + 1.0f) * p.wellExposed;
}

// One channel's HDR weight at a position v of the unit interval; NaN and
// values not above 0 read the first entry.
inline float hdrChannelWeight(float v)
{
    const float* t = hdr::debevecWeights;
    if (v >= 1.0f)
        return t[1023];
    if (!(v > 0.0f))
        return t[0];
    const float q = v * 1023.0f;
    const int32_t i = int32_t(q);
    return t[i] + (t[i + 1] - t[i]) * (q - float(i));
}

// The three channel weights' mean; 0.3333 (not one third) as tuned.
inline constexpr float kHdrWeightScale = 0.3333f;

// A saturated integer sample of an over-exposed image counts a tenth.
inline float dampSaturated(float w, bool saturated, float exposure)
{
    return saturated && exposure > 1.0f ? float(double(w) * 0.1) : w;
}

// Gains and vignetting of the HDR colour path on linear B, G, R.
inline void hdrGains(const ExposureCorrection& e, float radius, float* v)
{
    const float g = vignettedGain(e, e.inverseExposureGain, radius);
    v[0] = (v[0] * g) * e.inverseBlueFactor;
    v[1] = v[1] * g;
    v[2] = (v[2] * g) * e.inverseRedFactor;
}

// ---------------------------------------------------------------------------
// Source traits

struct Rgba8Source {
    using Sample = PixelRgba8;
    static RenderImageEntry entry(const RenderImage& r) { return r.entryRGBA8; }
    static void prefill(Sample& s) { std::memset(s.c, 255, 4); }
    static bool empty(const Sample& s) { return s.a() == 255; }
    // False when the fade leaves the sample empty.
    static bool fade(Sample& s, float f)
    {
        const uint32_t t = s.a();
        s.a() = uint8_t(t + uint32_t(int32_t(float(255 - t) * f + 0.5f)));
        return s.a() != 255;
    }
    static void makeOpaque(Sample& s) { s.a() = 0; }
    static float hdrWeight(const Sample& s, const ExposureCorrection& e, const FusionParams&)
    {
        auto channel = [](uint8_t c) {
            const float v = float(c) * 0.0039215684f;
            if (v >= 1.0f)
                return hdr::debevecWeights[1023];
            if (v > 0.0f) {
                // 1023/255: a byte reaches at most 1022.99994.
                const float q = float(c) * 4.0117645f;
                const int32_t i = int32_t(q);
                return hdr::debevecWeights[i] + (hdr::debevecWeights[i + 1] - hdr::debevecWeights[i]) * (q - float(i));
            }
            return hdr::debevecWeights[0];
        };
        const float w = (channel(s.b()) + channel(s.g()) + channel(s.r())) * kHdrWeightScale;
        return dampSaturated(w, s.b() == 255 && s.g() == 255 && s.r() == 255, e.exposure);
    }
    // Linear B, G, R for the HDR colour path, in the working space.
    static void hdrLinear(const Sample& s, const ExposureCorrection& e, const InternalCMS& cms, float* v)
    {
        for (int c = 0; c < 3; ++c)
            v[c] = e.linearizeBytes[s.c[c]];
        applyDirectionMatrix(cms.toWorking, v);
    }
    static float hdrOpacity(const Sample& s) { return float(double(255 - s.a()) * (1.0 / 255.0)); }
};

struct Rgba16Source {
    using Sample = PixelRgba16;
    static RenderImageEntry entry(const RenderImage& r) { return r.entryRGBA16; }
    static void prefill(Sample& s) { std::memset(s.c, 255, 8); }
    static bool empty(const Sample& s) { return s.a() >= 65280; }
    static bool fade(Sample& s, float f)
    {
        const uint32_t t = s.a();
        s.a() = uint16_t(t + uint32_t(int32_t(float(65535 - t) * f + 0.5f)));
        return s.a() < 65280;
    }
    static void makeOpaque(Sample& s) { s.a() = 0; }
    static float hdrWeight(const Sample& s, const ExposureCorrection& e, const FusionParams&)
    {
        const float w = (hdrChannelWeight(float(s.b()) * kUnit16) + hdrChannelWeight(float(s.g()) * kUnit16) +
                         hdrChannelWeight(float(s.r()) * kUnit16)) *
                        kHdrWeightScale;
        return dampSaturated(w, s.b() >= 65280 && s.g() >= 65280 && s.r() >= 65280, e.exposure);
    }
    static void hdrLinear(const Sample& s, const ExposureCorrection& e, const InternalCMS& cms, float* v)
    {
        float l[4];
        e.linearize16(s.c, l);
        v[0] = l[0];
        v[1] = l[1];
        v[2] = l[2];
        applyDirectionMatrix(cms.toWorking, v);
    }
    static float hdrOpacity(const Sample& s) { return float(double(65280 - s.a()) * (1.0 / 65280.0)); }
};

struct FloatSource {
    using Sample = PixelRgbaFloat;
    static RenderImageEntry entry(const RenderImage& r) { return r.entryFloat; }
    static void prefill(Sample& s) { s = Sample{{1.0f, 1.0f, 1.0f, 0.0f}}; }
    static bool empty(const Sample& s) { return !(s.a() > 0.0f); }
    static bool fade(Sample& s, float f)
    {
        s.a() = s.a() * (1.0f - f);
        return s.a() > 0.0f;
    }
    static void makeOpaque(Sample& s) { s.a() = 1.0f; }
    static float hdrWeight(const Sample& s, const ExposureCorrection&, const FusionParams& p)
    {
        float b = s.b(), g = s.g(), r = s.r();
        if (p.sqrtDomain)
            toSqrtDomain(b, g, r);
        return (hdrChannelWeight(r) + hdrChannelWeight(g) + hdrChannelWeight(b)) * kHdrWeightScale;
    }
    // Floating-point samples are linear working-space light already.
    static void hdrLinear(const Sample& s, const ExposureCorrection&, const InternalCMS&, float* v)
    {
        v[0] = s.b();
        v[1] = s.g();
        v[2] = s.r();
    }
    static float hdrOpacity(const Sample& s) { return s.a(); }
};

struct HalfSource {
    using Sample = PixelRgbaHalf;
    static RenderImageEntry entry(const RenderImage& r) { return r.entryHalf; }
    static void prefill(Sample& s) { s = Sample{{kHalfOne, kHalfOne, kHalfOne, kHalfZero}}; }
    static bool empty(const Sample& s) { return !halfOpacityUsable(s.a()); }
    static bool fade(Sample& s, float f)
    {
        scaleAlphaHalf(f, s.c);
        return halfOpacityUsable(s.a());
    }
    static void makeOpaque(Sample& s) { s.a() = kHalfOne; }
    static float hdrWeight(const Sample& s, const ExposureCorrection&, const FusionParams& p)
    {
        float b = halfToFloat(s.b()), g = halfToFloat(s.g()), r = halfToFloat(s.r());
        if (p.sqrtDomain)
            toSqrtDomain(b, g, r);
        return (hdrChannelWeight(g) + hdrChannelWeight(b) + hdrChannelWeight(r)) * kHdrWeightScale;
    }
    static void hdrLinear(const Sample& s, const ExposureCorrection&, const InternalCMS&, float* v)
    {
        for (int c = 0; c < 3; ++c)
            v[c] = halfToFloat(s.c[c]);
    }
    static float hdrOpacity(const Sample& s) { return halfToFloat(s.a()); }
};

// ---------------------------------------------------------------------------
// Selector tables

// A selector of `Body` for `Correct`; the hdrWeight column always holds the
// corrected kernels.
template <class Body, bool Correct, int... F>
constexpr RenderInSelector makeSelectorRows(std::integer_sequence<int, F...>)
{
    RenderInSelector s{};
    auto fill = [&s]<int f>(std::integral_constant<int, f>) {
        constexpr FlagGroup g = FlagGroup(f);
        s.cells[f][int(WeightGroup::FusionWeight)] = &Body::template row<Correct, g, WeightGroup::FusionWeight>;
        s.cells[f][int(WeightGroup::HdrWeight)] = &Body::template row<true, g, WeightGroup::HdrWeight>;
        s.cells[f][int(WeightGroup::Bracketed)] = &Body::template row<Correct, g, WeightGroup::Bracketed>;
        s.cells[f][int(WeightGroup::MaskLocked)] = &Body::template row<Correct, g, WeightGroup::MaskLocked>;
        s.cells[f][int(WeightGroup::Single)] = &Body::template row<Correct, g, WeightGroup::Single>;
    };
    (fill(std::integral_constant<int, F>{}), ...);
    return s;
}

template <class Body, bool Correct>
constexpr RenderInSelector makeSelector()
{
    return makeSelectorRows<Body, Correct>(std::make_integer_sequence<int, kFlagGroupCount>{});
}

// Distinct kernels over a set's selectors.
constexpr int distinctKernels(const RenderInSelectorSet& set)
{
    RenderInKernel seen[4 * kFlagGroupCount * kWeightGroupCount] = {};
    int n = 0;
    for (const auto& byRange : set.selectors)
        for (const RenderInSelector* s : byRange)
            for (const auto& row : s->cells)
                for (RenderInKernel k : row) {
                    bool known = false;
                    for (int i = 0; i < n; ++i)
                        known = known || seen[i] == k;
                    if (!known)
                        seen[n++] = k;
                }
    return n;
}

// Correct / plain selectors of a destination that ignores range15.
#define KORVANE_RENDERIN_TWO_SELECTORS(dest, source, Body)                                              \
    namespace {                                                                                       \
    constexpr RenderInSelector kCorrected = makeSelector<Body, true>();                              \
    constexpr RenderInSelector kPlain = makeSelector<Body, false>();                                 \
    }                                                                                                 \
    constexpr RenderInSelectorSet renderInSelectors##dest##From##source = {                          \
        {{&kPlain, &kPlain}, {&kCorrected, &kCorrected}}};

// The four selectors of a destination that honours range15. BodyOf is an
// alias template of the unit: template <bool Range15> using BodyOf = ...;
#define KORVANE_RENDERIN_FOUR_SELECTORS(dest, source, BodyOf)                                           \
    namespace {                                                                                       \
    constexpr RenderInSelector kCorrected = makeSelector<BodyOf<false>, true>();                     \
    constexpr RenderInSelector kPlain = makeSelector<BodyOf<false>, false>();                        \
    constexpr RenderInSelector kCorrected15 = makeSelector<BodyOf<true>, true>();                    \
    constexpr RenderInSelector kPlain15 = makeSelector<BodyOf<true>, false>();                       \
    }                                                                                                 \
    constexpr RenderInSelectorSet renderInSelectors##dest##From##source = {                          \
        {{&kPlain, &kPlain15}, {&kCorrected, &kCorrected15}}};

// Defines the pair's selector set in its unit and holds it to its member
// table: `listed` kernels, of which `twins` behave like another member and
// share its instance.
#define KORVANE_RENDERIN_DEFINE_SET(dest, source, Body, selectorsMacro, listed, twins)               \
    selectorsMacro(dest, source, Body)                                                                \
    static_assert(distinctKernels(renderInSelectors##dest##From##source) == (listed) - (twins),      \
                  "the selectors must hold the member table's kernels");

} // namespace vdr::renderin
