#include "panorama/PanoramaBase.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectPaths.h"
#include "platform/FileSystem.h"
#include "panorama/HotspotSet.h"
#include "panorama/ImageFileSource.h"
#include "panorama/PanoramaState.h"
#include "panorama/TemporaryFiles.h"
#include "render/blend/InsertedGraphics.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

std::mutex loadHookMutex;
std::function<void(int32_t, const std::wstring&)> loadHook;

// The index of the first file of the run found unusable; -1 while none is.
std::atomic<int32_t> failedIndex{-1};

// Files are loaded in parallel, so a later file can fail before an earlier
// one is read: the lowest failing index is kept, since the run adds every
// file before it.
void noteFailure(int32_t index)
{
    int32_t seen = failedIndex.load();
    while ((seen < 0 || index < seen) && !failedIndex.compare_exchange_weak(seen, index)) {
    }
}

double elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

std::wstring fileNameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Runs its action when the scope ends, however it ends.
template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : action(std::move(f)) {}
    ~ScopeExit() { action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F action;
};

} // namespace

namespace testing {
void setLoadFileHook(std::function<void(int32_t, const std::wstring&)> hook)
{
    std::lock_guard<std::mutex> lock(loadHookMutex);
    loadHook = std::move(hook);
}
} // namespace testing

PanoramaBase::PanoramaBase(std::wstring panoramaName, int32_t number, PanoramaState* panoramaState,
                           PanoramaOptions* panoramaOptions, PanoramaMetadata* panoramaMetadata)
    : state(panoramaState), options(panoramaOptions), metadata(panoramaMetadata),
      colorManagement(std::make_unique<ColorManagement>()),
      tonemap(&panoramaOptions->tonemap, &panoramaOptions->hdrMode, &colorManagement->cms)
{
    kind = kPanoramaSingleRow;
    name = std::move(panoramaName);
    state->documentNumber = number;
    angleRange = noAngleRange();
    graphics = std::make_unique<InsertedGraphics>();
    lastCanvasSize[0] = lastCanvasSize[1] = 0;
    hotspots = std::make_unique<HotspotSet>();
    images.clear();
}

PanoramaBase::~PanoramaBase()
{
    for (InputImage* image : images)
        if (image && image->workImage)
            for (LinkedFileRef* ref : {&image->workImage->sourceInfo.workFile, &image->workImage->sourceInfo.singleRowFile})
                deleteTemporaryFile(*ref);
    images.clear();
    result.reset();
    resultHistory.clear();
    hotspots.reset();
    hotspotsSecond.reset();
    options->viewerSettings.clear();
    options->viewerStartView.clear();
    options->viewSettings = ViewSettings();
    options->reset();
    graphics->clear();
    graphics.reset();
    colorManagement.reset();
}

void PanoramaBase::canvasSize(int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    for (const InputImage* image : images)
        if (image && image->workImage) {
            width += image->workImage->width;
            height = std::max(height, image->workImage->height);
        }
    lastCanvasSize[0] = width;
    lastCanvasSize[1] = height;
}

void PanoramaBase::showLoadingStatus(const std::wstring& path)
{
    uiProgressStatus(L"Bild " + fileNameOf(path) + L" laden...");
}

void PanoramaBase::reportLoadError(const std::wstring& path, int32_t loadErrorKind)
{
    std::wstring text;
    switch (loadErrorKind) {
    case kLoadErrorMissing: text = L"Datei " + path + L" nicht gefunden!"; break;
    case kLoadErrorFailed: text = L"Fehler beim Laden von " + path + L" !"; break;
    case kLoadErrorUnknownFormat: text = L"Unbekanntes Bildformat in Datei " + path + L" !"; break;
    default: return;
    }
    uiErrorOverProgress(text, L"Fehler");
}

void PanoramaBase::loadFile(int32_t index, const std::wstring& path, const RawLoadOptions* raw, bool keepFloat,
                            bool applyExifOrientation, std::vector<InputImage*>& results)
{
    // The first file of a new panorama settles the working profile; every
    // other task waits for that. Whatever happens to the first file, its
    // task ends by releasing the others, or the run would never end.
    const bool settles = index == 0 && !state->imagesPresent;
    bool settled = false;
    auto settle = [&] {
        if (!settles || settled)
            return;
        settled = true;
        {
            std::lock_guard<std::mutex> lock(imagesMutex);
            state->imagesPresent = true;
        }
        imagesChanged.notify_all();
    };
    ScopeExit release([&] { settle(); });

    // Files after an unusable one are not added: skip them. Files before it
    // still load, because the run adds them.
    const int32_t failedSoFar = failedIndex.load();
    if (failedSoFar >= 0 && failedSoFar < index)
        return;
    int32_t error = 0;
    InputImage* image = nullptr;
    if (!fileExists(path)) {
        noteFailure(index);
        error = kLoadErrorMissing;
    } else {
        try {
            {
                std::function<void(int32_t, const std::wstring&)> hook;
                {
                    std::lock_guard<std::mutex> lock(loadHookMutex);
                    hook = loadHook;
                }
                if (hook)
                    hook(index, path);
            }
            showLoadingStatus(path);
            image = new InputImage(path, raw, keepFloat, options->loadMode, &colorManagement->cms);
            results[size_t(index)] = image;
            error = image->loadStatus;
        } catch (const std::exception& e) {
            jobLogAnyThread("loading %s failed: %s", platform::toNativePath(path).c_str(), e.what());
            error = kLoadErrorFailed;
        } catch (...) {
            error = kLoadErrorFailed;
        }
        if (error != 0) {
            std::lock_guard<std::mutex> lock(imagesMutex);
            noteFailure(index);
        }
    }
    if (settles) {
        if (error == 0 && image && image->image)
            colorManagement->setWorkingProfile(image->image->iccProfile.bytes, image->image->iccProfile.length);
        settle();
    }
    {
        std::unique_lock<std::mutex> lock(imagesMutex);
        imagesChanged.wait(lock, [&] { return state->imagesPresent; });
    }
    if (error == 0 && image) {
        try {
            prepareWorkImage(image, applyExifOrientation, true);
        } catch (const std::exception& e) {
            jobLogAnyThread("preparing %s failed: %s", platform::toNativePath(path).c_str(), e.what());
            image->loadStatus = inputLoadNoImage;
            noteFailure(index);
        }
    }
}

bool PanoramaBase::loadImages(std::vector<std::wstring>& files, bool applyExifOrientation,
                              const std::vector<RawLoadOptions>* rawOptions, int32_t singleRowMegapixels,
                              bool quiet)
{
    if (state->stage > 1)
        return false;
    uiProgressFraction(0.0);
    const int32_t count = int32_t(files.size());
    std::vector<InputImage*> results(files.size(), nullptr);
    const bool keepFloat = kind == kPanoramaMultiRow ? true : isPanoramaAngleSet();
    const RawLoadOptions* firstRaw = rawOptions && !rawOptions->empty() ? &(*rawOptions)[0] : nullptr;

    int32_t taskLimit = 0;
    if (!files.empty()) {
        ImageFileSource first(files[0], firstRaw, true, keepFloat, options->loadMode);
        if (first.readHeader() && images.empty()) {
            const double pixels = double(first.header.width) * double(first.header.height);
            if (kind != kPanoramaMultiRow && singleRowMegapixels > 0) {
                const double limit = double(singleRowMegapixels) * 1000000.0;
                options->workMegapixels = int8_t(singleRowMegapixels);
                options->workScale = pixels < limit ? 1.0 : 1.0 / std::sqrt(pixels / limit);
            } else if (kind == kPanoramaMultiRow && pixels > 0.0) {
                const double budget = std::clamp(appSettings.images.previewSize42, 200000, 40000000);
                options->previewScale = std::min(1.0, std::sqrt(budget / pixels));
            }
        }
        if (const ImagePluginHost* host = imagePluginHost()) {
            const int32_t entry = first.header.entryIndex;
            if (entry >= 0 && entry == host->rawIndex)
                taskLimit = 6;
            else if (entry >= 0 && entry == host->dngIndex)
                taskLimit = 8;
        }
    }

    const auto loadStart = std::chrono::steady_clock::now();
    failedIndex.store(-1);
    {
        std::lock_guard<std::mutex> lock(imagesMutex);
        state->imagesPresent = !images.empty();
    }
    mainPool.loop(
        0, count,
        [&](int i) {
            const RawLoadOptions* raw = rawOptions && size_t(i) < rawOptions->size() ? &(*rawOptions)[size_t(i)] : nullptr;
            loadFile(i, files[size_t(i)], raw, keepFloat, applyExifOrientation, results);
        },
        LoopPerIndex, [](double fraction) { uiProgressFraction(fraction); }, taskLimit, 0, 0);
    jobLog("load images: %.0f ms", std::floor(elapsedMs(loadStart)));

    const int32_t failed = failedIndex.load();
    if (!quiet && failed >= 0) {
        const InputImage* entry = results[size_t(failed)];
        reportLoadError(files[size_t(failed)], entry ? entry->loadStatus : kLoadErrorFailed);
    }

    bool allAdded = true;
    const auto addStart = std::chrono::steady_clock::now();
    for (InputImage*& entry : results) {
        if (!entry || !entry->workImage || entry->loadStatus != inputLoadOk) {
            allAdded = false;
            break;
        }
        if (!metadata->geotag.positionValid && !metadata->geotag.directionValid && !metadata->geotag.altitudeValid &&
            entry->metadata.exif)
            metadata->readGps(*entry->metadata.exif);
        images.append(entry);
        int32_t w = 0, h = 0;
        canvasSize(w, h);
        entry = nullptr;
    }
    jobLog("add images: %.0f ms", std::floor(elapsedMs(addStart)));
    for (InputImage* entry : results)
        delete entry;

    if (!images.empty())
        metadata->readCamera(images[0]->metadata.exif.get());
    assignCaptureOrder();
    endLoadingRun();
    return allAdded;
}

void PanoramaBase::endLoadingRun()
{
    uiProgressFraction(0.0);
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    state->stage = 1;
    state->modified = 1;
}

bool PanoramaBase::reloadImages()
{
    if (state->stage != 1)
        return false;
    uiProgressFraction(0.0);
    std::vector<std::wstring> files;
    for (const InputImage* image : images)
        if (image->workImage)
            files.push_back(image->workImage->sourceInfo.source.path);
    images.clear();
    loadImages(files, appSettings.exifAutoRotate, nullptr, options->workMegapixels, false);
    endLoadingRun();
    return true;
}

int32_t PanoramaBase::replaceImages(std::vector<std::wstring>&)
{
    return 0;
}

int32_t PanoramaBase::replaceImage(InputImage*, int32_t, bool, std::vector<int32_t>*)
{
    return -1;
}

void PanoramaBase::reset()
{
    state->reset();
}

void PanoramaBase::assignCaptureOrder()
{
    std::vector<std::pair<int64_t, size_t>> order;
    for (size_t i = 0; i < images.size(); ++i) {
        const int64_t t = images[i]->metadata.captureTime();
        order.emplace_back(t < 0 ? INT64_MAX : t, i);
    }
    std::stable_sort(order.begin(), order.end());
    for (size_t rank = 0; rank < order.size(); ++rank)
        images[order[rank].second]->captureOrder = int32_t(rank);
}

void PanoramaBase::defaultSaveFormats(int32_t pixelType, int32_t& ldrFormat, int32_t& hdrFormat) const
{
    const ImagePluginHost* host = imagePluginHost();
    ldrFormat = state->lastLdrFormat;
    if (ldrFormat == -1 && host) {
        const int32_t own = !images.empty() && images[0]->workImage
                                ? images[0]->workImage->sourceInfo.source.header.entryIndex
                                : -1;
        const bool kept = own >= 0 && (own == host->tiffIndex || own == host->bigTiffIndex || own == host->jpegIndex ||
                                       own == host->jpegXlIndex || own == host->psdIndex || own == host->psbIndex);
        ldrFormat = kept ? own : pixelType == kPixelRgba8 ? host->jpegIndex : host->tiffIndex;
        switch (appSettings.exportFormats.ldrOutputFormat) {
        case 1: ldrFormat = host->jpegIndex; break;
        case 2: ldrFormat = host->tiffIndex; break;
        case 3: ldrFormat = host->psdIndex; break;
        case 4: ldrFormat = host->pngIndex; break;
        case 5: ldrFormat = host->bmpIndex; break;
        default: break;
        }
    }
    hdrFormat = state->lastHdrFormat;
    if (hdrFormat == -1 && host) {
        const int32_t setting = appSettings.exportFormats.hdrOutputFormat;
        hdrFormat = setting == 0 ? host->tiffIndex : setting == 2 ? host->hdrIndex : host->exrIndex;
    }
}

int32_t PanoramaBase::outputProjection() const
{
    if (kind == kPanoramaPlanar)
        return kProjectionPlanar;
    if (kind == kPanoramaMultiRow)
        return options->cylindricalOutput ? kProjectionCylindrical : kProjectionSpherical;
    return options->layout.spherical ? kProjectionSpherical : kProjectionCylindrical;
}

} // namespace vdr
