#pragma once

// Guided matching of an oriented image pair: each usable keypoint of one
// image is projected into the other through the current orientations and
// matched only near its projection, in both directions; conflicts are
// resolved so that every keypoint is used at most once.

#include <cstdint>
#include <vector>

#include "matching/ControlPoint.h"
#include "matching/Keypoint.h"
#include "matching/MatchingTypes.h"

namespace vdr {
class InputImage;
struct _REGISTRATION_CONFIG;
} // namespace vdr

namespace vdr::KvMatching {

// One guided match; both indices -1 once dropped.
struct GuidedMatch {
    int32_t source = -1;
    int32_t target = -1;
    double distance = 0.0;
};

// Appends the surviving matches between a and b to `output` (error and
// flags are left for MatchingImgPair::clone to reset).
void matchPairInOverlap(int32_t unused, const InputImage& a, const InputImage& b, const trect* rectA,
                        const trect* rectB, double radiusFactor, std::vector<ControlPoint>& output,
                        const _REGISTRATION_CONFIG& config);
// The match of `keypoint` of `source` near its projection into `target`.
void projectAndMatch(const InputImage& source, const InputImage& target, const Keypoint& keypoint,
                     int32_t& targetIndex, double& distance, double radiusFactor, const _REGISTRATION_CONFIG& config);
// The best descriptor match within `radius` pixels of (cx, cy), refused when
// a competitor up to ten radii away comes too close in distance.
void bestMatchNear(const Keypoint& keypoint, int32_t cx, int32_t cy, int32_t& index,
                   const std::vector<Keypoint*>& targets, double& distance, double radius,
                   const _REGISTRATION_CONFIG& config);

} // namespace vdr::KvMatching
