#pragma once

// The row operations of the exposure-fusion and HDR blender that the stripe
// engine shares: the 16-bit reduce of a level row and the merge of a level
// row into the result level.

#include <cstdint>

#include "image/Geometry.h"

namespace KvRenderer {

struct LaplaceLevelData;

class FmbBlendHDR {
public:
    // Fine row y of the chunk into the next coarser 16-bit level: the 5 x 5
    // binomial mean of the present pixels, the opacity their share of the
    // full window.
    static void reduceRow16(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex);
    // Merges row r of the level's image into the same row of its result
    // level over the columns of `rect`, by the blend mask when the level has
    // one, else by opacity. Levels of 8192, half and float.
    static void mergeLevelRow(int32_t r, LaplaceLevelData& level);
};

} // namespace KvRenderer
