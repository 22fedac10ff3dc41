#include "render/blend/LevelMerge.h"

#include <algorithm>
#include <cmath>

#include "render/blend/BlendMask.h"
#include "render/blend/LaplaceLevelData.h"

namespace vdr {

FusionTuning fusionTuning;
SharpnessTuning plainSharpness{{50.0f}, {1.0f}, {0.3f}};
SharpnessTuning adaptiveSharpness{{50.0f}, {1.0f}, {0.2f}};

namespace {

constexpr float kInverse65280 = 1.5318628e-5f;

float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

float opacity16(const uint8_t* p) { return 1.0f - float(load16(p, 3)) * kInverse65280; }
bool present16(const uint8_t* p) { return load16(p, 3) < kEmptyTransparency; }

// The common first steps: an empty destination takes a present source whole;
// an empty source changes nothing. False when the merge is done.
template <class Present, int Bytes>
bool needsMerge(const uint8_t* src, uint8_t* dst, Present present)
{
    if (!present(dst)) {
        if (present(src))
            std::memcpy(dst, src, Bytes);
        return false;
    }
    return present(src);
}

bool presentHalf(const uint8_t* p) { return halfOpacityPresent(load16(p, 3)); }
bool presentFloat(const uint8_t* p) { return loadFloat(p, 3) > 0.0f; }

int16_t clampTruncate16(float v)
{
    v = std::clamp(v, -32767.0f, 32767.0f);
    return int16_t(int32_t(v));
}

// Share of the destination under the mask for half and float levels: the
// fourth power of the distance from 0.5 makes the transition flat near the
// seam's middle.
float maskShareSoft(float m, float sharpness)
{
    const double c = double(m) - 0.5;
    const double q = c >= 0.0 ? std::pow(2.0 * c, 4.0) : -std::pow(-2.0 * c, 4.0);
    return clamp01(float(q) * 0.5f * sharpness + 0.5f);
}

float maskValue(const KvRenderer::LaplaceLevelData& rec, int32_t x, int32_t y)
{
    return rec.blendMask->sample(float(x) / rec.maskScaleX, float(y) / rec.maskScaleY, rec.level);
}

// Colour of a half or float merge: linear on difference levels, in the
// blend domain on the coarsest level.
float mixColour(float wd, float dc, float ws, float sc, float n, bool differenceLevel)
{
    if (differenceLevel)
        return (ws * sc + wd * dc) * n;
    return fromBlendDomain((ws * toBlendDomain(sc) + wd * toBlendDomain(dc)) * n);
}

struct HalfAccess {
    static constexpr int bytes = 8;
    static void load(const uint8_t* p, float* v)
    {
        half h[4];
        std::memcpy(h, p, 8);
        halfRgbaToFloat(h, v);
    }
    static void storeColour(uint8_t* p, const float* v)
    {
        for (int c = 0; c < 3; ++c)
            store16(p, c, floatToHalf(v[c]).bits);
    }
    static void copyOpacity(const uint8_t* from, uint8_t* to) { std::memcpy(to + 6, from + 6, 2); }
    static void storeOpacity(uint8_t* p, float o) { store16(p, 3, floatToHalf(o).bits); }
};

struct FloatAccess {
    static constexpr int bytes = 16;
    static void load(const uint8_t* p, float* v) { std::memcpy(v, p, 16); }
    static void storeColour(uint8_t* p, const float* v) { std::memcpy(p, v, 12); }
    static void copyOpacity(const uint8_t* from, uint8_t* to) { std::memcpy(to + 12, from + 12, 4); }
    static void storeOpacity(uint8_t* p, float o) { storeFloat(p, 3, o); }
};

template <class Access>
void mergeByAlphaWide(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec)
{
    float s[4], d[4], out[3];
    Access::load(src, s);
    Access::load(dst, d);
    const float od = d[3], os = s[3];
    const float share = clamp01((od - os) / std::max({od, os, 0.25f}) * rec.sharpness + 0.5f);
    const bool differenceLevel = rec.coarseImage != nullptr;
    for (int c = 0; c < 3; ++c)
        out[c] = differenceLevel ? share * d[c] + (1.0f - share) * s[c]
                                 : fromBlendDomain(share * toBlendDomain(d[c]) + (1.0f - share) * toBlendDomain(s[c]));
    Access::storeColour(dst, out);
    if (os > od)
        Access::copyOpacity(src, dst);
}

template <class Access>
void mergeByMaskWide(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec, int32_t x, int32_t y)
{
    float s[4], d[4], out[3];
    Access::load(src, s);
    Access::load(dst, d);
    const float e = maskShareSoft(maskValue(rec, x, y), rec.sharpness);
    const float wd = e * d[3];
    const float ws = (1.0f - e) * s[3];
    const float n = 1.0f / (ws + wd);
    const bool differenceLevel = rec.coarseImage != nullptr;
    for (int c = 0; c < 3; ++c)
        out[c] = mixColour(wd, d[c], ws, s[c], n, differenceLevel);
    Access::storeColour(dst, out);
    if (ws > wd)
        Access::storeOpacity(dst, ws);
}

} // namespace

void mergeLevelPixelByAlpha16(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec)
{
    if (!needsMerge<decltype(&present16), 8>(src, dst, present16))
        return;
    const float od = opacity16(dst), os = opacity16(src);
    const float share = clamp01((od - os) / std::max({od, os, 0.25f}) * rec.sharpness + 0.5f);
    for (int c = 0; c < 3; ++c) {
        const float v = float(int16_t(load16(dst, c))) * share + float(int16_t(load16(src, c))) * (1.0f - share);
        store16(dst, c, uint16_t(clampTruncate16(v)));
    }
    store16(dst, 3, std::min(load16(dst, 3), load16(src, 3)));
}

void mergeLevelPixelByAlphaHalf(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec)
{
    if (needsMerge<decltype(&presentHalf), 8>(src, dst, presentHalf))
        mergeByAlphaWide<HalfAccess>(src, dst, rec);
}

void mergeLevelPixelByAlphaFloat(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec)
{
    if (needsMerge<decltype(&presentFloat), 16>(src, dst, presentFloat))
        mergeByAlphaWide<FloatAccess>(src, dst, rec);
}

void mergeLevelPixelByMask16(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec, int32_t x,
                             int32_t y)
{
    if (!needsMerge<decltype(&present16), 8>(src, dst, present16))
        return;
    const float m = maskValue(rec, x, y);
    const float e = clamp01((m - 0.5f) * rec.sharpness * 0.2994012f + 0.5f);
    const float wd = e * opacity16(dst);
    const float ws = (1.0f - e) * opacity16(src);
    const float n = 1.0f / (ws + wd);
    for (int c = 0; c < 3; ++c) {
        const float v = (float(int16_t(load16(src, c))) * ws + float(int16_t(load16(dst, c))) * wd) * n;
        store16(dst, c, uint16_t(clampTruncate16(v)));
    }
    store16(dst, 3, std::min(load16(dst, 3), load16(src, 3)));
}

void mergeLevelPixelByMaskHalf(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec, int32_t x,
                               int32_t y)
{
    if (needsMerge<decltype(&presentHalf), 8>(src, dst, presentHalf))
        mergeByMaskWide<HalfAccess>(src, dst, rec, x, y);
}

void mergeLevelPixelByMaskFloat(const uint8_t* src, uint8_t* dst, const KvRenderer::LaplaceLevelData& rec, int32_t x,
                                int32_t y)
{
    if (needsMerge<decltype(&presentFloat), 16>(src, dst, presentFloat))
        mergeByMaskWide<FloatAccess>(src, dst, rec, x, y);
}

std::array<float, 18> levelSharpnessTable(int32_t levelCount, bool adaptive)
{
    const SharpnessTuning& set = adaptive ? adaptiveSharpness : plainSharpness;
    const float F = set.feather.load(std::memory_order_relaxed);
    const float E = set.factor.load(std::memory_order_relaxed);
    const float L = set.limit.load(std::memory_order_relaxed);
    const float r = float(std::pow(double(L) / double(F), 1.0 / double(std::max(levelCount, 1))));
    std::array<float, 18> table{};
    float x = F;
    for (int k = 0; k < 18; ++k) {
        table[size_t(k)] = std::pow((x - L) / (F - L), E) * F + L;
        x = x * r;
        if (F > L)
            x = std::max(x, L);
    }
    return table;
}

float fusionWeight(float b, float g, float r)
{
    const float ub = toBlendDomain(b), ug = toBlendDomain(g), ur = toBlendDomain(r);
    const float h = 0.2126f * ur + 0.7152f * ug + 0.0722f * ub;
    const float sigma = fusionTuning.sigma.load(std::memory_order_relaxed);
    const float spread = std::sqrt((ub - h) * (ub - h) + (ug - h) * (ug - h) + (ur - h) * (ur - h));
    return fusionTuning.saturation.load(std::memory_order_relaxed) * spread +
           fusionTuning.exposure.load(std::memory_order_relaxed) *
               std::exp(-(h - 0.5f) * (h - 0.5f) / (2.0f * sigma * sigma));
}

void fusionDetailHalf(half* pixel, const WeightedPixelSum& expanded)
{
    if (noWeight(expanded.weight))
        return;
    const float inv = 1.0f / expanded.weight;
    float a[3], b[3];
    for (int c = 0; c < 3; ++c) {
        b[c] = expanded.sum[c] * inv;
        a[c] = halfToFloat(pixel[c]);
    }
    // Three tone variants of each colour: itself, its square root, its fifth
    // power.
    float va[3][3], vb[3][3];
    for (int c = 0; c < 3; ++c) {
        va[0][c] = a[c];
        va[1][c] = std::sqrt(a[c]);
        va[2][c] = float(std::pow(double(a[c]), 5.0));
        vb[0][c] = b[c];
        vb[1][c] = std::sqrt(b[c]);
        vb[2][c] = float(std::pow(double(b[c]), 5.0));
    }
    const float contrast = fusionTuning.contrast.load(std::memory_order_relaxed);
    float wa[3], wb[3];
    for (int k = 0; k < 3; ++k) {
        wa[k] = fusionWeight(va[k][0], va[k][1], va[k][2]) + 1e-12f;
        wb[k] = fusionWeight(vb[k][0], vb[k][1], vb[k][2]) + 1e-12f;
        float d = 0.0f;
        for (int c : {1, 0, 2})
            d += std::sqrt(std::abs(std::sqrt(vb[k][c]) - std::sqrt(va[k][c])));
        d = std::min(1.0f, d * 0.3333f) * contrast;
        wa[k] += d;
        wb[k] += d;
    }
    float out[3];
    for (int c = 0; c < 3; ++c) {
        const float A = (wa[0] * va[0][c] + wa[1] * va[1][c] + wa[2] * va[2][c]) / (wa[0] + wa[1] + wa[2]);
        const float B = (wb[0] * vb[0][c] + wb[1] * vb[1][c] + wb[2] * vb[2][c]) / (wb[0] + wb[1] + wb[2]);
        out[c] = toBlendDomain(A) - toBlendDomain(B);
    }
    for (int c = 0; c < 3; ++c)
        floatToHalf(pixel[c], out[c]);
}

} // namespace vdr
