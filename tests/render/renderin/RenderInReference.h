#pragma once

// The scalar reference of the render-in kernels, shared by the tests of
// every destination type: a row that holds every column case (outside, NaN,
// empty, silent entry, faded out, saturated, partly transparent, skip by
// fillEmpty), the per-pixel algorithm written out in its plain steps, and
// one runner that renders the row with a selected kernel in every blend
// mode, on both half conversion paths, and compares it with the reference.
// A destination type supplies a small policy (see Rgba8Ref in
// RenderInReferenceTest.cpp): its pixel, fillEmpty gate, conversions, HDR
// colour store, exposure-fusion weight and blend step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "RenderInTestSupport.h"
#include "color/PostProcessTonemap.h"
#include "platform/CpuFeatures.h"
#include "render/renderin/RenderInPixelOps.h"
#include "render/renderin/RenderInSelectors.h"

namespace renderintest {

using vdr::renderin::FlagGroup;
using vdr::renderin::kFlagGroupTraits;
using vdr::renderin::WeightGroup;

enum class Src { Rgba8, Rgba16, Half, Float };
constexpr int32_t kSourceCodes[4] = {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf,
                                     vdr::kPixelRgbaFloat};
constexpr int32_t kWeightModeOf[5] = {1, 2, 3, 5, 0}; // by WeightGroup
constexpr float kFade = 0.5f;
constexpr int kRow = 3;
constexpr int kOffsetY = -3;
constexpr int kXStart = 1;
constexpr int kXEnd = 14;

// One column: the point's x, the sample as 8-bit values (transparency 255:
// empty; 254: faded out by a factor of 0.5), whether the entry writes
// nothing, and the destination pixel.
struct Column {
    double x;
    uint8_t sample[4];
    bool silent;
    uint32_t dest;
};

inline const double kNaN = std::numeric_limits<double>::quiet_NaN();

inline const Column kColumns[16] = {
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
            half h[4];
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

// ---- The scalar reference -------------------------------------------------

struct RefCase {
    Src src;
    bool correct;
    FlagGroup flags;
    WeightGroup weights;
    int32_t blendMode;
    // Colour halved into 0..32767 before the blend step (RGBA16 only).
    bool range15 = false;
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
        half o;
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

// The exposure-fusion weight of linear B, G, R in double: square-root
// domain, then the weight of the well-exposedness and the spread.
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
                half h;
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

// The linear light of the HDR colour path, written out in the
// single-precision steps it keeps: B, G, R, opacity.
inline void refHdrLinear(Src src, const RefSample& s, const ExposureCorrection& e, float* v)
{
    const vdr::InternalCMS& cms = vdr::globalCMS();
    if (src == Src::Rgba8 || src == Src::Rgba16) {
        if (src == Src::Rgba8) {
            // A byte reads the curve at its level, as a 16-bit value does.
            for (int c = 0; c < 3; ++c) {
                const float q = float(s.raw[c]) * (1.0f / 255.0f) * 1023.0f;
                const int i = std::min(int(q), 1022);
                v[c] = e.linearizeCurve[size_t(i)] +
                       (e.linearizeCurve[size_t(i + 1)] - e.linearizeCurve[size_t(i)]) * (q - float(i));
            }
            v[3] = float((255 - s.raw[3]) / 255.0);
        } else {
            uint16_t p[4];
            std::memcpy(p, s.raw, 8);
            e.linearize16(p, v);
            v[3] = float((65280 - p[3]) / 65280.0);
        }
        const vdr::CmsDirection& d = cms.toWorking;
        if (!d.identity) {
            const float b = v[0], g = v[1], r = v[2];
            v[2] = (d.matrix[0][0] * r + d.matrix[0][1] * g) + d.matrix[0][2] * b;
            v[1] = (d.matrix[1][0] * r + d.matrix[1][1] * g) + d.matrix[1][2] * b;
            v[0] = (d.matrix[2][0] * r + d.matrix[2][1] * g) + d.matrix[2][2] * b;
        }
    } else if (src == Src::Float) {
        std::memcpy(v, s.raw, 16);
    } else {
        half h[4];
        std::memcpy(h, s.raw, 8);
        for (int c = 0; c < 4; ++c)
            v[c] = vdr::halfToFloat(h[c]);
    }
    const float g = e.inverseExposureGain; // vignetting is off in these tests
    v[0] = (v[0] * g) * e.inverseBlueFactor;
    v[1] = v[1] * g;
    v[2] = (v[2] * g) * e.inverseRedFactor;
}

// What the kernel samples at column `board`: the prepared sample, or the
// source's empty pixel where the entry writes nothing.
inline RefSample refSampleAt(Src src, int board)
{
    RefSample s{};
    if (!kColumns[board].silent) {
        sampleOf(src, kColumns[board].sample, s.raw);
        return s;
    }
    const uint8_t empty[4] = {255, 255, 255, 255};
    sampleOf(src, empty, s.raw);
    // the empty pixel of a floating-point source is white with opacity 0
    const float f[4] = {1, 1, 1, 0};
    const half h[4] = {vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfZero};
    if (src == Src::Float)
        std::memcpy(s.raw, f, 16);
    else if (src == Src::Half)
        std::memcpy(s.raw, h, 8);
    return s;
}

template <class D>
struct RefResult {
    DestRows<typename D::Px> rows;
    int32_t highestRow;
};

// The per-pixel algorithm over the row, for destination policy D.
template <class D>
RefResult<D> reference(const RefCase& rc, const DestRows<typename D::Px>& start, const ExposureCorrection& e,
                       const RenderInContext& ctx)
{
    using Px = typename D::Px;
    RefResult<D> res{start, -100};
    const auto ft = kFlagGroupTraits[int(rc.flags)];
    const bool bracketed = rc.weights == WeightGroup::Bracketed;
    const int layers = bracketed ? 3 : 1;
    const Px background = D::background(ctx);
    bool sampled = false;
    for (int i = kXStart; i < kXEnd; ++i) {
        const Column& col = kColumns[i];
        Px& main = res.rows.colour[0][size_t(i)];
        if (rc.blendMode == 0 && D::occupied(main))
            continue;
        if (!(col.x > -1.0)) {
            if (ft.background)
                for (int k = 0; k < layers; ++k)
                    res.rows.colour[size_t(k)][size_t(i)] = background;
            continue;
        }
        sampled = true;
        RefSample s = refSampleAt(rc.src, int(col.x < 0 ? 0 : col.x));
        if (refEmpty(rc.src, s)) {
            if (ft.background)
                for (int k = 0; k < layers; ++k)
                    res.rows.colour[size_t(k)][size_t(i)] = background;
            continue;
        }
        Px out[3];
        bool accepted = true;
        if (ft.fade && !ft.opaque && !refFade(rc.src, s, kFade)) {
            accepted = false;
            out[0] = out[1] = out[2] = D::fadedOut();
        }
        if (accepted) {
            if (ft.opaque)
                refOpaque(rc.src, s);
            if (rc.weights == WeightGroup::HdrWeight) {
                res.rows.weight[0][size_t(i)] = float(refHdrWeight(rc.src, s, e, ctx.tonemap));
                float v[4];
                refHdrLinear(rc.src, s, e, v);
                out[0] = D::hdrColour(v);
            } else {
                D::convert(rc, s, e, out);
                if (rc.weights == WeightGroup::FusionWeight || bracketed)
                    for (int k = 0; k < layers; ++k)
                        res.rows.weight[size_t(k)][size_t(i)] = float(D::fusionWeight(out[k], ctx.tonemap));
            }
        }
        if constexpr (requires { D::halveColour(out[0]); })
            if (rc.range15)
                for (Px& o : out)
                    o = D::halveColour(o);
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

using RefParam = std::tuple<int /*src*/, bool /*correct*/, int /*flags*/, int /*weights*/, bool /*stream*/>;

// Renders the row with the kernel the dispatcher selects for the case into
// a D destination, in blend modes 0 to 6, with the processor's half
// conversions and with the tables, and compares it with the reference.
// The kernel is selected with the request's own flags, so opaque requests
// with fade are run as well; the reference takes them by flag group.
template <class D>
void runReferenceCase(Src src, bool correct, bool range15, bool background, bool opaque, bool fade,
                      WeightGroup weights, bool stream)
{
    using Px = typename D::Px;
    const int srcIndex = int(src);
    const FlagGroup group = vdr::renderin::flagGroupOf(background, opaque, fade);
    DestRig<Px, D::type> rig(stream);

    SampleBoard samples;
    board = &samples;
    for (int i = 0; i < DestRows<Px>::width; ++i) {
        uint8_t raw[16] = {};
        sampleOf(src, kColumns[i].sample, raw);
        std::memcpy(samples.samples[size_t(i)].data(), raw, 16);
        samples.silent[size_t(i)] = kColumns[i].silent;
    }
    vdr::CameraGeometry geometry;
    makeLinearModel(*geometry.correction());
    geometry.correction()->exposure = 1.5f; // saturated HDR samples are damped
    geometry.transparency = kFade;
    std::vector<RenderImage> records(1);
    bindBoard(records[0]);
    records[0].geometry = &geometry;
    records[0].streamBacked = true;

    RenderInContext ctx;
    ctx.images = &records;
    ctx.destination = &rig.destination();
    ctx.colour = &vdr::globalCMS();
    ctx.offsetY = kOffsetY;
    D::setBackground(ctx);

    vdr::RenderInKernel kernel = nullptr;
    vdr::selectRenderInKernel(&kernel, kSourceCodes[srcIndex], D::type, correct, range15, background, opaque, fade,
                              kWeightModeOf[int(weights)]);
    ASSERT_NE(kernel, nullptr);

    DestRows<Px> start;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < DestRows<Px>::width; ++i) {
            // The layers differ from the main row so that each row's own
            // emptiness decides the average.
            const uint32_t code = k == 0 ? kColumns[i].dest : (k == 1 ? 0xFFFFFFFFu : 0x08102030u);
            start.colour[size_t(k)][size_t(i)] = D::fromCode(code);
            start.weight[size_t(k)][size_t(i)] = 0.25f + float(k);
        }
    const RefCase base{src, correct, group, weights, 0, range15};
    for (int run = 0; run < 14; ++run) {
        const int32_t mode = run % 7;
        vdr::CpuFeatureFlags flags = vdr::cpuFeatureFlags;
        if (run >= 7)
            flags.f16c = 0;
        vdr::testing::ScopedCpuFeatureFlags cpu(flags);
        SCOPED_TRACE("blend mode " + std::to_string(mode) + (run >= 7 ? ", half tables" : ""));
        rig.load(start);
        records[0].highestRow = -100;
        auto points = pointsRow(DestRows<Px>::width);
        for (int i = 0; i < DestRows<Px>::width; ++i)
            points[size_t(i)].x = kColumns[i].x;
        ctx.blendMode = mode;
        kernel(0, kRow, kXStart, kXEnd, points.data(), &ctx);

        RefCase rc = base;
        rc.blendMode = mode;
        const RefResult<D> want = reference<D>(rc, start, *geometry.correction(), ctx);
        const DestRows<Px> got = rig.read();
        const int rowsCompared = rig.hasLayers() ? 3 : 1;
        for (int k = 0; k < rowsCompared; ++k)
            for (int i = 0; i < DestRows<Px>::width; ++i) {
                D::expectSame(got.colour[size_t(k)][size_t(i)], want.rows.colour[size_t(k)][size_t(i)],
                              ::testing::Message() << "row " << k << " column " << i);
                EXPECT_NEAR(got.weight[size_t(k)][size_t(i)], want.rows.weight[size_t(k)][size_t(i)],
                            2e-5 * std::max(1.0f, std::fabs(want.rows.weight[size_t(k)][size_t(i)])))
                    << "weight row " << k << " column " << i;
            }
        EXPECT_EQ(records[0].highestRow, want.highestRow);
        for (int i = 0; i < DestRows<Px>::width; ++i)
            EXPECT_EQ(points[size_t(i)].radius, -1.0) << "vignetting is off: no radius is cached";
    }
    board = nullptr;
}

// One case of the flag-group table.
template <class D>
void runReferenceCase(const RefParam& param)
{
    const auto [srcIndex, correct, flagIndex, weightIndex, stream] = param;
    const auto ft = kFlagGroupTraits[flagIndex];
    runReferenceCase<D>(Src(srcIndex), correct, false, ft.background, ft.opaque, ft.fade, WeightGroup(weightIndex),
                        stream);
}

inline std::string refParamName(const ::testing::TestParamInfo<RefParam>& info)
{
    static const char* srcs[] = {"Rgba8", "Rgba16", "Half", "Float"};
    static const char* flags[] = {"BackgroundOpaque", "BackgroundFade", "Background", "Opaque", "Fade", "Plain"};
    static const char* weights[] = {"Fusion", "Hdr", "Bracketed", "MaskLocked", "Single"};
    const auto [s, c, f, w, st] = info.param;
    return std::string(srcs[s]) + (c ? "Corrected" : "Plain") + flags[f] + weights[w] + (st ? "Stream" : "Memory");
}

// Every kernel of a destination into a stream destination; all but the
// bracketed ones (which need layers) also into an in-memory destination.
inline std::vector<RefParam> allRefCases()
{
    std::vector<RefParam> cases;
    for (int s = 0; s < 4; ++s)
        for (bool c : {false, true})
            for (int f = 0; f < 6; ++f)
                for (int w = 0; w < 5; ++w)
                    for (bool stream : {true, false})
                        if (stream || WeightGroup(w) != WeightGroup::Bracketed)
                            cases.emplace_back(s, c, f, w, stream);
    return cases;
}

} // namespace renderintest
