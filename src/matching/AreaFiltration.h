#pragma once

// Thins a pair's control points to a requested number while keeping them
// spread over the area they cover: the convex hull of the points, reduced to
// the vertices that keep the most area, filled up with random interior
// points that prefer non-sky keypoints.

#include <cstdint>
#include <vector>

#include "matching/ControlPoint.h"
#include "matching/MatchingTypes.h"

namespace vdr::KvMatching {

struct AreaRecord {
    double x = 0.0; // first-image position
    double y = 0.0;
    ControlPoint point;
};

class AreaFiltration {
public:
    explicit AreaFiltration(std::vector<ControlPoint>* points) : points(points) {}
    virtual ~AreaFiltration() = default;

    // Keeps at most n control points; returns 1.
    int32_t filter(int32_t n);
    // Fills `selected` with the hull and `candidates` with the rest; with
    // mark set also writes areaMark into the control points.
    void buildHull(bool mark);

    int32_t seed = 0;
    std::vector<ControlPoint>* points = nullptr;
    // Optional limits in the first and second image (inclusive bounds);
    // used only when both are set.
    const trect* rect1 = nullptr;
    const trect* rect2 = nullptr;
    std::vector<AreaRecord> selected;
    std::vector<AreaRecord> candidates;
};

// Monotone-chain hull of records sorted by x then y; writes the vertices with
// the first repeated at the end into `out` (room for count + 1) and returns
// their number including the repeat.
int32_t convexHull(const AreaRecord* records, int32_t count, AreaRecord* out);

} // namespace vdr::KvMatching
