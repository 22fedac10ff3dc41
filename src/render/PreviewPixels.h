#pragma once

// The per-pixel steps of the flat preview of single-row panoramas and of
// rendered results, shared by the view and by the stand-alone panorama
// picture: a source pixel to B, G, R and a transparency byte (0 opaque, 255
// nothing), and its merge into a 32-bit view pixel whose fourth byte marks
// coverage (255: background, nothing drawn yet).
//
// Every function only reads its tables and writes caller-owned pixels, so
// they may run on many workers at once.

#include <cstdint>

namespace vdr {

class InternalCMS;

namespace hdr {
class PostProcessTonemap;
}

namespace KvRegistration {
class ExposureCorrection;
}

// A work-image pixel of `pixelType` (RGBA 8-bit, 16-bit, half or float;
// anything else gives an empty pixel) to B, G, R, transparency. Half and
// float pixels are corrected by `correction` (the identity when null), then
// pass the tone mapper's pixel operation and `cms` (the tone mapper's
// colour conversion, or the process-wide one when both are null).
void workPixelToPreview(const uint8_t* source, uint32_t pixelType,
                        const KvRegistration::ExposureCorrection* correction,
                        const hdr::PostProcessTonemap& tonemap, const InternalCMS* cms, uint8_t out[4]);

// A rendered-result pixel to B, G, R, transparency: 16-bit by the high
// bytes, half and float through the tone mapper's own converters.
void resultPixelToPreview(const uint8_t* source, uint32_t pixelType, const hdr::PostProcessTonemap& tonemap,
                          uint8_t out[4]);

// The transparency byte of a float opacity: 255 at or below 0, 0 at or
// above 1 (and for NaN, which counts as unusable only when not above 0).
uint8_t previewTransparency(float opacity);

// How one image's pixels pass into the view.
struct PreviewMergeRule {
    // This image's and the next image's 256-entry colour tables; null when
    // the image's table is not to be applied.
    const uint8_t* table = nullptr;
    const uint8_t* nextTable = nullptr;
    // Cross-fade the colour table into the next image's by transparency.
    bool blendWithNext = false;
    // Pixels already drawn by an earlier image stay.
    bool keepDrawn = false;
};

// Merges a converted work-image pixel into the view pixel `target` (B, G,
// R, coverage); `background` is the view's background word with coverage
// 255, which an empty pixel stands for.
void mergeWorkPixel(const uint8_t pixel[4], const PreviewMergeRule& rule, uint32_t background, uint8_t* target);

// Merges a converted rendered-result pixel into the view pixel `target`.
void mergeResultPixel(const uint8_t pixel[4], uint32_t background, uint8_t* target);

} // namespace vdr
