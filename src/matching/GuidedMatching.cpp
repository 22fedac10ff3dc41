#include "matching/GuidedMatching.h"

#include <cmath>

#include "matching/FeatureMatch.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"
#include "render/ViewPointQueries.h"

namespace vdr::KvMatching {

namespace {

bool usable(const Keypoint& k, const trect* r)
{
    if (k.masked || !k.descriptor)
        return false;
    return !r || (k.x >= r->left && k.x < r->right && k.y >= r->top && k.y < r->bottom);
}

bool shares(const GuidedMatch& forward, const GuidedMatch& backward)
{
    return backward.source == forward.target || backward.target == forward.source;
}

bool dropped(const GuidedMatch& m)
{
    return m.source == -1 && m.target == -1;
}

} // namespace

void bestMatchNear(const Keypoint& p, int32_t cx, int32_t cy, int32_t& index, const std::vector<Keypoint*>& targets,
                   double& distance, double radius, const _REGISTRATION_CONFIG& config)
{
    int32_t best = -1;
    double bestDistance = 1e9;
    bool haveSecond = false;
    double secondDistance = 1e9;
    const double maxDistance = config.maxOverlapDistance;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Keypoint& t = *targets[i];
        if (t.masked || !t.descriptor)
            continue;
        const double pixels = std::hypot(t.x - cx, t.y - cy);
        if (pixels >= 10 * radius)
            continue;
        const double d = descriptorDistance(p.descriptor.get(), t.descriptor.get());
        if (pixels >= radius) {
            if (d < secondDistance && d < 2 * maxDistance) {
                secondDistance = d;
                haveSecond = true;
            }
            continue;
        }
        if (d < maxDistance && d < bestDistance) {
            if (best >= 0 && bestDistance < secondDistance) {
                secondDistance = bestDistance;
                haveSecond = true;
            }
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    if (best >= 0 && haveSecond) {
        const double ratio = bestDistance > 0.00001 ? bestDistance / secondDistance : 1000.0;
        if (ratio > config.overlapRatioThreshold)
            best = -1;
    }
    index = best;
    distance = bestDistance;
}

void projectAndMatch(const InputImage& source, const InputImage& target, const Keypoint& keypoint,
                     int32_t& targetIndex, double& distance, double radiusFactor, const _REGISTRATION_CONFIG& config)
{
    targetIndex = -1;
    distance = -1.0;
    if (!source.image || !target.image || target.keypoints.keypoints.empty())
        return;
    const Vector4 direction = source.geometry.mapPoint(*source.image, keypoint.x - source.image->width / 2.0,
                                                       keypoint.y - source.image->height / 2.0);
    double x = 0.0, y = 0.0;
    if (!mapPanoramaPointToImage(&target, 2, direction.data(), x, y))
        return;
    const double w = target.image->width, h = target.image->height;
    const double radius = std::sqrt(w * w + h * h) * radiusFactor;
    bestMatchNear(keypoint, static_cast<int32_t>(x), static_cast<int32_t>(y), targetIndex,
                  target.keypoints.keypoints, distance, radius, config);
}

void matchPairInOverlap(int32_t, const InputImage& a, const InputImage& b, const trect* rectA, const trect* rectB,
                        double radiusFactor, std::vector<ControlPoint>& output, const _REGISTRATION_CONFIG& config)
{
    const std::vector<Keypoint*>& ka = a.keypoints.keypoints;
    const std::vector<Keypoint*>& kb = b.keypoints.keypoints;
    if (ka.empty() || kb.empty())
        return;
    auto pass = [&](const InputImage& s, const InputImage& t, const trect* rs, const trect* rt) {
        std::vector<GuidedMatch> list;
        const std::vector<Keypoint*>& sources = s.keypoints.keypoints;
        const std::vector<Keypoint*>& targets = t.keypoints.keypoints;
        for (size_t i = 0; i < sources.size(); ++i) {
            if (!usable(*sources[i], rs))
                continue;
            int32_t j = -1;
            double d = 0.0;
            projectAndMatch(s, t, *sources[i], j, d, radiusFactor, config);
            if (j < 0 || !usable(*targets[static_cast<size_t>(j)], rt))
                continue;
            bool replaced = false;
            for (GuidedMatch& m : list)
                if (m.target == j) {
                    if (d < m.distance)
                        m = {static_cast<int32_t>(i), j, d};
                    replaced = true;
                    break;
                }
            if (!replaced)
                list.push_back({static_cast<int32_t>(i), j, d});
        }
        return list;
    };
    std::vector<GuidedMatch> forward = pass(a, b, rectA, rectB);
    std::vector<GuidedMatch> backward = pass(b, a, rectB, rectA);
    // Backward records are (source in B, target in A): they share a keypoint
    // with a forward record when either end coincides with its counterpart.
    for (const GuidedMatch& f : forward) {
        if (dropped(f))
            continue;
        for (GuidedMatch& g : backward)
            if (!dropped(g) && shares(f, g) && g.distance >= f.distance)
                g = GuidedMatch{};
    }
    for (const GuidedMatch& g : backward) {
        if (dropped(g))
            continue;
        for (GuidedMatch& f : forward)
            if (!dropped(f) && shares(f, g) && f.distance >= g.distance)
                f = GuidedMatch{};
    }
    auto addPair = [&](const Keypoint& pa, const Keypoint& pb) {
        ControlPoint c;
        c.x1 = pa.x;
        c.y1 = pa.y;
        c.x2 = pb.x;
        c.y2 = pb.y;
        c.angle1 = pa.angle;
        c.angle2 = pb.angle;
        c.weight = pa.weight + pb.weight;
        output.push_back(c);
    };
    for (const GuidedMatch& f : forward)
        if (!dropped(f))
            addPair(*ka[static_cast<size_t>(f.source)], *kb[static_cast<size_t>(f.target)]);
    for (const GuidedMatch& g : backward)
        if (!dropped(g))
            addPair(*ka[static_cast<size_t>(g.target)], *kb[static_cast<size_t>(g.source)]);
}

} // namespace vdr::KvMatching
