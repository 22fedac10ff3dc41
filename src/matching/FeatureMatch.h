#pragma once

// Descriptor neighbour search between all images of a panorama: every
// keypoint gets, per other image, at most one candidate match with its
// descriptor distance and the ratio of the best to the second-best distance
// met in that image. Float descriptors go through a kd-tree with a
// best-bin-first search, binary descriptors through a multi-table
// bit-sampling hash index.

#include <cstdint>
#include <vector>

#include "matching/Keypoint.h"
#include "matching/MatchingTypes.h"

namespace vdr {
class InputImages;
struct _REGISTRATION_CONFIG;
class ThreadPool;
} // namespace vdr

namespace vdr::KvMatching {

class FeatureMatch {
public:
    explicit FeatureMatch(const _REGISTRATION_CONFIG* config) : config(config) {}

    // rects: null, or one rectangle pointer per image (null: the whole image).
    void findNeighbours(const InputImages& images, const std::vector<const trect*>* rects, int32_t unused,
                        const _tprogress_info* progressInfo, const MatchingProgressFn& progress);
    int32_t findNeighboursVector(const InputImages& images, const std::vector<int32_t>& identities, int32_t unused,
                                 const std::vector<const trect*>* rects, const _tprogress_info* progressInfo,
                                 const MatchingProgressFn& progress, bool unusedFlag);
    int32_t findNeighboursBinary(const InputImages& images);

    const _REGISTRATION_CONFIG* config = nullptr;
    // The pool of the per-image searches (the main pool unless a caller chooses another).
    ThreadPool* pool = nullptr;
    // Leaves the last float-descriptor search evaluated over all its queries
    // (measurements compare the search with brute force by it).
    int64_t leafChecks = 0;
};

// Lowers the weight of keypoints on sky-coloured parts of the work images
// to 0.5 x skyWeightFactor; runs before the search.
void markSkyKeypoints(const FeatureMatch& featureMatch, const InputImages& images);

// Offers p at distance d to the k slots; true when the slots changed.
bool insertCandidate(Keypoint* p, double d, KeypointCandidate* slots, int32_t k);
// The same with p's image given, for callers that keep it apart from p.
bool insertCandidate(Keypoint* p, int32_t image, double d, KeypointCandidate* slots, int32_t k);
void resetCandidates(const InputImages& images);
void mirrorCandidates(const InputImages& images, int32_t k);
void applyRatioTest(const InputImages& images, int32_t k, double threshold);
int32_t hammingDistance(const uint8_t* a, const uint8_t* b);
// Euclidean distance of two 64-float descriptors in single precision.
float descriptorDistance(const float* a, const float* b);

} // namespace vdr::KvMatching
