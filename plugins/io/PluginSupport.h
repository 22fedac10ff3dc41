#pragma once

// What every format of the image plug-ins shares: the entry dispatcher over
// a format table, delivery of decoded rows to the caller's target, the
// supply of rows to write (with the caller's conversion and output
// transform), and the metadata hand-over through the block's callbacks.
// Nothing here keeps state between commands: every read and write works on
// its own objects, so reads may run on several threads at once.

#include "PixelRows.h"
#include "io/PluginProtocol.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vdr::pio {

inline constexpr int32_t kStatusFailed = 0;
inline constexpr int32_t kStatusOk = 1;

std::string utf8Path(const char16_t* path);

// The reason of the calling thread's last failed read command (UTF-8),
// empty when its last read succeeded or the reader gave none. Every
// plug-in exports it as "IOReadFailure"; reads run on several threads at
// once, so each thread keeps its own.
const char* lastReadFailure();
// The file's bytes, when it holds at most `limit`; with `firstBytes` the
// first `limit` bytes of a longer one.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t limit = uint64_t(1) << 32,
                   bool firstBytes = false);

// Metadata found while reading a file; handed to the block's callbacks by
// the dispatcher after a successful read.
struct FileMetadata {
    std::vector<uint8_t> icc;
    std::vector<uint8_t> exif; // TIFF data (from its byte-order mark), without the "Exif" header
    std::string xmp;
    double xDpi = 0.0, yDpi = 0.0;
};

// Per-call state of a read. The reader sets the file's size and layout,
// then, unless probing, hands every decoded row to deliver().
class ReadCall {
public:
    explicit ReadCall(PluginParamBlock& block);

    PluginParamBlock& block;
    FileMetadata meta;
    std::string path;

    bool probe() const { return block.probe != 0; }
    bool wantsXmp() const { return wantXmp_; }
    void setWantsXmp() { wantXmp_ = true; }
    // Records the file's size and the pixel type that keeps its depth.
    // False, with the reason in `failure`, for a size above the pixel limit
    // of every reader: the reader then ends before it allocates anything.
    [[nodiscard]] bool setFile(int32_t width, int32_t height, const RowLayout& layout);
    [[nodiscard]] bool setFileType(int32_t width, int32_t height, int32_t pixelType);
    // The memory the pixel read will take beside the target's rows, told
    // with the header so that the caller can count it before any pixel.
    void setWorkingBytes(uint64_t bytes) { block.workingBytes = bytes; }
    // True when pixels are to be delivered (no probe, a target given).
    bool wantsPixels() const;
    int32_t targetType() const { return targetType_; }
    // Converts a file row into the target's row y.
    void deliver(int32_t y, const void* fileRow, const RowLayout& layout);
    // Converts `count` file pixels into the target's row y at columns
    // first, first + step, ...: a pass of an interlaced file goes to its
    // places in the target, with no whole image of the file's in memory.
    void deliverSpaced(int32_t y, const void* fileRow, const RowLayout& layout, int32_t count, int32_t first,
                       int32_t step);
    // Hands a row already in the target type.
    uint8_t* targetRow(int32_t y);
    void progress(int32_t done, int32_t total);
    // Why the read failed, in the decoder's words; handed to the host by
    // lastReadFailure() when the reader answers kStatusFailed.
    std::string failure;

private:
    int32_t targetWidth_ = 0;
    int32_t targetHeight_ = 0;
    int32_t targetType_ = 0;
    int32_t fileWidth_ = 0;
    bool wantXmp_ = false;
    std::vector<uint8_t> spaced_;
};

// Rows to write, from the block's row functions (or a page's), converted
// into the output pixel type and passed through the output transform.
class RowSource {
public:
    RowSource(const PluginParamBlock& block, PluginRowLockFn lock, PluginRowReleaseFn release, void* context,
              int32_t rowType, int32_t width, int32_t outputType);
    // The block's own source: 0x090 / 0x0F8, context 0x0A8, type 0x00C.
    static RowSource fromBlock(const PluginParamBlock& block, int32_t outputType);

    int32_t width() const { return width_; }
    int32_t outputType() const { return outputType_; }
    // Row y in the output type; valid until the next call.
    const uint8_t* row(int32_t y);
    // Row y converted into a file row.
    void fileRow(int32_t y, void* destination, const RowLayout& layout);
    // The rows' fourth channel is the complement of the program's own: the
    // pages of layered and multipage writes come from the layer render,
    // which hands them out inverted (transparency as opacity). The rows are
    // turned back before they are used.
    void takeFourthChannelInverted() { fourthInverted_ = true; }

private:
    const PluginParamBlock* block_;
    PluginRowLockFn lock_;
    PluginRowReleaseFn release_;
    void* context_;
    int32_t rowType_;
    int32_t width_;
    int32_t outputType_;
    std::vector<uint8_t> input_;
    std::vector<uint8_t> output_;
    // Whether the caller's conversion writes every byte of a row by itself
    // (-1: not yet seen).
    int8_t conversionCovers_ = -1;
    bool fourthInverted_ = false;
};

// The output type of a write: 0x24C when the format accepts it, else the
// nearest accepted one.
int32_t chooseOutputType(const PluginParamBlock& block, uint32_t acceptedTypes);

// Metadata to embed on writing.
std::vector<uint8_t> iccToEmbed(const PluginParamBlock& block);
std::string_view xmpToEmbed(const PluginParamBlock& block);
// The host's product text that every written image carries in its format's
// place for the writing software (a TIFF tag, a PNG text, a JPEG comment, an
// EXR or Radiance header field, a PSD plug-in resource): the host knows its
// own earlier outputs by it. Empty when the host gave none.
std::string_view softwareToEmbed(const PluginParamBlock& block);
// The Exif to embed as TIFF data (no header): the carried raw block with its
// orientation patched to 1, or one built from the tag list; empty for none.
std::vector<uint8_t> exifToEmbed(const PluginParamBlock& block);
double dpiOf(int32_t fixed16);
int32_t fixedDpi(double dpi);

// Hands metadata to the block: ICC holder, Exif tags and raw block, size.
void deliverMetadata(PluginParamBlock& block, const FileMetadata& meta);

// ---------------------------------------------------------------------------
// The format table behind the exported entries.

enum class OptionsKind { None, JpegQuality, TiffCompression, PngCompression };

struct FormatEntry {
    const char* displayName;
    const char* filterText;
    PluginCapabilities capabilities;
    int32_t (*read)(ReadCall& call);
    bool (*write)(PluginParamBlock& block);
    bool (*writeMultipage)(PluginParamBlock& block) = nullptr;
    bool (*writeMask)(PluginParamBlock& block) = nullptr;
    bool (*encodeMemory)(PluginParamBlock& block) = nullptr;
    void (*freeMemory)(PluginParamBlock& block) = nullptr;
    OptionsKind options = OptionsKind::None;
    bool rawConverter = false;
};

PluginCapabilities makeCapabilities(bool write, uint32_t types, bool exif, bool resolution);

// Runs one command for one entry; every failure ends as status 0.
void dispatch(const FormatEntry& entry, uint32_t command, PluginParamBlock* block, PluginOutSlot* out);

// Options of the formats with a dialog; process-wide, changed only by the
// dialog on the GUI thread.
struct WriteOptions {
    int jpegQuality = 95;
    int tiffCompression = 1; // 0 none, 1 LZW, 2 deflate
    int pngCompression = 6;  // zlib level 0..9
};
WriteOptions currentOptions();
// Shows the dialog for one format; true when confirmed.
bool showOptionsDialog(OptionsKind kind, void* parent, bool hdrTarget);

} // namespace vdr::pio
