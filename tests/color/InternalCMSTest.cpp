#include "color/InternalCMS.h"

#include "platform/CpuFeatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace internalcmstest {

namespace {

using namespace vdr;

// InternalCMS objects are ~400 KiB: always on the heap.
std::unique_ptr<InternalCMS> makeCms(int index)
{
    auto cms = std::make_unique<InternalCMS>();
    cms->selectColorSpace(index);
    return cms;
}

int indexOf(const char* name)
{
    for (int i = 0; i < kBuiltinColorSpaceCount; ++i)
        if (std::strcmp(builtinColorSpaces[i].name, name) == 0)
            return i;
    return -1;
}

// The half nearest to v: the table values below are those of these patterns.
uint16_t halfBits(float v)
{
    const uint16_t below = floatToHalfTable(v);
    const uint16_t above = uint16_t(below + 1);
    return std::fabs(halfToFloatTable(above) - v) < std::fabs(halfToFloatTable(below) - v) ? above : below;
}

// Field by field: the objects have padding bytes.
bool sameDirection(const CmsDirection& a, const CmsDirection& b)
{
    return std::memcmp(a.matrix, b.matrix, sizeof a.matrix) == 0 &&
           std::memcmp(a.encode8, b.encode8, sizeof a.encode8) == 0 &&
           std::memcmp(a.encode16, b.encode16, sizeof a.encode16) == 0 &&
           std::memcmp(a.decode8, b.decode8, sizeof a.decode8) == 0 &&
           std::memcmp(a.decode8Raw, b.decode8Raw, sizeof a.decode8Raw) == 0 && a.identity == b.identity;
}

void expectRows(const CmsDirection& d, const float (&rows)[3][3], const char* what)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(d.matrix[i][j], rows[i][j], 1.5e-6) << what << " [" << i << "][" << j << "]";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.matrix[3][i], i == 3 ? 1.0f : 0.0f) << what;
        EXPECT_EQ(d.matrix[i][3], i == 3 ? 1.0f : 0.0f) << what;
    }
}

TEST(BuiltinColorSpaces, TableHoldsElevenNamedSpaces)
{
    const char* names[] = {"sRGB",
                           "Rec.2020",
                           "DCI-P3",
                           "Display P3 D50",
                           "Display P3 D65",
                           "ACEScg",
                           "compatible with Adobe RGB (1998)",
                           "ProPhotoRGB",
                           "ProPhotoRGB-TRC-2.4",
                           "ACES 2065-1",
                           "Wide-gamut RGB"};
    for (int i = 0; i < kBuiltinColorSpaceCount; ++i) {
        EXPECT_STREQ(builtinColorSpaces[i].name, names[i]);
        EXPECT_EQ(builtinColorSpaces[i].white[2], 1.0) << names[i];
        EXPECT_EQ(builtinColorSpaces[i].curveParams[5], 0.0) << names[i];
        EXPECT_EQ(builtinColorSpaces[i].curveParams[6], 0.0) << names[i];
    }
    EXPECT_EQ(indexOf("ACEScg"), kWorkingColorSpace);
    EXPECT_EQ(builtinColorSpaces[6].curveParams[0], 2.19921875);
    EXPECT_EQ(builtinColorSpaces[10].curveParams[0], 2.19921875);
}

TEST(InternalCMS, GlobalConverterIsSrgb)
{
    const InternalCMS& global = globalCMS();
    const auto fresh = std::make_unique<InternalCMS>();
    EXPECT_EQ(global.colorSpace, 0);
    EXPECT_TRUE(sameDirection(global.toWorking, fresh->toWorking));
    EXPECT_TRUE(sameDirection(global.fromWorking, fresh->fromWorking));
    // The stand-alone directions are the same two directions.
    EXPECT_TRUE(sameDirection(srgbToWorking(), fresh->toWorking));
    EXPECT_TRUE(sameDirection(workingToSrgb(), fresh->fromWorking));
}

TEST(InternalCMS, SrgbTables)
{
    const auto owner = std::make_unique<InternalCMS>();
    const InternalCMS& cms = *owner;
    EXPECT_EQ(cms.colorSpace, 0);
    const CmsDirection& to = cms.toWorking;
    EXPECT_EQ(to.decode8[0], 0.0f);
    EXPECT_FLOAT_EQ(to.decode8[11], 0.0033465358f);
    EXPECT_FLOAT_EQ(to.decode8[128], 0.21586055f);
    EXPECT_EQ(to.decode8[255], 1.0f);

    const CmsDirection& from = cms.fromWorking;
    struct Case {
        uint16_t half;
        uint8_t e8;
        uint16_t e16;
        const char* what;
    };
    const Case cases[] = {
        {halfBits(0.5f), 188, 48192, "0.5"},
        {halfBits(0.18f), 118, 30239, "0.18"},
        {halfBits(0.002f), 7, 1694, "0.002 (linear toe)"},
        {0x7BFF, 255, 65535, "65504"},
        {0x3C00, 255, 65535, "1.0"},
        {0x0000, 0, 0, "+0"},
        {0x8000, 0, 0, "-0"},
        {halfBits(-0.5f), 0, 0, "negative"},
        {0x7C00, 0, 0, "+inf"},
        {0xFC00, 0, 0, "-inf"},
        {0x7E00, 0, 0, "NaN"},
        {0xFE01, 0, 0, "negative NaN"},
        {0x0001, 0, 0, "smallest subnormal"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(from.encode8[c.half], c.e8) << c.what;
        EXPECT_EQ(from.encode16[c.half], c.e16) << c.what;
    }
}

TEST(InternalCMS, OtherCurvesAtOneHalf)
{
    struct Case {
        const char* name;
        uint8_t e8;
        uint16_t e16;
        float decode128;
    };
    const Case cases[] = {
        {"DCI-P3", 195, 50199, 0.16662551f},
        {"ACEScg", 180, 46236, 0.26148152f},
        {"compatible with Adobe RGB (1998)", 186, 47818, std::numeric_limits<float>::quiet_NaN()},
        {"ProPhotoRGB", 174, 44590, 0.28920493f},
    };
    for (const Case& c : cases) {
        auto cms = makeCms(indexOf(c.name));
        EXPECT_EQ(cms->fromWorking.encode8[0x3800], c.e8) << c.name;
        EXPECT_EQ(cms->fromWorking.encode16[0x3800], c.e16) << c.name;
        if (!std::isnan(c.decode128)) {
            EXPECT_FLOAT_EQ(cms->toWorking.decode8[128], c.decode128) << c.name;
        }
    }
    auto prophoto = makeCms(indexOf("ProPhotoRGB"));
    EXPECT_FLOAT_EQ(prophoto->toWorking.decode8[1], 0.00024509805f);
}

TEST(InternalCMS, DirectionMatrices)
{
    const auto owner = std::make_unique<InternalCMS>();
    const InternalCMS& srgb = *owner;
    EXPECT_FALSE(srgb.toWorking.identity);
    const float to[3][3] = {{0.613097f, 0.339523f, 0.047379f},
                            {0.070194f, 0.916354f, 0.013452f},
                            {0.020616f, 0.109570f, 0.869815f}};
    const float from[3][3] = {{1.705051f, -0.621793f, -0.083259f},
                              {-0.130256f, 1.140805f, -0.010548f},
                              {-0.024003f, -0.128969f, 1.152972f}};
    expectRows(srgb.toWorking, to, "sRGB toWorking");
    expectRows(srgb.fromWorking, from, "sRGB fromWorking");

    auto aces = makeCms(indexOf("ACES 2065-1"));
    const float acesTo[3][3] = {{1.451439f, -0.236511f, -0.214929f},
                                {-0.076554f, 1.176230f, -0.099676f},
                                {0.008316f, -0.006032f, 0.997716f}};
    expectRows(aces->toWorking, acesTo, "ACES 2065-1 toWorking");
}

TEST(InternalCMS, WorkingSpaceSelectionIsIdentityWithItsOwnCurve)
{
    auto cms = makeCms(kWorkingColorSpace);
    for (const CmsDirection* d : {&cms->toWorking, &cms->fromWorking}) {
        EXPECT_TRUE(d->identity);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(d->matrix[i][j], i == j ? 1.0f : 0.0f);
    }
    EXPECT_EQ(cms->fromWorking.encode8[0x3800], 180); // BT.709 curve, not linear
    EXPECT_FLOAT_EQ(cms->toWorking.decode8[128], 0.26148152f);

    // Selecting sRGB again restores the construction state exactly.
    cms->selectColorSpace(0);
    const auto fresh = std::make_unique<InternalCMS>();
    EXPECT_EQ(cms->colorSpace, 0);
    EXPECT_TRUE(sameDirection(cms->toWorking, fresh->toWorking));
    EXPECT_TRUE(sameDirection(cms->fromWorking, fresh->fromWorking));
}

TEST(InternalCMS, SharedPrimariesWithDifferentCurvesAreNotIdentity)
{
    CmsDirection* d = new CmsDirection;
    std::unique_ptr<CmsDirection> owner(d);
    InternalCMS::buildDirection(*d, builtinColorSpaces[7], builtinColorSpaces[8]);
    EXPECT_FALSE(d->identity);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(d->matrix[i][j], i == j ? 1.0f : 0.0f, 1e-4) << i << "," << j;
}

TEST(InternalCMS, LinearRecordGivesLinearTables)
{
    ColorSpaceRecord linear = builtinColorSpaces[kWorkingColorSpace];
    linear.curveKind = 0;
    auto d = std::make_unique<CmsDirection>();
    InternalCMS::buildDirection(*d, linear, linear);
    EXPECT_TRUE(d->identity);
    const float step = float(1.0 / 255.0);
    for (int l = 0; l < 256; ++l)
        ASSERT_EQ(d->decode8Raw[l], float(l) * step) << l;
    EXPECT_EQ(d->encode8[0x3800], 128);   // int(0.5 * 255 + 0.5)
    EXPECT_EQ(d->encode16[0x3800], 32768);
}

TEST(InternalCMS, OutOfRangeIndexSelectsSrgb)
{
    auto cms = makeCms(3);
    cms->selectColorSpace(11);
    EXPECT_EQ(cms->colorSpace, 0);
    cms->selectColorSpace(-1);
    EXPECT_EQ(cms->colorSpace, 0);
    EXPECT_EQ(cms->fromWorking.encode8[0x3800], 188);
}

TEST(Matrix3, InversionLimitAndAliasing)
{
    // diag(d, 1, 1) has determinant d in single precision.
    struct Case {
        float det;
        bool inverted;
    };
    for (const Case c : {Case{0.000009f, false}, Case{float(0.00001), false}, Case{0.0000101f, true},
                         Case{std::numeric_limits<float>::quiet_NaN(), false}}) {
        Matrix3 m;
        m.m[0][0] = c.det;
        Matrix3 out;
        out.m[1][2] = 42.0f;
        invertMatrix3(m, out);
        if (c.inverted) {
            EXPECT_FLOAT_EQ(out.m[0][0], 1.0f / c.det) << c.det;
        } else {
            Matrix3 id;
            EXPECT_EQ(std::memcmp(&out, &id, sizeof id), 0) << c.det;
        }
    }

    const Matrix3 a{{{2, 1, 0.5f}, {-1, 3, 0.25f}, {0.5f, 0, 4}}};
    const Matrix3 b{{{1, -2, 0}, {0.5f, 1, 2}, {3, 0.25f, -1}}};
    Matrix3 separate, inPlaceLeft = a, inPlaceRight = b;
    multiplyMatrix3(a, separate, b);
    multiplyMatrix3(inPlaceLeft, inPlaceLeft, b);
    multiplyMatrix3(a, inPlaceRight, inPlaceRight);
    EXPECT_EQ(std::memcmp(&separate, &inPlaceLeft, sizeof separate), 0);
    EXPECT_EQ(std::memcmp(&separate, &inPlaceRight, sizeof separate), 0);
    EXPECT_FLOAT_EQ(separate.m[0][0], 2 * 1 + 1 * 0.5f + 0.5f * 3);

    Matrix3 inv, self = a;
    invertMatrix3(a, inv);
    invertMatrix3(self, self);
    EXPECT_EQ(std::memcmp(&inv, &self, sizeof inv), 0);
    Matrix3 product;
    multiplyMatrix3(a, product, inv);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product.m[i][j], i == j ? 1.0f : 0.0f, 1e-6);
}

// ---- Colour-managed converters

struct Rgba8 {
    uint8_t b, g, r, a;
};
struct Rgba16 {
    uint16_t b, g, r, a;
};
struct RgbaF {
    float b, g, r, a;
};

class CmsConverters : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        working = makeCms(kWorkingColorSpace).release();
    }
    static void TearDownTestSuite()
    {
        delete working;
        working = nullptr;
    }
    static InternalCMS* working; // identity in both directions
    const InternalCMS* srgb = &globalCMS();
};
InternalCMS* CmsConverters::working = nullptr;

TEST_F(CmsConverters, Rgb16DecodingInterpolatesTheEightBitTable)
{
    const float* t = working->toWorking.decode8;
    struct Case {
        uint16_t v;
        float want;
    };
    const Case cases[] = {
        {65535, t[255]},
        {65280, t[255]},
        {65279, t[254] + ((t[255] - t[254]) * 255.0f) * (1.0f / 256.0f)},
        {0, t[0]},
        {0x8040, t[128] + ((t[129] - t[128]) * 64.0f) * (1.0f / 256.0f)},
    };
    for (const Case& c : cases) {
        const uint16_t in[3] = {c.v, c.v, c.v};
        float out[3];
        InternalCMS::rgb16ToLinear(working, in, out);
        EXPECT_EQ(out[0], c.want) << "v " << c.v;
        half h[3];
        InternalCMS::rgb16ToLinearHalf(working, in, h);
        EXPECT_EQ(h[2].bits, floatToHalf(c.want).bits) << "v " << c.v;
    }
    // With a matrix the three channels mix: a grey stays grey.
    const uint16_t grey[3] = {30000, 30000, 30000};
    float out[3];
    InternalCMS::rgb16ToLinear(srgb, grey, out);
    EXPECT_NEAR(out[0], out[2], 1e-5);
}

TEST_F(CmsConverters, EncodedFloatsDecodeInsideTheUnitRangeOnly)
{
    const float* raw = working->toWorking.decode8Raw;
    const float in[3] = {1.0f, 2.5f, 0.5f};
    float out[3];
    InternalCMS::transformRgbFloat(working, in, out);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 2.5f);
    EXPECT_EQ(out[2], raw[127] + (raw[128] - raw[127]) * 0.5f);
    const float edge[3] = {-0.25f, std::nextafter(1.0f, 0.0f), std::numeric_limits<float>::quiet_NaN()};
    InternalCMS::transformRgbFloat(working, edge, out);
    EXPECT_EQ(out[0], -0.25f);
    EXPECT_NEAR(out[1], raw[255], 1e-5);
    EXPECT_TRUE(std::isnan(out[2]));
}

TEST_F(CmsConverters, DecodersFourthChannel)
{
    struct Case {
        uint8_t a;
        float opacity;
    };
    for (const Case c : {Case{0, 1.0f}, Case{254, 0.003921569f}, Case{255, 0.0f}}) {
        const Rgba8 s{10, 20, 30, c.a};
        RgbaF f{};
        InternalCMS::pixelRgba8ToFloat(srgb, &s, &f);
        EXPECT_FLOAT_EQ(f.a, c.opacity) << int(c.a);
        if (c.a == 0) {
            EXPECT_EQ(f.a, 1.0f);
        }
        uint16_t h[4];
        InternalCMS::pixelRgba8ToHalf(srgb, &s, h);
        EXPECT_EQ(h[3], floatToHalf(f.a).bits) << int(c.a);
        EXPECT_EQ(h[0], floatToHalf(f.b).bits) << int(c.a);
    }
    const Rgba16 empty{1, 2, 3, 65280};
    uint16_t h[4];
    InternalCMS::pixelRgba16ToHalf(srgb, &empty, h);
    EXPECT_EQ(h[3], 0);

    // The 15-bit type's transparency is read as unsigned 16-bit.
    const uint16_t p15[4] = {100, 200, 300, 32768};
    const Rgba16 p16{100, 200, 300, 32768};
    RgbaF f15{}, f16{};
    InternalCMS::pixelRgba15ToFloat(srgb, p15, &f15);
    InternalCMS::pixelRgba16ToFloat(srgb, &p16, &f16);
    EXPECT_NEAR(f15.a, 0.498f, 0.0005f);
    EXPECT_EQ(f15.a, f16.a);
    const uint16_t empty15[4] = {100, 200, 300, 65535};
    InternalCMS::pixelRgba15ToFloat(srgb, empty15, &f15);
    EXPECT_EQ(f15.a, 0.0f);
    // Colour doubled, negative counts as 0.
    const uint16_t neg15[4] = {uint16_t(-7), 16384, 0, 0};
    const Rgba16 doubled{0, 32768, 0, 0};
    InternalCMS::pixelRgba15ToFloat(srgb, neg15, &f15);
    InternalCMS::pixelRgba16ToFloat(srgb, &doubled, &f16);
    EXPECT_EQ(std::memcmp(&f15, &f16, sizeof f15), 0);
}

TEST_F(CmsConverters, EncodersFourthChannel)
{
    struct Case {
        uint16_t opacity;
        uint8_t a8;
        uint16_t a16;
    };
    const Case cases[] = {{0x0000, 255, 65535}, {0x0001, 254, 65279}, {0x3C00, 0, 0}, {0x4000, 0, 0},
                          {0x7E00, 255, 65535}};
    for (const Case& c : cases) {
        const uint16_t s[4] = {0x3800, 0x3800, 0x3800, c.opacity};
        Rgba8 d8{};
        InternalCMS::pixelHalfToRgba8(srgb, s, &d8);
        EXPECT_EQ(d8.a, c.a8) << std::hex << c.opacity;
        Rgba16 d16{};
        InternalCMS::pixelHalfToRgba16(srgb, s, &d16);
        EXPECT_EQ(d16.a, c.a16) << std::hex << c.opacity;
    }
}

class CmsPaths : public CmsConverters, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && !detectCpuFeatureFlags().f16c)
            GTEST_SKIP() << "processor without F16C";
        CpuFeatureFlags wanted = detectCpuFeatureFlags();
        wanted.f16c = GetParam() ? 1 : 0;
        flags_ = std::make_unique<vdr::testing::ScopedCpuFeatureFlags>(wanted);
    }
    void TearDown() override { flags_.reset(); }

private:
    std::unique_ptr<vdr::testing::ScopedCpuFeatureFlags> flags_;
};

INSTANTIATE_TEST_SUITE_P(Paths, CmsPaths, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "F16C" : "Table"; });

TEST_P(CmsPaths, IdentityEncodingOfLargeValuesFollowsTheHalfPath)
{
    const RgbaF big{70000.0f, 0.5f, 0.0f, 1.0f};
    Rgba8 d{};
    InternalCMS::pixelFloatToRgba8(working, &big, &d);
    // 65504 encodes as the maximum, infinity as 0.
    EXPECT_EQ(d.b, GetParam() ? 255 : 0);
    EXPECT_EQ(d.g, working->fromWorking.encode8[0x3800]);
    EXPECT_EQ(d.r, 0);
    EXPECT_EQ(d.a, 0);
    uint8_t rgb[3];
    InternalCMS::pixelFloatToRgb8(working, &big, rgb);
    EXPECT_EQ(rgb[0], d.b);
    EXPECT_EQ(rgb[1], d.g);
}

TEST_P(CmsPaths, EightBitRoundTripThroughLinear)
{
    // Truncation to half and the matrix may lose one step; never more.
    for (int v = 0; v < 256; ++v) {
        const Rgba8 s{uint8_t(v), uint8_t(255 - v), uint8_t(v / 2), 0};
        RgbaF f{};
        InternalCMS::pixelRgba8ToFloat(srgb, &s, &f);
        Rgba8 back{};
        InternalCMS::pixelFloatToRgba8(srgb, &f, &back);
        EXPECT_NEAR(back.b, s.b, 1) << v;
        EXPECT_NEAR(back.g, s.g, 1) << v;
        EXPECT_NEAR(back.r, s.r, 1) << v;
        EXPECT_EQ(back.a, 0);
        uint16_t h[4];
        InternalCMS::pixelRgba8ToHalf(srgb, &s, h);
        Rgba8 viaHalf{};
        InternalCMS::pixelHalfToRgba8(srgb, h, &viaHalf);
        EXPECT_NEAR(viaHalf.b, s.b, 1) << v;
        EXPECT_NEAR(viaHalf.g, s.g, 1) << v;
        EXPECT_NEAR(viaHalf.r, s.r, 1) << v;
        Rgba8 global{};
        pixelHalfToRgba8Global(h, &global);
        EXPECT_EQ(std::memcmp(&global, &viaHalf, 4), 0) << v;
        pixelFloatToRgba8Global(&f, &global);
        EXPECT_EQ(std::memcmp(&global, &back, 4), 0) << v;
        uint16_t g3[4] = {0, 0, 0, 0x1234};
        pixelRgb8ToHalfGlobal(&s, g3);
        EXPECT_EQ(std::memcmp(g3, h, 6), 0) << v;
        EXPECT_EQ(g3[3], 0x1234) << "fourth channel not written";
    }
}

TEST_F(CmsConverters, RowHalfToRgb8KeepsTheFourthByte)
{
    for (const InternalCMS* cms : {static_cast<const InternalCMS*>(working), srgb}) {
        uint16_t row[4 * 4];
        for (int i = 0; i < 16; ++i)
            row[i] = uint16_t(0x3000 + 0x100 * i);
        uint8_t out[4 * 3];
        std::memset(out, 0xAB, sizeof out);
        InternalCMS::rowHalfToRgb8(cms, row, out, 1, 3);
        for (int k = 0; k < 3; ++k) {
            Rgba8 want{};
            InternalCMS::pixelHalfToRgba8(cms, row + 4 * (k + 1), &want);
            EXPECT_EQ(out[4 * k + 0], want.b) << k;
            EXPECT_EQ(out[4 * k + 1], want.g) << k;
            EXPECT_EQ(out[4 * k + 2], want.r) << k;
            EXPECT_EQ(out[4 * k + 3], 0xAB) << k;
        }
        InternalCMS::rowHalfToRgb8(cms, row, out, 0, 0);
        InternalCMS::rowHalfToRgb8(cms, row, out, 0, -4);
    }
}

// ---- Row conversion

TEST_F(CmsConverters, ConvertRowEightTo15BitAndBack)
{
    const Rgba8 src[3] = {{255, 128, 0, 255}, {1, 2, 3, 0}, {9, 9, 9, 9}};
    uint16_t dst[3][4];
    std::memset(dst, 0xEE, sizeof dst);
    InternalCMS::convertRow(srgb, src, kPixelRgba8, dst, kPixelRgba15, 0, 2, false);
    EXPECT_EQ(dst[0][0], 32767);
    EXPECT_EQ(dst[0][1], 16448);
    EXPECT_EQ(dst[0][2], 0);
    EXPECT_EQ(dst[0][3], 65535);
    EXPECT_EQ(dst[1][3], 0);
    EXPECT_EQ(dst[2][0], 0xEEEE) << "end is exclusive";

    Rgba8 back[2] = {};
    InternalCMS::convertRow(srgb, dst, kPixelRgba15, back, kPixelRgba8, 0, 2, false);
    EXPECT_EQ(back[0].b, 255);
    EXPECT_EQ(back[0].g, 128);
    EXPECT_EQ(back[0].a, 255);
    const int16_t negative[4] = {-1, 32767, 128, 0};
    uint8_t rgb[3];
    InternalCMS::convertRow(srgb, negative, kPixelRgba15, rgb, kPixelRgb8, 0, 1, false);
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[1], 255);
    EXPECT_EQ(rgb[2], 1);
}

TEST_F(CmsConverters, ConvertRowDispatchesToThePixelConverters)
{
    using Fn = void (*)(const InternalCMS*, const void*, void*);
    struct Pair {
        int32_t from, to;
        Fn fn;
    };
    const Pair pairs[] = {
        {kPixelRgba8, kPixelRgbaHalf, InternalCMS::pixelRgba8ToHalf},
        {kPixelRgba8, kPixelRgbaFloat, InternalCMS::pixelRgba8ToFloat},
        {kPixelRgba16, kPixelRgbaHalf, InternalCMS::pixelRgba16ToHalf},
        {kPixelRgba16, kPixelRgbaFloat, InternalCMS::pixelRgba16ToFloat},
        {kPixelRgba15, kPixelRgbaHalf, InternalCMS::pixelRgba15ToHalf},
        {kPixelRgba15, kPixelRgbaFloat, InternalCMS::pixelRgba15ToFloat},
        {kPixelRgbaHalf, kPixelRgba8, InternalCMS::pixelHalfToRgba8},
        {kPixelRgbaHalf, kPixelRgba16, InternalCMS::pixelHalfToRgba16},
        {kPixelRgbaHalf, kPixelRgbaFloat, pixelHalfToFloat},
        {kPixelRgbaFloat, kPixelRgba8, InternalCMS::pixelFloatToRgba8},
        {kPixelRgbaFloat, kPixelRgba16, InternalCMS::pixelFloatToRgba16},
        {kPixelRgbaFloat, kPixelRgbaHalf, pixelFloatToHalf},
        {kPixelRgba16, kPixelRgba8, pixelRgba16ToRgba8},
        {kPixelRgba8, kPixelRgba16, pixelRgba8ToRgba16},
    };
    // Source bytes that are valid pixels of every type (small positive
    // 15-bit values, finite halves and floats).
    alignas(16) uint8_t src[4 * 16];
    const float floats[16] = {0.1f, 0.5f, 0.9f, 0.25f, 0.0f, 1.0f, 0.3f, 1.0f,
                              0.7f, 0.2f, 0.4f, 0.0f, 0.6f, 0.8f, 0.05f, 0.75f};
    for (const Pair& p : pairs) {
        const int sb = pixelTypeBytes(p.from), db = pixelTypeBytes(p.to);
        for (int i = 0; i < 4; ++i) {
            uint8_t* s = src + i * sb;
            for (int c = 0; c < 4; ++c) {
                const float f = floats[i * 4 + c];
                if (p.from == kPixelRgbaFloat)
                    std::memcpy(s + 4 * c, &f, 4);
                else if (p.from == kPixelRgbaHalf) {
                    const half h = floatToHalf(f);
                    std::memcpy(s + 2 * c, &h, 2);
                } else if (p.from == kPixelRgba8)
                    s[c] = uint8_t(f * 255);
                else {
                    const uint16_t v = uint16_t(f * (p.from == kPixelRgba15 ? 32767 : 65535));
                    std::memcpy(s + 2 * c, &v, 2);
                }
            }
        }
        alignas(16) uint8_t got[4 * 16], want[4 * 16];
        std::memset(got, 0x5A, sizeof got);
        std::memset(want, 0x5A, sizeof want);
        InternalCMS::convertRow(srgb, src, p.from, got, p.to, 1, 3, false);
        for (int i = 1; i < 3; ++i)
            p.fn(srgb, src + i * sb, want + i * db);
        EXPECT_EQ(std::memcmp(got, want, sizeof got), 0) << std::hex << p.from << " -> " << p.to;
    }
}

TEST_F(CmsConverters, ConvertRowSetOpaque)
{
    const Rgba8 src[2] = {{1, 2, 3, 255}, {4, 5, 6, 200}};
    uint16_t h[2][4];
    InternalCMS::convertRow(srgb, src, kPixelRgba8, h, kPixelRgbaHalf, 0, 2, true);
    EXPECT_EQ(h[0][3], 0x3C00);
    EXPECT_EQ(h[1][3], 0x3C00);

    // An unknown source writes only the destination's fourth channels.
    struct Case {
        int32_t type;
        int bytes;
        const uint8_t opaque[4];
        int offset, width;
    };
    const float one = 1.0f;
    uint8_t oneBytes[4];
    std::memcpy(oneBytes, &one, 4);
    const Case cases[] = {
        {kPixelRgba8, 4, {0}, 3, 1},
        {kPixelRgba16, 8, {0, 0}, 6, 2},
        {kPixelRgba15, 8, {0, 0}, 6, 2},
        {kPixelRgbaHalf, 8, {0x00, 0x3C}, 6, 2},
        {kPixelRgbaFloat, 16, {oneBytes[0], oneBytes[1], oneBytes[2], oneBytes[3]}, 12, 4},
    };
    for (const Case& c : cases) {
        uint8_t dst[3 * 16];
        std::memset(dst, 0x77, sizeof dst);
        InternalCMS::convertRow(srgb, src, kPixelGray8, dst, c.type, 1, 2, true);
        for (int i = 0; i < 3 * c.bytes; ++i) {
            const int pixel = i / c.bytes, inPixel = i % c.bytes;
            const bool fourth = pixel == 1 && inPixel >= c.offset && inPixel < c.offset + c.width;
            const uint8_t want = fourth ? c.opaque[inPixel - c.offset] : 0x77;
            ASSERT_EQ(dst[i], want) << "type " << std::hex << c.type << " byte " << std::dec << i;
        }
    }

    uint8_t untouched[8];
    std::memset(untouched, 0x77, sizeof untouched);
    InternalCMS::convertRow(srgb, src, kPixelRgba8, untouched, kPixelRgba8, 1, 1, true);
    InternalCMS::convertRow(srgb, src, kPixelRgba8, untouched, kPixelRgba8, 2, 1, true);
    for (uint8_t b : untouched)
        EXPECT_EQ(b, 0x77) << "start >= end writes nothing";
}

} // namespace

} // namespace internalcmstest
