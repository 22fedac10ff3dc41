#include "color/PostProcessTonemap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "color/InternalCMS.h"
#include "color/TonemapSettings.h"
#include "color/ToneCurve.h"
#include "image/PixelTypes.h"

namespace vdr {

// ---------------------------------------------------------------------------
// Free helpers

CubicSpline::CubicSpline(const float* x, const float* y, int n)
{
    count = std::clamp(n, 0, kMaxPoints);
    for (int k = 0; k < count; ++k) {
        xs[k] = x[k];
        ys[k] = y[k];
    }
    if (count < 2)
        return;
    double secants[kMaxPoints] = {};
    for (int k = 0; k + 1 < count; ++k)
        secants[k] = (ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]);
    tangents[0] = secants[0];
    tangents[count - 1] = secants[count - 2];
    for (int k = 1; k + 1 < count; ++k)
        tangents[k] = (secants[k - 1] + secants[k]) / 2.0;
    // A flat run stays flat: no overshoot next to it.
    for (int k = 0; k + 1 < count; ++k) {
        if (std::fabs(secants[k]) < 1e-10) {
            tangents[k] = 0.0;
            tangents[k + 1] = 0.0;
        }
    }
}

float CubicSpline::evaluate(float xf) const
{
    if (count == 0)
        return 0.0f;
    const double x = xf;
    if (count == 1 || x >= xs[count - 1])
        return static_cast<float>(ys[count - 1]);
    if (x <= xs[0])
        return static_cast<float>(ys[0]);
    // Interval k with xs[k] <= x < xs[k + 1].
    int lo = 0, hi = count - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (xs[mid] <= x)
            lo = mid;
        else
            hi = mid;
    }
    const int k = lo;
    const double h = xs[k + 1] - xs[k];
    const double t = (x - xs[k]) / h;
    const double t2 = t * t, t3 = t2 * t;
    const double v = (2 * t3 - 3 * t2 + 1) * ys[k] + (t3 - 2 * t2 + t) * h * tangents[k] +
                     (-2 * t3 + 3 * t2) * ys[k + 1] + (t3 - t2) * h * tangents[k + 1];
    return static_cast<float>(v);
}

void fitCubicSpline(const float* xs, const float* ys, int count, float* table257)
{
    const CubicSpline spline(xs, ys, count);
    for (int k = 0; k <= 256; ++k)
        table257[k] = spline.evaluate(static_cast<float>(k) * 0.00390625f);
}

float cubicBSplineKernel(float x)
{
    if (!(x > -1.0f && x < 1.0f))
        return 0.0f;
    const float t = 2.0f * x + 2.0f;
    const int k = static_cast<int>(t);
    const float f = t - static_cast<float>(k);
    const float f2 = f * f, f3 = f2 * f;
    float v;
    switch (k) {
    case 0: v = f3 / 6.0f; break;
    case 1: v = (f2 + f) / 2.0f - f3 / 2.0f + 1.0f / 6.0f; break;
    case 2: v = f3 / 2.0f - f2 + 2.0f / 3.0f; break;
    default: v = f2 / 2.0f - f3 / 6.0f + (1.0f / 6.0f - f / 2.0f); break;
    }
    return 1.5f * v;
}

namespace {

// Sign set, zero, infinity or NaN: the pixel is empty.
bool halfOpacityIsEmpty(uint16_t a) { return (a & 0x8000) != 0 || (a & 0x7FFF) == 0 || (a & 0x7C00) == 0x7C00; }

} // namespace

uint8_t halfOpacityToTransparency8(uint16_t a)
{
    if (halfOpacityIsEmpty(a))
        return 255;
    const float o = halfToFloatTable(a);
    if (o >= 1.0f)
        return 0;
    // Truncated: a half source has no rounding term, unlike a float source.
    return static_cast<uint8_t>(static_cast<int32_t>((1.0f - o) * 254.0f));
}

uint16_t halfOpacityToTransparency16(uint16_t a)
{
    if (halfOpacityIsEmpty(a))
        return 65535;
    const float o = halfToFloatTable(a);
    if (o >= 1.0f)
        return 0;
    return static_cast<uint16_t>(static_cast<int32_t>((1.0f - o) * 65279.0f + 0.5f));
}

namespace hdr {

float debevecWeights[1024];
float highlightTable[257];
float shadowZone[257];
float highlightZone[257];
float midtoneZone[257];
const float lumaWeights[4] = {0.05369f, 0.67408f, 0.27223f, 0.0f};

namespace hdrTools {
void createDebevecWeights(float* table, int n)
{
    for (int i = 0; i < n; ++i) {
        const float x = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        const float w = std::min(x, 1.0f - x) + 0.0001f;
        table[i] = std::clamp(w, 0.0001f, 1.0f);
    }
}
} // namespace hdrTools

namespace {

void fillHdrTables()
{
    hdrTools::createDebevecWeights(debevecWeights, 1024);
    for (int i = 0; i < 256; ++i)
        highlightTable[i] = 0.18f * cubicBSplineKernel(static_cast<float>(i) * 0.003921569f);
    highlightTable[256] = cubicBSplineKernel(1.0f);

    float previous = -1.0f;
    for (int i = 0; i <= 256; ++i) {
        const float u = static_cast<float>(std::pow(static_cast<double>(i) / 256.0, 0.4545454446934474));
        const float g = u * (1.0f - u);
        const float m = 32.0f * std::sqrt(g) * g * g;
        midtoneZone[i] = m;
        if (m > previous) {
            shadowZone[i] = 1.0f - m;
            highlightZone[i] = 0.0f;
        } else {
            shadowZone[i] = 0.0f;
            highlightZone[i] = 1.0f - m;
        }
        previous = m;
    }
}

// The tables are filled once, whichever comes first: the start-up call or a
// tone mapper built during another unit's static initialisation.
void ensureHdrTables()
{
    static std::once_flag once;
    std::call_once(once, fillHdrTables);
}

inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; } // NaN gives 0

// Linear interpolation of a 257-entry table at position s in [0, 256]; at
// 256 entry 256 alone gives the value.
inline float lookup257At(const float* table, float s)
{
    if (!(s > 0.0f)) // NaN included
        return table[0];
    if (s >= 256.0f)
        return table[256];
    const int k = static_cast<int>(s);
    return table[k] + (table[k + 1] - table[k]) * (s - static_cast<float>(k));
}

// The same at 256 v for v in [0, 1].
inline float lookup257(const float* table, float v) { return lookup257At(table, 256.0f * v); }

inline float halfBitsToFloat(uint16_t h) { return halfToFloat(half{h}); }
inline uint16_t floatToHalfBits(float v) { return floatToHalf(v).bits; }

inline float filmic(float l)
{
    return (l * (l + 0.0245786f) - 0.000090537f) / (l * (0.983729f * l + 0.432951f) + 0.238081f);
}

} // namespace

void initHdrTables() { ensureHdrTables(); }

// ---------------------------------------------------------------------------
// PostProcessTonemap

PostProcessTonemap::PostProcessTonemap(TonemapSettings* s, int32_t* mode, InternalCMS* c)
    : settings(s), hdrMode(mode), cms(c)
{
    update();
}

void PostProcessTonemap::update()
{
    ensureHdrTables();
    const int32_t mode = hdrMode ? *hdrMode : 0;
    // Without a settings record nothing can be applied.
    tonemap = settings && (mode == 2 || mode == 6);
    buildToneTable();
    buildCurveTable();
    active = tonemap || adjustmentsActive;
    pixelOp = tonemap ? &tonemapPixel : active ? &colorPixel : &noPixelOp;
}

void PostProcessTonemap::buildToneTable()
{
    if (!tonemap || !settings) {
        whiteNorm = 1.0f;
        for (int i = 0; i < 65536; ++i)
            toneTable[i] = static_cast<uint16_t>(i);
        return;
    }
    const TonemapSettings& s = *settings;
    const float whitePower = static_cast<float>(std::pow(2.0, static_cast<double>(-0.04f * s.whitepoint)));
    const float blackTerm = static_cast<float>(0.025 * static_cast<double>(s.blackpoint));
    const float white = std::max(whitePower * s.whiteScale + blackTerm, 0.0f);
    const float scale = static_cast<float>(std::pow(2.0, static_cast<double>(s.exposure)) * 1.7999999523162842);
    const float v = white * scale;
    whiteNorm = static_cast<float>(1.0 / static_cast<double>(std::max(filmic(v), 0.0625f)));

    const float black = static_cast<float>(-0.025 * static_cast<double>(s.blackpoint));
    const float slope = static_cast<float>(std::pow(2.0, static_cast<double>(s.compression)));
    const float pivotSum = 1.0f / (std::pow(0.22699387f, -slope) + 1.0f) + 0.5f;
    const float pivot = static_cast<float>(static_cast<double>(pivotSum) - 0.185);

    for (int i = 0; i < 65536; ++i) {
        if ((i & 0x7C00) == 0x7C00) {
            toneTable[i] = static_cast<uint16_t>(i); // infinities and NaNs pass unchanged
            continue;
        }
        const float x = halfToFloatTable(static_cast<uint16_t>(i));
        const float l = std::max(black + (1.0f - black) * x, 0.0f) * scale;
        const float m = std::clamp(filmic(l) * whiteNorm, 0.0f, 1.0f);
        // Odds of the output = (odds of m / odds of the pivot) ^ slope.
        const float r = ((1.0f - pivot) * m) / ((1.0f - m) * pivot);
        const float out = 1.0f / (std::pow(r, -slope) + 1.0f);
        toneTable[i] = floatToHalfBits(out);
    }
}

void PostProcessTonemap::buildToneCurvePoints(float* table257) const
{
    const float sh = settings ? settings->shadows : 0.0f;
    const float li = settings ? settings->lights : 0.0f;
    const float xs[7] = {0.0f, 0.18f, 0.45f, 0.5f, 0.55f, 0.82f, 1.0f};
    const float ys[7] = {0.0f,
                         0.18f + static_cast<float>(0.0008 * static_cast<double>(sh)),
                         0.45f,
                         0.5f,
                         0.55f,
                         0.82f + static_cast<float>(0.0008 * static_cast<double>(li)),
                         1.0f};
    fitCubicSpline(xs, ys, 7, table257);
}

void PostProcessTonemap::buildCurveTable()
{
    adjustmentsActive = settings ? settings->checkNeutral() : false;
    const float contrast = settings ? settings->contrast : 0.0f;
    const float midtones = settings ? settings->midtones : 0.0f;

    float base[257];
    buildToneCurvePoints(base);
    const float c = static_cast<float>(0.5 - 0.004 * static_cast<double>(midtones));
    for (int i = 0; i <= 256; ++i) {
        float a = std::pow(static_cast<float>(i) * 0.00390625f, 0.4166666567f);
        if (contrast != 0.0f)
            a = 1.0f / (std::pow(a / (1.0f - a), -1.0f - 0.5f * contrast) + 1.0f);
        if (midtones != 0.0f)
            a = 1.0f / (1.0f / (((1.0f - c) * a) / ((1.0f - a) * c)) + 1.0f);
        if (a >= 0.0f && a < 1.0f) {
            const float s = 256.0f * a;
            const int k = std::min(static_cast<int>(s), 255);
            a = base[k] + (base[k + 1] - base[k]) * (s - static_cast<float>(k));
        }
        baseCurve[i] = std::pow(clamp01(a), 2.4000000954f);
    }
    for (int k = 0; k < 256; ++k)
        baseCurvePairs[k] = {baseCurve[k], baseCurve[k + 1] - baseCurve[k]};
    baseCurvePairs[256] = {baseCurve[256], 0.0f};

    computeGains();
    buildUserCurveTables();
    buildColorMix();
}

void PostProcessTonemap::computeGains()
{
    if (!settings) {
        buildVibranceTable();
        return;
    }
    TonemapSettings& s = *settings;
    s.gainR = s.gainG = s.gainB = 1.0f;
    std::fill(std::begin(s.gainVector), std::end(s.gainVector), 1.0f);
    if (s.colorBalanceActive && (s.temperature != 0.0f || s.tint != 0.0f)) {
        const float t = s.temperature;
        const float n = s.tint;
        float tg, ng;
        if (t >= 0.0f) {
            s.gainR *= std::pow(2.0f, 0.02f * t);
            tg = 0.01f * t;
        } else {
            s.gainB *= std::pow(2.0f, -0.02f * t);
            tg = -0.006666667f * t;
        }
        s.gainG *= std::pow(2.0f, tg);
        if (n >= 0.0f) {
            s.gainB *= std::pow(2.0f, 0.014285714f * n);
            ng = 0.00952381f * n;
        } else {
            s.gainG *= std::pow(2.0f, -0.014285714f * n);
            ng = -0.007142857f * n;
        }
        s.gainR *= std::pow(2.0f, ng);
        s.gainVector[0] = s.gainB;
        s.gainVector[1] = s.gainG;
        s.gainVector[2] = s.gainR;
        s.gainVector[3] = 1.0f;
    }
    buildVibranceTable();
}

void PostProcessTonemap::buildVibranceTable()
{
    const float a = settings ? settings->vibrance : 1.0f;
    for (int i = 0; i <= 64; ++i) {
        if (a != 1.0f) {
            const double e = std::exp(static_cast<double>((0.5f - static_cast<float>(i) / 64.0f) * 6.5f * a));
            vibranceTable[i] = a - static_cast<float>(static_cast<double>(a - 1.0f) / (e + 1.0));
        } else {
            vibranceTable[i] = static_cast<float>(i) / 64.0f;
        }
    }
    for (int k = 0; k < 64; ++k)
        vibrancePairs[k] = {vibranceTable[k], vibranceTable[k + 1] - vibranceTable[k]};
    vibrancePairs[64] = {vibranceTable[64], 0.0f};
}

void PostProcessTonemap::sampleUserCurve(int curve, const float weights[3], float* table257)
{
    // The user draws curves on encoded values of the working space; the
    // tables work on linear values, so the curve is carried through the
    // panorama's decoding.
    sampleCurveFromZero(1, settings->toneCurves[curve], curveScratch, 64);
    const float weightSum = weights[0] + weights[1] + weights[2];
    CurvePoints& points = curveScratchPoints;
    points.clear();
    for (int i = 0; i < 64; ++i) {
        const int e = static_cast<int>(static_cast<float>(i) * 1040.2381591796875f + 0.5f);
        const int f = static_cast<int>(clamp01(curveScratch[i]) * 65535.0f + 0.5f);
        const uint16_t in16[3] = {static_cast<uint16_t>(e), static_cast<uint16_t>(e), static_cast<uint16_t>(e)};
        const uint16_t out16[3] = {static_cast<uint16_t>(f), static_cast<uint16_t>(f), static_cast<uint16_t>(f)};
        float in[3], out[3];
        InternalCMS::rgb16ToLinear(cms, in16, in);
        InternalCMS::rgb16ToLinear(cms, out16, out);
        // rgb16ToLinear works in memory order B, G, R; weights are R, G, B.
        const float x = (weights[0] * in[2] + weights[1] * in[1] + weights[2] * in[0]) / weightSum;
        const float y = (weights[0] * out[2] + weights[1] * out[1] + weights[2] * out[0]) / weightSum;
        points.push_back(CurvePoint{x, y});
    }
    sampleCurveFromZero(1, points, table257, 257);
}

bool PostProcessTonemap::sameSampledCurve(int curve) const
{
    const SampledCurve& sampled = sampledCurves[curve];
    const CurvePoints& points = settings->toneCurves[curve];
    return sampled.valid && sampled.cms == cms && sampled.colorSpace == cms->colorSpace &&
           sampled.points.size() == points.size() &&
           (points.empty() || std::memcmp(sampled.points.data(), points.data(), points.size() * sizeof(CurvePoint)) == 0);
}

void PostProcessTonemap::noteSampledCurve(int curve)
{
    SampledCurve& sampled = sampledCurves[curve];
    sampled.valid = true;
    sampled.points = settings->toneCurves[curve];
    sampled.cms = cms;
    sampled.colorSpace = cms->colorSpace;
}

void PostProcessTonemap::buildUserCurveTables()
{
    auto ramp = [this](float* table, int curve) {
        for (int k = 0; k <= 256; ++k)
            table[k] = static_cast<float>(k) / 256.0f;
        sampledCurves[curve].valid = false;
    };
    auto ensureSegment = [](CurvePoints& curve) {
        if (curve.size() < 2) {
            curve.clear();
            curve.push_back(CurvePoint{0.0f, 0.0f});
            curve.push_back(CurvePoint{1.0f, 1.0f});
        }
    };
    // Sampling a curve walks thousands of spline steps per point; the table
    // depends only on the points and the decoding, so it is kept while
    // neither changes.
    auto sample = [&](int curve, const float weights[3], float* table) {
        ensureSegment(settings->toneCurves[curve]);
        if (sameSampledCurve(curve))
            return;
        sampleUserCurve(curve, weights, table);
        noteSampledCurve(curve);
    };
    const bool master = settings && cms && settings->masterCurveModified;
    const bool channels = settings && cms && settings->channelCurvesModified;
    if (master) {
        const float w[3] = {1.0f, 1.0f, 1.0f};
        sample(0, w, masterCurveTable);
    } else {
        ramp(masterCurveTable, 0);
    }
    if (channels) {
        float* tables[3] = {redCurveTable, greenCurveTable, blueCurveTable};
        for (int c = 0; c < 3; ++c) {
            float w[3] = {0.0f, 0.0f, 0.0f};
            w[c] = 1.0f;
            sample(c + 1, w, tables[c]);
        }
    } else {
        ramp(redCurveTable, 1);
        ramp(greenCurveTable, 2);
        ramp(blueCurveTable, 3);
    }
}

void PostProcessTonemap::buildColorMix()
{
    if (!settings || !settings->mixActive) {
        std::fill(std::begin(mixRed), std::end(mixRed), 0.0f);
        std::fill(std::begin(mixGreen), std::end(mixGreen), 0.0f);
        std::fill(std::begin(mixBlue), std::end(mixBlue), 0.0f);
        return;
    }
    const float* b = settings->balance; // lights RGB, midtones RGB, shadows RGB
    float* mixes[3] = {mixRed, mixGreen, mixBlue};
    for (int c = 0; c < 3; ++c) {
        const float lights = b[c], mid = b[3 + c], shadow = b[6 + c];
        for (int k = 0; k <= 256; ++k)
            mixes[c][k] = 0.25f * (0.01f * shadow * shadowZone[k] + 0.006666667f * mid * midtoneZone[k] +
                                   0.005f * lights * highlightZone[k]);
    }
}

void PostProcessTonemap::applyCurvePreservingHue(float* p, const float* table)
{
    int hi = 0, lo = 0;
    for (int i = 1; i < 3; ++i) {
        if (p[i] > p[hi])
            hi = i;
        if (p[i] < p[lo])
            lo = i;
    }
    if (p[hi] == p[lo]) {
        const float t = lookup257(table, p[lo]);
        p[0] = p[1] = p[2] = t;
        return;
    }
    const int mid = 3 - hi - lo;
    const float low = p[lo], high = p[hi];
    const float tLow = lookup257(table, low);
    const float tHigh = lookup257(table, high);
    // The middle value keeps its relative position between the other two.
    p[mid] = tLow + (p[mid] - low) * (tHigh - tLow) / (high - low);
    p[lo] = tLow;
    p[hi] = tHigh;
}

void PostProcessTonemap::tonemapStage(float* p) const
{
    if (!settings->toneStageEnabled)
        return;
    const float b = p[0], g = p[1], r = p[2];
    // Highlight desaturation of red only: strong red highlights shift toward
    // a neutral tone the way film shoulders do.
    if (!(b == g && g == r) && r - b > 1e-8f && r - g > 1e-8f && r > 0.01f) {
        const float d = std::max(r - b, r - g);
        const float s = std::fabs((g - b) / d);
        if (s < 1.0f) {
            const float x = 255.0f * s;
            const int k = static_cast<int>(x);
            const float h = highlightTable[k] + (highlightTable[k + 1] - highlightTable[k]) * (x - static_cast<float>(k));
            p[2] = r + (0.03f - r) * h * (d / r);
        }
    }
    for (int i = 0; i < 3; ++i)
        p[i] = halfBitsToFloat(toneTable[floatToHalfBits(p[i])]);
}

void PostProcessTonemap::adjustStage(float* p) const
{
    const TonemapSettings& s = *settings;
    const float opacity = p[3];
    for (int i = 0; i < 4; ++i)
        p[i] = clamp01(p[i]);
    p[3] = 0.0f;

    if (s.baseCurveActive)
        applyCurvePreservingHue(p, baseCurve);

    if (s.colorBalanceActive) {
        float c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = s.gainVector[i] * p[i];
        const float y = lumaWeights[0] * c[0] + lumaWeights[1] * c[1] + lumaWeights[2] * c[2] + lumaWeights[3] * c[3];
        if (s.saturation != 1.0f)
            for (int i = 0; i < 3; ++i)
                c[i] = (c[i] - y) * s.saturation + y;
        if (s.vibrance != 1.0f) {
            const float mx = std::max({c[0], c[1], c[2]});
            const float mn = std::min({c[0], c[1], c[2]});
            const float sat = std::min((mx - mn) / std::max(mx, 0.01f), 1.0f) * 64.0f;
            // A colour that is not a number (damaged gains in a project)
            // takes the first entry instead of an undefined conversion.
            const int k = sat >= 0.0f ? (sat < 64.0f ? static_cast<int>(sat) : 64) : 0;
            const float f = vibrancePairs[k].value + (sat - static_cast<float>(k)) * vibrancePairs[k].delta;
            for (int i = 0; i < 3; ++i)
                c[i] = (c[i] - y) * f + y;
        }
        for (int i = 0; i < 3; ++i)
            p[i] = clamp01(c[i]);
    }

    if (s.channelCurvesModified) {
        applyCurvePreservingHue(p, masterCurveTable);
        p[0] = lookup257(blueCurveTable, clamp01(p[0]));
        p[1] = lookup257(greenCurveTable, clamp01(p[1]));
        p[2] = lookup257(redCurveTable, clamp01(p[2]));
    } else if (s.masterCurveModified) {
        applyCurvePreservingHue(p, masterCurveTable);
    }

    if (s.mixActive) {
        const float y256 = 69.69088f * p[2] + 172.56448f * p[1] + 13.74464f * p[0];
        p[2] = clamp01(p[2] + lookup257At(mixRed, y256));
        p[1] = clamp01(p[1] + lookup257At(mixGreen, y256));
        p[0] = clamp01(p[0] + lookup257At(mixBlue, y256));
    }
    p[3] = opacity;
}

namespace {

float runPixelStages(const PostProcessTonemap* self, float* p, bool withTone)
{
    const float o = p[3];
    if (o == 0.0f || std::isnan(o))
        return 0.0f;
    const float input[3] = {p[0], p[1], p[2]};
    if (withTone)
        self->tonemapStage(p);
    self->adjustStage(p);
    if (o > 1.0f) {
        // Opacities above 1 blend the adjusted colour back toward the input:
        // 1 + w keeps a fraction w of the input colour.
        const float w = o - 1.0f;
        if (w >= 1.0f) {
            p[0] = input[0];
            p[1] = input[1];
            p[2] = input[2];
        } else {
            for (int i = 0; i < 3; ++i)
                p[i] = p[i] + (input[i] - p[i]) * w;
        }
        p[3] = w;
    }
    return 1.0f;
}

} // namespace

float PostProcessTonemap::tonemapPixel(const PostProcessTonemap* self, float* p) { return runPixelStages(self, p, true); }
float PostProcessTonemap::colorPixel(const PostProcessTonemap* self, float* p) { return runPixelStages(self, p, false); }
float PostProcessTonemap::noPixelOp(const PostProcessTonemap*, float*) { return 0.0f; }

namespace {

uint8_t floatOpacityToTransparency8(float x)
{
    if (!(x > 0.0f))
        return 255;
    if (x >= 1.0f)
        return 0;
    return static_cast<uint8_t>(static_cast<int32_t>((1.0f - x) * 254.0f + 0.5f));
}

uint16_t floatOpacityToTransparency16(float x)
{
    if (!(x > 0.0f))
        return 65535;
    if (x >= 1.0f)
        return 0;
    return static_cast<uint16_t>(static_cast<int32_t>((1.0f - x) * 65279.0f + 0.5f));
}

} // namespace

void PostProcessTonemap::pixelHalfToRgba8(const uint16_t* src, uint8_t* dst) const
{
    float f[4];
    for (int i = 0; i < 4; ++i)
        f[i] = halfBitsToFloat(src[i]);
    pixelOp(this, f);
    InternalCMS::pixelFloatToRgba8(cms, f, dst);
    dst[3] = halfOpacityToTransparency8(src[3]);
}

void PostProcessTonemap::pixelHalfToRgba16(const uint16_t* src, uint16_t* dst) const
{
    float f[4];
    for (int i = 0; i < 4; ++i)
        f[i] = halfBitsToFloat(src[i]);
    pixelOp(this, f);
    InternalCMS::pixelFloatToRgba16(cms, f, dst);
    dst[3] = halfOpacityToTransparency16(src[3]);
}

void PostProcessTonemap::pixelFloatToRgba8(const float* src, uint8_t* dst) const
{
    float f[4] = {src[0], src[1], src[2], src[3]};
    pixelOp(this, f);
    InternalCMS::pixelFloatToRgba8(cms, f, dst);
    dst[3] = floatOpacityToTransparency8(src[3]);
}

void PostProcessTonemap::pixelFloatToRgba16(const float* src, uint16_t* dst) const
{
    float f[4] = {src[0], src[1], src[2], src[3]};
    pixelOp(this, f);
    InternalCMS::pixelFloatToRgba16(cms, f, dst);
    dst[3] = floatOpacityToTransparency16(src[3]);
}

void PostProcessTonemap::convertRow(const void* source, int32_t sourceType, void* destination,
                                    int32_t destinationType, int start, int end, bool forceOpaque) const
{
    const bool to8 = destinationType == kPixelRgba8;
    const bool to16 = destinationType == kPixelRgba16 || destinationType == kPixelRgba15;
    const bool halve = destinationType == kPixelRgba15;
    if (cms && (to8 || to16) && start < end) {
        if (sourceType == kPixelRgbaHalf) {
            const uint8_t* s = static_cast<const uint8_t*>(source);
            for (int i = start; i < end; ++i) {
                uint16_t px[4];
                std::memcpy(px, s + 8 * static_cast<size_t>(i), 8);
                if (to8) {
                    uint8_t out[4];
                    pixelHalfToRgba8(px, out);
                    std::memcpy(static_cast<uint8_t*>(destination) + 4 * static_cast<size_t>(i), out, 4);
                } else {
                    uint16_t out[4];
                    pixelHalfToRgba16(px, out);
                    if (halve)
                        for (int c = 0; c < 3; ++c)
                            out[c] = static_cast<uint16_t>(out[c] >> 1);
                    std::memcpy(static_cast<uint8_t*>(destination) + 8 * static_cast<size_t>(i), out, 8);
                }
            }
        } else if (sourceType == kPixelRgbaFloat) {
            const uint8_t* s = static_cast<const uint8_t*>(source);
            for (int i = start; i < end; ++i) {
                float px[4];
                std::memcpy(px, s + 16 * static_cast<size_t>(i), 16);
                if (to8) {
                    uint8_t out[4];
                    pixelFloatToRgba8(px, out);
                    std::memcpy(static_cast<uint8_t*>(destination) + 4 * static_cast<size_t>(i), out, 4);
                } else {
                    uint16_t out[4];
                    pixelFloatToRgba16(px, out);
                    if (halve)
                        for (int c = 0; c < 3; ++c)
                            out[c] = static_cast<uint16_t>(out[c] >> 1);
                    std::memcpy(static_cast<uint8_t*>(destination) + 8 * static_cast<size_t>(i), out, 8);
                }
            }
        }
    }
    if (!forceOpaque)
        return;
    uint8_t* d = static_cast<uint8_t*>(destination);
    for (int i = start; i < end; ++i) {
        switch (destinationType) {
        case kPixelRgba8: d[4 * static_cast<size_t>(i) + 3] = 0; break;
        case kPixelRgba16:
        case kPixelRgba15: {
            const uint16_t v = 0;
            std::memcpy(d + 8 * static_cast<size_t>(i) + 6, &v, 2);
            break;
        }
        case kPixelRgbaHalf: {
            const uint16_t v = 0x3C00;
            std::memcpy(d + 8 * static_cast<size_t>(i) + 6, &v, 2);
            break;
        }
        case kPixelRgbaFloat: {
            const float v = 1.0f;
            std::memcpy(d + 16 * static_cast<size_t>(i) + 12, &v, 4);
            break;
        }
        default: return;
        }
    }
}

PostProcessTonemap& globalTonemap()
{
    // Function-local statics: valid whenever first asked for, independent of
    // the order in which other units' globals are built.
    static TonemapSettings settings;
    static int32_t mode = 0;
    static PostProcessTonemap instance(&settings, &mode, &globalCMS());
    return instance;
}

} // namespace hdr
} // namespace vdr
