// Pixels of the four image types as floats and back, and the band run that
// reads the rows an effect needs through the host's callbacks.

#include "Effects.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace vdr::fx {

namespace {

float halfToFloat(uint16_t h)
{
    const uint32_t sign = uint32_t(h & 0x8000u) << 16;
    const uint32_t exponent = (h >> 10) & 0x1fu;
    uint32_t mantissa = h & 0x3ffu;
    uint32_t bits;
    if (exponent == 0) {
        if (mantissa == 0) {
            bits = sign;
        } else { // subnormal: normalise
            int e = -1;
            do {
                ++e;
                mantissa <<= 1;
            } while (!(mantissa & 0x400u));
            bits = sign | uint32_t(127 - 15 - e) << 23 | (mantissa & 0x3ffu) << 13;
        }
    } else if (exponent == 31) {
        bits = sign | 0x7f800000u | mantissa << 13;
    } else {
        bits = sign | (exponent + 127 - 15) << 23 | mantissa << 13;
    }
    return std::bit_cast<float>(bits);
}

// Round to nearest, ties to even; overflow gives infinity, NaN stays NaN.
uint16_t floatToHalf(float f)
{
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    const uint16_t sign = uint16_t((bits >> 16) & 0x8000u);
    const uint32_t magnitude = bits & 0x7fffffffu;
    if (magnitude >= 0x7f800000u)
        return uint16_t(sign | 0x7c00u | (magnitude > 0x7f800000u ? 0x200u : 0u));
    if (magnitude >= 0x477ff000u) // rounds to 65536 or more
        return uint16_t(sign | 0x7c00u);
    if (magnitude < 0x38800000u) { // below the smallest normal half
        if (magnitude < 0x33000000u)
            return sign;
        const uint32_t e = magnitude >> 23;
        const uint32_t m = (magnitude & 0x7fffffu) | 0x800000u;
        const uint32_t shift = 126 - e; // 14 .. 24
        uint32_t result = m >> shift;
        const uint32_t rest = m & ((1u << shift) - 1);
        const uint32_t halfway = 1u << (shift - 1);
        if (rest > halfway || (rest == halfway && (result & 1u)))
            ++result;
        return uint16_t(sign | result);
    }
    uint32_t result = magnitude - 0x38000000u; // rebias the exponent
    const uint32_t rest = result & 0x1fffu;
    result >>= 13;
    if (rest > 0x1000u || (rest == 0x1000u && (result & 1u)))
        ++result;
    return uint16_t(sign | result);
}

struct ByteTable {
    float values[256];
    ByteTable()
    {
        for (int i = 0; i < 256; ++i)
            values[i] = float(i) / 255.0f;
    }
};

template <typename T>
T quantise(float v, float maximum)
{
    // NaN fails both comparisons and ends at 0.
    const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return T(clamped * maximum + 0.5f);
}

} // namespace

int32_t bytesPerPixel(int32_t pixelType)
{
    switch (pixelType) {
    case 4: return 4;
    case 4096:
    case 8192:
    case 0x100000: return 8;
    case 0x400000: return 16;
    default: return 0;
    }
}

void loadRow(const uint8_t* pixels, int32_t pixelType, int32_t count, float* out)
{
    const size_t n = size_t(count) * 4;
    switch (pixelType) {
    case 4: {
        static const ByteTable table;
        for (size_t i = 0; i < n; ++i)
            out[i] = table.values[pixels[i]];
        break;
    }
    case 4096:
    case 8192: {
        const float scale = pixelType == 4096 ? 1.0f / 65535.0f : 1.0f / 32767.0f;
        for (size_t i = 0; i < n; ++i) {
            uint16_t v;
            std::memcpy(&v, pixels + 2 * i, 2);
            out[i] = float(v) * scale;
        }
        break;
    }
    case 0x100000:
        for (size_t i = 0; i < n; ++i) {
            uint16_t v;
            std::memcpy(&v, pixels + 2 * i, 2);
            out[i] = halfToFloat(v);
        }
        break;
    case 0x400000: std::memcpy(out, pixels, n * sizeof(float)); break;
    default: break;
    }
}

void storeRow(const float* values, int32_t pixelType, int32_t count, uint8_t* pixels)
{
    const size_t n = size_t(count) * 4;
    switch (pixelType) {
    case 4:
        for (size_t i = 0; i < n; ++i)
            pixels[i] = quantise<uint8_t>(values[i], 255.0f);
        break;
    case 4096:
    case 8192: {
        const float maximum = pixelType == 4096 ? 65535.0f : 32767.0f;
        for (size_t i = 0; i < n; ++i) {
            const uint16_t v = quantise<uint16_t>(values[i], maximum);
            std::memcpy(pixels + 2 * i, &v, 2);
        }
        break;
    }
    case 0x100000:
        for (size_t i = 0; i < n; ++i) {
            const uint16_t v = floatToHalf(values[i]);
            std::memcpy(pixels + 2 * i, &v, 2);
        }
        break;
    case 0x400000: std::memcpy(pixels, values, n * sizeof(float)); break;
    default: break;
    }
}

bool processBand(const EffectDefinition& effect, const Parameters& parameters, int32_t width, int32_t height,
                 int32_t pixelType, int32_t first, int32_t last, const RowAccess& access)
{
    if (width <= 0 || height <= 0 || first < 0 || last < first || last >= height || !bytesPerPixel(pixelType))
        return false;
    const int32_t radius = std::clamp(effect.radius(parameters), 0, kMaxRadius);
    const int32_t sourceFirst = std::max(0, first - radius);
    const int32_t sourceLast = std::min(height - 1, last + radius);
    const size_t rowFloats = size_t(width) * 4;

    // Kept between bands: a band run reuses the same sizes over and over.
    thread_local std::vector<float> source, out;
    source.resize(size_t(sourceLast - sourceFirst + 1) * rowFloats);
    out.resize(size_t(last - first + 1) * rowFloats);
    for (int32_t y = sourceFirst; y <= sourceLast; ++y) {
        const uint8_t* row = access.read(access.context, y);
        if (!row)
            return false;
        loadRow(row, pixelType, width, source.data() + size_t(y - sourceFirst) * rowFloats);
        if (access.release)
            access.release(access.context, y);
    }
    BandView view;
    view.width = width;
    view.height = height;
    view.sourceFirst = sourceFirst;
    view.sourceRows = sourceLast - sourceFirst + 1;
    view.source = source.data();
    view.first = first;
    view.last = last;
    view.out = out.data();
    effect.process(parameters, view);
    for (int32_t y = first; y <= last; ++y) {
        uint8_t* target = access.bandRow(access.context, y);
        if (!target)
            return false;
        storeRow(view.outRow(y), pixelType, width, target);
    }
    return true;
}

} // namespace vdr::fx
