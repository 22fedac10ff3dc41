// The overview's force-directed placement and its neighbour table.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "view/OverviewLayout.h"

namespace {

using vdr::LayoutLink;
using vdr::LayoutPoint;

double distance(const LayoutPoint& a, const LayoutPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool finite(const std::vector<LayoutPoint>& points)
{
    for (const LayoutPoint& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

// At distances of 2 and below the close-range push k2 / ln(dist / 2) would
// divide by zero or pull; the images must still end apart, at finite places.
TEST(OverviewLayout, CloseAndCoincidingImagesPushApartToFinitePlaces)
{
    const struct {
        const char* name;
        double gap;
    } cases[] = {{"coinciding", 0.0}, {"one apart", 1.0}, {"two apart", 2.0}, {"three apart", 3.0}};
    for (const auto& c : cases) {
        std::vector<LayoutPoint> p{{500.0, 200.0}, {500.0 + c.gap, 200.0}};
        vdr::forceDirectedLayout(400.0, p.data(), nullptr, 2, nullptr, 0, 100.0);
        EXPECT_TRUE(finite(p)) << c.name;
        EXPECT_GT(distance(p[0], p[1]), c.gap + 1.0) << c.name;
    }
}

TEST(OverviewLayout, TheSameInputsGiveTheSameArrangement)
{
    const std::vector<LayoutPoint> seed{{10, 10}, {10, 10}, {300, 40}, {600, 100}, {600, 100}, {900, 300}};
    const std::vector<LayoutLink> links{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {7, 0}};
    std::vector<vdr::ImageNeighbours> table(seed.size());
    for (size_t i = 0; i < seed.size(); ++i)
        table[i] = vdr::ImageNeighbours{{0.1, 0.2, 7.0, 7.0}, {int32_t((i + 1) % seed.size()), -1, -1, -1}};
    std::vector<LayoutPoint> first = seed, second = seed;
    vdr::forceDirectedLayout(512.0, first.data(), table.data(), 6, links.data(), 6, 100.0);
    vdr::forceDirectedLayout(512.0, second.data(), table.data(), 6, links.data(), 6, 100.0);
    ASSERT_TRUE(finite(first));
    for (size_t i = 0; i < seed.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
    }
    EXPECT_GT(distance(first[0], first[1]), 1.0);
    EXPECT_GT(distance(first[3], first[4]), 1.0);
}

TEST(OverviewLayout, LinkedImagesEndCloserThanUnlinkedOnes)
{
    // Four images in a row; 0 and 3 linked pull towards each other.
    std::vector<LayoutPoint> free{{100, 200}, {400, 200}, {700, 200}, {1000, 200}};
    std::vector<LayoutPoint> linked = free;
    const LayoutLink link{0, 3};
    vdr::forceDirectedLayout(400.0, free.data(), nullptr, 4, nullptr, 0, 10.0);
    vdr::forceDirectedLayout(400.0, linked.data(), nullptr, 4, &link, 1, 10.0);
    EXPECT_LT(distance(linked[0], linked[3]), distance(free[0], free[3]));
}

TEST(OverviewLayout, NoImagesAndNoNeighboursAreHarmless)
{
    vdr::forceDirectedLayout(400.0, nullptr, nullptr, 0, nullptr, 0, 100.0);
    std::vector<vdr::ImageNeighbours> table;
    vdr::nearestImageNeighbours(table, {});
    EXPECT_TRUE(table.empty());
}

} // namespace
