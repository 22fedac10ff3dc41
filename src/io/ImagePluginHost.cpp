#include "io/ImagePluginHost.h"

#include <lcms2.h>

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "image/BaseImage.h"
#include "image/Helpers.h"
#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/OutputMark.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaMultiRow.h"
#include "io/DialogState.h"
#include "io/ExifData.h"
#include "io/ImagePixelLimit.h"
#include "io/LayerExport.h"
#include "io/PluginCallbacks.h"
#include "io/RawImportSettings.h"
#include "io/Translate.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "platform/SystemInfo.h"
#include "platform/WaitCursor.h"
#include "threading/ThreadPool.h"

namespace vdr {

uint8_t* metadataScratchBuffer = nullptr;

namespace {

std::atomic<ImagePluginHost*> hostPointer{nullptr};
std::unique_ptr<ImagePluginHost> ownedHost;

std::wstring utf8ToWide(const std::string& text) { return QString::fromUtf8(text.c_str()).toStdWString(); }

std::string lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The extension of the file name (after its last dot), lower-cased UTF-8.
std::string extensionOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return {};
    return lower(platform::toNativePath(name.substr(dot + 1)));
}

bool filterMatches(const std::string& filter, const std::string& extension)
{
    if (extension.empty())
        return false;
    const size_t bar = filter.find('|');
    if (bar == std::string::npos)
        return false;
    for (size_t dot = filter.find('.', bar); dot != std::string::npos; dot = filter.find('.', dot + 1))
        if (filter.size() - (dot + 1) >= extension.size() &&
            lower(filter.substr(dot + 1, extension.size())) == extension)
            return true;
    return false;
}

std::string trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The query block: a read block without file or target, probe flag set.
PluginParamBlock queryBlock()
{
    PluginParamBlock b;
    initReadBlock(b);
    b.probe = 1;
    return b;
}

// The ICC header names the profile's data colour space at bytes 16 to 19.
bool namesAnotherColourSpace(const IccProfileData& profile)
{
    return profile.length >= 20 && std::memcmp(profile.bytes + 16, "RGB ", 4) != 0;
}

void missingFormat(const char* name)
{
    const std::string folder = platform::toNativePath(platform::programFolder() + L"io/");
    std::fprintf(stderr, "required image format '%s' not found in %s\n", name, folder.c_str());
    std::fflush(stderr);
    jobLogAnyThread("required image format '%s' not found in %s", name, folder.c_str());
    std::exit(kMissingImageFormatExitCode);
}

} // namespace

bool hasKnownImageSignature(const std::wstring& path)
{
    unsigned char head[12] = {};
    FILE* f = std::fopen(platform::toNativePath(path).c_str(), "rb");
    if (!f)
        return false;
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    const auto startsWith = [&](const char* signature, size_t length) {
        return n >= length && std::memcmp(head, signature, length) == 0;
    };
    return startsWith("BM", 2) || startsWith("\x89PNG\r\n\x1a\n", 8) || startsWith("\xFF\xD8\xFF", 3) ||
           startsWith("II*\0", 4) || startsWith("MM\0*", 4) || startsWith("II+\0", 4) || startsWith("MM\0+", 4) ||
           startsWith("8BPS", 4) || startsWith("\x76\x2F\x31\x01", 4) || startsWith("#?", 2) ||
           startsWith("\xFF\x0A", 2) || startsWith("\0\0\0\x0CJXL \r\n\x87\n", 12);
}

ImagePluginHost* imagePluginHost() { return hostPointer.load(std::memory_order_acquire); }

void setImagePluginHost(std::unique_ptr<ImagePluginHost> host)
{
    hostPointer.store(host.get(), std::memory_order_release);
    ownedHost = std::move(host);
}

ImagePluginHost::ImagePluginHost(SaveImageDialogState* save, OpenDialogState* import, SaveFormatLists* lists)
    : importState(import), saveState(save), formatLists(lists)
{
    if (importState)
        importState->filterText = translatedText(QT_TRANSLATE_NOOP("QObject", "Alle Dateien (*.*)|*.*"));
    if (saveState)
        saveState->filterText.clear();

    const std::wstring folder = platform::programFolder() + L"io/";
    bindEntries(folder + L"common.pio");
    bindEntries(folder + L"rawdll.pio");
    entryCount = int32_t(entries.size());
    imageToSaveWidth = imageToSaveHeight = 0;
    imageToSavePixelType = 4;

    // The dialogs list JPEG XL fourth, whatever place the plug-ins give it.
    if (entries.size() >= 4) {
        const int32_t xl = findFormat("JPEG XL");
        if (xl >= 0 && xl != 3) {
            PluginEntryRecord moved = std::move(entries[size_t(xl)]);
            entries.erase(entries.begin() + xl);
            entries.insert(entries.begin() + 3, std::move(moved));
        }
    }
    const auto require = [this](const char* name) {
        const int32_t i = findFormat(name);
        if (i < 0)
            missingFormat(name);
        return i;
    };
    dngIndex = require("DNG (Digital Negative)");
    tiffIndex = require("Tagged Image File Format (TIFF)");
    bigTiffIndex = require("BigTIFF");
    pngIndex = require("Portable Network Graphics (PNG)");
    psdIndex = require("Adobe Photoshop");
    jpegIndex = require("JPEG Image");
    bmpIndex = require("Windows Bitmap");
    rawIndex = require("RAW Camera File");
    psbIndex = findFormat("Photoshop Large Document");
    jpegXlIndex = require("JPEG XL");
    exrIndex = require("OpenEXR");
    hdrIndex = require("Radiance HDR");

    for (PluginEntryRecord& record : entries) {
        PluginParamBlock b;
        initWriteBlock(b, nullptr, -1.0);
        PluginOutSlot out = 0;
        record.entry(plugin_command::kCapabilities, &b, &out);
        if (b.capabilities.canRead) {
            if (importState)
                importState->filterText += L"|" + utf8ToWide(displayFilterText(record.filterText));
            record.openPosition = nextOpenPosition++;
        }
        record.savePosition = b.capabilities.canWrite ? nextSavePosition++ : -1;
    }

    buildSaveFilters(false, false, false, false);

    for (int32_t i = 0; i < int32_t(entries.size()); ++i) {
        PluginCapabilities caps;
        if (!capabilities(i, caps) || !(caps.canRead || caps.canWrite))
            continue;
        const std::string& filter = entries[size_t(i)].filterText;
        const size_t bar = filter.find('|');
        if (bar == std::string::npos)
            continue;
        std::string patterns = filter.substr(bar + 1);
        size_t start = 0;
        while (start <= patterns.size()) {
            const size_t end = std::min(patterns.find(';', start), patterns.size());
            const std::string piece = trim(patterns.substr(start, end - start));
            if (!piece.empty())
                extensions.push_back(piece.size() >= 3 && piece.compare(0, 2, "*.") == 0 ? piece.substr(2) : piece);
            start = end + 1;
        }
    }
}

int32_t ImagePluginHost::bindEntries(const std::wstring& path)
{
    platform::DynamicLibraryLoader& loader = platform::dynamicLibraryLoader();
    std::string error;
    void* library = loader.open(path, error);
    if (!library) {
        jobLogAnyThread("image plug-in %s not loaded: %s", platform::toNativePath(path).c_str(), error.c_str());
        return 0;
    }
    void* first = loader.symbol(library, kPluginEntryName);
    if (!first)
        first = loader.symbol(library, kPluginEntryDecoratedName);
    if (!first)
        return 0;
    int32_t bound = 0;
    for (int n = 0;; ++n) {
        void* address = n == 0 ? first : loader.symbol(library, (kPluginEntryName + std::to_string(n + 1)).c_str());
        if (!address)
            break;
        PluginEntryRecord record;
        record.entry = reinterpret_cast<PluginEntryFunction>(address);
        record.readFailure =
            reinterpret_cast<PluginReadFailureFunction>(loader.symbol(library, kPluginReadFailureName));
        PluginParamBlock b;
        initWriteBlock(b, nullptr, -1.0);
        PluginOutSlot out = 0;
        record.entry(plugin_command::kInitialise, &b, &out);
        out = 0;
        record.entry(plugin_command::kFilterText, nullptr, &out);
        if (const char* text = reinterpret_cast<const char*>(out))
            record.filterText = text;
        entries.push_back(std::move(record));
        ++bound;
    }
    return bound;
}

void ImagePluginHost::call(int32_t entry, uint32_t command, PluginParamBlock* block, PluginOutSlot* out) const
{
    *out = 0;
    entries[size_t(entry)].entry(command, block, out);
}

int32_t ImagePluginHost::findFormat(const char* name) const
{
    for (int32_t i = 0; i < int32_t(entries.size()); ++i)
        if (std::strncmp(formatName(i).c_str(), name, 50) == 0)
            return i;
    return -1;
}

std::string ImagePluginHost::formatName(int32_t entry) const
{
    if (!validEntry(entry))
        return {};
    PluginParamBlock b = queryBlock();
    PluginOutSlot out;
    call(entry, plugin_command::kDisplayName, &b, &out);
    const char* text = reinterpret_cast<const char*>(out);
    return text ? std::string(text) : std::string();
}

std::string ImagePluginHost::filterText(int32_t entry) const
{
    if (!validEntry(entry))
        return {};
    PluginParamBlock b = queryBlock();
    PluginOutSlot out;
    call(entry, plugin_command::kFilterText, &b, &out);
    const char* text = reinterpret_cast<const char*>(out);
    return text ? std::string(text) : std::string();
}

bool ImagePluginHost::capabilities(int32_t entry, PluginCapabilities& caps) const
{
    if (!validEntry(entry))
        return false;
    PluginParamBlock b = queryBlock();
    PluginOutSlot out;
    call(entry, plugin_command::kCapabilities, &b, &out);
    caps = b.capabilities;
    return true;
}

bool ImagePluginHost::canRead(int32_t entry) const
{
    PluginCapabilities caps;
    return capabilities(entry, caps) && caps.canRead != 0;
}

bool ImagePluginHost::hasOptionsDialog(int32_t entry) const
{
    if (!validEntry(entry))
        return false;
    PluginParamBlock b = queryBlock();
    PluginOutSlot out;
    call(entry, plugin_command::kHasOptionsDialog, &b, &out);
    return out != 0;
}

bool ImagePluginHost::showTargetOptions(int32_t entry, bool hdr, void* parentWidget) const
{
    if (!validEntry(entry))
        return false;
    PluginParamBlock b = queryBlock();
    b.filePixelType = hdr ? kPluginOptionsTargetHalf : kPluginOptionsTarget8Bit;
    b.parentWidget = parentWidget;
    PluginOutSlot out;
    call(entry, plugin_command::kShowOptionsDialog, &b, &out);
    return out != 0;
}

bool ImagePluginHost::isRawConverter(int32_t entry) const
{
    if (!validEntry(entry))
        return false;
    PluginOutSlot out;
    call(entry, plugin_command::kIsRawConverter, nullptr, &out);
    return out != 0;
}

int32_t ImagePluginHost::entryForFile(const std::wstring& path) const
{
    const std::string extension = extensionOf(path);
    if (extension.empty())
        return -1;
    for (int32_t i = 0; i < int32_t(entries.size()); ++i)
        if (canRead(i) && filterMatches(entries[size_t(i)].filterText, extension))
            return i;
    return -1;
}

bool ImagePluginHost::readWithEntry(PluginParamBlock& b, const std::wstring& path, RowFunction rows,
                                    RowFunction secondRows, tbaseImageData* target, IccProfileData* profile,
                                    int32_t entry, const RawLoadOptions* raw, ExifData* exif,
                                    int32_t passThroughValue, bool probe, bool passThroughFlag,
                                    const InternalCMS* conversion)
{
    if (!validEntry(entry) || !canRead(entry))
        return false;
    const std::u16string path16 = toPluginText(path);
    uint8_t* rawBlockSlot = nullptr;
    initReadBlock(b);
    b.path = path16.c_str();
    b.progress = probe ? nullptr : &pluginReadProgress;
    b.probe = probe ? 1 : 0;
    if (target) {
        b.targetPixelType = int32_t(target->pixelType);
        b.width = b.auxWidth = target->width;
        b.height = b.auxHeight = target->height;
    }
    b.targetRow = rows;
    b.targetImage = target;
    b.secondTargetRow = secondRows;
    b.conversionTables = const_cast<InternalCMS*>(conversion);
    b.passThroughValue = passThroughValue;
    b.passThroughFlag = passThroughFlag ? 1 : 0;
    attachExif(b, exif, &rawBlockSlot);
    attachIccHolder(b, profile);
    if (raw) {
        b.rawExposure = raw->exposure;
        b.dngExposure = raw->exposure;
        b.cameraWhiteBalance = raw->cameraWhiteBalance;
        b.automaticWhiteBalance = raw->automaticWhiteBalance;
        b.rawColorProfile = raw->colorProfile;
        b.fixedValue = raw->fixedValue;
        b.rawHighlights = raw->rawHighlights;
        b.dngHighlights = raw->dngHighlights;
        b.preprocessing = raw->preprocessing;
    }
    PluginCapabilities caps;
    capabilities(entry, caps);
    PluginOutSlot out = 0;
    if (caps.threadSafeRead) {
        call(entry, plugin_command::kRead, &b, &out);
    } else {
        std::lock_guard<std::mutex> lock(readMutex);
        call(entry, plugin_command::kRead, &b, &out);
    }
    // The plug-in's Exif block goes back at once, whatever the status.
    adoptExifBlock(exif, rawBlockSlot);
    b.path = nullptr;
    if (!pluginStatusSucceeded(out))
        return false;
    lastFileCode.exchange(b.fileCode & 0xFF);
    return true;
}

namespace {
thread_local std::wstring readFailure;

constexpr int64_t kGibibyte = int64_t(1) << 30;

// Bytes of the decoded image's rows as the loader holds them in memory (at
// least four a pixel), in doubles: two sides below 2^31 and 16 bytes a
// pixel overflow 64 bits.
double imageBytes(int32_t width, int32_t height, int32_t pixelType)
{
    return double(std::max(width, 0)) * double(std::max(height, 0)) * std::max(pixelTypeBytes(pixelType), 4);
}

// A file's size is a claim of its header, which a few bytes can make
// billions of pixels large. An image above the readers' pixel limit is
// refused before anyone allocates the pixels; so is one whose load needs
// more memory than the image system's budget: the decoded image's rows and
// the decoder's own working memory (coefficients, strip and file buffers)
// stand in memory together while it loads, and the rows stand there twice
// while the loaded image is prepared for its work image (a stitch of a
// gigapixel view peaks at twice its rows). The reason names the size, the
// need and the budget; the caller adds the file. The plug-ins refuse the
// first themselves; the host holds every entry to it.
bool withinPixelLimit(int32_t width, int32_t height)
{
    if (!exceedsPixelLimit(width, height))
        return true;
    readFailure = fromUtf8(pixelLimitReason(width, height).c_str());
    return false;
}

bool fitsMemoryBudget(int32_t width, int32_t height, int32_t pixelType, uint64_t workingBytes)
{
    if (!withinPixelLimit(width, height))
        return false;
    if (!isImageSystemInitialized() || width <= 0 || height <= 0)
        return true;
    const double need = 2.0 * imageBytes(width, height, pixelType) + double(workingBytes);
    // Under a limit on the address space, what the program's libraries and
    // threads already hold of it is no room for the image either, nor the
    // gibibyte by which the threads' stacks and heaps grow as the work
    // spreads over them (a stitch of eight small views takes that much).
    const int64_t budget = memoryBudget();
    // What the machine has free when the load starts counts, not what it
    // has installed: other work may hold most of it.
    int64_t room = memoryRoomForLoad();
    if (const int64_t limit = platform::queryMemoryStatus().availableVirtual; limit > 0)
        room = std::min(room, std::max<int64_t>(limit - platform::addressSpaceBytes() - kGibibyte, 0));
    if (need <= double(room))
        return true;
    const qlonglong needMegabytes = static_cast<qlonglong>(std::ceil(need / 1048576.0));
    if (room >= budget) {
        readFailure = QCoreApplication::translate(
                          "QObject", "Das Bild von %1 x %2 Pixeln braucht zum Laden %3 MB Speicher, mehr als die %4 MB, "
                                     "die das Programm nutzen darf.")
                          .arg(width)
                          .arg(height)
                          .arg(needMegabytes)
                          .arg(static_cast<qlonglong>(budget >> 20))
                          .toStdWString();
    } else {
        readFailure = QCoreApplication::translate(
                          "QObject", "Das Bild von %1 x %2 Pixeln braucht zum Laden %3 MB Speicher, mehr als die %4 MB, "
                                     "die jetzt frei sind (das Programm darf %5 MB nutzen).")
                          .arg(width)
                          .arg(height)
                          .arg(needMegabytes)
                          .arg(static_cast<qlonglong>(room >> 20))
                          .arg(static_cast<qlonglong>(budget >> 20))
                          .toStdWString();
    }
    return false;
}
} // namespace

std::wstring ImagePluginHost::lastReadFailure() { return readFailure; }

bool ImagePluginHost::admitLoad(const ImageLoadInfo& header)
{
    readFailure.clear();
    return fitsMemoryBudget(header.width, header.height, header.pixelType, header.workingBytes);
}

bool ImagePluginHost::load(const std::wstring& path, RowFunction rows, RowFunction secondRows,
                           tbaseImageData* target, ImageLoadInfo& info, ExifData* exif, const RawLoadOptions* raw,
                           const InternalCMS* conversion, bool headerOnly, int32_t loadMode,
                           IccProfileData* profile, bool flag)
{
    // A pixel read holds the memory its header asked for while it runs:
    // loads on several threads wait for each other's room.
    const double pixelBytes = headerOnly || !target ? 0.0 : imageBytes(target->width, target->height,
                                                                        int32_t(target->pixelType));
    const LoadMemoryReservation reservation(
        headerOnly ? 0 : static_cast<int64_t>(std::min(pixelBytes + double(info.workingBytes), 9.0e18)));
    info.width = info.height = 0;
    info.horizontalResolution = info.verticalResolution = 0;
    info.pixelType = info.pluginValue1 = info.pluginValue2 = 0;
    info.entryIndex = -1;
    // The caller's options may live in `info` itself: read them before any
    // write-back.
    const bool haveRaw = raw != nullptr;
    const RawLoadOptions given = raw ? *raw : RawLoadOptions{};

    PluginParamBlock b;
    const auto attempt = [&](int32_t entry) {
        return readWithEntry(b, path, rows, secondRows, target, profile, entry, haveRaw ? &given : nullptr, exif,
                             loadMode, headerOnly, flag, conversion);
    };
    const int32_t matched = entryForFile(path);
    int32_t used = -1;
    readFailure.clear();
    if (matched >= 0 && attempt(matched))
        used = matched;
    // The other readers' answers to a file not of their format say nothing.
    if (used < 0 && matched >= 0 && entries[size_t(matched)].readFailure)
        if (const char* why = entries[size_t(matched)].readFailure(); why && *why)
            readFailure = fromUtf8(why);
    for (int32_t i = 0; used < 0 && i < int32_t(entries.size()); ++i)
        if (i != matched && attempt(i))
            used = i;
    if (used < 0)
        return false;
    readFailure.clear();
    // The pixels reach the caller as RGB whatever the file held: a profile of
    // another colour space (CMYK, grey) no longer describes them and would
    // become a document's working profile.
    if (profile && !profile->empty() && namesAnotherColourSpace(*profile))
        profile->clear();

    info.width = b.width;
    info.height = b.height;
    info.horizontalResolution = b.horizontalResolution;
    info.verticalResolution = b.verticalResolution;
    info.pixelType = b.filePixelType;

    if (isRawConverter(used)) {
        const bool dng = used == dngIndex;
        const int32_t d = haveRaw ? given.depth : dng ? rawSettings.dngDepth : rawSettings.rawDepth;
        if (d == 0) {
            if (!dng)
                info.pixelType = 4;
        } else {
            info.pixelType = d == 1 ? 4096 : d == 2 ? 0x100000 : 0x400000;
        }
        RawLoadOptions& used_ = info.rawOptions;
        used_.depth = d;
        used_.cameraWhiteBalance = b.cameraWhiteBalance;
        used_.automaticWhiteBalance = b.automaticWhiteBalance;
        used_.exposure = dng ? b.dngExposure : b.rawExposure;
        used_.colorProfile = b.rawColorProfile;
        used_.fixedValue = b.fixedValue;
        used_.rawHighlights = b.rawHighlights;
        used_.dngHighlights = b.dngHighlights;
        used_.preprocessing = b.preprocessing;
    }
    info.pluginValue1 = b.pluginValue1;
    info.pluginValue2 = b.pluginValue2;
    info.entryIndex = used;
    // The header's reader told its working memory; a pixel read keeps what
    // the header read found, and its admission.
    if (headerOnly)
        info.workingBytes = b.workingBytes;
    if (!(headerOnly ? fitsMemoryBudget(info.width, info.height, info.pixelType, info.workingBytes)
                     : withinPixelLimit(info.width, info.height))) {
        info.width = info.height = 0;
        info.pixelType = 0;
        info.entryIndex = -1;
        return false;
    }
    return true;
}

bool ImagePluginHost::readMetadataText(const std::wstring& path, int32_t entry, char* buffer) const
{
    if (!validEntry(entry) || !buffer)
        return false;
    const std::u16string path16 = toPluginText(path);
    PluginParamBlock b = queryBlock();
    b.path = path16.c_str();
    b.xmpBuffer = buffer;
    b.xmpBufferSize = kPluginXmpBufferSize;
    PluginOutSlot out;
    call(entry, plugin_command::kReadXmp, &b, &out);
    return pluginStatusSucceeded(out);
}

bool ImagePluginHost::readXmp(const std::wstring& path, std::wstring& xmp) const
{
    xmp.clear();
    std::vector<char> buffer(size_t(kPluginXmpBufferSize) + 1, '\0');
    const auto attempt = [&](int32_t entry) {
        std::fill(buffer.begin(), buffer.end(), '\0');
        return readMetadataText(path, entry, buffer.data());
    };
    bool ok = false;
    const int32_t matched = entryForFile(path);
    if (matched >= 0)
        ok = attempt(matched);
    for (int32_t i = 0; !ok && i < int32_t(entries.size()); ++i)
        if (canRead(i))
            ok = attempt(i);
    if (!ok)
        return false;
    // The extra byte keeps the text terminated whatever the plug-in wrote.
    buffer.back() = '\0';
    xmp = utf8ToWide(std::string(buffer.data()));
    return true;
}

bool ImagePluginHost::isOneOf(int32_t entry, std::initializer_list<int32_t> indices) const
{
    return entry >= 0 && std::find(indices.begin(), indices.end(), entry) != indices.end();
}

void ImagePluginHost::sizeLimitFlags(int32_t width, int32_t height, uint32_t pixelType, bool& above1999,
                                     bool& above3999, bool& side30000, bool& side65500)
{
    const int32_t bytes = pixelTypeBytes(int32_t(pixelType));
    const double b = bytes == 4 ? 3.0 : bytes == 8 ? 6.0 : bytes == 16 ? 12.0 : double(bytes);
    const double size = double(width) * double(height) * b;
    above1999 = size > 2096103424.0;
    above3999 = size > 4193255424.0;
    side30000 = width > 30000 || height > 30000;
    side65500 = width > 65500 || height > 65500;
}

bool ImagePluginHost::passesFlags(int32_t entry, bool a1999, bool a3999, bool s30000, bool s65500) const
{
    if (a3999 && !isOneOf(entry, {bigTiffIndex, psbIndex, jpegIndex, jpegXlIndex, exrIndex, hdrIndex, dngIndex}))
        return false;
    if (a1999 &&
        !isOneOf(entry, {tiffIndex, bigTiffIndex, psbIndex, jpegIndex, jpegXlIndex, exrIndex, hdrIndex, dngIndex}))
        return false;
    if (s65500 && !isOneOf(entry, {tiffIndex, bigTiffIndex, psbIndex, jpegXlIndex, exrIndex, hdrIndex, dngIndex}))
        return false;
    if (s30000 &&
        !isOneOf(entry, {tiffIndex, bigTiffIndex, psbIndex, jpegIndex, jpegXlIndex, exrIndex, hdrIndex, dngIndex}))
        return false;
    return true;
}

bool ImagePluginHost::passesSizeLimits(int32_t entry, int32_t width, int32_t height, uint32_t pixelType) const
{
    bool a1999, a3999, s30000, s65500;
    sizeLimitFlags(width, height, pixelType, a1999, a3999, s30000, s65500);
    return validEntry(entry) && passesFlags(entry, a1999, a3999, s30000, s65500);
}

void ImagePluginHost::buildSaveFilters(bool a1999, bool a3999, bool s30000, bool s65500)
{
    if (saveState)
        saveState->filterText.clear();
    if (formatLists)
        formatLists->clear();
    for (int32_t i = 0; i < int32_t(entries.size()); ++i) {
        const PluginEntryRecord& record = entries[size_t(i)];
        if (record.savePosition < 1 || !passesFlags(i, a1999, a3999, s30000, s65500))
            continue;
        if (saveState) {
            if (!saveState->filterText.empty())
                saveState->filterText += L"|";
            saveState->filterText += utf8ToWide(displayFilterText(record.filterText));
        }
        if (!formatLists)
            continue;
        const FormatItem item{formatItemText(displayFilterText(record.filterText)), i};
        if (i != exrIndex && i != hdrIndex) {
            formatLists->ldrFileTypeBox.push_back(item);
            formatLists->ldrFormatFilters.push_back(item.text);
        }
        if (isOneOf(i, {exrIndex, hdrIndex, tiffIndex, bigTiffIndex, jpegXlIndex, dngIndex})) {
            formatLists->hdrFileTypeBox.push_back(item);
            formatLists->hdrFormatFilters.push_back(item.text);
        }
    }
}

int32_t ImagePluginHost::entryForSaveFilter(int32_t width, int32_t height, uint32_t pixelType, int32_t n) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < int32_t(entries.size()); ++i)
        if (entries[size_t(i)].savePosition >= 1 && passesSizeLimits(i, width, height, pixelType) && ++count == n)
            return i;
    return 1;
}

namespace {

// Steps shared by the plain save and the save through the panorama: the
// patched Exif block, the output colour space, the transforms, the profile
// to embed and the filled write block. The block points into the record, so
// the record stays where it was built.
struct PreparedWrite {
    PreparedWrite() = default;
    PreparedWrite(const PreparedWrite&) = delete;
    PreparedWrite& operator=(const PreparedWrite&) = delete;
    ~PreparedWrite()
    {
        if (transform8)
            cmsDeleteTransform(transform8);
        if (transform16)
            cmsDeleteTransform(transform16);
    }

    PluginParamBlock block;
    IccProfileData embed;
    std::u16string path;
    uint8_t* carriedBlock = nullptr;
    cmsHTRANSFORM transform8 = nullptr;
    cmsHTRANSFORM transform16 = nullptr;
};

void prepareWrite(PreparedWrite& w, StreamImage* source, ExifData* exif, double dpi, const std::wstring& path,
                  const char* xmp, int32_t outputPixelType, int32_t id, ColorManagement* cm,
                  hdr::PostProcessTonemap* toneMapping)
{
    if (exif && !exif->rawBlock.empty())
        exif->patchRawBlock(dpi);

    buildBuiltinProfiles();
    const auto builtinBytes = [](int32_t space) -> const IccProfileData* {
        return space >= 0 && size_t(space) < builtinProfileBytes.size() ? &builtinProfileBytes[size_t(space)]
                                                                          : nullptr;
    };
    const auto builtinHandle = [](int32_t space) -> cmsHPROFILE {
        return space >= 0 && size_t(space) < builtinProfiles.size() ? builtinProfiles[size_t(space)] : nullptr;
    };
    if (cm) {
        cmsHPROFILE sourceProfile = cm->profiles.effectiveHandle;
        const IccProfileData& sourceBytes = cm->profiles.effective;
        const auto makeTransforms = [&](cmsHPROFILE destination) {
            cmsHPROFILE chain[2] = {sourceProfile, destination};
            const cmsUInt32Number n = destination ? 2 : 1;
            w.transform8 = cmsCreateMultiprofileTransform(chain, n, TYPE_BGRA_8, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
            w.transform16 =
                cmsCreateMultiprofileTransform(chain, n, TYPE_BGRA_16, TYPE_BGRA_16, INTENT_PERCEPTUAL, 0);
        };
        cmsHPROFILE destination = id == 11 ? cm->profiles.embeddedHandle : builtinHandle(id);
        const IccProfileData* destinationBytes = id == 11 ? &cm->profiles.embedded : builtinBytes(id);
        const bool same = destinationBytes && destinationBytes->length == sourceBytes.length &&
                          (sourceBytes.length <= 0 ||
                           std::memcmp(destinationBytes->bytes, sourceBytes.bytes, size_t(sourceBytes.length)) == 0);
        if (sourceProfile && !same) {
            makeTransforms(destination);
            if (destination && (!w.transform8 || !w.transform16)) {
                if (w.transform8)
                    cmsDeleteTransform(w.transform8);
                if (w.transform16)
                    cmsDeleteTransform(w.transform16);
                w.transform8 = w.transform16 = nullptr;
                makeTransforms(builtinHandle(0));
                id = 0;
            }
        }
    }

    try {
        if (id == 11) {
            if (cm)
                w.embed.assign(cm->profiles.embedded);
        } else if (const IccProfileData* bytes = builtinBytes(id)) {
            w.embed.assign(*bytes);
        }
    } catch (const std::bad_alloc&) {
        w.embed.clear();
    }

    const char* xmpText = xmp && std::strcmp(xmp, "empty") != 0 ? xmp : "";
    w.path = toPluginText(path);
    w.carriedBlock = exif && !exif->rawBlock.empty() ? exif->rawBlock.data() : nullptr;
    PluginParamBlock& b = w.block;
    initWriteBlock(b, source, dpi);
    attachIccHolder(b, &w.embed);
    attachExif(b, exif, &w.carriedBlock);
    b.colorSpace = id;
    b.path = w.path.c_str();
    b.xmpText = xmpText;
    b.outputTransform8 = w.transform8;
    b.outputTransform16 = w.transform16;
    b.conversionTables = cm ? &cm->cms : nullptr;
    b.toneMapping = toneMapping;
    b.outputPixelType = outputPixelType;
}

} // namespace

int32_t ImagePluginHost::outputColorSpace(int32_t entry, int32_t requested, const ColorManagement* cm) const
{
    if (entry == bmpIndex)
        return 0;
    if (entry == jpegXlIndex && requested == 11 && cm)
        return cm->cms.colorSpace;
    return requested;
}

bool ImagePluginHost::save(StreamImage* source, ExifData* exif, double dpi, const std::wstring& path, int32_t entry,
                           const char* xmp, int32_t outputPixelType, int32_t colorSpace, ColorManagement* cm,
                           hdr::PostProcessTonemap* toneMapping, bool quiet, bool progress,
                           const std::array<uint8_t, 16>* project)
{
    if (!validEntry(entry))
        return false;
    const bool onGuiThread = ThreadPool::isControllingThread();
    platform::ScopedWaitCursor waitCursor(onGuiThread);

    PreparedWrite w;
    prepareWrite(w, source, exif, dpi, path, xmp, outputPixelType, outputColorSpace(entry, colorSpace, cm), cm,
                 toneMapping);
    const std::string software = outputSoftwareText(project ? *project : ProjectId{}, path);
    w.block.softwareText = software.c_str();

    const bool showProgress = progress && onGuiThread && uiCallbacks;
    if (showProgress && uiCallbacks->progress.beginProgress)
        uiCallbacks->progress.beginProgress(0);
    const bool ok = writeFile(entry, plugin_command::kWrite, w.block, path);
    if (showProgress && uiCallbacks->progress.endProgress)
        uiCallbacks->progress.endProgress();

    if (!ok && !quiet) {
        std::wstring text = translatedText(
            QT_TRANSLATE_NOOP("QObject", "Fehler beim Speichern!\n%ls konnte nicht nicht gespeichert werden."));
        const size_t at = text.find(L"%ls");
        if (at != std::wstring::npos)
            text.replace(at, 3, path);
        text += L"\n" + lastWriteFailureText();
        if (text.size() > 1023)
            text.resize(1023);
        showCriticalBox(text, translatedText(QT_TRANSLATE_NOOP("QObject", "Fehler")));
    }
    return ok;
}

PluginOutSlot ImagePluginHost::savePanoramaImage(PanoramaBase& panorama, ExifData* exif, double dpi,
                                                 const char* xmp, const PanoramaSaveOptions& options,
                                                 const std::function<void(double)>& progress,
                                                 const std::function<void(int32_t, StreamImage*)>& interactive)
{
    if (!validEntry(options.entry))
        return 0;
    // The caller's progress function beside the table's own for the call.
    struct ProgressTap {
        std::function<void(double)> saved;
        bool tapped = false;
        ProgressTap(const std::function<void(double)>& progress)
        {
            if (!progress || !uiCallbacks)
                return;
            saved = uiCallbacks->progress.setProgressFraction;
            tapped = true;
            uiCallbacks->progress.setProgressFraction = [previous = saved, progress](double fraction) {
                if (previous)
                    previous(fraction);
                progress(fraction);
            };
        }
        ~ProgressTap()
        {
            if (tapped)
                uiCallbacks->progress.setProgressFraction = saved;
        }
    } tap(progress);
    platform::ScopedWaitCursor waitCursor(ThreadPool::isControllingThread());
    ColorManagement* cm = panorama.colorManagement.get();
    PreparedWrite w;
    prepareWrite(w, nullptr, exif, dpi, options.path, xmp, options.outputPixelType,
                 outputColorSpace(options.entry, options.colorSpace, cm), cm, &panorama.tonemap);
    // The mark names the project, whose stored outputs replace only its own.
    const std::string software = outputSoftwareText(panorama.options ? panorama.options->projectId : ProjectId{}, options.path);
    w.block.softwareText = software.c_str();
    // Only a written file may set the slot: a render that fails or is
    // cancelled before the write leaves it cleared.
    PluginOutSlot out = 0;
    const bool ok = writeReplacing(options.path, w.block, [&] {
        panorama.saveAsImage(entries[size_t(options.entry)].entry, &w.block, &out, interactive, true, false);
        return out != 0;
    });
    return ok ? out : 0;
}

bool ImagePluginHost::canWriteSize(int32_t entry, PanoramaBase& panorama, uint32_t pixelType) const
{
    int width = 0, height = 0;
    panorama.outputSize(width, height);
    return passesSizeLimits(entry, width, height, pixelType);
}

PluginOutSlot ImagePluginHost::issue(int32_t entry, uint32_t command, PluginParamBlock* block) const
{
    PluginOutSlot out = 0;
    if (validEntry(entry))
        call(entry, command, block, &out);
    return out;
}

namespace {

// The system's reason for a writer's failure, from what it left behind: a
// full file system first (the writer's own error number may be lost in its
// clean-up), then an error number that names a file failure.
int writerFailureReason(int error, const std::wstring& temporary)
{
    const size_t slash = temporary.rfind(L'/');
    if (platform::noSpaceLeft(slash == std::wstring::npos ? std::wstring(L".") : temporary.substr(0, slash + 1)))
        return ENOSPC;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
    case EROFS:
    case EACCES:
    case EPERM:
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return error;
    default:
        return 0;
    }
}

} // namespace

bool ImagePluginHost::writeReplacing(const std::wstring& path, PluginParamBlock& block,
                                     const std::function<bool()>& write)
{
    platform::ReplacingFile file;
    if (!file.open(path)) {
        setWriteFailure(path, file.error());
        return false;
    }
    const std::u16string temporary = toPluginText(file.temporaryPath());
    const char16_t* const given = block.path;
    block.path = temporary.c_str();
    errno = 0;
    const bool written = write();
    const int writerError = errno;
    block.path = given;
    if (!written) {
        setWriteFailure(path, writerFailureReason(writerError, file.temporaryPath()));
        file.discard();
        return false;
    }
    if (!file.commit()) {
        setWriteFailure(path, file.error());
        return false;
    }
    setWriteFailure({}, 0);
    return true;
}

bool ImagePluginHost::writeFile(int32_t entry, uint32_t command, PluginParamBlock& block, const std::wstring& path)
{
    if (!validEntry(entry)) {
        setWriteFailure(path, 0);
        return false;
    }
    return writeReplacing(path, block, [&] {
        PluginOutSlot out = 0;
        call(entry, command, &block, &out);
        return out != 0;
    });
}

void ImagePluginHost::setWriteFailure(const std::wstring& path, int error)
{
    std::lock_guard<std::mutex> lock(failureMutex_);
    writeFailure_ = {path, error};
}

FileWriteFailure ImagePluginHost::lastWriteFailure() const
{
    std::lock_guard<std::mutex> lock(failureMutex_);
    return writeFailure_;
}

std::wstring ImagePluginHost::lastWriteFailureText() const
{
    const FileWriteFailure failure = lastWriteFailure();
    if (failure.path.empty())
        return {};
    const std::string reason = failure.error != 0 ? platform::errorText(failure.error)
                                                  : std::string("the image plug-in could not write the file");
    return failure.path + L": " + platform::fromNativePath(reason);
}

namespace {
uint8_t* layerScratchRow(void*, int32_t, int32_t)
{
    return LayerExport::layerScratchRow.data();
}
void releaseNoRow(void*, int32_t) {}
} // namespace

bool ImagePluginHost::writeLayers(const PluginPageRecord& layer, const std::wstring& path, IccProfileData* icc,
                                  InternalCMS* conversion, hdr::PostProcessTonemap* toneMapping)
{
    bool ok = false;
    {
        platform::ScopedWaitCursor waitCursor(ThreadPool::isControllingThread());
        LayerExport::layerScratchRow.assign(
            size_t(std::max(layer.width, 0)) * size_t(std::max(pixelTypeBytes(layer.pixelType), 1)), 0);
        const std::u16string path16 = toPluginText(path);
        PluginParamBlock b;
        fillExportWriteBlock(b, icc, path16.c_str(), conversion, toneMapping);
        b.targetPixelType = layer.pixelType;
        b.width = layer.width;
        b.height = layer.height;
        b.horizontalResolution = 0x480000;
        b.verticalResolution = 0x480000;
        b.reserved028 = 0.0f;
        b.lockRow = &layerScratchRow;
        b.releaseRow = &releaseNoRow;
        b.sourceImage = nullptr;
        b.layered = 1;
        b.outputPixelType = pixelTypeBytes(layer.pixelType) >= 8 ? 4096 : 4;
        b.seriesFile = 0;
        b.pageSupplier = &LayerExport::nextLayer;
        ok = writeFile(psdIndex, plugin_command::kWrite, b, path);
        LayerExport::layerScratchRow.clear();
        LayerExport::layerScratchRow.shrink_to_fit();
    }
    if (!ok)
        showCriticalBox(
            translatedText(QT_TRANSLATE_NOOP("QObject", "Fehler beim Speichern! Bild wurde nicht gespeichert.")) +
                L"\n" + lastWriteFailureText(),
            translatedText(QT_TRANSLATE_NOOP("QObject", "Fehler")));
    return ok;
}

void fillExportWriteBlock(PluginParamBlock& b, IccProfileData* icc, const char16_t* path, InternalCMS* conversion,
                          hdr::PostProcessTonemap* toneMapping)
{
    initWriteBlock(b, nullptr, 72.0);
    attachIccHolder(b, icc);
    b.colorSpace = 0;
    b.path = path;
    b.xmpText = "";
    b.conversionTables = conversion;
    b.toneMapping = toneMapping;
}

void* ImagePluginHost::encodeJpeg(void* pixels, int32_t width, int32_t height, int32_t* size) const
{
    if (!validEntry(jpegIndex))
        return nullptr;
    PluginParamBlock b;
    initReadBlock(b);
    b.auxData = pixels;
    b.auxWidth = width;
    b.auxHeight = height;
    PluginOutSlot out;
    call(jpegIndex, plugin_command::kEncodeJpeg, &b, &out);
    if (out == 0)
        return nullptr;
    if (size)
        *size = b.auxWidth;
    return b.auxData;
}

int64_t ImagePluginHost::freeJpeg(void* bytes) const
{
    if (!validEntry(jpegIndex))
        return 0;
    PluginParamBlock b;
    initReadBlock(b);
    b.auxData = bytes;
    PluginOutSlot out;
    call(jpegIndex, plugin_command::kFreeJpeg, &b, &out);
    return int64_t(out);
}

void* encodeJpegThroughHost(void* pixels, int32_t width, int32_t height, int32_t* size)
{
    const ImagePluginHost* host = imagePluginHost();
    return host ? host->encodeJpeg(pixels, width, height, size) : nullptr;
}

int64_t freeJpegThroughHost(void* bytes)
{
    const ImagePluginHost* host = imagePluginHost();
    return host ? host->freeJpeg(bytes) : 0;
}

uint8_t* metadataScratchRow(void*, int32_t row)
{
    return metadataScratchBuffer ? metadataScratchBuffer + size_t(400) * size_t(row < 0 ? 0 : row) : nullptr;
}

} // namespace vdr
