#pragma once

// The exposure-fusion and HDR blender: renders the input images stripe by
// stripe into per-layer Laplacian pyramids, merges the layers level by level
// into one full-size result pyramid and collapses it into the result image.
// Only the result pyramid is full-size; the layer and weight pyramids hold
// one stripe per level. It also serves the row operations the stripe engine
// shares: the 16-bit reduce of a level row and the merge of a level row into
// the result level.

#include <cstdint>
#include <utility>
#include <vector>

#include "image/Geometry.h"
#include "render/ImageRenderer.h"
#include "render/blend/Blender.h"
#include "render/blend/FmbHDRHelper.h"
#include "render/blend/LaplacePyramid.h"
#include "render/blend/RenderPipeline.h"

namespace vdr {
class ColorManagement;
class InternalCMS;
class InsertedGraphics;
struct RenderImage;
class tbaseImageData;
namespace hdr {
struct PanoHdrProperties;
class PostProcessTonemap;
} // namespace hdr
} // namespace vdr

namespace KvRenderer {

struct LaplaceLevelData;
class BlendMask;
class RenderPipeline;
class StreamImage;

// What the blend and the stripe loop produce; the final render uses 8.
using tPreviewType = int32_t;

class FmbBlendHDR : public Blender {
public:
    // A full spherical extent, no size and no levels yet, one layer, preview
    // type 8. Options, status, seam masks, stacks and tone mapper are not owned.
    FmbBlendHDR(BlenderOptions* options, BlenderStatus* status, std::vector<BlendMask>* seamMasks,
                vdr::hdr::PanoHdrProperties* stacks, vdr::hdr::PostProcessTonemap* tonemap);
    ~FmbBlendHDR() override;

    // Stores size and extent, derives the wrap flag and the first image's
    // field of view, clears the pyramids when the size or the kind changed
    // and plans levelCount.
    void prepare(const vdr::tFOVSection& newSection, int32_t newWidth, int32_t newHeight,
                 std::vector<vdr::RenderImage>& images) override;
    // Level bytes of the planned output plus the largest set's source bytes;
    // plans levelCount (without the extent unless useImageFieldOfView).
    int64_t memoryEstimate(RenderPipeline* pipeline, std::vector<vdr::RenderImage>* images, int32_t layers,
                           bool useImageFieldOfView) override;
    // What a render with a seam pass needs, without a blender object.
    static int64_t requiredBytes(int32_t width, int32_t height, const BlenderOptions& options,
                                 const vdr::tFOVSection& section, const RenderPipeline* pipeline,
                                 const std::vector<vdr::RenderImage>* images, int32_t layers);

    // Fusion gains (HDR modes 1 and 3), the level plan and the pyramids.
    void prepareLevels(std::vector<vdr::RenderImage>& images);
    // Gives every image the reciprocal of its exposure factor, then every
    // image of a stack the reciprocal of the stack's geometric mean. A
    // divisor that is 0 or not finite gives the gain 1.
    static void applyFusionGains(std::vector<vdr::RenderImage>& images, vdr::hdr::PanoHdrProperties* stacks);
    // The median of the images' exposure factors: the exposure the fused
    // brackets' tones are kept at (1 without a photometric model).
    static float commonExposureOf(const std::vector<vdr::RenderImage>& images);
    // Clamps the options' startLevel to [0, resultLevels - 2] and stores it back.
    static int32_t clampPreviewLevel(BlenderOptions& options, int32_t resultLevels);
    // The level count of a width x height output of `section` under
    // `options`, at least 2; without `useExtent` the extent does not limit it.
    static int32_t plannedLevelCount(int32_t width, int32_t height, const vdr::tFOVSection& section,
                                     const BlenderOptions& options, double firstFieldOfView, bool useExtent = true);

    // Result level 0 into the 8-bit target of the same size: at full size
    // covered pixels tone mapped (HDR modes 2 and 6) or colour adjusted,
    // uncovered ones the gap colour; false for another size or type or
    // without colour management.
    bool getResult(vdr::tbaseImageData* target);

    // The blend and its stripe loop.
    //
    // Renders every set and layer of the pipeline stripe by stripe, merges
    // them into the result pyramid, collapses it and hands level 0 over in
    // *result (the caller's). False, with no result, on a cancel or when a
    // level met a swap failure, also one an earlier blend left in the status.
    bool blend(StreamImage** result, RenderPipeline* pipeline, std::vector<vdr::RenderImage>* images,
               vdr::InsertedGraphics* graphics) override;
    // The stripe parameters and bounding boxes of every set and layer, and
    // the seam masks' level pyramids when seams are used. Always true.
    bool initializeProjections(const std::vector<RenderGroup>& sets, std::vector<vdr::RenderImage>& images);
    void buildStripeParams(const std::vector<RenderGroup>& sets, std::vector<vdr::RenderImage>& images);
    // The first level of a fused set taken from the per-pixel blend of its
    // layers, for frames whose shorter side covers frameSide pixels of the
    // start level.
    static int32_t pixelBlendLevel(int32_t frameSide, int32_t startLevel, int32_t levelCount);
    // Collapses `pyramid` into its level 0; `final` adds the pole treatment.
    void finish(LaplacePyramid& pyramid, bool final);
    void finishUnlessCancelled(bool final);
    // Collapse variant 1, 2 or 4 of `collapse` from `startLevel` down, in
    // stripes of the level-0 stripe height when stripes are limited.
    void expandInStripes(int32_t variant, FmbHDRParams& collapse, int32_t startLevel, int32_t layers);
    // Renders and merges every stripe of every set; returns early on cancel.
    void processStripes(std::vector<std::vector<FmbHDRParams>>& params, std::vector<ImageBox>& boxes,
                        vdr::ColorManagement* colorManagement, RenderPipeline* pipeline);
    // Renders the record's images into `rect` of its destination level:
    // layer `layer`'s level for the multi-band types, else the result's.
    void renderStripe(FmbHDRParams& params, int32_t layer, const vdr::trect& rect, bool report);
    // Creates, in parallel, the stream images of the boxes from `position`
    // on that start in or below `stripe`: at least the workers' count, as
    // many of the first image's size as a quarter of physical memory holds,
    // at most `limit` (when positive). Advances `position`.
    void multithreadedPreload(int32_t& position, std::vector<std::vector<FmbHDRParams>>& params,
                              std::vector<ImageBox>& boxes, const vdr::trect& stripe,
                              vdr::ColorManagement* colorManagement, int32_t limit);
    // Creates, side by side on the pool, the stream images of the set's
    // records whose rows meet the stripe and that are not there yet, so that
    // the stripe's render does not build them one after the other under the
    // load lock as it reaches them. At most as many at once as a quarter of
    // physical memory holds.
    void loadSetImages(std::vector<FmbHDRParams>& set, const vdr::trect& stripe,
                       vdr::ColorManagement* colorManagement);
    // A quarter of physical memory, read once.
    static int64_t preloadMemoryQuarter();
    // The images multithreadedPreload loads from `position` on, in its
    // order, and how many it loads at once (`tasks`); advances `position`.
    std::vector<vdr::RenderImage*> preloadList(int32_t& position, std::vector<std::vector<FmbHDRParams>>& params,
                                               std::vector<ImageBox>& boxes, const vdr::trect& stripe,
                                               int32_t limit, int32_t& tasks) const;
    // The images loadSetImages loads, and how many at once (`tasks`).
    static std::vector<vdr::RenderImage*> missingSetImages(std::vector<FmbHDRParams>& set,
                                                           const vdr::trect& stripe, int32_t& tasks);
    // The stream images the preload and the set load of the next set that
    // meets a stripe will create (of the stripe after `stripe` when `next`
    // is the first set of it): the merge of the current set creates them
    // on workers its chunks leave idle. None when fewer could be loaded at
    // once than the pool has workers.
    std::vector<vdr::RenderImage*> imagesOfNextSet(int32_t position, std::vector<std::vector<FmbHDRParams>>& params,
                                                   std::vector<ImageBox>& boxes, size_t next,
                                                   const vdr::trect& stripe, int32_t limit) const;
    // Created by the next merge's idle workers; taken by it.
    std::vector<vdr::RenderImage*> loadsAhead;
    vdr::ColorManagement* loadsAheadColour = nullptr;

    // Releases what a render set up: the seam masks' level pyramids, the
    // stripe parameters and the bounding boxes.
    void clearLevels();

    // Clears the result, layer and weight pyramids; a level that met a swap
    // failure marks the status cancelled. True on such a failure.
    bool clearPyramids();
    // Clears the layer pyramids and, with weightsOn, the weight pyramids;
    // true when a cleared level had met a swap failure.
    bool clearLayerPyramids();

    // Fine row y of the chunk into the next coarser 16-bit level: the 5 x 5
    // binomial mean of the present pixels, the opacity their share of the
    // full window.
    static void reduceRow16(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex);
    // The same for half and float levels, averaged in the blend domain: the
    // colour the expanded mean of the present pixels' companded colours.
    static void reduceRowHalf(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex);
    static void reduceRowFloat(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex);
    // The share each pole row keeps of its own colour, from the pole row
    // inward: (k / (trunc(radius) + 1.5))^2, at most 1, for rows 0..radius.
    static std::vector<float> poleRowWeights(float radius);
    // Smooths the coarse rows within the level's pole radii that the fine
    // rows [first, end) depend on: toward the row mean, fully at the pole.
    static void smoothPoleRows(int32_t first, int32_t end, LaplaceLevelData& level);
    // Merges row r of the level's image into the same row of its result
    // level over the columns of `rect`, by the blend mask when the level has
    // one, else by opacity. Levels of 8192, half and float.
    static void mergeLevelRow(int32_t r, LaplaceLevelData& level);

    // Expand-subtract of coarse row r into fine rows 2r - 2 and 2r - 1 of one
    // column chunk of a layer level: the Laplacian of every usable pixel,
    // with the member's merge into the result level and contrast weight;
    // empty pixels are companded. Rows of a chunk in increasing r.
    using ExpandSubtractKernel = void (*)(int32_t r, FmbHDRParams& params, const vdr::trect& chunk,
                                          int32_t chunkIndex, int32_t level);
    // The member (1..13) for a level of `kind` (layer levels merge, the
    // others keep), with contrast weights when the level has a weight image
    // in HDR modes 1 and 3; -1 for a pixel type without kernels.
    static int32_t expandSubtractMemberIndex(int32_t kind, bool hasWeightImage, int32_t hdrMode, uint32_t pixelType);
    static ExpandSubtractKernel expandSubtractMember(int32_t member);

    // Collapse of coarse row r into fine rows 2r - 2 and 2r - 1 of one column
    // chunk of level `level`: variant 0 adds the expansion (empty pixels
    // marked first), 1 adds it to usable pixels and compands empty ones, 2
    // writes the expansion over the colour. `scale` multiplies the stored
    // half and float detail. At the preview level (startLevel above 0) half
    // and float pixels are tone mapped.
    using CollapseKernel = void (*)(const FmbBlendHDR& blender, int32_t r, FmbHDRParams& params,
                                    const vdr::trect& chunk, int32_t chunkIndex, int32_t level, float scale);
    // Null for a variant or pixel type without kernels.
    static CollapseKernel collapseMember(int32_t variant, uint32_t pixelType);
    using PixelTonemap = float (*)(const vdr::hdr::PostProcessTonemap* self, float* pixel);
    // A half pixel through `op` in floats and back, truncated.
    static void tonemapHalfPixel(uint8_t* pixel, const vdr::hdr::PostProcessTonemap* tonemap, PixelTonemap op);

    // ---- Stripe rows, stripe pyramids and stripe collapse ----

    // Row r of the level's image for the layer fusion: null outside
    // [bounds.top, bounds.bottom) or outside the stream image; a row above
    // firstRow comes from the row cache, any other is locked for the calling
    // worker. Pair every non-null row with releaseLevelRow.
    static uint8_t* fetchLevelRow(const LaplaceLevelData& level, int32_t r, const vdr::trect& bounds, bool readOnly);
    static void releaseLevelRow(const LaplaceLevelData& level, int32_t r);
    // Fine rows [first, end) of chunk k of `area` (chunk width c) into the
    // next coarser level by the level image's pixel type (weights: by the
    // weight image's), in increasing order; rows from area.bottom + 2 on are
    // skipped, a cancel stops between rows.
    void reduceRows(int32_t k, int32_t first, int32_t end, LaplaceLevelData& level, const vdr::trect& area,
                    int32_t c) const;
    void reduceWeightRows(int32_t k, int32_t first, int32_t end, LaplaceLevelData& level, const vdr::trect& area,
                          int32_t c) const;
    // Fine weight row y of the chunk into the next coarser weight level: the
    // 5 x 5 binomial mean of the weights inside the level and the chunk's
    // rows; rows outside the chunk count as missing.
    static void reduceWeightRowHalf(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex);
    static void reduceWeightRowFloat(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk,
                                     int32_t chunkIndex);

    // The coarser window that level rows [from, to) make computable: y / 2 - 1
    // for every even y, and from y1 + 2 on (y1 the level's rect bottom) also
    // y / 2 and y / 2 + 2; when the next level is the coarsest (`top`) only
    // rows y / 2 - 1 inside its rows [coarseTop, coarseBottom), and none for a
    // one-level pyramid. Empty when first >= second.
    static std::pair<int32_t, int32_t> nextStripeWindow(int32_t from, int32_t to, int32_t y1, bool top,
                                                        int32_t levelCount, int32_t coarseTop, int32_t coarseBottom);
    // One stripe of one set through the pyramid from `level` up: per record
    // the reduce and the expand-subtract (Kind 3 merges each layer inside
    // the kernels, Kind 0 keeps the Laplacians), with B = 1 the fusion of
    // all records into the result level, the row carry, then the coarser
    // window; the coarsest rows are merged (B = 0) or fused (B = 1).
    // Instances <3, 0>, <0, 1>, <0, 0> and <3, 1>.
    template <int Kind, int B>
    void reduceExpandStripeFusion(int32_t from, int32_t to, std::vector<FmbHDRParams>& records, int32_t level,
                                  BlenderProgress& progress, BlenderOptions& options);
    // The B = 0 form of reduceExpandStripeFusion: the reduces and
    // expand-subtracts of every level the stripe reaches, each chunk
    // starting as soon as the chunks whose columns it reads or writes are
    // done, then the row carry of every level and the coarsest rows' merge.
    template <int Kind>
    void reduceExpandStripeFlow(int32_t from, int32_t to, std::vector<FmbHDRParams>& records, int32_t level,
                                BlenderProgress& progress, BlenderOptions& options);
    // A cancel was requested of the blend's status, when it has one.
    bool cancelled() const { return status != nullptr && status->cancelRequested(); }
    // fn(r) for the coarse row r = b / 2 - 1 of every even fine row b of
    // [from, to) inside rect's margins (two rows above, four below), in
    // increasing order; stops when a cancel is requested.
    template <class Fn>
    void forEachCoarseRow(int32_t from, int32_t to, const vdr::trect& rect, Fn fn) const
    {
        for (int32_t b = from; b < to; ++b) {
            if ((b & 1) != 0 || b <= rect.top - 2 || b >= rect.bottom + 4)
                continue;
            if (cancelled())
                return;
            fn(b / 2 - 1);
        }
    }
    // The expand-subtract member `kernel` for chunk i of `rect` (chunk width
    // K) over the even rows of [from, to) inside the level's margins.
    void expandSubtractChunk(ExpandSubtractKernel kernel, int32_t i, int32_t from, int32_t to, FmbHDRParams& record,
                             const vdr::trect& rect, int32_t K, int32_t level) const;
    // Rows [from, to) of level `level` of the set's pixel-blend record (its
    // last, when it has one): the mean colour of the other layers with
    // opacity at each pixel, weighted by their own weights at that pixel,
    // with their largest opacity. With `common` above 0 each layer's pixel
    // is first brought from its stack's exposure to the common exposure
    // whose factor `common` is (through the response curve and the colour
    // conversion `cms` for images of integer levels), and counts only as far
    // as its camera did not clip it, and highlights above that exposure's
    // white are compressed.
    static void blendLayerRows(int32_t from, int32_t to, std::vector<FmbHDRParams>& records, int32_t level,
                               float common, const vdr::InternalCMS* cms);
    static void fuseLevelRowHalf(int32_t r, std::vector<FmbHDRParams>& records, int32_t level, uint8_t** weightRows,
                                 uint8_t** levelRows);
    static void fuseLevelRowFloat(int32_t r, std::vector<FmbHDRParams>& records, int32_t level,
                                  uint8_t** weightRows, uint8_t** levelRows);

    // Collapses rows [from, to) of `level` of the result pyramid's record C,
    // finishes them at and below the preview level and descends to the finer
    // levels as far as these rows allow. N = 1 adds (companding empty pixels
    // from the preview level up), 2 writes the expansion, 4 adds with empty
    // pixels marked. `flag` is unused; `layers` sizes the descent windows.
    template <int N>
    void expandStripeRek(int32_t from, int32_t to, FmbHDRParams& C, int32_t level, bool flag, int32_t layers);
    // The collapse variant (0 add, 1 add with companding, 2 expand only) for
    // chunk i of `rect` over the even rows of [from, to).
    void collapseChunk(int32_t variant, int32_t i, int32_t from, int32_t to, FmbHDRParams& C, const vdr::trect& rect,
                       int32_t K, int32_t level, float scale) const;
    // Finishes row y of the level's image: 16-bit level 0 doubled and opaque,
    // half and float pixels opaque; gaps get the gap colour with gapFill 1.
    void finishRow(int32_t y, const LaplaceLevelData& level) const;
    // 1 + the tone mapping's clarity: the factor of the stored detail.
    float levelScaleFactor() const;

    int32_t levelCount = 0;
    double firstImageFov = -1.0;
    // The field of view that limits the pyramid's depth (firstImageFov but
    // for the adaptive multiband).
    double planFov = -1.0;
    std::vector<BlendMask>* seamMasks = nullptr;
    LaplacePyramid resultPyramid;
    int32_t layerCount = 1;
    std::vector<LaplacePyramid> layerPyramids;
    bool weightsOn = false;
    std::vector<LaplacePyramid> weightPyramids;
    // The exposure factor the fused brackets' coarse levels are brought to;
    // 0 where the sets are not fused brackets.
    float commonExposure = 0.0f;
    // Outer index: set of the render pipeline; inner: layer.
    std::vector<std::vector<FmbHDRParams>> stripeParams;
    // Every render image of every set and layer with its output box, by top.
    std::vector<ImageBox> boundingBoxes;
    vdr::hdr::PanoHdrProperties* stacks = nullptr;
    vdr::hdr::PostProcessTonemap* tonemap = nullptr;
    tPreviewType previewType = 8;
};

} // namespace KvRenderer
