// The per-pixel steps of the flat preview: work and result pixels to view
// bytes (with and without a photometric model) and their merge into the
// coverage-marked view pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "color/PostProcessTonemap.h"
#include "image/PixelTypes.h"
#include "registration/ExposureCorrection.h"
#include "render/PreviewPixels.h"

namespace {

using vdr::PreviewMergeRule;

TEST(PreviewPixels, FloatOpacityBecomesATransparencyByte)
{
    const struct {
        float opacity;
        int expected;
    } cases[] = {{-1.0f, 255}, {0.0f, 255}, {std::numeric_limits<float>::quiet_NaN(), 255},
                 {1.0f, 0},    {2.0f, 0},   {0.5f, 127},
                 {0.999f, 0},  {0.001f, 254}};
    for (const auto& c : cases)
        EXPECT_EQ(vdr::previewTransparency(c.opacity), c.expected) << c.opacity;
}

TEST(PreviewPixels, IntegerPixelsKeepTheirBytesOrHighBytes)
{
    const vdr::hdr::PostProcessTonemap tonemap;
    const uint8_t rgba8[4] = {10, 20, 30, 40};
    uint8_t out[4];
    vdr::workPixelToPreview(rgba8, vdr::kPixelRgba8, nullptr, tonemap, nullptr, out);
    EXPECT_EQ(std::memcmp(out, rgba8, 4), 0);
    const uint16_t rgba16[4] = {0x1234, 0xABFF, 0x00FF, 0xFF00};
    vdr::workPixelToPreview(reinterpret_cast<const uint8_t*>(rgba16), vdr::kPixelRgba16, nullptr, tonemap,
                            nullptr, out);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0xAB);
    EXPECT_EQ(out[2], 0x00);
    EXPECT_EQ(out[3], 0xFF);
}

// A work image may have no photometric model: its half and float pixels
// then convert as if corrected by the identity.
TEST(PreviewPixels, HalfAndFloatPixelsWithoutACorrectionConvertAsTheIdentity)
{
    const vdr::hdr::PostProcessTonemap tonemap;
    vdr::KvRegistration::ExposureCorrection identity;
    identity.updateLUTs();
    const float value[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    uint16_t halves[4];
    for (int c = 0; c < 4; ++c)
        halves[c] = vdr::floatToHalfTable(value[c]);
    for (uint32_t type : {vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat}) {
        const auto* source = type == vdr::kPixelRgbaHalf ? reinterpret_cast<const uint8_t*>(halves)
                                                          : reinterpret_cast<const uint8_t*>(value);
        uint8_t without[4], with[4];
        vdr::workPixelToPreview(source, type, nullptr, tonemap, nullptr, without);
        vdr::workPixelToPreview(source, type, &identity, tonemap, nullptr, with);
        EXPECT_EQ(without[3], 0) << type;
        EXPECT_LT(without[0], without[1]) << type;
        EXPECT_LT(without[1], without[2]) << type;
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(without[c], with[c], 1) << type << " channel " << c;
    }
}

TEST(PreviewPixels, AGainBrightensFloatPixels)
{
    const vdr::hdr::PostProcessTonemap tonemap;
    vdr::KvRegistration::ExposureCorrection correction;
    correction.updateLUTs();
    correction.inverseExposureGain = 2.0f;
    const float value[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    uint8_t plain[4], brighter[4];
    vdr::workPixelToPreview(reinterpret_cast<const uint8_t*>(value), vdr::kPixelRgbaFloat, nullptr, tonemap,
                            nullptr, plain);
    vdr::workPixelToPreview(reinterpret_cast<const uint8_t*>(value), vdr::kPixelRgbaFloat, &correction, tonemap,
                            nullptr, brighter);
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(brighter[c], plain[c]) << c;
}

uint32_t word(const uint8_t* p)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

TEST(PreviewPixels, WorkPixelsMergeByCoverageAndStage)
{
    const uint32_t background = 0xFF404040u;
    const struct {
        const char* name;
        uint8_t pixel[4];
        uint8_t target[4];
        bool keepDrawn;
        uint8_t expected[4];
    } cases[] = {
        {"onto background", {10, 20, 30, 0}, {0x40, 0x40, 0x40, 255}, false, {10, 20, 30, 0}},
        {"empty onto background", {10, 20, 30, 255}, {1, 2, 3, 255}, false, {0x40, 0x40, 0x40, 255}},
        {"two opaque average", {10, 20, 30, 0}, {30, 40, 51, 0}, false, {20, 30, 40, 0}},
        {"kept once stitched", {10, 20, 30, 0}, {30, 40, 51, 0}, true, {30, 40, 51, 0}},
        {"empty over drawn", {10, 20, 30, 255}, {30, 40, 51, 0}, false, {30, 40, 51, 0}},
        {"half transparent", {0, 0, 0, 128}, {255, 255, 255, 0}, false, {128, 128, 128, 0}},
    };
    for (const auto& c : cases) {
        uint8_t target[4];
        std::memcpy(target, c.target, 4);
        PreviewMergeRule rule;
        rule.keepDrawn = c.keepDrawn;
        vdr::mergeWorkPixel(c.pixel, rule, background, target);
        EXPECT_EQ(word(target), word(c.expected)) << c.name;
    }
}

TEST(PreviewPixels, ColourTablesApplyAndCrossFadeIntoTheNextImage)
{
    uint8_t table[256], next[256];
    for (int v = 0; v < 256; ++v) {
        table[v] = uint8_t(255 - v);
        next[v] = 0;
    }
    PreviewMergeRule rule;
    rule.table = table;
    rule.nextTable = next;
    const uint8_t opaque[4] = {0, 100, 255, 0};
    uint8_t target[4] = {0, 0, 0, 255};
    vdr::mergeWorkPixel(opaque, rule, 0xFF000000u, target);
    EXPECT_EQ(target[0], 255);
    EXPECT_EQ(target[1], 155);
    EXPECT_EQ(target[2], 0);
    // Transparency 51 of 255 moves a fifth of the way to the next table.
    rule.blendWithNext = true;
    const uint8_t faded[4] = {0, 0, 0, 51};
    uint8_t onto[4] = {0, 0, 0, 255};
    vdr::mergeWorkPixel(faded, rule, 0xFF000000u, onto);
    EXPECT_EQ(onto[0], (255 * 204 + 127) / 255);
    EXPECT_EQ(onto[3], 51);
}

TEST(PreviewPixels, ResultPixelsAverageOnlyBetweenOpaquePixels)
{
    uint8_t target[4] = {100, 100, 100, 0};
    const uint8_t pixel[4] = {200, 50, 0, 0};
    vdr::mergeResultPixel(pixel, 0xFF000000u, target);
    EXPECT_EQ(target[0], 150);
    EXPECT_EQ(target[1], 75);
    EXPECT_EQ(target[2], 50);
    uint8_t background[4] = {1, 2, 3, 255};
    const uint8_t empty[4] = {9, 9, 9, 255};
    vdr::mergeResultPixel(empty, 0xFF112233u, background);
    EXPECT_EQ(word(background), 0xFF112233u);
}

} // namespace
