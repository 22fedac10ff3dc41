#pragma once

// The render-in side of rendering: the row kernels that turn one row segment
// of mapped points into destination pixels, the context they share, and the
// per-render table that holds one chosen kernel per render image.
//
// Words used elsewhere for the same things:
//   - RenderImage (interpolation/RenderImage.h) is also called the sampler
//     record or InputImageSampler. Its entryRGBA8, entryRGBA16, entryHalf and
//     entryFloat are also called sampleRgba8, sampleRgba16, sampleHalf,
//     sampleFloat or `sample`; streamBacked is also called streamed or
//     useLoaded; bounds is also called box; inputImage is input; streamImage
//     (an atomic pointer, read with acquire) is stream or loaded;
//     ownsStreamImage is ownsStream or ownsLoaded; level is version or
//     imageLevel; geometry is parameters, renderParams or loadedGeometry;
//     mode is interpolation; colorManagement is loaderContext.
//   - CameraGeometry's transparency is also called fade or fadeFactor; its
//     correction() accessor is `correction`.
//   - ExposureCorrection's inverseExposureGain, inverseRedFactor and
//     inverseBlueFactor are what the kernels multiply with, whatever a text
//     calls them (exposure gain, red gain, blue gain, white-balance gains or
//     factors); exposureGain, redFactor and blueFactor are the divisors and
//     no kernel reads them. `exposure` is the exposure factor (or value) the
//     HDR saturation rule compares with 1. linearizeCurve is the response
//     table (responseLut), vignettingCurve the falloff table (vignettingLut),
//     outputCurveUnit the float output curve.
//   - MappedPoint (render/MappedPoint.h) is also called RenderInPoint;
//     RenderInKernel is also called RenderInRowKernel; renderStateLock() is
//     also called highestRowLock, renderRowLock or the render-in lock.
//   - Flags: correct is also called applyCorrection or correctPhotometry;
//     range15 fifteenBit or rgba15Output; background fillBackground or
//     writeBackground; opaque forceOpaque or ignoreSourceAlpha; fade
//     applyFade, applyImageTransparency or transparency.
//   - Weight groups: single is weightNone, fusionWeight weightFusion,
//     hdrWeight weightHdr, bracketed weightBracketed, maskLocked
//     weightHoldMask; blend mode overMaxAlpha is also called blendOverMarked.
//   - Context: offsetX is also xOffset or columnOffset, offsetY rowOffset or
//     yOffset, colour cms, colourTables or colourTransform, tonemap settings.
//     The exposure-fusion parameters are the tonemap fields fusionBrightness
//     (the mean), fusionLights (the damping), fusionLightsFactor and
//     fusionShadowsFactor (the Gauss factors above and below the mean),
//     fusionExposureWeight (well-exposedness), fusionSpreadWeight (contrast
//     or saturation) and fusionSqrtDomain.

#include <cstdint>
#include <vector>

#include "color/TonemapSettings.h"
#include "image/PixelTypes.h"
#include "interpolation/RenderImage.h"
#include "render/MappedPoint.h"

namespace vdr {

class RenderDestination;
struct RenderInContext;

// One row segment: columns xStart .. xEnd - 1 of kernel row `row` (the
// destination row is row + offsetY) of render image `imageIndex`, from
// points[xStart .. xEnd - 1].
using RenderInKernel = void (*)(int32_t imageIndex, int32_t row, int32_t xStart, int32_t xEnd,
                                MappedPoint* points, RenderInContext* context);

// How a result pixel is merged into the destination.
enum RenderBlendMode : int32_t {
    blendFillEmpty = 0,
    blendReplace = 1,
    blendAverage = 2,
    blendOver = 3,
    blendFeather = 4,
    blendOverMaxAlpha = 5,
};

// Everything the kernels of one render share; built by the renderer on its
// stack and only read by the kernels.
struct RenderInContext {
    std::vector<RenderImage>* images = nullptr;
    RenderDestination* destination = nullptr;
    // Destination column = point column + offsetX; the weight rows are
    // addressed at the point column alone.
    int32_t offsetX = 0;
    // Destination row = kernel row + offsetY.
    int32_t offsetY = 0;
    int32_t blendMode = blendFillEmpty;
    // Read only while a RenderPath is built.
    int32_t weightMode = 0;
    // A copy of the renderer's settings (default-constructed where the
    // renderer has none); kernels read only the exposure-fusion fields.
    TonemapSettings tonemap;
    // The working colour conversion; none: the global sRGB converter.
    const InternalCMS* colour = nullptr;
    // What background kernels write, one colour in each destination type.
    uint8_t backgroundRgba8[4] = {255, 255, 255, 255};
    uint16_t backgroundRgba16[4] = {65535, 65535, 65535, 65535};
    half backgroundHalf[4] = {kHalfOne, kHalfOne, kHalfOne, kHalfZero};
    float backgroundFloat[4] = {1.0f, 1.0f, 1.0f, 0.0f};
};

// Sets the background of every destination type from one RGBA8 pixel (the
// fourth byte its transparency), the wide types through the working colour
// conversion (none: the global sRGB converter).
void setRenderBackground(RenderInContext& context, const uint8_t rgba8[4], const InternalCMS* cms);

// Stores into *slot the kernel for the pixel types (8192 already read as
// 4096), the flags and the weight mode; leaves *slot unchanged for a pair of
// types that has no kernels.
void selectRenderInKernel(RenderInKernel* slot, int32_t sourceType, int32_t destinationType, bool correct,
                          bool range15, bool background, bool opaque, bool fade, int32_t weightMode);

// The weight mode a destination can take: `requested` when the destination
// has a mask row, else 0. Weight mode 3 writes two layers and their masks:
// a destination without them raises std::logic_error instead of handing the
// kernels null rows. Every renderer that selects kernels calls this once.
int32_t renderInWeightMode(RenderDestination& destination, int32_t requested);

// The source type a record renders from: its stream image's when it is
// streamed and has one, else its image's, else RGBA8; 8192 read as 4096.
int32_t renderInSourceType(const RenderImage& record);

// The five flags of a render type (0..6); false for any other type.
struct RenderInFlags {
    bool correct = false;
    bool range15 = false;
    bool background = false;
    bool opaque = false;
    bool fade = false;
};
bool renderInFlagsOfType(int32_t renderType, RenderInFlags& flags);

// One kernel per render image for one render.
class RenderPath {
public:
    using RowHook = void (*)(int32_t row, std::vector<RenderImage>* images);
    using ReleaseCallback = void (*)(int32_t row, int32_t imageIndex, std::vector<RenderImage>* images);

    // Kind 1 and 2 install the release callback and the do-nothing hook.
    // Throws std::logic_error for weight mode 3 on a destination without two
    // layers with masks.
    RenderPath(std::vector<RenderImage>* images, RenderDestination* destination, int32_t renderType,
               int32_t kind, RenderInContext* context);

    // Deletes the owned stream image of a streamed record once no row of the
    // current map call needs it any more: `row` is the exclusive bottom of
    // the rectangle that call renders, and a record whose box ends at or
    // above it (or whose box was never computed) is done with.
    static void releaseFinishedInput(int32_t row, int32_t imageIndex, std::vector<RenderImage>* images);

    std::vector<RenderImage>* images = nullptr;
    RenderDestination* destination = nullptr;
    // Same index as images; an entry is null for an unsupported type.
    std::vector<RenderInKernel> kernels;
    RenderInContext* context = nullptr;
    RowHook hook = nullptr;
    ReleaseCallback release = nullptr;
};

} // namespace vdr
