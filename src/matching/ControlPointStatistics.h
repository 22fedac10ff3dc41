#pragma once

// Removal of control points whose optimiser residuals are outliers, judged
// against the statistics of a connected image group and of each pair, and
// the settling of tentatively added pairs.

#include <cstdint>
#include <vector>

namespace vdr::KvMatching {

struct PairGroup;
class ImageMatch;

struct ControlPointStats {
    std::vector<double> pairMean;
    std::vector<double> pairSpread;
    std::vector<double> pairMedian;
    double globalMean = 0.0;
    double globalSpread = 0.0;
    double meanOfMedians = 0.0;
};

// Statistics of the squared errors of the group's control points.
void controlPointStatistics(const PairGroup* group, ControlPointStats& stats);
// Removes outlier control points from the group's pairs and settles its
// tentative pairs (a weak one is removed from the group and from imageMatch's
// list and destroyed). Hand-made points are never removed, and a pair holding
// one is never destroyed. Returns the number of points removed.
int32_t removeBadControlPoints(PairGroup* group, ImageMatch& imageMatch, bool markAreas);

} // namespace vdr::KvMatching
