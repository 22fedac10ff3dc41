// The single-row stitch: from loaded images through the alignment, the
// pairs' overlaps, their detail alignment and blend to matched exposures
// (stage 10), each step run only when the stage still needs it.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/SingleRowAlign.h"
#include "registration/ExposureCorrection.h"
#include "registration/SingleRowExposure.h"
#include "threading/ThreadPool.h"

namespace vdr::singlerow {

namespace {

// Guards the shared success flag of the per-pair loops.
std::mutex pipelineSection;

void clearFlag(std::atomic<bool>& flag)
{
    std::lock_guard<std::mutex> lock(pipelineSection);
    flag.store(false);
}

PanoImage* workImageOf(InputImage* image)
{
    return image ? image->workImage.get() : nullptr;
}

} // namespace

bool PanoramaSingleRow::failStitch()
{
    uiClearCancel();
    reset();
    return false;
}

std::wstring PanoramaSingleRow::alignedBackupPrefix() const
{
    char number[128];
    std::snprintf(number, sizeof number, "%llx_%d_%d_%llx", static_cast<unsigned long long>(uiProcessId()),
                  state->documentNumber, ThreadPool::currentWorkerSlot(),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
    return uiTempFolder() + L"pan" + std::wstring(number, number + std::char_traits<char>::length(number)) + L"_wp_";
}

bool PanoramaSingleRow::appendClosingImage()
{
    InputImage* first = images[0];
    std::unique_ptr<InputImage> copy;
    if (importedPanorama) {
        if (!first->workImage)
            return false;
        // The copy's files are its own to make: it never names image 0's.
        copy = std::make_unique<InputImage>();
        copy->workImage = std::make_unique<PanoImage>(*first->workImage);
        copy->workImage->sourceInfo.source = first->workImage->sourceInfo.source;
        copy->geometry = first->geometry;
        copy->mask = first->mask;
    } else {
        PanoImage* full = first->image.get();
        if (!full)
            return false;
        std::unique_ptr<PanoImage> image;
        if (!full->hasStorage()) {
            image = std::make_unique<PanoImage>(std::max(full->width, 1), std::max(full->height, 1), full->pixelType);
            image->sourceInfo.source = full->sourceInfo.source;
            // Read through image 0's record without taking it over.
            if (!image->reload(full->sourceInfo.workFile, colorManagement.get()))
                return false;
        } else {
            image = std::make_unique<PanoImage>(*full, full->pixelType, colorManagement->cms);
            image->sourceInfo.source = full->sourceInfo.source;
        }
        copy = std::make_unique<InputImage>(std::move(image));
        copy->metadata = first->metadata;
        copy->geometry = first->geometry;
        if (!prepareWorkImage(copy.get(), false, false))
            return false;
        copy->history.assign(first->history);
        if (copy->workImage)
            copy->history.applyToImage(copy->workImage.get(), nullptr, 1.0);
        copy->mask = first->mask;
    }
    images.append(copy.release());
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    state->modified = 1;
    state->needsRender = true;
    return true;
}

bool PanoramaSingleRow::convertWorkImages()
{
    const uint32_t type = sixteenBit ? kPixelRgba16 : kPixelRgba8;
    const int32_t bytes = sixteenBit ? 8 : 4;
    for (InputImage* image : images) {
        PanoImage* work = workImageOf(image);
        if (!work || work->bytesPerPixel == bytes)
            continue;
        auto converted = std::make_unique<PanoImage>(*work, type, colorManagement->cms);
        // The records move with the pixels: the old image must not delete
        // the files the new one names.
        converted->sourceInfo = work->sourceInfo;
        work->sourceInfo.workFile = defaultLinkedFileRef();
        work->sourceInfo.singleRowFile = defaultLinkedFileRef();
        image->workImage = std::move(converted);
    }
    return true;
}

bool PanoramaSingleRow::runAlignment(bool fromProject, const std::function<bool()>& lensEstimated)
{
    for (InputImage* image : images)
        if (PanoImage* work = workImageOf(image))
            image->mask.applyToImage(*work);
    const bool document = kind == kPanoramaPlanar;
    bool aligned = true;
    if (importedPanorama) {
        for (InputImage* image : images)
            if (PanoImage* work = workImageOf(image)) {
                const double W = work->width, H = work->height;
                const double corners[4][2] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
                std::copy(&corners[0][0], &corners[0][0] + 8, &work->outline[0][0]);
                std::copy(&corners[0][0], &corners[0][0] + 8, &work->savedOutline[0][0]);
            }
    } else {
        std::unique_ptr<OldSingleRowAlign> aligner;
        if (state->classicAlignment)
            aligner = std::make_unique<OldSingleRowAlign>();
        else
            aligner = std::make_unique<SingleRowAlign>();
        aligner->setup(state->stage < 3 && !document, options, state->classicAlignment, fromProject);
        aligner->lensEstimated = lensEstimated;
        state->stage = 3;
        for (InputImage* image : images)
            if (!image->geometry.correction())
                image->geometry.exposure = std::make_unique<KvRegistration::ExposureCorrection>();
        aligned = aligner->align(images, false, !options->fixedLensGeometry, options->fixedVignetting != 0,
                                 colorManagement->cms) != 0;
        aligner.reset();
        state->modified = 1;
        state->needsRender = true;
    }
    if (aligned) {
        if (importedPanorama && images.size() == 1) {
            if (PanoImage* work = workImageOf(images[0]))
                work->sourceInfo.singleRowFile = work->sourceInfo.workFile;
        } else {
            // A failed write only costs the roll-backs their reload.
            backupAll(alignedBackupPrefix(), true);
        }
    }
    state->stage = 5;
    return aligned;
}

bool PanoramaSingleRow::matchExposures()
{
    state->stage = 10;
    for (InputImage* image : images) {
        if (PanoImage* work = workImageOf(image))
            work->useImageGain = false;
        if (!image->geometry.correction())
            image->geometry.exposure = std::make_unique<KvRegistration::ExposureCorrection>();
        image->geometry.correction()->exposure = 1.0f;
        image->geometry.correction()->updateLUTs();
    }
    options->layout.levelBlack = 0;
    options->layout.levelWhite = 255;
    options->layout.layoutValueC = 1.0;
    if (images.size() < 2)
        return true;
    ExposureSettings settings = exposureSettingsOf(*options);
    std::vector<OverlapHistogramPair> overlaps(pairs.size());
    std::vector<const OverlapHistogramPair*> overlapList;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (!pairs[i]) {
            overlapList.push_back(nullptr);
            continue;
        }
        overlaps[i].left = pairs[i]->leftStripHistogram;
        overlaps[i].right = pairs[i]->rightStripHistogram;
        overlaps[i].sharedPixels = pairs[i]->stripSharedPixels;
        overlapList.push_back(&overlaps[i]);
    }
    matchNeighbourExposures(settings, images, overlapList);
    if (uiIsCancelled())
        return false;
    std::vector<AutoLevelsImage> levels;
    for (InputImage* image : images) {
        AutoLevelsImage entry;
        PanoImage* work = workImageOf(image);
        if (work && work->hasStorage()) {
            ImageHistogram histogram(work);
            histogram.recompute(-1.0, 0.0, 0.0, work->exposureTableValid ? work->exposureTable : nullptr);
            entry.hasData = true;
            entry.correction = image->geometry.correction();
            std::copy(std::begin(histogram.grey.counts), std::end(histogram.grey.counts), entry.intensity.begin());
            entry.pixelCount = histogram.pixelCount;
        }
        levels.push_back(entry);
    }
    if (autoLevels(settings, levels))
        storeExposureSettings(settings, *options);
    return !uiIsCancelled();
}

bool PanoramaSingleRow::stitchToAlignment(bool fullCircle, bool fromProject, bool userAction,
                                          const std::function<bool()>& lensEstimated)
{
    const bool document = kind == kPanoramaPlanar;
    options->documentArrangement = document ? 1 : 0;
    if (userAction && state->stage < 5)
        state->classicAlignment = false;
    applyFilmType(options->layout);
    if (state->stage == 0)
        return false;
    state->modified = 1;
    if (state->stage < 2)
        options->layout.fullCircle = fullCircle ? 1 : 0;

    if (fullCircle && images.size() >= 2 && state->stage < 2 && !fromProject)
        if (!appendClosingImage())
            return failStitch();
    convertWorkImages();
    if (state->stage < 2)
        backupWorkImages();
    if (uiIsCancelled())
        return failStitch();
    if (state->stage < 5)
        if (!runAlignment(fromProject, lensEstimated))
            return failStitch();
    if (uiIsCancelled())
        return failStitch();
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    uiRefreshDocument();
    uiUpdateMainWindow();
    return true;
}

bool PanoramaSingleRow::stitch(bool fullCircle, bool fromProject, const std::vector<const char*>* storedOffsets,
                               const std::vector<const char*>* storedBlendSettings, bool userAction)
{
    if (!stitchToAlignment(fullCircle, fromProject, userAction))
        return false;

    if (state->stage < 6) {
        if (!alignAndBlendPairs(storedOffsets, storedBlendSettings))
            return false; // alignAndBlendPairs has reset the panorama
    } else {
        if (uiIsCancelled())
            return failStitch();
        if (state->stage < 7)
            buildPairs();
        if (uiIsCancelled())
            return failStitch();
        if (state->stage < 8 && !AlignDetailsAll(storedOffsets, storedBlendSettings))
            return failStitch();
        if (uiIsCancelled())
            return failStitch();
        if (state->stage < 9 && !WarpNBlendAll(false))
            return failStitch();
    }
    if (uiIsCancelled())
        return failStitch();
    if (state->stage < 10 && !matchExposures())
        return failStitch();
    updateAllExposureLUTs();
    if (uiIsCancelled())
        return failStitch();
    updateAngleRange(0);
    uiRefreshThumbnails();
    return true;
}

bool PanoramaSingleRow::refreshPairs()
{
    const int32_t last = int32_t(images.size()) - 1;
    if (pairs.empty()) {
        for (int32_t i = 0; i < last; ++i) {
            if (uiIsCancelled())
                return false;
            pairs.push_back(std::make_unique<PairDetails>(workImageOf(images[size_t(i)]),
                                                          workImageOf(images[size_t(i) + 1]),
                                                          options->multiBandBlending, i, last));
        }
        return true;
    }
    for (size_t i = 0; i < pairs.size() && i + 1 < images.size(); ++i) {
        if (uiIsCancelled())
            return false;
        // A missing record stays missing: the detail step reports it.
        if (!pairs[i])
            continue;
        PairDetails& pair = *pairs[i];
        const PanoImage* right = workImageOf(images[i + 1]);
        if (right && (pair.storedOverlapWidth != right->overlapWidth || pair.storedOffsetY != right->offsetY)) {
            pair.tiles.clear();
            pair.savedStrip.reset();
            pair.reset();
        }
    }
    return true;
}

bool PanoramaSingleRow::alignAndBlendPairs(const std::vector<const char*>* storedOffsets,
                                           const std::vector<const char*>* storedBlendSettings)
{
    int32_t w = 0, h = 0;
    if (images.size() < 2) {
        state->stage = 9;
        canvasSize(w, h);
        return true;
    }
    if (state->stage < 6) {
        state->stage = 6;
        for (size_t i = 0; i + 1 < images.size(); ++i) {
            if (uiIsCancelled())
                break;
            cutPairOverlap(int32_t(i));
        }
        canvasSize(w, h);
        if (uiIsCancelled())
            return failStitch();
    }
    refreshPairs();
    Timer timer;
    const bool detailed = AlignDetailsAll(storedOffsets, storedBlendSettings);
    jobLog("AlignDetails: %.0f ms", timer.elapsedMs());
    timer.restart();
    const bool blended = detailed && WarpNBlendAll(false);
    jobLog("WarpNBlend: %.0f ms", timer.elapsedMs());
    state->stage = 9;
    // A pair that could not be aligned or blended fails the stitch as the
    // step-by-step path does.
    if (uiIsCancelled() || !detailed || !blended)
        return failStitch();
    return true;
}

bool PanoramaSingleRow::AlignDetailsAll(const std::vector<const char*>* storedOffsets,
                                        const std::vector<const char*>* storedBlendSettings)
{
    state->stage = 8;
    if (images.size() < 2)
        return false;
    uiProgressStatus(L"Details anpassen...");
    // The reader's blocks as bytes; the per-pair check reads them.
    std::vector<const uint8_t*> offsets, blends;
    if (storedOffsets)
        for (const char* p : *storedOffsets)
            offsets.push_back(reinterpret_cast<const uint8_t*>(p));
    if (storedBlendSettings)
        for (const char* p : *storedBlendSettings)
            blends.push_back(reinterpret_cast<const uint8_t*>(p));
    const std::vector<const uint8_t*>* offsetList = storedOffsets ? &offsets : nullptr;
    const std::vector<const uint8_t*>* blendList = storedBlendSettings ? &blends : nullptr;
    const bool document = kind == kPanoramaPlanar;
    std::atomic<bool> success{true};
    const int32_t count = int32_t(images.size()) - 1;
    auto step = [&](int i) {
        if (!success.load())
            return;
        const PanoImage* right = workImageOf(images[size_t(i) + 1]);
        if (document || !right || right->overlapWidth == 0)
            return;
        if (size_t(i) >= pairs.size() || !pairs[size_t(i)]) {
            clearFlag(success);
            return;
        }
        PairDetails& pair = *pairs[size_t(i)];
        StoredPairData stored;
        const StoredPairStatus status =
            readStoredPairData(offsetList, blendList, size_t(i), pair.overlapWidth, pair.overlapHeight, stored);
        if (status == StoredPairStatus::Usable) {
            pair.tiles = std::move(stored.tiles);
            pair.expectedLeaves = int32_t(pair.tiles.size());
            pair.progressCount = 0;
            pair.right->overlapBlended = false;
            if (stored.hasBlendRange) {
                pair.blendStart = stored.blendStart;
                pair.blendEnd = stored.blendEnd;
            }
            return;
        }
        if (status == StoredPairStatus::Rejected) {
            // Nothing unchecked is used: the pair searches its own tiles
            // over the full blend range.
            jobLogAnyThread("AlignDetails: stored data of pair %d rejected", i);
            pair.tiles.clear();
            pair.blendStart = 0;
            pair.blendEnd = pair.overlapWidth;
        }
        if (pair.tiles.empty())
            pair.computeTiles(false);
    };
    mainPool.loop(0, count, step, LoopChunked, [](double f) { uiProgressFraction(f * 0.5); }, 0, 0, 0);
    return success.load();
}

bool PanoramaSingleRow::WarpNBlendAll(bool)
{
    state->stage = 9;
    if (images.size() < 2)
        return false;
    uiProgressStatus(L"\u00dcberblenden...");
    std::atomic<bool> success{true};
    // Samplers share each image's kernel table: fill them before the loop.
    for (InputImage* image : images)
        if (PanoImage* work = workImageOf(image); work && work->hasStorage())
            prepareSampling(*work);
    const int32_t count = int32_t(pairs.size());
    // Neighbouring pairs share an image: even pairs first, then odd ones, so
    // that no two tasks touch one image.
    for (int parity = 0; parity < 2 && success.load(); ++parity) {
        const int32_t n = (count - parity + 1) / 2;
        auto step = [&](int k) {
            PairDetails* pair = pairs[size_t(2 * k + parity)].get();
            if (!pair)
                return;
            pair->multiBand = options->multiBandBlending;
            const PanoImage* right = pair->right;
            // No shared columns or rows: nothing to warp.
            if (!right || right->overlapWidth <= 0 || pair->overlapHeight <= 0 || right->overlapBlended)
                return;
            if (!pair->applyDetailsQuiet())
                clearFlag(success);
        };
        mainPool.loop(
            0, n, step, LoopChunked, [parity](double f) { uiProgressFraction((parity + f) * 0.25); }, 0, 0, 0);
    }
    if (!success.load()) {
        uiResetProgress();
        return false;
    }
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        uiProgressFraction(0.5 + 0.5 * i / count);
        PairDetails* pair = pairs[size_t(i)].get();
        if (!pair)
            continue;
        pair->multiBand = options->multiBandBlending;
        pair->exposureStrength = perImageExposureStrength(exposureSettingsOf(*options));
        if (pair->right && !pair->right->overlapBlended && pair->right->overlapWidth > 0 && pair->overlapHeight > 0) {
            if (!pair->blendOverlap())
                ok = false;
            pair->right->overlapBlended = true;
        }
        if (uiIsCancelled()) {
            ok = false;
            break;
        }
    }
    uiResetProgress();
    return ok;
}

bool PanoramaSingleRow::reblendPairs()
{
    bool ok = true;
    // Images still in memory keep their cut and their blend (the blend step
    // skips blended pairs); released ones come back at full width and are
    // cut and blended again.
    if (!images.empty() && workImageOf(images[0]) && !workImageOf(images[0])->hasStorage()) {
        for (size_t i = 0; i < images.size(); ++i)
            if (!reloadAligned(i))
                ok = false;
        for (size_t i = 1; i < images.size(); ++i)
            if (PanoImage* work = workImageOf(images[i]))
                work->overlapFound = true;
        if (images.size() >= 2)
            cutAllOverlaps();
    }
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    state->stage = 8;
    if (images.size() < 2)
        return ok;
    refreshPairs();
    return WarpNBlendAll(false) && ok;
}

} // namespace vdr::singlerow
