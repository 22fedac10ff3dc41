#pragma once

// The per-set, per-layer stripe state of the exposure-fusion and HDR blender
// and the operations on its level records: clearing and freeing the chunk
// buffers, carrying the last rows of a stripe into the row caches, the pole
// radii of the final collapse and the release of all stripe parameters.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "interpolation/RenderImage.h"
#include "render/blend/Blender.h"
#include "render/blend/LaplaceLevelData.h"
#include "render/Projection.h"
#include "render/blend/LaplacePyramid.h"

namespace KvRenderer {

struct FmbHDRParams {
    int32_t levelCount = 0;
    std::vector<LaplaceLevelData> levels;
    // Rows [rowBegin, rowEnd) of the current stripe.
    int32_t rowBegin = 0;
    int32_t rowEnd = 0;
    std::vector<vdr::RenderImage> renderImages;
    // The mapping these images are rendered with.
    std::unique_ptr<Projection> projection;
    // From this level on the fusion takes the set's levels from this record
    // alone; -1 but for the exposure-fusion record that renders nothing and
    // whose level 0 is the per-pixel blend of the set's other layers by
    // their own weights.
    int32_t pixelBlendFrom = -1;
};

class FmbHDRHelper {
public:
    // The layer's render images copied into `params` with their output
    // rectangles (all -1 for an image that maps to nothing), their mapping,
    // and in *covered (when given) the rectangle the layer covers, all -1
    // when nothing.
    static void initParams(const std::vector<vdr::RenderImage>& images, int32_t width, int32_t height,
                           vdr::trect* covered, const vdr::tFOVSection& section, FmbHDRParams& params,
                           const BlenderOptions& options, std::function<bool()> cancel);
    // One record per level of `destination` over `source` and, when given,
    // `weights`; the stripe rows start at the rectangle's top and end at the
    // destination's level-0 height. Poles are marked (with `pole`) where a
    // wrapping cylindrical or spherical section reaches pitch -90 or +90;
    // with `finalPole` and the options' final pole smoothing their radii are
    // set. `params.levels` must be empty.
    static void initLevelData(FmbHDRParams& params, LaplacePyramid& source, const LaplacePyramid* weights,
                              LaplacePyramid& destination, const vdr::trect& rect, int32_t levelCount,
                              int32_t levelKind, bool wrap, const BlenderOptions& options, BlendMask* mask,
                              bool finalPole, bool pole, const vdr::tFOVSection* section, double firstFieldOfView);
    // Zeroes the running sums of every chunk of the level.
    static void resetBufferLines(LaplaceLevelData& level);
    // After rows [from, to) of the level: its last four rows into the row
    // caches (weights too), firstRow moved to `to`.
    static void keepLastRows(int32_t from, int32_t to, FmbHDRParams& params, int32_t level);
    // Frees the own buffers of every level; the records stay, empty.
    static void freeLevelData(FmbHDRParams& params);
    // Releases every record's images and buffers and empties the list.
    static void releaseStripeParams(std::vector<std::vector<FmbHDRParams>>& stripeParams);

    // The pole radius of the coarsest level pair in degrees: an eighth of
    // the first image's field of view, 6 when it is not known, at most 6.
    static double poleRadiusDegrees(double firstFieldOfView);
    // Radii (rows of the next coarser level) from the coarsest level pair
    // down, each finer pair at r / 1.41, none at level 0 and none from the
    // first pair under 0.01 rows on.
    static void assignPoleRadii(std::vector<LaplaceLevelData>& levels, double horizontalFieldOfView,
                                double firstFieldOfView, bool top, bool bottom);
};

} // namespace KvRenderer
