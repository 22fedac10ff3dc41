#include "image/PixelTypes.h"

#include <array>
#include <bit>

namespace vdr {

namespace {

struct Layout {
    int32_t code;
    int32_t bytes;
    int32_t channels;
};

constexpr Layout kLayouts[] = {
    {1, 3, 3},          {2, 3, 3},          {16, 3, 3},         {32, 3, 3},
    {4, 4, 4},          {8, 4, 4},          {64, 4, 4},         {128, 4, 4},
    {256, 1, 1},        {512, 1, 1},
    {1024, 6, 3},       {2048, 6, 3},       {0x4000, 6, 3},     {0x8000, 6, 3},
    {4096, 8, 4},       {8192, 8, 4},       {0x10000, 8, 4},    {0x20000, 8, 4},
    {0x40000, 2, 1},    {0x80000, 2, 1},
    {0x100000, 8, 4},
    {0x200000, 12, 3},  {0x800000, 12, 3},
    {0x400000, 16, 4},  {0x1000000, 16, 4},
    {0x2000000, 2, 1},  {0x4000000, 4, 1},
    {0x40000000, 6, 3},
};

const Layout* findLayout(int32_t code)
{
    for (const Layout& l : kLayouts)
        if (l.code == code)
            return &l;
    return nullptr;
}

// Exact float bits of a half bit pattern, subnormals, infinities and NaN
// payloads included.
constexpr uint32_t halfBitsToFloatBits(uint16_t h)
{
    const uint32_t sign = uint32_t(h & 0x8000u) << 16;
    const uint32_t exponent = (h >> 10) & 0x1Fu;
    uint32_t fraction = h & 0x3FFu;
    if (exponent == 0x1F)
        return sign | 0x7F800000u | (fraction << 13);
    if (exponent != 0)
        return sign | ((exponent + 112u) << 23) | (fraction << 13);
    if (fraction == 0)
        return sign;
    // Subnormal: normalise the fraction.
    int32_t e = 113;
    while ((fraction & 0x400u) == 0) {
        fraction <<= 1;
        --e;
    }
    return sign | (uint32_t(e) << 23) | ((fraction & 0x3FFu) << 13);
}

constexpr std::array<float, 65536> makeHalfToFloat()
{
    std::array<float, 65536> t{};
    for (uint32_t h = 0; h < 65536; ++h)
        t[h] = std::bit_cast<float>(halfBitsToFloatBits(uint16_t(h)));
    return t;
}

// Base and shift by the float's biased exponent e; the sign adds 0x8000.
struct BaseShift {
    std::array<uint16_t, 512> base{};
    std::array<uint8_t, 512> shift{};
};

constexpr BaseShift makeBaseShift()
{
    BaseShift t;
    for (int e = 0; e < 256; ++e) {
        uint16_t base = 0;
        uint8_t shift = 24;
        if (e <= 102) {
            base = 0;
            shift = 24;
        } else if (e <= 112) {
            base = uint16_t(0x0400 >> (113 - e));
            shift = uint8_t(126 - e);
        } else if (e <= 142) {
            base = uint16_t((e - 112) << 10);
            shift = 13;
        } else if (e <= 254) {
            base = 0x7C00;
            shift = 24;
        } else {
            base = 0x7C00;
            shift = 13;
        }
        t.base[size_t(e)] = base;
        t.shift[size_t(e)] = shift;
        t.base[size_t(e) | 0x100] = uint16_t(base | 0x8000);
        t.shift[size_t(e) | 0x100] = shift;
    }
    return t;
}

constexpr std::array<std::array<uint16_t, 256>, 256> makeProduct()
{
    std::array<std::array<uint16_t, 256>, 256> t{};
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
            t[size_t(i)][size_t(j)] = uint16_t(i * j);
    return t;
}

constexpr std::array<uint8_t, 65536> makeRoundDiv255()
{
    std::array<uint8_t, 65536> t{};
    for (int v = 0; v < 65536; ++v) {
        const int q = (v + 127) / 255;
        t[size_t(v)] = uint8_t(q < 255 ? q : 255);
    }
    return t;
}

} // namespace

// All tables are constant-initialised, so they are valid before main runs and
// before any other unit's start-up code uses them.
namespace halfdetail {
constinit const std::array<float, 65536> halfToFloatTable = makeHalfToFloat();
constinit const std::array<uint16_t, 512> floatToHalfBase = makeBaseShift().base;
constinit const std::array<uint8_t, 512> floatToHalfShift = makeBaseShift().shift;
} // namespace halfdetail

constinit const std::array<std::array<uint16_t, 256>, 256> productTable = makeProduct();
constinit const std::array<uint8_t, 65536> roundDiv255Table = makeRoundDiv255();

void initLookupTables()
{
    // Nothing to build: the mix tables are constant data. Kept as the
    // start-up step so that start-up order stays explicit if a table ever
    // needs run-time data.
}

void pixelTypeLayout(int32_t code, int32_t& bytesPerPixel, int32_t& channels)
{
    if (const Layout* l = findLayout(code)) {
        bytesPerPixel = l->bytes;
        channels = l->channels;
        return;
    }
    bytesPerPixel = 1;
    channels = 1;
}

int32_t pixelTypeBytes(int32_t code)
{
    const Layout* l = findLayout(code);
    return l ? l->bytes : 4;
}

bool isFloatPixelType(int32_t code)
{
    switch (code) {
    case 0x100000:
    case 0x200000:
    case 0x400000:
    case 0x800000:
    case 0x1000000:
    case 0x4000000:
    case 0x40000000:
        return true;
    default:
        return false;
    }
}

} // namespace vdr
