// The staged alignment of the multi-row panorama, the registration step
// with its focal-length prior, and the arrangement of the oriented images.

#include <algorithm>
#include <array>
#include <cmath>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "io/PanoramaOptions.h"
#include "io/Translate.h"
#include "matching/MatchingImgPair.h"
#include "panorama/FieldOfView.h"
#include "panorama/ImageCircle.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/RegistrationConfig.h"
#include "registration/ExposureCorrection.h"
#include "registration/GridLayout.h"
#include "registration/ImageDistortion.h"
#include "registration/MetadataAlignment.h"
#include "render/ViewGeometry.h"

namespace vdr {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr double kMinimumFocal = 3.7;
constexpr double kMaximumFocal = 2500.0;
constexpr uint32_t kOrientationBits = optimizeYaw | optimizePitch | optimizeRoll;

bool isFisheyeKind(int32_t lensKind)
{
    return lensKind == 3 || lensKind == 4;
}

void showStatus(const char* text)
{
    uiProgressStatus(translatedText(text));
}

// Restores a flag when the scope ends.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = saved_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

} // namespace

bool goodAlignmentFit(const KvMatching::PairGroup* group, bool inclusive)
{
    if (!group || group->pairs.empty())
        return false;
    return inclusive ? group->rmsError <= 1.5 : group->rmsError < 1.5;
}

int32_t PanoramaMultiRow::alignImages(bool retryBatches, bool removeBadPoints, bool rearrange, bool keepOrientations,
                                      bool noHdrQuestion, bool skipFollowUp, bool suspendStrictOverlaps)
{
    cancelLivePreview();
    if (images.empty())
        return 0;
    busy = true;
    const int32_t savedStrictOverlaps = gridAlign.strictOverlaps;
    if (suspendStrictOverlaps)
        gridAlign.strictOverlaps = 0;

    if (state->stage < 2) {
        backupWorkImages();
        if (options->mrBarrelMode == 4)
            detectImageCircles(images);
        else if (options->mrBarrelMode == 3)
            defaultImageCircles(images);
    }

    setProgressRange(0.0, 0.25);
    if (state->stage < 3 || presetChanged)
        featureExtractionAndDescription();

    setProgressRange(0.25, 0.7);
    if (state->stage < 3)
        matchFeatures();

    bool registered = false;
    if (state->stage <= 4) {
        setProgressRange(0.7, 0.85);
        showStatus(QT_TRANSLATE_NOOP("QObject", "Bilder ausrichten..."));
        imageMatch.updateGroups();
        resetOrientations(!keepOrientations);
        registerImages(retryBatches, removeBadPoints, keepOrientations);
        bool stacksFound = false;
        {
            std::lock_guard<std::mutex> lock(hdrProperties.mutex);
            stacksFound = images.buildStacks(selectedImages, &gridAlign, hdrProperties.bracketSetCount,
                                             hdrProperties.bracketSize, true);
        }
        if (!skipFollowUp && (rearrange || !keepOrientations)) {
            const bool goodFit = goodAlignmentFit(imageMatch.largestGroup(), true);
            bool linkingSkipped =
                (!stacksFound && !isFisheyeKind(options->mrBarrelMode)) || imageMatch.pairs.empty();
            if (!linkingSkipped)
                linkingSkipped = addImageLinks(imageMatch.pairs, [](double) { uiProgressFraction(-1.0); }, false) == 0;
            if (!linkingSkipped) {
                imageMatch.updateGroups();
                resetOrientations(false);
                registerImages(retryBatches, removeBadPoints, keepOrientations);
            }
            if (rearrange && goodFit) {
                GeometricRearrangeControlPoints(false, imageMatch.pairs, nullptr);
                registerImages(false, removeBadPoints, true);
            } else {
                refineAlignment(false);
            }
        }
        placeStacksAsOnePosition();
        runArrangement();
        markAligned();
        registered = true;
    }

    setProgressRange(0.85, 1.0);
    if (state->stage < 10)
        matchExposure(options->mrFalloffMode == 1, options->autoWhiteBalance != 0);

    state->stacksChecked = false;
    if (updateExposureStacks(noHdrQuestion) && registered)
        runArrangement();
    resetSingleStackGeometry();

    busy = false;
    int32_t width = 0, height = 0;
    canvasSize(width, height);
    uiRefreshThumbnails();
    if (suspendStrictOverlaps)
        gridAlign.strictOverlaps = savedStrictOverlaps != 0 ? 1 : 0;
    return 0;
}

int32_t PanoramaMultiRow::optimizeAlignment(int32_t type)
{
    if (type == 2) {
        state->stage = 2;
        options->layout.focalSearch = options->focalMode;
        alignImages(true, true, true, false, false, false, false);
        return 1;
    }
    cancelLivePreview();
    BusyScope busyScope(busy);
    if (state->stage < 5) {
        setProgressRange(0.0, 0.66);
        showStatus(QT_TRANSLATE_NOOP("QObject", "Ausrichtung optimieren..."));
        if (type == 0) {
            state->stacksChecked = false;
            refineAlignment(false);
        } else if (type == 1) {
            state->stacksChecked = false;
            if (addImageLinks(imageMatch.pairs, [](double f) { uiProgressFraction(f); }, true) > 0) {
                imageMatch.updateGroups();
                resetOrientations(false);
            }
            refineAlignment(true);
            imageMatch.updateGroups();
            const bool goodFit = goodAlignmentFit(imageMatch.largestGroup(), false);
            if (!imageMatch.pairs.empty()) {
                std::vector<uint8_t> results(imageMatch.pairs.size(), 0);
                if (goodFit)
                    GeometricRearrangeControlPoints(true, imageMatch.pairs, results.data());
                for (size_t i = 0; i < imageMatch.pairs.size(); ++i)
                    if (results[i] == 0 && imageMatch.pairs[i])
                        matchImagePair(*imageMatch.pairs[i], [](double f) { uiProgressFraction(f); });
            }
            refineAlignment(true);
        }
        placeStacksAsOnePosition();
        if (!selectedImages.empty())
            arrangement.relativeToFirstImage(selectedImages[0]);
        runArrangement();
        markAligned();
    }
    setProgressRange(0.66, 1.0);
    if (state->stage < 10)
        matchExposure(options->mrFalloffMode == 1, options->autoWhiteBalance != 0);
    updateExposureStacks(false);
    resetSingleStackGeometry();
    int32_t width = 0, height = 0;
    canvasSize(width, height);
    uiRefreshThumbnails();
    return 1;
}

bool PanoramaMultiRow::updateExposureStacks(bool noHdrQuestion)
{
    if (state->stacksChecked)
        return options->hdrMode != 0 && hdrProperties.bracketSetCount > 0;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(hdrProperties.mutex);
        found = images.stackLists(selectedImages, &gridAlign, hdrProperties.bracketSetCount, hdrProperties.stacks,
                                  hdrProperties.bracketSize);
    }
    state->stacksChecked = true;
    int32_t hdrKind = state->hdrKind;
    if (hdrKind == 3)
        hdrKind = appSettings.hdr.hdrStrategy;
    chooseHdrMode(hdrKind, noHdrQuestion);
    if (options->hdrMode == 3) {
        std::lock_guard<std::mutex> lock(hdrProperties.mutex);
        auto noMerging = [&] {
            hdrProperties.bracketSize = 3;
            hdrProperties.bracketSetCount = 0;
            hdrProperties.stacks.clear();
        };
        // The mode is read again under the lock: the panels may have chosen
        // another one meanwhile.
        if (options->hdrMode == 3) {
            noMerging();
        } else {
            images.stackLists(selectedImages, &gridAlign, hdrProperties.bracketSetCount, hdrProperties.stacks,
                              hdrProperties.bracketSize);
            if (options->hdrMode == 1 && (hdrProperties.bracketSetCount == 0 || hdrProperties.bracketSize <= 1)) {
                options->hdrMode = 3;
                noMerging();
            }
        }
    }
    return found;
}

void PanoramaMultiRow::chooseHdrMode(int32_t hdrKind, bool noQuestion)
{
    int32_t multiple = 0;
    {
        std::lock_guard<std::mutex> lock(hdrProperties.mutex);
        if (hdrProperties.stacks.empty())
            return;
        for (const std::vector<int32_t>& stack : hdrProperties.stacks)
            multiple += stack.size() > 1 ? 1 : 0;
        if (multiple * 4 < int32_t(hdrProperties.stacks.size()))
            return;
    }
    if (options->hdrMode != 0)
        return;
    int32_t mode = 0;
    if (hdrKind >= 0 && hdrKind <= 2) {
        mode = hdrKind;
    } else if (noQuestion) {
        mode = 1;
    } else {
        const bool visible = uiProgressVisible();
        uiSetProgressVisible(false);
        mode = uiAskHdrMode();
        uiSetProgressVisible(visible);
    }
    options->hdrMode = mode;
    state->hdrKind = mode == 0 ? 0 : (mode == 2 || mode == 6) ? 2 : 1;
    if (mode != 0)
        renderPipeline.prepared = false;
}

namespace {

using Rotation = std::array<double, 9>;

Rotation rotationOf(const CameraGeometry& g)
{
    const double cy = std::cos(g.yaw * kDegree), sy = std::sin(g.yaw * kDegree);
    const double cp = std::cos(g.pitch * kDegree), sp = std::sin(g.pitch * kDegree);
    const double cr = std::cos(g.roll * kDegree), sr = std::sin(g.roll * kDegree);
    return {cr * cy + sr * sp * sy, -sr * cy + cr * sp * sy, sy * cp, sr * cp, cr * cp, -sp,
            -cr * sy + sr * sp * cy, sr * sy + cr * sp * cy, cy * cp};
}

// The angle (radians) of the rotation between two orientations.
double angleBetween(const Rotation& a, const Rotation& b)
{
    double trace = 0.0;
    for (int i = 0; i < 9; ++i)
        trace += a[size_t(i)] * b[size_t(i)];
    return std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0));
}

} // namespace

void PanoramaMultiRow::placeStacksAsOnePosition()
{
    int32_t stackCount = 0, largest = 1;
    {
        // The preview reads the stack numbers under this lock.
        std::lock_guard<std::mutex> lock(hdrProperties.mutex);
        if (!images.buildStacks(selectedImages, &gridAlign, stackCount, largest, true))
            return;
    }
    std::vector<std::vector<InputImage*>> stacks(static_cast<size_t>(stackCount));
    for (InputImage* image : selectedImages)
        if (image->stackIndex >= 0 && image->stackIndex < stackCount)
            stacks[size_t(image->stackIndex)].push_back(image);
    for (const std::vector<InputImage*>& stack : stacks) {
        if (stack.size() < 2)
            continue;
        std::vector<Rotation> rotations;
        for (const InputImage* image : stack)
            rotations.push_back(rotationOf(image->geometry));
        // The frame nearest to all others holds the position; the others
        // join it when none is half a pixel or more away from it.
        size_t centre = 0;
        double best = 1e300;
        for (size_t i = 0; i < stack.size(); ++i) {
            double sum = 0.0;
            for (size_t j = 0; j < stack.size(); ++j)
                sum += angleBetween(rotations[i], rotations[j]);
            if (sum < best) {
                best = sum;
                centre = i;
            }
        }
        const InputImage* held = stack[centre];
        if (!held->image)
            continue;
        const double halfPixel = 0.5 / held->geometry.focalLengthPixels(*held->image);
        bool noise = true;
        for (const Rotation& r : rotations)
            noise = noise && angleBetween(r, rotations[centre]) < halfPixel;
        if (!noise)
            continue;
        for (InputImage* image : stack) {
            image->geometry.yaw = held->geometry.yaw;
            image->geometry.pitch = held->geometry.pitch;
            image->geometry.roll = held->geometry.roll;
        }
    }
}

void PanoramaMultiRow::resetSingleStackGeometry()
{
    {
        std::lock_guard<std::mutex> lock(hdrProperties.mutex);
        if (hdrProperties.bracketSetCount != 1 || options->hdrMode == 0 || selectedImages.size() < 2 ||
            hdrProperties.bracketSize != int32_t(selectedImages.size()))
            return;
    }
    options->layout.layoutFocalLength = options->focalLength;
    for (InputImage* image : selectedImages) {
        CameraGeometry& geometry = image->geometry;
        const int32_t w = image->image ? image->image->width : 1;
        const int32_t h = image->image ? image->image->height : 1;
        if (geometry.distortion) {
            KvRegistration::ImageDistortion& d = *geometry.distortion;
            d.reset();
            d.buildInverseTable(w, h);
            d.updateValidRadius(w, h);
        }
        if (KvRegistration::ExposureCorrection* correction = geometry.correction()) {
            correction->vignetting[0] = correction->vignetting[1] = correction->vignetting[2] = 0.0f;
            correction->updateLUTs();
        }
        geometry.fieldOfView = fieldOfViewFromFocal(options->focalLength, options->layout.filmWidth,
                                                    options->layout.filmHeight, w, h, options->mrBarrelMode);
    }
}

// ---------------------------------------------------------------------------
// Registration and arrangement

int32_t PanoramaMultiRow::registerImages(bool retryBatches, bool removeBadPoints, bool keepOrientations)
{
    state->stacksChecked = false;
    imageMatch.updateGroups();
    std::vector<KvRegistration::FocalPrior> priors;
    const double pixelsPerMm = buildFocalPrior(priors, false);
    if ((!keepOrientations && !gridAlign.enabled) || (state->flags & PanoramaState::kReferenceLock) == 0)
        markReferenceImage();
    KvMatching::PairGroup* group = imageMatch.largestGroup();
    if (group && !group->pairs.empty()) {
        KvRegistration::RegistrationContext context(images, priors, &gridAlign);
        const KvRegistration::ProgressRange range{progressInfo.start, progressInfo.end, progressInfo.scale};
        const bool thorough = options->detectionQuality > 1 || keepOrientations;
        // The fits run on this thread: their per-slot scratch is the main
        // pool's and this thread's (slot 0), never a stream-pool worker's.
        KvRegistration::registerImages(context, group, range, [](double f) { uiProgressFraction(f); }, &imageMatch,
                                       retryBatches && defaultRegistrationConfig().retryBatches != 0, thorough,
                                       removeBadPoints, true, keepOrientations);
        imageMatch.updateGroups();
        resetOrientations(false);
        alignByMetadataOrGrid();
    }
    setFocalLengthFromReference(pixelsPerMm);
    normalizeOrientations();
    state->stage = 5;
    return 1;
}

void PanoramaMultiRow::refineAlignment(bool removeBadPoints)
{
    imageMatch.updateGroups();
    std::vector<KvRegistration::FocalPrior> priors;
    const double pixelsPerMm = buildFocalPrior(priors, true);
    if ((state->flags & PanoramaState::kReferenceLock) == 0)
        markReferenceImage();
    KvMatching::PairGroup* group = imageMatch.largestGroup();
    if (group && !group->pairs.empty()) {
        KvRegistration::RegistrationContext context(images, priors, &gridAlign);
        const KvRegistration::ProgressRange range{progressInfo.start, progressInfo.end, progressInfo.scale};
        KvRegistration::optimizeGroup(context, group, range, [](double f) { uiProgressFraction(f); }, &imageMatch,
                                      removeBadPoints, true);
        imageMatch.updateGroups();
        resetOrientations(false);
        alignByMetadataOrGrid();
    }
    setFocalLengthFromReference(pixelsPerMm);
    normalizeOrientations();
    state->stage = 5;
}

void PanoramaMultiRow::setFocalLengthFromReference(double pixelsPerMm)
{
    // The prior's pixels per millimetre are the reference view's, and so is
    // the focal length they turn into millimetres.
    const InputImage* reference = referenceImage();
    if (reference && reference->image && pixelsPerMm > 0.0)
        options->layout.layoutFocalLength = reference->geometry.focalLengthPixels(*reference->image) / pixelsPerMm;
}

double PanoramaMultiRow::buildFocalPrior(std::vector<KvRegistration::FocalPrior>& priors, bool useCurrentFocal)
{
    LayoutGroup& layout = options->layout;
    applyFilmType(layout);

    // Modes other than range (1) and fixed (2) are never stored; they count
    // as automatic.
    const int32_t mode = layout.focalSearch;
    double f = mode == 1 || mode == 2 ? options->focalLength : (images.size() >= 100 ? 80.0 : 40.0);
    double lower = kMinimumFocal;
    double upper = -1.0;
    if (useCurrentFocal) {
        f = layout.layoutFocalLength;
    } else if (mode == 1) {
        const double clamped = f < kMinimumFocal ? kMinimumFocal : std::min(f, kMaximumFocal);
        const double half = layout.focalRange * clamped / 100.0;
        f = clamped;
        lower = std::max(clamped - half, kMinimumFocal);
        upper = std::min(clamped + half, kMaximumFocal);
    } else if (mode == 2) {
        f = f >= kMinimumFocal ? std::min(f, kMaximumFocal) : kMinimumFocal;
        lower = upper = f;
    }

    // The sensor is the reference view's: the first image of the list may
    // belong to no panorama at all, and its size would then set the focal
    // length every matched view starts from.
    double pixelsPerMm = 1.0;
    const InputImage* reference = referenceImage();
    if (reference && reference->image) {
        const double w = reference->image->width, h = reference->image->height;
        const double sensor = std::sqrt(layout.filmWidth * layout.filmWidth + layout.filmHeight * layout.filmHeight);
        if (sensor > 0.0)
            pixelsPerMm = std::sqrt(w * w + h * h) / sensor;
    }
    KvRegistration::FocalPrior prior;
    prior.lensKind = options->mrBarrelMode;
    prior.focalLength = f > 0.0 ? f * pixelsPerMm : f;
    prior.lowerFocal = lower > 0.0 ? lower * pixelsPerMm : -1.0;
    prior.upperFocal = upper > 0.0 ? upper * pixelsPerMm : -1.0;
    prior.pixelsPerMillimetre = pixelsPerMm;
    prior.fieldOfViewFree = options->fixedLensGeometry == 0;
    // The distortion's centre keeps its value. With the coefficients and the
    // field of view free, a centre shift and a common tilt of a row of views
    // nearly undo each other: the fit slides along that valley with the
    // noise in the points and tilts a whole ring by up to several degrees,
    // while the shift it may take (a fiftieth of half the shorter side)
    // hardly changes the points it fits.
    prior.fitCentreShift = false;
    priors.push_back(prior);
    return pixelsPerMm;
}

void PanoramaMultiRow::resetOrientations(bool resetGeometry)
{
    const bool fixedFieldOfView = options->fixedLensGeometry != 0;
    if (resetGeometry)
        for (InputImage* image : images) {
            CameraGeometry& g = image->geometry;
            g.yaw = g.pitch = g.roll = 0.0;
            if (!fixedFieldOfView)
                g.fieldOfView = 45.0;
            g.tiltY = g.tiltX = g.spareValue1 = g.shiftX = g.shiftY = g.logScale = 0.0;
            if (g.distortion && !fixedFieldOfView) {
                KvRegistration::ImageDistortion& d = *g.distortion;
                d.a = d.b = d.c = d.d = 0.0;
                d.shiftX = d.shiftY = d.shiftXWide = d.shiftYWide = 0.0;
                d.reserved1 = d.reserved2 = 0.0;
                const int32_t w = image->image ? image->image->width : 1;
                const int32_t h = image->image ? image->image->height : 1;
                if (d.oldModel)
                    d.fitFromOldModel(d.lensKind, w, h);
                else
                    d.buildInverseTable(w, h);
                d.updateValidRadius(w, h);
            }
        }

    selectedImages.clear();
    const KvMatching::PairGroup* longest = nullptr;
    for (const std::unique_ptr<KvMatching::PairGroup>& group : imageMatch.groups)
        if (group && (!longest || group->pairs.size() > longest->pairs.size()))
            longest = group.get();
    if (!longest) {
        if (!images.empty())
            selectedImages.append(images[0]);
        return;
    }
    for (const MatchingImgPair* pair : longest->pairs) {
        if (!pair)
            continue;
        for (int32_t index : {pair->index1, pair->index2})
            if (index >= 0 && size_t(index) < images.size() && selectedImages.indexOf(images[size_t(index)]) < 0)
                selectedImages.append(images[size_t(index)]);
    }
}

InputImage* PanoramaMultiRow::referenceImage() const
{
    for (InputImage* image : images)
        if (selectedImages.indexOf(image) >= 0)
            return image;
    return images.empty() ? nullptr : images[0];
}

void PanoramaMultiRow::markReferenceImage()
{
    const InputImage* reference = referenceImage();
    if (reference && selectedImages.indexOf(reference) < 0)
        reference = nullptr;
    for (InputImage* image : images) {
        if (image == reference)
            image->optimizeFlags &= ~kOrientationBits;
        else
            image->optimizeFlags |= kOrientationBits;
    }
}

void PanoramaMultiRow::alignByMetadataOrGrid()
{
    if (gridAlign.useOrientationMetadata() && hasOrientationMetadata(gridAlign, images)) {
        normalizeOrientations();
        KvRegistration::MinimizeMetadataAlign::align(gridAlign, images, selectedImages);
        normalizeOrientations();
        arrangement.arrange(referenceHasExifOrientation(), gridAlign, options->cylindricalOutput, true,
                            hdrProperties.bracketSetCount, colorManagement.get());
        markReferenceImage();
        return;
    }
    if (!gridAlign.enabled)
        return;
    const int32_t gridSlots = gridAlign.rows * gridAlign.columns * gridAlign.imagesPerCellInUse();
    const KvMatching::PairGroup* group = imageMatch.largestGroup();
    auto inGrid = [&](int32_t i) { return i >= gridAlign.firstImage && i - gridAlign.firstImage < gridSlots; };
    auto linked = [&](int32_t i) {
        if (!group)
            return false;
        for (const MatchingImgPair* pair : group->pairs)
            if (pair && (pair->index1 == i || pair->index2 == i))
                return true;
        return false;
    };
    for (int32_t i = std::max(gridAlign.firstImage, 0); i < int32_t(images.size()); ++i) {
        if (!inGrid(i) || !linked(i))
            continue;
        normalizeOrientations();
        arrangement.arrange(referenceHasExifOrientation(), gridAlign, options->cylindricalOutput, true,
                            hdrProperties.bracketSetCount, colorManagement.get());
        markReferenceImage();
        for (int32_t k = 0; k < int32_t(images.size()); ++k)
            if (inGrid(k) && selectedImages.indexOf(images[size_t(k)]) < 0)
                selectedImages.append(images[size_t(k)]);
        alignByGrid(gridAlign, images, group, images[size_t(i)]);
        return;
    }
}

bool PanoramaMultiRow::placeByGrid()
{
    if (images.empty())
        return false;
    double f = state->stage < 3 ? options->focalLength : options->layout.layoutFocalLength;
    if (f <= 0.0)
        f = 40.0;
    const size_t first = size_t(std::clamp(gridAlign.firstImage, 0, int32_t(images.size()) - 1));
    const PanoImage* work = images[first]->workImage ? images[first]->workImage.get() : images[first]->image.get();
    const int32_t w = work ? work->width : 1;
    const int32_t h = work ? work->height : 1;
    const LayoutGroup& layout = options->layout;
    const double hfov = fieldOfViewFromFocal(f, layout.filmWidth, layout.filmHeight, w, h, options->mrBarrelMode);
    const double vfov =
        verticalFieldOfViewFromFocal(f, layout.filmWidth, layout.filmHeight, w, h, options->mrBarrelMode);
    gridAlign.placeImages(images, &selectedImages, hfov, vfov, true);
    return true;
}

void PanoramaMultiRow::updateBounds(int32_t)
{
    PanoramaBounds bounds;
    arrangement.panoramaBounds(bounds, options->cylindricalOutput, colorManagement.get(), true);
    panoramaRange.extent[0] = bounds.yawMin;
    panoramaRange.extent[1] = bounds.yawMax;
    panoramaRange.extent[2] = bounds.pitchMin;
    panoramaRange.extent[3] = bounds.pitchMax;
}

void PanoramaMultiRow::normalizeOrientations()
{
    for (InputImage* image : images) {
        CameraGeometry& g = image->geometry;
        if (g.kind == imageKindPlanar)
            continue;
        double yaw = g.yaw * kDegree, pitch = g.pitch * kDegree, roll = g.roll * kDegree;
        normalizeAnglesRad(yaw, pitch, roll);
        g.yaw = yaw / kDegree;
        g.pitch = pitch / kDegree;
        g.roll = roll / kDegree;
    }
}

bool PanoramaMultiRow::referenceHasExifOrientation() const
{
    if (!applyExifOrientation || selectedImages.empty() || !selectedImages[0]->metadata.exif)
        return false;
    int32_t orientation = 0;
    return selectedImages[0]->metadata.exif->orientation(orientation);
}

void PanoramaMultiRow::runArrangement()
{
    arrangement.arrange(referenceHasExifOrientation(), gridAlign, options->cylindricalOutput,
                        options->fixedOrientation != 0, hdrProperties.bracketSetCount, colorManagement.get());
}

void PanoramaMultiRow::markAligned()
{
    state->renderStale = 1;
    state->renderedExtentValid = 0;
    state->realignPending = 0;
    renderPipeline.prepared = false;
}

} // namespace vdr
