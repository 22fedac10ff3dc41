#include "render/PreviewPixels.h"

#include <cstring>

#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "image/PixelTypes.h"
#include "registration/ExposureCorrection.h"
#include "render/renderin/PhotometricLookup.h"
#include "render/renderin/RenderInPixelOps.h"

namespace vdr {

namespace {

using KvRegistration::ExposureCorrection;

// Radius 1: the previews correct the falloff by the table's outermost
// entry, the same for every pixel.
constexpr float kPreviewRadius = 1.0f;

void correctFloatPixel(const ExposureCorrection* e, const float* s, float* out)
{
    if (!e) {
        std::memcpy(out, s, 4 * sizeof(float));
        return;
    }
    const float g = renderin::vignettedGain(*e, e->inverseExposureGain, kPreviewRadius);
    out[0] = (s[0] * g) * e->inverseBlueFactor;
    out[1] = s[1] * g;
    out[2] = (s[2] * g) * e->inverseRedFactor;
    out[3] = s[3];
}

void correctHalfPixel(const ExposureCorrection* e, const half* s, float* out)
{
    if (e) {
        e->correctHalfToFloat(s, out, kPreviewRadius);
        return;
    }
    for (int c = 0; c < 4; ++c)
        out[c] = halfToFloat(s[c]);
}

void floatToPreview(float* pixel, const hdr::PostProcessTonemap& tonemap, const InternalCMS* cms, uint8_t out[4])
{
    const float opacity = pixel[3];
    tonemap.pixelOp(&tonemap, pixel);
    const InternalCMS* conversion = cms ? cms : (tonemap.cms ? tonemap.cms : &globalCMS());
    InternalCMS::pixelFloatToRgba8(conversion, pixel, out);
    out[3] = previewTransparency(opacity);
}

// The integer types keep their bytes, or the high bytes of 16-bit
// channels; false for any other type.
bool integerPixelToPreview(const uint8_t* source, uint32_t pixelType, uint8_t out[4])
{
    if (pixelType == kPixelRgba8) {
        std::memcpy(out, source, 4);
        return true;
    }
    if (pixelType == kPixelRgba16 || pixelType == kPixelRgba15) {
        uint16_t s[4];
        std::memcpy(s, source, sizeof s);
        for (int c = 0; c < 4; ++c)
            out[c] = uint8_t(s[c] >> 8);
        return true;
    }
    return false;
}

void emptyPreviewPixel(uint8_t out[4])
{
    out[0] = out[1] = out[2] = 0;
    out[3] = 255;
}

inline uint8_t mix(uint32_t a, uint32_t b, uint32_t t)
{
    return uint8_t((a * (255 - t) + b * t + 127) / 255);
}

} // namespace

uint8_t previewTransparency(float opacity)
{
    if (!(opacity > 0.0f))
        return 255;
    if (opacity >= 1.0f)
        return 0;
    return uint8_t(int((1.0f - opacity) * 254.0f + 0.5f));
}

void workPixelToPreview(const uint8_t* source, uint32_t pixelType, const ExposureCorrection* correction,
                        const hdr::PostProcessTonemap& tonemap, const InternalCMS* cms, uint8_t out[4])
{
    if (pixelType != kPixelRgba15 && integerPixelToPreview(source, pixelType, out))
        return;
    switch (pixelType) {
    case kPixelRgbaHalf: {
        half s[4];
        std::memcpy(s, source, sizeof s);
        float pixel[4];
        correctHalfPixel(correction, s, pixel);
        floatToPreview(pixel, tonemap, cms, out);
        return;
    }
    case kPixelRgbaFloat: {
        float s[4];
        std::memcpy(s, source, sizeof s);
        float pixel[4];
        correctFloatPixel(correction, s, pixel);
        floatToPreview(pixel, tonemap, cms, out);
        return;
    }
    default:
        emptyPreviewPixel(out);
        return;
    }
}

void resultPixelToPreview(const uint8_t* source, uint32_t pixelType, const hdr::PostProcessTonemap& tonemap,
                          uint8_t out[4])
{
    if (integerPixelToPreview(source, pixelType, out))
        return;
    switch (pixelType) {
    case kPixelRgbaHalf: {
        uint16_t s[4];
        std::memcpy(s, source, sizeof s);
        tonemap.pixelHalfToRgba8(s, out);
        return;
    }
    case kPixelRgbaFloat: {
        float s[4];
        std::memcpy(s, source, sizeof s);
        tonemap.pixelFloatToRgba8(s, out);
        return;
    }
    default:
        emptyPreviewPixel(out);
        return;
    }
}

void mergeWorkPixel(const uint8_t pixel[4], const PreviewMergeRule& rule, uint32_t background, uint8_t* target)
{
    uint8_t p[4];
    if (pixel[3] == 255) {
        std::memcpy(p, &background, 4);
    } else {
        std::memcpy(p, pixel, 4);
        if (rule.table) {
            const uint32_t t = p[3];
            if (rule.blendWithNext && t != 0 && rule.nextTable) {
                for (int c = 0; c < 3; ++c)
                    p[c] = mix(rule.table[p[c]], rule.nextTable[p[c]], t);
            } else {
                for (int c = 0; c < 3; ++c)
                    p[c] = rule.table[p[c]];
            }
        }
    }
    if (target[3] == 255) {
        std::memcpy(target, p, 4);
        return;
    }
    // Something is drawn here already: an empty pixel and, once the images
    // are stitched, every pixel of a later image leave it as it is.
    if (p[3] == 255 || rule.keepDrawn)
        return;
    if (p[3] == 0 && target[3] == 0) {
        for (int c = 0; c < 3; ++c)
            target[c] = uint8_t((uint32_t(target[c]) + p[c]) >> 1);
    } else {
        for (int c = 0; c < 3; ++c)
            target[c] = mix(p[c], target[c], p[3]);
    }
    target[3] = 0;
}

void mergeResultPixel(const uint8_t pixel[4], uint32_t background, uint8_t* target)
{
    uint8_t p[4];
    if (pixel[3] == 255)
        std::memcpy(p, &background, 4);
    else
        std::memcpy(p, pixel, 4);
    if (target[3] == 255) {
        std::memcpy(target, p, 4);
        return;
    }
    if (p[3] == 255)
        return;
    if (p[3] == 0 && target[3] == 0) {
        uint32_t t, s;
        std::memcpy(&t, target, 4);
        std::memcpy(&s, p, 4);
        const uint32_t average = ((t >> 1) & 0x7F7F7Fu) + ((s >> 1) & 0x7F7F7Fu);
        t = (t & 0xFF000000u) | average;
        std::memcpy(target, &t, 4);
        return;
    }
    blendPreviewPixel(p, target);
}

} // namespace vdr
