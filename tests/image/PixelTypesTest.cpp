#include "image/PixelTypes.h"

#include "platform/CpuFeatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace pixeltypestest {

namespace {

using namespace vdr;

// Runs a body once on the table path and, where the processor has it, once
// on the F16C instruction path.
class HalfPaths : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && !detectCpuFeatureFlags().f16c)
            GTEST_SKIP() << "processor without F16C";
        CpuFeatureFlags wanted = detectCpuFeatureFlags();
        wanted.f16c = GetParam() ? 1 : 0;
        flags_ = std::make_unique<vdr::testing::ScopedCpuFeatureFlags>(wanted);
        ASSERT_EQ(bool(cpuFeatureFlags.f16c), GetParam());
    }
    void TearDown() override { flags_.reset(); }
    bool f16c() const { return GetParam(); }

private:
    std::unique_ptr<vdr::testing::ScopedCpuFeatureFlags> flags_;
};

std::string pathName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "F16C" : "Table"; }

INSTANTIATE_TEST_SUITE_P(Paths, HalfPaths, ::testing::Bool(), pathName);

float fromBits(uint32_t u) { return std::bit_cast<float>(u); }

TEST_P(HalfPaths, FloatToHalfTruncatesAtTheStatedValues)
{
    struct Case {
        float value;
        uint16_t table;
        uint16_t instruction;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {1.0f, 0x3C00, 0x3C00},
        {65504.0f, 0x7BFF, 0x7BFF},
        {65535.0f, 0x7BFF, 0x7BFF},
        {65536.0f, 0x7C00, 0x7BFF},
        {-65536.0f, 0xFC00, 0xFBFF},
        {1e30f, 0x7C00, 0x7BFF},
        {1.000732421875f, 0x3C00, 0x3C00}, // three quarters to the next half: truncated
        {-1.000732421875f, 0xBC00, 0xBC00},
        {0.5f, 0x3800, 0x3800},
        {0.0f, 0x0000, 0x0000},
        {-0.0f, 0x8000, 0x8000},
        {fromBits(0x33800000), 0x0001, 0x0001}, // 2^-24, smallest subnormal
        {fromBits(0x337FFFFF), 0x0000, 0x0000}, // just below it
        {fromBits(0x38800000), 0x0400, 0x0400}, // 2^-14, smallest normal
        {fromBits(0x387FFFFF), 0x03FF, 0x03FF}, // largest subnormal after truncation
        {std::numeric_limits<float>::infinity(), 0x7C00, 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00, 0xFC00},
    };
    for (const Case& c : cases) {
        const uint16_t want = f16c() ? c.instruction : c.table;
        EXPECT_EQ(floatToHalf(c.value).bits, want) << "value " << c.value;
        half out{0x1234};
        EXPECT_EQ(&floatToHalf(out, c.value), &out);
        EXPECT_EQ(out.bits, want) << "value " << c.value;
    }
    // NaN stays NaN on both paths.
    const uint16_t n = floatToHalf(nan).bits;
    EXPECT_EQ(n & 0x7C00, 0x7C00);
    EXPECT_NE(n & 0x03FF, 0);
}

TEST_P(HalfPaths, ClampedFloatToHalfGivesPositiveZeroForNegativesAndNaN)
{
    const float cases[] = {-0.5f, -1e-30f, std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::infinity()};
    for (float v : cases)
        EXPECT_EQ(clampedFloatToHalf(v).bits, 0x0000) << "value " << v;
    EXPECT_EQ(clampedFloatToHalf(0.5f).bits, 0x3800);
}

TEST_P(HalfPaths, HalfToFloatIsExactForEveryFiniteHalf)
{
    for (uint32_t h = 0; h < 65536; ++h) {
        const float f = halfToFloat(half{uint16_t(h)});
        if ((h & 0x7C00) == 0x7C00) {
            if (h & 0x3FF) {
                EXPECT_TRUE(std::isnan(f)) << std::hex << h;
            } else {
                EXPECT_TRUE(std::isinf(f)) << std::hex << h;
            }
            continue;
        }
        const int e = int((h >> 10) & 0x1F);
        const int m = int(h & 0x3FF);
        const double mag = e == 0 ? std::ldexp(double(m), -24) : std::ldexp(double(m + 1024), e - 25);
        const double want = (h & 0x8000) ? -mag : mag;
        ASSERT_EQ(double(f), want) << std::hex << h;
        // Every finite half survives the trip back unchanged.
        ASSERT_EQ(floatToHalf(f).bits, h) << std::hex << h;
    }
}

TEST_P(HalfPaths, VectorFormsMatchTheScalarConversion)
{
    const float in[4] = {0.25f, 70000.0f, -3.0009765625f, 1.0f};
    half out[4];
    floatRgbaToHalf(in, out);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i].bits, floatToHalf(in[i]).bits) << "lane " << i;
    half rgb[3] = {};
    floatRgbToHalf(in, rgb);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rgb[i].bits, out[i].bits) << "lane " << i;
    float back[4];
    halfRgbaToFloat(out, back);
    alignas(16) float vec[4];
    _mm_store_ps(vec, halfRgbaToFloatVector(out));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back[i], halfToFloat(out[i])) << "lane " << i;
        EXPECT_EQ(vec[i], back[i]) << "lane " << i;
    }
}

TEST(HalfConversion, InstructionPathMatchesTheProcessor)
{
    if (!detectCpuFeatureFlags().f16c)
        GTEST_SKIP() << "processor without F16C";
    // Every sign and exponent with many fraction patterns, NaNs included:
    // the inline instruction result equals the instruction, and the table
    // equals both below 65536 in magnitude.
    std::vector<uint32_t> patterns;
    for (uint32_t top = 0; top < 512; ++top) {
        for (uint32_t frac = 0; frac < (1u << 23); frac += 8191)
            patterns.push_back((top << 23) | frac);
        for (uint32_t frac : {0x1u, 0x1FFFu, 0x2000u, 0x3FFFFFu, 0x400000u, 0x7FFFFFu})
            patterns.push_back((top << 23) | frac);
    }
    for (uint32_t u : patterns) {
        const float v = std::bit_cast<float>(u);
        const uint16_t instruction = f16c::floatToHalfTruncate(v);
        ASSERT_EQ(floatToHalfInstructionResult(v), instruction) << std::hex << u;
        if (std::fabs(v) < 65536.0f) {
            ASSERT_EQ(floatToHalfTable(v), instruction) << std::hex << u;
        }
    }
    for (uint32_t h = 0; h < 65536; ++h) {
        const float table = halfToFloatTable(uint16_t(h));
        const float instruction = f16c::halfToFloat(uint16_t(h));
        // The instruction quiets signalling NaNs; the table keeps the payload.
        if (std::isnan(table)) {
            ASSERT_TRUE(std::isnan(instruction)) << std::hex << h;
        } else {
            ASSERT_EQ(std::bit_cast<uint32_t>(table), std::bit_cast<uint32_t>(instruction)) << std::hex << h;
        }
    }
}

TEST(PixelLayout, TableGivesBytesAndChannels)
{
    struct Case {
        int32_t code, bytes, channels;
    };
    const Case cases[] = {
        {1, 3, 3},         {2, 3, 3},         {16, 3, 3},       {32, 3, 3},       {4, 4, 4},
        {8, 4, 4},         {64, 4, 4},        {128, 4, 4},      {256, 1, 1},      {512, 1, 1},
        {1024, 6, 3},      {2048, 6, 3},      {0x4000, 6, 3},   {0x8000, 6, 3},   {4096, 8, 4},
        {8192, 8, 4},      {0x10000, 8, 4},   {0x20000, 8, 4},  {0x40000, 2, 1},  {0x80000, 2, 1},
        {0x100000, 8, 4},  {0x200000, 12, 3}, {0x800000, 12, 3}, {0x400000, 16, 4}, {0x1000000, 16, 4},
        {0x2000000, 2, 1}, {0x4000000, 4, 1}, {0x40000000, 6, 3},
    };
    for (const Case& c : cases) {
        int32_t bytes = -1, channels = -1;
        pixelTypeLayout(c.code, bytes, channels);
        EXPECT_EQ(bytes, c.bytes) << "code " << std::hex << c.code;
        EXPECT_EQ(channels, c.channels) << "code " << std::hex << c.code;
        EXPECT_EQ(pixelTypeBytes(c.code), c.bytes) << "code " << std::hex << c.code;
    }
    for (int32_t unknown : {0, 3, 0x8000000, 0x10000000, 0x20000000, -1}) {
        int32_t bytes = -1, channels = -1;
        pixelTypeLayout(unknown, bytes, channels);
        EXPECT_EQ(bytes, 1) << "code " << std::hex << unknown;
        EXPECT_EQ(channels, 1) << "code " << std::hex << unknown;
        EXPECT_EQ(pixelTypeBytes(unknown), 4) << "code " << std::hex << unknown;
    }
}

TEST(PixelLayout, FloatTypesAreExactlyTheSeven)
{
    const int32_t floats[] = {0x100000, 0x200000, 0x400000, 0x800000, 0x1000000, 0x4000000, 0x40000000};
    int found = 0;
    for (int bit = 0; bit < 31; ++bit) {
        const int32_t code = int32_t(1u << bit);
        const bool expected = std::find(std::begin(floats), std::end(floats), code) != std::end(floats);
        EXPECT_EQ(isFloatPixelType(code), expected) << "code " << std::hex << code;
        found += expected;
    }
    EXPECT_EQ(found, 7);
    EXPECT_FALSE(isFloatPixelType(kPixelGrayHalf));
}

// ---- Plain converters

struct Rgba8 {
    uint8_t b, g, r, a;
};
struct Rgba16 {
    uint16_t b, g, r, a;
};
struct RgbaF {
    float b, g, r, a;
};

TEST(PlainConverters, Rgba8ToFloatFourthChannel)
{
    struct Case {
        uint8_t a;
        float opacity;
    };
    const Case cases[] = {{255, 0.0f}, {0, 1.0f}, {254, 0.003921569f}, {128, 127.0f / 255.0f}};
    for (const Case& c : cases) {
        const Rgba8 s{0, 128, 255, c.a};
        RgbaF d{};
        pixelRgba8ToFloat(&s, &d);
        EXPECT_FLOAT_EQ(d.a, c.opacity) << "transparency " << int(c.a);
        if (c.a == 0) {
            EXPECT_EQ(d.a, 1.0f); // exactly
        }
        EXPECT_EQ(d.b, 0.0f);
        EXPECT_EQ(d.g, 128.0f * (1.0f / 255.0f));
        EXPECT_EQ(d.r, 255.0f * (1.0f / 255.0f));
    }
}

TEST(PlainConverters, FloatToRgba8EdgeValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        RgbaF in;
        Rgba8 out;
    };
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f, 0.5f}, {0, 128, 255, 127}},
        {{1.5f, -0.2f, nan, 1e-30f}, {255, 0, 0, 254}}, // tiny coverage never becomes empty
        {{0.0f, 0.0f, 0.0f, nan}, {0, 0, 0, 255}},
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 255}},
        {{0.0f, 0.0f, 0.0f, -1.0f}, {0, 0, 0, 255}},
        {{0.0f, 0.0f, 0.0f, 1.0f}, {0, 0, 0, 0}},
        {{0.0f, 0.0f, 0.0f, 2.0f}, {0, 0, 0, 0}},
    };
    int i = 0;
    for (const Case& c : cases) {
        Rgba8 d{9, 9, 9, 9};
        pixelFloatToRgba8(&c.in, &d);
        EXPECT_EQ(d.b, c.out.b) << "case " << i;
        EXPECT_EQ(d.g, c.out.g) << "case " << i;
        EXPECT_EQ(d.r, c.out.r) << "case " << i;
        EXPECT_EQ(d.a, c.out.a) << "case " << i;
        ++i;
    }
}

TEST(PlainConverters, EightBitTransparencyRoundTrip)
{
    // 0..127 come back unchanged, 128..254 one lower; 255 stays empty.
    for (int a = 0; a < 256; ++a) {
        const Rgba8 s{0, 0, 0, uint8_t(a)};
        RgbaF f{};
        pixelRgba8ToFloat(&s, &f);
        Rgba8 back{};
        pixelFloatToRgba8(&f, &back);
        const int want = a <= 127 || a == 255 ? a : a - 1;
        EXPECT_EQ(back.a, want) << "transparency " << a;
    }
}

TEST(PlainConverters, SixteenBitFourthChannel)
{
    const RgbaF half{0.0f, 0.0f, 0.0f, 0.5f};
    Rgba16 d{};
    pixelFloatToRgba16(&half, &d);
    EXPECT_EQ(d.a, 32640);
    const RgbaF tiny{2.0f, -1.0f, 0.5f, 1e-30f};
    pixelFloatToRgba16(&tiny, &d);
    EXPECT_EQ(d.a, 65279);
    EXPECT_EQ(d.b, 65535);
    EXPECT_EQ(d.g, 0);
    EXPECT_EQ(d.r, 32768);

    struct Case {
        uint16_t a;
        float opacity;
    };
    const Case cases[] = {{65280, 0.0f}, {65535, 0.0f}, {65279, 1.0f / 65280.0f}, {0, 1.0f}};
    for (const Case& c : cases) {
        const Rgba16 s{65535, 0, 0, c.a};
        RgbaF o{};
        pixelRgba16ToFloat(&s, &o);
        EXPECT_FLOAT_EQ(o.a, c.opacity) << "transparency " << c.a;
        EXPECT_EQ(o.b, 65535.0f * (1.0f / 65535.0f));
    }
}

TEST(PlainConverters, FifteenBitShifts)
{
    struct Case {
        int16_t in;
        uint16_t out;
    };
    for (const Case& c : {Case{-5, 0}, Case{32767, 65534}, Case{0, 0}, Case{1, 2}}) {
        const int16_t s[4] = {c.in, c.in, c.in, int16_t(-1)};
        uint16_t d[4] = {};
        pixelRgba15ToRgba16(s, d);
        EXPECT_EQ(d[0], c.out) << "colour " << c.in;
        EXPECT_EQ(d[3], 65535) << "fourth channel copied as unsigned";
    }
    const uint16_t s[4] = {65535, 2, 1, 65535};
    uint16_t d[4] = {};
    pixelRgba16ToRgba15(s, d);
    EXPECT_EQ(d[0], 32767);
    EXPECT_EQ(d[1], 1);
    EXPECT_EQ(d[2], 0);
    EXPECT_EQ(d[3], 65535);
}

TEST(PlainConverters, WidthChangesKeepEmptyPixelsEmpty)
{
    for (int a : {0, 1, 128, 254, 255}) {
        const Rgba8 s{0, 1, 255, uint8_t(a)};
        Rgba16 w{};
        pixelRgba8ToRgba16(nullptr, &s, &w);
        EXPECT_EQ(w.a, a * 257);
        EXPECT_EQ(w.r, 65535);
        EXPECT_EQ(w.g, 257);
        Rgba8 back{};
        pixelRgba16ToRgba8(&w, &back);
        EXPECT_EQ(std::memcmp(&back, &s, 4), 0) << "transparency " << a;
        RgbaF f{};
        pixelRgba16ToFloat(&w, &f);
        EXPECT_EQ(f.a == 0.0f, a == 255) << "transparency " << a;
    }
}

TEST(PlainConverters, AlphaRgba8ToHalfWritesOnlyTheFourthChannel)
{
    struct Case {
        uint8_t a;
        uint16_t half;
    };
    for (const Case& c : {Case{255, 0x0000}, Case{0, 0x3C00}, Case{254, floatToHalf(1.0f / 255.0f).bits}}) {
        const Rgba8 s{1, 2, 3, c.a};
        uint16_t d[4] = {0x1111, 0x2222, 0x3333, 0x4444};
        alphaRgba8ToHalf(&s, d);
        EXPECT_EQ(d[0], 0x1111);
        EXPECT_EQ(d[1], 0x2222);
        EXPECT_EQ(d[2], 0x3333);
        EXPECT_EQ(d[3], c.half) << "transparency " << int(c.a);
    }
}

TEST_P(HalfPaths, HalfFloatPixelConversions)
{
    const RgbaF f{0.5f, 70000.0f, -2.0f, 1.0f};
    uint16_t h[4];
    pixelFloatToHalf(&f, h);
    EXPECT_EQ(h[0], 0x3800);
    EXPECT_EQ(h[1], f16c() ? 0x7BFF : 0x7C00);
    EXPECT_EQ(h[2], 0xC000);
    EXPECT_EQ(h[3], 0x3C00);
    RgbaF back{};
    pixelHalfToFloat(h, &back);
    EXPECT_EQ(back.b, 0.5f);
    EXPECT_EQ(back.r, -2.0f);
    EXPECT_EQ(back.a, 1.0f);
}

// ---- Compositing

TEST(Compositing, BlendRgba8)
{
    struct Case {
        const char* name;
        Rgba8 src, dst, want;
    };
    const Case cases[] = {
        {"empty source changes nothing", {10, 20, 30, 255}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"opaque source replaces", {10, 20, 30, 0}, {1, 2, 3, 200}, {10, 20, 30, 0}},
        {"half over opaque keeps opaque", {255, 0, 100, 128}, {0, 255, 100, 0},
         {uint8_t((255 * 127 + 0 * 128 + 127) / 255), uint8_t((0 * 127 + 255 * 128 + 127) / 255), 100, 0}},
        {"half over empty takes the source's coverage", {255, 255, 255, 128}, {0, 0, 0, 255},
         {uint8_t((255 * 127 + 127) / 255), uint8_t((255 * 127 + 127) / 255), uint8_t((255 * 127 + 127) / 255),
          128}},
    };
    for (const Case& c : cases) {
        Rgba8 d = c.dst;
        blendPixelRgba8(&c.src, &d);
        EXPECT_EQ(d.b, c.want.b) << c.name;
        EXPECT_EQ(d.g, c.want.g) << c.name;
        EXPECT_EQ(d.r, c.want.r) << c.name;
        EXPECT_EQ(d.a, c.want.a) << c.name;
    }
}

TEST(Compositing, BlendRgba16)
{
    struct Case {
        const char* name;
        Rgba16 src, dst, want;
    };
    const Case cases[] = {
        {"empty from 65280 up", {1, 2, 3, 65280}, {7, 8, 9, 10}, {7, 8, 9, 10}},
        {"high byte 0 copies and makes opaque", {1000, 2000, 3000, 255}, {7, 8, 9, 60000}, {1000, 2000, 3000, 0}},
        {"weight is the high byte", {65535, 0, 30000, 0x8000}, {0, 65535, 30000, 65535},
         {uint16_t((65535u * 127 + 127) / 255), uint16_t((65535u * 128 + 127) / 255), 30000, 0x8000}},
        {"destination keeps its larger coverage", {65535, 65535, 65535, 0x80FF}, {0, 0, 0, 0x1000},
         {uint16_t((65535u * 127 + 127) / 255), uint16_t((65535u * 127 + 127) / 255),
          uint16_t((65535u * 127 + 127) / 255), 0x1000}},
    };
    for (const Case& c : cases) {
        Rgba16 d = c.dst;
        blendPixelRgba16(&c.src, &d);
        EXPECT_EQ(d.b, c.want.b) << c.name;
        EXPECT_EQ(d.g, c.want.g) << c.name;
        EXPECT_EQ(d.r, c.want.r) << c.name;
        EXPECT_EQ(d.a, c.want.a) << c.name;
    }
}

TEST_P(HalfPaths, BlendHalf)
{
    auto px = [](float b, float g, float r, float a) {
        std::array<half, 4> p{floatToHalf(b), floatToHalf(g), floatToHalf(r), floatToHalf(a)};
        return p;
    };
    {
        auto s = px(1.0f, 0.0f, 0.5f, 0.25f);
        auto d = px(0.0f, 1.0f, 0.5f, 0.75f);
        blendPixelHalf(s.data(), d.data());
        EXPECT_EQ(halfToFloat(d[0]), 0.25f);
        EXPECT_EQ(halfToFloat(d[1]), 0.75f);
        EXPECT_EQ(halfToFloat(d[2]), 0.5f);
        EXPECT_EQ(halfToFloat(d[3]), 0.75f) << "destination keeps the larger opacity";
    }
    {
        auto s = px(1.0f, 0.0f, 0.5f, 0.75f);
        auto d = px(0.0f, 0.0f, 0.0f, 0.25f);
        blendPixelHalf(s.data(), d.data());
        EXPECT_EQ(halfToFloat(d[3]), 0.75f) << "takes the source's larger opacity";
    }
    {
        auto s = px(1.0f, 1.0f, 1.0f, 0.0f);
        auto d = px(0.1f, 0.2f, 0.3f, 0.4f);
        const auto before = d;
        blendPixelHalf(s.data(), d.data());
        EXPECT_EQ(std::memcmp(d.data(), before.data(), 8), 0) << "empty source";
        s[3] = half{0x7E00}; // NaN opacity
        blendPixelHalf(s.data(), d.data());
        EXPECT_EQ(std::memcmp(d.data(), before.data(), 8), 0) << "NaN opacity";
        s = px(0.9f, 0.8f, 0.7f, 1.0f);
        blendPixelHalf(s.data(), d.data());
        EXPECT_EQ(std::memcmp(d.data(), s.data(), 8), 0) << "opaque source";
    }
}

TEST(LookupTables, ProductAndRoundingDivision)
{
    initLookupTables();
    for (int i = 0; i < 256; i += 5)
        for (int j = 0; j < 256; j += 3)
            ASSERT_EQ(productTable[i][j], i * j) << i << " x " << j;
    EXPECT_EQ(productTable[255][255], 65025);
    struct Case {
        int v, q;
    };
    for (const Case c : {Case{0, 0}, Case{127, 0}, Case{128, 1}, Case{382, 1}, Case{383, 2}, Case{65025, 255},
                         Case{65535, 255}})
        EXPECT_EQ(roundDiv255Table[size_t(c.v)], c.q) << "v " << c.v;
    // The mix the preview renderers form equals the direct formula.
    for (int x = 0; x < 256; x += 17)
        for (int y = 0; y < 256; y += 13)
            for (int w = 0; w < 256; w += 11)
                ASSERT_EQ(roundDiv255Table[productTable[x][255 - w] + productTable[y][w]],
                          (x * (255 - w) + y * w + 127) / 255);
}

} // namespace

} // namespace pixeltypestest
