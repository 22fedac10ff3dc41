// The adaptive seam's region step: outlines traced from the first image's
// share, their stretches inside the overlap, the polygon fill, the split and
// loop-start choices, the splice of new routes, and whole re-routed seams.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/PixelTypes.h"
#include "render/blend/BlendTestSupport.h"
#include "render/seams/NFT.h"
#include "render/seams/SeamRegions.h"
#include "support/TestEnvironment.h"
#include "threading/ThreadPool.h"

namespace korvane::test {
namespace {

using KvRenderer::Contour;
using KvRenderer::ContourStep;
using KvRenderer::SeamRegions;
using KvRenderer::SeamSegment;
using KvRenderer::SeamSegmentCutter;
using vdr::tpoint;

// A grey image from rows of characters: '#' 255, '.' 0, 'o' 192 (both),
// 'a' 64 (first only), 'b' 128 (second only).
Image greyFrom(const std::vector<std::string>& rows)
{
    Image image = makeLevel(int32_t(rows[0].size()), int32_t(rows.size()), vdr::kPixelGray8, 0);
    for (int32_t y = 0; y < image->getHeight(); ++y)
        for (int32_t x = 0; x < image->getWidth(); ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            const double v = c == '#' ? 255 : c == 'o' ? 192 : c == 'a' ? 64 : c == 'b' ? 128 : 0;
            writePixel(*image, x, y, {v, 0, 0, 0});
        }
    return image;
}

Image greyOf(int32_t w, int32_t h, const std::function<int(int32_t, int32_t)>& value)
{
    Image image = makeLevel(w, h, vdr::kPixelGray8, 0);
    fillLevel(*image, [&](int32_t x, int32_t y) { return std::array<double, 4>{double(value(x, y)), 0, 0, 0}; });
    return image;
}

int at(KvRenderer::StreamImage& image, int32_t x, int32_t y) { return int(readPixel(image, x, y)[0]); }

std::vector<std::string> picture(KvRenderer::StreamImage& image)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < image.getHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < image.getWidth(); ++x)
            row += at(image, x, y) == 255 ? '#' : at(image, x, y) == 0 ? '.' : '?';
        rows.push_back(row);
    }
    return rows;
}

// The mask padded by one 0 pixel, as the step traces it.
Image padded(KvRenderer::StreamImage& mask)
{
    return greyOf(mask.getWidth() + 2, mask.getHeight() + 2, [&](int32_t x, int32_t y) {
        const bool in = x >= 1 && y >= 1 && x <= mask.getWidth() && y <= mask.getHeight();
        return in ? at(mask, x - 1, y - 1) : 0;
    });
}

// A contour through the given points, each step to the next, closed.
Contour contourThrough(const std::vector<tpoint>& points)
{
    Contour c;
    for (size_t i = 0; i < points.size(); ++i)
        c.push_back({false, points[i], false, points[(i + 1) % points.size()]});
    return c;
}

// The outline of the rectangle [l, r] x [t, b] (inclusive), counter-clockwise
// on screen from its top-left corner, one pixel a step.
Contour rectangleOutline(int32_t l, int32_t t, int32_t r, int32_t b)
{
    std::vector<tpoint> p;
    for (int32_t y = t; y < b; ++y)
        p.push_back({l, y});
    for (int32_t x = l; x < r; ++x)
        p.push_back({x, b});
    for (int32_t y = b; y > t; --y)
        p.push_back({r, y});
    for (int32_t x = r; x > l; --x)
        p.push_back({x, t});
    return contourThrough(p);
}

class SeamRegionsTest : public BlendTest {};

TEST_F(SeamRegionsTest, TracesABlockDownItsLeftSideAndBackAlongTheTop)
{
    Image mask = greyFrom({
        "........",
        "..###...",
        "..###...",
        "........",
    });
    SeamRegions regions(mask.get(), false, {});
    Image grid = padded(*mask);
    regions.traceContours(grid.get(), {1, 1, 9, 5});
    ASSERT_EQ(regions.contours.size(), 1u);
    const std::vector<std::pair<tpoint, tpoint>> expected = {
        {{2, 1}, {2, 2}}, {{2, 2}, {3, 2}}, {{3, 2}, {4, 2}},
        {{4, 2}, {4, 1}}, {{4, 1}, {3, 1}}, {{3, 1}, {2, 1}},
    };
    const Contour& c = *regions.contours[0];
    ASSERT_EQ(c.size(), expected.size());
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].from.x, expected[i].first.x) << i;
        EXPECT_EQ(c[i].from.y, expected[i].first.y) << i;
        EXPECT_EQ(c[i].to.x, expected[i].second.x) << i;
        EXPECT_EQ(c[i].to.y, expected[i].second.y) << i;
    }
    // The traced pixels start no second contour.
    EXPECT_EQ(at(*grid, 3, 2), 128);
}

TEST_F(SeamRegionsTest, FillRestoresTracedSharesAndDropsSidewaysPixels)
{
    struct Case {
        const char* name;
        std::vector<std::string> share;
        std::vector<std::string> filled;
    };
    const std::vector<Case> cases = {
        {"block", {"......", ".###..", ".###..", "......"}, {"......", ".###..", ".###..", "......"}},
        // A hole inside a ring one pixel wide starts no contour of its own:
        // the outer outline fills over it.
        {"thin ring",
         {".......", ".#####.", ".#...#.", ".#####.", "......."},
         {".......", ".#####.", ".#####.", ".#####.", "......."}},
        // A wider ring: the hole's outline runs through the share pixels
        // round it, so the even-odd fill gives those away with the hole.
        {"wide ring",
         {".........", ".#######.", ".#######.", ".##...##.", ".#######.", ".#######.", "........."},
         {".........", ".#######.", ".#.....#.", ".#.....#.", ".#.....#.", ".#######.", "........."}},
        // The pixel beside the share in its last row is traced out and
        // back, so no edge crosses its column and the fill leaves it at 0.
        {"sideways", {"......", ".##...", ".###..", "......"}, {"......", ".##...", ".##...", "......"}},
        // A lone pixel makes a one-step contour whose two points coincide.
        {"lone", {".....", "..#..", "....."}, {".....", ".....", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image mask = greyFrom(c.share);
        SeamRegions regions(mask.get(), false, {});
        Image grid = padded(*mask);
        regions.traceContours(grid.get(), {1, 1, mask->getWidth() + 1, mask->getHeight() + 1});
        KvRenderer::ContourFiller(mask.get(), regions.contours, {}).fill();
        EXPECT_EQ(picture(*mask), c.filled);
    }
}

TEST_F(SeamRegionsTest, SegmentsAreStretchesOfOutlinesInsideTheOverlap)
{
    struct Case {
        const char* name;
        std::string inside; // per step: is its from point inside
        std::vector<std::array<int32_t, 2>> segments;
    };
    const std::vector<Case> cases = {
        {"enters and leaves", "..iiii....", {{1, 5}}},
        {"runs over the end", "ii.....iii", {{6, 1}}},
        {"two stretches", ".ii...ii..", {{0, 2}, {5, 7}}},
        {"loop", "iiiiii", {{0, 0}}},
        {"outside", "......", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image mask = greyOf(4, 4, [](int32_t, int32_t) { return 0; });
        SeamRegions regions(mask.get(), false, {});
        auto contour = std::make_unique<Contour>();
        const size_t n = c.inside.size();
        for (size_t j = 0; j < n; ++j) {
            ContourStep s;
            s.from = {int32_t(j), 0};
            s.to = {int32_t((j + 1) % n), 0};
            s.fromInOverlap = c.inside[j] == 'i';
            s.toInOverlap = c.inside[(j + 1) % n] == 'i';
            contour->push_back(s);
        }
        regions.contours.push_back(std::move(contour));
        regions.splitSegments();
        ASSERT_EQ(regions.segments.size(), c.segments.size());
        for (size_t k = 0; k < c.segments.size(); ++k) {
            EXPECT_EQ(regions.segments[k].first, c.segments[k][0]) << k;
            EXPECT_EQ(regions.segments[k].last, c.segments[k][1]) << k;
        }
    }
}

TEST_F(SeamRegionsTest, SplitPicksTheCheapestStepOfEachWindow)
{
    // A straight outline of 60 steps along row 1; the cost row carries one
    // cheap pixel in each window and a cheaper one outside all of them.
    Image cost = greyOf(64, 3, [](int32_t x, int32_t) {
        switch (x) {
        case 13: return 20; // the to point of step 12, in window [5, 15]
        case 25: return 5;  // step 24, in window [20, 30]
        case 41: return 5;  // steps 40 and 43 tie in window [35, 45]:
        case 44: return 5;  // the earlier one wins
        case 5: return 0;   // outside every window
        case 51: return 1;
        default: return 100;
        }
    });
    std::vector<tpoint> points;
    for (int32_t x = 0; x < 60; ++x)
        points.push_back({x, 1});
    Contour contour = contourThrough(points);
    for (ContourStep& s : contour)
        s.fromInOverlap = s.toInOverlap = true;
    SeamSegmentCutter cutter({}, cost.get(), nullptr, nullptr, nullptr, {}, false);
    SeamSegment s, r, q, t;

    SeamSegment shortOne{&contour, 0, 24, {}};
    EXPECT_FALSE(cutter.split(shortOne, s, r, q, t));

    SeamSegment segment{&contour, 0, 50, {{1, 1}}};
    ASSERT_TRUE(cutter.split(segment, s, r, q, t));
    EXPECT_TRUE(segment.path.empty());
    // Windows [5, 15], [20, 30], [35, 45] of L = 50.
    EXPECT_EQ(s.first, 0);
    EXPECT_EQ(s.last, 12);
    EXPECT_EQ(r.first, 13);
    EXPECT_EQ(r.last, 24);
    EXPECT_EQ(q.first, 25);
    EXPECT_EQ(q.last, 40);
    EXPECT_EQ(t.first, 41);
    EXPECT_EQ(t.last, 50);
    for (int32_t k : {12, 24, 40}) {
        EXPECT_FALSE(contour[size_t(k)].toInOverlap) << k;
        EXPECT_FALSE(contour[size_t(k + 1)].fromInOverlap) << k;
    }
    EXPECT_TRUE(contour[11].toInOverlap);
}

TEST_F(SeamRegionsTest, EnclosedBlockedAreaAndLoopStart)
{
    // A 3 x 3 blocked block at 4..6 inside the outline 2..8.
    auto block = [](int32_t x, int32_t y) { return x >= 4 && x <= 6 && y >= 4 && y <= 6; };
    Image cost = greyOf(12, 12, [&](int32_t x, int32_t y) {
        if (block(x, y))
            return 255;
        if (x == 8)
            return y == 5 ? 10 : y == 4 ? 20 : 30;
        return 0;
    });
    EXPECT_TRUE(vdr::enclosesBlockedArea(cost.get(), rectangleOutline(2, 2, 8, 8)));
    // An outline that holds only part of the block holds no pixel whose
    // whole neighbourhood is blocked.
    EXPECT_FALSE(vdr::enclosesBlockedArea(cost.get(), rectangleOutline(6, 6, 9, 9)));
    EXPECT_TRUE(vdr::enclosesBlockedArea(cost.get(), contourThrough({{5, 5}})));
    EXPECT_FALSE(vdr::enclosesBlockedArea(cost.get(), contourThrough({{1, 1}})));

    tpoint start{2, 2}, barrier{2, 2};
    vdr::chooseLoopStart(cost.get(), rectangleOutline(2, 2, 8, 8), start, barrier);
    EXPECT_EQ(start.x, 8);
    EXPECT_EQ(start.y, 5);
    EXPECT_EQ(barrier.x, 4);
    EXPECT_EQ(barrier.y, 5);

    // No blocked pixel inside: both stay.
    start = barrier = {9, 9};
    vdr::chooseLoopStart(cost.get(), rectangleOutline(0, 0, 2, 2), start, barrier);
    EXPECT_EQ(start.x, 9);
    EXPECT_EQ(barrier.y, 9);
}

TEST_F(SeamRegionsTest, SpliceReplacesTheSegmentsStepsByTheirRoutes)
{
    Image mask = greyOf(8, 8, [](int32_t, int32_t) { return 0; });
    SeamRegions regions(mask.get(), false, {});
    regions.contours.push_back(std::make_unique<Contour>(rectangleOutline(1, 1, 5, 5)));
    Contour& contour = *regions.contours[0];
    const size_t n = contour.size(); // 16 steps
    // Steps 1 .. 6 run from (1, 2) down and along the bottom to (4, 5); the
    // new route from step 1's to point to step 6's from point cuts the
    // corner.
    SeamSegment cutCorner{&contour, 1, 6, {{1, 3}, {2, 4}, {3, 5}}};
    // The segment over the end: steps 14, 15, 0 from (3, 1) to (1, 2).
    SeamSegment overEnd{&contour, 14, 0, {{2, 1}, {2, 2}, {1, 1}}};
    regions.segments = {overEnd, cutCorner};
    regions.spliceSegments();
    // 4 steps for the corner, 4 over the end, the 7 old steps between.
    ASSERT_EQ(contour.size(), n - 1);
    // The rebuilt contour still chains and closes.
    for (size_t i = 0; i < contour.size(); ++i) {
        const ContourStep& a = contour[i];
        const ContourStep& b = contour[(i + 1) % contour.size()];
        EXPECT_EQ(a.to.x, b.from.x) << i;
        EXPECT_EQ(a.to.y, b.from.y) << i;
        EXPECT_LE(std::abs(a.to.x - a.from.x), 1) << i;
        EXPECT_LE(std::abs(a.to.y - a.from.y), 1) << i;
    }
    // The segment over the end starts the new contour at step 14's from
    // point.
    EXPECT_EQ(contour[0].from.x, 3);
    EXPECT_EQ(contour[0].from.y, 1);
    bool diagonal = false;
    for (const ContourStep& s : contour)
        diagonal = diagonal || (s.from.x == 1 && s.from.y == 3 && s.to.x == 2 && s.to.y == 4);
    EXPECT_TRUE(diagonal);
}

// The overlap is columns 6..25 of a 32 x 24 pair; a blocked-looking band
// (cost 254) lies across the middle of it where the nearest-image seam runs.
// The re-routed seam goes round it through the cheap columns.
TEST_F(SeamRegionsTest, RoutedSeamAvoidsAnExpensiveBandAcrossThePlainSeam)
{
    const int32_t w = 32, h = 24;
    auto half = [](int32_t from, int32_t to) {
        Image image = makeLevel(32, 24, vdr::kPixelRgbaHalf);
        fillLevel(*image, [&](int32_t x, int32_t) {
            return std::array<double, 4>{0.5, 0.5, 0.5, x >= from && x < to ? 1.0 : 0.0};
        });
        return image;
    };
    Image first = half(0, 26), second = half(6, 32);
    for (bool adaptive : {false, true}) {
        SCOPED_TRACE(adaptive ? "regions" : "plain");
        Image mask = makeLevel(w, h, vdr::kPixelGray8, 0);
        KvRenderer::NFT nft(w, h, adaptive, {});
        vdr::trect r{};
        nft.createImageMasks(first.get(), second.get(), mask.get(), r);
        Image cost = greyOf(w, h, [&](int32_t x, int32_t y) {
            if (x < 6 || x >= 26)
                return 255;
            return x >= 12 && x <= 20 && y >= 4 && y <= 19 ? 254 : 0;
        });
        nft.createSeamMask(mask.get(), r, false, nullptr, nullptr, nullptr, nullptr, cost.get(), 0, false);
        int crossingBand = 0;
        for (int32_t y = 8; y <= 15; ++y)
            for (int32_t x = 12; x <= 20; ++x)
                if (at(*mask, x, y) != at(*mask, x + 1, y))
                    ++crossingBand;
        if (adaptive) {
            EXPECT_EQ(crossingBand, 0);
            // Columns the first image alone covers stay with it, those of
            // the second alone go to it.
            for (int32_t y = 0; y < h; ++y) {
                EXPECT_EQ(at(*mask, 5, y), 255) << y;
                EXPECT_EQ(at(*mask, 26, y), 0) << y;
            }
        } else {
            EXPECT_GT(crossingBand, 0);
        }
    }
}

// The share is a square wholly inside the overlap around a blocked block:
// its outline is searched as a loop, which closes round the block.
TEST_F(SeamRegionsTest, ShareInsideTheOverlapBecomesALoopRoundTheBlockedArea)
{
    const int32_t n = 30;
    Image mask = greyOf(n, n, [](int32_t, int32_t) { return 192; });
    SeamRegions regions(mask.get(), false, {});
    fillLevel(*mask, [](int32_t x, int32_t y) {
        return std::array<double, 4>{x >= 5 && x <= 24 && y >= 5 && y <= 24 ? 255.0 : 0.0, 0, 0, 0};
    });
    auto blocked = [](int32_t x, int32_t y) { return x >= 13 && x <= 16 && y >= 13 && y <= 16; };
    Image cost = greyOf(n, n, [&](int32_t x, int32_t y) { return blocked(x, y) ? 255 : 0; });
    Image d1 = makeLevel(n, n, vdr::kPixelRgba8, 0), d2 = makeLevel(n, n, vdr::kPixelRgba8, 0);
    regions.optimize({0, 0, n, n}, nullptr, nullptr, nullptr, nullptr, cost.get(), 0, false, d1.get(), d2.get());
    ASSERT_EQ(regions.segments.size(), 1u);
    EXPECT_TRUE(regions.segments[0].isLoop());
    const std::vector<tpoint>& path = regions.segments[0].path;
    ASSERT_GT(path.size(), 8u);
    EXPECT_EQ(path.front().x, path.back().x);
    EXPECT_EQ(path.front().y, path.back().y);
    // The loop holds the block and hugs it: the far corners of the old
    // share have gone to the second image.
    for (int32_t y = 13; y <= 16; ++y)
        for (int32_t x = 13; x <= 16; ++x)
            EXPECT_EQ(at(*mask, x, y), 255) << x << "," << y;
    for (const tpoint& p : std::vector<tpoint>{{5, 5}, {24, 5}, {5, 24}, {24, 24}})
        EXPECT_EQ(at(*mask, p.x, p.y), 0) << p.x << "," << p.y;
}

// A wide overlap whose first share ends in a wavy edge with blocked islands
// on it, so that routes swing round them and are split and searched again,
// and a square share inside the overlap round a blocked block, searched as
// a loop.
struct ManySeams {
    static constexpr int32_t w = 120, h = 60;

    static bool inFirstShare(int32_t x, int32_t y)
    {
        const bool square = x >= 88 && x <= 108 && y >= 20 && y <= 40;
        return double(x) < 50.0 + 8.0 * std::sin(y / 5.0) || square;
    }
    static int costAt(int32_t x, int32_t y)
    {
        for (int32_t cy : {10, 24, 38, 50}) {
            const auto cx = int32_t(50.0 + 8.0 * std::sin(cy / 5.0));
            if (std::abs(x - cx) <= 4 && std::abs(y - cy) <= 4)
                return 255;
        }
        if (x >= 96 && x <= 100 && y >= 28 && y <= 32)
            return 255;
        return int((uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) % 200u);
    }
    static void decide(KvRenderer::StreamImage& mask)
    {
        fillLevel(mask, [](int32_t x, int32_t y) {
            return std::array<double, 4>{inFirstShare(x, y) ? 255.0 : 0.0, 0, 0, 0};
        });
    }
};

// The routes are searched ahead, several at a time on the workers, and the
// step comes out the same as with one worker searching each in turn.
TEST_F(SeamRegionsTest, RoutesSearchedOnTheWorkersGiveTheSameSeamsAsOneWorker)
{
    struct Outcome {
        std::vector<std::string> mask;
        std::vector<std::vector<tpoint>> paths;
    };
    auto run = [](int workers) {
        vdr::stopThreadPools();
        vdr::startThreadPools(workers);
        const int32_t w = ManySeams::w, h = ManySeams::h;
        Image mask = greyOf(w, h, [](int32_t, int32_t) { return 192; });
        SeamRegions regions(mask.get(), false, {});
        ManySeams::decide(*mask);
        Image cost = greyOf(w, h, ManySeams::costAt);
        Image d1 = makeLevel(w, h, vdr::kPixelRgba8, 0), d2 = makeLevel(w, h, vdr::kPixelRgba8, 0);
        regions.optimize({0, 0, w, h}, nullptr, nullptr, nullptr, nullptr, cost.get(), 0, false, d1.get(), d2.get());
        Outcome o{picture(*mask), {}};
        for (const SeamSegment& s : regions.segments)
            o.paths.push_back(s.path);
        return o;
    };
    const Outcome one = run(1);
    const Outcome many = run(korvane::test::kPoolWorkers);
    vdr::stopThreadPools();
    vdr::startThreadPools(korvane::test::kPoolWorkers);
    ASSERT_GE(one.paths.size(), 2u);
    EXPECT_EQ(one.mask, many.mask);
    ASSERT_EQ(one.paths.size(), many.paths.size());
    for (size_t i = 0; i < one.paths.size(); ++i) {
        ASSERT_EQ(one.paths[i].size(), many.paths[i].size()) << i;
        for (size_t k = 0; k < one.paths[i].size(); ++k)
            EXPECT_TRUE(one.paths[i][k].x == many.paths[i][k].x && one.paths[i][k].y == many.paths[i][k].y)
                << i << " " << k;
    }
}

// Every route searched ahead, the parts of refined cuts included, is the
// route a single search from a fresh work area finds.
TEST_F(SeamRegionsTest, EveryRouteSearchedAheadIsTheOneASingleSearchFinds)
{
    const int32_t w = ManySeams::w, h = ManySeams::h;
    Image mask = greyOf(w, h, [](int32_t, int32_t) { return 192; });
    SeamRegions regions(mask.get(), false, {});
    ManySeams::decide(*mask);
    Image traced = padded(*mask);
    regions.traceContours(traced.get(), {1, 1, w + 1, h + 1});
    Image cost = greyOf(w, h, ManySeams::costAt);
    Image work = makeLevel(w, h, vdr::kPixelGray8, 0);
    Image d1 = makeLevel(w, h, vdr::kPixelRgba8, 0), d2 = makeLevel(w, h, vdr::kPixelRgba8, 0);
    const vdr::trect overlap{0, 0, w, h};
    SeamSegmentCutter cutter(regions.segments, cost.get(), work.get(), d1.get(), d2.get(), {}, false);
    KvRenderer::RouteTable table;
    SeamSegmentCutter::searchAhead({&cutter}, true, overlap, table);
    // More routes than segments: refined cuts had their parts searched.
    EXPECT_GT(table.size(), regions.segments.size());
    bool loop = false;
    for (const auto& [request, found] : table) {
        loop = loop || request.closed;
        Image ownWork = makeLevel(w, h, vdr::kPixelGray8, 0);
        Image m1 = makeLevel(w, h, vdr::kPixelRgba8, 0), m2 = makeLevel(w, h, vdr::kPixelRgba8, 0);
        const KvRenderer::RouteFound alone =
            SeamSegmentCutter::search(request, cost.get(), ownWork.get(), m1.get(), m2.get(), false, overlap);
        ASSERT_EQ(alone.path.size(), found.path.size());
        for (size_t k = 0; k < alone.path.size(); ++k)
            EXPECT_TRUE(alone.path[k].x == found.path[k].x && alone.path[k].y == found.path[k].y) << k;
    }
    EXPECT_TRUE(loop);
}

} // namespace
} // namespace korvane::test
