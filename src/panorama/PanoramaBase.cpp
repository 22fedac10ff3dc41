#include "panorama/PanoramaBase.h"

#include <algorithm>
#include <new>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>

#include <QString>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/Helpers.h"
#include "image/ImageScaling.h"
#include "image/ImageScalingRotation.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "io/ExifData.h"
#include "io/ImageMetadata.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectPaths.h"
#include "panorama/DiskBlendingSR.h"
#include "panorama/HotspotSet.h"
#include "panorama/ImageFileSource.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/SingleRowAlign.h"
#include "panorama/TemporaryFiles.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "registration/ExposureCorrection.h"
#include "render/blend/Blender.h"
#include "render/blend/InsertedGraphics.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

std::mutex loadHookMutex;
std::function<void(int32_t, const std::wstring&)> loadHook;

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

std::function<void()> destructorProbe;

void setDestructorProbe(std::function<void()> probe)
{
    destructorProbe = std::move(probe);
}
} // namespace testing

PanoramaBase::PanoramaBase(std::wstring panoramaName, int32_t number, PanoramaState* panoramaState,
                           PanoramaOptions* panoramaOptions, PanoramaMetadata* panoramaMetadata)
    : state(panoramaState), options(panoramaOptions), metadata(panoramaMetadata),
      colorManagement(std::make_unique<ColorManagement>()),
      tonemap(&panoramaOptions->tonemap, &panoramaOptions->hdrMode, &colorManagement->cms)
{
    // The tone mapper of a new document converts HDR output only when the
    // HDR mode merges into one tone-mapped image (2 or 6); the colour
    // adjustments switch on once a tool sets them.
    tonemap.active = false;
    tonemap.tonemap = options->hdrMode == 2 || options->hdrMode == 6;
    tonemap.pixelOp = tonemap.tonemap ? &hdr::PostProcessTonemap::tonemapPixel : &hdr::PostProcessTonemap::noPixelOp;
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
    if (testing::destructorProbe)
        testing::destructorProbe();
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
    const PanoImage* first = images.empty() ? nullptr : images[0]->workImage.get();
    if (!first || !first->hasStorage()) {
        if (result) {
            width = result->width;
            height = result->height;
        }
    } else {
        // Left to right, each image overlapping the one before by its
        // overlapWidth and offset against it by offsetY; an image above the
        // top edge moves every earlier one down.
        std::vector<PanoImage*> strip;
        for (InputImage* image : images)
            if (image->workImage)
                strip.push_back(image->workImage.get());
        strip[0]->positionX = 0;
        strip[0]->positionY = 0;
        int32_t running = strip[0]->width;
        for (size_t i = 1; i < strip.size(); ++i) {
            PanoImage& work = *strip[i];
            work.positionX = running - work.overlapWidth;
            work.positionY = strip[i - 1]->positionY + work.offsetY;
            running += work.width - work.overlapWidth;
            if (work.positionY < 0) {
                for (size_t j = 0; j < i; ++j)
                    strip[j]->positionY -= work.positionY;
                work.positionY = 0;
            }
        }
        width = running;
        for (const PanoImage* work : strip)
            height = std::max(height, work->positionY + work->height);
    }
    const bool changed = width != lastCanvasSize[0] || height != lastCanvasSize[1];
    lastCanvasSize[0] = width;
    lastCanvasSize[1] = height;
    if (changed)
        uiRefreshDocument();
}

void PanoramaBase::showLoadingStatus(const std::wstring& path)
{
    uiProgressStatus(L"Bild " + fileNameOf(path) + L" laden...");
}

std::wstring PanoramaBase::loadErrorText(const std::wstring& path, int32_t loadErrorKind, const std::wstring& reason)
{
    std::wstring text;
    switch (loadErrorKind) {
    case kLoadErrorMissing: text = L"Datei " + path + L" nicht gefunden!"; break;
    case kLoadErrorFailed: text = L"Fehler beim Laden von " + path + L" !"; break;
    case kLoadErrorUnknownFormat: text = L"Unbekanntes Bildformat in Datei " + path + L" !"; break;
    default: return text;
    }
    if (!reason.empty())
        text += L"\n" + reason;
    return text;
}

void PanoramaBase::reportLoadError(const std::wstring& path, int32_t loadErrorKind, const std::wstring& reason)
{
    const std::wstring text = loadErrorText(path, loadErrorKind, reason);
    if (!text.empty())
        uiErrorOverProgress(text, L"Fehler");
}

std::wstring PanoramaBase::loadErrorsText(const std::vector<std::wstring>& texts)
{
    // One box for the whole run, short enough to fit the screen: the first
    // files by name, the rest by their number.
    std::wstring text;
    const size_t named = std::min(texts.size(), kNamedLoadFailures);
    for (size_t i = 0; i < named; ++i) {
        if (!text.empty())
            text += L"\n\n";
        text += texts[i];
    }
    if (texts.size() > named)
        text += L"\n\nWeitere " + std::to_wstring(texts.size() - named) + L" Dateien konnten nicht geladen werden.";
    return text;
}

void PanoramaBase::reportLoadErrors(const std::vector<std::wstring>& texts)
{
    const std::wstring text = loadErrorsText(texts);
    if (!text.empty())
        uiErrorOverProgress(text, L"Fehler");
}

void PanoramaBase::loadFile(int32_t index, const std::wstring& path, const RawLoadOptions* raw, bool keepFloat,
                            bool applyExifOrientation, bool settlesProfile, const ImageFileSource* read,
                            std::vector<InputImage*>& results, std::vector<int32_t>& errors)
{
    // One file of a new panorama settles the working profile; every other
    // task waits for that. Whatever happens to that file, its task ends by
    // releasing the others, or the run would never end.
    const bool settles = settlesProfile && !state->imagesPresent;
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

    int32_t error = 0;
    InputImage* image = nullptr;
    if (!fileExists(path)) {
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
            image = read ? new InputImage(*read, &colorManagement->cms)
                         : new InputImage(path, raw, keepFloat, options->loadMode, &colorManagement->cms);
            results[size_t(index)] = image;
            error = image->loadStatus;
        } catch (const std::exception& e) {
            jobLogAnyThread("loading %s failed: %s", platform::toNativePath(path).c_str(), e.what());
            error = kLoadErrorFailed;
        } catch (...) {
            error = kLoadErrorFailed;
        }
    }
    errors[size_t(index)] = error;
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
            if (dynamic_cast<const std::bad_alloc*>(&e))
                image->loadFailure = L"not enough memory to prepare the image";
            errors[size_t(index)] = inputLoadNoImage;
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
    int32_t taskLimit = 0;
    // One header read a file, on the pool's threads: the scales follow the
    // first file that can be read (an unreadable one before it is left out
    // of the run), and a new panorama's working profile the first file that
    // carries one (a camera's raw file carries none the reader would give).
    // The headers read here go with their files to the loads, which read
    // the pixels alone.
    struct HeaderRead {
        bool readable = false;
        bool profiled = false;
        ImageFileSource source;
    };
    std::vector<HeaderRead> reads;
    size_t settler = 0;
    if (!files.empty()) {
        reads.resize(files.size());
        const ImagePluginHost* readers = imagePluginHost();
        // The raw converters' header reads take as much memory as their
        // loads: no more of them at once than of those.
        int32_t headerTasks = 0;
        for (const std::wstring& file : files) {
            const int32_t entry = readers ? readers->entryForFile(file) : -1;
            if (entry < 0)
                continue;
            if (entry == readers->rawIndex) {
                headerTasks = 6;
                break;
            }
            if (entry == readers->dngIndex)
                headerTasks = 8;
        }
        mainPool.loop(
            0, count,
            [&](int i) {
                const size_t at = size_t(i);
                const RawLoadOptions* raw = rawOptions && at < rawOptions->size() ? &(*rawOptions)[at] : nullptr;
                ImageFileSource source(files[at], raw, true, keepFloat, options->loadMode);
                const bool cameraRaw = readers && readers->rawIndex >= 0 &&
                                       readers->entryForFile(files[at]) == readers->rawIndex;
                IccProfileData profile;
                reads[at].readable = source.readHeader(cameraRaw || !images.empty() ? nullptr : &profile);
                reads[at].profiled = reads[at].readable && !profile.empty();
                reads[at].source = source;
            },
            LoopPerIndex, nullptr, headerTasks, 0, 0);
        bool readable = false;
        ImageLoadInfo header;
        for (const HeaderRead& read : reads)
            if (read.readable) {
                readable = true;
                header = read.source.header;
                break;
            }
        for (size_t i = 0; i < reads.size(); ++i)
            if (reads[i].profiled) {
                settler = i;
                break;
            }
        if (readable && images.empty()) {
            const double pixels = double(header.width) * double(header.height);
            if (kind != kPanoramaMultiRow && singleRowMegapixels > 0) {
                const double limit = double(singleRowMegapixels) * 1000000.0;
                options->workMegapixels = int8_t(singleRowMegapixels);
                options->workScale = pixels < limit ? 1.0 : 1.0 / std::sqrt(pixels / limit);
            }
        }
        if (const ImagePluginHost* host = imagePluginHost()) {
            const int32_t entry = readable ? header.entryIndex : -1;
            if (entry >= 0 && entry == host->rawIndex)
                taskLimit = 6;
            else if (entry >= 0 && entry == host->dngIndex)
                taskLimit = 8;
        }
    }

    const auto loadStart = std::chrono::steady_clock::now();
    std::vector<int32_t> errors(files.size(), 0);
    {
        std::lock_guard<std::mutex> lock(imagesMutex);
        state->imagesPresent = !images.empty();
    }
    // The settling file's task runs first (the tasks start in index order,
    // and the others wait for it), the others after it in list order.
    const int32_t settling = images.empty() ? int32_t(settler) : 0;
    mainPool.loop(
        0, count,
        [&](int task) {
            const int32_t i = task == 0 ? settling : task <= settling ? task - 1 : task;
            const RawLoadOptions* raw = rawOptions && size_t(i) < rawOptions->size() ? &(*rawOptions)[size_t(i)] : nullptr;
            const size_t at = size_t(i);
            const ImageFileSource* read = at < reads.size() && reads[at].readable ? &reads[at].source : nullptr;
            loadFile(i, files[at], raw, keepFloat, applyExifOrientation, task == 0, read, results, errors);
        },
        LoopPerIndex, [](double fraction) { uiProgressFraction(fraction); }, taskLimit, 0, 0);
    jobLog("load images: %.0f ms", std::floor(elapsedMs(loadStart)));

    // Every readable file is added in list order; an unreadable one is left
    // out and named, so one bad photo never costs the user the good ones.
    lastLoadFailure.clear();
    loadFailures.clear();
    const auto addStart = std::chrono::steady_clock::now();
    for (size_t i = 0; i < results.size(); ++i) {
        InputImage*& entry = results[i];
        if (!entry || !entry->workImage || entry->loadStatus != inputLoadOk) {
            int32_t failure = entry && entry->loadStatus != inputLoadOk ? entry->loadStatus : errors[i];
            if (failure == 0 || failure == inputLoadNoImage)
                failure = kLoadErrorFailed;
            loadFailures.push_back(loadErrorText(files[i], failure, entry ? entry->loadFailure : std::wstring()));
            continue;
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
    const bool allAdded = loadFailures.empty();
    if (!allAdded) {
        lastLoadFailure = loadFailures.front();
        if (!quiet)
            reportLoadErrors(loadFailures);
    }

    if (kind != kPanoramaMultiRow && isPanoramaAngleSet() && !images.empty() && images[0]->workImage &&
        isFloatPixelType(int32_t(images[0]->workImage->pixelType)))
        updateHdrHistogram(images[0]->workImage.get());
    if (!images.empty())
        metadata->readCamera(cameraExif());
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

namespace {

// The single-row placement of a work image that a replacement keeps: the
// aligner run on the new pixels only re-warps the image, the strip's place
// in the row stays as it was.
struct StripPlacement {
    int32_t positionX, positionY, overlapWidth, offsetY, cutLeft, cutRight;
    bool overlapBlended, overlapFound;

    explicit StripPlacement(const singlerow::SingleRowImage& s)
        : positionX(s.positionX), positionY(s.positionY), overlapWidth(s.overlapWidth), offsetY(s.offsetY),
          cutLeft(s.cutLeft), cutRight(s.cutRight), overlapBlended(s.overlapBlended), overlapFound(s.overlapFound)
    {
    }
    void restore(singlerow::SingleRowImage& s) const
    {
        s.positionX = positionX;
        s.positionY = positionY;
        s.overlapWidth = overlapWidth;
        s.offsetY = offsetY;
        s.cutLeft = cutLeft;
        s.cutRight = cutRight;
        s.overlapBlended = overlapBlended;
        s.overlapFound = overlapFound;
    }
};

bool swapsSides(int32_t orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// The record takes the image's size and profile; a cache file of this
// process is written again with the new pixels. A path this process did not
// create is left alone (rewriting it would first remove it).
void rewriteRecord(const PanoImage& image, LinkedFileRef& ref)
{
    ref.width = image.width;
    ref.height = image.height;
    ref.iccProfile = image.iccProfile;
    ref.extra = -1;
    if (ref.keepFile || ref.path.empty())
        return;
    if (!isOwnTemporaryFile(ref.path)) {
        jobLog("work file not rewritten (not made here): %s", platform::toNativePath(ref.path).c_str());
        return;
    }
    saveTemporaryBmp(image, ref.path, true);
}

std::wstring formatName(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring formatName(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return fromUtf8(buffer);
}

} // namespace

int32_t PanoramaBase::replaceImages(std::vector<std::wstring>& files)
{
    uiProgressFraction(0.0);
    orderFilesByCaptureTime(files);
    std::vector<int32_t> pairs;
    int32_t failure = 0;
    int32_t failedFile = -1;
    int32_t failedStatus = kLoadErrorFailed;
    std::wstring failedReason;
    size_t k = 0;
    const bool keepFloat = kind == kPanoramaMultiRow;
    for (size_t i = 0; i < images.size() && k < files.size(); ++i) {
        InputImage* listed = images[i];
        if (!listed->workImage || !listed->selected)
            continue;
        if (uiIsCancelled())
            return -3;
        const std::wstring& path = files[k];
        {
            std::ifstream probe(platform::toNativePath(path), std::ios::binary);
            if (!probe) {
                failedFile = int32_t(k);
                failedStatus = kLoadErrorFailed;
                failedReason.clear();
                ++k;
                continue;
            }
        }
        showLoadingStatus(path);
        auto fresh = std::make_unique<InputImage>(path, nullptr, keepFloat, options->loadMode, &colorManagement->cms);
        if (fresh->loadStatus != inputLoadOk || !fresh->image) {
            failedFile = int32_t(k);
            failedStatus = fresh->loadStatus != inputLoadOk ? fresh->loadStatus : kLoadErrorFailed;
            failedReason = fresh->loadFailure;
            failure = -2;
            break;
        }
        fresh->image->setOpaque();
        const int32_t replaced = replaceImage(fresh.get(), int32_t(i), true, &pairs);
        if (replaced < 0) {
            failure = replaced;
            break;
        }
        // A full-circle strip repeats its first photograph at the end: both
        // copies take the new pixels.
        const bool closingCopy = options->layout.fullCircle && kind != kPanoramaMultiRow && images.size() > 1 &&
                                 state->stage >= 3 && (i == 0 || i + 1 == images.size());
        if (closingCopy) {
            const int32_t other = i == 0 ? int32_t(images.size()) - 1 : 0;
            auto copy = std::make_unique<InputImage>(path, nullptr, false, options->loadMode, &colorManagement->cms);
            if (copy->loadStatus != inputLoadOk || !copy->image) {
                failedFile = int32_t(k);
                failedStatus = copy->loadStatus != inputLoadOk ? copy->loadStatus : kLoadErrorFailed;
                failedReason = copy->loadFailure;
                failure = -2;
                break;
            }
            copy->image->setOpaque();
            const int32_t second = replaceImage(copy.get(), other, true, &pairs);
            if (second < 0) {
                failure = second;
                break;
            }
        }
        ++k;
    }
    if (failedFile >= 0)
        reportLoadError(files[size_t(failedFile)], failedStatus, failedReason);
    if (kind != kPanoramaMultiRow && !pairs.empty() && state->stage > 7)
        if (auto* strip = dynamic_cast<singlerow::PanoramaSingleRow*>(this)) {
            strip->resetBlend(false);
            for (const int32_t pair : pairs)
                strip->selectBlendPair(pair);
        }
    assignCaptureOrder();
    uiProgressFraction(0.0);
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    state->modified = 1;
    return failure < 0 ? failure : int32_t(k);
}

int32_t PanoramaBase::replaceImage(InputImage* fresh, int32_t index, bool convert, std::vector<int32_t>* pairsToRedo)
{
    if (!fresh || !fresh->image || index < 0 || size_t(index) >= images.size())
        return -1;
    InputImage* listed = images[size_t(index)];
    PanoImage* full = listed->image.get();
    PanoImage* work = listed->workImage.get();
    if (!full || !work)
        return -1;
    PanoImage& incoming = *fresh->image;
    const StripPlacement placement(*work);

    // The full image's size as its source cache recorded it. A new image of
    // another size is refused before anything changes, so the image keeps
    // its pixels, edits and cache files.
    const LinkedFileRef& record = full->sourceInfo.workFile;
    int32_t fullWidth = full->width, fullHeight = full->height;
    if (record.width > 0 && record.height > 0) {
        const bool swapped = swapsSides(record.orientation);
        fullWidth = swapped ? record.height : record.width;
        fullHeight = swapped ? record.width : record.height;
    }
    if (incoming.width != fullWidth || incoming.height != fullHeight)
        return -1;
    if (full->width != fullWidth || full->height != fullHeight) {
        std::copy(&full->savedOutline[0][0], &full->savedOutline[0][0] + 8, &full->outline[0][0]);
        full->cutLeft = full->cutRight = 0;
    }
    full->setSize(fullWidth, fullHeight);
    full->iccProfile = IccProfileData();

    if (convert)
        colorManagement->convertToWorkingProfile(incoming.iccProfile, incoming);
    if (!full->convertFrom(incoming, colorManagement->cms)) {
        jobLog("replace image %d: pixel type %u cannot take %u", index, full->pixelType, incoming.pixelType);
        return -1;
    }
    // The pixels' profile goes with them, so the source cache records the
    // one its pixels are in.
    full->iccProfile = incoming.iccProfile;
    for (LinkedFileRef* ref : {&full->sourceInfo.workFile, &full->sourceInfo.singleRowFile})
        deleteTemporaryFile(*ref);
    full->sourceInfo.source = incoming.sourceInfo.source;

    const double scale = options->workScale;
    const int32_t workWidth = std::max(1, int32_t(double(incoming.width) * scale + 0.5));
    const int32_t workHeight = std::max(1, int32_t(double(incoming.height) * scale + 0.5));
    std::unique_ptr<PanoImage> scaled = incoming.createScaledCopy(workWidth, workHeight, nullptr, &colorManagement->cms, 0);
    cacheSourceImage(full, 0);
    work->setSize(workWidth, workHeight);
    if (scaled)
        work->convertFrom(*scaled, colorManagement->cms);
    scaled.reset();
    listed->keypoints.clear();
    listed->keypoints.meanGrey = -1;
    listed->keypoints.valid = false;

    listed->history.applyToImage(work, nullptr, 1.0);
    listed->mask.applyToImage(*work);

    std::swap(listed->metadata, fresh->metadata);
    fresh->metadata.reset();

    work->sourceInfo.source = full->sourceInfo.source;
    listed->thumbnail = createThumbnail(work, &colorManagement->cms);

    if (state->stage >= 2)
        rewriteRecord(*work, work->sourceInfo.workFile);
    if (state->stage >= 5 && kind != kPanoramaMultiRow) {
        std::unique_ptr<singlerow::GlobalAlign> aligner;
        if (state->classicAlignment)
            aligner = std::make_unique<singlerow::OldSingleRowAlign>();
        else
            aligner = std::make_unique<singlerow::SingleRowAlign>();
        aligner->setup(true, options, state->classicAlignment, true);
        {
            InputImages single;
            single.append(listed);
            aligner->align(single, true, !options->fixedLensGeometry, options->fixedVignetting != 0,
                           colorManagement->cms);
        }
        aligner.reset();
        rewriteRecord(*work, work->sourceInfo.singleRowFile);
        // The aligner leaves the warp (outline and warped flag); the strip's
        // place in the row is the one it had.
        placement.restore(*work);
    }
    if (state->stage >= 8 && pairsToRedo) {
        auto note = [&](int32_t pair) {
            if (std::find(pairsToRedo->begin(), pairsToRedo->end(), pair) == pairsToRedo->end())
                pairsToRedo->push_back(pair);
        };
        if (index - 1 >= 0)
            note(index - 1);
        if (size_t(index) + 1 < images.size())
            note(index);
    }
    return 1;
}

void PanoramaBase::orderFilesByCaptureTime(std::vector<std::wstring>& files)
{
    std::vector<int64_t> imageTimes;
    for (InputImage* image : images) {
        if (!image->workImage || !image->selected)
            continue;
        if (!image->metadata.exif)
            return;
        const int64_t t = image->metadata.captureTime();
        if (t < 0)
            return;
        imageTimes.push_back(t * 1000);
    }
    ImagePluginHost* host = imagePluginHost();
    if (!host)
        return;
    std::vector<std::pair<int64_t, std::wstring>> fileTimes;
    for (const std::wstring& path : files) {
        ImageLoadInfo info;
        auto exif = std::make_unique<ExifData>();
        host->load(path, nullptr, nullptr, nullptr, info, exif.get(), nullptr, nullptr, true, options->loadMode,
                   nullptr, false);
        ImageMetadata metadata;
        metadata.exif = std::move(exif);
        const int64_t t = metadata.captureTime();
        if (t < 0)
            return;
        fileTimes.emplace_back(t * 1000, path);
    }
    const size_t n = std::min(imageTimes.size(), fileTimes.size());
    for (size_t i = 0; i < n; ++i) {
        int64_t bestDifference = 1000000000;
        size_t best = i;
        for (size_t j = i; j < n; ++j) {
            const int64_t difference = std::llabs(fileTimes[j].first - imageTimes[i]);
            if (difference < bestDifference) {
                bestDifference = difference;
                best = j;
            }
        }
        std::swap(fileTimes[i], fileTimes[best]);
    }
    for (size_t i = 0; i < fileTimes.size(); ++i)
        files[i] = fileTimes[i].second;
}

std::wstring PanoramaBase::workBackupPrefix() const
{
    return uiTempFolder() + L"pan" +
           formatName("%0llx_%d_%0llx", static_cast<unsigned long long>(uiProcessId()), state->documentNumber,
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this))) +
           L"_oi_";
}

std::wstring PanoramaBase::sourceCacheName(const PanoImage* image) const
{
    const long long ms = static_cast<long long>(std::floor(nowMs()));
    return uiTempFolder() + L"pan" +
           formatName("%0llx_%d_%d_%0llx_%lld_", static_cast<unsigned long long>(uiProcessId()),
                      state->documentNumber, ThreadPool::currentWorkerSlot(),
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)), ms) +
           L"_ffs_" +
           formatName("%0llx%d", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(image)),
                      int32_t(images.size())) +
           L".bmp";
}

bool PanoramaBase::cacheSourceImage(PanoImage* image, int32_t orientation)
{
    if (!image)
        return false;
    const ImagePluginHost* host = imagePluginHost();
    const int32_t entry = image->sourceInfo.source.header.entryIndex;
    const bool rawOrDng = host && entry >= 0 && (entry == host->rawIndex || entry == host->dngIndex);
    LinkedFileRef& ref = image->sourceInfo.workFile;
    bool written = true;
    std::wstring path;
    if (rawOrDng) {
        path = sourceCacheName(image);
        written = saveTemporaryBmp(*image, path, true);
    }
    ref.width = image->width;
    ref.height = image->height;
    ref.keepFile = !rawOrDng;
    ref.orientation = ref.keepFile ? orientation : 0;
    ref.path = path;
    ref.extra = -1;
    ref.iccProfile = image->iccProfile;
    return written;
}

bool PanoramaBase::backupAll(std::wstring prefix, bool toSecondRecord, bool)
{
    std::atomic<bool> allWritten{true};
    mainPool.loop(
        0, int32_t(images.size()),
        [&](int i) {
            PanoImage* work = images[size_t(i)]->workImage.get();
            if (!work) {
                allWritten.store(false);
                return;
            }
            const std::wstring path = prefix + std::to_wstring(i) + L".bmp";
            if (!saveTemporaryBmp(*work, path, true))
                allWritten.store(false);
            LinkedFileRef& ref = toSecondRecord ? work->sourceInfo.singleRowFile : work->sourceInfo.workFile;
            ref.width = work->width;
            ref.height = work->height;
            ref.orientation = 0;
            ref.keepFile = false;
            ref.path = path;
            ref.extra = -1;
            ref.iccProfile = work->iccProfile;
        },
        LoopPerIndex, nullptr, 0, 0, 0);
    return allWritten.load();
}

bool PanoramaBase::rotateImages(uint32_t angle, bool selectedOnly)
{
    if (state->stage >= 2)
        return false;
    uiProgressStatus(L"Bild(er) drehen");
    // A mask is drawn on the unturned image: it goes, and the pixels it
    // emptied become visible again.
    for (InputImage* image : images)
        if (image->mask.bits) {
            if (image->workImage)
                image->workImage->setOpaque();
            image->mask.bits.reset();
            image->mask.picture.reset();
        }
    std::vector<InputImage*> targets;
    for (InputImage* image : images)
        if (!selectedOnly || image->selected)
            targets.push_back(image);
    const int32_t total = 100 * int32_t(targets.size());
    int32_t done = 0;
    if (angle != 90 && angle != 180 && angle != 270) {
        int32_t w = 0, h = 0;
        canvasSize(w, h);
        state->modified = 1;
        return false;
    }
    bool allTurned = true;
    for (InputImage* image : targets) {
        PanoImage* work = image->workImage.get();
        const bool turned =
            work && quarterRotate(*work, int32_t(angle), [&](double fraction) {
                reportRotationProgress(fraction, done, total);
            });
        if (turned) {
            image->history.addRotation(int32_t(angle));
            if (image->thumbnail)
                quarterRotate(*image->thumbnail, int32_t(angle), nullptr);
        } else {
            allTurned = false;
        }
        done += 100;
    }
    // The turned work images change the canvas.
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    state->modified = 1;
    return allTurned;
}

void PanoramaBase::reportRotationProgress(double fraction, int32_t done, int32_t total)
{
    const int32_t percent = int32_t(fraction * 100.0) + done;
    if (percent % 10 == 0 || total <= 0)
        return;
    uiProgressFraction(double(percent) / double(total));
}

bool PanoramaBase::scalePanorama(int32_t width, int32_t height)
{
    if (!result || width <= 0 || height <= 0)
        return false;
    if (result->width == width && result->height == height)
        return true;
    uiProgressStatus(L"Skalieren");
    auto scaled = std::make_unique<StreamImage>(width, height, result->pixelType, false, 0);
    const auto mode = static_cast<tInterpolationMode>(options->layout.interpolationMode);
    if (!tImageScale::scaleStreamToStream(result.get(), scaled.get(), mode, globalCMS(), nullptr, true,
                                          [](double fraction) { uiProgressFraction(fraction); })) {
        // The old result stays: a blank image of the new size is no result.
        jobLog("scale panorama to %d x %d failed", width, height);
        return false;
    }
    result = std::move(scaled);
    resultHistory.addScaleStep(width, height);
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    state->modified = 1;
    return true;
}

bool PanoramaBase::estimateTempDiskSpace(int32_t& neededMiB, int32_t& freeMiB, int8_t& driveLetter)
{
    int64_t workBytes = 0;
    for (const InputImage* image : images)
        if (const PanoImage* work = image->workImage.get())
            workBytes += int64_t(work->bytesPerPixel) * work->width * work->height;

    std::vector<RenderImage> samplers(images.size());
    for (size_t i = 0; i < images.size(); ++i)
        samplers[i].attach(images[i], 1, false, false, Nearest, colorManagement.get());
    int32_t canvasWidth = 0, canvasHeight = 0;
    canvasSize(canvasWidth, canvasHeight);

    tFOVSection projection;
    projection.kind = outputProjection();
    if (kind == kPanoramaPlanar) {
        projection.extent[0] = 0.0;
        projection.extent[1] = double(canvasWidth);
        projection.extent[2] = 0.0;
        projection.extent[3] = double(canvasHeight);
    } else {
        for (int k = 0; k < 4; ++k)
            projection.extent[k] = angleRange.extent[k];
    }
    KvRenderer::BlenderOptions blendOptions;
    int64_t estimate = 0;
    {
        singlerow::DiskBlendingSR blender(projection, canvasWidth * 60 / 100, canvasHeight, false, &blendOptions,
                                          nullptr);
        estimate = blender.memoryEstimate(nullptr, &samplers, 1, false);
    }
    const int64_t needed = estimate + 3 * workBytes + 6 * workBytes / 10;
    neededMiB = int32_t(std::min<int64_t>(needed / 1048576, INT32_MAX));

    const std::wstring folder = uiTempFolder();
    const int64_t freeBytes = platform::freeDiskBytes(folder);
    freeMiB = int32_t(std::min<int64_t>(freeBytes / 1048576, INT32_MAX));
    const wchar_t first = folder.empty() ? L'\0' : folder[0];
    driveLetter = int8_t(first >= L'a' && first <= L'z' ? first - L'a' + L'A' : first < 128 ? first : L'?');
    return neededMiB < freeMiB;
}

void PanoramaBase::updateHdrHistogram(const tbaseImageData* image, bool)
{
    if (!image || image->width <= 0 || image->height <= 0 || image->bytesPerPixel <= 0)
        return;
    const int64_t rowBytes = int64_t(image->bytesPerPixel) * image->width;
    const int32_t rowsPerTask = int32_t(std::max<int64_t>(1, 66846720 / rowBytes));
    const int32_t tasks = (image->height + rowsPerTask - 1) / rowsPerTask;
    HdrHistogram merged;
    // One histogram per worker slot, so that no two tasks share counters.
    std::vector<HdrHistogram> perSlot(size_t(std::max(1, ThreadPool::workerSlotCount() + 1)));
    std::mutex spareMutex;
    HdrHistogram spare; // a caller without a slot number (the calling thread before it has one)
    mainPool.loop(
        0, tasks,
        [&](int t) {
            const int32_t y0 = t * rowsPerTask;
            const int32_t y1 = std::min(y0 + rowsPerTask, image->height);
            const int slot = ThreadPool::currentWorkerSlot();
            if (slot >= 0 && size_t(slot) < perSlot.size()) {
                image->addToHdrHistogram(perSlot[size_t(slot)], 0, y0, image->width, y1);
            } else {
                std::lock_guard<std::mutex> lock(spareMutex);
                image->addToHdrHistogram(spare, 0, y0, image->width, y1);
            }
        },
        LoopPerIndex, [](double) { uiProgressFraction(-1.0); }, 0, 0, 0);
    perSlot.push_back(std::move(spare));
    for (const HdrHistogram& slotCounts : perSlot) {
        if (slotCounts.linearBins != merged.linearBins || slotCounts.logBins != merged.logBins)
            continue;
        for (size_t b = 0; b < merged.blue.size(); ++b) {
            merged.blue[b] += slotCounts.blue[b];
            merged.green[b] += slotCounts.green[b];
            merged.red[b] += slotCounts.red[b];
        }
        merged.maxB = std::max(merged.maxB, slotCounts.maxB);
        merged.maxG = std::max(merged.maxG, slotCounts.maxG);
        merged.maxR = std::max(merged.maxR, slotCounts.maxR);
        merged.count += slotCounts.count;
    }
    const size_t first = size_t(merged.linearBins);
    const size_t bins = size_t(merged.logBins);
    for (size_t g = bins; g-- > 0;) {
        const size_t b = first + g;
        if (merged.blue[b] == 0 && merged.green[b] == 0 && merged.red[b] == 0)
            continue;
        const double range = std::log2(double(merged.maxValue));
        const double v = std::pow(2.0, double(g) / double(bins) * range) - 1.0;
        if (v >= 0.0)
            options->maximumGain = float(std::pow(2.0, v));
        break;
    }
}

float PanoramaBase::exposureGainOf(InputImage* image)
{
    if (!image)
        return -1.0f;
    KvRegistration::ExposureCorrection* correction = image->geometry.correction();
    if (!correction) {
        image->geometry.exposure = std::make_unique<KvRegistration::ExposureCorrection>();
        correction = image->geometry.exposure.get();
    }
    const LayoutGroup& layout = options->layout;
    const double curveMix = options->responseEnabled ? options->responseValue : 0.0;
    const double share = layout.layoutValueB / 100.0;
    const double d = layout.autoCorrectExposure ? layout.layoutValueC * share + (1.0 - share) : 1.0;
    correction->correctionStrength = float(curveMix);
    correction->globalExposure = float(d * std::pow(2.0, -0.0125 * layout.layoutValueA));
    for (int c = 0; c < 3; ++c)
        // A factor of 0 would make the channel infinite: it leaves the channel alone.
        correction->colorBalance[c] = options->colourFactors[c] != 0.0 ? float(1.0 / options->colourFactors[c]) : 1.0f;
    correction->blackLevel = layout.levelBlack;
    correction->whiteLevel = layout.levelWhite;
    correction->blackLevelValue = float(layout.levelBlack);
    correction->updateLUTs();
    const float m = correction->correctionStrength;
    return (m * correction->exposure + (1.0f - m)) * correction->exposureScale * correction->globalExposure;
}

int32_t PanoramaBase::imageIndexInGroup(int32_t lensGroup, int32_t n) const
{
    int32_t counted = 0;
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i]->lensGroup == lensGroup && counted++ == n)
            return int32_t(i);
    return -1;
}

void PanoramaBase::reset()
{
    // An imported panorama image keeps its geometry: nothing to go back to.
    if (isPanoramaAngleSet())
        return;
    for (InputImage* image : images)
        image->geometry.reset();
    rollBackToStage2();
    for (InputImage* image : images)
        if (image->workImage)
            for (LinkedFileRef* ref : {&image->workImage->sourceInfo.workFile, &image->workImage->sourceInfo.singleRowFile})
                deleteTemporaryFile(*ref);
    hotspots->clear();
    resultHistory.clear();
    gridAlign.reset();
    angleRange = noAngleRange();
    options->viewerSettings.clear();
    options->viewerStartView.clear();
    options->viewSettings = ViewSettings();
    options->reset();
    state->reset();
    int32_t w = 0, h = 0;
    canvasSize(w, h);
    uiRefreshDocument();
}

void PanoramaBase::assignCaptureOrder()
{
    // Both capture date texts when both images have one, else the file
    // names; the date texts compare as bytes, which orders the Exif form by
    // time. An image without its full image makes the whole order unknown.
    bool incomplete = false;
    const auto dateText = [](const InputImage* input, std::string& text) {
        return input->metadata.exif && input->metadata.exif->dateTimeOriginal(text) && !text.empty();
    };
    const auto earlier = [&](const InputImage* a, const InputImage* b) {
        if (!a || !b || !a->image || !b->image) {
            incomplete = true;
            return false;
        }
        std::string da, db;
        if (dateText(a, da) && dateText(b, db))
            return da < db;
        // QString orders by UTF-16 code units, the shorter name first when
        // one is a prefix of the other.
        return QString::fromStdWString(fileNameOf(a->image->sourceInfo.source.path)) <
               QString::fromStdWString(fileNameOf(b->image->sourceInfo.source.path));
    };
    std::vector<InputImage*> order(images.begin(), images.end());
    // Mixed dated and undated images need not give a strict order; the
    // merge sort stays within the list whatever the comparator answers.
    std::stable_sort(order.begin(), order.end(), earlier);
    for (size_t rank = 0; rank < order.size(); ++rank)
        if (order[rank])
            order[rank]->captureOrder = incomplete ? -1 : int32_t(rank);
}

void PanoramaBase::defaultSaveFormats(int32_t pixelType, int32_t& ldrFormat, int32_t& hdrFormat) const
{
    const ImagePluginHost* host = imagePluginHost();
    ldrFormat = state->lastLdrFormat;
    if (ldrFormat == -1 && host) {
        const InputImage* first = metadataImage();
        const int32_t own =
            first && first->workImage ? first->workImage->sourceInfo.source.header.entryIndex : -1;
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
