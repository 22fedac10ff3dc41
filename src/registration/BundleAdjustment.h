#pragma once

// The bundle adjustment driver: which images and pairs of a matched group
// take part in each fit, in which order images are added, which parameters
// are free, when a fit is judged wrong and undone, and when bad control
// points are removed. Each fit is one minimiser run on the control-point task.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vdr {
class InputImages;
class MatchingImgPair;
class GridAlign;
} // namespace vdr

namespace vdr::KvMatching {
class ImageMatch;
struct PairGroup;
} // namespace vdr::KvMatching

namespace vdr::KvRegistration {

using KvMatching::ImageMatch;
using KvMatching::PairGroup;

// One lens group's prior.
struct FocalPrior {
    // 1 and 2 regular lenses, 3 full-frame fisheye, 4 circular fisheye.
    int32_t lensKind = 1;
    // Pixels of the full-size image; negative bounds: none.
    double focalLength = 0.0;
    double lowerFocal = -1.0;
    double upperFocal = -1.0;
    double pixelsPerMillimetre = 1.0;
    bool fieldOfViewFree = true;
    // Lens coefficients may be fitted (the single-row pipeline fits only the
    // focal length).
    bool fitLens = true;
    // With them, the distortion's centre; else it keeps its value.
    bool fitCentreShift = true;
};

// Mean residual of the last fit, its saved value, mean pair error, its saved value.
struct BatchQuality {
    double meanResidual = 0.0;
    double savedMeanResidual = 0.0;
    double meanPairError = 0.0;
    double savedMeanPairError = 0.0;
};

struct ProgressRange {
    double start = 0.0;
    double end = 1.0;
    double divisor = 1.0;
};

class RegistrationContext {
public:
    RegistrationContext(InputImages& images, std::vector<FocalPrior> priors, const GridAlign* grid);
    virtual ~RegistrationContext() = default;

    // One fit over the set and pairs; fills each control point's error and
    // quality.meanResidual, writes the fitted values back. Virtual so that a
    // caller can watch which images and pairs each fit of a strategy gets.
    virtual void runOptimisation(const std::vector<int32_t>& set, const std::vector<MatchingImgPair*>& pairs,
                                 bool fitFieldOfView, bool fitLens, BatchQuality& quality, bool robust);
    // The strongest pair (largest referenceCount above 0, first of equals);
    // its entry becomes null. Null when none qualifies.
    MatchingImgPair* takeStrongestPair(std::vector<MatchingImgPair*>& remaining) const;
    void placeNewImage(const std::vector<int32_t>& set, const std::vector<MatchingImgPair*>& pairs, double factor);
    int32_t largestStackSize(const std::vector<int32_t>& set);
    void saveGeometry(const std::vector<int32_t>& set);
    void restoreGeometry(const std::vector<int32_t>& set);
    void report(double t) const;
    // captureRanks from the group's images: their places in the capture
    // order among themselves, so that a picture outside the panorama that
    // was shot (or is named) between two of its views leaves them
    // neighbours; all unknown when one of them has no capture order.
    void rankCaptureOrder(const PairGroup* group);

    InputImages& images;
    std::vector<FocalPrior> priors;
    const GridAlign* grid = nullptr;
    std::function<void(double)> progress;
    ProgressRange progressRange;
    std::vector<std::array<double, 4>> savedAngles;
    std::vector<std::array<double, 8>> savedLens;
    // Worker limit of the fits (0: the pool decides); results do not depend on it.
    int32_t maxTasks = 0;
    // By image index; empty: the loader's capture order.
    std::vector<int32_t> captureRanks;
};

// Per pair rmsError = sqrt(sum error^2 / n); answers the overall RMS error
// and the control-point count.
std::pair<double, int64_t> computeRms(const std::vector<MatchingImgPair*>& pairs);

// Up to count images joined to the set by the remaining pairs, in choice order.
std::vector<int32_t> selectNextImages(const std::vector<int32_t>& set,
                                      const std::vector<MatchingImgPair*>& remaining, int32_t count);

bool batchLooksWrong(const BatchQuality& quality, int32_t newImageCount, int32_t batchPairCount,
                     const std::vector<MatchingImgPair*>& pairsInUse);

// The size of the next batch for a set of m images.
int32_t batchSize(int32_t m, bool thorough, bool firstPass);

void optimizeAlignment(RegistrationContext& context, PairGroup* group, const ProgressRange& range,
                       const std::function<void(double)>& progress, ImageMatch* imageMatch, bool retryBatches,
                       bool thorough, bool removeBadPoints);
void optimizeGroup(RegistrationContext& context, PairGroup* group, const ProgressRange& range,
                   const std::function<void(double)>& progress, ImageMatch* imageMatch, bool removeBadPoints,
                   bool robust);
void registerImages(RegistrationContext& context, PairGroup* group, const ProgressRange& range,
                    const std::function<void(double)>& progress, ImageMatch* imageMatch, bool retryBatches,
                    bool thorough, bool removeBadPoints, bool lensSearch, bool onePass);

} // namespace vdr::KvRegistration
