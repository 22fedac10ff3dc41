// Worked values of the RGBA16-destination kernels: the 15-bit range, the
// average, fade arithmetic and its limits, the row offset, the
// exposure-fusion and HDR weights of both source families, the three
// exposures, the floating-point opacity tests, the selection for 8192
// destinations and the photometric gains of every correcting kernel.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "RenderInTestSupport.h"
#include "color/PostProcessTonemap.h"
#include "render/renderin/RenderInSelectors.h"
#include "threading/ThreadPool.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace renderinrgba16workedvaluestest {

using namespace renderintest;
using vdr::floatToHalf;
using vdr::RenderInKernel;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using Flags = vdr::RenderInFlags;

RenderInKernel pick(int32_t source, Flags f, int32_t weightMode, int32_t dest = vdr::kPixelRgba16)
{
    RenderInKernel k = nullptr;
    vdr::selectRenderInKernel(&k, source, dest, f.correct, f.range15, f.background, f.opaque, f.fade, weightMode);
    return k;
}

// Renders columns 0..n-1 of the scene's board with one kernel.
void render(Rgba16Scene& scene, RenderInKernel k, int n, int32_t blendMode)
{
    scene.context.blendMode = blendMode;
    auto points = pointsRow(n);
    k(0, 0, 0, n, points.data(), &scene.context);
}

using Px = std::array<uint16_t, 4>;

Px pixelOf(Rgba16Scene& scene, int c)
{
    Px p;
    std::memcpy(p.data(), scene.pixel(c), 8);
    return p;
}

uint64_t word(const Px& p)
{
    uint64_t w;
    std::memcpy(&w, p.data(), 8);
    return w;
}

TEST(RenderInRgba16WorkedValues, Range15HalvesTheColourOfAWidenedRgba8Sample)
{
    Rgba16Scene scene;
    const uint8_t px[4] = {128, 255, 0, 254};
    scene.samples.set(0, px);
    render(scene, pick(vdr::kPixelRgba8, {.range15 = true}, 0), 1, vdr::blendReplace);
    EXPECT_EQ(pixelOf(scene, 0), (Px{16448, 32767, 0, 65278}));
    render(scene, pick(vdr::kPixelRgba8, {}, 0), 1, vdr::blendReplace);
    EXPECT_EQ(pixelOf(scene, 0), (Px{32896, 65535, 0, 65278}));
}

TEST(RenderInRgba16WorkedValues, AverageKeepsTheDestinationTransparency)
{
    Rgba16Scene scene;
    const uint16_t px[4] = {1, 3, 65535, 0};
    scene.samples.set(0, px);
    const uint16_t dest[4] = {2, 4, 65535, 9};
    std::memcpy(scene.pixel(0), dest, 8);
    render(scene, pick(vdr::kPixelRgba16, {}, 0), 1, vdr::blendAverage);
    EXPECT_EQ(pixelOf(scene, 0), (Px{1, 3, 65535, 9}));
    // A destination at 65280 counts as empty and is replaced.
    const uint16_t empty[4] = {2, 4, 65535, 65280};
    std::memcpy(scene.pixel(0), empty, 8);
    render(scene, pick(vdr::kPixelRgba16, {}, 0), 1, vdr::blendAverage);
    EXPECT_EQ(pixelOf(scene, 0), (Px{1, 3, 65535, 0}));
}

TEST(RenderInRgba16WorkedValues, FadeRaisesTheTransparencyAndItsLimits)
{
    struct Case {
        int32_t source;
        float fade;
        uint16_t t; // RGBA8 sources: a byte
        uint16_t want;
    };
    const Case cases[] = {
        {vdr::kPixelRgba8, 0.5f, 0, 128 * 257},   {vdr::kPixelRgba8, 0.5f, 100, 178 * 257},
        {vdr::kPixelRgba8, 0.0f, 100, 100 * 257}, {vdr::kPixelRgba8, -1.0f, 100, 100 * 257},
        {vdr::kPixelRgba8, kNaN, 100, 100 * 257}, {vdr::kPixelRgba16, 0.5f, 0, 32768},
        {vdr::kPixelRgba16, 0.5f, 65000, 65268},  {vdr::kPixelRgba16, kNaN, 40000, 40000},
    };
    for (bool correct : {false, true})
        for (const Case& c : cases) {
            Rgba16Scene scene;
            scene.geometry.transparency = c.fade;
            if (c.source == vdr::kPixelRgba8) {
                const uint8_t px[4] = {10, 20, 30, uint8_t(c.t)};
                scene.samples.set(0, px);
            } else {
                const uint16_t px[4] = {1000, 2000, 3000, c.t};
                scene.samples.set(0, px);
            }
            render(scene, pick(c.source, {.correct = correct, .fade = true}, 0), 1, vdr::blendReplace);
            EXPECT_EQ(scene.pixel(0)[3], c.want) << c.source << " fade " << c.fade << " t " << c.t;
        }
    // t = 0.25 on an opacity of 0.8 leaves 0.6: trunc(0.4 x 65279 + 0.5).
    Rgba16Scene scene;
    scene.geometry.transparency = 0.25f;
    const float px[4] = {0.5f, 0.5f, 0.5f, 0.8f};
    scene.samples.set(0, px);
    render(scene, pick(vdr::kPixelRgbaFloat, {.fade = true}, 0), 1, vdr::blendReplace);
    EXPECT_EQ(scene.pixel(0)[3], 26112);
}

TEST(RenderInRgba16WorkedValues, FullFadeEmptiesWithoutBackgroundAndNaNIsNoFade)
{
    // Factors of 1 and more (1.5 is limited to 1) turn every accepted
    // sample into the white empty pixel, whatever the source; the
    // background is only for outside points and empty samples.
    const uint8_t px8[4] = {10, 20, 30, 0};
    const uint16_t px16[4] = {1000, 2000, 3000, 0};
    const float pxf[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    const half pxh[4] = {floatToHalf(0.2f), floatToHalf(0.4f), floatToHalf(0.6f), vdr::kHalfOne};
    for (int32_t source : {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaFloat, vdr::kPixelRgbaHalf})
        for (bool range15 : {false, true})
            for (int32_t weightMode : {0, 1, 2}) {
                SCOPED_TRACE(::testing::Message() << "source " << source << " range15 " << range15 << " mode "
                                                  << weightMode);
                auto run = [&](float fade) {
                    Rgba16Scene scene;
                    scene.geometry.transparency = fade;
                    const uint16_t background[4] = {7, 8, 9, 10};
                    std::memcpy(scene.context.backgroundRgba16, background, 8);
                    if (source == vdr::kPixelRgba8)
                        scene.samples.set(0, px8);
                    else if (source == vdr::kPixelRgba16)
                        scene.samples.set(0, px16);
                    else if (source == vdr::kPixelRgbaFloat)
                        scene.samples.set(0, pxf);
                    else
                        scene.samples.set(0, pxh);
                    const Flags f{.correct = true, .range15 = range15, .background = true, .fade = true};
                    render(scene, pick(source, f, weightMode), 1, vdr::blendReplace);
                    return std::make_pair(pixelOf(scene, 0), scene.weight(0));
                };
                const Px emptied = range15 ? Px{32767, 32767, 32767, 65535} : Px{65535, 65535, 65535, 65535};
                for (float fade : {1.0f, 1.5f}) {
                    const auto [p, w] = run(fade);
                    EXPECT_EQ(p, emptied) << "fade " << fade;
                    EXPECT_EQ(w, 0.25f) << "no weight for a faded-out sample";
                }
                EXPECT_EQ(run(kNaN), run(0.0f)) << "a NaN factor renders like no fade";
                EXPECT_NE(run(kNaN).first, emptied);
            }
}

// Hands out row 0 for every row and remembers the rows it was asked for.
struct AnyRowDestination : vdr::RenderInImgData {
    using RenderInImgData::RenderInImgData;
    int32_t lastRow = -1;
    uint8_t* lockRow(int32_t row, bool ro) override
    {
        lastRow = row;
        return RenderInImgData::lockRow(0, ro);
    }
    uint8_t* lockMaskRow(int32_t, bool ro) override { return RenderInImgData::lockMaskRow(0, ro); }
};

TEST(RenderInRgba16WorkedValues, RowOffsetLocksTheDestinationRowHighestRowKeepsTheKernelRow)
{
    for (int32_t source : {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat}) {
        Rgba16Scene scene;
        AnyRowDestination dest(&scene.target, &scene.mask);
        scene.context.destination = &dest;
        scene.records[0].streamBacked = true;
        scene.records[0].highestRow = -100;
        scene.context.offsetY = 100;
        auto points = pointsRow(1);
        pick(source, {.correct = true, .range15 = true}, 1)(0, 3, 0, 1, points.data(), &scene.context);
        EXPECT_EQ(dest.lastRow, 103) << source;
        EXPECT_EQ(scene.records[0].highestRow, 3) << source;
    }
}

TEST(RenderInRgba16WorkedValues, WeightsGoToThePointColumnColourToTheOffsetOne)
{
    struct Case {
        int32_t source;
        int32_t offset;
        int first, end;
    };
    // Column 10 with offset 3: weight at 10, colour at 13; columns 2..5
    // with offset 10 reach pixels 12..15 of 16.
    const Case cases[] = {{vdr::kPixelRgba16, 3, 10, 11}, {vdr::kPixelRgbaFloat, 10, 2, 6}};
    for (int32_t mode : {1, 2, 3})
        for (const Case& c : cases) {
            Rgba16Rig rig(true);
            BoardRecord r(&rig.destination());
            const float pxf[4] = {0.2f, 0.4f, 0.6f, 1.0f};
            const uint16_t px16[4] = {1000, 2000, 3000, 0};
            for (int k = 0; k < Rgba16Rows::width; ++k)
                if (c.source == vdr::kPixelRgba16)
                    r.samples.set(k, px16);
                else
                    r.samples.set(k, pxf);
            r.context.offsetX = c.offset;
            r.context.blendMode = vdr::blendReplace;
            Rgba16Rows start;
            for (auto& row : start.colour)
                row.fill(~uint64_t(0));
            for (auto& row : start.weight)
                row.fill(0.25f);
            rig.load(start);
            auto points = pointsRow(Rgba16Rows::width);
            pick(c.source, {.correct = true}, mode)(0, 0, c.first, c.end, points.data(), &r.context);
            const Rgba16Rows rows = rig.read();
            const int outputs = mode == 3 ? 3 : 1;
            for (int k = 0; k < outputs; ++k)
                for (int i = 0; i < Rgba16Rows::width; ++i) {
                    const bool colour = i >= c.first + c.offset && i < c.end + c.offset;
                    const bool weight = i >= c.first && i < c.end;
                    SCOPED_TRACE(::testing::Message() << "mode " << mode << " offset " << c.offset << " row " << k
                                                      << " column " << i);
                    EXPECT_EQ(rows.colour[size_t(k)][size_t(i)] != ~uint64_t(0), colour);
                    EXPECT_EQ(rows.weight[size_t(k)][size_t(i)] != 0.25f, weight);
                }
        }
}

// A colour conversion whose decode table gives chosen linear values for
// codes 1, 2, ... (16-bit values code x 256) and whose encoding turns those
// values back into their codes, without matrices: the weight of a rendered
// pixel is then the weight of the chosen linear values.
struct CodedColour {
    std::unique_ptr<vdr::InternalCMS> cms = std::make_unique<vdr::InternalCMS>();
    int next = 1;

    CodedColour()
    {
        cms->toWorking.identity = true;
        cms->fromWorking.identity = true;
    }
    // Equal values share a code, since the encoding is by value.
    uint16_t code(float linear)
    {
        uint16_t& c = cms->fromWorking.encode16[floatToHalf(linear).bits];
        if (c == 0 || cms->toWorking.decode8[c >> 8] != linear || c % 256 != 0 || c / 256 >= next) {
            c = uint16_t(next++ * 256);
            cms->toWorking.decode8[c >> 8] = linear;
        }
        return c;
    }
};

TEST(RenderInRgba16WorkedValues, ExposureFusionWeightOfBothFamilies)
{
    struct Case {
        float b, g, r;
        bool sqrtDomain;
        float lights;
        float lightsFactor;
        double want;
        double tolerance;
    };
    const float k = 15.432098f;
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, true, 0.0f, k, 0.0105548, 1e-7},
        {0.0f, 0.0f, 0.0f, false, 0.0f, k, 0.0105548, 1e-7},
        {1.0f, 1.0f, 1.0f, true, 0.0f, k, 0.0105561, 1e-7},
        {0.5f, 0.5f, 0.5f, true, 0.0f, k, 0.282473, 1e-6},
        {0.5f, 0.5f, 0.5f, false, 0.0f, k, 1.0000005, 1e-7},
        {0.2f, 0.5f, 0.8f, false, 0.0f, k, 1.21213, 1e-5},
        {0.15625f, 0.15625f, 0.15625f, true, 0.0f, k, 1.0000005, 1e-7},
        {0.0f, 0.0f, 1.0f, true, 0.0f, k, 1.05962, 1e-5},
        {0.0f, 0.0f, 0.0f, true, 1.0f, 0.35909f, 0.021110, 1e-6},
        {1.0f, 1.0f, 1.0f, true, 1.0f, 0.35909f, 0.91414, 1e-5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.b << " " << c.g << " " << c.r << " sqrt " << c.sqrtDomain
                                          << " lights " << c.lights);
        CodedColour coded;
        const uint16_t codes[3] = {coded.code(c.b), coded.code(c.g), coded.code(c.r)};
        for (bool range15 : {false, true}) {
            Rgba16Scene scene;
            scene.context.colour = coded.cms.get();
            scene.context.tonemap.fusionSqrtDomain = c.sqrtDomain;
            scene.context.tonemap.fusionLights = c.lights;
            scene.context.tonemap.fusionLightsFactor = c.lightsFactor;
            // An RGBA16 sample weighed as it stands, and a float sample
            // weighed after its correction and encoding.
            const uint16_t px16[4] = {codes[0], codes[1], codes[2], 0};
            scene.samples.set(0, px16);
            render(scene, pick(vdr::kPixelRgba16, {.range15 = range15}, 1), 1, vdr::blendReplace);
            EXPECT_NEAR(scene.weight(0), c.want, c.tolerance) << "RGBA16 source, range15 " << range15;
            const float pxf[4] = {c.b, c.g, c.r, 1.0f};
            scene.samples.set(0, pxf);
            render(scene, pick(vdr::kPixelRgbaFloat, {.correct = true, .range15 = range15}, 1), 1,
                   vdr::blendReplace);
            EXPECT_NEAR(scene.weight(0), c.want, c.tolerance) << "float source, range15 " << range15;
            EXPECT_EQ(scene.pixel(0)[0], range15 ? codes[0] >> 1 : codes[0]) << "the colour is halved after";
        }
    }
}

template <class T>
float hdrWeightOf(int32_t source, const T (&px)[4], float exposure, bool sqrtDomain = false)
{
    Rgba16Scene scene;
    scene.geometry.correction()->exposure = exposure;
    scene.context.tonemap.fusionSqrtDomain = sqrtDomain;
    scene.samples.set(0, px);
    render(scene, pick(source, {.correct = true, .range15 = true}, 2), 1, vdr::blendReplace);
    return scene.weight(0);
}

TEST(RenderInRgba16WorkedValues, HdrWeightOfIntegerSourcesIsDampedWhenSaturated)
{
    struct Case {
        int32_t source;
        uint16_t c[3];
        float exposure;
        double want;
    };
    const Case cases[] = {
        {vdr::kPixelRgba8, {0, 0, 0}, 1.0f, 0.000099990},
        {vdr::kPixelRgba8, {128, 128, 128}, 1.0f, 0.49809},
        {vdr::kPixelRgba8, {255, 255, 255}, 1.0f, 0.00010005},
        {vdr::kPixelRgba8, {255, 255, 255}, 1.5f, 0.000010005},
        {vdr::kPixelRgba16, {65535, 65535, 65535}, 1.0f, 0.000099990},
        {vdr::kPixelRgba16, {65535, 65535, 65535}, 2.0f, 0.0000099990},
        {vdr::kPixelRgba16, {65280, 65280, 65280}, 2.0f, 0.00039906},
        {vdr::kPixelRgba16, {65279, 65535, 65535}, 2.0f, 0.0014020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source << " " << c.c[0] << " " << c.c[1] << " exposure "
                                          << c.exposure);
        if (c.source == vdr::kPixelRgba8) {
            const uint8_t px[4] = {uint8_t(c.c[0]), uint8_t(c.c[1]), uint8_t(c.c[2]), 0};
            EXPECT_NEAR(hdrWeightOf(c.source, px, c.exposure), c.want, c.want * 1e-4);
        } else {
            const uint16_t px[4] = {c.c[0], c.c[1], c.c[2], 0};
            EXPECT_NEAR(hdrWeightOf(c.source, px, c.exposure), c.want, c.want * 1e-4);
        }
    }
}

TEST(RenderInRgba16WorkedValues, HdrWeightOfFloatingSourcesTakesTheSquareRootDomain)
{
    struct Case {
        float c[3];
        bool sqrtDomain;
        double want;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f}, false, 0.4995613}, {{0.5f, 0.5f, 0.5f}, true, 0.2139271},
        {{0.18f, 0.18f, 0.18f}, false, 0.1800820}, {{0.18f, 0.18f, 0.18f}, true, 0.4699351},
        {{2.0f, 0.5f, 0.5f}, false, 0.3330742}, {{1.0f, 1.0f, 1.0f}, true, 0.00009999},
        {{3.0f, 0.0f, -1.0f}, true, 0.00009999},
    };
    for (const Case& c : cases)
        for (float exposure : {1.0f, 2.0f}) {
            SCOPED_TRACE(::testing::Message() << c.c[0] << " sqrt " << c.sqrtDomain << " exposure " << exposure);
            const float pxf[4] = {c.c[0], c.c[1], c.c[2], 0.5f};
            EXPECT_NEAR(hdrWeightOf(vdr::kPixelRgbaFloat, pxf, exposure, c.sqrtDomain), c.want, 1e-7);
            const half pxh[4] = {floatToHalf(c.c[0]), floatToHalf(c.c[1]), floatToHalf(c.c[2]), vdr::kHalfOne};
            if (c.c[0] == 0.18f)
                continue; // 0.18 is no half value
            EXPECT_NEAR(hdrWeightOf(vdr::kPixelRgbaHalf, pxh, exposure, c.sqrtDomain), c.want, 1e-7);
        }
}

TEST(RenderInRgba16WorkedValues, HdrOutputTransparency)
{
    struct Case {
        int32_t source;
        uint16_t t;
        uint16_t want;
    };
    const Case cases[] = {
        {vdr::kPixelRgba8, 1, 256},        {vdr::kPixelRgba8, 128, 32767},    {vdr::kPixelRgba8, 254, 65023},
        {vdr::kPixelRgba16, 1, 1},         {vdr::kPixelRgba16, 32640, 32640}, {vdr::kPixelRgba16, 65279, 65278},
    };
    for (const Case& c : cases)
        for (bool opaque : {false, true}) {
            Rgba16Scene scene;
            if (c.source == vdr::kPixelRgba8) {
                const uint8_t px[4] = {50, 60, 70, uint8_t(c.t)};
                scene.samples.set(0, px);
            } else {
                const uint16_t px[4] = {5000, 6000, 7000, c.t};
                scene.samples.set(0, px);
            }
            render(scene, pick(c.source, {.opaque = opaque}, 2), 1, vdr::blendReplace);
            EXPECT_EQ(scene.pixel(0)[3], opaque ? 0 : c.want) << c.source << " t " << c.t;
        }
}

TEST(RenderInRgba16WorkedValues, ThreeExposuresOfAPlainSampleShareColourAndWeight)
{
    Rgba16Rig rig(true);
    Rgba16Rows rows;
    {
        BoardRecord r(&rig.destination());
        const uint8_t px[4] = {200, 100, 50, 0};
        r.samples.set(0, px);
        r.context.blendMode = vdr::blendReplace;
        pick(vdr::kPixelRgba8, {.range15 = true}, 3)(0, 0, 0, 1, pointsRow(1).data(), &r.context);
        rows = rig.read();
    }

    // The weight of the widened sample at its full range.
    Rgba16Scene scene;
    const uint16_t wide[4] = {51400, 25700, 12850, 0};
    scene.samples.set(0, wide);
    render(scene, pick(vdr::kPixelRgba16, {}, 1), 1, vdr::blendReplace);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rows.colour[size_t(k)][0], word(Px{25700, 12850, 6425, 0})) << "row " << k;
        EXPECT_EQ(rows.weight[size_t(k)][0], scene.weight(0)) << "weight row " << k;
    }
}

TEST(RenderInRgba16WorkedValues, FloatingPointOpacityTests)
{
    struct Case {
        int32_t source;
        float opacity;
        uint16_t halfBits;
        bool accepted;
    };
    const Case cases[] = {
        {vdr::kPixelRgbaFloat, kInf, 0, true},   {vdr::kPixelRgbaFloat, kNaN, 0, false},
        {vdr::kPixelRgbaFloat, 0.0f, 0, false},  {vdr::kPixelRgbaHalf, 0, 0x7C00, false},
        {vdr::kPixelRgbaHalf, 0, 0x7E00, false}, {vdr::kPixelRgbaHalf, 0, 0x8000, false},
        {vdr::kPixelRgbaHalf, 0, 0x0001, true},
    };
    for (const Case& c : cases)
        for (int32_t mode : {0, 1, 2, 3}) {
            Rgba16Rig rig(true);
            Rgba16Rows start;
            for (auto& r : start.colour)
                r.fill(0x1111222233334444u);
            for (auto& r : start.weight)
                r.fill(0.25f);
            rig.load(start);
            {
                BoardRecord r(&rig.destination());
                if (c.source == vdr::kPixelRgbaFloat) {
                    const float px[4] = {0.5f, 0.5f, 0.5f, c.opacity};
                    r.samples.set(0, px);
                } else {
                    const half px[4] = {floatToHalf(0.5f), floatToHalf(0.5f), floatToHalf(0.5f), half{c.halfBits}};
                    r.samples.set(0, px);
                }
                r.context.blendMode = vdr::blendReplace;
                pick(c.source, {.correct = true}, mode)(0, 0, 0, 1, pointsRow(1).data(), &r.context);
            }
            const Rgba16Rows rows = rig.read();
            SCOPED_TRACE(::testing::Message() << c.source << " opacity " << c.opacity << " bits " << c.halfBits
                                              << " mode " << mode);
            EXPECT_EQ(rows.colour[0][0] != 0x1111222233334444u, c.accepted);
            if (mode != 0) {
                EXPECT_EQ(rows.weight[0][0] != 0.25f, c.accepted);
            }
            if (c.accepted && c.opacity == kInf) {
                EXPECT_EQ(rows.colour[0][0] >> 48, 0u) << "an infinite float opacity is opaque";
            }
        }
}

TEST(RenderInRgba16WorkedValues, FifteenBitDestinationsSelectTheRgba16Kernels)
{
    // Render type 1 over an 8192 destination takes the corrected range15
    // kernel; the pixel type of the destination is not what halves.
    for (uint32_t type : {uint32_t(vdr::kPixelRgba15), uint32_t(vdr::kPixelRgba16)}) {
        Rgba16Scene scene;
        vdr::tbaseImageData target(4, 1, type);
        vdr::RenderInImgData dest(&target, &scene.mask);
        for (int32_t renderType : {0, 1, 3, 4}) {
            vdr::RenderPath path(&scene.records, &dest, renderType, 0, &scene.context);
            vdr::RenderInFlags f;
            ASSERT_TRUE(vdr::renderInFlagsOfType(renderType, f));
            EXPECT_EQ(path.kernels.at(0),
                      pick(vdr::kPixelRgba8, {.correct = f.correct, .range15 = f.range15, .fade = f.fade}, 0))
                << "type " << type << " render type " << renderType;
        }
    }
    // The four selectors of an RGBA8 source behave differently.
    uint64_t results[2][2];
    for (bool correct : {false, true})
        for (bool range15 : {false, true}) {
            Rgba16Scene scene;
            // Not 0.5: the 15-bit range halves the values as well.
            scene.geometry.correction()->inverseExposureGain = 0.6f;
            const uint8_t px[4] = {200, 100, 50, 0};
            scene.samples.set(0, px);
            render(scene, pick(vdr::kPixelRgba8, {.correct = correct, .range15 = range15}, 0), 1,
                   vdr::blendReplace);
            results[correct][range15] = scene.word(0);
        }
    EXPECT_NE(results[0][0], results[0][1]);
    EXPECT_NE(results[0][0], results[1][0]);
    EXPECT_NE(results[0][0], results[1][1]);
    EXPECT_NE(results[0][1], results[1][0]);
    EXPECT_NE(results[0][1], results[1][1]);
    EXPECT_NE(results[1][0], results[1][1]);
}

TEST(RenderInRgba16WorkedValues, SelectorsOfRgba16Destinations)
{
    for (int32_t source : {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat})
        for (bool range15 : {false, true})
            for (int bits = 0; bits < 8; ++bits) {
                SCOPED_TRACE(::testing::Message() << source << " range15 " << range15 << " flags " << bits);
                const Flags plain{false, range15, (bits & 4) != 0, (bits & 2) != 0, (bits & 1) != 0};
                Flags corrected = plain;
                corrected.correct = true;
                // The plain selector borrows the corrected HDR kernel.
                EXPECT_EQ(pick(source, plain, 2), pick(source, corrected, 2));
                for (const Flags& f : {plain, corrected}) {
                    EXPECT_EQ(pick(source, f, 5), pick(source, f, 4));
                    EXPECT_EQ(pick(source, f, 6), pick(source, f, 4));
                    EXPECT_EQ(pick(source, f, 7), pick(source, f, 0));
                    EXPECT_EQ(pick(source, f, -1), pick(source, f, 0));
                }
                for (int32_t mode : {0, 1, 3, 4})
                    EXPECT_NE(pick(source, plain, mode), pick(source, corrected, mode)) << mode;
            }
}

TEST(RenderInRgba16WorkedValues, WeightMode3IntoADestinationWithoutLayersThrows)
{
    Rgba16Scene scene;
    scene.context.weightMode = 3;
    EXPECT_THROW(vdr::RenderPath(&scene.records, &scene.destination, 1, 1, &scene.context), std::logic_error);
    scene.context.weightMode = 1;
    EXPECT_NO_THROW(vdr::RenderPath(&scene.records, &scene.destination, 1, 1, &scene.context));
}

// Every correcting kernel multiplies linear light by the exposure gain and
// the red factor before the output curve (or the encoding). With identity
// curves and the working space itself, a gain of 0.5 on a sample equals the
// sample with halved linear values at gain 1 (exactly, but within one step
// for 16-bit sources, which interpolate).
TEST(RenderInRgba16WorkedValues, PhotometricGainsInEveryCorrectingKernel)
{
    struct Gains {
        float exposure;
        float red;
    };
    Rgba16Rig rig(true);
    auto working = std::make_unique<vdr::InternalCMS>();
    working->selectColorSpace(vdr::kWorkingColorSpace);
    for (int32_t source : {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat})
        for (bool range15 : {false, true})
            for (int32_t mode : {0, 1, 2, 3, 4})
                for (const Gains g : {Gains{0.5f, 1.0f}, Gains{1.0f, 0.5f}}) {
                    SCOPED_TRACE(::testing::Message() << "source " << source << " range15 " << range15 << " mode "
                                                      << mode << " gain " << g.exposure << " red " << g.red);
                    auto run = [&](float gain, float red, float scale, float redScale) {
                        BoardRecord r(&rig.destination());
                        ExposureCorrection& e = *r.geometry.correction();
                        e.inverseExposureGain = e.fusionGain = gain;
                        e.inverseRedFactor = red;
                        r.context.blendMode = vdr::blendReplace;
                        r.context.colour = working.get();
                        linearLightSample(source, scale, redScale, r.samples.samples[0].data());
                        pick(source, {.correct = true, .range15 = range15}, mode)(0, 0, 0, 1, pointsRow(1).data(),
                                                                                  &r.context);
                        return rig.read().colour[0][0];
                    };
                    const uint64_t gained = run(g.exposure, g.red, 1.0f, 1.0f);
                    const uint64_t halved = run(1.0f, 1.0f, g.exposure, g.red);
                    const int tolerance = source == vdr::kPixelRgba16 ? 1 : 0;
                    for (int k = 0; k < 4; ++k)
                        EXPECT_NEAR(int((gained >> (16 * k)) & 0xFFFF), int((halved >> (16 * k)) & 0xFFFF),
                                    tolerance)
                            << "channel " << k;
                    EXPECT_NE(gained, run(1.0f, 1.0f, 1.0f, 1.0f)) << "the gain shows";
                    if (g.red != 1.0f) {
                        const uint64_t plain = run(1.0f, 1.0f, 1.0f, 1.0f);
                        EXPECT_EQ(gained & 0xFFFFFFFFu, plain & 0xFFFFFFFFu) << "blue and green keep";
                    }
                }
}

// Many workers render the rows of one 15-bit stripe with its layers, as the
// stripe renderer does, and raise one record's highestRow.
TEST(RenderInRgba16WorkedValues, ManyWorkersRenderOneStripeWithLayers)
{
    korvane::test::ensureImageSystem();
    constexpr int rows = 48, width = 8;
    std::unique_ptr<KvRenderer::StreamImage> colour[3], masks[3];
    for (int k = 0; k < 3; ++k) {
        colour[k] = std::make_unique<KvRenderer::StreamImage>(width, rows, vdr::kPixelRgba15, true, 3);
        masks[k] = std::make_unique<KvRenderer::StreamImage>(width, rows, vdr::kPixelGrayFloat, true, 0);
    }
    vdr::RenderInStreamImage dest(colour[0].get(), masks[0].get());
    for (int k = 1; k < 3; ++k) {
        dest.layers[k] = colour[k].get();
        dest.layerMasks[k] = masks[k].get();
    }
    BoardRecord r(&dest);
    std::vector<RenderImage>& records = r.records;
    records[0].streamBacked = true;
    records[0].highestRow = -100;
    RenderInContext& ctx = r.context;
    ctx.blendMode = vdr::blendReplace;
    ctx.weightMode = 3;
    const vdr::RenderPath path(&records, &dest, 1, 0, &ctx);
    const RenderInKernel k = path.kernels.at(0);
    ASSERT_EQ(k, pick(vdr::kPixelRgba8, {.correct = true, .range15 = true}, 3));
    vdr::mainPool.loop(
        0, rows,
        [&](int row) {
            SampleBoard samples;
            const uint8_t px[4] = {uint8_t(row), 2, 3, 0};
            for (int i = 0; i < width; ++i)
                samples.set(i, px);
            board = &samples;
            auto points = pointsRow(width);
            k(0, row, 0, width, points.data(), &ctx);
            board = nullptr;
        },
        vdr::LoopPerIndex, nullptr, 0, 0, 0);
    EXPECT_EQ(records[0].highestRow, rows - 1);
    // Every row of every layer holds its own exposure of its own row's sample.
    for (int row = 0; row < rows; row += 5) {
        const uint8_t px[4] = {uint8_t(row), 2, 3, 0};
        uint16_t want[3][4];
        r.geometry.correction()->correctBracketed8To16(px, want[0], want[1], want[2], -1.0f);
        for (int layer = 0; layer < 3; ++layer) {
            const uint16_t* p = reinterpret_cast<const uint16_t*>(colour[layer]->lockRow(row, true, 0));
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(p[c], want[layer][c] >> 1) << "row " << row << " layer " << layer;
            EXPECT_EQ(p[3], want[layer][3]);
            colour[layer]->unlockRow(row);
        }
    }
}

} // namespace

} // namespace renderinrgba16workedvaluestest
