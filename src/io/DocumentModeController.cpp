#include "io/DocumentModeController.h"

#include <algorithm>
#include <utility>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "render/blend/InsertedGraphics.h"

namespace vdr {

namespace {

using singlerow::DetailTile;
using singlerow::PairDetails;

// The camera values the alignment and horizon tools change, in the order
// the records keep them.
constexpr double CameraGeometry::*kCameraFields[12] = {
    &CameraGeometry::yaw,         &CameraGeometry::pitch,       &CameraGeometry::roll,
    &CameraGeometry::fieldOfView, &CameraGeometry::tiltY,       &CameraGeometry::tiltX,
    &CameraGeometry::spareValue1, &CameraGeometry::shiftX,      &CameraGeometry::shiftY,
    &CameraGeometry::logScale,    &CameraGeometry::spareValue2, &CameraGeometry::spareValue3};

void saveCamera(const CameraGeometry& geometry, double (&out)[12])
{
    for (int k = 0; k < 12; ++k)
        out[k] = geometry.*kCameraFields[k];
}

void writeCamera(const double (&values)[12], CameraGeometry& geometry)
{
    for (int k = 0; k < 12; ++k)
        geometry.*kCameraFields[k] = values[k];
}

bool sameTiles(const std::vector<DetailTile>& a, const std::vector<DetailTile>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DetailTile& x, const DetailTile& y) {
        return x.x0 == y.x0 && x.y0 == y.y0 && x.x1 == y.x1 && x.y1 == y.y1 && x.dx == y.dx && x.dy == y.dy;
    });
}

bool isSelected(const InputImage* image)
{
    return image->selected;
}

bool holdsBlendStrips(const PairDetails& pair)
{
    return pair.leftStrip && pair.rightStrip;
}

} // namespace

// ---- Snapshot ---------------------------------------------------------------

ToolboxStateSnapshot::ToolboxStateSnapshot(PanoramaBase* panorama, PanoramaOptions* options, int32_t* currentIndex)
    : images(&panorama->images), panorama(panorama), currentIndexRef(currentIndex)
{
    if (auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(panorama))
        pairs = &singleRow->pairs;
    exposureSlider = &options->layout.layoutValueA;
    levelsPercent = &options->layout.layoutValueB;
    autoExposureFactor = &options->layout.layoutValueC;
    autoMatchExposure = &options->layout.autoMatchExposure;
    autoCorrectExposure = &options->layout.autoCorrectExposure;
    adaptiveBlending = &options->adaptiveBlending;
    colourFactors = options->colourFactors;
}

ToolboxStateSnapshot::~ToolboxStateSnapshot()
{
    clear();
}

void ToolboxStateSnapshot::clear()
{
    records.clear();
    if (graphicsCopy)
        graphicsCopy->clear();
    graphicsCopy.reset();
}

void ToolboxStateSnapshot::capture(int32_t newMode)
{
    clear();
    auto perImage = [&](auto&& fill) {
        for (InputImage* image : *images) {
            auto record = std::make_unique<ToolboxStateRecord>();
            fill(*image, *record);
            records.push_back(std::move(record));
        }
    };
    auto perPair = [&](auto&& fill) {
        for (const auto& pair : *pairs) {
            auto record = std::make_unique<ToolboxStateRecord>();
            fill(*pair, *record);
            records.push_back(std::move(record));
        }
    };
    switch (newMode) {
    case ToolMode::Alignment:
        perImage([](const InputImage& image, ToolboxStateRecord& record) {
            if (const PanoImage* work = image.workImage.get()) {
                record.alignment[0] = work->overlapWidth;
                record.alignment[1] = work->offsetY;
            }
            saveCamera(image.geometry, record.camera);
        });
        break;
    case ToolMode::Horizon3D:
        perImage([](const InputImage& image, ToolboxStateRecord& record) {
            saveCamera(image.geometry, record.camera);
        });
        break;
    case ToolMode::Exposure:
        savedExposureValues[0] = *exposureSlider;
        savedExposureValues[1] = *levelsPercent;
        savedExposureValues[2] = *autoExposureFactor;
        savedExposureFlags[0] = *autoMatchExposure;
        savedExposureFlags[1] = *autoCorrectExposure;
        std::copy(colourFactors, colourFactors + 3, savedColourGains);
        perImage([](const InputImage& image, ToolboxStateRecord& record) {
            if (const auto* correction = image.geometry.correction()) {
                record.exposure[0] = correction->exposure;
                for (int c = 0; c < 3; ++c)
                    record.exposure[1 + c] = correction->fittedWhiteBalance[c];
            }
        });
        break;
    case ToolMode::Graphics:
        if (panorama->graphics)
            graphicsCopy = std::make_unique<InsertedGraphics>(*panorama->graphics);
        break;
    case ToolMode::Details:
        if (pairs)
            perPair([](const PairDetails& pair, ToolboxStateRecord& record) { record.tiles = pair.tiles; });
        break;
    case ToolMode::Blending:
        if (pairs) {
            savedAdaptiveBlend = *adaptiveBlending;
            perPair([](const PairDetails& pair, ToolboxStateRecord& record) {
                record.blend[0] = pair.blendStart;
                record.blend[1] = pair.blendEnd;
            });
        }
        break;
    default:
        break;
    }
    mode = newMode;
}

void ToolboxStateSnapshot::restore()
{
    const size_t n = std::min(records.size(), images->size());
    switch (mode) {
    case ToolMode::Alignment:
        for (size_t i = 0; i < n; ++i) {
            InputImage& image = *(*images)[i];
            if (PanoImage* work = image.workImage.get()) {
                work->overlapWidth = records[i]->alignment[0];
                work->offsetY = records[i]->alignment[1];
            }
            writeCamera(records[i]->camera, image.geometry);
        }
        break;
    case ToolMode::Horizon3D:
        for (size_t i = 0; i < n; ++i)
            writeCamera(records[i]->camera, (*images)[i]->geometry);
        break;
    case ToolMode::Exposure:
        *exposureSlider = savedExposureValues[0];
        *levelsPercent = savedExposureValues[1];
        *autoExposureFactor = savedExposureValues[2];
        *autoMatchExposure = savedExposureFlags[0];
        *autoCorrectExposure = savedExposureFlags[1];
        std::copy(savedColourGains, savedColourGains + 3, colourFactors);
        for (size_t i = 0; i < n; ++i)
            if (auto* correction = (*images)[i]->geometry.correction()) {
                correction->exposure = float(records[i]->exposure[0]);
                for (int c = 0; c < 3; ++c)
                    correction->fittedWhiteBalance[c] = float(records[i]->exposure[1 + c]);
            }
        break;
    case ToolMode::Graphics:
        if (panorama->graphics) {
            panorama->graphics->clear();
            // The snapshot keeps its copy, so Reset can be pressed again.
            panorama->graphics = graphicsCopy ? std::make_unique<InsertedGraphics>(*graphicsCopy)
                                              : std::make_unique<InsertedGraphics>();
        }
        break;
    case ToolMode::Details:
        if (pairs)
            restoreDetails();
        break;
    case ToolMode::Blending:
        if (pairs)
            restoreBlending();
        break;
    default:
        break;
    }
}

void ToolboxStateSnapshot::restoreDetails()
{
    const size_t n = std::min(records.size(), pairs->size());
    for (size_t l = 0; l < n; ++l) {
        PairDetails& pair = *(*pairs)[l];
        const std::vector<DetailTile>& saved = records[l]->tiles;
        const bool current = currentIndexRef && int64_t(l) == *currentIndexRef;
        if (!current && !sameTiles(saved, pair.tiles)) {
            // The pair was applied with other tiles: back to its unblended
            // pixels and applied again with the saved ones.
            pair.tiles = saved;
            pair.right->overlapBlended = false;
            pair.left->restoreRightOverlap(true);
            pair.right->restoreLeftOverlap(true);
            pair.applyDetails();
        } else if (pair.savedStrip) {
            pair.tiles = saved;
            for (size_t t = 0; t < pair.tiles.size(); ++t)
                pair.renderTileOverlay(uint32_t(t));
        }
    }
}

void ToolboxStateSnapshot::restoreBlending()
{
    const size_t n = std::min(records.size(), pairs->size());
    const uint8_t adaptiveBefore = *adaptiveBlending;
    *adaptiveBlending = savedAdaptiveBlend;
    if (adaptiveBefore != savedAdaptiveBlend) {
        // Every pair blends again with its saved range, from reloaded images.
        for (size_t l = 0; l < n; ++l) {
            (*pairs)[l]->blendStart = records[l]->blend[0];
            (*pairs)[l]->blendEnd = records[l]->blend[1];
        }
        if (!images->empty())
            if (PanoImage* work = (*images)[0]->workImage.get(); work && work->hasStorage())
                work->freeStorage();
        static_cast<singlerow::PanoramaSingleRow*>(panorama)->resetBlend(false);
    }
    for (size_t l = 0; l < n; ++l) {
        PairDetails& pair = *(*pairs)[l];
        if (!holdsBlendStrips(pair))
            continue;
        if (pair.blendStart == records[l]->blend[0] && pair.blendEnd == records[l]->blend[1])
            continue;
        pair.blendStart = records[l]->blend[0];
        pair.blendEnd = records[l]->blend[1];
        pair.restoreStrip();
    }
}

// ---- Controller -------------------------------------------------------------

DocumentModeController::DocumentModeController(PanoramaBase* panorama, PanoramaState* state,
                                               PanoramaOptions* options)
    : snapshot(panorama, options, &currentIndex), panorama(panorama), state(state)
{
}

PanoramaMultiRow* DocumentModeController::multiRow() const
{
    return dynamic_cast<PanoramaMultiRow*>(panorama);
}

singlerow::PanoramaSingleRow* DocumentModeController::singleRow() const
{
    return dynamic_cast<singlerow::PanoramaSingleRow*>(panorama);
}

int32_t DocumentModeController::imageClamp(int32_t index) const
{
    if (multiRow())
        return index;
    const int32_t n = int32_t(panorama->images.size());
    if (index < 0)
        return 0;
    return index > n - 1 ? n - 1 : index;
}

int32_t DocumentModeController::pairClamp(int32_t index) const
{
    if (multiRow())
        return index;
    const int32_t n = int32_t(panorama->images.size());
    if (index < 0)
        return 0;
    return index >= n - 1 ? n - 2 : index;
}

bool DocumentModeController::finish()
{
    if (panorama->hotspots)
        panorama->hotspots->clear();
    panorama->resultHistory.clear();
    state->renderStale = 1;
    state->renderedExtentValid = 0;
    state->realignPending = 0;
    return true;
}

void DocumentModeController::refreshCamera()
{
    panorama->metadata->readCamera(panorama->images.cameraExif());
}

void DocumentModeController::leaveMode()
{
    singlerow::PanoramaSingleRow* single = singleRow();
    switch (mode) {
    case ToolMode::Details:
        if (!single)
            break;
        for (const auto& pair : single->pairs)
            if (pair->savedStrip)
                pair->endTileEdit();
        currentIndex = -1;
        snapshot.clear();
        snapshot.mode = ToolMode::None;
        break;
    case ToolMode::Blending:
        if (!single)
            break;
        for (const auto& pair : single->pairs) {
            pair->leftStrip.reset();
            pair->rightStrip.reset();
        }
        currentIndex = -1;
        snapshot.clear();
        snapshot.mode = ToolMode::None;
        break;
    case ToolMode::ImageCrop:
        if (!single)
            break;
        // Every image back in its saved order; the saved list's references
        // go as the list is emptied.
        panorama->images.clear();
        for (InputImage* image : single->savedImages)
            panorama->images.append(image);
        single->savedImages.clear();
        {
            int32_t w = 0, h = 0;
            panorama->canvasSize(w, h);
        }
        break;
    case ToolMode::Alignment:
    case ToolMode::Exposure:
        snapshot.clear();
        snapshot.mode = ToolMode::None;
        break;
    default:
        break;
    }
    mode = ToolMode::None;
}

bool DocumentModeController::enterImageCrop(int32_t index)
{
    singlerow::PanoramaSingleRow* single = singleRow();
    InputImages& images = panorama->images;
    const int32_t n = int32_t(images.size());
    // The crop works on the single-row panorama's saved list and crop
    // quadrilateral; other panoramas have neither.
    if (!single || state->stage >= 2 || n < 1 || index < 0 || index >= n)
        return false;
    single->savedImages.clear();
    for (InputImage* image : images)
        single->savedImages.append(image);
    InputImage* chosen = images[size_t(index)];
    images.clear();
    images.append(chosen);
    if (const PanoImage* work = chosen->workImage.get()) {
        const double w = work->width;
        const double h = work->height;
        double left = 10.0, right = w - 10.0, top = 10.0, bottom = h - 10.0;
        // A side of 20 pixels or less is taken whole.
        if (!(right > 10.0)) {
            left = 0.0;
            right = w - 1.0;
        }
        if (!(bottom > 10.0)) {
            top = 0.0;
            bottom = h - 1.0;
        }
        single->cropQuad[0] = {left, top};
        single->cropQuad[1] = {right, top};
        single->cropQuad[2] = {right, bottom};
        single->cropQuad[3] = {left, bottom};
        single->outputShift = 0;
    }
    mode = ToolMode::ImageCrop;
    currentIndex = index;
    return true;
}

bool DocumentModeController::enterMode(int32_t newMode, int32_t index)
{
    const int32_t stage = state->stage;
    const int32_t n = int32_t(panorama->images.size());
    const int32_t kind = panorama->kind;
    PanoramaMultiRow* multi = multiRow();
    singlerow::PanoramaSingleRow* single = singleRow();

    // The render, graphics and tone-mapping tools may show the 2D view in
    // another projection; leaving the first two shows the one kept here.
    // The copy is taken even when the tool is then refused.
    if (multi) {
        if (newMode == ToolMode::Render || newMode == ToolMode::Graphics || newMode == ToolMode::HdrToneMapping)
            multi->savedSpherical = multi->spherical;
        else if (newMode == ToolMode::None && (mode == ToolMode::Render || mode == ToolMode::Graphics))
            multi->spherical = multi->savedSpherical;
    }

    switch (newMode) {
    case ToolMode::None:
        leaveMode();
        return true;
    case ToolMode::ImageSelection:
        if (stage != 1)
            return false;
        mode = newMode;
        currentIndex = std::min(index, n - 1);
        return true;
    case ToolMode::FocalLength:
        if (!panorama->isPanoramaAngleSet() && ((kind == kPanoramaMultiRow && stage >= 12) ||
                                                (kind != kPanoramaMultiRow && stage >= 2)))
            panorama->rollBackToStage2();
        mode = newMode;
        currentIndex = imageClamp(index);
        return finish();
    case ToolMode::Alignment:
        if (stage < 5 || n < 1)
            return false;
        panorama->rollBackToStage5();
        mode = newMode;
        snapshot.capture(newMode);
        currentIndex = pairClamp(index);
        panorama->restorePairOverlap(currentIndex);
        uiRefreshThumbnails();
        return finish();
    case ToolMode::Exposure:
        if (stage < 9 || n < 1)
            return false;
        panorama->rollBackToStage10();
        mode = newMode;
        snapshot.capture(newMode);
        currentIndex = imageClamp(index);
        uiRefreshThumbnails();
        return finish();
    case ToolMode::Render:
        if (stage < 10 || n < 1)
            return false;
        panorama->discardRenderedResult();
        mode = newMode;
        currentIndex = index;
        return finish();
    case ToolMode::Hotspots:
    case ToolMode::PostProcessing:
        if (stage < 10)
            return false;
        mode = newMode;
        currentIndex = index;
        return true;
    case ToolMode::Horizon3D:
        if (n < 1)
            return false;
        panorama->rollBackToStage10();
        mode = newMode;
        snapshot.capture(newMode);
        currentIndex = -1;
        uiRefreshThumbnails();
        return finish();
    case ToolMode::Graphics:
        if (stage < 10 || n < 1)
            return false;
        if (multi && panorama->graphics)
            multi->spherical = panorama->graphics->sphericalLayout;
        panorama->discardRenderedResult();
        mode = newMode;
        snapshot.capture(newMode);
        currentIndex = index;
        uiRefreshThumbnails();
        return finish();
    case ToolMode::ImageCrop:
        return enterImageCrop(index);
    case ToolMode::Details:
        if (stage < 8 || n < 2 || kind == kPanoramaPlanar)
            return false;
        if (single)
            single->rollBackToStage8();
        mode = newMode;
        snapshot.capture(newMode);
        currentIndex = pairClamp(index);
        if (single)
            single->selectDetailPair(currentIndex);
        uiRefreshThumbnails();
        return finish();
    case ToolMode::Blending:
        if (stage < 8 || n < 2)
            return false;
        if (single)
            single->resetBlend(false);
        mode = newMode;
        snapshot.capture(newMode);
        currentIndex = pairClamp(index);
        if (single)
            single->selectBlendPair(currentIndex);
        uiRefreshThumbnails();
        return finish();
    case ToolMode::HdrToneMapping:
        if (stage < 9 || n < 1)
            return false;
        panorama->rollBackToStage10();
        mode = newMode;
        snapshot.clear();
        snapshot.mode = newMode;
        currentIndex = imageClamp(index);
        uiRefreshThumbnails();
        return finish();
    default:
        return true;
    }
}

bool DocumentModeController::setCurrentIndex(int32_t index)
{
    if (mode == ToolMode::None)
        return false;
    currentIndex = index;
    if (panorama->kind == kPanoramaMultiRow) {
        if (!multiRow())
            return false;
        // The current index is the image's place in the panorama's own
        // list, as the panels and the edit tools read it.
        if (mode != ToolMode::Graphics) {
            InputImages& images = panorama->images;
            for (size_t i = 0; i < images.size(); ++i)
                images[i]->selected = int64_t(i) == index;
        }
        return true;
    }
    switch (mode) {
    case ToolMode::Alignment:
        panorama->restorePairOverlap(index);
        return true;
    case ToolMode::Exposure:
        return true;
    case ToolMode::Details:
        if (singlerow::PanoramaSingleRow* single = singleRow())
            single->selectDetailPair(index);
        return true;
    case ToolMode::Blending:
        if (singlerow::PanoramaSingleRow* single = singleRow())
            single->selectBlendPair(index);
        return true;
    default:
        return false;
    }
}

int32_t DocumentModeController::selectedImageCount() const
{
    const InputImages& images = panorama->images;
    return int32_t(std::count_if(images.begin(), images.end(), isSelected));
}

void DocumentModeController::selectOnly(int32_t index)
{
    InputImages& images = panorama->images;
    for (size_t i = 0; i < images.size(); ++i)
        images[i]->selected = int64_t(i) == index;
}

bool DocumentModeController::clearSelection()
{
    for (InputImage* image : panorama->images)
        image->selected = false;
    currentIndex = -1;
    if (panorama->graphics)
        for (const auto& item : panorama->graphics->items)
            if (item->image)
                item->image->selected = false;
    return true;
}

bool DocumentModeController::swapImages(int32_t a, int32_t b)
{
    InputImages& images = panorama->images;
    const int32_t n = int32_t(images.size());
    if (a < 0 || a >= n || b < 0 || b >= n)
        return false;
    std::swap(images[size_t(a)], images[size_t(b)]);
    if (currentIndex == a)
        currentIndex = b;
    else if (currentIndex == b)
        currentIndex = a;
    return true;
}

bool DocumentModeController::moveSelectedTo(int32_t position)
{
    InputImages& images = panorama->images;
    const int32_t n = int32_t(images.size());
    const int32_t k = selectedImageCount();
    if (k == 0)
        return false;
    const std::vector<InputImage*> before(images.begin(), images.end());

    int32_t a = position;
    for (int32_t l = 0; l < k; ++l) {
        const int32_t c = a + l;
        int32_t j = 0;
        for (int32_t p = 0; p < n; ++p)
            if (images[size_t(p)]->selected && (p < a || p >= c)) {
                j = p;
                break;
            }
        if (j >= 0 && j < n && c >= 0 && c <= n && c != j) {
            if (j > c)
                for (int32_t d = j; d > c; --d)
                    swapImages(d - 1, d);
            else if (j < c - 1)
                for (int32_t d = j; d <= c - 2; ++d)
                    swapImages(d, d + 1);
        }
        if (j < a)
            --a;
    }

    int32_t w = 0, h = 0;
    panorama->canvasSize(w, h);
    uiRefreshThumbnails();
    refreshCamera();
    // The project stores the order, so a new one must not close unasked.
    if (!std::equal(before.begin(), before.end(), images.begin(), images.end()))
        state->modified = 1;
    return true;
}

void DocumentModeController::moveSelectedLeft()
{
    const InputImages& images = panorama->images;
    const auto first = std::find_if(images.begin(), images.end(), isSelected);
    if (first == images.end())
        return;
    moveSelectedTo(std::max(int32_t(first - images.begin()) - 1, 0));
}

bool DocumentModeController::removeSelectedImages()
{
    if (state->stage > 1)
        return false;
    InputImages& images = panorama->images;
    for (size_t p = images.size(); p-- > 0;) {
        if (!images[p]->selected)
            continue;
        images.removeAt(p);
        if (p == 0)
            break;
    }
    refreshCamera();
    currentIndex = -1;
    if (images.empty())
        panorama->gridAlign.reset();
    state->modified = 1;
    return true;
}

bool DocumentModeController::reverseOrder(bool selectedOnly)
{
    if (state->stage > 1)
        return false;
    InputImages& images = panorama->images;
    const size_t n = images.size();
    if (!selectedOnly) {
        for (size_t i = 0; i < n / 2; ++i)
            std::swap(images[i], images[n - 1 - i]);
    } else {
        std::vector<size_t> selected;
        for (size_t i = 0; i < n; ++i)
            if (images[i]->selected)
                selected.push_back(i);
        if (selected.size() < 2)
            return false;
        const size_t d = selected.size();
        for (size_t j = 0; j < d / 2; ++j)
            std::swap(images[selected[j]], images[selected[d - 1 - j]]);
    }
    refreshCamera();
    int32_t w = 0, h = 0;
    panorama->canvasSize(w, h);
    state->modified = 1;
    return true;
}

} // namespace vdr
