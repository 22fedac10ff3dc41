#include "panorama/PanoramaMultiRow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "io/PanoramaOptions.h"
#include "io/Translate.h"
#include "matching/ControlPointModel.h"
#include "matching/DescriptorExtractor.h"
#include "matching/FeatureDetector.h"
#include "matching/GreyImage.h"
#include "matching/GuidedMatching.h"
#include "matching/KeypointSelection.h"
#include "matching/MatchingImgPair.h"
#include "matching/PyramidFeatureDetector.h"
#include "panorama/PanoramaState.h"
#include "panorama/RegistrationConfig.h"
#include "render/ImageOverlap.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

constexpr size_t kPanoramaAlignment = 64;

// Detectors report -1 (no fraction) every few items; only the thread that
// owns the progress window passes it on.
void detectorProgress(double fraction)
{
    if (ThreadPool::isControllingThread())
        uiProgressFraction(fraction);
}

// Sets a flag for the scope when it was clear, and clears it again then.
class BusyWhenClear {
public:
    explicit BusyWhenClear(bool& flag) : flag_(flag), set_(!flag) { flag_ = true; }
    ~BusyWhenClear()
    {
        if (set_)
            flag_ = false;
    }
    BusyWhenClear(const BusyWhenClear&) = delete;
    BusyWhenClear& operator=(const BusyWhenClear&) = delete;

private:
    bool& flag_;
    bool set_;
};

tpoint sizeOf(const InputImage& image)
{
    return image.image ? tpoint{image.image->width, image.image->height} : tpoint{};
}

// Focal length in pixels of the full-resolution image, by the lens kind of
// its distortion (0 without one).
double fullFocalPixels(const InputImage& image)
{
    if (!image.image)
        return 0.0;
    const int32_t lensKind = image.geometry.distortion ? image.geometry.distortion->lensKind : 0;
    return focalLengthPixels(*image.image, image.geometry.fieldOfView, lensKind);
}

// Which of `count` images stand in at least one of the pairs.
std::vector<bool> pairedImages(const ImagePairsList& pairs, size_t count)
{
    std::vector<bool> paired(count, false);
    for (const auto& pair : pairs.pairs)
        for (const int32_t index : {pair->index1, pair->index2})
            if (index >= 0 && size_t(index) < count)
                paired[size_t(index)] = true;
    return paired;
}

} // namespace

void* PanoramaMultiRow::operator new(size_t size)
{
    return ::operator new(size, std::align_val_t(kPanoramaAlignment));
}

void PanoramaMultiRow::operator delete(void* pointer)
{
    ::operator delete(pointer, std::align_val_t(kPanoramaAlignment));
}

PanoramaMultiRow::PanoramaMultiRow(std::wstring panoramaName, int32_t number, PanoramaState* panoramaState,
                                   PanoramaOptions* panoramaOptions, PanoramaMetadata* panoramaMetadata,
                                   PreviewCallback previewCallback)
    : PanoramaBase(std::move(panoramaName), number, panoramaState, panoramaOptions, panoramaMetadata),
      featureMatch(&panoramaOptions->registrationConfig), arrangement(selectedImages, images)
{
    imageMatch.images = &images;
    imageMatch.maxStackPairsPerImage = 4;
    imageMatch.maxPairsPerImage = 6;
    renderPipeline.images = &selectedImages;
    gridAlign.imageList = &images;
    gridAlign.arrangedList = &selectedImages;
    createPreviewBuffer(std::move(previewCallback));
    kind = kPanoramaMultiRow;
    options->registrationConfig.applyQualityPreset(options->detectionQuality);
}

PanoramaMultiRow::~PanoramaMultiRow()
{
    cancelLivePreview();
    selectedImages.clear();
    previewBuffer.reset();
    imageMatch.clearGroups();
    imageMatch.clearPairs();
}

bool PanoramaMultiRow::setDetectionQuality(int32_t level)
{
    options->detectionQuality = level;
    presetChanged = options->registrationConfig.applyQualityPreset(level);
    return presetChanged;
}

bool PanoramaMultiRow::loadImages(std::vector<std::wstring>& files, bool applyExif,
                                  const std::vector<RawLoadOptions>* rawOptions, int32_t, bool quiet)
{
    applyExifOrientation = applyExif;
    // The single-row work scale is left alone.
    const bool loaded = PanoramaBase::loadImages(files, applyExif, rawOptions, -1, quiet);
    int32_t bracketSets = 0;
    {
        std::lock_guard<std::mutex> lock(hdrProperties.mutex);
        images.detectBrackets(hdrProperties.bracketSetCount, hdrProperties.bracketSize);
        bracketSets = hdrProperties.bracketSetCount;
    }
    if (bracketSets > 0 && options->hdrMode == 0)
        chooseHdrMode(appSettings.hdr.hdrStrategy, quiet);
    return loaded;
}


void PanoramaMultiRow::reset()
{
    // Twice: a preview request queued while the first cancel waited is
    // dropped too.
    cancelLivePreview();
    cancelLivePreview();
    renderPipeline.prepared = false;
    PanoramaBase::reset();
    options->registrationConfig.applyQualityPreset(options->detectionQuality);
    selectedImages.clear();
    presetChanged = false;
    std::lock_guard<std::mutex> lock(hdrProperties.mutex);
    hdrProperties.bracketSetCount = 0;
    hdrProperties.bracketSize = 1;
    hdrProperties.stacks.clear();
}

bool PanoramaMultiRow::restorePairOverlap(int32_t) { return true; }
bool PanoramaMultiRow::isPanoramaAngleSet() { return false; }
bool PanoramaMultiRow::updateAngleRange(int32_t) { return true; }


int32_t PanoramaMultiRow::featureExtractionAndDescription()
{
    cancelLivePreview();
    BusyWhenClear busyScope(busy);
    uiProgressStatus(translatedText(QT_TRANSLATE_NOOP("QObject", "Bilder analysieren...")));
    uiProgressFraction(progressInfo.start / progressInfo.scale);

    const bool clearFirst = presetChanged;
    const _tprogress_info range = progressInfo;
    mainPool.loop(
        0, int32_t(images.size()),
        [&](int i) {
            InputImage* image = images[size_t(i)];
            if (clearFirst) {
                image->keypoints.clear();
                image->keypoints.valid = false;
                image->keypoints.meanGrey = -1;
            }
            if (image->keypoints.keypoints.empty()) {
                extractImageFeatures(image, true);
                image->keypoints.valid = true;
            }
        },
        LoopInterleaved,
        [range](double f) { uiProgressFraction((range.start + (range.end - range.start) * f) / range.scale); }, 0, 0,
        0);
    presetChanged = false;
    return 1;
}

double PanoramaMultiRow::detectionScaleOf(int32_t width, int32_t height) const
{
    // One scale for all views, set by the largest, would shrink every other
    // view by the same factor: a single large image, even one that belongs
    // to no panorama, took the others below the size their features can be
    // found and matched at.
    const _REGISTRATION_CONFIG& config = options->registrationConfig;
    const int32_t d = config.detectorKind != 0 ? config.pyramidDetectionSize : config.detectionSize;
    const int32_t side = std::max(width, height);
    return d > 0 && side > d ? double(d) / double(side) : 1.0;
}

int32_t PanoramaMultiRow::extractImageFeatures(InputImage* image, bool withCircle)
{
    if (!image->image)
        return 0;
    PanoImage& full = *image->image;
    const bool reloaded = !full.hasStorage();
    if (reloaded && !full.reload(full.sourceInfo.workFile, colorManagement.get())) {
        // A source that cannot be read again counts as a missing image.
        full.freeStorage();
        image->keypoints.clear();
        image->keypoints.valid = false;
        return 0;
    }
    std::unique_ptr<PanoImage> scaled;
    PanoImage* detection = &full;
    const double detectionScale = detectionScaleOf(full.width, full.height);
    if (detectionScale < 1.0) {
        const int32_t w = std::max(1, int32_t(full.width * detectionScale + 0.5));
        const int32_t h = std::max(1, int32_t(full.height * detectionScale + 0.5));
        scaled = full.createScaledCopy(w, h, nullptr, &colorManagement->cms, 0);
        detection = scaled.get();
    }
    image->keypoints.clear();
    image->keypoints.valid = false;
    // Each axis by its own ratio: the copy's sides are rounded to whole
    // pixels, so they differ slightly from the scale.
    const double scaleX = scaled ? double(detection->width) / double(full.width) : 1.0;
    const double scaleY = scaled ? double(detection->height) / double(full.height) : 1.0;
    if (options->registrationConfig.detectorKind == 1) {
        detectImageFeaturesPyramid(image->keypoints, *detection, scaleX, scaleY);
    } else {
        const trect rect{0, 0, detection->width, detection->height};
        detectImageFeatures(image->keypoints, *detection, scaleX, scaleY, rect,
                            withCircle ? &image->geometry : nullptr, image->mask.bits.get(),
                            image->keypoints.meanGrey);
    }
    image->keypoints.valid = true;
    scaled.reset();
    if (reloaded)
        full.freeStorage();
    return 1;
}

void PanoramaMultiRow::detectImageFeatures(KeypointList& keypoints, PanoImage& detectionImage, double scaleX,
                                           double scaleY, const trect& rect, const CameraGeometry* camera,
                                           const BitMask* mask, int32_t& meanGrey)
{
    const _REGISTRATION_CONFIG& config = options->registrationConfig;
    meanGrey = 127;
    std::unique_ptr<GreyImage> grey = detectionImage.createGrayImage(false, &colorManagement->cms, &meanGrey);
    FeatureDetector detector(grey.get(), FeatureDetectorSettings::fromConfig(config), &detectorProgress);
    detector.detect(keypoints, rect);
    filterKeypointsToImageCircle(keypoints, camera, detectionImage.width, detectionImage.height);
    markMaskedKeypoints(keypoints, mask, detectionImage.width, detectionImage.height,
                        options->maskControlPoints == 0);
    detector.selectKeypoints(keypoints, config);
    {
        DescriptorExtractor extractor(detector.pyramid.get());
        extractor.compute(keypoints, &detectorProgress);
    }
    // Into pixels of the full-resolution image. The scaled copy averages
    // the pixels each of its pixels covers, so copy pixel i is centred on
    // (i + 1/2) / scale - 1/2 there, not on i / scale.
    if (scaleX != 1.0 || scaleY != 1.0)
        for (Keypoint* k : keypoints.keypoints) {
            k->x = float((k->x + 0.5) / scaleX - 0.5);
            k->y = float((k->y + 0.5) / scaleY - 0.5);
        }
}

void PanoramaMultiRow::detectImageFeaturesPyramid(KeypointList& keypoints, PanoImage& detectionImage, double scaleX,
                                                  double scaleY)
{
    std::unique_ptr<GreyImage> grey = detectionImage.createGrayImage(true, &colorManagement->cms, nullptr);
    PyramidFeatureDetector detector;
    detector.maxFeatures = options->registrationConfig.maxFeatures;
    detector.scaleFactor = 1.33;
    detector.levelCount = 16;
    detector.patchSize = 31;
    detector.edgeThreshold = 27;
    detector.border = 25;
    detector.pointsPerTest = 2;
    detector.scoreKind = 0;
    detector.buildPyramid(*grey);
    std::vector<PyramidKeypoint> corners;
    detector.detect(corners);
    detector.describe(corners, keypoints, scaleX, scaleY);
    clearImageList(detector.levels);
    clearImageList(detector.thresholdMaps);
}

int32_t PanoramaMultiRow::matchFeatures()
{
    cancelLivePreview();
    BusyWhenClear busyScope(busy);
    uiProgressStatus(translatedText(QT_TRANSLATE_NOOP("QObject", "Bilder ausrichten...")));
    const _REGISTRATION_CONFIG& config = options->registrationConfig;
    const double middle = progressInfo.start + (progressInfo.end - progressInfo.start) / 2.0;
    const _tprogress_info first{progressInfo.start, middle, progressInfo.scale};
    const _tprogress_info second{middle, progressInfo.end, progressInfo.scale};
    KvMatching::markSkyKeypoints(featureMatch, images);
    featureMatch.findNeighbours(images, nullptr, 0, &first, &detectorProgress);
    const int32_t lensKind = options->mrBarrelMode;
    const bool wide = lensKind == 3 || lensKind == 4;
    imageMatch.matchImages(&gridAlign, &hdrProperties, config.maxPairControlPoints, wide, config, &second,
                           &detectorProgress);
    // The neighbour search is shared by all images: a view that matches none
    // still builds the search tree and fills candidate slots of the others'
    // keypoints, and so moves their control points. The search and the pairs
    // are made again without its keypoints, so that the others come out as
    // they would alone; a set whose views all match is searched once.
    const std::vector<bool> paired = pairedImages(imageMatch.pairs, images.size());
    std::vector<size_t> unpaired;
    for (size_t i = 0; i < images.size(); ++i)
        if (!paired[i] && !images[i]->keypoints.keypoints.empty())
            unpaired.push_back(i);
    if (!unpaired.empty() && !imageMatch.pairs.empty()) {
        std::vector<std::vector<Keypoint*>> aside(unpaired.size());
        for (size_t u = 0; u < unpaired.size(); ++u)
            aside[u].swap(images[unpaired[u]]->keypoints.keypoints);
        featureMatch.findNeighbours(images, nullptr, 0, nullptr, nullptr);
        imageMatch.matchImages(&gridAlign, &hdrProperties, config.maxPairControlPoints, wide, config, nullptr,
                               nullptr);
        for (size_t u = 0; u < unpaired.size(); ++u) {
            aside[u].swap(images[unpaired[u]]->keypoints.keypoints);
            // Their candidates point at the first search's partners.
            for (Keypoint* k : images[unpaired[u]]->keypoints.keypoints)
                for (KeypointCandidate& slot : k->candidates)
                    slot = KeypointCandidate{};
        }
    }
    state->stage = 3;
    if (!unpaired.empty())
        takeCameraFromMatchedImages();
    return 1;
}

ExifData* PanoramaMultiRow::cameraExif() const
{
    if (state->stage < 3 || imageMatch.pairs.empty())
        return images.cameraExif();
    const std::vector<bool> paired = pairedImages(imageMatch.pairs, images.size());
    InputImages matched;
    for (size_t i = 0; i < images.size(); ++i)
        if (paired[i])
            matched.append(images[i]);
    // The record belongs to the image, which the panorama's list still holds.
    return matched.cameraExif();
}

void PanoramaMultiRow::takeCameraFromMatchedImages()
{
    ExifData* camera = cameraExif();
    if (!metadata || camera == images.cameraExif())
        return;
    metadata->readCamera(camera);
    // A focal length the Exif gave is the matched views' camera's; without
    // one there the search starts as for views that carry none.
    if (options->layout.useExif == 0)
        return;
    if (!applyExifFocalLength(*options, *metadata, true)) {
        options->layout.useExif = 1;
        options->focalMode = options->layout.focalSearch = 0;
    }
}

void PanoramaMultiRow::GeometricRearrangeControlPoints(bool withProgress, ImagePairsList& pairs, uint8_t* results)
{
    for (size_t i = 0; i < pairs.size(); ++i) {
        const MatchingImgPair* pair = pairs[i];
        if (!pair)
            continue;
        const bool firstEmpty = pair->index1 >= 0 && size_t(pair->index1) < images.size() &&
                                images[size_t(pair->index1)]->keypoints.keypoints.empty();
        const bool secondEmpty = pair->index2 >= 0 && size_t(pair->index2) < images.size() &&
                                 images[size_t(pair->index2)]->keypoints.keypoints.empty();
        if (firstEmpty || secondEmpty) {
            featureExtractionAndDescription();
            break;
        }
    }
    ThreadPool::ProgressFn progress;
    if (withProgress)
        progress = [](double f) { uiProgressFraction(std::trunc(f * 100.0 + 0.5) / 100.0); };
    mainPool.loop(
        0, int32_t(pairs.size()),
        [&](int i) {
            MatchingImgPair* pair = pairs[size_t(i)];
            const bool done = pair && reestimatePair(*pair, nullptr, nullptr, {}, false, 0.018);
            if (results)
                results[i] = done ? 1 : 0;
        },
        LoopInterleaved, progress, 0, 0, 0);
}

bool PanoramaMultiRow::reestimatePair(MatchingImgPair& pair, const trect* rectA, const trect* rectB,
                                      const std::function<void(double)>& progress, bool useRansac,
                                      double radiusFactor)
{
    auto report = [&](double f) {
        if (progress)
            progress(f);
    };
    if (pair.index1 < 0 || pair.index2 < 0 || size_t(pair.index1) >= images.size() ||
        size_t(pair.index2) >= images.size())
        return false;
    const InputImage& a = *images[size_t(pair.index1)];
    const InputImage& b = *images[size_t(pair.index2)];
    if (!a.keypoints.valid || !b.keypoints.valid)
        featureExtractionAndDescription();
    report(0.0);
    const _REGISTRATION_CONFIG& config = options->registrationConfig;
    std::vector<ControlPoint> candidates;
    KvMatching::matchPairInOverlap(0, a, b, rectA, rectB, radiusFactor, candidates, config);
    if (candidates.empty())
        return false;
    std::unique_ptr<MatchingImgPair> fresh =
        MatchingImgPair::clone(sizeOf(a), sizeOf(b), fullFocalPixels(a), fullFocalPixels(b), candidates,
                               a.geometry.distortion.get(), b.geometry.distortion.get());
    std::vector<ControlPoint> merged = fresh->matches;
    for (const ControlPoint& old : pair.controlPoints) {
        bool coincides = false;
        for (const ControlPoint& m : fresh->matches)
            if ((m.x1 == old.x1 && m.y1 == old.y1) || (m.x2 == old.x2 && m.y2 == old.y2)) {
                coincides = true;
                break;
            }
        if (!coincides)
            merged.push_back(old);
    }
    fresh->matches = merged;
    report(0.5);
    if (useRansac) {
        fresh->ransacFilter(true, options->mrBarrelMode == 4, config, -1, _tpointd{-1.0, -1.0}, 0.0, false);
    } else {
        fresh->controlPoints = fresh->matches;
        fresh->overlapCount = int32_t(fresh->controlPoints.size());
    }
    fresh->referenceCount = int32_t(fresh->controlPoints.size());
    fresh->areaFilter(config.maxPairControlPoints);
    if (fresh->controlPoints.size() > 3) {
        pair.matches = std::move(merged);
        pair.controlPoints = fresh->controlPoints;
        pair.referenceCount = fresh->referenceCount;
        pair.overlapCount = fresh->overlapCount;
        pair.rmsError = -1.0;
    }
    return true;
}

void PanoramaMultiRow::matchImagePair(MatchingImgPair& pair, const std::function<void(double)>& progress)
{
    auto report = [&](double f) {
        if (progress)
            progress(f);
    };
    if (pair.index1 < 0 || pair.index2 < 0 || size_t(pair.index1) >= images.size() ||
        size_t(pair.index2) >= images.size())
        return;
    InputImages two;
    two.append(images[size_t(pair.index1)]);
    two.append(images[size_t(pair.index2)]);
    if (two[0]->keypoints.keypoints.empty() || two[1]->keypoints.keypoints.empty())
        featureExtractionAndDescription();
    const _REGISTRATION_CONFIG& config = options->registrationConfig;
    KvMatching::FeatureMatch search(&config);
    const trect rect1{0, 0, pair.size1.x, pair.size1.y};
    const trect rect2{0, 0, pair.size2.x, pair.size2.y};
    const std::vector<const trect*> rects{&rect1, &rect2};
    search.findNeighbours(two, &rects, 0, nullptr, nullptr);
    report(0.33);
    const int32_t links = KvMatching::countLinkedFeatures(two, 0, 1);
    auto focalOf = [](const InputImage& image) {
        return image.image ? image.geometry.focalLengthPixels(*image.image) : 0.0;
    };
    auto fresh = std::make_unique<MatchingImgPair>(two, 0, 1, pair.size1, pair.size2, focalOf(*two[0]),
                                                   focalOf(*two[1]), links, two[0]->geometry.distortion.get(),
                                                   two[1]->geometry.distortion.get(), false);
    fresh->ransacFilter(true, options->mrBarrelMode == 4, config, -1, _tpointd{-1.0, -1.0}, 0.0, false);
    fresh->referenceCount = int32_t(fresh->controlPoints.size());
    report(0.67);
    fresh->areaFilter(config.maxPairControlPoints);
    two.clear();
    if (fresh->controlPoints.size() > 3) {
        pair.matches = fresh->matches;
        pair.controlPoints = fresh->controlPoints;
        pair.overlapCount = fresh->overlapCount;
        pair.rmsError = -1.0;
    }
}

int32_t PanoramaMultiRow::addImageLinks(ImagePairsList& pairs, const std::function<void(double)>& progress,
                                        bool lensFlagsOnly)
{
    const KvMatching::PairGroup* group = imageMatch.largestGroup();
    if (!group || group->pairs.empty() || group->rmsError > 2.0 || images.empty())
        return 0;
    const int32_t imageCount = int32_t(images.size());

    // Candidates: overlapping selected images that are not a pair yet.
    std::vector<ImagePair> overlapping;
    findOverlappingPairs(selectedImages, overlapping);
    std::vector<std::pair<int32_t, int32_t>> candidates;
    for (const ImagePair& o : overlapping) {
        const int32_t a = images.indexOf(selectedImages[size_t(o.first)]);
        const int32_t b = images.indexOf(selectedImages[size_t(o.second)]);
        if (a < 0 || b < 0 || a == b)
            continue;
        bool known = false;
        for (size_t p = 0; p < pairs.size() && !known; ++p)
            known = pairs[p] && ((pairs[p]->index1 == a && pairs[p]->index2 == b) ||
                                 (pairs[p]->index1 == b && pairs[p]->index2 == a));
        if (known)
            continue;
        if (lensFlagsOnly && (images[size_t(a)]->optimizeFlags & optimizeLensSensorGroup) == 0 &&
            (images[size_t(b)]->optimizeFlags & optimizeLensSensorGroup) == 0)
            continue;
        candidates.emplace_back(a, b);
    }

    const int32_t stackLimit = imageMatch.maxStackPairsPerImage;
    const int32_t ordinaryLimit = imageMatch.maxPairsPerImage + 2;
    std::vector<int32_t> stackLinks(size_t(imageCount), 0), ordinaryLinks(size_t(imageCount), 0);
    auto gridPosition = [&](int32_t i) { return gridAlign.gridPosition(i, imageCount); };
    for (const MatchingImgPair* pair : group->pairs) {
        if (!pair || pair->index1 < 0 || pair->index2 < 0 || pair->index1 >= imageCount || pair->index2 >= imageCount)
            continue;
        const InputImage& a = *images[size_t(pair->index1)];
        const InputImage& b = *images[size_t(pair->index2)];
        bool stack = a.image && b.image && b.geometry.viewOverlap(*b.image, a.geometry, *a.image) >= 0.96;
        if (!stack && gridAlign.enabled) {
            const GridPosition pa = gridPosition(pair->index1), pb = gridPosition(pair->index2);
            stack = pa.row >= 0 && pb.row >= 0 && pa.row == pb.row && pa.column == pb.column;
        }
        std::vector<int32_t>& counter = stack ? stackLinks : ordinaryLinks;
        ++counter[size_t(pair->index1)];
        ++counter[size_t(pair->index2)];
    }

    std::vector<std::unique_ptr<MatchingImgPair>> kept;
    const size_t n = candidates.size();
    for (size_t c = 0; c < n; ++c) {
        const auto [a, b] = candidates[c];
        const InputImage& imageA = *images[size_t(a)];
        const InputImage& imageB = *images[size_t(b)];
        const bool stack = imageA.sameStackAs(imageB, &gridAlign, a, b);
        const bool allowed = stack ? stackLinks[size_t(a)] <= stackLimit && stackLinks[size_t(b)] <= stackLimit
                                   : ordinaryLinks[size_t(a)] < ordinaryLimit && ordinaryLinks[size_t(b)] < ordinaryLimit;
        if (allowed) {
            const bool wide = lensFlagsOnly && ((imageA.optimizeFlags & optimizeLensSensorGroup) != 0 ||
                                                (imageB.optimizeFlags & optimizeLensSensorGroup) != 0);
            const GridPosition pa = gridPosition(a), pb = gridPosition(b);
            const bool outside = pa.row < 0 || pb.row < 0;
            const bool neighbours = std::abs(pa.row - pb.row) <= 1 && std::abs(pa.column - pb.column) <= 1;
            const bool aroundCircle = gridAlign.columns == std::abs(pa.column - pb.column) + 1;
            if (!gridAlign.enabled || outside || neighbours || aroundCircle) {
                auto pair = std::make_unique<MatchingImgPair>();
                pair->index1 = a;
                pair->index2 = b;
                pair->size1 = sizeOf(imageA);
                pair->size2 = sizeOf(imageB);
                pair->focal1 = fullFocalPixels(imageA);
                pair->focal2 = fullFocalPixels(imageB);
                if (imageA.geometry.distortion && imageB.geometry.distortion) {
                    pair->distortion1 = std::make_unique<KvRegistration::ImageDistortion>(*imageA.geometry.distortion);
                    pair->distortion2 = std::make_unique<KvRegistration::ImageDistortion>(*imageB.geometry.distortion);
                }
                pair->tentative = 1;
                if (reestimatePair(*pair, nullptr, nullptr, {}, true, wide ? 0.04 : 0.018) &&
                    pair->controlPoints.size() >= 8)
                    kept.push_back(std::move(pair));
            }
        }
        if (progress)
            progress(double(c) / double(n));
    }

    std::stable_sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) {
        const double wx = x->referenceCount * (x->tentative ? 0.6 : 1.0);
        const double wy = y->referenceCount * (y->tentative ? 0.6 : 1.0);
        if (wx != wy)
            return wx > wy;
        return x->index1 < y->index1;
    });
    int32_t added = 0;
    for (std::unique_ptr<MatchingImgPair>& pair : kept) {
        const size_t a = size_t(pair->index1), b = size_t(pair->index2);
        std::vector<int32_t>& counter = pair->stackPair ? stackLinks : ordinaryLinks;
        const int32_t limit = pair->stackPair ? stackLimit : ordinaryLimit;
        if (counter[a] < limit && counter[b] < limit) {
            ++counter[a];
            ++counter[b];
            pairs.append(std::move(pair));
            ++added;
        }
    }
    return added;
}
std::unique_ptr<ControlPointModel> PanoramaMultiRow::controlPointModel()
{
    return std::make_unique<ControlPointModel>(&imageMatch, &images);
}

void PanoramaMultiRow::setProgressRange(double start, double end)
{
    progressInfo.start = start;
    progressInfo.end = end;
    progressInfo.scale = 1.0;
}


} // namespace vdr
