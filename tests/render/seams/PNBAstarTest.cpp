#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <thread>
#include <vector>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "support/StreamImageTestSupport.h"
#include "render/seams/PNBAstar.h"
#include "threading/ThreadPool.h"

namespace korvane::test {
namespace {

using KvRenderer::PNBAstar;
using KvRenderer::StreamImage;
using vdr::tpoint;

constexpr int32_t kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int32_t kDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// A search problem held in plain arrays, copied into stream images per run.
struct Grid {
    int32_t w = 0;
    int32_t h = 0;
    std::vector<uint8_t> cost; // 255 blocks
    std::vector<uint8_t> area; // 255 usable, 0 not

    Grid(int32_t width, int32_t height) : w(width), h(height), cost(size_t(w * h), 1), area(size_t(w * h), 255) {}
    uint8_t& c(int32_t x, int32_t y) { return cost[size_t(y * w + x)]; }
    uint8_t c(int32_t x, int32_t y) const { return cost[size_t(y * w + x)]; }
    bool usable(int32_t x, int32_t y) const
    {
        return x >= 0 && y >= 0 && x < w && y < h && area[size_t(y * w + x)] == 255 && c(x, y) != 255;
    }
    double step(int32_t x, int32_t y) const { return double(c(x, y)) + 0.4; }
};

std::unique_ptr<StreamImage> greyImage(const Grid& g, const std::vector<uint8_t>& bytes)
{
    auto image = std::make_unique<StreamImage>(g.w, g.h, vdr::kPixelGray8, true, 0);
    for (int32_t y = 0; y < g.h; ++y) {
        uint8_t* row = image->lockRow(y, false, vdr::ThreadPool::currentWorkerSlot());
        std::copy_n(bytes.data() + size_t(y) * g.w, g.w, row);
        image->unlockRow(y);
    }
    return image;
}

// The barrier rule of a loop search, written out independently.
bool barrierAllows(const tpoint& from, const tpoint& to, const tpoint& barrier, const tpoint& start)
{
    if (from.x < barrier.x)
        return true;
    if (from.y == barrier.y)
        return to.y < barrier.y;
    if (from.y == barrier.y - 1)
        return to.y <= barrier.y - 1;
    if (from.y == barrier.y + 1)
        return to.x == start.x && to.y == start.y;
    return true;
}

// Dijkstra over entering costs, the origin's own cost included; for a loop
// the cheapest way back onto the start.
double dijkstra(const Grid& g, const tpoint& start, const tpoint& end, bool closed, const tpoint& barrier)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> dist(size_t(g.w * g.h), inf);
    using Item = std::pair<double, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[size_t(start.y * g.w + start.x)] = g.step(start.x, start.y);
    open.push({dist[size_t(start.y * g.w + start.x)], start.y * g.w + start.x});
    double loop = inf;
    while (!open.empty()) {
        const auto [d, i] = open.top();
        open.pop();
        if (d > dist[size_t(i)])
            continue;
        const tpoint p{i % g.w, i / g.w};
        for (int k = 0; k < 8; ++k) {
            const tpoint q{p.x + kDx[k], p.y + kDy[k]};
            if (!g.usable(q.x, q.y) || (closed && !barrierAllows(p, q, barrier, start)))
                continue;
            const double nd = d + g.step(q.x, q.y);
            if (closed && q.x == start.x && q.y == start.y) {
                loop = std::min(loop, nd);
                continue;
            }
            double& slot = dist[size_t(q.y * g.w + q.x)];
            if (nd < slot) {
                slot = nd;
                open.push({nd, q.y * g.w + q.x});
            }
        }
    }
    return closed ? loop : dist[size_t(end.y * g.w + end.x)];
}

// The path's cost, after checking that it is 8-connected, runs from start to
// end and stays on usable pixels.
double checkedPathCost(const Grid& g, const std::vector<tpoint>& path, const tpoint& start, const tpoint& end)
{
    EXPECT_FALSE(path.empty());
    if (path.empty())
        return 0.0;
    EXPECT_EQ(path.front().x, start.x);
    EXPECT_EQ(path.front().y, start.y);
    EXPECT_EQ(path.back().x, end.x);
    EXPECT_EQ(path.back().y, end.y);
    double sum = 0.0;
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_TRUE(g.usable(path[i].x, path[i].y)) << "pixel " << path[i].x << "," << path[i].y;
        if (i > 0) {
            EXPECT_LE(std::max(std::abs(path[i].x - path[i - 1].x), std::abs(path[i].y - path[i - 1].y)), 1)
                << "gap before pixel " << i;
        }
        sum += g.step(path[i].x, path[i].y);
    }
    return sum;
}

struct Search {
    std::vector<tpoint> path;
    double run(const Grid& g, const tpoint& start, const tpoint& end, int maxTasks)
    {
        auto cost = greyImage(g, g.cost);
        auto work = greyImage(g, g.area);
        StreamImage fromStart(g.w, g.h, 4, true, 0);
        StreamImage fromEnd(g.w, g.h, 4, true, 0);
        PNBAstar::bidirectional_A_star_search(start, end, path, cost.get(), work.get(), false, start, false,
                                              &fromStart, &fromEnd, maxTasks);
        return path.empty() ? 0.0 : checkedPathCost(g, path, start, end);
    }
};

Grid randomGrid(uint32_t seed, int32_t w, int32_t h, int maxCost, int blockedPercent)
{
    Grid g(w, h);
    std::mt19937 rng(seed);
    for (auto& c : g.cost)
        c = uint8_t(1 + rng() % uint32_t(maxCost));
    for (auto& c : g.cost)
        if (int(rng() % 100) < blockedPercent)
            c = 255;
    return g;
}

class PNBAstarTest : public StreamImageTestBase {};

// The search with both fronts on one thread, written out the plain way:
// whole nodes in one standard heap, a cost-so-far array per front filled
// with the infinite cost, the front from the start expanding until it is
// done (the front from the end only holds its origin). Its route is the one
// the search must give, pixel for pixel, however it lays out its heap,
// rows and maps.
std::vector<tpoint> plainInlineSearch(const Grid& g, const tpoint& start, const tpoint& end)
{
    struct Node {
        float g, h, key;
        int32_t x, y, depth;
        uint8_t direction;
    };
    const float inf = std::numeric_limits<float>::max();
    const auto at = [&](int32_t x, int32_t y) { return size_t(y) * size_t(g.w) + size_t(x); };
    auto heuristic = [](int32_t x, int32_t y, const tpoint& t) {
        const auto dx = float(x - t.x), dy = float(y - t.y);
        return float(0.4 * double(std::sqrt(dx * dx + dy * dy)));
    };
    std::vector<uint8_t> work = g.area;
    std::vector<float> ownMap(work.size(), inf), otherMap(work.size(), inf);
    auto above = [](const Node& a, const Node& b) { return a.key > b.key; };
    std::vector<Node> heap;
    const float startCost = float(g.step(start.x, start.y));
    heap.push_back({startCost, heuristic(start.x, start.y, end), 0.0f, start.x, start.y, 1, 0});
    heap.back().key = heap.back().g + heap.back().h;
    ownMap[at(start.x, start.y)] = startCost;
    otherMap[at(end.x, end.y)] = float(g.step(end.x, end.y));
    const float otherKey = heuristic(start.x, start.y, end);
    float best = inf;
    tpoint meeting{-1, -1};
    constexpr int order[8] = {1, 2, 3, 4, 5, 6, 7, 0};
    auto setLow = [&](size_t i, int v) { work[i] = uint8_t((work[i] & 0xF0) | (v & 0x0F)); };
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), above);
        const Node n = heap.back();
        heap.pop_back();
        const size_t here = at(n.x, n.y);
        if ((work[here] & 0x88) == 0x88) {
            if (n.x == end.x && n.y == end.y) {
                setLow(here, n.direction);
                meeting = {n.x, n.y};
                break;
            }
            if (!(n.key >= best || n.g + otherKey - heuristic(n.x, n.y, start) >= best)) {
                for (int d : order) {
                    const int32_t x = n.x + kDx[d], y = n.y + kDy[d];
                    if (x < 0 || y < 0 || x >= g.w || y >= g.h || g.c(x, y) == 255)
                        continue;
                    const size_t there = at(x, y);
                    if ((work[there] & 0x88) != 0x88)
                        continue;
                    const float cost = float(double(n.g) + g.step(x, y));
                    if (!(cost < ownMap[there]))
                        continue;
                    ownMap[there] = cost;
                    const float h = heuristic(x, y, end);
                    heap.push_back({cost, h, cost + h, x, y, n.depth + 1, uint8_t(d)});
                    std::push_heap(heap.begin(), heap.end(), above);
                    setLow(there, 8 + d);
                    if (otherMap[there] < inf && cost + otherMap[there] < best) {
                        best = cost + otherMap[there];
                        meeting = {x, y};
                    }
                }
            }
            setLow(here, n.direction);
        }
    }
    std::vector<tpoint> path;
    if (meeting.x < 0 || !(meeting.x == end.x && meeting.y == end.y))
        return path;
    for (tpoint p = meeting; !(p.x == start.x && p.y == start.y);) {
        path.push_back(p);
        const int d = work[at(p.x, p.y)] & 7;
        p.x -= kDx[d];
        p.y -= kDy[d];
    }
    path.push_back(start);
    std::reverse(path.begin(), path.end());
    return path;
}

// With both fronts on the calling thread the route is the plain search's,
// on grids with ties (few cost values) and blocked pixels, with and without
// a work area smaller than the image.
TEST_F(PNBAstarTest, InlineSearchGivesThePlainSearchesRoutePixelForPixel)
{
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const int32_t w = 70 + int32_t(seed) * 7, h = 50 + int32_t(seed) * 5;
        Grid g = randomGrid(seed, w, h, seed % 2 == 0 ? 3 : 60, 12);
        const tpoint start{3, 2 + int32_t(seed)}, end{w - 4, h - 3 - int32_t(seed)};
        g.c(start.x, start.y) = 1;
        g.c(end.x, end.y) = 1;
        const std::vector<tpoint> plain = plainInlineSearch(g, start, end);
        ASSERT_FALSE(plain.empty());
        for (bool withArea : {false, true}) {
            SCOPED_TRACE(withArea ? "area" : "whole image");
            auto cost = greyImage(g, g.cost);
            auto work = greyImage(g, g.area);
            StreamImage fromStart(g.w, g.h, 4, false, 0);
            StreamImage fromEnd(g.w, g.h, 4, false, 0);
            const vdr::trect area{0, 0, w, h};
            std::vector<tpoint> path;
            PNBAstar::bidirectional_A_star_search(start, end, path, cost.get(), work.get(), false, start, false,
                                                  &fromStart, &fromEnd, 1, withArea ? &area : nullptr);
            ASSERT_EQ(path.size(), plain.size());
            for (size_t k = 0; k < path.size(); ++k)
                ASSERT_TRUE(path[k].x == plain[k].x && path[k].y == plain[k].y) << "pixel " << k;
        }
    }
}

TEST_F(PNBAstarTest, BidirectionalStaysWithinOnePixelOfDijkstraInlineAndOnWorkers)
{
    for (const int maxTasks : {1, 0}) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " maxTasks " << maxTasks);
            Grid g = randomGrid(seed, 40, 30, 20, 15);
            const tpoint start{1, 2};
            const tpoint end{37, 27};
            g.c(start.x, start.y) = 3;
            g.c(end.x, end.y) = 3;
            const double reference = dijkstra(g, start, end, false, start);
            Search s;
            const double cost = s.run(g, start, end, maxTasks);
            if (!std::isfinite(reference)) {
                EXPECT_TRUE(s.path.empty());
                continue;
            }
            ASSERT_FALSE(s.path.empty());
            EXPECT_GE(cost, reference - 1e-3);
            EXPECT_LE(cost, reference + 20.4 + 1e-3);
        }
    }
}

TEST_F(PNBAstarTest, BidirectionalFollowsACheapCorridorAndAvoidsTheWorkAreaBorder)
{
    Grid g(32, 20);
    std::fill(g.cost.begin(), g.cost.end(), 120);
    // A corridor that bends down, right and up again.
    for (int32_t y = 2; y < 16; ++y)
        g.c(3, y) = g.c(28, y) = 1;
    for (int32_t x = 3; x <= 28; ++x)
        g.c(x, 16) = 1;
    // Outside the work area the direct route would be free.
    for (int32_t x = 4; x < 28; ++x)
        g.area[size_t(2 * g.w + x)] = 0;
    for (int32_t x = 4; x < 28; ++x)
        g.c(x, 2) = 0;
    for (const int maxTasks : {1, 0}) {
        Search s;
        s.run(g, {3, 2}, {28, 2}, maxTasks);
        ASSERT_FALSE(s.path.empty());
        for (const tpoint& p : s.path)
            EXPECT_EQ(g.c(p.x, p.y), 1) << p.x << "," << p.y << " maxTasks " << maxTasks;
    }
}

TEST_F(PNBAstarTest, StartEqualToEndGivesTheSinglePoint)
{
    Grid g(8, 8);
    for (const int maxTasks : {1, 0}) {
        Search s;
        s.run(g, {4, 4}, {4, 4}, maxTasks);
        ASSERT_EQ(s.path.size(), 1u);
        EXPECT_EQ(s.path[0].x, 4);
        EXPECT_EQ(s.path[0].y, 4);
    }
}

TEST_F(PNBAstarTest, BlockedTargetGivesAnEmptyPath)
{
    Grid g(12, 12);
    for (int32_t x = 0; x < 12; ++x)
        g.c(x, 6) = 255;
    Search s;
    s.run(g, {2, 2}, {9, 9}, 0);
    EXPECT_TRUE(s.path.empty());
    // 254 is passable.
    for (int32_t x = 0; x < 12; ++x)
        g.c(x, 6) = 254;
    s.run(g, {2, 2}, {9, 9}, 0);
    EXPECT_FALSE(s.path.empty());
}

// A ring-shaped work area around the centre of a grid.
Grid ringGrid(uint32_t seed)
{
    Grid g = randomGrid(seed, 26, 26, 40, 0);
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x) {
            const int32_t r = std::max(std::abs(x - 13), std::abs(y - 13));
            g.area[size_t(y * g.w + x)] = (r >= 4 && r <= 10) ? 255 : 0;
        }
    return g;
}

TEST_F(PNBAstarTest, LoopSearchEqualsDijkstraUnderTheBarrier)
{
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Grid g = ringGrid(seed);
        // The barrier starts at the hole, left of the start on its row.
        const tpoint start{20, 13};
        const tpoint barrier{10, 13};
        auto cost = greyImage(g, g.cost);
        auto work = greyImage(g, g.area);
        std::vector<tpoint> path;
        PNBAstar::A_star_search(start, start, path, cost.get(), work.get(), true, barrier, false);
        const double reference = dijkstra(g, start, start, true, barrier);
        ASSERT_TRUE(std::isfinite(reference));
        ASSERT_GT(path.size(), 8u);
        const double got = checkedPathCost(g, path, start, start);
        EXPECT_NEAR(got, reference, reference * 1e-5);
        // Round the ring: the path passes the far side of the centre.
        bool left = false;
        for (const tpoint& p : path)
            left = left || p.x < 9;
        EXPECT_TRUE(left);
    }
}

TEST_F(PNBAstarTest, OpenSingleFrontSearchEqualsDijkstra)
{
    const Grid g = randomGrid(9, 30, 20, 30, 10);
    const tpoint start{0, 0};
    const tpoint end{29, 19};
    Grid open = g;
    open.c(0, 0) = open.c(29, 19) = 1;
    auto cost = greyImage(open, open.cost);
    auto work = greyImage(open, open.area);
    std::vector<tpoint> path;
    PNBAstar::A_star_search(start, end, path, cost.get(), work.get(), false, start, false);
    const double reference = dijkstra(open, start, end, false, start);
    if (!std::isfinite(reference)) {
        EXPECT_TRUE(path.empty());
        return;
    }
    // The heuristic is admissible once every step costs at least 1.4.
    EXPECT_NEAR(checkedPathCost(open, path, start, end), reference, reference * 1e-5);
}

TEST_F(PNBAstarTest, IsolatedLoopStartGivesAnEmptyPath)
{
    Grid g = ringGrid(3);
    const tpoint start{20, 13};
    // Nothing above the start's row on its right may be entered.
    for (int32_t x = 19; x <= 21; ++x)
        g.c(x, 12) = 255;
    auto cost = greyImage(g, g.cost);
    auto work = greyImage(g, g.area);
    std::vector<tpoint> path{{1, 1}};
    PNBAstar::A_star_search(start, start, path, cost.get(), work.get(), true, {10, 13}, false);
    EXPECT_TRUE(path.empty());
}

TEST_F(PNBAstarTest, BorderPenaltyPushesTheRouteTowardsTheMiddle)
{
    Grid g(40, 10);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 40; ++x)
            g.c(x, y) = 5;
    auto cost = greyImage(g, g.cost);
    auto work = greyImage(g, g.area);
    StreamImage a(40, 10, 4, true, 0);
    StreamImage b(40, 10, 4, true, 0);
    std::vector<tpoint> path;
    // From the left edge's corner to the right edge's: with the penalty the
    // route leaves the edge columns at once.
    PNBAstar::bidirectional_A_star_search({0, 0}, {39, 9}, path, cost.get(), work.get(), false, {0, 0}, true, &a, &b,
                                          0);
    ASSERT_FALSE(path.empty());
    int edge = 0;
    for (const tpoint& p : path)
        edge += (p.x == 0 || p.x == 39) ? 1 : 0;
    EXPECT_EQ(edge, 2);
}

TEST_F(PNBAstarTest, TwoSearchesAtOnceOnDifferentImages)
{
    Grid a = randomGrid(21, 48, 32, 20, 10);
    Grid b = randomGrid(22, 48, 32, 20, 10);
    const tpoint start{2, 2};
    const tpoint end{45, 29};
    for (Grid* g : {&a, &b})
        g->c(start.x, start.y) = g->c(end.x, end.y) = 2;
    Search alone[2];
    const double costs[2] = {alone[0].run(a, start, end, 1), alone[1].run(b, start, end, 1)};
    Search together[2];
    double got[2] = {0, 0};
    std::thread t0([&] { got[0] = together[0].run(a, start, end, 0); });
    std::thread t1([&] { got[1] = together[1].run(b, start, end, 0); });
    t0.join();
    t1.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(together[i].path.empty(), alone[i].path.empty());
        if (!alone[i].path.empty()) {
            EXPECT_NEAR(got[i], costs[i], 20.5) << "search " << i;
        }
    }
}

} // namespace
} // namespace korvane::test
