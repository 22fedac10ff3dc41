#include "render/blend/PyramidOperations.h"

#include <cmath>

#include "image/StreamImage.h"
#include "render/blend/LevelStores.h"
#include "render/blend/PyramidDrivers.h"

namespace KvRenderer {

using vdr::GPixelF;

namespace {

int32_t clampRow(int32_t i, int32_t height)
{
    return i < 0 ? 0 : (i >= height ? height - 1 : i);
}

template <class Traits, class Store>
void reduceOneBand(StreamImage* source, StreamImage* destination, const vdr::trect& band, bool wrap)
{
    const int32_t W = source->getWidth();
    const int32_t H = source->getHeight();
    reduceLevelRect(
        source, destination, band, [&](int32_t i) { return clampRow(i, H); },
        [&](const uint8_t* row, int32_t j, GPixelF& cell) {
            vdr::levelTap<Traits>(row, vdr::mapFilterColumn(j, W, wrap), cell);
        },
        [](uint8_t* p, const GPixelF& s) { Store::store(p, s); });
}

// ---- Grey reduction --------------------------------------------------------

// One grey tap or sum: the value and its weight. The filter sums it as it
// sums a four-channel cell, in the same order, so every value and weight
// comes out as the four-channel filter's first channel would, from a quarter
// of the state.
struct GreyCell {
    float value = 0.0f;
    float weight = 0.0f;
};

void addCell(GreyCell& out, const GreyCell& a, const GreyCell& b)
{
    out.value = a.value + b.value;
    out.weight = a.weight + b.weight;
}

template <class Load, class Store>
void reduceGrey(StreamImage* source, StreamImage* destination, const vdr::trect& rect, bool wrap, int32_t bytes,
                Load&& load, Store&& store)
{
    const int32_t W = source->getWidth();
    const int32_t H = source->getHeight();
    // Bands of even height: every coarse row is finished by exactly one band,
    // from the same fine rows as in one pass.
    forEachBand(rect, [&](const vdr::trect& band) {
        reduceLevelRect<GreyCell>(
            source, destination, band, [&](int32_t i) { return clampRow(i, H); },
            [&](const uint8_t* row, int32_t j, GreyCell& cell) {
                cell = GreyCell{};
                const int32_t x = vdr::mapFilterColumn(j, W, wrap);
                if (row == nullptr || x < 0)
                    return;
                cell.value = load(row + size_t(x) * bytes);
                cell.weight = 1.0f;
            },
            [&](uint8_t* p, const GreyCell& s) { store(p, s.weight != 0.0f ? s.value / s.weight : 0.0f); });
    });
}

} // namespace

void PyramidOperations::reduceLevelBand(StreamImage* source, StreamImage* destination, const vdr::trect& band,
                                        bool wrap)
{
    switch (source->getPixelType()) {
    case vdr::kPixelRgba15:
        reduceOneBand<vdr::Level15, vdr::ReduceStore15>(source, destination, band, wrap);
        break;
    case vdr::kPixelRgbaHalf:
        reduceOneBand<vdr::LevelHalf, vdr::ReduceStoreHalf>(source, destination, band, wrap);
        break;
    case vdr::kPixelRgbaFloat:
        reduceOneBand<vdr::LevelFloat, vdr::ReduceStoreFloat>(source, destination, band, wrap);
        break;
    default:
        break;
    }
}

bool PyramidOperations::reduceLevel(StreamImage* source, StreamImage* destination, const vdr::trect& rect, bool wrap)
{
    forEachBand(rect, [&](const vdr::trect& band) { reduceLevelBand(source, destination, band, wrap); });
    return true;
}

bool PyramidOperations::reduceGreyLevel(StreamImage* source, StreamImage* destination, const vdr::trect& rect,
                                        bool wrap)
{
    switch (source->getPixelType()) {
    case vdr::kPixelGray8:
        reduceGrey(
            source, destination, rect, wrap, 1, [](const uint8_t* p) { return float(*p); },
            [](uint8_t* p, float v) {
                const int32_t q = int32_t(v + 0.5f);
                *p = uint8_t(q < 0 ? 0 : (q > 255 ? 255 : q));
            });
        break;
    case vdr::kPixelGrayHalf:
        reduceGrey(
            source, destination, rect, wrap, 2,
            [](const uint8_t* p) { return vdr::halfToFloat(vdr::half{vdr::load16(p, 0)}); },
            [](uint8_t* p, float v) { vdr::store16(p, 0, vdr::floatToHalf(v).bits); });
        break;
    case vdr::kPixelGrayFloat:
        reduceGrey(
            source, destination, rect, wrap, 4, [](const uint8_t* p) { return vdr::loadFloat(p, 0); },
            [](uint8_t* p, float v) { vdr::storeFloat(p, 0, v); });
        break;
    default:
        break;
    }
    return true;
}

bool PyramidOperations::expandLevel(StreamImage* coarse, StreamImage* fine, const vdr::trect& rect, int32_t op,
                                    bool wrap)
{
    if (op < 0 || op > 6)
        return true;
    forEachBand(rect, [&](const vdr::trect& band) { expandLevelBand(coarse, fine, band, op, wrap); });
    return true;
}

void PyramidOperations::expandLevelBand(StreamImage* coarse, StreamImage* fine, const vdr::trect& band, int32_t op,
                                        bool wrap)
{
    if (op < 0 || op > 6)
        return;
    vdr::withLevelTraits(coarse->getPixelType(), [&](auto traits) {
        using Traits = decltype(traits);
        expandLevelRect<Traits>(coarse, fine, band, wrap, [op](uint8_t* p, const GPixelF& s) {
            // Empty fine pixels keep all four channels.
            if (!Traits::present(p))
                return;
            if constexpr (Traits::code == vdr::kPixelRgba15)
                vdr::expandKernel15(op, p, s);
            else if constexpr (Traits::code == vdr::kPixelRgbaHalf)
                vdr::expandKernelHalf(op, p, s);
            else
                vdr::expandKernelFloat(op, p, s);
        });
    });
}

} // namespace KvRenderer

namespace vdr {

namespace {

int32_t clampInt(int32_t v, int32_t lo, int32_t hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The blend-domain and linear rules of the half and float operations.
float floatOperation(int32_t op, float d, float m)
{
    switch (op) {
    case KvRenderer::expandSub:
    case KvRenderer::expandSubMerge:
        return toBlendDomain(d) - toBlendDomain(m);
    case KvRenderer::expandAdd:
    case KvRenderer::expandAddInpaint:
        return fromBlendDomain(d + toBlendDomain(m));
    case KvRenderer::expandSet:
        return m;
    case KvRenderer::expandAddPlain:
        return d + m;
    default:
        return d - m;
    }
}

void means(int32_t op, const GPixelF& a, float* m)
{
    if (op == KvRenderer::expandSet) {
        const float r = 1.0f / a.weight;
        for (int c = 0; c < 3; ++c)
            m[c] = a.sum[c] * r;
    } else {
        for (int c = 0; c < 3; ++c)
            m[c] = a.sum[c] / a.weight;
    }
}

} // namespace

void expandKernel15(int32_t op, uint8_t* pixel, const GPixelF& a)
{
    if (noWeight(a.weight))
        return;
    const float r = 1.0f / a.weight;
    for (int c = 0; c < 3; ++c) {
        // The rounded mean: a product with the reciprocal, except for the
        // inpainting add, which divides.
        const float half = a.weight / 2.0f;
        const int32_t q =
            op == KvRenderer::expandAddInpaint ? int32_t((a.sum[c] + half) / a.weight) : int32_t((a.sum[c] + half) * r);
        const int32_t d = int16_t(load16(pixel, c));
        int32_t v;
        switch (op) {
        case KvRenderer::expandSub:
        case KvRenderer::expandSubMerge:
            v = d - q; // a Gaussian level and its mean lie in 0..32767: always fits
            break;
        case KvRenderer::expandAdd:
        case KvRenderer::expandAddInpaint:
            v = clampInt(d + q, 0, 32767);
            break;
        case KvRenderer::expandSet:
            v = clampInt(q, 0, 32767);
            break;
        case KvRenderer::expandAddPlain:
            v = clampInt(d + q, -32768, 32767);
            break;
        default:
            v = clampInt(d - q, -32768, 32767);
            break;
        }
        store16(pixel, c, uint16_t(int16_t(v)));
    }
}

void expandKernelHalf(int32_t op, uint8_t* pixel, const GPixelF& a)
{
    if (noWeight(a.weight))
        return;
    float m[3];
    means(op, a, m);
    for (int c = 0; c < 3; ++c) {
        const float d = halfToFloat(half{load16(pixel, c)});
        store16(pixel, c, floatToHalf(floatOperation(op, d, m[c])).bits);
    }
}

void expandKernelFloat(int32_t op, uint8_t* pixel, const GPixelF& a)
{
    if (noWeight(a.weight))
        return;
    float m[3];
    means(op, a, m);
    for (int c = 0; c < 3; ++c)
        storeFloat(pixel, c, floatOperation(op, loadFloat(pixel, c), m[c]));
}

} // namespace vdr
