// Worked values of the RGBA8-destination kernels: fade arithmetic and its
// limits, the blend modes on faded-out samples, the vignetting bins, the HDR
// weight and its damping, the 16-bit and half-float empty tests, and the
// photometric gains of every correcting kernel.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "RenderInTestSupport.h"
#include "color/PostProcessTonemap.h"
#include "render/renderin/RenderInSelectors.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace renderinworkedvaluestest {

using namespace renderintest;
using vdr::floatToHalf;
using vdr::RenderInKernel;
using vdr::renderin::FlagGroup;
using vdr::renderin::kFlagGroupTraits;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

RenderInKernel pick(int32_t source, bool correct, FlagGroup group, int32_t weightMode)
{
    const auto f = kFlagGroupTraits[int(group)];
    RenderInKernel k = nullptr;
    vdr::selectRenderInKernel(&k, source, vdr::kPixelRgba8, correct, false, f.background, f.opaque, f.fade,
                              weightMode);
    return k;
}

// Renders columns 0..n-1 of the scene's board with one kernel.
void render(Rgba8Scene& scene, RenderInKernel k, int n, int32_t blendMode)
{
    scene.context.blendMode = blendMode;
    auto points = pointsRow(n);
    k(0, 0, 0, n, points.data(), &scene.context);
}

uint32_t word(const uint8_t* p)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

TEST(RenderInWorkedValues, FadeRaisesEightBitTransparency)
{
    struct Case {
        float fade;
        uint8_t t;
        uint8_t want;
    };
    const Case cases[] = {
        {0.5f, 0, 128}, {0.5f, 128, 192}, {0.5f, 200, 228}, {0.0f, 100, 100}, {kNaN, 100, 100}, {-1.0f, 100, 100},
    };
    for (bool correct : {false, true})
        for (const Case& c : cases) {
            Rgba8Scene scene;
            scene.geometry.transparency = c.fade;
            const uint8_t px[4] = {10, 20, 30, c.t};
            scene.samples.set(0, px);
            render(scene, pick(vdr::kPixelRgba8, correct, FlagGroup::Fade, 0), 1, vdr::blendReplace);
            EXPECT_EQ(scene.pixel(0)[3], c.want) << "fade " << c.fade << " t " << int(c.t);
        }
}

TEST(RenderInWorkedValues, FadedOutSamplesUnderEachBlendMode)
{
    // A factor of 1 (and 1.5, limited to 1) turns every accepted sample into
    // the white empty pixel; no weight is written.
    for (float fade : {1.0f, 1.5f})
        for (int32_t mode = 0; mode <= 6; ++mode) {
            Rgba8Scene scene;
            scene.geometry.transparency = fade;
            const uint8_t px[4] = {10, 20, 30, 0};
            scene.samples.set(0, px);
            scene.samples.set(1, px);
            scene.fill(0x40102030u, 0.25f);
            std::memset(scene.pixel(1), 255, 4); // an empty destination pixel
            render(scene, pick(vdr::kPixelRgba8, true, FlagGroup::BackgroundFade, 1), 2, mode);
            SCOPED_TRACE(::testing::Message() << "fade " << fade << " mode " << mode);
            uint32_t want;
            switch (mode) {
            case 0:
                want = 0x40102030u; // not empty: skipped
                break;
            case 1:
                want = 0xFFFFFFFFu;
                break;
            case 2:
                // each colour byte halved plus 127, the transparency kept
                want = (0x40u << 24) | ((0x10u / 2 + 127) << 16) | ((0x20u / 2 + 127) << 8) | (0x30u / 2 + 127);
                break;
            case 5:
                want = 0xFF102030u;
                break;
            default:
                want = 0x40102030u;
                break;
            }
            EXPECT_EQ(word(scene.pixel(0)), want);
            EXPECT_EQ(scene.weight(0), 0.25f);
            if (mode <= 2 || mode == 5) {
                EXPECT_EQ(word(scene.pixel(1)), 0xFFFFFFFFu) << "empty destination";
            }
        }
}

TEST(RenderInWorkedValues, AverageOfWhiteAndWhiteIs254)
{
    Rgba8Scene scene;
    const uint8_t px[4] = {255, 255, 255, 0};
    scene.samples.set(0, px);
    scene.fill(0x10FFFFFFu, 0.0f);
    render(scene, pick(vdr::kPixelRgba8, false, FlagGroup::Plain, 0), 1, vdr::blendAverage);
    EXPECT_EQ(word(scene.pixel(0)), 0x10FEFEFEu);
}

TEST(RenderInWorkedValues, OpaqueClearsTheTransparencyBeforeCorrection)
{
    for (bool correct : {false, true}) {
        Rgba8Scene scene;
        const uint8_t px[4] = {10, 20, 30, 200};
        scene.samples.set(0, px);
        scene.geometry.transparency = 1.0f; // ignored with opaque
        render(scene, pick(vdr::kPixelRgba8, correct, FlagGroup::Opaque, 0), 1, vdr::blendReplace);
        EXPECT_EQ(scene.pixel(0)[3], 0);
        scene.fill(0x00000000u, 0.0f);
        render(scene, pick(vdr::kPixelRgba8, correct, FlagGroup::Opaque, 0), 1, vdr::blendOverMaxAlpha);
        EXPECT_EQ(scene.pixel(0)[3], 1) << "marked one step above the result";
    }
}

TEST(RenderInWorkedValues, VignettingBinsOfTheTableCorrection)
{
    Rgba8Scene scene;
    ExposureCorrection& e = *scene.geometry.correction();
    e.vignettingEnabled = true;
    e.vignetting[0] = -0.5f;
    e.updateLUTs();
    const uint8_t px[4] = {100, 100, 100, 0};
    struct Case {
        double radius;
        int bin;
    };
    for (const Case c : {Case{0.999, 255}, Case{1.5, 255}, Case{0.0, 0}, Case{0.5, 128}}) {
        scene.samples.set(0, px);
        scene.context.blendMode = vdr::blendReplace;
        auto points = pointsRow(1);
        points[0].radius = c.radius;
        pick(vdr::kPixelRgba8, true, FlagGroup::Plain, 0)(0, 0, 0, 1, points.data(), &scene.context);
        EXPECT_EQ(scene.pixel(0)[0], e.channelLut8Vignetted(2)[c.bin * 256 + 100]) << c.radius;
        EXPECT_EQ(scene.pixel(0)[1], e.channelLut8Vignetted(0)[c.bin * 256 + 100]) << c.radius;
        EXPECT_EQ(points[0].radius, c.radius) << "a supplied radius is used unchanged";
    }
    EXPECT_NE(e.channelLut8Vignetted(0)[0 * 256 + 100], e.channelLut8Vignetted(0)[255 * 256 + 100]);
}

// A vignetted sky through the table correction keeps the level every
// floating-point correction of the image gives it, with a fitted white
// balance as without one: green, which carries no white-balance factor,
// comes out the same either way, and no channel is brighter on average than
// the floating-point correction of the same pixel.
TEST(RenderInWorkedValues, VignettedTableCorrectionKeepsTheLevelsWithWhiteBalance)
{
    struct Case {
        float red, blue; // fitted white balance
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{1.0004f, 0.9996f}, Case{1.06f, 0.93f}}) {
        Rgba8Scene scene;
        ExposureCorrection& e = *scene.geometry.correction();
        e.vignettingEnabled = true;
        e.vignetting[0] = 0.0f;
        e.vignetting[1] = -0.06f;
        e.vignetting[2] = -0.22f;
        e.useFittedWhiteBalance = true;
        e.fittedWhiteBalance[0] = c.red;
        e.fittedWhiteBalance[2] = c.blue;
        e.blackLevel = 2;
        e.whiteLevel = 252;
        e.updateLUTs();
        ExposureCorrection neutral(e);
        neutral.useFittedWhiteBalance = false;
        neutral.updateLUTs();
        e.fusionGain = e.inverseExposureGain;
        double offset[3] = {}, count = 0.0;
        for (const double radius : {0.25, 0.5, 0.75}) {
            for (int v = 120; v <= 240; v += 3) {
                const uint8_t px[4] = {uint8_t(v), uint8_t(v - 10), uint8_t(v - 20), 0};
                scene.samples.set(0, px);
                scene.context.blendMode = vdr::blendReplace;
                auto points = pointsRow(1);
                points[0].radius = radius;
                pick(vdr::kPixelRgba8, true, FlagGroup::Plain, 0)(0, 0, 0, 1, points.data(), &scene.context);
                const int bin = int(radius * 256.0);
                EXPECT_EQ(scene.pixel(0)[1], neutral.channelLut8Vignetted(0)[bin * 256 + px[1]])
                    << "green of " << int(px[1]) << " at radius " << radius << ", white balance " << c.red << "/"
                    << c.blue;
                // The floating-point correction at the radius the table row
                // was built for.
                uint8_t exact[4];
                e.correctForFusion8To8(px, exact, float(bin / 256.0));
                for (int k = 0; k < 3; ++k) {
                    EXPECT_LE(std::abs(int(scene.pixel(0)[k]) - int(exact[k])), 1) << "channel " << k;
                    offset[k] += double(scene.pixel(0)[k]) - double(exact[k]);
                }
                count += 1.0;
            }
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::fabs(offset[k] / count), 0.1)
                << "channel " << k << " against the floating-point correction, white balance " << c.red << "/"
                << c.blue;
    }
}

float hdrWeightOf(int32_t source, const void* px, float exposure, bool sqrtDomain = false)
{
    Rgba8Scene scene;
    scene.geometry.correction()->exposure = exposure;
    scene.context.tonemap.fusionSqrtDomain = sqrtDomain;
    std::memcpy(scene.samples.samples[0].data(), px, 16);
    render(scene, pick(source, true, FlagGroup::Plain, 2), 1, vdr::blendReplace);
    return scene.weight(0);
}

TEST(RenderInWorkedValues, HdrWeightAndItsDamping)
{
    const float* t = vdr::hdr::debevecWeights;
    const uint8_t white[16] = {255, 255, 255, 0};
    const uint8_t black[16] = {0, 0, 0, 0};
    const float undamped = hdrWeightOf(vdr::kPixelRgba8, white, 1.0f);
    // 255 reaches position 1022.99994: the last two entries interpolate.
    const float q255 = 255.0f * 4.0117645f;
    const float top = t[1022] + (t[1023] - t[1022]) * (q255 - 1022.0f);
    EXPECT_FLOAT_EQ(undamped, (top + top + top) * 0.3333f);
    EXPECT_EQ(hdrWeightOf(vdr::kPixelRgba8, white, 1.5f), float(double(undamped) * 0.1));
    EXPECT_EQ(hdrWeightOf(vdr::kPixelRgba8, black, 1.5f), (t[0] + t[0] + t[0]) * 0.3333f);

    uint16_t w16[8] = {65280, 65280, 65280, 0};
    const float w16Weight = hdrWeightOf(vdr::kPixelRgba16, w16, 1.0f);
    EXPECT_EQ(hdrWeightOf(vdr::kPixelRgba16, w16, 2.0f), float(double(w16Weight) * 0.1));
    w16[0] = 65279;
    EXPECT_EQ(hdrWeightOf(vdr::kPixelRgba16, w16, 2.0f), hdrWeightOf(vdr::kPixelRgba16, w16, 1.0f))
        << "one channel below 65280: not damped";
    const uint16_t mid[8] = {32768, 32768, 32768, 0};
    const float q = 32768.0f * 1.5259022e-05f * 1023.0f;
    const float channel = t[511] + (t[512] - t[511]) * (q - 511.0f);
    EXPECT_FLOAT_EQ(hdrWeightOf(vdr::kPixelRgba16, mid, 1.0f), (channel + channel + channel) * 0.3333f);

    // Floating-point sources take no damping, but the square-root domain.
    const float fw[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(hdrWeightOf(vdr::kPixelRgbaFloat, fw, 3.0f), hdrWeightOf(vdr::kPixelRgbaFloat, fw, 1.0f));
    const float fq[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float v = std::sqrt(std::sqrt(0.5f * 2.0f + 0.25f) - 0.5f);
    const int i = int(v * 1023.0f);
    const float c = t[i] + (t[i + 1] - t[i]) * (v * 1023.0f - float(i));
    EXPECT_FLOAT_EQ(hdrWeightOf(vdr::kPixelRgbaFloat, fq, 1.0f, true), (c + c + c) * 0.3333f);
}

TEST(RenderInWorkedValues, SixteenBitSources)
{
    struct Case {
        uint16_t px[4];
        float fade;
        uint32_t want; // the RGBA8 result of the plain kernel, replace
    };
    const Case cases[] = {
        {{0x01FF, 0x0100, 0x00FF, 0}, 0.0f, 0x00000101u},
        {{0xFFFF, 0, 0, 65279}, 0.0f, 0xFE0000FFu},  // accepted, byte 254
        {{0xFFFF, 0, 0, 65280}, 0.0f, 0x11223344u},  // empty
        {{0, 0, 0, 65000}, 0.5f, 0xFE000000u},       // 65000 + 268 stays accepted
        {{0, 0, 0, 0}, 0.5f, 0x80000000u},           // 0 becomes 32768
        {{0, 0, 0, 32768}, 0.5f, 0xC0000000u},       // 49152
        {{5, 5, 5, 40000}, 1.5f, 0xFFFFFFFFu},       // limited to 1: faded out
        {{0x1234, 0, 0, 40000}, kNaN, 0x9C000012u},  // NaN: no fade
    };
    for (const Case& c : cases) {
        Rgba8Scene scene;
        scene.fill(0x11223344u, 0.0f);
        scene.geometry.transparency = c.fade;
        scene.samples.set(0, c.px);
        render(scene, pick(vdr::kPixelRgba16, false, FlagGroup::Fade, 0), 1, vdr::blendReplace);
        EXPECT_EQ(word(scene.pixel(0)), c.want) << std::hex << c.px[3] << " fade " << c.fade;
    }
    // The HDR colour path hands opacity 0.5 on at 32640.
    Rgba8Scene scene;
    const uint16_t px[4] = {30000, 30000, 30000, 32640};
    scene.samples.set(0, px);
    render(scene, pick(vdr::kPixelRgba16, true, FlagGroup::Plain, 2), 1, vdr::blendReplace);
    EXPECT_EQ(scene.pixel(0)[3], 127);
    render(scene, pick(vdr::kPixelRgba16, true, FlagGroup::Opaque, 2), 1, vdr::blendReplace);
    EXPECT_EQ(scene.pixel(0)[3], 0);
}

TEST(RenderInWorkedValues, FloatingPointOpacityTests)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int32_t source;
        float opacity;
        uint16_t halfBits; // used for half sources
        bool accepted;
    };
    const Case cases[] = {
        {vdr::kPixelRgbaFloat, 0.0f, 0, false},       {vdr::kPixelRgbaFloat, -0.0f, 0, false},
        {vdr::kPixelRgbaFloat, -0.5f, 0, false},      {vdr::kPixelRgbaFloat, kNaN, 0, false},
        {vdr::kPixelRgbaFloat, inf, 0, true},         {vdr::kPixelRgbaFloat, 0.25f, 0, true},
        {vdr::kPixelRgbaHalf, 0, 0x0000, false},      {vdr::kPixelRgbaHalf, 0, 0x8000, false},
        {vdr::kPixelRgbaHalf, 0, 0xB800, false},      {vdr::kPixelRgbaHalf, 0, 0x7C00, false},
        {vdr::kPixelRgbaHalf, 0, 0x7E00, false},      {vdr::kPixelRgbaHalf, 0, 0x0001, true},
        {vdr::kPixelRgbaHalf, 0, 0x3800, true},
    };
    for (const Case& c : cases)
        for (bool correct : {false, true}) {
            Rgba8Scene scene;
            scene.fill(0x11223344u, 0.25f);
            if (c.source == vdr::kPixelRgbaFloat) {
                const float px[4] = {0.5f, 0.5f, 0.5f, c.opacity};
                scene.samples.set(0, px);
            } else {
                const half px[4] = {floatToHalf(0.5f), floatToHalf(0.5f), floatToHalf(0.5f), half{c.halfBits}};
                scene.samples.set(0, px);
            }
            render(scene, pick(c.source, correct, FlagGroup::Plain, 1), 1, vdr::blendReplace);
            SCOPED_TRACE(::testing::Message() << c.source << " opacity " << c.opacity << " bits " << c.halfBits);
            EXPECT_EQ(word(scene.pixel(0)) != 0x11223344u, c.accepted);
            EXPECT_EQ(scene.weight(0) != 0.25f, c.accepted);
        }
}

TEST(RenderInWorkedValues, HdrWeightModeIgnoresTheCorrectFlag)
{
    for (int32_t source : {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat}) {
        uint32_t results[2];
        float weights[2];
        for (bool correct : {false, true}) {
            Rgba8Scene scene;
            scene.geometry.correction()->inverseExposureGain = 0.5f;
            const uint8_t px8[4] = {100, 150, 200, 0};
            uint8_t raw[16];
            if (source == vdr::kPixelRgba8) {
                std::memcpy(raw, px8, 4);
            } else if (source == vdr::kPixelRgba16) {
                const uint16_t p[4] = {25700, 38550, 51400, 0};
                std::memcpy(raw, p, 8);
            } else if (source == vdr::kPixelRgbaFloat) {
                const float p[4] = {0.4f, 0.6f, 0.8f, 1.0f};
                std::memcpy(raw, p, 16);
            } else {
                const half p[4] = {floatToHalf(0.4f), floatToHalf(0.6f), floatToHalf(0.8f), vdr::kHalfOne};
                std::memcpy(raw, p, 8);
            }
            std::memcpy(scene.samples.samples[0].data(), raw, 16);
            render(scene, pick(source, correct, FlagGroup::Plain, 2), 1, vdr::blendReplace);
            results[correct] = word(scene.pixel(0));
            weights[correct] = scene.weight(0);
        }
        EXPECT_EQ(results[0], results[1]) << source;
        EXPECT_EQ(weights[0], weights[1]) << source;
    }
}

// Hands out row 0 for every row, so that any row offset lands in the image.
struct AnyRowDestination : vdr::RenderInImgData {
    using RenderInImgData::RenderInImgData;
    uint8_t* lockRow(int32_t, bool ro) override { return RenderInImgData::lockRow(0, ro); }
    uint8_t* lockMaskRow(int32_t, bool ro) override { return RenderInImgData::lockMaskRow(0, ro); }
};

TEST(RenderInWorkedValues, HighestRowIgnoresTheRowOffset)
{
    for (int32_t source : {vdr::kPixelRgbaFloat, vdr::kPixelRgbaHalf, vdr::kPixelRgba8}) {
        Rgba8Scene scene;
        AnyRowDestination dest(&scene.target, &scene.mask);
        scene.context.destination = &dest;
        scene.records[0].streamBacked = true;
        scene.records[0].highestRow = -100;
        scene.context.offsetY = -100;
        auto points = pointsRow(1);
        pick(source, true, FlagGroup::Fade, 0)(0, 5, 0, 1, points.data(), &scene.context);
        EXPECT_EQ(scene.records[0].highestRow, 5) << source;
    }
}

TEST(RenderInWorkedValues, AnEntryThatWritesNothingCountsAsEmpty)
{
    for (int32_t source : {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat})
        for (FlagGroup group : {FlagGroup::Plain, FlagGroup::Background})
            for (bool correct : {false, true}) {
                Rgba8Scene scene;
                scene.fill(0x11223344u, 0.25f);
                // What a previous sample left in the kernel's buffer must not leak.
                scene.samples.silent[0] = true;
                std::memcpy(scene.context.backgroundRgba8, "\x01\x02\x03\x04", 4);
                render(scene, pick(source, correct, group, 1), 1, vdr::blendReplace);
                const uint32_t want = group == FlagGroup::Background ? 0x04030201u : 0x11223344u;
                EXPECT_EQ(word(scene.pixel(0)), want) << source;
                EXPECT_EQ(scene.weight(0), 0.25f);
            }
}

// Every correcting kernel multiplies linear light by the exposure gain and
// the red factor before the output curve. With the identity curves of the
// test model, a gain of 0.5 on a sample equals the sample with halved
// linear values at gain 1 (exactly for floating-point and 8-bit sources,
// within one step for 16-bit ones, which interpolate).
TEST(RenderInWorkedValues, PhotometricGainsInEveryCorrectingKernel)
{
    struct Gains {
        float exposure;
        float red;
    };
    Rgba8Rig rig(true);
    // The working space itself: no matrix mixes the channels before the
    // white balance of the HDR colour path.
    auto working = std::make_unique<vdr::InternalCMS>();
    working->selectColorSpace(vdr::kWorkingColorSpace);
    for (int32_t source : {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat})
        for (int32_t mode : {0, 1, 2, 3, 4})
            for (const Gains g : {Gains{0.5f, 1.0f}, Gains{1.0f, 0.5f}}) {
                SCOPED_TRACE(::testing::Message() << "source " << source << " mode " << mode << " gain "
                                                  << g.exposure << " red " << g.red);
                const bool tables = source == vdr::kPixelRgba8 && (mode == 0 || mode == 4);
                auto run = [&](float gain, float red, float scale, float redScale) {
                    SampleBoard samples;
                    board = &samples;
                    vdr::CameraGeometry geometry;
                    ExposureCorrection& e = *geometry.correction();
                    if (tables) {
                        // The byte tables are built from the exposure itself.
                        e.exposure = 1.0f / gain;
                        e.updateLUTs();
                    } else {
                        makeLinearModel(e);
                        e.inverseExposureGain = e.fusionGain = gain;
                        e.inverseRedFactor = red;
                    }
                    std::vector<RenderImage> records(1);
                    bindBoard(records[0]);
                    records[0].geometry = &geometry;
                    RenderInContext ctx;
                    ctx.images = &records;
                    ctx.destination = &rig.destination();
                    ctx.blendMode = vdr::blendReplace;
                    ctx.colour = working.get();
                    linearLightSample(source, scale, redScale, samples.samples[0].data());
                    pick(source, true, FlagGroup::Plain, mode)(0, 0, 0, 1, pointsRow(1).data(), &ctx);
                    board = nullptr;
                    const Rgba8Rows rows = rig.read();
                    if (tables) {
                        EXPECT_FLOAT_EQ(e.inverseExposureGain, gain);
                        const uint8_t* px = samples.samples[0].data();
                        const uint32_t want = uint32_t(e.channelLut8(2)[px[0]]) |
                                              uint32_t(e.channelLut8(0)[px[1]]) << 8 |
                                              uint32_t(e.channelLut8(1)[px[2]]) << 16;
                        EXPECT_EQ(rows.colour[0][0], want);
                    }
                    return rows.colour[0][0];
                };
                if (tables) {
                    if (g.red == 1.0f) {
                        EXPECT_LT(run(g.exposure, 1.0f, 1.0f, 1.0f) & 0xFF, run(1.0f, 1.0f, 1.0f, 1.0f) & 0xFF);
                    }
                    continue;
                }
                const uint32_t gained = run(g.exposure, g.red, 1.0f, 1.0f);
                const uint32_t halved = run(1.0f, 1.0f, g.exposure, g.red);
                const int tolerance = source == vdr::kPixelRgba16 ? 1 : 0;
                for (int k = 0; k < 4; ++k)
                    EXPECT_NEAR(int((gained >> (8 * k)) & 0xFF), int((halved >> (8 * k)) & 0xFF), tolerance)
                        << "channel " << k;
                EXPECT_NE(gained, run(1.0f, 1.0f, 1.0f, 1.0f)) << "the gain shows";
            }
}

} // namespace

} // namespace renderinworkedvaluestest
