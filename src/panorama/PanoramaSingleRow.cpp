#include "panorama/PanoramaSingleRow.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaState.h"
#include "panorama/TemporaryFiles.h"
#include "registration/SingleRowExposure.h"
#include "threading/ThreadPool.h"

namespace vdr {

bool detailDifferenceMode = false;

namespace singlerow {

namespace {

PanoImage* workOf(InputImage* image)
{
    return image ? image->workImage.get() : nullptr;
}

// The work images of pair `index` (image index and index + 1); false when
// the pair does not exist or one of them has no work image.
bool workPair(InputImages& images, int32_t index, PanoImage*& left, PanoImage*& right)
{
    left = right = nullptr;
    if (index < 0 || size_t(index) + 1 >= images.size())
        return false;
    left = workOf(images[size_t(index)]);
    right = workOf(images[size_t(index) + 1]);
    return left && right;
}

// The width of the work image before any overlap was cut from it.
int32_t fullWidth(const PanoImage& work)
{
    return work.width + work.cutLeft + work.cutRight;
}

} // namespace

PanoramaSingleRow::PanoramaSingleRow(std::wstring name, int32_t number, PanoramaState* state,
                                     PanoramaOptions* options, PanoramaMetadata* metadata)
    : PanoramaBase(std::move(name), number, state, options, metadata)
{
}

PanoramaSingleRow::~PanoramaSingleRow()
{
    freePairs();
    savedImages.clear();
}

void PanoramaSingleRow::freePairs()
{
    pairs.clear();
}

bool PanoramaSingleRow::buildPairs()
{
    state->stage = 7;
    if (images.size() < 2)
        return false;
    return refreshPairs();
}

bool PanoramaSingleRow::backupWorkImages()
{
    const bool ok = backupAll(workBackupPrefix(), false);
    state->stage = 2;
    return ok;
}

bool PanoramaSingleRow::rollBackToStage2()
{
    if (state->stage < 3)
        return true;
    result.reset();
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    options->tonemap.resetAdjustments(false);
    options->viewerStartView.clear();
    bool ok = true;
    const bool document = kind == kPanoramaPlanar;
    for (InputImage* image : images) {
        PanoImage* work = workOf(image);
        if (!work)
            continue;
        if (work->warped || work->cutLeft > 0 || work->cutRight > 0 || !work->hasStorage() || document)
            if (!work->reload(work->sourceInfo.workFile, colorManagement.get()))
                ok = false;
    }
    for (InputImage* image : images) {
        image->selected = false;
        image->geometry.reset();
        if (PanoImage* work = workOf(image)) {
            work->SingleRowImage::reset();
            work->toneTableValid = false;
        }
    }
    freePairs();
    for (InputImage* image : images)
        if (PanoImage* work = workOf(image))
            deleteTemporaryFile(work->sourceInfo.singleRowFile);
    state->stage = 2;
    return ok;
}

bool PanoramaSingleRow::rollBackToStage5()
{
    if (state->stage < 5)
        return true;
    result.reset();
    options->tonemap.resetAdjustments(true);
    options->viewerStartView.clear();
    bool ok = true;
    if (!images.empty() && workOf(images[0]) && !workOf(images[0])->hasStorage()) {
        for (size_t i = 0; i < images.size(); ++i)
            if (!reloadAligned(i))
                ok = false;
        int32_t w = 0, h = 0;
        canvasSize(w, h);
    }
    for (InputImage* image : images)
        if (PanoImage* work = workOf(image))
            work->toneTableValid = false;
    state->stage = 5;
    return ok;
}

bool PanoramaSingleRow::reloadAligned(size_t index)
{
    PanoImage* work = workOf(images[index]);
    if (!work)
        return false;
    work->overlapBlended = false;
    const LinkedFileRef& ref = work->sourceInfo.singleRowFile;
    int32_t storedWidth = ref.width;
    int32_t storedHeight = ref.height;
    if (ref.keepFile && images[index]->image) {
        storedWidth = images[index]->image->width;
        storedHeight = images[index]->image->height;
    }
    if (storedWidth < 1 || storedHeight < 1) {
        work->setSize(work->width, work->height);
        return false;
    }
    if (ref.orientation >= 5 && ref.orientation <= 8)
        std::swap(storedWidth, storedHeight);
    int32_t cutLeft = 0;
    int32_t cutRight = 0;
    // A cut image comes back at full width: its outline and its neighbours'
    // overlaps take the cut columns back.
    if (storedWidth != work->width || storedHeight != work->height) {
        std::copy(&work->savedOutline[0][0], &work->savedOutline[0][0] + 8, &work->outline[0][0]);
        cutLeft = work->cutLeft;
        cutRight = work->cutRight;
        work->cutLeft = work->cutRight = 0;
    }
    work->iccProfile.clear();
    const bool ok = work->reload(ref, colorManagement.get());
    work->overlapWidth += cutLeft;
    if (index + 1 < images.size())
        if (PanoImage* next = workOf(images[index + 1]))
            next->overlapWidth += cutRight;
    return ok;
}

bool PanoramaSingleRow::discardResultAndReblend()
{
    result.reset();
    options->tonemap.resetAdjustments(true);
    options->viewerStartView.clear();
    return reblendPairs();
}

bool PanoramaSingleRow::rollBackToStage8()
{
    return resetBlend(false);
}

bool PanoramaSingleRow::resetBlend(bool keepStage)
{
    if (state->stage < 7)
        return true;
    const bool ok = discardResultAndReblend();
    if (!keepStage) {
        for (InputImage* image : images)
            if (PanoImage* work = workOf(image))
                work->toneTableValid = false;
        state->stage = 8;
    }
    return ok;
}

bool PanoramaSingleRow::rollBackToStage10()
{
    if (state->stage < 10)
        return true;
    const bool ok = discardResultAndReblend();
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    updateAllExposureLUTs();
    uiRefreshThumbnails();
    state->stage = 10;
    return ok;
}

bool PanoramaSingleRow::discardRenderedResult()
{
    if (state->stage < 10)
        return true;
    const bool ok = discardResultAndReblend();
    state->stage = 10;
    updateBounds(options->layout.fullCircle);
    return ok;
}

bool PanoramaSingleRow::restorePairOverlap(int32_t index)
{
    PanoImage *left, *right;
    if (!workPair(images, index, left, right))
        return false;
    if (right->overlapFound)
        return true;
    const int32_t cutRight = left->cutRight;
    const int32_t cutLeft = right->cutLeft;
    left->restoreRightOverlap(false);
    right->restoreLeftOverlap(false);
    right->overlapWidth += cutRight + cutLeft;
    right->overlapBlended = false;
    right->overlapFound = true;
    return true;
}

bool PanoramaSingleRow::cutPairOverlap(int32_t index)
{
    PanoImage *left, *right;
    if (!workPair(images, index, left, right))
        return false;
    if (!right->overlapFound)
        return true;
    right->overlapFound = false;
    const int32_t d = right->overlapWidth;
    int32_t g = d - std::min(fullWidth(*left), fullWidth(*right)) / 2;
    if (g < 1)
        return false;
    if (d < 2 * g)
        g = d / 3;
    const int32_t fromLeft = std::min(g, left->width - 1);
    const int32_t fromRight = std::min(g, right->width - 1);
    left->removeRightColumns(fromLeft);
    right->removeLeftColumns(fromRight);
    right->overlapWidth -= fromLeft + fromRight;
    return true;
}

bool PanoramaSingleRow::cutAllOverlaps()
{
    state->stage = 6;
    if (images.size() < 2)
        return false;
    for (size_t i = 0; i + 1 < images.size(); ++i) {
        if (uiIsCancelled())
            return false;
        cutPairOverlap(int32_t(i));
    }
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    return true;
}

int32_t PanoramaSingleRow::countUsableImages() const
{
    int32_t n = 0;
    for (InputImage* image : images)
        if (const PanoImage* work = workOf(image); work && work->bytesPerPixel > 4)
            ++n;
    return n;
}

bool PanoramaSingleRow::selectDetailPair(int32_t index)
{
    PanoImage *left, *right;
    if (!workPair(images, index, left, right))
        return false;
    for (size_t i = 0; i < pairs.size(); ++i)
        if (int32_t(i) != index && pairs[i] && pairs[i]->savedStrip)
            pairs[i]->endTileEdit();
    PairDetails* pair = size_t(index) < pairs.size() ? pairs[size_t(index)].get() : nullptr;
    if (pair && pair->savedStrip)
        return true;
    if (right->overlapBlended) {
        left->restoreRightOverlap(true);
        right->restoreLeftOverlap(true);
        if (pair)
            pair->beginTileEdit();
        right->overlapBlended = false;
    }
    return true;
}

bool PanoramaSingleRow::selectBlendPair(int32_t index)
{
    for (size_t i = 0; i < pairs.size(); ++i)
        if (int32_t(i) != index && pairs[i]) {
            pairs[i]->leftStrip.reset();
            pairs[i]->rightStrip.reset();
        }
    PanoImage *left, *right;
    if (workPair(images, index, left, right)) {
        left->restoreRightOverlap(true);
        right->restoreLeftOverlap(true);
        if (size_t(index) < pairs.size() && pairs[size_t(index)]) {
            PairDetails& pair = *pairs[size_t(index)];
            pair.prepareBlendStrips();
            pair.restoreStrip();
        }
    }
    return true;
}

void PanoramaSingleRow::reset()
{
    // An imported panorama image keeps its geometry, its full-circle flag
    // included: there is no stitch to go back from.
    if (importedPanorama)
        return;
    if (options->layout.fullCircle) {
        options->layout.fullCircle = 0;
        // The closing duplicate of the first image.
        if (images.size() >= 2)
            images.removeAt(images.size() - 1);
    }
    PanoramaBase::reset();
}

// ---- Operations that need the pairs' blend and the output render.

bool PanoramaSingleRow::outputSize(int& width, int& height, _tmapping* record)
{
    width = height = 0;
    QuadPoint q[4] = {cropQuad[0], cropQuad[1], cropQuad[2], cropQuad[3]};
    if (q[1].x == 0.0 && q[2].x == 0.0) {
        if (record)
            *record = _tmapping();
        return true;
    }
    const double s = options->outputScale;
    const double k = options->workScale;
    const double w0 = std::floor(std::max(std::hypot(q[1].x - q[0].x, q[1].y - q[0].y), 1.0) + 0.5);
    const double h0 = std::floor(std::max(std::hypot(q[3].x - q[0].x, q[3].y - q[0].y), 1.0) + 0.5);
    double w = std::floor(w0 * s + 0.5);
    double h = std::floor(h0 * s + 0.5);
    // The crop is in work pixels; the output counts source pixels.
    if (k < 1.0 && k > 0.0) {
        w = std::floor(w / k + 0.5);
        h = std::floor(h / k + 0.5);
        for (QuadPoint& p : q)
            p = {p.x / k, p.y / k};
    }
    // A damaged stored scale gives no size rather than an undefined
    // conversion.
    width = std::max(0, finiteInt32(w));
    height = std::max(0, finiteInt32(h));
    if (record) {
        int32_t* v = record->values;
        v[0] = width;
        v[1] = height;
        // Top-left, top-right, bottom-left, bottom-right.
        const QuadPoint order[4] = {q[0], q[1], q[3], q[2]};
        for (int c = 0; c < 4; ++c) {
            v[2 + 2 * c] = finiteInt32(order[c].x);
            v[3 + 2 * c] = finiteInt32(order[c].y);
        }
    }
    return true;
}

int32_t PanoramaSingleRow::outputColumnShift(int32_t width) const
{
    if (outputShift == 0 || !options->layout.fullCircle || importedPanorama || options->workScale <= 0.0)
        return 0;
    const double raw = std::trunc(0.5 - options->outputScale / options->workScale * outputShift);
    if (!std::isfinite(raw))
        return 0;
    int64_t shift = int64_t(std::clamp(raw, -9.0e18, 9.0e18));
    // Into the first turn; a stored scale far out of range takes no more
    // steps than a sane one.
    if (width > 0 && shift < 0)
        shift = (shift % width + width) % width;
    return int32_t(std::clamp<int64_t>(shift, INT32_MIN, INT32_MAX));
}

void PanoramaSingleRow::panoramaGeometry(SingleRowGeometryRecord& record)
{
    record = SingleRowGeometryRecord();
    if (state->stage <= 10)
        return;
    int w = 0, h = 0;
    outputSize(w, h, nullptr);
    record.width = w;
    record.height = h;
    record.projection = kind == kPanoramaPlanar ? kProjectionPlanar
                        : options->layout.spherical ? kProjectionSpherical
                                                    : kProjectionCylindrical;
    updateAngleRange(5);
    for (int k = 0; k < 4; ++k)
        record.range[k] = angleRange.extent[k];
}

bool PanoramaSingleRow::updateExposureLUTs(int32_t)
{
    return updateAllExposureLUTs();
}

bool PanoramaSingleRow::updateAllExposureLUTs()
{
    float largest = 0.0f;
    for (InputImage* image : images)
        if (image)
            largest = std::max(largest, exposureGainOf(image));
    // An imported panorama carries its own exposure: its gain is not the
    // document's.
    if (!importedPanorama && largest > 0.0f)
        options->maximumGain = largest;
    buildToneTables8(exposureSettingsOf(*options), images);
    return true;
}

bool PanoramaSingleRow::prepareWorkImage(InputImage* image, bool, bool convert)
{
    if (!image || !image->image)
        return false;
    cacheSourceImage(image->image.get(), 0);
    if (convert && colorManagement)
        colorManagement->convertToWorkingProfile(image->image->iccProfile, *image->image);
    if (importedPanorama) {
        image->workImage = std::move(image->image);
        return true;
    }
    return image->makeWorkImage(options->workScale, colorManagement ? &colorManagement->cms : nullptr);
}

bool PanoramaSingleRow::convertSaveRow(const uint8_t* source, uint32_t sourceType, uint8_t* row, uint32_t rowType,
                                       int32_t width)
{
    const bool integerSource = sourceType == kPixelRgba8 || sourceType == kPixelRgba16;
    const bool integerRow = rowType == kPixelRgba8 || rowType == kPixelRgba16;
    if (!integerSource || !integerRow)
        return false;
    if (rowType == kPixelRgba16) {
        auto* out = reinterpret_cast<uint16_t*>(row);
        for (int32_t x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c)
                out[4 * x + c] = sourceType == kPixelRgba8
                                     ? uint16_t(source[4 * x + c] * 256)
                                     : reinterpret_cast<const uint16_t*>(source)[4 * x + c];
            out[4 * x + 3] = 0;
        }
        return true;
    }
    for (int32_t x = 0; x < width; ++x) {
        for (int c = 0; c < 3; ++c)
            row[4 * x + c] = sourceType == kPixelRgba8
                                 ? source[4 * x + c]
                                 : uint8_t(std::min((reinterpret_cast<const uint16_t*>(source)[4 * x + c] + 127) / 256, 255));
        row[4 * x + 3] = 0;
    }
    return true;
}

uint8_t* PanoramaSingleRow::saveRow(StreamImage* image, int32_t index, uint8_t* row, uint32_t rowType)
{
    const uint8_t* source = image->lockRow(index, true, ThreadPool::currentWorkerSlot());
    // A blend result tagged 8192 holds full-range 16-bit values.
    const uint32_t sourceType = image->pixelType == kPixelRgba15 ? uint32_t(kPixelRgba16) : image->pixelType;
    const bool done = convertSaveRow(source, sourceType, row, rowType, image->width);
    image->unlockRow(index);
    if (done)
        return row;
    // Halves and floats are never handed on as raw bytes: the shared save
    // conversion encodes them for the writer's type.
    SaveRowContext& context = saveRowContext;
    context.rowOffset = 0;
    context.outputRow = row;
    context.outputPixelType = int32_t(rowType);
    context.pixelCount = image->width;
    return saveRowProvider(image, index, true);
}

} // namespace singlerow
} // namespace vdr
