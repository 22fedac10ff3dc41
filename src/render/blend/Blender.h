#pragma once

// What every blending stage shares: the angular section of the output, the
// options one render hands to all of its blenders, the abstract blender with
// its planning, estimate and blend operations, the pick of one group's
// render images and the conversion of a finished result.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "color/TonemapSettings.h"
#include "image/BlenderProgress.h"
#include "image/PixelTypes.h"
#include "render/PanoramaProjection.h"

namespace vdr {

class ColorManagement;
class InternalCMS;
struct RenderImage;
class InsertedGraphics;

// True when the output closes horizontally: cylindrical or spherical over
// 360 degrees (within 1e-4).
bool sectionWraps(const tFOVSection& section);

} // namespace vdr

namespace KvRenderer {

class RenderPipeline;
class StreamImage;

struct BlenderOptions {
    // 0 off, 1 exposure fusion, 2 HDR with tone mapping, 3 and 4 exposure
    // fusion of single images.
    int32_t hdrMode = 0;
    vdr::TonemapSettings tonemap;
    // Adaptive (anti-ghost) multiband: seams follow image content.
    bool adaptive = false;
    bool groupByOverlap = true;
    uint32_t levelPixelType = vdr::kPixelRgba15;
    // Exposure-fusion blender only: the level at which it starts to render.
    int32_t startLevel = 0;
    bool projectionFlag = false;
    // 1 paints uncovered pixels with gapColour; 2 inpaints them; with any
    // value but 1 the result is finally made opaque.
    int32_t gapFill = 1;
    std::array<uint16_t, 4> gapColour{0, 0, 0, 0}; // B, G, R, fourth as 16-bit
    vdr::ColorManagement* colorManagement = nullptr;
    int32_t minLevelSize = 16;
    int32_t minLevelSizeAdaptive = 8;
    // The fusion blender's smallest coarsest-level side when it fuses the
    // layers of a set by their weights (HDR modes 1 to 3). Those weights
    // change from layer to layer across every bright-dark edge; a coarsest
    // level still many pixels wide mixes the layers' low frequencies at that
    // scale and lays a band as wide as a few of its pixels along the edge.
    // Down to two pixels the mix spreads over the whole output instead.
    int32_t minLevelSizeFusion = 2;
    bool skipBoundsList = false;
    bool limitStripeRows = true;
    int32_t minStripeRows = 128;
    int32_t maxStripeRows = 2048;
    bool poleSmoothingAlt = true;
    bool poleSmoothing = true;

    // The smallest side of the coarsest level every pyramid plan uses.
    int32_t minimumLevelSize() const { return adaptive ? minLevelSizeAdaptive : minLevelSize; }
    // True in the HDR modes whose sets are fused layer by layer.
    bool fusesLayers() const { return hdrMode == 1 || hdrMode == 2 || hdrMode == 3; }
    // True in the exposure-fusion modes, whose layers carry weights.
    bool weighsLayers() const { return hdrMode == 1 || hdrMode == 3; }
    // Rows of one stripe of a width x height output with `layers` layers:
    // fewer for more layers and for wide outputs, never more than h + 6.
    int32_t stripeHeight(int32_t w, int32_t h, int32_t layers) const;
};

class Blender {
public:
    Blender(BlenderOptions* options, BlenderStatus* status) : options(options), status(status) {}
    virtual ~Blender() = default;
    Blender(const Blender&) = delete;
    Blender& operator=(const Blender&) = delete;

    // Stores the section, the size and the wrap flag, then plans the
    // subclass's pyramid.
    virtual void prepare(const vdr::tFOVSection& section, int32_t width, int32_t height,
                         std::vector<vdr::RenderImage>& images) = 0;
    // Blends the pipeline's groups into a new image stored in *result (null
    // on failure or cancel); true when a result was produced.
    virtual bool blend(StreamImage** result, RenderPipeline* pipeline, std::vector<vdr::RenderImage>* images,
                       vdr::InsertedGraphics* graphics);
    // Bytes the subclass's pyramids need for the planned output.
    virtual int64_t memoryEstimate(RenderPipeline* pipeline, std::vector<vdr::RenderImage>* images, int32_t layers,
                                   bool useImageFieldOfView);

    // A new image of the source's size in `destinationType`, row y the
    // source's row y converted and rolled right by `shift` columns
    // (destination column x takes source column (width - shift + x) mod
    // width). Null for a null source; the caller owns the result.
    static StreamImage* convertResult(StreamImage* source, uint32_t destinationType, const vdr::InternalCMS& cms,
                                      int32_t shift);

    BlenderOptions* options = nullptr;
    BlenderStatus* status = nullptr;
    vdr::tFOVSection section{};
    int32_t width = 0;
    int32_t height = 0;
    bool wrap = false;

protected:
    // The part of prepare every blender shares.
    void storeSection(const vdr::tFOVSection& newSection, int32_t newWidth, int32_t newHeight);
};

// Empties `out` and appends copies of the elements of `all` at `indices`, in
// that order; a copy never owns a stream image.
void selectRenderImages(std::vector<vdr::RenderImage>& out, std::span<const int32_t> indices,
                        const std::vector<vdr::RenderImage>& all);

} // namespace KvRenderer
