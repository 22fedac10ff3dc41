// Every RGBA8-destination kernel against a small scalar reference of the
// per-pixel algorithm: four sources, both selectors, six flag groups, five
// weight groups and blend modes 0 to 6, over a row that holds every column
// case (outside, NaN, empty, silent entry, faded out, saturated, partly
// transparent, skip by fillEmpty), into stream and in-memory destinations.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "RenderInTestSupport.h"
#include "color/PostProcessTonemap.h"
#include "render/renderin/RenderInPixelOps.h"
#include "render/renderin/RenderInSelectors.h"

using namespace renderintest;
using vdr::renderin::FlagGroup;
using vdr::renderin::kFlagGroupTraits;
using vdr::renderin::WeightGroup;

namespace {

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

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const Column kColumns[Rgba8Rows::width] = {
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
void sampleOf(Src src, const uint8_t* s, uint8_t* out)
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
};

struct RefSample {
    uint8_t raw[16];
};

bool refEmpty(Src src, const RefSample& s)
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
bool refFade(Src src, RefSample& s, double f)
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

void refOpaque(Src src, RefSample& s)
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

// Linear colour in double: decode table, matrix, square-root domain, then
// the weight of the well-exposedness and the spread.
double refFusionWeight(const uint8_t* c, const vdr::TonemapSettings& t)
{
    const vdr::CmsDirection& d = vdr::globalCMS().toWorking;
    double v[3] = {d.decode8[c[0]], d.decode8[c[1]], d.decode8[c[2]]}; // B, G, R
    if (!d.identity) {
        const double r = v[2], g = v[1], b = v[0];
        v[2] = d.matrix[0][0] * r + d.matrix[0][1] * g + d.matrix[0][2] * b;
        v[1] = d.matrix[1][0] * r + d.matrix[1][1] * g + d.matrix[1][2] * b;
        v[0] = d.matrix[2][0] * r + d.matrix[2][1] * g + d.matrix[2][2] * b;
    }
    if (t.fusionSqrtDomain)
        for (double& x : v)
            x = std::sqrt(std::sqrt(std::max(x, 0.0) * 2.0 + 0.25) - 0.5);
    const double j = (v[0] + v[1] + v[2]) * 0.333333;
    const double dd = j - t.fusionBrightness;
    const double l = std::exp(-(dd * dd * (dd >= 0 ? t.fusionLightsFactor : t.fusionShadowsFactor)));
    const double m = dd >= 0 ? 1.0 - j : j;
    const double n = std::exp(-35.0 * m);
    const double spread = std::sqrt((v[1] - j) * (v[1] - j) + (v[2] - j) * (v[2] - j) + (v[0] - j) * (v[0] - j));
    return spread * t.fusionSpreadWeight + l / (n * (1.0 - t.fusionLights) + 1.0) * t.fusionExposureWeight;
}

double refTable(double v)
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

double refHdrWeight(Src src, const RefSample& s, const ExposureCorrection& e, const vdr::TonemapSettings& t)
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

// The HDR colour path, written out in the single-precision steps it keeps.
void refHdrColour(Src src, const RefSample& s, const ExposureCorrection& e, uint8_t* out)
{
    const vdr::InternalCMS& cms = vdr::globalCMS();
    float v[4];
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
    const float g = e.inverseExposureGain; // vignetting is off in this test
    v[0] = (v[0] * g) * e.inverseBlueFactor;
    v[1] = v[1] * g;
    v[2] = (v[2] * g) * e.inverseRedFactor;
    vdr::InternalCMS::pixelFloatToRgba8(&cms, v, out);
}

// The corrected or plain conversion of the kernel's weight group.
void refConvert(const RefCase& rc, const RefSample& s, const ExposureCorrection& e, uint8_t (*out)[4])
{
    const vdr::InternalCMS* cms = &vdr::globalCMS();
    const float r = -1.0f;
    const bool bracketed = rc.weights == WeightGroup::Bracketed;
    if (!rc.correct) {
        switch (rc.src) {
        case Src::Rgba8:
            std::memcpy(out[0], s.raw, 4);
            break;
        case Src::Rgba16:
            for (int c = 0; c < 4; ++c) {
                uint16_t v;
                std::memcpy(&v, s.raw + 2 * c, 2);
                out[0][c] = uint8_t(v >> 8);
            }
            break;
        case Src::Float:
            vdr::InternalCMS::pixelFloatToRgba8(cms, s.raw, out[0]);
            break;
        case Src::Half:
            vdr::InternalCMS::pixelHalfToRgba8(cms, s.raw, out[0]);
            break;
        }
        std::memcpy(out[1], out[0], 4);
        std::memcpy(out[2], out[0], 4);
        return;
    }
    const auto* p8 = s.raw;
    const auto* p16 = reinterpret_cast<const uint16_t*>(s.raw);
    const auto* pf = reinterpret_cast<const float*>(s.raw);
    const auto* ph = reinterpret_cast<const half*>(s.raw);
    if (bracketed) {
        switch (rc.src) {
        case Src::Rgba8:
            e.correctBracketed8To8(p8, out[0], out[1], out[2], r);
            break;
        case Src::Rgba16:
            e.correctBracketed16To8(p16, out[0], out[1], out[2], r);
            break;
        case Src::Float:
            e.correctBracketedFloatTo8(pf, out[0], out[1], out[2], r, cms);
            break;
        case Src::Half:
            e.correctBracketedHalfTo8(ph, out[0], out[1], out[2], r, cms);
            break;
        }
    } else if (rc.weights == WeightGroup::FusionWeight) {
        switch (rc.src) {
        case Src::Rgba8:
            e.correctForFusion8To8(p8, out[0], r);
            break;
        case Src::Rgba16:
            e.correctForFusion16To8(p16, out[0], r);
            break;
        case Src::Float:
            e.correctForFusionFloatTo8(pf, out[0], r, cms);
            break;
        case Src::Half:
            e.correctForFusionHalfTo8(ph, out[0], r, cms);
            break;
        }
    } else {
        switch (rc.src) {
        case Src::Rgba8:
            out[0][0] = e.channelLut8(2)[p8[0]];
            out[0][1] = e.channelLut8(0)[p8[1]];
            out[0][2] = e.channelLut8(1)[p8[2]];
            out[0][3] = p8[3];
            break;
        case Src::Rgba16:
            e.correct16To8(p16, out[0], r);
            break;
        case Src::Float:
            e.correctFloatTo8(pf, out[0], r, cms);
            break;
        case Src::Half:
            e.correctHalfTo8(ph, out[0], r, cms);
            break;
        }
    }
}

void refBlend(int32_t mode, const uint8_t* c, uint32_t& target)
{
    uint8_t p[4];
    std::memcpy(p, &target, 4);
    switch (mode) {
    case 0:
    case 1:
        std::memcpy(p, c, 4);
        break;
    case 2:
        if (p[3] == 255) {
            std::memcpy(p, c, 4);
        } else {
            for (int k = 0; k < 3; ++k)
                p[k] = uint8_t(p[k] / 2 + c[k] / 2);
        }
        break;
    case 3:
        vdr::blendPixelRgba8(c, p);
        break;
    case 4:
        vdr::blendPreviewPixel(c, p);
        break;
    case 5:
        vdr::blendPixelRgba8(c, p);
        p[3] = uint8_t(std::min(255, int(std::max(c[3] + 1.001f, float(p[3])))));
        break;
    default:
        break;
    }
    std::memcpy(&target, p, 4);
}

struct RefResult {
    Rgba8Rows rows;
    int32_t highestRow;
};

RefResult reference(const RefCase& rc, const Rgba8Rows& start, const ExposureCorrection& e,
                    const RenderInContext& ctx)
{
    RefResult res{start, -100};
    const auto ft = kFlagGroupTraits[int(rc.flags)];
    const bool bracketed = rc.weights == WeightGroup::Bracketed;
    const int layers = bracketed ? 3 : 1;
    uint32_t background;
    std::memcpy(&background, ctx.backgroundRgba8, 4);
    bool sampled = false;
    for (int i = kXStart; i < kXEnd; ++i) {
        const Column& col = kColumns[i];
        uint32_t& main = res.rows.colour[0][size_t(i)];
        if (rc.blendMode == 0 && (main >> 24) != 255)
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
            const uint8_t empty[4] = {255, 255, 255, 255};
            uint8_t raw[16];
            sampleOf(rc.src, empty, raw);
            std::memcpy(s.raw, raw, 16);
            if (rc.src == Src::Half || rc.src == Src::Float) {
                // the empty pixel of a floating-point source is white
                // with opacity 0
                float f[4] = {1, 1, 1, 0};
                half h[4] = {vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfZero};
                if (rc.src == Src::Float)
                    std::memcpy(s.raw, f, 16);
                else
                    std::memcpy(s.raw, h, 8);
            }
        } else {
            sampleOf(rc.src, kColumns[board].sample, s.raw);
        }
        if (refEmpty(rc.src, s)) {
            if (ft.background)
                for (int k = 0; k < layers; ++k)
                    res.rows.colour[size_t(k)][size_t(i)] = background;
            continue;
        }
        uint8_t out[3][4];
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
                refHdrColour(rc.src, s, e, out[0]);
            } else {
                refConvert(rc, s, e, out);
                if (rc.weights == WeightGroup::FusionWeight || bracketed)
                    for (int k = 0; k < layers; ++k)
                        res.rows.weight[size_t(k)][size_t(i)] = float(refFusionWeight(out[k], ctx.tonemap));
            }
        }
        if (!bracketed)
            refBlend(rc.blendMode, out[0], main);
        else if (rc.blendMode <= 4)
            for (int k = 0; k < 3; ++k)
                refBlend(rc.blendMode, out[k], res.rows.colour[size_t(k)][size_t(i)]);
    }
    if (sampled)
        res.highestRow = kRow;
    return res;
}

// ---- The test ------------------------------------------------------------

using Param = std::tuple<int /*src*/, bool /*correct*/, int /*flags*/, int /*weights*/, bool /*stream*/>;

class RenderInReference : public ::testing::TestWithParam<Param> {};

TEST_P(RenderInReference, KernelMatchesReferenceInEveryBlendMode)
{
    const auto [srcIndex, correct, flagIndex, weightIndex, stream] = GetParam();
    const WeightGroup weights = WeightGroup(weightIndex);
    Rgba8Rig rig(stream);

    SampleBoard samples;
    board = &samples;
    const Src src = Src(srcIndex);
    for (int i = 0; i < Rgba8Rows::width; ++i) {
        uint8_t raw[16];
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
    const uint8_t background[4] = {1, 2, 3, 4};
    std::memcpy(ctx.backgroundRgba8, background, 4);

    const auto ft = kFlagGroupTraits[flagIndex];
    vdr::RenderInKernel kernel = nullptr;
    vdr::selectRenderInKernel(&kernel, kSourceCodes[srcIndex], vdr::kPixelRgba8, correct, false, ft.background,
                              ft.opaque, ft.fade, kWeightModeOf[weightIndex]);
    ASSERT_NE(kernel, nullptr);

    Rgba8Rows start;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < Rgba8Rows::width; ++i) {
            // The layers differ from the main row so that each row's own
            // emptiness decides the average.
            start.colour[size_t(k)][size_t(i)] = k == 0 ? kColumns[i].dest : (k == 1 ? 0xFFFFFFFFu : 0x08102030u);
            start.weight[size_t(k)][size_t(i)] = 0.25f + float(k);
        }
    const RefCase base{src, correct, FlagGroup(flagIndex), weights, 0};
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
        auto points = pointsRow(Rgba8Rows::width);
        for (int i = 0; i < Rgba8Rows::width; ++i)
            points[size_t(i)].x = kColumns[i].x;
        ctx.blendMode = mode;
        kernel(0, kRow, kXStart, kXEnd, points.data(), &ctx);

        RefCase rc = base;
        rc.blendMode = mode;
        const RefResult want = reference(rc, start, *geometry.correction(), ctx);
        const Rgba8Rows got = rig.read();
        const int rowsCompared = rig.hasLayers() ? 3 : 1;
        for (int k = 0; k < rowsCompared; ++k)
            for (int i = 0; i < Rgba8Rows::width; ++i) {
                EXPECT_EQ(got.colour[size_t(k)][size_t(i)], want.rows.colour[size_t(k)][size_t(i)])
                    << "row " << k << " column " << i;
                EXPECT_NEAR(got.weight[size_t(k)][size_t(i)], want.rows.weight[size_t(k)][size_t(i)],
                            2e-5 * std::max(1.0f, std::fabs(want.rows.weight[size_t(k)][size_t(i)])))
                    << "weight row " << k << " column " << i;
            }
        EXPECT_EQ(records[0].highestRow, want.highestRow);
        for (int i = 0; i < Rgba8Rows::width; ++i)
            EXPECT_EQ(points[size_t(i)].radius, -1.0) << "vignetting is off: no radius is cached";
    }
    board = nullptr;
}

std::string paramName(const ::testing::TestParamInfo<Param>& info)
{
    static const char* srcs[] = {"Rgba8", "Rgba16", "Half", "Float"};
    static const char* flags[] = {"BackgroundOpaque", "BackgroundFade", "Background", "Opaque", "Fade", "Plain"};
    static const char* weights[] = {"Fusion", "Hdr", "Bracketed", "MaskLocked", "Single"};
    const auto [s, c, f, w, st] = info.param;
    return std::string(srcs[s]) + (c ? "Corrected" : "Plain") + flags[f] + weights[w] + (st ? "Stream" : "Memory");
}

// Every kernel into a stream destination; all but the bracketed ones (which
// need layers) also into an in-memory destination.
std::vector<Param> allCases()
{
    std::vector<Param> cases;
    for (int s = 0; s < 4; ++s)
        for (bool c : {false, true})
            for (int f = 0; f < 6; ++f)
                for (int w = 0; w < 5; ++w)
                    for (bool stream : {true, false})
                        if (stream || WeightGroup(w) != WeightGroup::Bracketed)
                            cases.emplace_back(s, c, f, w, stream);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllRgba8Kernels, RenderInReference, ::testing::ValuesIn(allCases()), paramName);

} // namespace
