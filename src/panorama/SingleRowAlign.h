#pragma once

// The aligners of single-row panoramas: they find the overlaps of
// neighbouring images and warp each image into its strip. The panorama base
// runs one on a single replaced image to warp it like the others.
//
// They read and write the panorama's single-row settings through the
// options: focal length, film size, horizon, focal search, barrel and
// falloff settings (see the accessors in SingleRowAlign.cpp).

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "registration/BundleAdjustment.h"
#include "registration/ExposureCorrection.h"

namespace vdr {

class InputImage;
class InputImages;
class InternalCMS;
class ImagePairsList;
class MatchingImgPair;
class PanoImage;
class PanoramaOptions;

namespace KvRegistration {
class ImageDistortion;
} // namespace KvRegistration
namespace KvMatching {
class ImageMatch;
} // namespace KvMatching

namespace singlerow {

class GlobalAlign {
public:
    using ProgressFunction = std::function<void(double)>;

    GlobalAlign() = default;
    GlobalAlign(const GlobalAlign&) = delete;
    GlobalAlign& operator=(const GlobalAlign&) = delete;
    virtual ~GlobalAlign() = default;

    // Aligns the images (warpSingle: only warp each image, no overlap
    // search); 1 on success, 0 on failure or cancel.
    virtual int32_t align(InputImages& images, bool warpSingle, bool determineLens, bool keepVignetting,
                          InternalCMS& cms) = 0;
    // Stores the settings of the next align; returns skipOverlapSearch.
    virtual bool setup(bool estimateFocal, PanoramaOptions* config, bool legacy, bool skipOverlapSearch) = 0;

    // Warps the image in place into its strip with the standard model at
    // `focal` mm; strength is a fraction (1.0 = 100 %). With trackOutline the
    // strip's valid outline is stored in the image. The unnamed flag is not
    // read. Rows run in parallel on the main pool.
    static bool focal_correction(PanoImage* image, PanoramaOptions* config, double focal, double k,
                                 const KvRegistration::ImageDistortion* distortion, double shape, double strength,
                                 const KvRegistration::ExposureCorrection* exposure, InternalCMS& cms, bool,
                                 bool trackOutline, bool report, ProgressFunction progress);
    // The same with the legacy model, without distortion and exposure
    // correction, row by row on the calling thread.
    static bool legacy_focal_correction(PanoImage* image, PanoramaOptions* config, double focal, double k,
                                        double shape, double strength, bool trackOutline, bool report,
                                        ProgressFunction progress);
};

// The pixel-based aligner with its own focal-length search.
class OldSingleRowAlign : public GlobalAlign {
public:
    int32_t align(InputImages& images, bool warpSingle, bool determineLens, bool keepVignetting,
                  InternalCMS& cms) override;
    bool setup(bool estimateFocal, PanoramaOptions* config, bool legacy, bool skipOverlapSearch) override;
    // Chooses a well-overlapping pair from the middle of first..last and
    // searches the focal length on it; false on failure or cancel.
    virtual bool estimateFocalLength(InputImages& images, int32_t first, int32_t last, bool determineLens,
                                     bool keepVignetting, InternalCMS& cms);

    // The focal search on the pair (index, index + 1): 1 done, 0 no pair,
    // no overlap or cancelled.
    int32_t searchFocalLength(InputImages& images, int32_t index, InternalCMS& cms);
    // The score of one focal length on the reduced relief copies (-1 when the
    // overlap is too small); moves the search window to the best position.
    double evaluateFocalLength(const PanoImage* left, const PanoImage* right, InternalCMS& cms, double focal,
                               int32_t& windowStartIo, int32_t& windowEndIo, int32_t& windowShiftIo,
                               int32_t& dx, int32_t& dy, bool spread);

    // State of the focal-length search.
    int32_t bestDx = 0;
    int32_t bestDy = 0;
    int32_t bestWindowStart = 0;
    int32_t bestWindowEnd = 0;
    int32_t bestShift = 0;
    double focalMin = 10.0;
    double focalMax = 280.0;
    double bestScore = 1e10;
    double bestFocal = -1.0;
    double refineLow = 0.0;
    double refineHigh = 0.0;
    double currentFocal = 0.0;
    double phaseStart = 0.0;
    double phaseEnd = 0.0;
    int32_t phase = 0;
    int32_t windowStart = 0;
    int32_t windowEnd = 0;
    int32_t windowShift = 0;

    // The pairs of views (either order) that a feature fit of this
    // alignment refused as false matches: no later fit of the alignment,
    // nor the focal search by overlap comparison, takes them.
    std::vector<std::pair<const InputImage*, const InputImage*>> refusedPairs;

    PanoramaOptions* config = nullptr; // not owned
    bool estimateFocal = false;
    bool legacy = false;
    bool skipOverlapSearch = false;
    // Runs after the focal estimate and before the warps, when there was an
    // estimate: what the strip model takes from the fitted cameras (a tilted
    // row's horizon) is set here, so that one alignment measures and uses
    // it. False ends the alignment with 0.
    std::function<bool()> lensEstimated;
};

// The factor by which work images are reduced for the feature detection of
// the single-row focal estimate; 1 means none. Estimates must not run
// concurrently.
extern double singleRowDetectionScale;

// The same alignment with a feature-based focal-length estimate: the focal
// length, the lens and (when asked) the vignetting come from feature matches
// between at most five images from the middle of the row. Where the feature
// route cannot be trusted it hands over to the overlap comparison.
class SingleRowAlign : public OldSingleRowAlign {
public:
    int32_t align(InputImages& images, bool warpSingle, bool determineLens, bool keepVignetting,
                  InternalCMS& cms) override;
    bool estimateFocalLength(InputImages& images, int32_t first, int32_t last, bool determineLens,
                             bool keepVignetting, InternalCMS& cms) override;

    // The feature fit of the images first..last (a ring: the closing pair
    // of last and first included): the focal length, the lens copied to
    // every image and, when asked, the vignetting. False when the fit cannot
    // be trusted (not every image in one group, or a residual of 0.8 pixels
    // or more); the fitted images then return to the reset orientation.
    bool fitFeatures(InputImages& images, int32_t first, int32_t last, bool ring, bool determineLens,
                     bool keepVignetting);
    // Keypoints and descriptors for every image, detected on copies whose
    // longer side is at most maxSize; returns 1.
    static int32_t featureExtractionAndDescription(InputImages& images, int32_t maxSize);
    static void extractImageFeatures(InputImage* image);
    // The images of the matched group with the most pairs, in pair order
    // (only the first selected image when nothing matched).
    static void collectGroupImages(InputImages& selection, std::vector<InputImage*>& groupImages,
                                   const KvMatching::ImageMatch& imageMatch, bool resetGeometry);
    // The film size from the film type and the focal prior of the fit, in
    // pixels of the first selected image's full size.
    static KvRegistration::FocalPrior focalPrior(PanoramaOptions& config, const InputImage& first, int32_t lensModel,
                                                 bool determineLens);
    static void fitFocalLength(InputImages& selection, std::vector<InputImage*>& groupImages,
                               KvMatching::ImageMatch& imageMatch, PanoramaOptions& config, int32_t lensModel,
                               bool determineLens);
    // The photometric fit over the group's overlaps; the neutral record
    // when there are too few samples.
    static KvRegistration::ExposureParams estimateVignetting(std::vector<InputImage*>& groupImages,
                                                             const PanoramaOptions& config, bool keepVignetting);
};

// Drops the matched pairs of views that lie more than two places apart in
// the row's order (on a ring, counted either way round): a row's views
// overlap only their neighbours, and a match between far views is a
// likeness of the scene (a repeated or mirrored stretch of a soft
// landscape) that bends the whole fit.
void keepRowNeighbours(ImagePairsList& pairs, int32_t count, bool ring);
// How many places apart two views lie in the row's order (on a ring,
// counted either way round).
int32_t rowDistance(int32_t a, int32_t b, int32_t count, bool ring);
// Whether a matched pair of views farther apart than neighbours can join
// a fit of the neighbours that placed both cameras: the angle between
// their optical axes leaves their frames an overlap, and the median of its
// points' misses under the fitted cameras (pixels at the first frame's
// focal length) is within a few pixels, or a few times the neighbours'
// residual where that is larger.
bool farPairFits(const MatchingImgPair& pair, const InputImage& first, const InputImage& second,
                 double neighbourResidual);
// The pair of a fit whose residual stands far above the others' (a false
// match the fit could not place, which bends the others round it), or
// null: one above the trusted residual and five times the median of the
// others'; none among fewer than three pairs.
const MatchingImgPair* pairStandingOut(const std::vector<MatchingImgPair*>& pairs);
// The images first..last narrowed to five from the middle.
void narrowToFiveImages(int32_t& first, int32_t& last);
// Pitch into [-90, 90] degrees, turning yaw and roll by 180 where it folds;
// yaw and roll into [0, 360).
void foldOrientation(double& yaw, double& pitch, double& roll);

// The reduction of two images for their comparison: halving steps until
// the shorter side of the reduced images is below 2 x minSize.
int32_t reductionStep(const PanoImage& a, const PanoImage& b, int32_t minSize);

// Finds the overlap of `right` with `left` by comparing reduced relief
// copies and refining at full scale; stores overlapWidth, offsetY and
// overlapFound on right. 1, or 0 when the reduced copies cannot be made.
int32_t findPairOverlap(PanoImage* left, PanoImage* right, bool report);

// The same search with the overlap held to narrowest..widest columns (at
// full scale, to the reduction's step): where the pair's placement is known
// within that range from elsewhere. 0 also for an empty range.
int32_t findPairOverlapWithin(PanoImage* left, PanoImage* right, int32_t narrowest, int32_t widest);

// The disagreement of the two images when right's column 0 lies on left's
// column x0 and right's row 0 on left's row dy; lower is better. With
// withSpread the channels' spreads of the differences are added; the number
// of compared pixels goes to count when given.
double overlapScore(const PanoImage* left, const PanoImage* right, int32_t x0, int32_t dy, bool withSpread,
                    int32_t* count);

} // namespace singlerow
} // namespace vdr
