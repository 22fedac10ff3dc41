#include "interpolation/InterpolationTables.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vdr {

namespace {

constexpr uint16_t halfOneBits = 0x3C00;

// Exact value of a half bit pattern, computed here rather than taken from the
// pixel tables so that this unit's static initialisation depends on nothing else.
double halfValue(uint16_t h)
{
    const int e = (h >> 10) & 31;
    const int m = h & 1023;
    double v;
    if (e == 0)
        v = std::ldexp(double(m), -24);
    else if (e == 31)
        v = m ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
    else
        v = std::ldexp(double(1024 + m), e - 25);
    return (h & 0x8000) ? -v : v;
}

// Weights of one row of the table of order a. Everything is single
// precision except the tap distance, which is formed exactly in double and
// rounded once; the order of production and summation is from the last
// entry to the first, which the stored tables depend on bit for bit.
void fillLanczosRow(int a, double v, float* row)
{
    float raw[16];
    float sum = 0.0f;
    for (int j = -a; j <= a - 1; ++j) {
        const int m = a - 1 - j;
        const float d = float(j >= 0 ? j + v : (-v) - j);
        float w;
        if (d < 1e-6f) {
            w = 1.0f;
        } else {
            const float t = d * 3.1415927f;
            const float dd = d * d;
            switch (a) {
            case 2: {
                const float s = std::sin(t);
                w = (std::sin(t * 0.5f) * (s + s)) * (0.101321176f / dd);
                break;
            }
            case 3:
                w = (std::sin(t * 0.33333334f) * std::sin(t)) * (0.30396354f / dd);
                break;
            case 4:
                w = (std::sin(t * 0.25f) * std::sin(t)) * (0.4052847f / dd);
                break;
            default:
                w = (std::sin(t * 0.125f) * std::sin(t)) * (0.8105694f / dd);
                break;
            }
        }
        raw[m] = w;
        sum = sum + w;
    }
    const float inv = 1.0f / sum;
    for (int m = 0; m < 2 * a; ++m)
        row[m] = raw[m] * inv;
}

struct Tables {
    float l2[lanczosRows * 4];
    float l3[lanczosRows * 6];
    float l4[lanczosRows * 8];
    float l8[lanczosRows * 16];
    float halfSqrt[65536];

    Tables()
    {
        for (int r = 0; r < lanczosRows; ++r) {
            const double v = r / 1024.0;
            fillLanczosRow(2, v, l2 + r * 4);
            fillLanczosRow(3, v, l3 + r * 6);
            fillLanczosRow(4, v, l4 + r * 8);
            fillLanczosRow(8, v, l8 + r * 16);
        }
        for (uint32_t h = 0; h < 65536; ++h) {
            const float value = float(halfValue(uint16_t(h)));
            halfSqrt[h] = (h & 0x8000) || std::isnan(value) ? value : std::sqrt(value);
        }
    }
};

// Built by the first use or by static initialisation, whichever comes first,
// so that kernels called from other units' static initialisers still find it.
const Tables& tables()
{
    static const Tables t;
    return t;
}

} // namespace

alignas(16) const uint8_t outOfRangePixelRGBA8[16][4] = {
#define P8 {255, 255, 255, 255}
    P8, P8, P8, P8, P8, P8, P8, P8, P8, P8, P8, P8, P8, P8, P8, P8,
#undef P8
};
alignas(16) const uint16_t outOfRangePixelRGBA16[16][4] = {
#define P16 {65535, 65535, 65535, 65535}
    P16, P16, P16, P16, P16, P16, P16, P16, P16, P16, P16, P16, P16, P16, P16, P16,
#undef P16
};
alignas(16) const uint16_t outOfRangePixelRGBAHalf[16][4] = {
#define PH {halfOneBits, halfOneBits, halfOneBits, 0}
    PH, PH, PH, PH, PH, PH, PH, PH, PH, PH, PH, PH, PH, PH, PH, PH,
#undef PH
};
alignas(16) const float outOfRangePixelRGBAFloat[16][4] = {
#define PF {1.0f, 1.0f, 1.0f, 0.0f}
    PF, PF, PF, PF, PF, PF, PF, PF, PF, PF, PF, PF, PF, PF, PF, PF,
#undef PF
};

const float* const lanczos2Weights = tables().l2;
const float* const lanczos3Weights = tables().l3;
const float* const lanczos4Weights = tables().l4;
const float* const lanczos8Weights = tables().l8;
const float* const halfSqrtTable = tables().halfSqrt;
const float* const halfToSqrtFloatTable = tables().halfSqrt;

const float* lanczosWeights(int order)
{
    switch (order) {
    case 2:
        return tables().l2;
    case 3:
        return tables().l3;
    case 4:
        return tables().l4;
    case 8:
        return tables().l8;
    default:
        return nullptr;
    }
}

} // namespace vdr
