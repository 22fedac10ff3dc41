#pragma once

// A small scalar reference of the render-in per-pixel algorithm, written
// once for every destination type, and the case that runs one selected
// kernel against it: a row that holds every column case (outside, NaN,
// empty, silent entry, faded out, saturated, partly transparent, skip by
// fillEmpty), blend modes 0 to 6, with the processor's half conversions and
// with the table path, into stream and in-memory destinations.
//
// A destination type brings a policy D with
//   Channel, Word, pixelType            its pixel layout and code,
//   widen(word8)                        a destination word of the RGBA8 table,
//   emptyPixel(word)                    the fillEmpty gate,
//   background(context)                 what background kernels write,
//   convert(case, sample, model, out)   the corrected or plain conversion,
//   encodeLinear(v, out)                the HDR colour path's encoding,
//   fusionWeight(pixel, tonemap)        the weight of a converted pixel,
//   blend(mode, pixel, word)            the blend step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RenderInTestSupport.h"
#include "color/PostProcessTonemap.h"
#include "platform/CpuFeatures.h"
#include "render/renderin/RenderInPixelOps.h"
#include "render/renderin/RenderInSelectors.h"

namespace renderintest {

using vdr::renderin::FlagGroupTraits;
using vdr::renderin::WeightGroup;

enum class Src { Rgba8, Rgba16, Half, Float };
inline constexpr int32_t kSourceCodes[4] = {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf,
                                            vdr::kPixelRgbaFloat};
inline constexpr const char* kSourceNames[4] = {"Rgba8", "Rgba16", "Half", "Float"};
inline constexpr int32_t kWeightModeOf[5] = {1, 2, 3, 5, 0}; // by WeightGroup
inline constexpr const char* kWeightNames[5] = {"Fusion", "Hdr", "Bracketed", "MaskLocked", "Single"};

namespace ref {

inline constexpr float kFade = 0.5f;
inline constexpr int kRow = 3;
inline constexpr int kOffsetY = -3;
inline constexpr int kXStart = 1;
inline constexpr int kXEnd = 14;
inline constexpr int kWidth = 16;

// One column: the point's x, the sample as 8-bit values (transparency 255:
// empty; 254: faded out by a factor of 0.5), whether the entry writes
// nothing, and the destination pixel as an RGBA8 word.
struct Column {
    double x;
    uint8_t sample[4];
    bool silent;
    uint32_t dest;
};

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();

inline const Column kColumns[kWidth] = {
    {0.5, {9, 9, 9, 0}, false, 0x11223344u},             // left of xStart: untouched
    {-1.0, {1, 2, 3, 0}, false, 0x20304050u},            // outside
    {kNaN, {1, 2, 3, 0}, false, 0xFFFFFFFFu},            // NaN: outside
    {-0.9999, {40, 50, 60, 0}, false, 0xFFFFFFFFu},      // sampled (board entry 0)
    {4.5, {1, 2, 3, 255}, false, 0x10203040u},           // empty sample
    {5.5, {1, 2, 3, 255}, false, 0xFFFFFFFFu},           // empty sample, empty destination
    {6.5, {200, 100, 50, 0}, false, 0xFFFFFFFFu},        // opaque
    {7.5, {10, 20, 30, 0}, false, 0x00506070u},          // opaque over opaque
    {8.5, {90, 160, 220, 128}, false, 0x64102030u},      // half transparent over t = 100
    {9.5, {70, 80, 90, 254}, false, 0x00A0B0C0u},        // faded out by 0.5
    {10.5, {255, 255, 255, 0}, false, 0xFFFFFFFFu},      // saturated
    {11.5, {0, 0, 0, 0}, false, 0xFE405060u},            // black over t = 254
    {12.5, {33, 44, 55, 0}, true, 0x30405060u},          // the entry writes nothing
    {13.5, {60, 120, 200, 30}, false, 0x28324650u},      // partly transparent
    {14.5, {1, 1, 1, 0}, false, 0x55667788u},            // right of xEnd: untouched
    {15.5, {1, 1, 1, 0}, false, 0x55667788u},
};

// The sample of a column in the source's own type.
inline void sampleOf(Src src, const uint8_t* s, uint8_t* out)
{
    switch (src) {
    case Src::Rgba8:
        std::memcpy(out, s, 4);
        break;
    case Src::Rgba16: {
        uint16_t p[4];
        for (int c = 0; c < 4; ++c)
            p[c] = uint16_t(s[c] * 257);
        if (s[3] == 255)
            p[3] = 65280; // the lowest empty transparency
        std::memcpy(out, p, 8);
        break;
    }
    case Src::Float:
    case Src::Half: {
        float f[4];
        for (int c = 0; c < 3; ++c)
            f[c] = s[c] / 255.0f;
        // 254 stands for the smallest opacity, which a fade of 0.5 removes.
        f[3] = s[3] == 255 ? 0.0f : s[3] == 254 ? std::numeric_limits<float>::denorm_min() : (255 - s[3]) / 255.0f;
        if (src == Src::Float) {
            std::memcpy(out, f, 16);
        } else {
            vdr::half h[4];
            for (int c = 0; c < 4; ++c)
                h[c] = vdr::floatToHalf(f[c]);
            if (s[3] == 254)
                h[3].bits = 0x0001;
            std::memcpy(out, h, 8);
        }
        break;
    }
    }
}

struct RefCase {
    Src src;
    bool correct;
    bool range15;
    FlagGroupTraits flags;
    WeightGroup weights;
    int32_t blendMode;
};

struct RefSample {
    uint8_t raw[16];
};

inline bool refEmpty(Src src, const RefSample& s)
{
    switch (src) {
    case Src::Rgba8:
        return s.raw[3] == 255;
    case Src::Rgba16: {
        uint16_t t;
        std::memcpy(&t, s.raw + 6, 2);
        return t >= 65280;
    }
    case Src::Float: {
        float o;
        std::memcpy(&o, s.raw + 12, 4);
        return !(o > 0.0f);
    }
    case Src::Half: {
        uint16_t o;
        std::memcpy(&o, s.raw + 6, 2);
        return (o & 0x8000) || !(o & 0x7FFF) || (o & 0x7C00) == 0x7C00;
    }
    }
    return true;
}

// The fade in double precision (exact for a factor of 0.5); false when the
// sample is now empty.
inline bool refFade(Src src, RefSample& s, double f)
{
    switch (src) {
    case Src::Rgba8:
        s.raw[3] = uint8_t(s.raw[3] + int(std::floor((255 - s.raw[3]) * f + 0.5)));
        return s.raw[3] != 255;
    case Src::Rgba16: {
        uint16_t t;
        std::memcpy(&t, s.raw + 6, 2);
        t = uint16_t(t + int(std::floor((65535 - t) * f + 0.5)));
        std::memcpy(s.raw + 6, &t, 2);
        return t < 65280;
    }
    case Src::Float: {
        float o;
        std::memcpy(&o, s.raw + 12, 4);
        o = float(o * (1.0 - f));
        std::memcpy(s.raw + 12, &o, 4);
        return o > 0.0f;
    }
    case Src::Half: {
        vdr::half o;
        std::memcpy(&o, s.raw + 6, 2);
        o = vdr::floatToHalf(float(vdr::halfToFloat(o) * (1.0 - f)));
        std::memcpy(s.raw + 6, &o, 2);
        return !refEmpty(src, s);
    }
    }
    return false;
}

inline void refOpaque(Src src, RefSample& s)
{
    if (src == Src::Rgba8)
        s.raw[3] = 0;
    else if (src == Src::Rgba16)
        std::memset(s.raw + 6, 0, 2);
    else if (src == Src::Float) {
        const float one = 1.0f;
        std::memcpy(s.raw + 12, &one, 4);
    } else {
        std::memcpy(s.raw + 6, &vdr::kHalfOne, 2);
    }
}

// The working-space matrix on linear B, G, R, in double.
inline void refToWorking(double* v)
{
    const vdr::CmsDirection& d = vdr::globalCMS().toWorking;
    if (d.identity)
        return;
    const double r = v[2], g = v[1], b = v[0];
    v[2] = d.matrix[0][0] * r + d.matrix[0][1] * g + d.matrix[0][2] * b;
    v[1] = d.matrix[1][0] * r + d.matrix[1][1] * g + d.matrix[1][2] * b;
    v[0] = d.matrix[2][0] * r + d.matrix[2][1] * g + d.matrix[2][2] * b;
}

// The exposure-fusion weight of linear working-space B, G, R: square-root
// domain, then the well-exposedness and the spread.
inline double refFusionWeightOfLinear(double* v, const vdr::TonemapSettings& t)
{
    if (t.fusionSqrtDomain)
        for (int c = 0; c < 3; ++c)
            v[c] = std::sqrt(std::sqrt(std::max(v[c], 0.0) * 2.0 + 0.25) - 0.5);
    const double j = (v[0] + v[1] + v[2]) * 0.333333;
    const double dd = j - t.fusionBrightness;
    const double l = std::exp(-(dd * dd * (dd >= 0 ? t.fusionLightsFactor : t.fusionShadowsFactor)));
    const double m = dd >= 0 ? 1.0 - j : j;
    const double n = std::exp(-35.0 * m);
    const double spread = std::sqrt((v[1] - j) * (v[1] - j) + (v[2] - j) * (v[2] - j) + (v[0] - j) * (v[0] - j));
    return spread * t.fusionSpreadWeight + l / (n * (1.0 - t.fusionLights) + 1.0) * t.fusionExposureWeight;
}

inline double refTable(double v)
{
    const float* t = vdr::hdr::debevecWeights;
    if (v >= 1.0)
        return t[1023];
    if (!(v > 0.0))
        return t[0];
    const double q = v * 1023.0;
    const int i = int(q);
    return t[i] + (t[i + 1] - t[i]) * (q - i);
}

inline double refHdrWeight(Src src, const RefSample& s, const ExposureCorrection& e, const vdr::TonemapSettings& t)
{
    double v[3];
    bool saturated = false;
    if (src == Src::Rgba8) {
        for (int c = 0; c < 3; ++c)
            v[c] = s.raw[c] / 255.0;
        saturated = s.raw[0] == 255 && s.raw[1] == 255 && s.raw[2] == 255;
    } else if (src == Src::Rgba16) {
        uint16_t p[4];
        std::memcpy(p, s.raw, 8);
        for (int c = 0; c < 3; ++c)
            v[c] = p[c] / 65535.0;
        saturated = p[0] >= 65280 && p[1] >= 65280 && p[2] >= 65280;
    } else {
        for (int c = 0; c < 3; ++c) {
            if (src == Src::Float) {
                float f;
                std::memcpy(&f, s.raw + 4 * c, 4);
                v[c] = f;
            } else {
                vdr::half h;
                std::memcpy(&h, s.raw + 2 * c, 2);
                v[c] = vdr::halfToFloat(h);
            }
            if (t.fusionSqrtDomain)
                v[c] = std::sqrt(std::sqrt(std::max(v[c], 0.0) * 2.0 + 0.25) - 0.5);
        }
    }
    double w = (refTable(v[0]) + refTable(v[1]) + refTable(v[2])) * 0.3333;
    if (saturated && e.exposure > 1.0f)
        w *= 0.1;
    return w;
}

// The HDR colour path up to its encoding, in the single-precision steps it
// keeps: linear B, G, R after the gains, and the opacity.
inline void refHdrLinear(Src src, const RefSample& s, const ExposureCorrection& e, float* v)
{
    if (src == Src::Rgba8 || src == Src::Rgba16) {
        if (src == Src::Rgba8) {
            for (int c = 0; c < 3; ++c)
                v[c] = e.linearizeCurve[size_t(4 * s.raw[c])];
            v[3] = float((255 - s.raw[3]) / 255.0);
        } else {
            uint16_t p[4];
            std::memcpy(p, s.raw, 8);
            e.linearize16(p, v);
            v[3] = float((65280 - p[3]) / 65280.0);
        }
        const vdr::CmsDirection& d = vdr::globalCMS().toWorking;
        if (!d.identity) {
            const float b = v[0], g = v[1], r = v[2];
            v[2] = (d.matrix[0][0] * r + d.matrix[0][1] * g) + d.matrix[0][2] * b;
            v[1] = (d.matrix[1][0] * r + d.matrix[1][1] * g) + d.matrix[1][2] * b;
            v[0] = (d.matrix[2][0] * r + d.matrix[2][1] * g) + d.matrix[2][2] * b;
        }
    } else if (src == Src::Float) {
        std::memcpy(v, s.raw, 16);
    } else {
        vdr::half h[4];
        std::memcpy(h, s.raw, 8);
        for (int c = 0; c < 4; ++c)
            v[c] = vdr::halfToFloat(h[c]);
    }
    const float g = e.inverseExposureGain; // vignetting is off in this test
    v[0] = (v[0] * g) * e.inverseBlueFactor;
    v[1] = v[1] * g;
    v[2] = (v[2] * g) * e.inverseRedFactor;
}

template <class D>
struct RefResult {
    RowsOf<typename D::Word> rows;
    int32_t highestRow;
};

template <class D>
RefResult<D> reference(const RefCase& rc, const RowsOf<typename D::Word>& start, const ExposureCorrection& e,
                       const RenderInContext& ctx)
{
    using Channel = typename D::Channel;
    using Word = typename D::Word;
    RefResult<D> res{start, -100};
    const auto ft = rc.flags;
    const bool bracketed = rc.weights == WeightGroup::Bracketed;
    const int layers = bracketed ? 3 : 1;
    Word background;
    std::memcpy(&background, D::background(ctx), sizeof(Word));
    bool sampled = false;
    for (int i = kXStart; i < kXEnd; ++i) {
        const Column& col = kColumns[i];
        Word& main = res.rows.colour[0][size_t(i)];
        if (rc.blendMode == 0 && !D::emptyPixel(main))
            continue;
        if (!(col.x > -1.0)) {
            if (ft.background)
                for (int k = 0; k < layers; ++k)
                    res.rows.colour[size_t(k)][size_t(i)] = background;
            continue;
        }
        sampled = true;
        RefSample s{};
        const int board = int(col.x < 0 ? 0 : col.x);
        if (kColumns[board].silent) {
            // An unwritten sample is the source type's empty pixel; the
            // empty pixel of a floating-point source is white with opacity 0.
            const uint8_t empty[4] = {255, 255, 255, 255};
            sampleOf(rc.src, empty, s.raw);
            const float f[4] = {1, 1, 1, 0};
            const vdr::half h[4] = {vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfZero};
            if (rc.src == Src::Float)
                std::memcpy(s.raw, f, 16);
            else if (rc.src == Src::Half)
                std::memcpy(s.raw, h, 8);
        } else {
            sampleOf(rc.src, kColumns[board].sample, s.raw);
        }
        if (refEmpty(rc.src, s)) {
            if (ft.background)
                for (int k = 0; k < layers; ++k)
                    res.rows.colour[size_t(k)][size_t(i)] = background;
            continue;
        }
        Channel out[3][4];
        bool accepted = true;
        if (ft.fade && !ft.opaque && !refFade(rc.src, s, kFade)) {
            accepted = false;
            std::memset(out, 255, sizeof(out));
        }
        if (accepted) {
            if (ft.opaque)
                refOpaque(rc.src, s);
            if (rc.weights == WeightGroup::HdrWeight) {
                res.rows.weight[0][size_t(i)] = float(refHdrWeight(rc.src, s, e, ctx.tonemap));
                float v[4];
                refHdrLinear(rc.src, s, e, v);
                D::encodeLinear(v, out[0]);
            } else {
                D::convert(rc, s, e, out);
                if (rc.weights == WeightGroup::FusionWeight || bracketed)
                    for (int k = 0; k < layers; ++k)
                        res.rows.weight[size_t(k)][size_t(i)] = float(D::fusionWeight(out[k], ctx.tonemap));
            }
        }
        if (rc.range15)
            for (auto& o : out)
                for (int c = 0; c < 3; ++c)
                    o[c] = Channel(o[c] >> 1);
        if (!bracketed)
            D::blend(rc.blendMode, out[0], main);
        else if (rc.blendMode <= 4)
            for (int k = 0; k < 3; ++k)
                D::blend(rc.blendMode, out[k], res.rows.colour[size_t(k)][size_t(i)]);
    }
    if (sampled)
        res.highestRow = kRow;
    return res;
}

// Selects the kernel of one selector entry and runs it against the
// reference over the row of column cases, in every blend mode.
template <class D>
void runReferenceCase(Src src, bool correct, bool range15, FlagGroupTraits ft, WeightGroup weights, bool stream)
{
    using Rows = RowsOf<typename D::Word>;
    RigOf<typename D::Word> rig(stream);

    BoardRecord r(&rig.destination());
    for (int i = 0; i < kWidth; ++i) {
        uint8_t raw[16] = {};
        sampleOf(src, kColumns[i].sample, raw);
        std::memcpy(r.samples.samples[size_t(i)].data(), raw, 16);
        r.samples.silent[size_t(i)] = kColumns[i].silent;
    }
    vdr::CameraGeometry& geometry = r.geometry;
    geometry.correction()->exposure = 1.5f; // saturated HDR samples are damped
    geometry.transparency = kFade;
    std::vector<RenderImage>& records = r.records;
    records[0].streamBacked = true;
    RenderInContext& ctx = r.context;
    ctx.offsetY = kOffsetY;
    const uint8_t background8[4] = {1, 2, 3, 4};
    std::memcpy(ctx.backgroundRgba8, background8, 4);
    const uint16_t background16[4] = {1000, 2000, 3000, 4000};
    std::memcpy(ctx.backgroundRgba16, background16, 8);

    vdr::RenderInKernel kernel = nullptr;
    vdr::selectRenderInKernel(&kernel, kSourceCodes[int(src)], D::pixelType, correct, range15, ft.background,
                              ft.opaque, ft.fade, kWeightModeOf[int(weights)]);
    ASSERT_NE(kernel, nullptr);

    Rows start;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < kWidth; ++i) {
            // The layers differ from the main row so that each row's own
            // emptiness decides the average.
            start.colour[size_t(k)][size_t(i)] =
                D::widen(k == 0 ? kColumns[i].dest : (k == 1 ? 0xFFFFFFFFu : 0x08102030u));
            start.weight[size_t(k)][size_t(i)] = 0.25f + float(k);
        }
    for (int run = 0; run < 14; ++run) {
        // Blend modes 0..6, with the processor's half conversions and then
        // with the table path.
        const int32_t mode = run % 7;
        vdr::CpuFeatureFlags flags = vdr::cpuFeatureFlags;
        if (run >= 7)
            flags.f16c = 0;
        vdr::testing::ScopedCpuFeatureFlags cpu(flags);
        SCOPED_TRACE("blend mode " + std::to_string(mode) + (run >= 7 ? ", half tables" : ""));
        rig.load(start);
        records[0].highestRow = -100;
        auto points = pointsRow(kWidth);
        for (int i = 0; i < kWidth; ++i)
            points[size_t(i)].x = kColumns[i].x;
        ctx.blendMode = mode;
        kernel(0, kRow, kXStart, kXEnd, points.data(), &ctx);

        const RefCase rc{src, correct, range15, ft, weights, mode};
        const RefResult<D> want = reference<D>(rc, start, *geometry.correction(), ctx);
        const Rows got = rig.read();
        const int rowsCompared = rig.hasLayers() ? 3 : 1;
        for (int k = 0; k < rowsCompared; ++k)
            for (int i = 0; i < kWidth; ++i) {
                EXPECT_EQ(got.colour[size_t(k)][size_t(i)], want.rows.colour[size_t(k)][size_t(i)])
                    << "row " << k << " column " << i;
                EXPECT_NEAR(got.weight[size_t(k)][size_t(i)], want.rows.weight[size_t(k)][size_t(i)],
                            2e-5 * std::max(1.0f, std::fabs(want.rows.weight[size_t(k)][size_t(i)])))
                    << "weight row " << k << " column " << i;
            }
        EXPECT_EQ(records[0].highestRow, want.highestRow);
        for (int i = 0; i < kWidth; ++i)
            EXPECT_EQ(points[size_t(i)].radius, -1.0) << "vignetting is off: no radius is cached";
    }
}

} // namespace ref

} // namespace renderintest
