#pragma once

// The one object through which the program reads and writes image files in
// the formats its plug-ins serve: binds the plug-in entries at start-up,
// finds the formats the program relies on by their display names, builds the
// open and save filter lists, loads files (header only or with pixels, with
// Exif, XMP, ICC profile and RAW settings) and writes images.
//
// The plug-ins are "common.pio" and "rawdll.pio" in the folder "io" of the
// program folder (platform::programFolder(), which start-up code and tests
// may override before the host is built).

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "io/PluginProtocol.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

using KvRenderer::StreamImage;

class tbaseImageData;
class InternalCMS;
class ExifData;
class ColorManagement;
namespace hdr {
class PostProcessTonemap;
}
struct IccProfileData;
struct OpenDialogState;
struct SaveImageDialogState;
struct SaveFormatLists;
class PanoramaBase;
class PanoramaMultiRow;

// Where and how the save through the panorama writes.
struct PanoramaSaveOptions {
    std::wstring path;
    int32_t entry = -1;
    int32_t outputPixelType = 4;
    int32_t colorSpace = 0;
};

// What a load reports about the file; the caller owns it.
struct ImageLoadInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t horizontalResolution = 0; // dots per inch, 16.16 fixed point
    int32_t verticalResolution = 0;
    int32_t pixelType = 0; // the pixel type the image is to be held in
    int32_t pluginValue1 = 0;
    int32_t pluginValue2 = 0;
    int32_t entryIndex = -1; // plug-in entry that read the file; -1 when none
    uint8_t rawOptionsGiven = 0;
    RawLoadOptions rawOptions;
    // The reader's own memory for the pixel read beyond the image's rows, as
    // its header told; a pixel load keeps it.
    uint64_t workingBytes = 0;
};
static_assert(offsetof(ImageLoadInfo, width) == 0);
static_assert(offsetof(ImageLoadInfo, height) == 4);
static_assert(offsetof(ImageLoadInfo, horizontalResolution) == 8);
static_assert(offsetof(ImageLoadInfo, verticalResolution) == 12);
static_assert(offsetof(ImageLoadInfo, pixelType) == 16);
static_assert(offsetof(ImageLoadInfo, pluginValue1) == 20);
static_assert(offsetof(ImageLoadInfo, pluginValue2) == 24);
static_assert(offsetof(ImageLoadInfo, entryIndex) == 28);
static_assert(offsetof(ImageLoadInfo, rawOptionsGiven) == 32);
static_assert(offsetof(ImageLoadInfo, rawOptions) == 36);
static_assert(offsetof(ImageLoadInfo, workingBytes) == 72);
static_assert(sizeof(ImageLoadInfo) == 80);

// The host's record of one bound entry.
struct PluginEntryRecord {
    int32_t openPosition = 0;  // position in the open filter list (readable entries)
    int32_t savePosition = -1; // position among the writable formats, from 1; -1 when none
    PluginEntryFunction entry = nullptr;
    std::string filterText;    // "description|patterns"
    PluginReadFailureFunction readFailure = nullptr; // the library's, when it has one
};

// Why the last write through the host failed: the file the user asked for
// and the system's error number (0 when the writer failed for a reason the
// system does not name).
struct FileWriteFailure {
    std::wstring path;
    int error = 0;
};

// Exit code of a run whose plug-ins lack a format the program needs.
inline constexpr int kMissingImageFormatExitCode = 2;

class ImagePluginHost {
public:
    // Target-row function: row `row` of the target handed in as context.
    using RowFunction = PluginTargetRowFn;

    // Binds the plug-ins, finds the required formats (a missing one ends the
    // process with kMissingImageFormatExitCode after a line on stderr and
    // the job log), and fills the import record's and the save record's
    // filter texts and the save format lists. Any of the three may be null.
    ImagePluginHost(SaveImageDialogState* saveState, OpenDialogState* importState, SaveFormatLists* formatLists);
    ImagePluginHost(const ImagePluginHost&) = delete;
    ImagePluginHost& operator=(const ImagePluginHost&) = delete;

    // Binds the entries of one plug-in file; the number bound.
    int32_t bindEntries(const std::wstring& path);

    // Queries; an index outside the list answers the empty text or false.
    std::string formatName(int32_t entry) const;
    std::string filterText(int32_t entry) const;
    bool canRead(int32_t entry) const;
    bool capabilities(int32_t entry, PluginCapabilities& out) const;
    bool hasOptionsDialog(int32_t entry) const;
    // Command 0 for an 8-bit or (hdr) half-float target; true when confirmed.
    bool showTargetOptions(int32_t entry, bool hdr, void* parentWidget) const;
    bool isRawConverter(int32_t entry) const;

    // The first readable entry whose patterns fit the file's extension, or -1.
    int32_t entryForFile(const std::wstring& path) const;

    // One read attempt with one entry.
    bool readWithEntry(PluginParamBlock& block, const std::wstring& path, RowFunction rows, RowFunction secondRows,
                       tbaseImageData* target, IccProfileData* profile, int32_t entry, const RawLoadOptions* rawOptions,
                       ExifData* exif, int32_t passThroughValue, bool probe, bool passThroughFlag,
                       const InternalCMS* conversion);

    // Reads `path`, the entry matching the extension first, then every other
    // readable entry in order; fills `info`; pixels go to the rows `rows`
    // answers for `target`, the embedded ICC profile to `profile`, the Exif
    // data to `exif`. headerOnly reads only header and metadata. False when
    // no entry could read the file (info.entryIndex is then -1).
    bool load(const std::wstring& path, RowFunction rows, RowFunction secondRows, tbaseImageData* target,
              ImageLoadInfo& info, ExifData* exif, const RawLoadOptions* rawOptions, const InternalCMS* conversion,
              bool headerOnly, int32_t loadMode, IccProfileData* profile, bool flag);
    // Why the calling thread's last load failed, in the words of the reader
    // its extension names (the one that knows the format); empty after a
    // load that succeeded or when that reader gave no reason. Per thread:
    // images load on several at once.
    static std::wstring lastReadFailure();
    // The admission of a load whose header was read before: the header's
    // size and working memory against the memory free now, as a header
    // read admits them. False with the reason in lastReadFailure.
    static bool admitLoad(const ImageLoadInfo& header);

    // Command 21 into a buffer of kPluginXmpBufferSize bytes.
    bool readMetadataText(const std::wstring& path, int32_t entry, char* buffer) const;
    // The file's XMP packet; false (and empty) when no entry gave one.
    bool readXmp(const std::wstring& path, std::wstring& xmp) const;

    // Writes `source` through one entry. exif may be null; dpi negative for
    // none; xmp null or "empty" for none; colorSpace 0-10 built-in, 11 the
    // working profile. Unless quiet, a failure shows a box (GUI thread).
    // The program's mark names `project` when given (a project's render).
    bool save(StreamImage* source, ExifData* exif, double dpi, const std::wstring& path, int32_t entry,
              const char* xmp, int32_t outputPixelType, int32_t colorSpace, ColorManagement* cm,
              hdr::PostProcessTonemap* toneMapping, bool quiet, bool progress,
              const std::array<uint8_t, 16>* project = nullptr);

    // Renders the panorama into a write block prepared as for save (no
    // source image) and lets it write through the entry; the out slot,
    // non-zero only for a written file. Shows no box. `progress`, when set,
    // hears every progress fraction of the render and the write as well;
    // `interactive`, when set, gets (1, the rendered image) after the write.
    PluginOutSlot savePanoramaImage(PanoramaBase& panorama, ExifData* exif, double dpi, const char* xmp,
                                    const PanoramaSaveOptions& options,
                                    const std::function<void(double)>& progress = {},
                                    const std::function<void(int32_t, StreamImage*)>& interactive = {});
    // Whether the entry may write the panorama's output at that pixel type.
    bool canWriteSize(int32_t entry, PanoramaBase& panorama, uint32_t pixelType) const;
    // The layered write of the layer export through the Photoshop entry: the
    // layers come from LayerExport::nextLayer. A failure shows its box.
    bool writeLayers(const PluginPageRecord& layer, const std::wstring& path, IccProfileData* icc,
                     InternalCMS* conversion, hdr::PostProcessTonemap* toneMapping);
    // One command to an entry; the out slot (0 for an unknown entry).
    PluginOutSlot issue(int32_t entry, uint32_t command, PluginParamBlock* block) const;

    // Every file written for the user goes through here. `write` runs with
    // the block's path naming a temporary file beside `path`; only when it
    // answers true and the data are on the disk is the temporary moved over
    // `path`. Otherwise the file at `path` stays as it was, the temporary is
    // removed and lastWriteFailure() says why. A temporary a killed process
    // left for `path` is removed here too.
    bool writeReplacing(const std::wstring& path, PluginParamBlock& block, const std::function<bool()>& write);
    // One write command through writeReplacing; true when the entry wrote.
    bool writeFile(int32_t entry, uint32_t command, PluginParamBlock& block, const std::wstring& path);
    FileWriteFailure lastWriteFailure() const;
    // "<file>: <reason>" of the last failure, empty when the last write
    // succeeded.
    std::wstring lastWriteFailureText() const;

    // Whether an entry may write an image of that size and pixel type.
    bool passesSizeLimits(int32_t entry, int32_t width, int32_t height, uint32_t pixelType) const;
    // The four limit flags of an image of that size and pixel type.
    static void sizeLimitFlags(int32_t width, int32_t height, uint32_t pixelType, bool& above1999,
                               bool& above3999, bool& side30000, bool& side65500);
    // Rebuilds the save filter text and the save format lists.
    void buildSaveFilters(bool above1999, bool above3999, bool side30000, bool side65500);
    // The entry behind the n-th save filter (from 1) for that image; 1 when
    // there is none.
    int32_t entryForSaveFilter(int32_t width, int32_t height, uint32_t pixelType, int32_t n) const;

    // In-memory JPEG of type-4 rows through the JPEG entry, and its release.
    void* encodeJpeg(void* pixels, int32_t width, int32_t height, int32_t* size) const;
    int64_t freeJpeg(void* bytes) const;

    // Fields in the order of the data model.
    std::vector<PluginEntryRecord> entries;
    OpenDialogState* importState = nullptr;
    SaveImageDialogState* saveState = nullptr;
    SaveFormatLists* formatLists = nullptr;
    int32_t nextSavePosition = 1;
    int32_t nextOpenPosition = 2;
    int32_t tiffIndex = -1;
    int32_t jpegIndex = -1;
    int32_t psdIndex = -1;
    int32_t psbIndex = -1;
    int32_t bigTiffIndex = -1;
    int32_t pngIndex = -1;
    int32_t bmpIndex = -1;
    int32_t rawIndex = -1;
    int32_t exrIndex = -1;
    int32_t hdrIndex = -1;
    int32_t jpegXlIndex = -1;
    int32_t dngIndex = -1;
    mutable std::mutex readMutex;
    int32_t imageToSaveWidth = 0;
    int32_t imageToSaveHeight = 0;
    int32_t imageToSavePixelType = 4;
    int32_t entryCount = 0;
    std::vector<std::string> extensions;
    std::atomic<int32_t> lastFileCode{0};

private:
    void setWriteFailure(const std::wstring& path, int error);

    mutable std::mutex failureMutex_;
    FileWriteFailure writeFailure_;

    int32_t outputColorSpace(int32_t entry, int32_t requested, const ColorManagement* cm) const;
    bool validEntry(int32_t entry) const { return entry >= 0 && size_t(entry) < entries.size(); }
    void call(int32_t entry, uint32_t command, PluginParamBlock* block, PluginOutSlot* out) const;
    int32_t findFormat(const char* name) const;
    bool isOneOf(int32_t entry, std::initializer_list<int32_t> indices) const;
    bool passesFlags(int32_t entry, bool above1999, bool above3999, bool side30000, bool side65500) const;
};

// A write block of the exports: no source image, the ICC holder, colour
// space 0, the path, no XMP, no transforms, no Exif, 72 dots per inch, the
// conversion tables and the tone-mapping record.
void fillExportWriteBlock(PluginParamBlock& block, IccProfileData* icc, const char16_t* path,
                          InternalCMS* conversion, hdr::PostProcessTonemap* toneMapping);

// Whether the file begins like a file of a format the plug-ins read (BMP,
// PNG, JPEG, TIFF and the RAW formats built on it, Photoshop, OpenEXR,
// Radiance, JPEG XL): a file that starts so but cannot be read is damaged
// rather than of an unknown format.
bool hasKnownImageSignature(const std::wstring& path);

// The one host of the run; null until start-up installs it (loads then fail
// and readXmp answers false).
ImagePluginHost* imagePluginHost();
void setImagePluginHost(std::unique_ptr<ImagePluginHost> host);

// The callback-table defaults of the in-memory JPEG pair: through the
// installed host, null / 0 without one.
void* encodeJpegThroughHost(void* pixels, int32_t width, int32_t height, int32_t* size);
int64_t freeJpegThroughHost(void* bytes);

// The metadata scratch buffer of metadata-only loads (40,000 bytes, set
// around a batch of probes), and the target-row function over it: row i is
// 400 x i bytes into the buffer.
extern uint8_t* metadataScratchBuffer;
uint8_t* metadataScratchRow(void* context, int32_t row);

} // namespace vdr
