#include "io/PluginCallbacks.h"

#include <lcms2.h>

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "color/OutputDither.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ExifData.h"
#include "io/RawImportSettings.h"
#include "io/SoftwareTexts.h"
#include "threading/ShareWork.h"
#include "threading/ThreadPool.h"

namespace vdr {

std::atomic<float> loadProgressDone{0.0f};
std::atomic<float> loadProgressFiles{1.0f};

namespace {

std::mutex settingsFolderMutex;
std::u16string settingsFolder16;

PluginMemAllocateFn allocator()
{
    return uiCallbacks && uiCallbacks->memAllocate ? uiCallbacks->memAllocate : &memAllocate;
}

PluginMemFreeFn releaser()
{
    return uiCallbacks && uiCallbacks->memRelease ? uiCallbacks->memRelease : &memRelease;
}

// ---- Progress, continuation, pages, idle ----------------------------------

thread_local float lastReadFraction = 0.0f;

void writeProgress(int32_t done, int32_t total)
{
    uiProgressFraction(total < 1 ? -1.0 : double(done) / double(total));
}

int32_t alwaysContinue() { return 1; }

int32_t noPage(PluginPageRecord* page)
{
    if (page) {
        page->zero28 = 0;
        page->lockRow = nullptr;
        page->releaseRow = nullptr;
    }
    return 0;
}

void idle() {}

// ---- Stream images -----------------------------------------------------------

void* createStreamImage(int32_t width, int32_t height, int32_t pixelType)
{
    try {
        return new StreamImage(width, height, uint32_t(pixelType), false, 0);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void releaseStreamImage(void* image, intptr_t, intptr_t, intptr_t)
{
    delete static_cast<StreamImage*>(image);
}

// The rows a writer locked last on this thread, by the address it was
// given: the row conversion it calls next is handed the pixels alone, and
// the rounding to 8 bits needs their row (a writer holds a few rows at a
// time, one strip of a JPEG's blocks at most).
struct LockedRows {
    static constexpr int kSize = 64;
    const uint8_t* address[kSize] = {};
    int32_t row[kSize] = {};
    int next = 0;

    void remember(const uint8_t* pixels, int32_t y)
    {
        if (!pixels)
            return;
        address[next] = pixels;
        row[next] = y;
        next = (next + 1) % kSize;
    }
    // The row whose pixels start at `pixels`, -1 when none of the last ones.
    int32_t find(const void* pixels) const
    {
        for (int k = 1; k <= kSize; ++k) {
            const int i = (next - k + kSize) % kSize;
            if (address[i] == pixels)
                return row[i];
        }
        return -1;
    }
};
thread_local LockedRows lockedRows;

uint8_t* lockRowForWorker(void* image, int32_t row, int32_t flag)
{
    uint8_t* pixels = StreamImage::lockRowForCurrentWorker(static_cast<StreamImage*>(image), row, flag != 0);
    lockedRows.remember(pixels, row);
    return pixels;
}

uint8_t* lockRowSerialised(void* image, int32_t row, int32_t flag)
{
    uint8_t* pixels = StreamImage::lockRowSerialized(static_cast<StreamImage*>(image), row, flag != 0);
    lockedRows.remember(pixels, row);
    return pixels;
}

void releaseRowForWorker(void* image, int32_t row)
{
    if (image)
        static_cast<StreamImage*>(image)->unlockRow(row);
}

void releaseRowSerialised(void* image, int32_t row)
{
    StreamImage::unlockRowSerialized(static_cast<StreamImage*>(image), row);
}

// ---- Memory --------------------------------------------------------------------

void* memoryReplace(void* block, uint32_t size)
{
    // The old contents are not kept: free first, so the peak stays one block.
    if (block)
        releaser()(block);
    return allocator()(size);
}

// ---- ICC holder ------------------------------------------------------------------

IccProfileData* holderOf(void* holder) { return static_cast<IccProfileData*>(holder); }

void setHolderFromProfile(IccProfileData& holder, cmsHPROFILE profile)
{
    if (!profile)
        return;
    try {
        profileToBytes(profile, holder);
    } catch (const std::bad_alloc&) {
        holder.clear();
    }
}

int32_t iccBuiltin(void* holder, int32_t which)
{
    IccProfileData* h = holderOf(holder);
    if (!h)
        return 0;
    if (which == 0) {
        buildBuiltinProfiles();
        try {
            h->assign(builtinProfileBytes.empty() ? IccProfileData() : builtinProfileBytes[0]);
        } catch (const std::bad_alloc&) {
            h->clear();
        }
    } else if (which == 1) {
        cmsHPROFILE adobe = createAdobeRgbProfile();
        setHolderFromProfile(*h, adobe);
        if (adobe)
            cmsCloseProfile(adobe);
    }
    return 0;
}

uint8_t* iccBytes(void* holder) { return holderOf(holder) ? holderOf(holder)->bytes : nullptr; }

uint32_t iccSize(void* holder)
{
    const IccProfileData* h = holderOf(holder);
    return h && h->length > 0 ? uint32_t(h->length) : 0u;
}

int32_t iccSrgb(void* holder)
{
    IccProfileData* h = holderOf(holder);
    if (!h)
        return 0;
    setHolderFromProfile(*h, builtinSrgbProfile);
    return 1;
}

// ---- Transforms and conversions -------------------------------------------------

void deleteTransform(void* transform)
{
    if (transform)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform));
}

void* transformFromIcc(const uint8_t* bytes, uint32_t count)
{
    if (!bytes || count == 0)
        return nullptr;
    cmsHPROFILE source = cmsOpenProfileFromMem(bytes, count);
    if (!source)
        return nullptr;
    cmsHPROFILE target = createBuiltinProfile(5, true);
    cmsHTRANSFORM t = target ? cmsCreateTransform(source, TYPE_BGRA_FLT, target, TYPE_BGRA_FLT,
                                                  INTENT_PERCEPTUAL, 0)
                             : nullptr;
    cmsCloseProfile(source);
    if (target)
        cmsCloseProfile(target);
    return t;
}

void transformInPlace(void* transform, void* pixels, int32_t count)
{
    if (transform && pixels && count > 0)
        cmsDoTransform(static_cast<cmsHTRANSFORM>(transform), pixels, pixels, cmsUInt32Number(count));
}

int32_t selectColorSpace(void* toneMapping, int32_t colorSpace)
{
    auto* tonemap = static_cast<hdr::PostProcessTonemap*>(toneMapping);
    if (!tonemap || !tonemap->cms)
        return 0;
    const int32_t previous = tonemap->cms->colorSpace;
    tonemap->cms->selectColorSpace(colorSpace);
    return previous;
}

bool isHalfOrFloatType(int32_t type)
{
    switch (uint32_t(type)) {
    case 0x100000: case 0x200000: case 0x400000: case 0x800000:
    case 0x1000000: case 0x4000000: case 0x40000000:
        return true;
    default:
        return false;
    }
}

// Pixels per piece of a tone-mapped row that the writer's thread and the
// pool's workers convert side by side, and how many workers are woken for
// a row: by the time more would be awake, the row is done.
constexpr int32_t kTonePiecePixels = 1024;
constexpr int kToneHelpers = 4;

void convertRow(const void* source, int32_t sourceType, void* destination, int32_t destinationType,
                int32_t first, int32_t end, uint8_t flag, void* conversionTables, void* toneMapping)
{
    // A row of more than 8 bits a channel written as 8 bits rounds with a
    // threshold per pixel, which needs the row's number.
    const auto* tonemap = toneMapping && isHalfOrFloatType(sourceType) && !isHalfOrFloatType(destinationType)
                              ? static_cast<const hdr::PostProcessTonemap*>(toneMapping)
                              : nullptr;
    const auto* cms = static_cast<const InternalCMS*>(conversionTables);
    if ((destinationType == kPixelRgba8 || destinationType == kPixelRgb8) &&
        (tonemap || (cms && sourceType != kPixelRgba8 && sourceType != kPixelRgb8))) {
        const int32_t row = lockedRows.find(source);
        const int32_t pieces = end > first ? (end - first + kTonePiecePixels - 1) / kTonePiecePixels : 0;
        if (row >= 0 && tonemap && pieces > 1 && mainPool.threadCount() > 1 && ThreadPool::currentPool() == nullptr) {
            shareWork(mainPool, pieces, kToneHelpers, [&](int k) {
                const int32_t from = first + k * kTonePiecePixels;
                convertRowDithered(cms, tonemap, source, sourceType, destination, destinationType, from,
                                   std::min(end, from + kTonePiecePixels), flag != 0, row);
            });
            return;
        }
        if (convertRowDithered(cms, tonemap, source, sourceType, destination, destinationType, first, end, flag != 0,
                               row))
            return;
    }
    if (toneMapping && isHalfOrFloatType(sourceType) && !isHalfOrFloatType(destinationType)) {
        const auto* tonemap = static_cast<const hdr::PostProcessTonemap*>(toneMapping);
        // A writer asks for one row per call on its own thread, and the tone
        // mapping of a panorama's row of ten thousand pixels and more costs
        // far more than the encoding of it: long rows are converted in pieces
        // by the writer's thread and whichever workers wake in time (between
        // two rows they fall asleep). Every pixel converts on its own, so the
        // pieces give the bytes one pass gives.
        const int32_t pieces = end > first ? (end - first + kTonePiecePixels - 1) / kTonePiecePixels : 0;
        if (pieces > 1 && mainPool.threadCount() > 1 && ThreadPool::currentPool() == nullptr) {
            shareWork(mainPool, pieces, kToneHelpers, [&](int k) {
                const int32_t from = first + k * kTonePiecePixels;
                tonemap->convertRow(source, sourceType, destination, destinationType, from,
                                    std::min(end, from + kTonePiecePixels), flag != 0);
            });
        } else {
            tonemap->convertRow(source, sourceType, destination, destinationType, first, end, flag != 0);
        }
    } else if (conversionTables)
        InternalCMS::convertRow(static_cast<const InternalCMS*>(conversionTables), source, sourceType,
                                destination, destinationType, first, end, flag != 0);
}

void applyOutputTransform(void* transform, int32_t pixelType, void* pixels, int32_t count)
{
    if (pixelType == 4 || pixelType == 4096)
        transformInPlace(transform, pixels, count);
}

void pixelToHalf(const uint8_t* bgr, uint16_t* halfOut)
{
    if (!bgr || !halfOut)
        return;
    const uint8_t in[4] = {bgr[0], bgr[1], bgr[2], 0};
    uint16_t out[4] = {};
    InternalCMS::convertRow(&globalCMS(), in, 4, out, 0x100000, 0, 1, false);
    std::memcpy(halfOut, out, 3 * sizeof(uint16_t));
}

void* builtinProfile(int32_t colorSpace, uint8_t linear)
{
    buildBuiltinProfiles();
    const std::vector<cmsHPROFILE>& list = linear ? linearBuiltinProfiles : builtinProfiles;
    return colorSpace >= 0 && size_t(colorSpace) < list.size() ? list[size_t(colorSpace)] : nullptr;
}

uint32_t saveProfile(void* profile, void* buffer, uint32_t* size)
{
    if (!profile || !size)
        return 0;
    cmsUInt32Number n = buffer ? *size : 0;
    if (!cmsSaveProfileToMem(static_cast<cmsHPROFILE>(profile), buffer, &n))
        return 0;
    if (!buffer)
        *size = n;
    return n;
}

// Fields both initialisers set alike.
void initCommon(PluginParamBlock& b)
{
    b = PluginParamBlock{};
    b.version = 3;
    b.idle = &idle;
    {
        std::lock_guard<std::mutex> lock(settingsFolderMutex);
        b.settingsFolder = settingsFolder16.c_str();
    }
    b.createStreamImage = &createStreamImage;
    b.releaseStreamImage = &releaseStreamImage;
    b.lockRow = &lockRowForWorker;
    b.lockRowSerialised = &lockRowSerialised;
    b.memAllocate = allocator();
    b.memReplace = &memoryReplace;
    b.memFree = releaser();
    const RawImportSettings& raw = rawSettings;
    b.rawExposure = raw.exposure;
    b.dngExposure = raw.exposure;
    b.cameraWhiteBalance = raw.cameraWB;
    b.automaticWhiteBalance = raw.autoWB;
    b.rawColorProfile = raw.colorProfile;
    b.fixedValue = raw.settingsSet;
    b.dngHighlights = int16_t(raw.dngReconstructHighlights);
    b.rawHighlights = int16_t(raw.rawReconstructHighlights);
    b.preprocessing = raw.preprocessing;
    b.releaseRow = &releaseRowForWorker;
    b.releaseRowSerialised = &releaseRowSerialised;
    b.one120 = 1;
    b.exifSetTag = &plugin_callbacks::exifSetTag;
    b.iccBytes = &iccBytes;
    b.iccSize = &iccSize;
    b.iccSrgb = &iccSrgb;
    b.deleteTransform = &deleteTransform;
    b.transformFromIcc = &transformFromIcc;
    b.transformInPlace = &transformInPlace;
    b.selectColorSpace = &selectColorSpace;
    b.convertRow = &convertRow;
    b.pixelToHalf = &pixelToHalf;
    b.builtinProfile = &builtinProfile;
    b.saveProfile = &saveProfile;
    b.softwareText = kSoftwareText;
    b.outputPixelType = 4;
}

} // namespace

namespace plugin_callbacks {

int32_t exifSetTag(void* exif, int32_t tag, const char* name, const char* text, int32_t n1, int32_t d1,
                   int32_t n2, int32_t d2, int32_t n3, int32_t d3)
{
    if (!exif)
        return 0;
    const ExifTag::Values values{uint32_t(n1), uint32_t(d1), uint32_t(n2), uint32_t(d2), uint32_t(n3), uint32_t(d3)};
    static_cast<ExifData*>(exif)->setTag(uint32_t(tag), name ? name : "", text ? text : "", values);
    return 1;
}

int32_t exifTagText(void* exif, int32_t tag, char* out, int32_t outSize, int32_t* outValues)
{
    if (!exif || !out || outSize <= 0)
        return 0;
    if (uint32_t(tag) == ExifData::tagSoftware) {
        const size_t n = std::strlen(kSoftwareText);
        if (n + 1 <= size_t(outSize)) {
            std::memcpy(out, kSoftwareText, n + 1);
            return 1;
        }
    }
    const ExifTag* t = static_cast<const ExifData*>(exif)->find(uint32_t(tag));
    if (!t || t->text.size() >= size_t(outSize))
        return 0;
    std::memcpy(out, t->text.c_str(), t->text.size() + 1);
    if (outValues)
        for (int i = 0; i < 6; ++i)
            outValues[i] = int32_t(t->values[size_t(i)]);
    return 1;
}

int32_t exifTagCount(void* exif)
{
    return exif ? int32_t(static_cast<const ExifData*>(exif)->tags.size()) : 0;
}

void* memReplace(void* block, uint32_t size) { return memoryReplace(block, size); }

int32_t iccSet(void* holder, const uint8_t* bytes, uint32_t count)
{
    IccProfileData* h = holderOf(holder);
    if (!h)
        return 0;
    if (!bytes || count == 0) {
        h->clear();
        return 0;
    }
    try {
        h->assign(bytes, count);
    } catch (const std::bad_alloc&) {
        h->clear();
    }
    return 0;
}

int32_t iccAppend(void* holder, const uint8_t* bytes, uint32_t count)
{
    IccProfileData* h = holderOf(holder);
    if (!h || !bytes || count == 0)
        return 0;
    if (h->empty())
        return iccSet(holder, bytes, count);
    const uint64_t total = uint64_t(h->length) + count;
    if (total > 0x7FFFFFFFu) {
        h->clear();
        return 0;
    }
    uint8_t* joined = static_cast<uint8_t*>(std::malloc(size_t(total)));
    if (!joined) {
        h->clear();
        return 0;
    }
    std::memcpy(joined, h->bytes, size_t(h->length));
    std::memcpy(joined + h->length, bytes, count);
    try {
        h->assign(joined, uint32_t(total));
    } catch (const std::bad_alloc&) {
        h->clear();
    }
    std::free(joined);
    return 0;
}

} // namespace plugin_callbacks

std::u16string toPluginText(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdU16String();
}

void setPluginSettingsFolder(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(settingsFolderMutex);
    settingsFolder16 = toPluginText(folder);
}

void pluginReadProgress(int32_t done, int32_t total)
{
    const float f = total > 0 ? float(done) / float(total) : 0.0f;
    // A fraction below the last one starts a new pass of the plug-in.
    const float add = f < lastReadFraction ? f : f - lastReadFraction;
    loadProgressDone.fetch_add(add);
    if (f > 0.0f)
        lastReadFraction = f;
    const float sum = loadProgressDone.load();
    const float files = loadProgressFiles.load();
    if (mainPool.isLoopActive() && mainPool.isReportingProgress())
        mainPool.feedProgress(double(sum), double(files));
    else if (ThreadPool::isControllingThread())
        writeProgress(int32_t(sum * 100.0f), int32_t(files * 100.0f));
}

void initReadBlock(PluginParamBlock& b)
{
    initCommon(b);
    b.colorSpace = 5;
}

void initWriteBlock(PluginParamBlock& b, StreamImage* source, double dpi)
{
    initCommon(b);
    b.progress = &writeProgress;
    b.continueWork = &alwaysContinue;
    b.secondPageSupplier = &noPage;
    b.pageSupplier = &noPage;
    b.probe = 1;
    b.sourceImage = source;
    int32_t resolution = 0x480000;
    if (source) {
        b.filePixelType = int32_t(source->pixelType);
        b.targetPixelType = int32_t(source->pixelType);
        b.width = source->width;
        b.height = source->height;
        if (dpi >= 0.0) {
            const double fixed = dpi * 65536.0;
            resolution = fixed >= 2147483647.0 ? 2147483647 : int32_t(fixed);
        }
    }
    b.horizontalResolution = resolution;
    b.verticalResolution = resolution;
    b.applyOutputTransform = &applyOutputTransform;
    b.colorSpace = 0;
}

void attachExif(PluginParamBlock& b, ExifData* exif, uint8_t** rawBlockSlot)
{
    b.exif = exif;
    if (!exif)
        return;
    b.exifRawBlock = rawBlockSlot;
    b.exifTagText = &plugin_callbacks::exifTagText;
    b.exifTagCount = &plugin_callbacks::exifTagCount;
}

void attachIccHolder(PluginParamBlock& b, IccProfileData* holder)
{
    b.iccHolder = holder;
    b.hasIccHolder = holder ? 1 : 0;
    if (!holder)
        return;
    b.iccSet = &plugin_callbacks::iccSet;
    b.iccBuiltin = &iccBuiltin;
    b.iccAppend = &plugin_callbacks::iccAppend;
}

void adoptExifBlock(ExifData* exif, uint8_t*& slot)
{
    uint8_t* block = slot;
    slot = nullptr;
    if (!block)
        return;
    if (exif) {
        // The plug-in allocated exactly L bytes, L stated in the first two.
        const uint32_t length = uint32_t(block[0]) << 8 | block[1];
        if (length > 6) {
            try {
                exif->rawBlock.assign(block, block + length);
            } catch (const std::bad_alloc&) {
                exif->rawBlock.clear();
            }
        }
    }
    releaser()(block);
}

} // namespace vdr
