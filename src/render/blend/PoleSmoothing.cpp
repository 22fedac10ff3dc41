#include "render/blend/PoleSmoothing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "image/StreamImage.h"
#include "render/blend/BlendPixels.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/LevelAccess.h"

namespace vdr {

namespace {

constexpr float kNearlyEmpty = 0.00391f;

float signedSquare(float v) { return v * std::abs(v); }
float signedRoot(float u) { return u >= 0.0f ? std::sqrt(u) : -std::sqrt(-u); }
float clampUnit(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Plain mean of the present 16-bit pixels; false when there is none.
bool mean16(const uint8_t* row, int32_t width, float* mean)
{
    float sum[3] = {0.0f, 0.0f, 0.0f};
    double n = 0.0;
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = row + size_t(x) * 8;
        if (load16(p, 3) >= kEmptyTransparency)
            continue;
        for (int c = 0; c < 3; ++c)
            sum[c] += float(load16(p, c));
        n += 1.0;
    }
    if (n == 0.0)
        return false;
    for (int c = 0; c < 3; ++c)
        mean[c] = float(double(sum[c]) * (1.0 / n));
    return true;
}

// Signed-square mean of the present pixels of a row read through `load`.
template <class Load, class Present>
bool meanSquare(int32_t width, Load&& load, Present&& present, float* mean)
{
    float sum[3] = {0.0f, 0.0f, 0.0f};
    double n = 0.0;
    for (int32_t x = 0; x < width; ++x) {
        if (!present(x))
            continue;
        float v[4];
        load(x, v);
        for (int c = 0; c < 3; ++c)
            sum[c] += signedSquare(v[c]);
        n += 1.0;
    }
    if (n == 0.0)
        return false;
    for (int c = 0; c < 3; ++c)
        mean[c] = signedRoot(float(double(sum[c]) * (1.0 / n)));
    return true;
}

bool meanSquareFloat(const float* row, int32_t width, float* mean)
{
    return meanSquare(
        width, [&](int32_t x, float* v) { std::copy(row + size_t(x) * 4, row + size_t(x) * 4 + 4, v); },
        [&](int32_t x) { return row[size_t(x) * 4 + 3] > 0.0f; }, mean);
}

void loadHalf(const half* row, int32_t x, float* v) { halfRgbaToFloat(row + size_t(x) * 4, v); }

void storeHalfColour(half* p, const float* v)
{
    for (int c = 0; c < 3; ++c)
        floatToHalf(p[c], v[c]);
}

} // namespace

void smoothRowToMean16(uint8_t* row, int32_t width, float f)
{
    float mean[3];
    if (!mean16(row, width, mean))
        return;
    for (int32_t x = 0; x < width; ++x) {
        uint8_t* p = row + size_t(x) * 8;
        if (load16(p, 3) >= kEmptyTransparency)
            continue;
        for (int c = 0; c < 3; ++c)
            store16(p, c, uint16_t(int32_t(float(load16(p, c)) * f + mean[c] * (1.0f - f) + 0.5f)));
    }
}

void smoothRowToMeanFloat(float* row, int32_t width, float f)
{
    float mean[3];
    if (!meanSquareFloat(row, width, mean))
        return;
    for (int32_t x = 0; x < width; ++x) {
        float* p = row + size_t(x) * 4;
        const float o = clampUnit(p[3]);
        if (!(o > 0.0f && o < kNearlyEmpty))
            continue;
        for (int c = 0; c < 3; ++c)
            p[c] = f * p[c] + (1.0f - f) * mean[c];
    }
}

void smoothRowToMeanHalf(half* row, int32_t width, int32_t window, float f)
{
    if (width <= 0 || window <= 0)
        return;
    const std::vector<half> copy(row, row + size_t(width) * 4);
    std::vector<float> squares(size_t(width) * 3, 0.0f);
    std::vector<uint8_t> present(size_t(width), 0);
    for (int32_t x = 0; x < width; ++x) {
        float v[4];
        loadHalf(copy.data(), x, v);
        present[size_t(x)] = halfOpacityPresent(copy[size_t(x) * 4 + 3].bits) ? 1 : 0;
        if (present[size_t(x)])
            for (int c = 0; c < 3; ++c)
                squares[size_t(x) * 3 + size_t(c)] = signedSquare(v[c]);
    }
    const int32_t before = (window % 2 == 1) ? (window - 1) / 2 : window / 2 - 1;
    const auto wrapIndex = [&](int32_t i) { return ((i % width) + width) % width; };
    // Sliding window sums: add the entering pixel, subtract the leaving one.
    double sum[3] = {0.0, 0.0, 0.0};
    int32_t count = 0;
    for (int32_t k = -before; k < window - before; ++k) {
        const int32_t i = wrapIndex(k);
        if (!present[size_t(i)])
            continue;
        ++count;
        for (int c = 0; c < 3; ++c)
            sum[c] += squares[size_t(i) * 3 + size_t(c)];
    }
    for (int32_t x = 0; x < width; ++x) {
        if (count > 0) {
            float v[4];
            loadHalf(copy.data(), x, v);
            if (clampUnit(v[3]) > 0.0f) {
                float out[3];
                for (int c = 0; c < 3; ++c)
                    out[c] = v[c] * f + signedRoot(float(sum[c] / count)) * (1.0f - f);
                storeHalfColour(row + size_t(x) * 4, out);
            }
        }
        const int32_t leaving = wrapIndex(x - before);
        const int32_t entering = wrapIndex(x - before + window);
        if (present[size_t(leaving)]) {
            --count;
            for (int c = 0; c < 3; ++c)
                sum[c] -= squares[size_t(leaving) * 3 + size_t(c)];
        }
        if (present[size_t(entering)]) {
            ++count;
            for (int c = 0; c < 3; ++c)
                sum[c] += squares[size_t(entering) * 3 + size_t(c)];
        }
    }
}

namespace {

// The weighted pull of one colour channel.
float weightedPull(float v, float mean, float o, float f, float s)
{
    if (o < kNearlyEmpty)
        return v * f + mean * (1.0f - f);
    const float r = std::min(s, 1.0f) * (1.0f - f);
    return v * (1.0f - r) + mean * r;
}

} // namespace

void smoothRowToMeanWeighted16(uint8_t* row, int32_t width, float f, float s)
{
    float mean[3];
    if (!mean16(row, width, mean))
        return;
    for (int32_t x = 0; x < width; ++x) {
        uint8_t* p = row + size_t(x) * 8;
        const uint16_t t = load16(p, 3);
        if (t >= kEmptyTransparency)
            continue;
        const float o = 1.0f - float(t) * (1.0f / 65280.0f);
        if (!(o > 0.0f))
            continue;
        for (int c = 0; c < 3; ++c)
            store16(p, c, uint16_t(int32_t(weightedPull(float(load16(p, c)), mean[c], o, f, s) + 0.5f)));
    }
}

void smoothRowToMeanWeightedFloat(float* row, int32_t width, float f, float s)
{
    float mean[3];
    if (!meanSquareFloat(row, width, mean))
        return;
    for (int32_t x = 0; x < width; ++x) {
        float* p = row + size_t(x) * 4;
        const float o = clampUnit(p[3]);
        if (!(o > 0.0f))
            continue;
        for (int c = 0; c < 3; ++c)
            p[c] = weightedPull(p[c], mean[c], o, f, s);
    }
}

void smoothRowToMeanWeightedHalf(half* row, int32_t width, float f, float s)
{
    float mean[3];
    if (!meanSquare(
            width, [&](int32_t x, float* v) { loadHalf(row, x, v); },
            [&](int32_t x) { return halfOpacityPresent(row[size_t(x) * 4 + 3].bits); }, mean))
        return;
    for (int32_t x = 0; x < width; ++x) {
        half* p = row + size_t(x) * 4;
        float v[4];
        loadHalf(row, x, v);
        const float o = clampUnit(v[3]);
        if (!(o > 0.0f))
            continue;
        float out[3];
        for (int c = 0; c < 3; ++c)
            out[c] = weightedPull(v[c], mean[c], o, f, s);
        storeHalfColour(p, out);
    }
}

} // namespace vdr

namespace KvRenderer {

void DiskBlending::smoothPoleRows(StreamImage* level, double* span) const
{
    if (section.kind != vdr::projectionSpherical || !wrap || level == nullptr || span == nullptr)
        return;
    const int32_t H = level->getHeight();
    const double c = double(H) / (section.extent[1] - section.extent[0]) * *span;
    if (c < 0.1)
        return;
    *span *= 0.6666666666666666;
    const double m = std::min(double(H - 1), c);
    const float step = 1.0f / (float(std::ceil(m) + 1.0) + 0.5f);
    const int32_t w = level->getWidth();
    auto smooth = [&](int32_t y, float factor) {
        LockedRow row(level, y, false);
        uint8_t* p = row.get();
        if (p == nullptr)
            return;
        switch (level->getPixelType()) {
        case vdr::kPixelRgba16:
        case vdr::kPixelRgba15:
            vdr::smoothRowToMean16(p, w, factor);
            break;
        case vdr::kPixelRgbaHalf:
            vdr::smoothRowToMeanHalf(reinterpret_cast<vdr::half*>(p), w, w, factor);
            break;
        case vdr::kPixelRgbaFloat:
            vdr::smoothRowToMeanFloat(reinterpret_cast<float*>(p), w, factor);
            break;
        default:
            break;
        }
    };
    if (section.extent[2] <= -89.99) {
        float g = 0.0f;
        for (int32_t y = 0; y <= m; ++y) {
            smooth(y, std::sqrt(g));
            g = std::min(g + step, 1.0f);
        }
    }
    if (section.extent[3] >= 89.99) {
        float g = 0.0f;
        for (int32_t y = H - 1; y >= H - 1 - m; --y) {
            smooth(y, std::sqrt(g));
            g = std::min(g + step, 1.0f);
        }
    }
}

} // namespace KvRenderer
