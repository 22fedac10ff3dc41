#include "matching/ControlPointStatistics.h"

#include <algorithm>
#include <cmath>

#include "matching/AreaFiltration.h"
#include "matching/ImageMatch.h"

namespace vdr::KvMatching {

void controlPointStatistics(const PairGroup* group, ControlPointStats& stats)
{
    stats = ControlPointStats{};
    if (!group)
        return;
    const size_t pairCount = group->pairs.size();
    stats.pairMean.assign(pairCount, 0.0);
    stats.pairSpread.assign(pairCount, 0.0);
    stats.pairMedian.assign(pairCount, 0.0);
    double total = 0.0;
    size_t totalCount = 0;
    std::vector<double> q;
    for (size_t i = 0; i < pairCount; ++i) {
        const std::vector<ControlPoint>& points = group->pairs[i]->controlPoints;
        if (points.empty())
            continue;
        q.clear();
        double sum = 0.0;
        for (const ControlPoint& p : points) {
            q.push_back(p.error * p.error);
            sum += p.error * p.error;
        }
        const double n = static_cast<double>(points.size());
        const double mean = sum / n;
        double deviation = 0.0;
        for (double v : q)
            deviation += (v - mean) * (v - mean);
        std::sort(q.begin(), q.end());
        stats.pairMean[i] = mean;
        // For an even count the upper of the two middle values.
        stats.pairMedian[i] = q[q.size() / 2];
        stats.pairSpread[i] = std::sqrt(deviation / n);
        total += sum;
        totalCount += points.size();
    }
    if (pairCount > 0) {
        double medians = 0.0;
        for (double m : stats.pairMedian)
            medians += m;
        stats.meanOfMedians = medians / static_cast<double>(pairCount);
    }
    if (totalCount == 0)
        return;
    stats.globalMean = total / static_cast<double>(totalCount);
    double deviation = 0.0;
    for (const MatchingImgPair* pair : group->pairs)
        for (const ControlPoint& p : pair->controlPoints) {
            const double v = p.error * p.error;
            deviation += (v - stats.globalMean) * (v - stats.globalMean);
        }
    stats.globalSpread = std::sqrt(deviation / static_cast<double>(totalCount));
}

namespace {

// Removes the pair's worst points while it keeps at least `minimum` points
// and the worst squared error exceeds `limit`. Hand-made points are kept:
// the user placed them on purpose, whatever the optimiser thinks of them.
int32_t removeWorst(MatchingImgPair& pair, size_t minimum, double limit)
{
    int32_t removed = 0;
    std::vector<ControlPoint>& points = pair.controlPoints;
    while (points.size() >= minimum) {
        size_t worst = points.size();
        for (size_t j = 0; j < points.size(); ++j) {
            const ControlPoint& p = points[j];
            if (p.manual() || !(p.error > 0.0))
                continue;
            if (worst == points.size() || p.error > points[worst].error)
                worst = j;
        }
        if (worst == points.size())
            break;
        const double e = points[worst].error;
        if (!(e * e > limit))
            break;
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(worst));
        ++removed;
    }
    return removed;
}

bool holdsManualPoint(const MatchingImgPair& pair)
{
    return std::any_of(pair.controlPoints.begin(), pair.controlPoints.end(),
                       [](const ControlPoint& p) { return p.manual(); });
}

} // namespace

int32_t removeBadControlPoints(PairGroup* group, ImageMatch& imageMatch, bool markAreas)
{
    if (!group)
        return 0;
    if (markAreas) {
        for (MatchingImgPair* pair : group->pairs) {
            if (pair->controlPoints.empty())
                continue;
            AreaFiltration hull(&pair->controlPoints);
            hull.buildHull(true);
        }
    }
    int32_t removed = 0;
    ControlPointStats stats;
    controlPointStatistics(group, stats);
    for (MatchingImgPair* pair : group->pairs) {
        const bool tentative = pair->tentative != 0;
        const size_t minimum = tentative ? 5 : 7;
        const double k = tentative ? 1.6 : 1.65;
        removed += removeWorst(*pair, minimum, k * stats.globalSpread + stats.meanOfMedians);
    }
    controlPointStatistics(group, stats);
    for (size_t i = 0; i < group->pairs.size(); ++i) {
        MatchingImgPair* pair = group->pairs[i];
        const bool tentative = pair->tentative != 0;
        const size_t minimum = tentative ? 4 : 6;
        const double k = tentative ? 0.75 : 1.0;
        removed += removeWorst(*pair, minimum, k * stats.pairSpread[i] + stats.pairMedian[i]);
    }
    for (size_t i = group->pairs.size(); i-- > 0;) {
        MatchingImgPair* pair = group->pairs[i];
        if (pair->tentative == 0)
            continue;
        if (pair->controlPoints.size() > 3 || holdsManualPoint(*pair)) {
            pair->tentative = 0;
            continue;
        }
        group->pairs.erase(group->pairs.begin() + static_cast<std::ptrdiff_t>(i));
        imageMatch.pairs.remove(pair);
    }
    return removed;
}

} // namespace vdr::KvMatching
