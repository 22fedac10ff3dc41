#pragma once

// The one filter core of every pyramid: the 5-tap binomial reduce (1 4 6 4 1
// across and down, empty taps left out) and the normalised 2x expansion
// (even fine positions 1 6 1, odd ones 4 4, empty coarse pixels left out).
// Both stream row by row with a state that depends on the width only, so
// that callers can cut levels into bands and column chunks and carry the
// state from one band to the next. How rows are reached, which taps are
// empty and how a result is stored are the callers' policies.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/blend/BlendPixels.h"

namespace vdr {

inline void addCell(GPixelF& out, const GPixelF& a, const GPixelF& b)
{
    for (int c = 0; c < 4; ++c)
        out.sum[c] = a.sum[c] + b.sum[c];
    out.weight = a.weight + b.weight;
}

// Column of a tap after the edge rule: with wrap moved once by the width,
// else clamped; -1 when it still lies outside (wrap on a level narrower
// than the reach).
inline int32_t mapFilterColumn(int32_t j, int32_t width, bool wrap)
{
    if (j < 0)
        j = wrap ? j + width : 0;
    else if (j >= width)
        j = wrap ? j - width : width - 1;
    return (j < 0 || j >= width) ? -1 : j;
}

inline int32_t floorHalf(int32_t v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }
inline int32_t ceilHalf(int32_t v) { return -floorHalf(-v); }

// Streaming 5 x 5 binomial reduce over the tap columns [first, first + count).
// Each fed row passes four cascaded two-tap running sums across and four
// cascaded row accumulators down, which gives the binomial sums over the
// columns j - 4 .. j and the rows i - 4 .. i, centred on (j - 2, i - 2); the
// full window weighs 256. Only even centre columns keep a vertical state.
// A cell holds a tap's values and its weight; addCell(out, a, b), found
// beside the cell's type, sums two of them.
template <class Cell>
class BasicReduceFilter {
public:
    BasicReduceFilter() = default;
    BasicReduceFilter(int32_t firstColumn, int32_t columnCount) { resize(firstColumn, columnCount); }

    void resize(int32_t firstColumn, int32_t columnCount)
    {
        first = firstColumn;
        count = std::max(columnCount, 0);
        stages.assign(size_t(count) * 4, Cell{});
    }
    void reset() { std::fill(stages.begin(), stages.end(), Cell{}); }
    int32_t firstColumn() const { return first; }
    int32_t columnCount() const { return count; }

    // tap(j, cell) fills the value and weight of tap column j of this row
    // (weight 0 and zero values for an empty tap). When `emitting` is set,
    // out(centre, sums) receives the finished window of every even centre
    // column.
    template <class Tap, class Out>
    void feedRow(Tap&& tap, bool emitting, Out&& out)
    {
        Cell h0{}, h1{}, h2{}, h3{};
        for (int32_t k = 0; k < count; ++k) {
            const int32_t j = first + k;
            Cell t;
            tap(j, t);
            Cell s1, s2, s3, s4;
            addCell(s1, t, h0);
            h0 = t;
            addCell(s2, s1, h1);
            h1 = s1;
            addCell(s3, s2, h2);
            h2 = s2;
            addCell(s4, s3, h3);
            h3 = s3;
            if (((j - 2) & 1) != 0)
                continue;
            Cell* a = &stages[size_t(k) * 4];
            Cell v1, v2, v3, v4;
            addCell(v1, s4, a[0]);
            a[0] = s4;
            addCell(v2, v1, a[1]);
            a[1] = v1;
            addCell(v3, v2, a[2]);
            a[2] = v2;
            addCell(v4, v3, a[3]);
            a[3] = v3;
            if (emitting)
                out(j - 2, static_cast<const Cell&>(v4));
        }
    }

private:
    int32_t first = 0;
    int32_t count = 0;
    std::vector<Cell> stages;
};

using ReduceFilter = BasicReduceFilter<GPixelF>;

// Streaming normalised 2x expansion over the coarse columns [X0, X1). Coarse
// row Y completes fine rows 2Y - 2 (even, centred on coarse row Y - 1) and
// 2Y - 1 (odd, between rows Y - 1 and Y); coarse column X completes fine
// columns 2X - 2 and 2X - 1 in the same way. The state holds the horizontal
// results of the two previous coarse rows, so feeding the rows of a level in
// order, in one go or band by band, gives the same sums.
class ExpandFilter {
public:
    ExpandFilter() = default;
    ExpandFilter(int32_t firstCoarseColumn, int32_t endCoarseColumn) { resize(firstCoarseColumn, endCoarseColumn); }

    void resize(int32_t firstCoarseColumn, int32_t endCoarseColumn)
    {
        x0 = firstCoarseColumn;
        count = std::max(endCoarseColumn - firstCoarseColumn, 0);
        entries.assign(size_t(count) * 4, GPixelF{});
    }
    void reset() { std::fill(entries.begin(), entries.end(), GPixelF{}); }
    int32_t firstColumn() const { return x0; }
    int32_t columnCount() const { return count; }

    // coarse(X, cell) fills the value and weight (0 or 1) of coarse column X
    // of this row. store(evenRow, fineX, sums) receives every fine pixel the
    // row completes, first those of fine row 2Y - 2 (evenRow true) then of
    // 2Y - 1, per coarse column in the order (2X - 2, 2X - 1).
    template <class Coarse, class Store>
    void feedRow(Coarse&& coarse, Store&& store)
    {
        GPixelF p1{}, p2{};
        for (int32_t k = 0; k < count; ++k) {
            const int32_t X = x0 + k;
            GPixelF p;
            coarse(X, p);
            GPixelF even, odd;
            for (int c = 0; c < 4; ++c) {
                even.sum[c] = 6.0f * p1.sum[c] + p2.sum[c] + p.sum[c];
                odd.sum[c] = 4.0f * (p1.sum[c] + p.sum[c]);
            }
            even.weight = 6.0f * p1.weight + p2.weight + p.weight;
            odd.weight = 4.0f * (p1.weight + p.weight);
            p2 = p1;
            p1 = p;

            GPixelF* e = &entries[size_t(k) * 4]; // even Y-2, odd Y-2, even Y-1, odd Y-1
            const GPixelF evenPrev2 = e[0], oddPrev2 = e[1], evenPrev = e[2], oddPrev = e[3];
            e[0] = evenPrev;
            e[1] = oddPrev;
            e[2] = even;
            e[3] = odd;

            GPixelF s;
            for (int c = 0; c < 4; ++c)
                s.sum[c] = 6.0f * evenPrev.sum[c] + evenPrev2.sum[c] + even.sum[c];
            s.weight = 6.0f * evenPrev.weight + evenPrev2.weight + even.weight;
            store(true, 2 * X - 2, static_cast<const GPixelF&>(s));
            for (int c = 0; c < 4; ++c)
                s.sum[c] = 6.0f * oddPrev.sum[c] + oddPrev2.sum[c] + odd.sum[c];
            s.weight = 6.0f * oddPrev.weight + oddPrev2.weight + odd.weight;
            store(true, 2 * X - 1, static_cast<const GPixelF&>(s));
            for (int c = 0; c < 4; ++c)
                s.sum[c] = 4.0f * (evenPrev.sum[c] + even.sum[c]);
            s.weight = 4.0f * (evenPrev.weight + even.weight);
            store(false, 2 * X - 2, static_cast<const GPixelF&>(s));
            for (int c = 0; c < 4; ++c)
                s.sum[c] = 4.0f * (oddPrev.sum[c] + odd.sum[c]);
            s.weight = 4.0f * (oddPrev.weight + odd.weight);
            store(false, 2 * X - 1, static_cast<const GPixelF&>(s));
        }
    }

private:
    int32_t x0 = 0;
    int32_t count = 0;
    std::vector<GPixelF> entries;
};

// The tap of a colour level, for reduce and expansion alike: colour and
// opacity of a present pixel with weight 1, zero otherwise (also for a
// missing row or column).
template <class Traits>
inline void levelTap(const uint8_t* row, int32_t column, GPixelF& cell)
{
    if (row == nullptr || column < 0 || !Traits::present(row + size_t(column) * Traits::bytes)) {
        cell = GPixelF{};
        return;
    }
    Traits::load(row + size_t(column) * Traits::bytes, cell.sum);
    cell.weight = 1.0f;
}

} // namespace vdr
