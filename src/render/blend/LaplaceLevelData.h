#pragma once

// The per-level record of the stripe pyramids: the images of one level (the
// level being built or collapsed, its next coarser level, the destination
// level, optional weight images), the rectangle it covers, the row state
// that lets level images hold only the rows of the current band, a cache of
// the four rows just above that band, and the per-chunk filter state that
// carries the running sums of the reduce and expand from band to band.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/Geometry.h"
#include "render/blend/PyramidFilter.h"

namespace KvRenderer {

class BlendMask;
class StreamImage;

// Kinds of a level record: the layer levels of a stripe render, the collapse
// without and with gap filling; the stripe engine uses 0 for its reduce pass.
inline constexpr int32_t kLevelKindReduce = 0;
inline constexpr int32_t kLevelKindCollapse = 1;
inline constexpr int32_t kLevelKindLayer = 3;
inline constexpr int32_t kLevelKindCollapseFill = 4;

struct LaplaceLevelData {
    int32_t level = 0;
    float sharpness = 0.0f;
    StreamImage* resultImage = nullptr;
    BlendMask* blendMask = nullptr;
    // Covered at this level, clipped to the destination level.
    vdr::trect coverRect{};
    // Left, top and right as coverRect; the bottom carried down from the
    // destination's level-0 height.
    vdr::trect rect{};
    StreamImage* coarseImage = nullptr;
    int32_t coarseWidth = 0;
    int32_t coarseHeight = 0;
    StreamImage* image = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    StreamImage* coarseWeightImage = nullptr;
    StreamImage* weightImage = nullptr;
    float contrastFactor = 0.0f;
    // Destination level-0 size halved once per level: the divisors of a pixel
    // position before the blend mask is sampled.
    float maskScaleX = 0.0f;
    float maskScaleY = 0.0f;
    // With relativeRows, level row r is stream row r - firstRow; rows
    // firstRow - 4 .. firstRow - 1 live in `rows` (entry r - firstRow + 4).
    int32_t firstRow = 0;
    std::array<std::unique_ptr<uint8_t[]>, 4> rows;
    int32_t coarseFirstRow = 0;
    // The next coarser level's `rows` (not owned).
    std::array<uint8_t*, 4> coarseRows{};
    std::array<std::unique_ptr<uint8_t[]>, 4> weightRows;
    std::array<uint8_t*, 4> coarseWeightRows{};
    int32_t rowCursor = 0;
    int32_t chunkCount = 0;
    // Per column chunk: the running sums of the colour reduce, of the
    // expansion and of the weight reduce (present only with weight images).
    std::vector<vdr::ReduceFilter> reduceLines;
    std::vector<vdr::ExpandFilter> expandLines;
    std::vector<vdr::ReduceFilter> weightLines;
    int32_t levelKind = 0;
    bool wrap = false;
    bool relativeRows = false;
    bool poleTop = false;
    bool poleBottom = false;
    float poleRadiusTop = 0.0f;
    float poleRadiusBottom = 0.0f;
};

// Column chunks of a level: about two per worker, at least 32 columns wide
// unless the level is narrower.
struct ChunkLayout {
    int32_t count = 1;
    int32_t width = 1;
};
ChunkLayout chunkLayout(int32_t columns, int32_t workers);

// The rectangle of chunk k of `area`: its columns, all of its rows.
inline vdr::trect chunkRect(const vdr::trect& area, int32_t k, int32_t chunkWidth)
{
    vdr::trect r = area;
    r.left = area.left + k * chunkWidth;
    r.right = std::min(area.right, area.left + (k + 1) * chunkWidth);
    return r;
}

// Sizes the chunk filters of `level` for its chunks of `rect` (chunk 0 spans
// the whole width, as the first chunk of a narrow level takes it all) and
// clears them.
void resetChunkFilters(LaplaceLevelData& level, bool withWeights);

// A level row reached the way the stripe pyramids reach it: rows above
// `first` from the four-row cache (entry row - first + 4), other rows locked
// from the image (at row - first when `relative`). Null outside the image.
class LevelRow {
public:
    LevelRow(StreamImage* image, const std::array<uint8_t*, 4>& cache, int32_t first, bool relative, int32_t row,
             bool readOnly);
    LevelRow(const LevelRow&) = delete;
    LevelRow& operator=(const LevelRow&) = delete;
    ~LevelRow();
    uint8_t* get() const { return data; }

private:
    StreamImage* locked = nullptr;
    int32_t lockedRow = 0;
    uint8_t* data = nullptr;
};

// A row index that reaches no row: the step skips that row.
inline constexpr int32_t kNoLevelRow = -1'000'000;

// A row of the level's own image, and one of its next coarser level.
LevelRow fineLevelRow(const LaplaceLevelData& level, int32_t row, bool readOnly);
LevelRow coarseLevelRow(const LaplaceLevelData& level, int32_t row, bool readOnly);

} // namespace KvRenderer
