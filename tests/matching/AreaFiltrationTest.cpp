#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "matching/AreaFiltration.h"

using vdr::ControlPoint;
using vdr::KvMatching::AreaFiltration;

namespace {

std::vector<ControlPoint> scattered(int count, unsigned seed, double skyShare = 0.0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> xs(0, 1000), ys(0, 800), share(0, 1);
    std::vector<ControlPoint> points;
    for (int i = 0; i < count; ++i) {
        ControlPoint p;
        p.x1 = xs(random);
        p.y1 = ys(random);
        p.x2 = p.x1 + 3;
        p.y2 = p.y1;
        p.weight = share(random) < skyShare ? 0.56 : 1.0;
        p.error = i;
        points.push_back(p);
    }
    return points;
}

} // namespace

TEST(AreaFiltration, ReducesTheHullAndFillsUpToTheRequestedCount)
{
    std::vector<ControlPoint> points = scattered(200, 3);
    AreaFiltration hull(&points);
    hull.buildHull(false);
    const size_t fullHull = hull.selected.size();
    EXPECT_GT(fullHull, 7u);
    EXPECT_EQ(hull.selected.size() + hull.candidates.size(), 200u);

    AreaFiltration filtration(&points);
    filtration.filter(30);
    EXPECT_EQ(points.size(), 30u);
    // The first records are the kept hull vertices: at most 30 / 4 of them.
    std::vector<ControlPoint> again = scattered(200, 3);
    AreaFiltration second(&again);
    second.filter(30);
    EXPECT_EQ(std::memcmp(points.data(), again.data(), 30 * sizeof(ControlPoint)), 0)
        << "the seed depends only on the points";
    EXPECT_EQ(filtration.seed, second.seed);
}

TEST(AreaFiltration, SmallPairsAndNonPositiveCountsStayUnchanged)
{
    for (int n : {0, -3, 10}) {
        std::vector<ControlPoint> points = scattered(10, 5);
        AreaFiltration f(&points);
        f.filter(n);
        EXPECT_EQ(points.size(), 10u) << n;
    }
}

TEST(AreaFiltration, CollinearPointsAndDuplicates)
{
    std::vector<ControlPoint> line;
    for (int i = 0; i < 20; ++i) {
        ControlPoint p;
        p.x1 = i;
        p.y1 = 2 * i;
        p.weight = 1.0;
        line.push_back(p);
    }
    AreaFiltration hull(&line);
    hull.buildHull(false);
    EXPECT_EQ(hull.selected.size(), 2u) << "a line has two hull vertices";
    AreaFiltration f(&line);
    f.filter(8);
    EXPECT_EQ(line.size(), 8u);

    // Three points at a hull vertex's position: only one record survives.
    std::vector<ControlPoint> points = scattered(12, 9);
    for (int i = 0; i < 3; ++i) {
        ControlPoint p;
        p.x1 = -10;
        p.y1 = -10;
        p.weight = 1.0;
        p.error = 100 + i;
        points.push_back(p);
    }
    AreaFiltration d(&points);
    d.buildHull(true);
    size_t atCorner = 0;
    for (const auto& r : d.selected)
        atCorner += (r.x == -10 && r.y == -10) ? 1 : 0;
    for (const auto& r : d.candidates)
        atCorner += (r.x == -10 && r.y == -10) ? 1 : 0;
    EXPECT_EQ(atCorner, 1u);
    EXPECT_EQ(points[12].areaMark, 1);
    EXPECT_EQ(points[14].areaMark, 1) << "the mark follows the position";
}

TEST(AreaFiltration, SkyPointsAreTakenLast)
{
    std::vector<ControlPoint> points = scattered(100, 11, 0.5);
    size_t clear = 0;
    for (const ControlPoint& p : points)
        clear += p.weight >= 1.0 ? 1 : 0;
    AreaFiltration f(&points);
    f.filter(20);
    ASSERT_EQ(points.size(), 20u);
    // After the at most 20 / 4 hull vertices come the random picks.
    for (size_t i = 5; i < points.size(); ++i)
        EXPECT_GE(points[i].weight, 1.0) << "enough clear points, so no sky point is drawn";
    EXPECT_GT(clear, 20u);
}

TEST(AreaFiltration, ConvexHullOfASquareWithInnerPoints)
{
    std::vector<vdr::KvMatching::AreaRecord> records;
    const double xy[][2] = {{0, 0}, {0, 10}, {5, 0}, {5, 5}, {10, 0}, {10, 10}};
    for (const auto& p : xy) {
        vdr::KvMatching::AreaRecord r;
        r.x = p[0];
        r.y = p[1];
        records.push_back(r);
    }
    std::vector<vdr::KvMatching::AreaRecord> out(records.size() + 1);
    const int32_t n = vdr::KvMatching::convexHull(records.data(), static_cast<int32_t>(records.size()), out.data());
    ASSERT_EQ(n, 5) << "four corners and the repeated first; (5, 0) lies on an edge";
    EXPECT_EQ(out[0].x, out[4].x);
    EXPECT_EQ(out[0].y, out[4].y);
}
