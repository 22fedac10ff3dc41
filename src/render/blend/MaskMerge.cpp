#include "render/blend/MaskMerge.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/PixelTypes.h"
#include "render/blend/BlendDither.h"
#include "render/blend/BlendPixels.h"

namespace vdr {
namespace {

// Half and float differ only in how a channel is loaded and stored.
struct HalfChannels {
    static constexpr size_t bytes = 8;
    static float load(const uint8_t* p, int c) { return halfToFloat(half{load16(p, c)}); }
    static void store(uint8_t* p, int c, float v) { store16(p, c, floatToHalf(v).bits); }
};
struct FloatChannels {
    static constexpr size_t bytes = 16;
    static float load(const uint8_t* p, int c) { return loadFloat(p, c); }
    static void store(uint8_t* p, int c, float v) { storeFloat(p, c, v); }
};

template <class Channels>
void mergeOpacityRow(uint8_t* result, const uint8_t* image, const trect* rect, const uint8_t* mask)
{
    for (int32_t x = rect->left; x < rect->right; ++x) {
        uint8_t* r = result + size_t(x) * Channels::bytes;
        const uint8_t* i = image + size_t(x) * Channels::bytes;
        const float oR = Channels::load(r, 3);
        const float oI = Channels::load(i, 3);
        if (!(oR > 0.0f)) {
            if (oI > 0.0f)
                std::memcpy(r, i, Channels::bytes);
            continue;
        }
        if (!(oI > 0.0f))
            continue;
        const float t = float(mask[x]) / 255.0f;
        const float wR = oR * t;
        const float wI = oI * (1.0f - t);
        const float inverse = 1.0f / (wR + wI);
        for (int c = 0; c < 3; ++c)
            Channels::store(r, c, (Channels::load(i, c) * wI + Channels::load(r, c) * wR) * inverse);
        Channels::store(r, 3, std::max(wR, wI));
    }
}

} // namespace

void mergeLevelRowByMask16(uint8_t* result, const uint8_t* image, const trect* rect, const uint8_t* mask,
                           bool dither)
{
    for (int32_t x = rect->left; x < rect->right; ++x) {
        uint8_t* r = result + size_t(x) * 8;
        const uint8_t* i = image + size_t(x) * 8;
        const uint16_t tR = load16(r, 3);
        const uint16_t tI = load16(i, 3);
        const int hR = tR >> 8;
        const int hI = tI >> 8;
        if (hR == 255) {
            if (hI != 255)
                std::memcpy(r, i, 8);
            continue;
        }
        if (hI == 255)
            continue;
        const int m = mask[x];
        const auto oR = float(255 - hR);
        const auto oI = float(255 - hI);
        float wR = oR * float(m) / (oR + oI);
        float wI = oI * float(255 - m) / (oR + oI);
        if (dither && m > 1 && m < 253) {
            const int32_t r1 = blendDitherDraw();
            const int32_t r2 = blendDitherDraw();
            wR = float(int(double(r1) * 2.0 / 32767.0 + double(wR) - 0.5));
            wI = float(int(double(r2) * 2.0 / 32767.0 + double(wI) - 0.5));
        }
        const float inverse = 1.0f / (wR + wI);
        for (int c = 0; c < 3; ++c) {
            float v = (float(int16_t(load16(i, c))) * wI + float(int16_t(load16(r, c))) * wR) * inverse;
            if (!(v >= -32767.5f && v <= 32767.5f))
                v = 0.0f;
            store16(r, c, uint16_t(int16_t(int(v))));
        }
        if (!(hR < hI))
            store16(r, 3, tI);
    }
}

void mergeLevelRowByMaskHalf(uint8_t* result, const uint8_t* image, const trect* rect, const uint8_t* mask,
                             bool /*dither*/)
{
    mergeOpacityRow<HalfChannels>(result, image, rect, mask);
}

void mergeLevelRowByMaskFloat(uint8_t* result, const uint8_t* image, const trect* rect, const uint8_t* mask)
{
    mergeOpacityRow<FloatChannels>(result, image, rect, mask);
}

} // namespace vdr
