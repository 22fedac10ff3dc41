// Worked values of the float- and half-destination kernels: the fade and
// opacity tests of each source, the float and half blend steps, the weights
// (fusion, HDR with its damping and square-root domain), the gains of the
// corrections, the rules every family keeps (fade only for factors above 0
// and at most 1, the weight-mode-3 guard, unwritten samples count as
// empty), the photometric gains of every correcting kernel, and the two
// half conversion paths.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>

#include "RenderInTestSupport.h"
#include "color/PostProcessTonemap.h"
#include "image/PanoImage.h"
#include "platform/CpuFeatures.h"
#include "render/renderin/RenderInFramework.h"
#include "render/renderin/RenderInSelectors.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace renderinfloatworkedvaluestest {

using namespace renderintest;
using vdr::floatToHalf;
using vdr::halfToFloat;
using vdr::RenderInKernel;
using vdr::renderin::FlagGroup;
using vdr::renderin::kFlagGroupTraits;

namespace {

constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kSources[4] = {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat};

struct FloatPx {
    float c[4];
};
struct HalfPx {
    half c[4];
};

half h(uint16_t bits)
{
    return half{bits};
}

RenderInKernel pick(int32_t source, int32_t dest, bool correct, FlagGroup group, int32_t weightMode)
{
    const auto f = kFlagGroupTraits[int(group)];
    RenderInKernel k = nullptr;
    vdr::selectRenderInKernel(&k, source, dest, correct, false, f.background, f.opaque, f.fade, weightMode);
    return k;
}

// A one-row destination of type Code over stream images with layers, a
// record bound to the sample board, and the rows as plain values.
template <class Px, int32_t Code>
struct Scene {
    static constexpr int width = DestRows<Px>::width;
    DestRig<Px, Code> rig{true};
    vdr::CameraGeometry geometry;
    std::vector<RenderImage> records;
    RenderInContext context;
    SampleBoard samples;
    DestRows<Px> rows;

    Scene()
    {
        records.resize(1);
        bindBoard(records[0]);
        records[0].geometry = &geometry;
        makeLinearModel(e());
        context.images = &records;
        context.destination = &rig.destination();
        context.colour = &vdr::globalCMS();
        board = &samples;
    }
    ~Scene() { board = nullptr; }

    ExposureCorrection& e() { return *geometry.correction(); }
    RenderInKernel pick(int32_t source, bool correct, FlagGroup group, int32_t weightMode) const
    {
        return renderinfloatworkedvaluestest::pick(source, Code, correct, group, weightMode);
    }
    // Renders columns 0..n-1 of the board from the rows as they stand.
    void render(RenderInKernel k, int n, int32_t blendMode, std::vector<MappedPoint>* points = nullptr)
    {
        ASSERT_NE(k, nullptr);
        context.blendMode = blendMode;
        rig.load(rows);
        std::vector<MappedPoint> own = pointsRow(n);
        std::vector<MappedPoint>& p = points ? *points : own;
        k(0, 0, 0, n, p.data(), &context);
        rows = rig.read();
    }
    Px& pixel(int c, int layer = 0) { return rows.colour[size_t(layer)][size_t(c)]; }
    float& weight(int c, int layer = 0) { return rows.weight[size_t(layer)][size_t(c)]; }
};

using FloatScene = Scene<FloatPx, vdr::kPixelRgbaFloat>;
using HalfScene = Scene<HalfPx, vdr::kPixelRgbaHalf>;

void setFloat(SampleBoard& b, int k, float bl, float g, float r, float a)
{
    const float px[4] = {bl, g, r, a};
    b.set(k, px);
}

void setHalf(SampleBoard& b, int k, half bl, half g, half r, half a)
{
    const half px[4] = {bl, g, r, a};
    b.set(k, px);
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, 4) == 0;
}

// ---- The float blend step (float samples pass unchanged) ------------------

struct BlendCase {
    const char* name;
    int32_t mode;
    float sample[4];
    float dest[4];
    float want[4];
};

TEST(RenderInFloatWorkedValues, FloatBlendStep)
{
    const float w = 0.6f - 0.4f + 0.5f; // the feather weight of 0.6 over 0.4
    const BlendCase cases[] = {
        {"over a = 0.25 on o = 0.5 moves a quarter", vdr::blendOver, {1, 1, 1, 0.25f}, {0, 0.4f, 0.8f, 0.5f},
         {0.25f, 0.55f, 0.85f, 0.5f}},
        {"over a = 1 copies", vdr::blendOver, {0.1f, 0.2f, 0.3f, 1}, {0.9f, 0.9f, 0.9f, 0.5f}, {0.1f, 0.2f, 0.3f, 1}},
        {"feather 0.8 on 0.3 copies", vdr::blendFeather, {0.1f, 0.2f, 0.3f, 0.8f}, {0.9f, 0.9f, 0.9f, 0.3f},
         {0.1f, 0.2f, 0.3f, 0.8f}},
        {"feather 0.3 on 0.8 keeps", vdr::blendFeather, {0.1f, 0.2f, 0.3f, 0.3f}, {0.9f, 0.9f, 0.9f, 0.8f},
         {0.9f, 0.9f, 0.9f, 0.8f}},
        {"feather 0.6 on 0.4 mixes by 0.7", vdr::blendFeather, {1, 0, 0.5f, 0.6f}, {0, 1, 0.5f, 0.4f},
         {1 * w + 0 * (1 - w), 0 * w + 1 * (1 - w), 0.5f * w + 0.5f * (1 - w), 0.4f * (1 - w) + 0.6f * w}},
        {"marked a = 1 gives 2.001", vdr::blendOverMaxAlpha, {0.1f, 0.2f, 0.3f, 1}, {0.9f, 0.9f, 0.9f, 0.5f},
         {0.1f, 0.2f, 0.3f, 2.001f}},
        {"marked a = 0.5 on empty gives 1.501", vdr::blendOverMaxAlpha, {1, 1, 1, 0.5f}, {0, 0, 0, 0},
         {0.5f, 0.5f, 0.5f, 1.501f}},
        {"marked opacity 3.0 stays", vdr::blendOverMaxAlpha, {1, 1, 1, 0.5f}, {0, 0, 0, 3.0f},
         {0.5f, 0.5f, 0.5f, 3.0f}},
        {"average on empty copies", vdr::blendAverage, {0.2f, 0.4f, 0.6f, 0.7f}, {0.9f, 0.9f, 0.9f, 0},
         {0.2f, 0.4f, 0.6f, 0.7f}},
        {"average on 0.3 keeps 0.3", vdr::blendAverage, {0.2f, 0.4f, 0.6f, 0.7f}, {0.6f, 0.6f, 0.6f, 0.3f},
         {0.4f, 0.5f, 0.6f, 0.3f}},
        {"blend mode 6 writes nothing", 6, {0.2f, 0.4f, 0.6f, 0.7f}, {0.6f, 0.6f, 0.6f, 0.3f},
         {0.6f, 0.6f, 0.6f, 0.3f}},
    };
    for (const BlendCase& c : cases) {
        FloatScene s;
        s.samples.set(0, c.sample);
        std::memcpy(s.pixel(0).c, c.dest, 16);
        s.render(s.pick(vdr::kPixelRgbaFloat, false, FlagGroup::Plain, 0), 1, c.mode);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(s.pixel(0).c[k], c.want[k]) << c.name << ", channel " << k;
    }
    EXPECT_FLOAT_EQ(0.4f * (1 - w) + 0.6f * w, 0.54f);
}

// ---- Faded samples and the fade rule ---------------------------------------

TEST(RenderInFloatWorkedValues, FadeOfEachSource)
{
    // 8-bit t = 0 at 0.5 becomes 128: opacity 127/255.
    {
        FloatScene s;
        s.geometry.transparency = 0.5f;
        const uint8_t px[4] = {10, 20, 30, 0};
        s.samples.set(0, px);
        for (bool correct : {false, true}) {
            s.render(s.pick(vdr::kPixelRgba8, correct, FlagGroup::Fade, 0), 1, vdr::blendReplace);
            EXPECT_EQ(s.pixel(0).c[3], float(127.0 / 255.0)) << correct;
        }
    }
    // 16-bit t = 0 at 0.5 becomes 32768.
    {
        FloatScene s;
        s.geometry.transparency = 0.5f;
        const uint16_t px[4] = {1000, 2000, 3000, 0};
        s.samples.set(0, px);
        s.render(s.pick(vdr::kPixelRgba16, false, FlagGroup::Fade, 0), 1, vdr::blendReplace);
        EXPECT_EQ(s.pixel(0).c[3], float((65280.0 - 32768.0) / 65280.0));
    }
    // Float 0.6 at 0.5 becomes 0.300000012, at 0.25 0.450000018.
    for (float f : {0.5f, 0.25f}) {
        FloatScene s;
        s.geometry.transparency = f;
        setFloat(s.samples, 0, 0.1f, 0.2f, 0.3f, 0.6f);
        s.render(s.pick(vdr::kPixelRgbaFloat, true, FlagGroup::Fade, 0), 1, vdr::blendReplace);
        EXPECT_EQ(s.pixel(0).c[3], 0.6f * (1.0f - f));
    }
    EXPECT_EQ(0.6f * (1.0f - 0.5f), 0.300000012f);
    // Half 1.0 at 0.3 becomes 0x3999 (truncated, not the nearest 0x399A),
    // into both destinations.
    {
        FloatScene s;
        s.geometry.transparency = 0.3f;
        setHalf(s.samples, 0, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne);
        for (bool correct : {false, true}) {
            s.render(s.pick(vdr::kPixelRgbaHalf, correct, FlagGroup::Fade, 0), 1, vdr::blendReplace);
            EXPECT_EQ(s.pixel(0).c[3], halfToFloat(h(0x3999))) << correct;
        }
        HalfScene t;
        t.geometry.transparency = 0.3f;
        setHalf(t.samples, 0, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne);
        t.render(t.pick(vdr::kPixelRgbaHalf, false, FlagGroup::Fade, 0), 1, vdr::blendReplace);
        EXPECT_EQ(t.pixel(0).c[3].bits, 0x3999);
    }
}

// A sample the fade empties is the white empty pixel, merged by the blend
// mode, with no weight and no radius.
TEST(RenderInFloatWorkedValues, FadedOutSampleUnderEachBlendMode)
{
    const float dest[4] = {0.2f, 0.4f, 0.6f, 0.5f};
    for (int32_t mode = 0; mode <= 6; ++mode) {
        FloatScene s;
        s.geometry.transparency = 1.0f;
        setFloat(s.samples, 0, 0.1f, 0.1f, 0.1f, 1.0f);
        setFloat(s.samples, 1, 0.1f, 0.1f, 0.1f, 1.0f);
        std::memcpy(s.pixel(0).c, dest, 16);
        s.pixel(1) = FloatPx{{0.3f, 0.3f, 0.3f, 0.0f}};
        s.weight(0) = s.weight(1) = 0.25f;
        s.render(s.pick(vdr::kPixelRgbaFloat, true, FlagGroup::BackgroundFade, 1), 2, mode);
        SCOPED_TRACE(::testing::Message() << "mode " << mode);
        FloatPx want0;
        std::memcpy(want0.c, dest, 16);
        FloatPx want1{{0.3f, 0.3f, 0.3f, 0.0f}};
        const FloatPx white{{1, 1, 1, 0}};
        switch (mode) {
        case 0: // the occupied pixel is skipped
            want1 = white;
            break;
        case 1:
            want0 = want1 = white;
            break;
        case 2:
            for (int k = 0; k < 3; ++k)
                want0.c[k] = (1.0f + dest[k]) * 0.5f;
            want1 = white;
            break;
        case 5:
            want0.c[3] = 1.001f;
            want1.c[3] = 1.001f;
            break;
        default:
            break;
        }
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(s.pixel(0).c[k], want0.c[k]) << "channel " << k;
            EXPECT_FLOAT_EQ(s.pixel(1).c[k], want1.c[k]) << "empty destination, channel " << k;
        }
        EXPECT_EQ(s.weight(0), 0.25f);
        EXPECT_EQ(s.weight(1), 0.25f);
    }
}

// Fades above 1 are limited to 1 and empty every sample; a NaN fade renders
// like none; an entry that writes nothing is an empty sample. In every
// float and half kernel of every source, corrected or not.
TEST(RenderInFloatWorkedValues, FadeRuleAndUnwrittenSamplesInEveryFamily)
{
    for (int32_t dest : {vdr::kPixelRgbaFloat, vdr::kPixelRgbaHalf})
        for (int32_t source : kSources)
            for (bool correct : {false, true})
                for (int32_t weightMode : {0, 1, 2, 3}) {
                    SCOPED_TRACE(::testing::Message() << "dest " << dest << " source " << source << " correct "
                                                      << correct << " weight mode " << weightMode);
                    auto run = [&](float fade, FlagGroup group, bool silent) {
                        FloatScene fs;
                        HalfScene hs;
                        SampleBoard& b = dest == vdr::kPixelRgbaFloat ? fs.samples : hs.samples;
                        board = &b;
                        const uint8_t p8[4] = {50, 100, 150, 40};
                        const uint16_t p16[4] = {5000, 10000, 15000, 4000};
                        const float pf[4] = {0.2f, 0.4f, 0.6f, 0.75f};
                        const half ph[4] = {floatToHalf(0.2f), floatToHalf(0.4f), floatToHalf(0.6f),
                                            floatToHalf(0.75f)};
                        if (source == vdr::kPixelRgba8)
                            b.set(0, p8);
                        else if (source == vdr::kPixelRgba16)
                            b.set(0, p16);
                        else if (source == vdr::kPixelRgbaFloat)
                            b.set(0, pf);
                        else
                            b.set(0, ph);
                        b.silent[0] = silent;
                        float out[4];
                        float weight;
                        if (dest == vdr::kPixelRgbaFloat) {
                            fs.geometry.transparency = fade;
                            fs.weight(0) = 0.25f;
                            std::memcpy(fs.context.backgroundFloat, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x80\x3f", 16);
                            fs.render(fs.pick(source, correct, group, weightMode), 1, vdr::blendReplace);
                            std::memcpy(out, fs.pixel(0).c, 16);
                            weight = fs.weight(0);
                        } else {
                            hs.geometry.transparency = fade;
                            hs.weight(0) = 0.25f;
                            hs.context.backgroundHalf[3] = vdr::kHalfOne;
                            std::memset(hs.context.backgroundHalf, 0, 6);
                            hs.render(hs.pick(source, correct, group, weightMode), 1, vdr::blendReplace);
                            for (int k = 0; k < 4; ++k)
                                out[k] = halfToFloat(hs.pixel(0).c[k]);
                            weight = hs.weight(0);
                        }
                        board = nullptr;
                        return std::make_pair(std::vector<float>(out, out + 4), weight);
                    };
                    const auto faded = run(1.5f, FlagGroup::Fade, false);
                    EXPECT_EQ(faded.first, (std::vector<float>{1, 1, 1, 0})) << "fade 1.5 empties";
                    EXPECT_EQ(faded.second, 0.25f) << "no weight for a faded-out sample";
                    const auto nanFade = run(kNaNf, FlagGroup::Fade, false);
                    const auto noFade = run(0.0f, FlagGroup::Plain, false);
                    EXPECT_EQ(nanFade.first, noFade.first) << "a NaN fade renders like none";
                    EXPECT_EQ(nanFade.second, noFade.second);
                    if (weightMode != 0) {
                        EXPECT_NE(noFade.second, 0.25f) << "the sample is weighted";
                    }
                    const auto unwritten = run(0.0f, FlagGroup::Background, true);
                    EXPECT_EQ(unwritten.first, (std::vector<float>{0, 0, 0, 1})) << "background";
                    EXPECT_EQ(unwritten.second, 0.25f);
                }
}

TEST(RenderInFloatWorkedValues, WeightMode3WithoutLayersThrowsForFloatingDestinations)
{
    for (int32_t type : {vdr::kPixelRgbaFloat, vdr::kPixelRgbaHalf}) {
        vdr::tbaseImageData target(4, 1, uint32_t(type));
        vdr::tbaseImageData mask(4, 1, vdr::kPixelGrayFloat);
        vdr::RenderInImgData destination(&target, &mask);
        std::vector<RenderImage> records(1);
        RenderInContext ctx;
        ctx.images = &records;
        ctx.destination = &destination;
        ctx.weightMode = 3;
        EXPECT_THROW(vdr::RenderPath(&records, &destination, 0, 1, &ctx), std::logic_error) << type;
    }
}

// ---- Empty tests -----------------------------------------------------------

TEST(RenderInFloatWorkedValues, OpacityEmptyTestsOfFloatAndHalfSamples)
{
    struct Case {
        float floatOpacity;
        bool empty;
    };
    for (const Case c : {Case{kNaNf, true}, Case{0.0f, true}, Case{-0.0f, true}, Case{-0.5f, true},
                         Case{kInf, false}, Case{1e-30f, false}}) {
        FloatScene s;
        setFloat(s.samples, 0, 0.1f, 0.2f, 0.3f, c.floatOpacity);
        s.pixel(0) = FloatPx{{0.5f, 0.5f, 0.5f, 0.5f}};
        s.render(s.pick(vdr::kPixelRgbaFloat, true, FlagGroup::Plain, 0), 1, vdr::blendOver);
        if (c.empty) {
            EXPECT_EQ(s.pixel(0).c[3], 0.5f) << c.floatOpacity;
        } else if (c.floatOpacity == kInf) {
            EXPECT_EQ(s.pixel(0).c[3], kInf) << "an infinite opacity replaces";
            EXPECT_EQ(s.pixel(0).c[0], 0.1f);
        }
    }
    struct HalfCase {
        uint16_t bits;
        bool empty;
    };
    for (const HalfCase c : {HalfCase{0x8000, true}, HalfCase{0xB800, true}, HalfCase{0x7C00, true},
                             HalfCase{0x7E00, true}, HalfCase{0x0000, true}, HalfCase{0x0001, false}})
        for (bool correct : {false, true}) {
            FloatScene s;
            setHalf(s.samples, 0, floatToHalf(0.25f), floatToHalf(0.5f), floatToHalf(0.75f), h(c.bits));
            s.pixel(0) = FloatPx{{2, 2, 2, 0}};
            s.weight(0) = 0.25f;
            s.render(s.pick(vdr::kPixelRgbaHalf, correct, FlagGroup::Plain, 1), 1, vdr::blendReplace);
            SCOPED_TRACE(::testing::Message() << std::hex << c.bits << " correct " << correct);
            EXPECT_EQ(s.pixel(0).c[0] == 2.0f, c.empty);
            EXPECT_EQ(s.weight(0) == 0.25f, c.empty);
            if (!c.empty) {
                EXPECT_EQ(s.pixel(0).c[3], std::ldexp(1.0f, -24));
            }
        }
}

TEST(RenderInFloatWorkedValues, SixteenBitSamplesIntoFloat)
{
    // The working space itself: no matrix mixes the decoded channels.
    auto working = std::make_unique<vdr::InternalCMS>();
    working->selectColorSpace(vdr::kWorkingColorSpace);
    ASSERT_TRUE(working->toWorking.identity);
    FloatScene s;
    s.context.colour = working.get();
    const uint16_t partly[4] = {65280, 65279, 32767, 65279};
    const uint16_t empty[4] = {1, 2, 3, 65280};
    s.samples.set(0, partly);
    s.samples.set(1, empty);
    s.pixel(1) = FloatPx{{5, 5, 5, 5}};
    s.render(s.pick(vdr::kPixelRgba16, false, FlagGroup::Plain, 0), 2, vdr::blendReplace);
    EXPECT_EQ(s.pixel(0).c[3], float(1.0 / 65280.0));
    EXPECT_EQ(s.pixel(1).c[0], 5.0f) << "65280 is empty";
    // Colour without correction through the decoding table.
    const float* d = working->toWorking.decode8;
    EXPECT_EQ(s.pixel(0).c[0], d[255]) << "65280 reads entry 255";
    EXPECT_EQ(s.pixel(0).c[1], d[254] + ((d[255] - d[254]) * 255.0f) * 0.00390625f) << "65279 interpolates";
    float want[3];
    vdr::InternalCMS::rgb16ToLinear(working.get(), partly, want);
    EXPECT_EQ(s.pixel(0).c[2], want[2]) << "32767 as the 16-bit value";

    // A record holding an 8192 image renders through the 16-bit kernel,
    // which converts its 32767 as the 16-bit value 32767.
    vdr::PanoImage image(2, 2, vdr::kPixelRgba15);
    s.records[0].image = &image;
    vdr::RenderPath path(&s.records, &s.rig.destination(), 4, 1, &s.context);
    EXPECT_EQ(path.kernels.at(0), s.pick(vdr::kPixelRgba16, false, FlagGroup::Plain, 0));
    s.records[0].image = nullptr;
}

// ---- Weights ---------------------------------------------------------------

TEST(RenderInFloatWorkedValues, FusionWeights)
{
    // A pure red pixel without the square-root domain: spread 0.816497.
    {
        FloatScene s;
        s.context.tonemap.fusionSqrtDomain = false;
        s.context.tonemap.fusionSpreadWeight = 1.0f;
        s.context.tonemap.fusionExposureWeight = 0.0f;
        setFloat(s.samples, 0, 0, 0, 1, 1);
        s.render(s.pick(vdr::kPixelRgbaFloat, false, FlagGroup::Plain, 1), 1, vdr::blendReplace);
        EXPECT_NEAR(s.weight(0), 0.816497f, 1e-6f);
    }
    // Target 0.5, factors 0, damping 1, exposedness 1, spread 0: weight 1 for
    // every pixel, into half destinations from every source.
    for (int32_t source : kSources)
        for (bool correct : {false, true}) {
            HalfScene s;
            vdr::TonemapSettings& t = s.context.tonemap;
            t.fusionBrightness = 0.5f;
            t.fusionLightsFactor = t.fusionShadowsFactor = 0.0f;
            t.fusionLights = 1.0f;
            t.fusionExposureWeight = 1.0f;
            t.fusionSpreadWeight = 0.0f;
            const uint8_t p8[4] = {10, 200, 90, 0};
            const uint16_t p16[4] = {1000, 60000, 9000, 0};
            const float pf[4] = {3.0f, -1.0f, 0.5f, 1.0f};
            if (source == vdr::kPixelRgba8)
                s.samples.set(0, p8);
            else if (source == vdr::kPixelRgba16)
                s.samples.set(0, p16);
            else if (source == vdr::kPixelRgbaFloat)
                s.samples.set(0, pf);
            else
                setHalf(s.samples, 0, floatToHalf(3.0f), floatToHalf(-1.0f), floatToHalf(0.5f), vdr::kHalfOne);
            s.render(s.pick(source, correct, FlagGroup::Plain, 1), 1, vdr::blendReplace);
            EXPECT_EQ(s.weight(0), 1.0f) << source << " " << correct;
        }
}

float hdrWeightOf(int32_t source, int32_t dest, const void* px, size_t bytes, float exposure, bool sqrtDomain)
{
    FloatScene fs;
    HalfScene hs;
    SampleBoard& b = dest == vdr::kPixelRgbaFloat ? fs.samples : hs.samples;
    board = &b;
    std::memcpy(b.samples[0].data(), px, bytes);
    float w;
    if (dest == vdr::kPixelRgbaFloat) {
        fs.e().exposure = exposure;
        fs.context.tonemap.fusionSqrtDomain = sqrtDomain;
        fs.render(fs.pick(source, false, FlagGroup::Plain, 2), 1, vdr::blendReplace);
        w = fs.weight(0);
    } else {
        hs.e().exposure = exposure;
        hs.context.tonemap.fusionSqrtDomain = sqrtDomain;
        hs.render(hs.pick(source, false, FlagGroup::Plain, 2), 1, vdr::blendReplace);
        w = hs.weight(0);
    }
    board = nullptr;
    return w;
}

TEST(RenderInFloatWorkedValues, HdrWeights)
{
    const float* t = vdr::hdr::debevecWeights;
    for (int32_t dest : {vdr::kPixelRgbaFloat, vdr::kPixelRgbaHalf}) {
        SCOPED_TRACE(dest);
        // 8-bit: (255, 255, 254) is not clipped; (255, 255, 255) above
        // exposure 1 counts a tenth.
        const uint8_t nearly[4] = {255, 255, 254, 0};
        const uint8_t white[4] = {255, 255, 255, 0};
        EXPECT_EQ(hdrWeightOf(vdr::kPixelRgba8, dest, nearly, 4, 1.5f, false),
                  hdrWeightOf(vdr::kPixelRgba8, dest, nearly, 4, 1.0f, false));
        const float full = hdrWeightOf(vdr::kPixelRgba8, dest, white, 4, 1.0f, false);
        EXPECT_EQ(hdrWeightOf(vdr::kPixelRgba8, dest, white, 4, 1.5f, false), float(double(full) * 0.1));
        EXPECT_EQ(hdrWeightOf(vdr::kPixelRgba8, dest, white, 4, 1.0f, true), full) << "no square-root domain";
        // Float B = G = R = 4.0 keeps the full weight whatever the exposure.
        const float four[4] = {4, 4, 4, 1};
        EXPECT_EQ(hdrWeightOf(vdr::kPixelRgbaFloat, dest, four, 16, 2.0f, false),
                  ((t[1023] + t[1023]) + t[1023]) * 0.3333f);
        // The square-root domain moves the table position of float and half
        // samples: 0.5 reads the table at 0.786151.
        const float half5[4] = {0.5f, 0.5f, 0.5f, 1};
        const float q = 0.786151f * 1023.0f;
        const int i = int(q);
        const float w = t[i] + (t[i + 1] - t[i]) * (q - float(i));
        EXPECT_NEAR(hdrWeightOf(vdr::kPixelRgbaFloat, dest, half5, 16, 1.0f, true), ((w + w) + w) * 0.3333f, 2e-6f);
        const half h5[4] = {floatToHalf(0.5f), floatToHalf(0.5f), floatToHalf(0.5f), vdr::kHalfOne};
        EXPECT_NEAR(hdrWeightOf(vdr::kPixelRgbaHalf, dest, h5, 8, 1.0f, true), ((w + w) + w) * 0.3333f, 2e-6f);
    }
    EXPECT_NEAR(vdr::renderin::sqrtDomainValue(0.5f), 0.786151f, 1e-6f);
    EXPECT_NEAR(vdr::renderin::sqrtDomainValue(0.25f), 0.605000f, 1e-6f);
    EXPECT_NEAR(vdr::renderin::sqrtDomainValue(2.0f), 1.249621f, 1e-6f);
}

// ---- Corrections -----------------------------------------------------------

TEST(RenderInFloatWorkedValues, FloatAndHalfCorrections)
{
    const float c[4] = {0.2f, 0.4f, -0.6f, 0.5f};
    // A falloff of 2.0 halves the gain: by the reciprocal estimate (within
    // 1.5 x 2^-12) in one pixel, exactly in the three bracketed exposures.
    for (int32_t source : {vdr::kPixelRgbaFloat, vdr::kPixelRgbaHalf}) {
        SCOPED_TRACE(source);
        FloatScene s;
        s.e().vignettingEnabled = true;
        s.e().vignettingCurve.fill(2.0f);
        float cc[4];
        if (source == vdr::kPixelRgbaFloat) {
            s.samples.set(0, c);
            std::memcpy(cc, c, 16);
        } else {
            setHalf(s.samples, 0, floatToHalf(c[0]), floatToHalf(c[1]), floatToHalf(c[2]), floatToHalf(c[3]));
            for (int k = 0; k < 4; ++k)
                cc[k] = halfToFloat(floatToHalf(c[k]));
        }
        auto points = pointsRow(1);
        points[0].radius = 0.3;
        s.render(s.pick(source, true, FlagGroup::Plain, 0), 1, vdr::blendReplace, &points);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(s.pixel(0).c[k], cc[k] * 0.5f, std::fabs(cc[k]) * 0.5f * 1.5f / 4096.0f) << k;
        s.render(s.pick(source, true, FlagGroup::Plain, 3), 1, vdr::blendReplace, &points);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(s.pixel(0, 0).c[k], cc[k] * 0.5f) << k;
            EXPECT_EQ(s.pixel(0, 1).c[k], cc[k] * 0.25f) << k;
            EXPECT_EQ(s.pixel(0, 2).c[k], cc[k]) << k;
        }
        for (int layer = 0; layer < 3; ++layer)
            EXPECT_EQ(s.pixel(0, layer).c[3], 0.5f);
        // Gain 1 without vignetting: c, 0.5 c, 2 c.
        s.e().vignettingEnabled = false;
        s.render(s.pick(source, true, FlagGroup::Plain, 3), 1, vdr::blendReplace, &points);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(s.pixel(0, 0).c[k], cc[k]) << k;
            EXPECT_EQ(s.pixel(0, 1).c[k], cc[k] * 0.5f) << k;
            EXPECT_EQ(s.pixel(0, 2).c[k], cc[k] * 2.0f) << k;
        }
        // The fusion gain, not the exposure gain, under weight mode 1.
        s.e().fusionGain = 1.0f;
        s.e().inverseExposureGain = 0.25f;
        s.render(s.pick(source, true, FlagGroup::Plain, 1), 1, vdr::blendReplace);
        EXPECT_EQ(s.pixel(0).c[1], cc[1]);
    }
    // A NaN channel stays NaN.
    {
        FloatScene s;
        setFloat(s.samples, 0, kNaNf, 0.5f, 0.5f, 1.0f);
        s.render(s.pick(vdr::kPixelRgbaFloat, true, FlagGroup::Plain, 0), 1, vdr::blendReplace);
        EXPECT_TRUE(std::isnan(s.pixel(0).c[0]));
    }
    // Half 0x0001 is 2^-24 on both paths; 0x7BFF is 65504 and more after a
    // gain of 2, unclamped.
    for (bool f16c : {true, false}) {
        if (f16c && !vdr::cpuFeatureFlags.f16c)
            continue;
        vdr::CpuFeatureFlags flags = vdr::cpuFeatureFlags;
        flags.f16c = f16c;
        vdr::testing::ScopedCpuFeatureFlags cpu(flags);
        FloatScene s;
        s.e().inverseExposureGain = 2.0f;
        setHalf(s.samples, 0, h(0x0001), h(0x7BFF), h(0x7BFF), vdr::kHalfOne);
        s.render(s.pick(vdr::kPixelRgbaHalf, true, FlagGroup::Plain, 0), 1, vdr::blendReplace);
        EXPECT_EQ(s.pixel(0).c[0], std::ldexp(1.0f, -23)) << f16c;
        EXPECT_EQ(s.pixel(0).c[1], 131008.0f) << f16c;
        s.e().inverseExposureGain = 1.0f;
        s.render(s.pick(vdr::kPixelRgbaHalf, true, FlagGroup::Plain, 0), 1, vdr::blendReplace);
        EXPECT_EQ(s.pixel(0).c[0], std::ldexp(1.0f, -24)) << f16c;
        EXPECT_EQ(s.pixel(0).c[1], 65504.0f) << f16c;
    }
}

// ---- Half sources into float, uncorrected ----------------------------------

TEST(RenderInFloatWorkedValues, HalfSourcesIntoFloatWithoutCorrection)
{
    FloatScene s;
    setHalf(s.samples, 0, h(0x2E66), h(0xFC00), h(0x7E00), vdr::kHalfOne);
    s.render(s.pick(vdr::kPixelRgbaHalf, false, FlagGroup::Plain, 0), 1, vdr::blendReplace);
    EXPECT_EQ(s.pixel(0).c[0], 0.0999755859375f);
    EXPECT_EQ(s.pixel(0).c[1], -kInf);
    EXPECT_TRUE(std::isnan(s.pixel(0).c[2]));

    // Feather a = 0.5 on t = 0.2: u = 0.8, opacity 0.44.
    setHalf(s.samples, 0, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne, floatToHalf(0.5f));
    s.pixel(0) = FloatPx{{0, 0, 0, 0.2f}};
    s.render(s.pick(vdr::kPixelRgbaHalf, false, FlagGroup::Plain, 0), 1, vdr::blendFeather);
    EXPECT_FLOAT_EQ(s.pixel(0).c[3], 0.44f);
    EXPECT_FLOAT_EQ(s.pixel(0).c[0], 0.8f);

    // An opaque sample marked over opacity 5.0 leaves 2.0009999.
    setHalf(s.samples, 0, vdr::kHalfOne, vdr::kHalfOne, vdr::kHalfOne, floatToHalf(0.25f));
    s.pixel(0) = FloatPx{{0, 0, 0, 5.0f}};
    s.render(s.pick(vdr::kPixelRgbaHalf, false, FlagGroup::Opaque, 0), 1, vdr::blendOverMaxAlpha);
    EXPECT_EQ(s.pixel(0).c[3], 1.0f + 1.001f);
    EXPECT_FLOAT_EQ(s.pixel(0).c[3], 2.0009999f);
}

// ---- The half destination --------------------------------------------------

TEST(RenderInFloatWorkedValues, HalfDestinationGateAndMarks)
{
    // fillEmpty skips a destination opacity of 0x0001 and renders into -0,
    // +0, infinity and NaN.
    struct Case {
        uint16_t opacity;
        bool processed;
    };
    for (const Case c : {Case{0x0001, false}, Case{0x8000, true}, Case{0x0000, true}, Case{0x7C00, true},
                         Case{0x7E00, true}}) {
        HalfScene s;
        setHalf(s.samples, 0, floatToHalf(0.5f), floatToHalf(0.5f), floatToHalf(0.5f), vdr::kHalfOne);
        s.pixel(0) = HalfPx{{vdr::kHalfZero, vdr::kHalfZero, vdr::kHalfZero, h(c.opacity)}};
        s.render(s.pick(vdr::kPixelRgbaHalf, false, FlagGroup::Plain, 0), 1, vdr::blendFillEmpty);
        EXPECT_EQ(s.pixel(0).c[3].bits == vdr::kHalfOne.bits, c.processed) << std::hex << c.opacity;
    }
    // Marks: a faded-out sample raises the opacity to at least 0x3C01, an
    // opaque one to at least 2.0.
    {
        HalfScene s;
        s.geometry.transparency = 1.0f;
        setHalf(s.samples, 0, floatToHalf(0.5f), floatToHalf(0.5f), floatToHalf(0.5f), vdr::kHalfOne);
        s.pixel(0) = HalfPx{{vdr::kHalfZero, vdr::kHalfZero, vdr::kHalfZero, floatToHalf(0.5f)}};
        s.render(s.pick(vdr::kPixelRgbaHalf, false, FlagGroup::Fade, 0), 1, vdr::blendOverMaxAlpha);
        EXPECT_EQ(s.pixel(0).c[3].bits, 0x3C01);
        EXPECT_EQ(s.pixel(0).c[0].bits, 0) << "colour untouched";
        s.render(s.pick(vdr::kPixelRgbaHalf, false, FlagGroup::Opaque, 0), 1, vdr::blendOverMaxAlpha);
        EXPECT_EQ(halfToFloat(s.pixel(0).c[3]), 2.0f);
    }
    // A mask column: colour at c + 3, weight at c.
    {
        HalfScene s;
        s.context.offsetX = 3;
        setHalf(s.samples, 0, floatToHalf(0.5f), floatToHalf(0.5f), floatToHalf(0.5f), vdr::kHalfOne);
        s.weight(0) = s.weight(3) = 0.25f;
        s.render(s.pick(vdr::kPixelRgbaHalf, false, FlagGroup::Plain, 1), 1, vdr::blendReplace);
        EXPECT_EQ(s.pixel(3).c[3].bits, vdr::kHalfOne.bits);
        EXPECT_EQ(s.pixel(0).c[3].bits, 0);
        EXPECT_NE(s.weight(0), 0.25f);
        EXPECT_EQ(s.weight(3), 0.25f);
    }
}

TEST(RenderInFloatWorkedValues, FloatDestinationBackgroundAndOffset)
{
    // fillBackground with blend mode 3 writes the background of an outside
    // point, which blendOver alone would leave.
    FloatScene s;
    const float background[4] = {0.1f, 0.2f, 0.3f, 0.0f};
    std::memcpy(s.context.backgroundFloat, background, 16);
    auto points = pointsRow(2);
    points[0].x = -1.0;
    s.pixel(0) = FloatPx{{0.9f, 0.9f, 0.9f, 0.9f}};
    s.render(s.pick(vdr::kPixelRgba8, false, FlagGroup::Background, 0), 1, vdr::blendOver, &points);
    EXPECT_EQ(s.pixel(0).c[0], 0.1f);
    EXPECT_EQ(s.pixel(0).c[3], 0.0f);
    // Colour at c + offset, weight at c.
    FloatScene t;
    t.context.offsetX = 3;
    setFloat(t.samples, 0, 0.5f, 0.5f, 0.5f, 1.0f);
    t.weight(0) = t.weight(3) = 0.25f;
    t.render(t.pick(vdr::kPixelRgbaFloat, true, FlagGroup::Plain, 1), 1, vdr::blendReplace);
    EXPECT_EQ(t.pixel(3).c[3], 1.0f);
    EXPECT_EQ(t.pixel(0).c[3], 0.0f);
    EXPECT_NE(t.weight(0), 0.25f);
    EXPECT_EQ(t.weight(3), 0.25f);
}

// ---- Photometry in every correcting kernel ---------------------------------

// An exposure of 2 (inverseExposureGain 0.5) halves all three linear
// values, a red factor of 2 (inverseRedFactor 0.5) only red, before the
// output curve. With the identity curves of the test model and the working
// space itself, the gained sample equals the sample of halved linear light.
TEST(RenderInFloatWorkedValues, PhotometricGainsInEveryCorrectingKernel)
{
    auto working = std::make_unique<vdr::InternalCMS>();
    working->selectColorSpace(vdr::kWorkingColorSpace);
    for (int32_t dest : {vdr::kPixelRgbaFloat, vdr::kPixelRgbaHalf})
        for (int32_t source : kSources)
            for (int32_t mode : {0, 1, 2, 3, 4})
                for (const bool redOnly : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << "dest " << dest << " source " << source << " mode " << mode
                                                      << (redOnly ? " red factor" : " exposure"));
                    auto run = [&](float gain, float red, float scale, float redScale) {
                        FloatScene fs;
                        HalfScene hs;
                        const bool toFloat = dest == vdr::kPixelRgbaFloat;
                        SampleBoard& b = toFloat ? fs.samples : hs.samples;
                        board = &b;
                        ExposureCorrection& e = toFloat ? fs.e() : hs.e();
                        e.inverseExposureGain = e.fusionGain = gain;
                        e.inverseRedFactor = red;
                        linearLightSample(source, scale, redScale, b.samples[0].data());
                        float out[4];
                        if (toFloat) {
                            fs.context.colour = working.get();
                            fs.render(fs.pick(source, true, FlagGroup::Plain, mode), 1, vdr::blendReplace);
                            std::memcpy(out, fs.pixel(0).c, 16);
                        } else {
                            hs.context.colour = working.get();
                            hs.render(hs.pick(source, true, FlagGroup::Plain, mode), 1, vdr::blendReplace);
                            for (int k = 0; k < 4; ++k)
                                out[k] = halfToFloat(hs.pixel(0).c[k]);
                        }
                        board = nullptr;
                        return std::vector<float>(out, out + 4);
                    };
                    const float g = redOnly ? 1.0f : 0.5f;
                    const float r = redOnly ? 0.5f : 1.0f;
                    const auto gained = run(g, r, 1.0f, 1.0f);
                    const auto halved = run(1.0f, 1.0f, g, r);
                    const auto plain = run(1.0f, 1.0f, 1.0f, 1.0f);
                    // 16-bit samples interpolate the curves; halves truncate.
                    const float tolerance = 1e-6f + (source == vdr::kPixelRgba16 ? 2e-4f : 0.0f) +
                                            (dest == vdr::kPixelRgbaHalf ? 2e-3f : 0.0f);
                    for (int k = 0; k < 4; ++k)
                        EXPECT_NEAR(gained[size_t(k)], halved[size_t(k)], tolerance) << "channel " << k;
                    EXPECT_NE(gained[2], plain[2]) << "the gain shows in red";
                    EXPECT_EQ(gained[1] != plain[1], !redOnly) << "green follows the exposure alone";
                }
}

// ---- The two half conversion paths -----------------------------------------

// Both paths give the same rows for every value below 65536 in magnitude;
// above it the table gives infinity and the instruction the largest half.
TEST(RenderInFloatWorkedValues, HalfPathsAgreeBelow65536)
{
    if (!vdr::cpuFeatureFlags.f16c)
        GTEST_SKIP() << "the processor has no F16C";
    const float values[] = {0.0f, -0.0f, 1e-8f, 6e-8f, 0.1f, 0.3333f, 1.0f, 1.5f, 2.75f, 1000.1f, 65504.0f,
                            65519.0f, 65535.9f, -3.3f, -65535.0f};
    auto rows = [&](bool f16c, int32_t source, bool correct, int32_t weightMode) {
        vdr::CpuFeatureFlags flags = vdr::cpuFeatureFlags;
        flags.f16c = f16c;
        vdr::testing::ScopedCpuFeatureFlags cpu(flags);
        HalfScene s;
        const int n = int(std::size(values));
        for (int i = 0; i < n; ++i) {
            const float v = values[i];
            if (source == vdr::kPixelRgbaFloat)
                setFloat(s.samples, i, v, v * 0.5f, -v, 0.75f);
            else
                setHalf(s.samples, i, floatToHalf(v), floatToHalf(v * 0.5f), floatToHalf(-v), floatToHalf(0.75f));
        }
        s.render(s.pick(source, correct, FlagGroup::Plain, weightMode), n, vdr::blendAverage);
        return s.rows;
    };
    for (int32_t source : {vdr::kPixelRgbaFloat, vdr::kPixelRgbaHalf})
        for (bool correct : {false, true})
            for (int32_t weightMode : {0, 1, 2, 3}) {
                const auto a = rows(true, source, correct, weightMode);
                const auto b = rows(false, source, correct, weightMode);
                for (int layer = 0; layer < 3; ++layer)
                    for (size_t i = 0; i < std::size(values); ++i) {
                        // The third exposure doubles: from 32768 up it leaves the range.
                        if (correct && weightMode == 3 && std::fabs(values[i]) >= 32768.0f)
                            continue;
                        for (int k = 0; k < 4; ++k)
                            EXPECT_EQ(a.colour[size_t(layer)][i].c[k].bits, b.colour[size_t(layer)][i].c[k].bits)
                                << source << " " << correct << " " << weightMode << " layer " << layer << " column "
                                << i << " channel " << k;
                        EXPECT_TRUE(sameBits(a.weight[size_t(layer)][i], b.weight[size_t(layer)][i]));
                    }
            }
    // 70000 rendered uncorrected from a float sample.
    for (bool f16c : {true, false}) {
        vdr::CpuFeatureFlags flags = vdr::cpuFeatureFlags;
        flags.f16c = f16c;
        vdr::testing::ScopedCpuFeatureFlags cpu(flags);
        HalfScene s;
        setFloat(s.samples, 0, 70000.0f, -70000.0f, 1.0f, 1.0f);
        s.render(s.pick(vdr::kPixelRgbaFloat, false, FlagGroup::Plain, 0), 1, vdr::blendReplace);
        EXPECT_EQ(s.pixel(0).c[0].bits, f16c ? 0x7BFF : 0x7C00);
        EXPECT_EQ(s.pixel(0).c[1].bits, f16c ? 0xFBFF : 0xFC00);
    }
}

// ---- Selection -------------------------------------------------------------

// The plain selectors return the corrected hdrWeight kernels themselves;
// weight modes 4 to 6 share one kernel, 0, 7 and -1 the single one.
TEST(RenderInFloatSelection, BorrowedHdrKernelsAndWeightModes)
{
    for (int32_t dest : {vdr::kPixelRgbaFloat, vdr::kPixelRgbaHalf})
        for (int32_t source : kSources)
            for (int g = 0; g < vdr::renderin::kFlagGroupCount; ++g) {
                const FlagGroup group = FlagGroup(g);
                SCOPED_TRACE(::testing::Message() << dest << " " << source << " group " << g);
                EXPECT_EQ(pick(source, dest, false, group, 2), pick(source, dest, true, group, 2));
                for (bool correct : {false, true}) {
                    EXPECT_NE(pick(source, dest, correct, group, 0), nullptr);
                    EXPECT_EQ(pick(source, dest, correct, group, 5), pick(source, dest, correct, group, 4));
                    EXPECT_EQ(pick(source, dest, correct, group, 6), pick(source, dest, correct, group, 4));
                    EXPECT_EQ(pick(source, dest, correct, group, 7), pick(source, dest, correct, group, 0));
                    EXPECT_EQ(pick(source, dest, correct, group, -1), pick(source, dest, correct, group, 0));
                }
                EXPECT_NE(pick(source, dest, false, group, 1), pick(source, dest, true, group, 1));
            }
}

} // namespace

} // namespace renderinfloatworkedvaluestest
