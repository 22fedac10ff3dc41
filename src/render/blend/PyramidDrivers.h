#pragma once

// The filter core driven over a rectangle of stream-image levels: the reduce
// of a fine level into the next coarser one and the expansion of a coarse
// level into the finer one, each in one streaming pass that holds at most
// one source and one destination row (two fine rows for an expansion).

#include <cstdint>

#include "render/blend/LevelAccess.h"
#include "render/blend/PyramidFilter.h"

namespace KvRenderer {

// Reduce of the source rows `rect` (source coordinates) into `destination`:
// rows top - 2 .. bottom + 1 are fed, each through rowOf(i) (the source row
// index to read, or -1 for a row that contributes nothing); tap(row, j, cell)
// reads tap column j (already mapped by the caller's rule) of that row;
// store(destinationPixel, sums) finishes every destination pixel (x, y)
// whose centre (2x, 2y) lies in `rect`, in the source and in the destination.
// Cell is the filter's sum of a tap: all four channels and the weight, or
// one channel and the weight for a grey level.
template <class Cell = vdr::GPixelF, class RowOf, class Tap, class Store>
void reduceLevelRect(StreamImage* source, StreamImage* destination, const vdr::trect& rect, RowOf&& rowOf, Tap&& tap,
                Store&& store)
{
    if (rect.bottom <= rect.top || rect.right <= rect.left)
        return;
    const int32_t W = source->getWidth();
    const int32_t H = source->getHeight();
    const int32_t Wd = destination->getWidth();
    const int32_t Hd = destination->getHeight();
    const int32_t pixelBytes = destination->bytesPerPixel;
    vdr::BasicReduceFilter<Cell> filter(rect.left - 2, rect.right - rect.left + 4);
    for (int32_t i = rect.top - 2; i <= rect.bottom + 1; ++i) {
        const int32_t centre = i - 2;
        const bool emitting = centre >= rect.top && centre < rect.bottom && centre < H && (centre & 1) == 0 &&
                          centre / 2 < Hd;
        LockedRow sourceRow(source, rowOf(i), true);
        LockedRow destinationRow;
        uint8_t* out = emitting ? destinationRow.lock(destination, centre / 2, false) : nullptr;
        const uint8_t* in = sourceRow.get();
        filter.feedRow([&](int32_t j, Cell& cell) { tap(in, j, cell); }, out != nullptr,
                       [&](int32_t c, const Cell& sums) {
                           if (c < rect.left || c >= rect.right || c >= W || c / 2 >= Wd)
                               return;
                           store(out + size_t(c / 2) * pixelBytes, sums);
                       });
    }
}

// Expansion of `coarse` into the fine pixels of `rect` (fine coordinates):
// coarse rows floor(top / 2) - 1 .. ceil(bottom / 2) (clamped, rows never
// wrap) and columns floor(left / 2) - 1 .. ceil(right / 2) (mapped by
// `wrap`); store(finePixel, sums) receives every fine pixel of `rect`, empty
// ones included. Rows the image system cannot give are left out.
template <class Traits, class Store>
void expandLevelRect(StreamImage* coarse, StreamImage* fine, const vdr::trect& rect, bool wrap, Store&& store)
{
    if (rect.bottom <= rect.top || rect.right <= rect.left)
        return;
    const int32_t Wc = coarse->getWidth();
    const int32_t Hc = coarse->getHeight();
    const int32_t X0 = vdr::floorHalf(rect.left) - 1;
    const int32_t X1 = vdr::ceilHalf(rect.right) + 1;
    const int32_t Y0 = vdr::floorHalf(rect.top) - 1;
    const int32_t Y1 = vdr::ceilHalf(rect.bottom) + 1;
    vdr::ExpandFilter filter(X0, X1);
    for (int32_t Y = Y0; Y < Y1; ++Y) {
        const int32_t cy = Y < 0 ? 0 : (Y >= Hc ? Hc - 1 : Y);
        LockedRow coarseRow(coarse, cy, true);
        const int32_t evenRow = 2 * Y - 2;
        const int32_t oddRow = 2 * Y - 1;
        LockedRow evenLock, oddLock;
        uint8_t* even = (evenRow >= rect.top && evenRow < rect.bottom) ? evenLock.lock(fine, evenRow, false) : nullptr;
        uint8_t* odd = (oddRow >= rect.top && oddRow < rect.bottom) ? oddLock.lock(fine, oddRow, false) : nullptr;
        const uint8_t* in = coarseRow.get();
        filter.feedRow(
            [&](int32_t X, vdr::GPixelF& cell) {
                vdr::levelTap<Traits>(in, vdr::mapFilterColumn(X, Wc, wrap), cell);
            },
            [&](bool evenSide, int32_t x, const vdr::GPixelF& sums) {
                uint8_t* row = evenSide ? even : odd;
                if (row == nullptr || x < rect.left || x >= rect.right)
                    return;
                store(row + size_t(x) * Traits::bytes, sums);
            });
    }
}

} // namespace KvRenderer
