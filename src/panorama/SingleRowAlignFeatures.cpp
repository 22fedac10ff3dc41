// The feature-based focal-length estimate of the single-row aligner: feature
// matches between at most five images from the middle of the row fix the
// focal length, the lens and, when asked, the vignetting before the strips
// are warped.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "image/Geometry.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/Random.h"
#include "io/PanoramaOptions.h"
#include "matching/DescriptorExtractor.h"
#include "matching/FeatureDetector.h"
#include "matching/FeatureMatch.h"
#include "matching/GreyImage.h"
#include "matching/ImageMatch.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "panorama/RegistrationConfig.h"
#include "panorama/RowDirections.h"
#include "panorama/SingleRowAlign.h"
#include "panorama/StripRoll.h"
#include "registration/ImageDistortion.h"
#include "registration/PhotometricFit.h"
#include "render/ImageOverlap.h"
#include "threading/ThreadPool.h"

namespace vdr::singlerow {

double singleRowDetectionScale = 1.0;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The farthest apart two views of a row may lie in the row's order and
// still be matched: a view's neighbours, and the next but one where the
// overlaps are wider than half a frame.
constexpr int32_t kRowNeighbourReach = 2;

// A pair of views farther apart than neighbours joins the fit only where
// the fit of the neighbours leaves their frames this share of the field of
// view in common, and where its points lie where that fit puts them:
// within this many pixels (at the frame's focal length) or this many times
// the neighbours' residual, whichever is more. Look-alike stretches of a
// hedge 70 to 90 degrees apart, seen through views of 65 degrees, matched
// with residuals of 19 to 43 pixels and bent the whole ring's fit.
constexpr double kFarPairOverlap = 0.05;
constexpr double kFarPairAgreement = 3.0;
constexpr double kFarPairResidualFactor = 4.0;

// The residual (pixels) below which a fit is trusted, and the factor by
// which a pair's residual must stand above the median of the others' to
// be taken for a false match and left out of the fit done again.
constexpr double kTrustedResidual = 0.8;
constexpr double kStandsOut = 5.0;

// A view that gives fewer points than this is detected again with lower
// thresholds, at most this often (each time half the contrast).
constexpr int32_t kSoftViewKeypoints = 1000;
constexpr int kSoftViewPasses = 2;

// The largest step (of 1) between a sample's colour and its neighbours'
// on the vignetting fit's small copies that still counts as flat (as the
// multi-row exposure stage takes it).
constexpr double kFlatSampleStep = 10.0 / 255.0;

// The default response of the single-row photometric fit.
constexpr double kDefaultResponse[5] = {3.55, -0.6, 0.17, 0.1, -0.03};

// The full-size image when the input has one, else the work image.
const PanoImage* frameImage(const InputImage& image)
{
    return image.image ? image.image.get() : image.workImage.get();
}

KvRegistration::ExposureParams neutralExposure()
{
    KvRegistration::ExposureParams p;
    p.exposure = 1.0f;
    std::fill(std::begin(p.responseCoefficients), std::end(p.responseCoefficients), 0.0);
    p.vignettingEnabled = false;
    std::fill(std::begin(p.whiteBalance), std::end(p.whiteBalance), 1.0f);
    p.whiteBalanceEnabled = false;
    return p;
}

// Holds one reference of each image of a list while it lives.
struct SelectionHold {
    InputImages& list;
    explicit SelectionHold(InputImages& l) : list(l) {}
    ~SelectionHold() { list.clear(); }
};

} // namespace

void keepRowNeighbours(ImagePairsList& pairs, int32_t count, bool ring)
{
    std::erase_if(pairs.pairs, [&](const std::unique_ptr<MatchingImgPair>& pair) {
        return rowDistance(pair->index1, pair->index2, count, ring) > kRowNeighbourReach;
    });
}

int32_t rowDistance(int32_t a, int32_t b, int32_t count, bool ring)
{
    int32_t apart = std::abs(a - b);
    if (ring)
        apart = std::min(apart, count - apart);
    return apart;
}

bool farPairFits(const MatchingImgPair& pair, const InputImage& first, const InputImage& second,
                 double neighbourResidual)
{
    const PanoImage* frame1 = frameImage(first);
    const PanoImage* frame2 = frameImage(second);
    const double fov = first.geometry.fieldOfView * kPi / 180.0;
    if (!frame1 || !frame2 || pair.controlPoints.empty() || !(fov > 0.0 && fov < kPi))
        return false;
    // The angle between the two optical axes, as the neighbours' turns
    // placed them, against the field of view.
    const Vector3 a = directionOf(first, 0.0, 0.0), b = directionOf(second, 0.0, 0.0);
    const double apart = std::acos(std::clamp(dot(a, b), -1.0, 1.0));
    if (apart > fov * (1.0 - kFarPairOverlap))
        return false;
    const double focal = frame1->width / 2.0 / std::tan(fov / 2.0);
    std::vector<double> misses;
    misses.reserve(pair.controlPoints.size());
    for (const ControlPoint& cp : pair.controlPoints) {
        const Vector3 d1 = directionOf(first, cp.x1 - (frame1->width - 1) * 0.5, cp.y1 - (frame1->height - 1) * 0.5);
        const Vector3 d2 = directionOf(second, cp.x2 - (frame2->width - 1) * 0.5, cp.y2 - (frame2->height - 1) * 0.5);
        misses.push_back(std::acos(std::clamp(dot(d1, d2), -1.0, 1.0)) * focal);
    }
    std::nth_element(misses.begin(), misses.begin() + std::ptrdiff_t(misses.size() / 2), misses.end());
    const double median = misses[misses.size() / 2];
    return median <= std::max(kFarPairAgreement, kFarPairResidualFactor * neighbourResidual);
}

const MatchingImgPair* pairStandingOut(const std::vector<MatchingImgPair*>& pairs)
{
    if (pairs.size() < 3)
        return nullptr;
    const MatchingImgPair* worst = nullptr;
    for (const MatchingImgPair* p : pairs)
        if (!worst || p->rmsError > worst->rmsError)
            worst = p;
    std::vector<double> others;
    for (const MatchingImgPair* p : pairs)
        if (p != worst)
            others.push_back(p->rmsError);
    std::nth_element(others.begin(), others.begin() + std::ptrdiff_t(others.size() / 2), others.end());
    const double median = others[others.size() / 2];
    if (worst->rmsError < kTrustedResidual || worst->rmsError < kStandsOut * std::max(median, 0.05))
        return nullptr;
    return worst;
}

void narrowToFiveImages(int32_t& first, int32_t& last)
{
    if (last - first + 1 > 5) {
        first += (last - first - 4) / 2;
        last = first + 4;
    }
}

void foldOrientation(double& yaw, double& pitch, double& roll)
{
    double y = yaw * kPi / 180.0, p = pitch * kPi / 180.0, r = roll * kPi / 180.0;
    while (p < -kPi)
        p += 2 * kPi;
    while (p >= kPi)
        p -= 2 * kPi;
    if (p < -kPi / 2) {
        p = -kPi - p;
        y -= kPi;
        r += kPi;
    }
    if (p > kPi / 2) {
        p = kPi - p;
        y -= kPi;
        r += kPi;
    }
    while (y < 0)
        y += 2 * kPi;
    while (y >= 2 * kPi)
        y -= 2 * kPi;
    while (r < 0)
        r += 2 * kPi;
    while (r >= 2 * kPi)
        r -= 2 * kPi;
    yaw = y * 180.0 / kPi;
    pitch = p * 180.0 / kPi;
    roll = r * 180.0 / kPi;
}

int32_t SingleRowAlign::featureExtractionAndDescription(InputImages& images, int32_t maxSize)
{
    singleRowDetectionScale = 1.0;
    for (const InputImage* image : images) {
        const PanoImage* work = image->workImage.get();
        if (work && (work->width > maxSize || work->height > maxSize))
            singleRowDetectionScale =
                std::min(singleRowDetectionScale, double(maxSize) / double(std::max(work->width, work->height)));
    }
    const auto total = static_cast<int32_t>(images.size());
    mainPool.loop(
        0, total, [&](int i) { extractImageFeatures(images[size_t(i)]); }, LoopChunked,
        [](double f) { uiProgressFraction(0.25 * f); }, 0, 0, 0);
    return 1;
}

void SingleRowAlign::extractImageFeatures(InputImage* image)
{
    PanoImage* work = image->workImage.get();
    const PanoImage* frame = frameImage(*image);
    if (!work || !frame || frame->width <= 0)
        return;
    std::unique_ptr<PanoImage> reduced;
    PanoImage* detection = work;
    if (singleRowDetectionScale < 1.0) {
        reduced = work->createScaledCopy(static_cast<int32_t>(work->width * singleRowDetectionScale),
                                         static_cast<int32_t>(work->height * singleRowDetectionScale), nullptr,
                                         nullptr, 0);
        detection = reduced.get();
    }
    const double f = double(detection->width) / double(frame->width);
    KeypointList& keypoints = image->keypoints;
    keypoints.clear();
    keypoints.valid = false;
    keypoints.meanGrey = -1;
    const _REGISTRATION_CONFIG& config = defaultRegistrationConfig();
    {
        std::unique_ptr<GreyImage> grey = detection->createGrayImage(false, nullptr, nullptr);
        FeatureDetector detector(grey.get(), FeatureDetectorSettings::fromConfig(config), nullptr);
        const trect whole{0, 0, detection->width, detection->height};
        // A soft view of little contrast (fields in haze, a sky) holds few
        // points above the thresholds made for sharp photographs, and a ring
        // of such views matched too few to hold its fit: its responses are
        // looked at again with thresholds as much lower as its contrast is.
        for (int pass = 0; detector.detect(keypoints, whole) < kSoftViewKeypoints && pass < kSoftViewPasses;
             ++pass) {
            keypoints.clear();
            detector.responseThreshold *= 0.25;
            detector.settings.contrastThreshold *= 0.5;
        }
        detector.selectKeypoints(keypoints, config);
        DescriptorExtractor extractor(detector.pyramid.get());
        extractor.compute(keypoints, nullptr);
    }
    if (f < 1.0)
        for (Keypoint* k : keypoints.keypoints) {
            k->x = static_cast<float>(k->x / f);
            k->y = static_cast<float>(k->y / f);
        }
    keypoints.valid = true;
}

void SingleRowAlign::collectGroupImages(InputImages& selection, std::vector<InputImage*>& groupImages,
                                        const KvMatching::ImageMatch& imageMatch, bool resetGeometry)
{
    if (resetGeometry)
        for (InputImage* image : selection)
            image->geometry.reset();
    groupImages.clear();
    const KvMatching::PairGroup* group = imageMatch.largestGroup();
    if (!group) {
        if (!selection.empty())
            groupImages.push_back(selection[0]);
        return;
    }
    auto add = [&](int32_t index) {
        if (index < 0 || size_t(index) >= selection.size())
            return;
        InputImage* image = selection[size_t(index)];
        if (std::find(groupImages.begin(), groupImages.end(), image) == groupImages.end())
            groupImages.push_back(image);
    };
    for (const MatchingImgPair* pair : group->pairs) {
        add(pair->index1);
        add(pair->index2);
    }
}

KvRegistration::FocalPrior SingleRowAlign::focalPrior(PanoramaOptions& config, const InputImage& first,
                                                      int32_t lensModel, bool determineLens)
{
    LayoutGroup& layout = config.layout;
    applyFilmType(layout);
    const int32_t mode = layout.focalSearch;
    double start = mode != 0 ? config.focalLength : appSettings.stitch.singleRowFocalLength;
    double smallest = 8.0, largest = -1.0;
    if (mode == 1) {
        start = std::clamp(start, 10.0, 1000.0);
        const double r = layout.focalRange * start * 0.01;
        smallest = std::max(start - r, 10.0);
        largest = std::min(start + r, 1000.0);
    } else if (mode == 2) {
        if (start < 10.0)
            start = 10.0;
        else
            start = std::min(start, 1000.0);
        smallest = largest = start;
    }
    const PanoImage* frame = frameImage(first);
    const double w = frame ? frame->width : 0.0, h = frame ? frame->height : 0.0;
    const double film = std::sqrt(layout.filmWidth * layout.filmWidth + layout.filmHeight * layout.filmHeight);
    const double pixelsPerMm = film > 0.0 ? std::sqrt(w * w + h * h) / film : 1.0;
    KvRegistration::FocalPrior prior;
    prior.lensKind = lensModel;
    prior.focalLength = start > 0.0 ? start * pixelsPerMm : start;
    prior.lowerFocal = smallest > 0.0 ? smallest * pixelsPerMm : smallest;
    prior.upperFocal = largest > 0.0 ? largest * pixelsPerMm : largest;
    prior.pixelsPerMillimetre = pixelsPerMm;
    prior.fieldOfViewFree = true;
    prior.fitLens = determineLens;
    return prior;
}

void SingleRowAlign::fitFocalLength(InputImages& selection, std::vector<InputImage*>& groupImages,
                                    KvMatching::ImageMatch& imageMatch, PanoramaOptions& config, int32_t lensModel,
                                    bool determineLens)
{
    if (selection.empty())
        return;
    const KvRegistration::FocalPrior prior = focalPrior(config, *selection[0], lensModel, determineLens);
    imageMatch.updateGroups();
    KvMatching::PairGroup* group = imageMatch.largestGroup();
    {
        KvRegistration::RegistrationContext context(selection, {prior}, nullptr);
        if (group && !group->pairs.empty()) {
            KvRegistration::optimizeAlignment(context, group, KvRegistration::ProgressRange{70, 85, 100},
                                              [](double f) { uiProgressFraction(f); }, &imageMatch, false, false,
                                              false);
            collectGroupImages(selection, groupImages, imageMatch, false);
        }
    }
    if (!groupImages.empty()) {
        const PanoImage* frame = frameImage(*selection[0]);
        const double w0 = frame ? frame->width : 0.0;
        const double fov = groupImages[0]->geometry.fieldOfView * kPi / 180.0;
        config.layout.layoutFocalLength = (w0 / 2.0) / std::tan(fov / 2.0) / prior.pixelsPerMillimetre;
    }
    for (InputImage* image : selection)
        foldOrientation(image->geometry.yaw, image->geometry.pitch, image->geometry.roll);
}

KvRegistration::ExposureParams SingleRowAlign::estimateVignetting(std::vector<InputImage*>& groupImages,
                                                                  const PanoramaOptions& config,
                                                                  bool keepVignetting)
{
    const _REGISTRATION_CONFIG& rc = config.registrationConfig;
    std::vector<ImagePair> pairs;
    findOverlappingPairs(groupImages, pairs);
    int32_t m = 10000000;
    for (const InputImage* image : groupImages)
        if (image->workImage)
            m = std::min({m, image->workImage->width, image->workImage->height});
    const double s = double(rc.exposureWorkSize) / m;

    // The overlap sampler reads the third image of each input: the reduced
    // copies take its place for the fit.
    std::vector<std::unique_ptr<PanoImage>> saved(groupImages.size());
    size_t replaced = 0;
    bool copiesMade = true;
    int32_t reference = 0;
    double nearest = 255.0;
    for (size_t i = 0; i < groupImages.size(); ++i) {
        InputImage* image = groupImages[i];
        PanoImage* work = image->workImage.get();
        std::unique_ptr<PanoImage> copy;
        if (work) {
            try {
                copy = work->createResampledRgba8(static_cast<int32_t>(work->width * s + 0.5),
                                                  static_cast<int32_t>(work->height * s + 0.5));
            } catch (const std::bad_alloc&) {
                copy.reset();
            }
        }
        if (!copy) {
            copiesMade = false;
            break;
        }
        saved[i] = std::move(image->thumbnail);
        image->thumbnail = std::move(copy);
        ++replaced;
        ImageHistogram& h = image->thumbnail->histogram;
        h.image = image->thumbnail.get();
        const CameraGeometry& g = image->geometry;
        h.recompute(g.circleCentreX, g.circleCentreY, g.circleDiameter);
        const double distance = std::abs(h.grey.mean - 128.0);
        if (distance < nearest) {
            nearest = distance;
            reference = int32_t(i);
        }
    }

    KvRegistration::ExposureParams result = neutralExposure();
    const auto n = static_cast<int32_t>(groupImages.size());
    if (copiesMade) {
        crtSrand(static_cast<uint32_t>(pairs.size()));
        const int32_t perPair = std::max(rc.exposureSamplesPerPair, 0);
        std::vector<std::vector<OverlapSample>> perPairSamples(pairs.size());
        std::vector<OverlapPairRequest> requests;
        for (size_t p = 0; p < pairs.size(); ++p) {
            perPairSamples[p].resize(size_t(perPair));
            requests.push_back({groupImages[size_t(pairs[p].second)], groupImages[size_t(pairs[p].first)],
                                perPairSamples[p].data(), perPair});
            requests.back().flatStep = kFlatSampleStep;
        }
        collectOverlapSamples(requests, rc.exposureSamplerParameter);
        for (size_t p = 0; p < pairs.size(); ++p) {
            std::vector<OverlapSample>& samples = perPairSamples[p];
            samples.resize(size_t(std::max(requests[p].count, 0)));
            for (OverlapSample& sample : samples) {
                sample.imageA = pairs[p].first;
                sample.imageB = pairs[p].second;
            }
        }
        int32_t step = 1;
        int64_t total = 0;
        for (; ; step *= 2) {
            total = 0;
            for (const auto& samples : perPairSamples)
                total += (int64_t(samples.size()) + step - 1) / step;
            if (total <= rc.maxExposureSamples || step == 4)
                break;
        }
        if (total > n + 7) {
            std::vector<OverlapSample> all;
            all.reserve(size_t(total));
            for (const auto& samples : perPairSamples)
                for (size_t k = 0; k < samples.size(); k += size_t(step))
                    all.push_back(samples[k]);
            std::vector<KvRegistration::ExposureParams> records(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i) {
                KvRegistration::ExposureParams& r = records[size_t(i)];
                r.exposure = 1.0f;
                r.metadataExposureValue = -1000.0;
                std::copy(std::begin(kDefaultResponse), std::end(kDefaultResponse), r.responseCoefficients);
                if (const auto* e = groupImages[size_t(i)]->geometry.correction()) {
                    std::copy(std::begin(e->vignetting), std::end(e->vignetting), r.vignetting);
                    r.vignettingEnabled = e->vignettingEnabled;
                } else {
                    std::fill(std::begin(r.vignetting), std::end(r.vignetting), 0.0f);
                    r.vignettingEnabled = false;
                }
                std::fill(std::begin(r.whiteBalance), std::end(r.whiteBalance), 1.0f);
                r.whiteBalanceEnabled = false;
                r.fixed = i == reference;
            }
            const KvRegistration::LMProgressRange range{85, 98, 100};
            KvRegistration::optimizePhotometric(all.data(), int32_t(all.size()), records.data(), n, n > 2,
                                                keepVignetting, true, false, false, &range,
                                                [](double f) { uiProgressFraction(f); });
            result = records[0];
            result.exposure = 1.0f;
            for (int32_t i = 0; i < n; ++i) {
                KvRegistration::ExposureParams own = records[size_t(i)];
                own.exposure = 1.0f;
                groupImages[size_t(i)]->geometry.setExposure(own);
            }
        }
    }
    for (size_t i = 0; i < replaced; ++i)
        groupImages[i]->thumbnail = std::move(saved[i]);
    return result;
}

bool SingleRowAlign::fitFeatures(InputImages& images, int32_t first, int32_t last, bool ring, bool determineLens,
                                 bool keepVignetting)
{
    PanoramaOptions& o = *config;
    InputImages selection;
    SelectionHold hold(selection);
    for (int32_t i = std::max(first, 0); i <= last && size_t(i) < images.size(); ++i)
        selection.append(images[size_t(i)]);

    uiProgressStatus(L"Brennweite abschätzen...");
    _REGISTRATION_CONFIG& shared = defaultRegistrationConfig();
    const _REGISTRATION_CONFIG savedConfig = shared;
    shared.setDefaults();
    KvMatching::ImageMatch imageMatch;
    imageMatch.images = &selection;
    imageMatch.maxStackPairsPerImage = 4;
    imageMatch.maxPairsPerImage = 6;

    featureExtractionAndDescription(selection, shared.detectionSize);
    KvMatching::FeatureMatch featureMatch(&shared);
    const _tprogress_info neighbours{25, 50, 100};
    featureMatch.findNeighbours(selection, nullptr, 0, &neighbours, [](double f) { uiProgressFraction(f); });
    const _tprogress_info matching{50, 70, 100};
    imageMatch.matchImages(nullptr, nullptr, shared.maxPairControlPoints, false, shared, &matching,
                           [](double f) { uiProgressFraction(f); });
    const auto count = int32_t(selection.size());
    keepRowNeighbours(imageMatch.pairs, count, ring);
    // A pair refused by a fit before this one (of the ring, when this fit
    // holds its middle views) is no truer here.
    const auto refused = [&](const MatchingImgPair& pair) {
        const InputImage* a = selection[size_t(pair.index1)];
        const InputImage* b = selection[size_t(pair.index2)];
        return std::find_if(refusedPairs.begin(), refusedPairs.end(), [&](const auto& r) {
                   return (r.first == a && r.second == b) || (r.first == b && r.second == a);
               }) != refusedPairs.end();
    };
    const auto refuse = [&](const MatchingImgPair& pair) {
        if (!refused(pair))
            refusedPairs.emplace_back(selection[size_t(pair.index1)], selection[size_t(pair.index2)]);
    };
    std::erase_if(imageMatch.pairs.pairs, [&](const std::unique_ptr<MatchingImgPair>& pair) {
        return pair->index1 < 0 || pair->index2 < 0 || pair->index1 >= count || pair->index2 >= count ||
               refused(*pair);
    });
    // The neighbours are fitted first: a pair of views farther apart joins
    // only where the neighbours' fit leaves the two an overlap that its
    // points agree with.
    std::vector<std::unique_ptr<MatchingImgPair>> farPairs;
    for (auto& pair : imageMatch.pairs.pairs)
        if (rowDistance(pair->index1, pair->index2, count, ring) > 1)
            farPairs.push_back(std::move(pair));
    std::erase(imageMatch.pairs.pairs, nullptr);
    std::vector<InputImage*> groupImages;
    const int32_t lensModel = (o.srBarrelMode == 1 || o.srBarrelMode == 128) ? 1 : (o.srBarrelMode == 2 ? 2 : 0);
    // The groups borrow the pairs dropped: each fit builds them anew from
    // the pairs that remain.
    const auto fit = [&] {
        imageMatch.updateGroups();
        collectGroupImages(selection, groupImages, imageMatch, true);
        fitFocalLength(selection, groupImages, imageMatch, o, lensModel, determineLens);
    };
    fit();
    const auto groupHoldsAll = [&] {
        return imageMatch.largestGroup() != nullptr && groupImages.size() == selection.size();
    };
    if (!farPairs.empty()) {
        bool joined = false;
        const KvMatching::PairGroup* neighbours = imageMatch.largestGroup();
        const bool placed = groupHoldsAll();
        for (auto& pair : farPairs) {
            if (placed && farPairFits(*pair, *selection[size_t(pair->index1)], *selection[size_t(pair->index2)],
                                      neighbours->rmsError)) {
                imageMatch.pairs.append(std::move(pair));
                joined = true;
            } else if (placed) {
                refuse(*pair);
            }
        }
        farPairs.clear();
        if (joined)
            fit();
    }
    // A pair whose residual stands far above the others' is a false match
    // that the fit could not place: it leaves, and the rest is fitted again.
    for (int32_t dropped = 0; dropped < std::max(count / 3, 1); ++dropped) {
        const KvMatching::PairGroup* g = imageMatch.largestGroup();
        if (!g || g->rmsError < kTrustedResidual || !groupHoldsAll())
            break;
        const MatchingImgPair* worst = pairStandingOut(g->pairs);
        if (!worst)
            break;
        refuse(*worst);
        imageMatch.pairs.remove(worst);
        fit();
    }

    const KvMatching::PairGroup* group = imageMatch.largestGroup();
    const double rms = group ? group->rmsError : 10000.0;
    bool allMatched = groupImages.size() == selection.size() && group != nullptr;
    if (rms < kTrustedResidual && allMatched && o.srFalloffMode == 1) {
        uiProgressStatus(L"Vignettierung abschätzen...");
        const KvRegistration::ExposureParams params = estimateVignetting(groupImages, o, keepVignetting);
        for (InputImage* image : images)
            image->geometry.setExposure(params);
    } else {
        if (rms >= kTrustedResidual)
            allMatched = false;
        for (InputImage* image : images) {
            if (!image->geometry.exposure)
                image->geometry.exposure = std::make_unique<KvRegistration::ExposureCorrection>();
            image->geometry.exposure->reset();
        }
    }
    shared = savedConfig;
    imageMatch.clearGroups();
    imageMatch.clearPairs();
    if (!allMatched) {
        // The cameras of an estimate that is not trusted are no fit of the
        // row: those the matches left out of the group keep the reset
        // orientation, and a row's tilt read from them beside the fitted
        // ones is anything (a bracketed row 5 degrees down was read 20
        // degrees down). They all return to the reset orientation, which
        // tells no direction.
        for (InputImage* image : selection)
            image->geometry.yaw = image->geometry.pitch = image->geometry.roll = 0.0;
        return false;
    }
    assignStripRolls(images, size_t(std::max(first, 0)), size_t(std::max(last, 0)), o.layout.fullCircle != 0);
    InputImage* source = selection[0];
    for (InputImage* image : images) {
        if (image == source)
            continue;
        image->geometry.distortion.reset();
        if (source->geometry.distortion)
            image->copyDistortionFrom(source);
    }
    return true;
}

bool SingleRowAlign::estimateFocalLength(InputImages& images, int32_t first, int32_t last, bool determineLens,
                                         bool keepVignetting, InternalCMS& cms)
{
    if (skipOverlapSearch)
        return true;
    refusedPairs.clear();
    PanoramaOptions& o = *config;
    const int32_t mode = o.layout.focalSearch;
    if ((mode == 2 || (mode == 1 && o.layout.focalRange == 0)) && o.srFalloffMode != 1) {
        o.layout.layoutFocalLength = o.focalLength;
        return true;
    }
    bool sameSize = true;
    if (!images.empty() && images[0]->workImage) {
        const PanoImage& a = *images[0]->workImage;
        for (const InputImage* image : images)
            if (!image->workImage || image->workImage->width != a.width || image->workImage->height != a.height)
                sameSize = false;
    }
    // A full circle fits its lens on every view of the ring (the closing
    // copy of the first image aside): the pair of the last view with the
    // first closes the loop, which pins the focal length and the lens
    // distortion that five neighbouring views leave loose (a barrel lens
    // measured 37 % long on five views, so that the row could not be
    // closed). A ring whose fit cannot be trusted is fitted on its five
    // middle views, as a partial row is: their matches measure the lens far
    // better than the overlap comparison's fallback, which measured a soft
    // ring's lens 35 % long. The fallback keeps those five.
    int32_t middleFirst = first, middleLast = last;
    narrowToFiveImages(middleFirst, middleLast);
    const bool ring = o.layout.fullCircle != 0 && last - first + 1 >= 5;
    if (sameSize && ring && fitFeatures(images, first, last - 1, true, determineLens, keepVignetting))
        return true;
    if (sameSize && fitFeatures(images, middleFirst, middleLast, false, determineLens, keepVignetting))
        return true;
    for (InputImage* image : images)
        image->geometry.distortion.reset();
    return OldSingleRowAlign::estimateFocalLength(images, middleFirst, middleLast, determineLens, keepVignetting,
                                                  cms);
}

} // namespace vdr::singlerow
