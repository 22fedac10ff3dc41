#pragma once

// The stripe pyramid engine: works on stream-image pyramids band by band.
// Its reduce direction reduces a band of one level into the next coarser
// level, turns the band into Laplacian rows, keeps the band's last rows for
// the next band and recurses into the coarser level for the rows that have
// become complete. Its expand direction collapses the pyramid from the
// coarsest level down, filling empty pixels on the way, depth first: each
// band of a coarser level is followed at once by every finer band it
// completes. Inside a band every step runs over column chunks on mainPool.

#include <cstdint>
#include <vector>

#include "image/BlenderProgress.h"
#include "image/Geometry.h"
#include "interpolation/RenderImage.h"
#include "render/blend/LaplaceLevelData.h"
#include "render/blend/LaplacePyramid.h"

namespace KvRenderer {

struct BlenderOptions;
class BlendMask;

struct FmbV2Params {
    int32_t levelCount = 0;
    std::vector<LaplaceLevelData> levels;
    int32_t firstRow = 0;
    int32_t levelHeight0 = 0;
    std::vector<vdr::RenderImage> renderImages;
};

class FmbBlendV2 {
public:
    // One record per level of `destination` (sizes) over `source` (images):
    // the region scaled to the level, the row caches filled with the empty
    // pixel, the chunk filters cleared. `params.levels` must be empty.
    static void initLevels(FmbV2Params& params, LaplacePyramid& source, LaplacePyramid& destination,
                           const vdr::trect& region, int32_t levelCount, int32_t mode, bool wrap,
                           const BlenderOptions& options, BlendMask* mask);

    // The level records of initLevels into `levels` (resized to levelCount),
    // with the weight levels of `weights` (none when null or shorter) and
    // their zeroed row caches.
    static void initLevelRecords(std::vector<LaplaceLevelData>& levels, LaplacePyramid& source,
                                 const LaplacePyramid* weights, LaplacePyramid& destination,
                                 const vdr::trect& region, int32_t levelCount, int32_t mode, bool wrap,
                                 const BlenderOptions& options, BlendMask* mask);

    // The reduce direction for rows [rowBegin, rowEnd) of `level` and,
    // recursively, every coarser level those rows complete.
    template <int Mode>
    static void reduceExpandStripe(int32_t rowBegin, int32_t rowEnd, FmbV2Params& params, int32_t level,
                                   BlenderProgress& progress);

    // The expand direction over the whole of `level` (callers pass N - 2) and
    // every finer level. Level 0 reports 0.9 + 0.1 x its fraction through
    // the status; a true cancel query sets cancelFlag and stops before the
    // next band of level 0.
    static void expandPyramid(FmbV2Params& params, int32_t level, BlenderStatus& status, bool& cancelFlag,
                              const BlenderOptions& options, bool toOutput);

    // One band of the expand direction.
    template <int Mode>
    static void expandStripeRek(int32_t rowBegin, int32_t rowEnd, FmbV2Params& params, int32_t level,
                                BlenderStatus& status, bool& cancelFlag, const BlenderOptions& options,
                                bool toOutput);

    // Carries the last rows of a band into the level's row cache and moves
    // its first row (and the finer level's coarse first row) to rowEnd.
    static void keepBandRows(int32_t rowBegin, int32_t rowEnd, FmbV2Params& params, int32_t level);
    // The same over any level list; levels with a weight image carry their
    // weight rows alike (rows outside the weight image become 0).
    static void keepBandRows(int32_t rowBegin, int32_t rowEnd, std::vector<LaplaceLevelData>& levels,
                             int32_t level);

    // Frees every record's buffers and empties the levels.
    static void freeLevelBuffers(FmbV2Params& params);

    // Band height of the expand direction for a level 0 of w x h.
    static int32_t expandBandHeight(int32_t w, int32_t h, int32_t span, const BlenderOptions& options);
};

} // namespace KvRenderer
