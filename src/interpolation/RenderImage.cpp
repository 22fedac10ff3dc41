#include "interpolation/RenderImage.h"

#include <utility>

#include "image/PanoImage.h"
#include "image/StreamImage.h"
#include "image/StreamImageFromInput.h"
#include "interpolation/StreamKernels.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"

namespace vdr {

namespace {

std::unique_ptr<KvRenderer::StreamImage> buildStreamImage(PanoImage& image, const InputMask& mask, bool feather,
                                                          ColorManagement* cm, bool* readFailed)
{
    return streamImageFromInput(image, mask, feather, cm, readFailed);
}

// The multi-row pipeline records where a working image can be read back
// from in its work-image cache file.
void reloadImage(PanoImage& image, ColorManagement* cm)
{
    image.reload(image.sourceInfo.workFile, cm);
}

void maskImage(const InputMask& mask, tbaseImageData& image, bool feather)
{
    if (feather)
        mask.applyOrFeather(image);
    else
        mask.applyToImage(image);
}

const testing::RenderImageServices realServices{&buildStreamImage, &reloadImage, &maskImage};
std::atomic<const testing::RenderImageServices*> activeServices{&realServices};

const testing::RenderImageServices& services()
{
    return *activeServices.load(std::memory_order_acquire);
}

// ---------------------------------------------------------------------------
// Entries

template <InterpolationKernel Kernel>
void sampleStream(RenderImage* record, double x, double y, void* out)
{
    record->ensureLoaded();
    if (const KvRenderer::StreamImage* s = record->streamImage.load(std::memory_order_acquire))
        Kernel(&s->table, x, y, out);
}

template <InterpolationKernel Kernel>
void sampleImage(RenderImage* record, double x, double y, void* out)
{
    Kernel(&record->image->table, x, y, out);
}

} // namespace

#define KORVANE_DEFINE_RENDER_ENTRY(pixelWord, wrapWord, kind, wrapped, method, level)                 \
    void RenderImage::streamEntry##method##pixelWord##wrapWord##level(RenderImage* record, double x,    \
                                                                      double y, void* out)             \
    {                                                                                                  \
        sampleStream<&streamInterp##method##pixelWord##wrapWord##level>(record, x, y, out);            \
    }                                                                                                  \
    void RenderImage::imageEntry##method##pixelWord##wrapWord##level(RenderImage* record, double x,     \
                                                                     double y, void* out)              \
    {                                                                                                  \
        sampleImage<&interp##method##pixelWord##wrapWord##level>(record, x, y, out);                   \
    }
KORVANE_ALL_MEMBERS(KORVANE_DEFINE_RENDER_ENTRY)
#undef KORVANE_DEFINE_RENDER_ENTRY

namespace {

// The entries of one mode at one level: [kind][wrap][pixel], kind 0 stream,
// 1 in-memory. Each pixel type takes the level word the level's filler uses.
struct ModeEntries {
    int32_t mode;
    RenderImageEntry entries[2][2][4];
};

#define KORVANE_ENTRY_QUAD(prefix, method, wrapWord, l8, l16, lHalf, lFloat)                           \
    {&RenderImage::prefix##method##RGBA8##wrapWord##l8, &RenderImage::prefix##method##RGBA16##wrapWord##l16, \
     &RenderImage::prefix##method##RGBAHalf##wrapWord##lHalf,                                           \
     &RenderImage::prefix##method##RGBAFloat##wrapWord##lFloat}
#define KORVANE_ENTRY_ROW(method, mode, l8, l16, lHalf, lFloat)                                         \
    ModeEntries{mode,                                                                                   \
                {{KORVANE_ENTRY_QUAD(streamEntry, method, , l8, l16, lHalf, lFloat),                    \
                  KORVANE_ENTRY_QUAD(streamEntry, method, Wrap, l8, l16, lHalf, lFloat)},               \
                 {KORVANE_ENTRY_QUAD(imageEntry, method, , l8, l16, lHalf, lFloat),                     \
                  KORVANE_ENTRY_QUAD(imageEntry, method, Wrap, l8, l16, lHalf, lFloat)}}},

constexpr ModeEntries renderEntries[4][15] = {KORVANE_LEVEL_MAP(KORVANE_ENTRY_ROW)};
#undef KORVANE_ENTRY_ROW
#undef KORVANE_ENTRY_QUAD
static_assert(levelMapComplete(renderEntries));

// Clears `loading` under the creation lock on every way out of a build.
class LoadingClaim {
public:
    explicit LoadingClaim(bool& flag) : flag_(flag) {}
    ~LoadingClaim()
    {
        std::lock_guard<std::mutex> lock(renderImageCreationLock());
        flag_ = false;
    }
    LoadingClaim(const LoadingClaim&) = delete;
    LoadingClaim& operator=(const LoadingClaim&) = delete;

private:
    bool& flag_;
};

} // namespace

bool renderImageEntries(bool streamBacked, bool wrapX, KernelLevel level, int32_t mode, RenderImageEntry (&out)[4])
{
    const ModeEntries* row = levelMapRow(renderEntries, level, mode);
    if (!row)
        return false;
    for (int p = 0; p < 4; ++p)
        out[p] = row->entries[streamBacked ? 0 : 1][wrapX ? 1 : 0][p];
    return true;
}

std::recursive_mutex& renderImageLoadLock()
{
    // Recursive: a load may run a parallel loop whose inline tasks come back
    // into a record on the same thread.
    static std::recursive_mutex lock;
    return lock;
}

std::mutex& renderImageCreationLock()
{
    static std::mutex lock;
    return lock;
}

// ---------------------------------------------------------------------------
// RenderImage

RenderImage::RenderImage() : geometry(&defaultCameraGeometry())
{
    setInterpolation(CubicNormal, false);
}

RenderImage::~RenderImage()
{
    releaseOwnedStreamImage();
}

RenderImage::RenderImage(RenderImage&& other) noexcept
    : entryRGBA8(other.entryRGBA8),
      entryRGBA16(other.entryRGBA16),
      entryHalf(other.entryHalf),
      entryFloat(other.entryFloat),
      streamBacked(other.streamBacked),
      highestRow(other.highestRow),
      bounds(other.bounds),
      inputImage(other.inputImage),
      level(other.level),
      image(other.image),
      streamImage(other.streamImage.exchange(nullptr, std::memory_order_acq_rel)),
      geometry(other.geometry),
      ownsStreamImage(std::exchange(other.ownsStreamImage, false)),
      feather(other.feather),
      mode(other.mode),
      wrapX(other.wrapX),
      colorManagement(other.colorManagement),
      loading(false),
      loadFailure(std::move(other.loadFailure))
{
}

RenderImage& RenderImage::operator=(RenderImage&& other) noexcept
{
    if (this == &other)
        return *this;
    releaseOwnedStreamImage();
    entryRGBA8 = other.entryRGBA8;
    entryRGBA16 = other.entryRGBA16;
    entryHalf = other.entryHalf;
    entryFloat = other.entryFloat;
    streamBacked = other.streamBacked;
    highestRow = other.highestRow;
    bounds = other.bounds;
    inputImage = other.inputImage;
    level = other.level;
    image = other.image;
    streamImage.store(other.streamImage.exchange(nullptr, std::memory_order_acq_rel), std::memory_order_release);
    geometry = other.geometry;
    ownsStreamImage = std::exchange(other.ownsStreamImage, false);
    feather = other.feather;
    mode = other.mode;
    wrapX = other.wrapX;
    colorManagement = other.colorManagement;
    loading = false;
    loadFailure = std::move(other.loadFailure);
    return *this;
}

void RenderImage::releaseOwnedStreamImage()
{
    KvRenderer::StreamImage* s = streamImage.exchange(nullptr, std::memory_order_acq_rel);
    if (ownsStreamImage)
        delete s;
    ownsStreamImage = false;
}

PanoImage* RenderImage::versionOfLevel() const
{
    if (!inputImage)
        return nullptr;
    if (level == 2)
        return inputImage->image.get();
    if (level == 1)
        return inputImage->workImage.get();
    return inputImage->thumbnail.get();
}

void RenderImage::attach(InputImage* input, int32_t newLevel, bool newStreamBacked, bool newFeather,
                         tInterpolationMode newMode, ColorManagement* cm)
{
    // Callers attach only records without an owned stream image; one that is
    // still owned is released rather than leaked.
    releaseOwnedStreamImage();
    highestRow = -1;
    bounds = RenderBounds{};
    geometry = &defaultCameraGeometry();
    inputImage = input;
    level = newLevel;
    streamBacked = newStreamBacked;
    feather = newFeather;
    mode = newMode;
    colorManagement = cm;
    wrapX = false;
    loading = false;
    loadFailure = std::make_shared<LoadFailure>();
    image = versionOfLevel();
    if (image)
        image->table.setImageMode(newMode);
    setInterpolation(newMode, false);
}

bool RenderImage::loadFailed() const
{
    if (!loadFailure)
        return false;
    std::lock_guard<std::mutex> lock(loadFailure->mutex);
    return loadFailure->failed;
}

std::wstring RenderImage::failedPath() const
{
    if (!loadFailure)
        return {};
    std::lock_guard<std::mutex> lock(loadFailure->mutex);
    return loadFailure->path;
}

void RenderImage::copyFrom(const RenderImage& source)
{
    if (this == &source)
        return;
    KvRenderer::StreamImage* shared =
        source.ownsStreamImage ? nullptr : source.streamImage.load(std::memory_order_acquire);
    if (streamImage.load(std::memory_order_relaxed) != shared || ownsStreamImage)
        releaseOwnedStreamImage();
    inputImage = source.inputImage;
    streamBacked = source.streamBacked;
    level = source.level;
    image = source.image;
    highestRow = source.highestRow;
    bounds = source.bounds;
    colorManagement = source.colorManagement;
    feather = source.feather;
    wrapX = source.wrapX;
    mode = source.mode;
    // An owned stream image is never shared: the copy builds its own.
    streamImage.store(shared, std::memory_order_release);
    ownsStreamImage = false;
    loadFailure = source.loadFailure;
    *geometry = *source.geometry;
    if (image)
        image->table.setImageMode(mode);
    setInterpolation(mode, wrapX);
    loading = false;
}

void RenderImage::setInterpolation(int32_t newMode, bool newWrapX)
{
    mode = static_cast<tInterpolationMode>(newMode);
    wrapX = newWrapX;
    if (!streamBacked) {
        if (!image)
            return;
        ensureLoaded();
    }
    RenderImageEntry e[4];
    if (!renderImageEntries(streamBacked, newWrapX, currentKernelLevel(), newMode, e))
        return; // an invalid mode keeps the entries
    entryRGBA8 = e[0];
    entryRGBA16 = e[1];
    entryHalf = e[2];
    entryFloat = e[3];
}

void RenderImage::applyMask(tbaseImageData& target) const
{
    if (inputImage)
        services().applyMask(inputImage->mask, target, feather);
}

void RenderImage::ensureLoaded()
{
    if (streamBacked) {
        if (streamImage.load(std::memory_order_acquire))
            return;
        std::lock_guard<std::recursive_mutex> lock(renderImageLoadLock());
        loadStreamImage(colorManagement, mode);
        return;
    }
    if (!image || image->hasStorage())
        return;
    std::lock_guard<std::recursive_mutex> lock(renderImageLoadLock());
    if (image->hasStorage())
        return;
    services().reload(*image, colorManagement);
    // The mask is applied even when the reload failed: the image then holds
    // storage of its size, and masked pixels must never show.
    applyMask(*image);
}

void RenderImage::loadStreamImage(ColorManagement* cm, int32_t newMode)
{
    {
        std::lock_guard<std::mutex> lock(renderImageCreationLock());
        if (loading)
            return;
        loading = true;
    }
    LoadingClaim claim(loading);
    if (streamImage.load(std::memory_order_acquire))
        return;
    PanoImage* version = versionOfLevel();
    if (!version)
        return;
    bool readFailed = false;
    std::unique_ptr<KvRenderer::StreamImage> built =
        services().streamImageFromInput(*version, inputImage->mask, feather, cm, &readFailed);
    if (!built)
        return;
    if (readFailed) {
        // A stand-in of empty pixels is rendered all the same; the caller
        // reads the failure after the render and names the file.
        const LinkedFileRef& ref = version->sourceInfo.workFile;
        if (!loadFailure)
            loadFailure = std::make_shared<LoadFailure>();
        std::lock_guard<std::mutex> lock(loadFailure->mutex);
        if (!loadFailure->failed) {
            loadFailure->failed = true;
            loadFailure->path = ref.keepFile ? version->sourceInfo.source.path : ref.path;
        }
    }
    built->table.setStreamMode(newMode);
    ownsStreamImage = true;
    highestRow = -100;
    // Published last: a sampler that sees the pointer sees a complete image
    // and a filled kernel table.
    streamImage.store(built.release(), std::memory_order_release);
}

void RenderImage::refresh()
{
    if (streamBacked || !inputImage)
        return;
    image = versionOfLevel();
    if (image && image->hasStorage())
        applyMask(*image);
}

void buildInputSamplers(std::span<InputImage* const> inputs, std::vector<RenderImage>& records,
                        tInterpolationMode mode, ColorManagement* colorManagement)
{
    records.resize(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        RenderImage temporary;
        temporary.inputImage = inputs[i];
        temporary.level = 1;
        temporary.image = temporary.versionOfLevel();
        temporary.mode = mode;
        temporary.colorManagement = colorManagement;
        temporary.streamBacked = false;
        if (temporary.image)
            temporary.image->table.setImageMode(mode);
        temporary.setInterpolation(mode, false);
        records[i].copyFrom(temporary);
    }
}

namespace testing {
void setRenderImageServices(const RenderImageServices* replacement)
{
    activeServices.store(replacement ? replacement : &realServices, std::memory_order_release);
}
} // namespace testing

} // namespace vdr
