#pragma once

// The row steps of the stripe pyramids, for one column chunk of one level:
// a fine row reduced into the next coarser level, and a coarse row expanded
// into the two fine rows it completes. Each continues the chunk's running
// sums, so the rows of a chunk must arrive in increasing order; what a
// finished sum becomes is the caller's store.

#include <algorithm>
#include <cstdint>

#include "render/blend/LaplaceLevelData.h"
#include "render/blend/PyramidFilter.h"

namespace KvRenderer {

// Fine row y of `level` (clamped into the chunk's rows) into coarse row
// (y - 2) / 2: coarse pixel (o / 2) of every even centre column o of the
// chunk once the vertical window of rows y - 4 .. y is complete. Empty
// pixels count nothing; columns beyond the level wrap or repeat the edge.
template <class Traits, class Store>
void reduceChunkRow(int32_t y, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex, Store&& store)
{
    if (level.coarseImage == nullptr)
        return;
    vdr::ReduceFilter& filter = level.reduceLines[size_t(chunkIndex)];
    const int32_t centre = y - 2;
    const int32_t q = centre / 2;
    const bool emitting = centre >= chunk.top && centre < level.height && (centre & 1) == 0 && q < level.coarseHeight;
    const bool hasRows = chunk.bottom > chunk.top;
    LevelRow fine = fineLevelRow(level, std::clamp(y, chunk.top, std::max(chunk.bottom - 1, chunk.top)), true);
    const uint8_t* in = hasRows ? fine.get() : nullptr;
    LevelRow coarse = coarseLevelRow(level, emitting ? q : kNoLevelRow, false);
    uint8_t* out = emitting ? coarse.get() : nullptr;
    const int32_t w = level.width;
    const int32_t right = std::min(chunk.right, w);
    filter.feedRow(
        [&](int32_t j, vdr::GPixelF& cell) { vdr::levelTap<Traits>(in, vdr::mapFilterColumn(j, w, level.wrap), cell); },
        out != nullptr,
        [&](int32_t o, const vdr::GPixelF& sums) {
            if (o < chunk.left || o >= right || o / 2 >= level.coarseWidth)
                return;
            store(out + size_t(o / 2) * Traits::bytes, sums);
        });
}

// Coarse row f (clamped to the coarser level) completes fine rows 2f - 2 and
// 2f - 1 of the chunk; store(fineRow, x, finePixel, sums) receives every fine
// pixel of the chunk's columns and rows, empty ones included. Without a
// coarser level every sum is empty.
template <class Traits, class Store>
void expandChunkRowAt(int32_t f, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex,
                      Store&& store)
{
    vdr::ExpandFilter& filter = level.expandLines[size_t(chunkIndex)];
    LevelRow coarse = coarseLevelRow(level, std::clamp(f, 0, std::max(level.coarseHeight - 1, 0)), true);
    const int32_t evenRow = 2 * f - 2, oddRow = 2 * f - 1;
    LevelRow even =
        fineLevelRow(level, (evenRow >= chunk.top && evenRow < chunk.bottom) ? evenRow : kNoLevelRow, false);
    LevelRow odd = fineLevelRow(level, (oddRow >= chunk.top && oddRow < chunk.bottom) ? oddRow : kNoLevelRow, false);
    const uint8_t* in = level.coarseImage != nullptr && level.coarseHeight > 0 ? coarse.get() : nullptr;
    const int32_t wc = level.coarseWidth;
    filter.feedRow(
        [&](int32_t X, vdr::GPixelF& cell) {
            vdr::levelTap<Traits>(in, wc > 0 ? vdr::mapFilterColumn(X, wc, level.wrap) : -1, cell);
        },
        [&](bool evenSide, int32_t x, const vdr::GPixelF& sums) {
            uint8_t* row = evenSide ? even.get() : odd.get();
            if (row == nullptr || x < chunk.left || x >= chunk.right)
                return;
            store(evenSide ? evenRow : oddRow, x, row + size_t(x) * Traits::bytes, sums);
        });
}

// As expandChunkRowAt for a level with a coarser level; store(finePixel, sums).
template <class Traits, class Store>
void expandChunkRow(int32_t f, LaplaceLevelData& level, const vdr::trect& chunk, int32_t chunkIndex, Store&& store)
{
    if (level.coarseImage == nullptr)
        return;
    expandChunkRowAt<Traits>(f, level, chunk, chunkIndex,
                             [&](int32_t, int32_t, uint8_t* p, const vdr::GPixelF& sums) { store(p, sums); });
}

} // namespace KvRenderer
