#pragma once

// The binary interface between the program and its image input/output
// plug-ins: entry signature, command codes, the 600-byte parameter block that
// goes with every command, the capability and page records and the callback
// signatures. A plug-in includes this header on its own: it depends on no
// type or global of the core library (images, Exif records, ICC holders and
// colour objects cross the interface as opaque pointers that only the host's
// callbacks interpret).
//
// Every layout here is fixed by the plug-ins already built against it, so
// each offset is asserted.

#include <cstddef>
#include <cstdint>

namespace vdr {

struct PluginParamBlock;
struct PluginPageRecord;

// ---------------------------------------------------------------------------
// Entry functions and commands

// Every exported entry: command, parameter block (null for some commands),
// pointer-sized out slot (the host clears it before each call). The return
// value is not used.
using PluginOutSlot = uintptr_t;
extern "C" {
using PluginEntryFunction = void (*)(uint32_t command, PluginParamBlock* block, PluginOutSlot* out);
}

// Exported names: the first entry, its 32-bit decorated form (accepted when
// the plain name is absent), and the following entries as the plain name
// followed directly by 2, 3, ... without gaps.
inline constexpr const char* kPluginEntryName = "IOEntry";
inline constexpr const char* kPluginEntryDecoratedName = "_IOEntry@12";
// Optional: the reason (UTF-8) of the calling thread's last failed read
// command, empty when there is none. A plug-in without it gives no reason.
inline constexpr const char* kPluginReadFailureName = "IOReadFailure";
using PluginReadFailureFunction = const char* (*)();

namespace plugin_command {
inline constexpr uint32_t kShowOptionsDialog = 0; // out: non-zero when confirmed
inline constexpr uint32_t kHasOptionsDialog = 1;  // out: non-zero when it has one
inline constexpr uint32_t kWrite = 4;             // out: non-zero on success
inline constexpr uint32_t kFilterText = 8;        // out: const char* owned by the plug-in
inline constexpr uint32_t kDisplayName = 9;       // out: const char* owned by the plug-in
inline constexpr uint32_t kRead = 11;             // out: 32-bit status in the low half
inline constexpr uint32_t kInitialise = 12;       // once, at binding; out not read
inline constexpr uint32_t kEncodeJpeg = 16;       // in-memory JPEG of type-4 pixels
inline constexpr uint32_t kWriteMultipage = 18;   // out: non-zero on success
inline constexpr uint32_t kFreeJpeg = 19;         // releases the buffer of kEncodeJpeg
inline constexpr uint32_t kIsRawConverter = 20;   // null block; out non-zero for RAW converters
inline constexpr uint32_t kReadXmp = 21;          // out: 32-bit status
inline constexpr uint32_t kWriteMask = 23;        // 1-bit mask (PNG entry); out: non-zero on success
inline constexpr uint32_t kCapabilities = 25;     // fills the capability record of the block
} // namespace plugin_command

// Read statuses 0 and this one both mean failure; every other value succeeds.
inline constexpr int32_t kPluginStatusFailed = 3000;

inline bool pluginStatusSucceeded(PluginOutSlot out)
{
    const int32_t status = int32_t(uint32_t(out & 0xFFFFFFFFu));
    return status != 0 && status != kPluginStatusFailed;
}

// Target pixel types of the options dialog (command 0).
inline constexpr int32_t kPluginOptionsTarget8Bit = 4;
inline constexpr int32_t kPluginOptionsTargetHalf = 0x100000;

// ---------------------------------------------------------------------------
// Callback signatures, in block order. Opaque pointers: `image` is a stream
// image of the host, `target` the caller's target image, `exif` the host's
// Exif record, `holder` the host's ICC holder, `transform` and `profile`
// colour-management handles the plug-in only passes back.

extern "C" {
using PluginProgressFn = void (*)(int32_t done, int32_t total);
using PluginContinueFn = int32_t (*)();
using PluginPageSupplierFn = int32_t (*)(PluginPageRecord* page);
using PluginIdleFn = void (*)();
using PluginStreamImageFactoryFn = void* (*)(int32_t width, int32_t height, int32_t pixelType);
using PluginStreamImageReleaseFn = void (*)(void* image, intptr_t, intptr_t, intptr_t);
using PluginRowLockFn = uint8_t* (*)(void* image, int32_t row, int32_t flag);
using PluginTargetRowFn = uint8_t* (*)(void* target, int32_t row);
using PluginMemAllocateFn = void* (*)(uint32_t size);
using PluginMemReplaceFn = void* (*)(void* block, uint32_t size);
using PluginMemFreeFn = void (*)(void* block);
using PluginRowReleaseFn = void (*)(void* image, int32_t row);
// Three rational numerator/denominator pairs follow the texts.
using PluginExifSetTagFn = int32_t (*)(void* exif, int32_t tag, const char* name, const char* text,
                                       int32_t num1, int32_t den1, int32_t num2, int32_t den2,
                                       int32_t num3, int32_t den3);
using PluginExifTagTextFn = int32_t (*)(void* exif, int32_t tag, char* outText, int32_t outSize,
                                        int32_t* outValues /* six */);
using PluginExifTagCountFn = int32_t (*)(void* exif);
using PluginIccSetFn = int32_t (*)(void* holder, const uint8_t* bytes, uint32_t count);
using PluginIccBuiltinFn = int32_t (*)(void* holder, int32_t which);
using PluginIccAppendFn = int32_t (*)(void* holder, const uint8_t* bytes, uint32_t count);
using PluginIccBytesFn = uint8_t* (*)(void* holder);
using PluginIccSizeFn = uint32_t (*)(void* holder);
using PluginIccSrgbFn = int32_t (*)(void* holder);
using PluginDeleteTransformFn = void (*)(void* transform);
using PluginTransformFromIccFn = void* (*)(const uint8_t* bytes, uint32_t count);
using PluginTransformInPlaceFn = void (*)(void* transform, void* pixels, int32_t count);
using PluginSelectColorSpaceFn = int32_t (*)(void* toneMapping, int32_t colorSpace);
using PluginConvertRowFn = void (*)(const void* source, int32_t sourceType, void* destination,
                                    int32_t destinationType, int32_t first, int32_t end, uint8_t flag,
                                    void* conversionTables, void* toneMapping);
using PluginApplyOutputTransformFn = void (*)(void* transform, int32_t pixelType, void* pixels,
                                              int32_t count);
using PluginPixelToHalfFn = void (*)(const uint8_t* bgr, uint16_t* halfOut /* three */);
using PluginBuiltinProfileFn = void* (*)(int32_t colorSpace, uint8_t linear);
// With a null buffer stores the serialised size in *size and answers it.
using PluginSaveProfileFn = uint32_t (*)(void* profile, void* buffer, uint32_t* size);

// Page record row functions.
using PluginPageRowLockFn = uint8_t* (*)(void* context, int32_t row, int32_t flag);
using PluginPageRowReleaseFn = void (*)(void* context, int32_t row);
}

// ---------------------------------------------------------------------------
// Capability record: 20 bytes written by the plug-in on command 25.

struct PluginCapabilities {
    uint8_t canRead = 0;
    uint8_t canWrite = 0;
    uint8_t reserved2[6] = {};
    uint32_t writePixelTypes = 0; // union of the pixel type codes the writer accepts
    uint8_t reserved12[3] = {};
    uint8_t carriesExif = 0;
    uint8_t reserved16 = 0;
    uint8_t storesResolution = 0;
    uint8_t threadSafeRead = 0; // may be called for reading from several threads at once
    uint8_t reserved19 = 0;
};
static_assert(sizeof(PluginCapabilities) == 20);
static_assert(offsetof(PluginCapabilities, canRead) == 0);
static_assert(offsetof(PluginCapabilities, canWrite) == 1);
static_assert(offsetof(PluginCapabilities, writePixelTypes) == 8);
static_assert(offsetof(PluginCapabilities, carriesExif) == 15);
static_assert(offsetof(PluginCapabilities, storesResolution) == 17);
static_assert(offsetof(PluginCapabilities, threadSafeRead) == 18);

// ---------------------------------------------------------------------------
// Page record of layered and multipage writes: owned by the plug-in, filled
// by the host's page supplier for the next page. After the last page the
// supplier clears the three function fields and the context (the plug-in's
// end mark), sets the pixel type to 4 and rewinds.

struct PluginPageRecord {
    const char* name = nullptr; // the host always gives the empty text
    int32_t zero08 = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t zeros14[4] = {};
    int32_t padding24 = 0;
    uint64_t zero28 = 0;
    PluginPageRowLockFn lockRow = nullptr;
    PluginPageRowReleaseFn releaseRow = nullptr;
    void* context = nullptr;
    int32_t pixelType = 0;
    int32_t padding4C = 0;
};
static_assert(sizeof(PluginPageRecord) == 0x50);
static_assert(offsetof(PluginPageRecord, name) == 0x00);
static_assert(offsetof(PluginPageRecord, zero08) == 0x08);
static_assert(offsetof(PluginPageRecord, width) == 0x0C);
static_assert(offsetof(PluginPageRecord, height) == 0x10);
static_assert(offsetof(PluginPageRecord, zeros14) == 0x14);
static_assert(offsetof(PluginPageRecord, zero28) == 0x28);
static_assert(offsetof(PluginPageRecord, lockRow) == 0x30);
static_assert(offsetof(PluginPageRecord, releaseRow) == 0x38);
static_assert(offsetof(PluginPageRecord, context) == 0x40);
static_assert(offsetof(PluginPageRecord, pixelType) == 0x48);

// ---------------------------------------------------------------------------
// Per-file RAW development options (32 bytes, stored byte for byte in
// projects).

struct RawLoadOptions {
    int32_t depth = 1; // 0 = 8 bits, 1 = 16 bits, 2 = half float, other = float
    int32_t cameraWhiteBalance = 1;
    int32_t automaticWhiteBalance = 1;
    float exposure = 1.0f;
    int32_t colorProfile = 1;
    int32_t fixedValue = 1; // the block's value at 0x0EC
    int16_t rawHighlights = 0;
    int16_t dngHighlights = 0;
    int32_t preprocessing = 1;
};
static_assert(sizeof(RawLoadOptions) == 32);
static_assert(offsetof(RawLoadOptions, depth) == 0);
static_assert(offsetof(RawLoadOptions, cameraWhiteBalance) == 4);
static_assert(offsetof(RawLoadOptions, automaticWhiteBalance) == 8);
static_assert(offsetof(RawLoadOptions, exposure) == 12);
static_assert(offsetof(RawLoadOptions, colorProfile) == 16);
static_assert(offsetof(RawLoadOptions, fixedValue) == 20);
static_assert(offsetof(RawLoadOptions, rawHighlights) == 24);
static_assert(offsetof(RawLoadOptions, dngHighlights) == 26);
static_assert(offsetof(RawLoadOptions, preprocessing) == 28);

// ---------------------------------------------------------------------------
// The parameter block: 600 bytes, little-endian, 64-bit pointers. Every byte
// a field does not name is zero. Texts are UTF-16 (char16_t) for paths and
// folders and 8-bit elsewhere. Field comments give the read block's meaning
// first, then the write block's where it differs.

struct PluginParamBlock {
    const char16_t* path = nullptr;                  // 0x000 NUL-terminated; null for queries
    int32_t filePixelType = 0;                       // 0x008 out: the file's type; write: source type
    int32_t targetPixelType = 0;                     // 0x00C type of the delivered / supplied rows
    int32_t width = 0;                               // 0x010 in: target width; out: file width
    int32_t height = 0;                              // 0x014
    int32_t horizontalResolution = 0;                // 0x018 dots per inch, 16.16 fixed point
    int32_t verticalResolution = 0;                  // 0x01C
    // out: the reader's own memory for the pixel read beyond the rows it
    // hands over (coefficients, strip and file buffers), told at the header
    uint64_t workingBytes = 0;                       // 0x020
    float reserved028 = 0.0f;                        // 0x028
    int32_t fileCode = 0;                            // 0x02C out: code byte in the low byte
    PluginProgressFn progress = nullptr;             // 0x030 null for probes
    PluginContinueFn continueWork = nullptr;         // 0x038 write only: always answers 1
    PluginPageSupplierFn secondPageSupplier = nullptr; // 0x040 write only
    PluginPageSupplierFn pageSupplier = nullptr;     // 0x048 write only
    int32_t version = 3;                             // 0x050 always 3
    int32_t auxWidth = 0;                            // 0x054 target width again; JPEG encode: width in, size out
    void* auxData = nullptr;                         // 0x058 JPEG encode: pixels in, encoded bytes out
    int32_t probe = 0;                               // 0x060 1 = header and metadata only
    int32_t pluginValue1 = 0;                        // 0x064 out
    int32_t pluginValue2 = 0;                        // 0x068 out
    int32_t auxHeight = 0;                           // 0x06C target height again; JPEG encode: height
    PluginIdleFn idle = nullptr;                     // 0x070 does nothing
    const char16_t* settingsFolder = nullptr;        // 0x078 per-user settings folder ending in "/"
    PluginStreamImageFactoryFn createStreamImage = nullptr;   // 0x080
    PluginStreamImageReleaseFn releaseStreamImage = nullptr;  // 0x088
    PluginRowLockFn lockRow = nullptr;               // 0x090 calling worker's slot / source rows
    PluginRowLockFn lockRowSerialised = nullptr;     // 0x098 for threads that are not workers
    PluginTargetRowFn targetRow = nullptr;           // 0x0A0 read only
    void* sourceImage = nullptr;                     // 0x0A8 write only: context of 0x090 / 0x0F8
    void* targetImage = nullptr;                     // 0x0B0 read only: context of 0x0A0
    void* reserved0B8 = nullptr;                     // 0x0B8
    PluginMemAllocateFn memAllocate = nullptr;       // 0x0C0
    PluginMemReplaceFn memReplace = nullptr;         // 0x0C8 old contents not kept
    PluginMemFreeFn memFree = nullptr;               // 0x0D0
    float rawExposure = 0.0f;                        // 0x0D8 exposure value
    float dngExposure = 0.0f;                        // 0x0DC
    int32_t cameraWhiteBalance = 0;                  // 0x0E0 0 or 1
    int32_t automaticWhiteBalance = 0;               // 0x0E4 0 or 1
    int32_t rawColorProfile = 0;                     // 0x0E8 1, 2, 3, 4, 7 or 8
    int32_t fixedValue = 1;                          // 0x0EC
    int16_t dngHighlights = 0;                       // 0x0F0 0 to 9
    int16_t rawHighlights = 0;                       // 0x0F2 0 to 9
    int32_t preprocessing = 0;                       // 0x0F4 low nibble RAW, high nibble DNG
    PluginRowReleaseFn releaseRow = nullptr;         // 0x0F8
    PluginRowReleaseFn releaseRowSerialised = nullptr; // 0x100
    PluginTargetRowFn secondTargetRow = nullptr;     // 0x108 read only
    int32_t layered = 0;                             // 0x110 write: 1 for a layered write
    int32_t padding114 = 0;                          // 0x114
    void* parentWidget = nullptr;                    // 0x118 options dialog parent
    int32_t one120 = 1;                              // 0x120 always 1
    int32_t padding124 = 0;                          // 0x124
    void* exif = nullptr;                            // 0x128 Exif record, or null
    void* reserved130 = nullptr;                     // 0x130
    // A slot the plug-in stores its raw Exif block in: L bytes allocated
    // through memAllocate, bytes 0-1 big-endian L, then "Exif\0\0" and the
    // TIFF data. The host copies and frees it after the read.
    uint8_t** exifRawBlock = nullptr;                // 0x138 null without Exif record
    PluginExifSetTagFn exifSetTag = nullptr;         // 0x140
    PluginExifTagTextFn exifTagText = nullptr;       // 0x148 null without Exif record
    PluginExifTagCountFn exifTagCount = nullptr;     // 0x150 null without Exif record
    void* reserved158 = nullptr;                     // 0x158
    void* reserved160 = nullptr;                     // 0x160
    const char* xmpText = nullptr;                   // 0x168 write: packet to embed, "" for none
    char* xmpBuffer = nullptr;                       // 0x170 command 21: receives the packet
    int32_t xmpBufferSize = 0;                       // 0x178 command 21: 65535
    int32_t padding17C = 0;                          // 0x17C
    int32_t hasIccHolder = 0;                        // 0x180
    int32_t padding184 = 0;                          // 0x184
    void* iccHolder = nullptr;                       // 0x188 receives / carries the profile
    PluginIccSetFn iccSet = nullptr;                 // 0x190 null without holder
    PluginIccBuiltinFn iccBuiltin = nullptr;         // 0x198 null without holder
    PluginIccAppendFn iccAppend = nullptr;           // 0x1A0 null without holder
    PluginIccBytesFn iccBytes = nullptr;             // 0x1A8
    PluginIccSizeFn iccSize = nullptr;               // 0x1B0
    PluginIccSrgbFn iccSrgb = nullptr;               // 0x1B8
    PluginDeleteTransformFn deleteTransform = nullptr;     // 0x1C0
    PluginTransformFromIccFn transformFromIcc = nullptr;   // 0x1C8
    PluginTransformInPlaceFn transformInPlace = nullptr;   // 0x1D0
    void* conversionTables = nullptr;                // 0x1D8 handed through by the caller
    void* toneMapping = nullptr;                     // 0x1E0 write only
    PluginSelectColorSpaceFn selectColorSpace = nullptr;   // 0x1E8
    PluginConvertRowFn convertRow = nullptr;         // 0x1F0
    void* outputTransform8 = nullptr;                // 0x1F8 write only
    void* outputTransform16 = nullptr;               // 0x200 write only
    PluginApplyOutputTransformFn applyOutputTransform = nullptr; // 0x208 write only
    PluginPixelToHalfFn pixelToHalf = nullptr;       // 0x210
    PluginBuiltinProfileFn builtinProfile = nullptr; // 0x218
    PluginSaveProfileFn saveProfile = nullptr;       // 0x220
    int32_t colorSpace = 5;                          // 0x228 read: 5; write: output colour space 0-11
    int32_t passThroughValue = 0;                    // 0x22C read: the caller's value
    const char* softwareText = nullptr;              // 0x230 product name, version and edition
    PluginCapabilities capabilities;                 // 0x238 command 25 out
    int32_t outputPixelType = 4;                     // 0x24C
    uint8_t passThroughFlag = 0;                     // 0x250 read: the caller's flag
    uint8_t seriesFile = 0;                          // 0x251 write: 1 for each file of a series
    uint8_t padding252[6] = {};                      // 0x252
};

static_assert(sizeof(PluginParamBlock) == 600);
static_assert(offsetof(PluginParamBlock, path) == 0x000);
static_assert(offsetof(PluginParamBlock, filePixelType) == 0x008);
static_assert(offsetof(PluginParamBlock, targetPixelType) == 0x00C);
static_assert(offsetof(PluginParamBlock, width) == 0x010);
static_assert(offsetof(PluginParamBlock, height) == 0x014);
static_assert(offsetof(PluginParamBlock, horizontalResolution) == 0x018);
static_assert(offsetof(PluginParamBlock, verticalResolution) == 0x01C);
static_assert(offsetof(PluginParamBlock, workingBytes) == 0x020);
static_assert(offsetof(PluginParamBlock, reserved028) == 0x028);
static_assert(offsetof(PluginParamBlock, fileCode) == 0x02C);
static_assert(offsetof(PluginParamBlock, progress) == 0x030);
static_assert(offsetof(PluginParamBlock, continueWork) == 0x038);
static_assert(offsetof(PluginParamBlock, secondPageSupplier) == 0x040);
static_assert(offsetof(PluginParamBlock, pageSupplier) == 0x048);
static_assert(offsetof(PluginParamBlock, version) == 0x050);
static_assert(offsetof(PluginParamBlock, auxWidth) == 0x054);
static_assert(offsetof(PluginParamBlock, auxData) == 0x058);
static_assert(offsetof(PluginParamBlock, probe) == 0x060);
static_assert(offsetof(PluginParamBlock, pluginValue1) == 0x064);
static_assert(offsetof(PluginParamBlock, pluginValue2) == 0x068);
static_assert(offsetof(PluginParamBlock, auxHeight) == 0x06C);
static_assert(offsetof(PluginParamBlock, idle) == 0x070);
static_assert(offsetof(PluginParamBlock, settingsFolder) == 0x078);
static_assert(offsetof(PluginParamBlock, createStreamImage) == 0x080);
static_assert(offsetof(PluginParamBlock, releaseStreamImage) == 0x088);
static_assert(offsetof(PluginParamBlock, lockRow) == 0x090);
static_assert(offsetof(PluginParamBlock, lockRowSerialised) == 0x098);
static_assert(offsetof(PluginParamBlock, targetRow) == 0x0A0);
static_assert(offsetof(PluginParamBlock, sourceImage) == 0x0A8);
static_assert(offsetof(PluginParamBlock, targetImage) == 0x0B0);
static_assert(offsetof(PluginParamBlock, reserved0B8) == 0x0B8);
static_assert(offsetof(PluginParamBlock, memAllocate) == 0x0C0);
static_assert(offsetof(PluginParamBlock, memReplace) == 0x0C8);
static_assert(offsetof(PluginParamBlock, memFree) == 0x0D0);
static_assert(offsetof(PluginParamBlock, rawExposure) == 0x0D8);
static_assert(offsetof(PluginParamBlock, dngExposure) == 0x0DC);
static_assert(offsetof(PluginParamBlock, cameraWhiteBalance) == 0x0E0);
static_assert(offsetof(PluginParamBlock, automaticWhiteBalance) == 0x0E4);
static_assert(offsetof(PluginParamBlock, rawColorProfile) == 0x0E8);
static_assert(offsetof(PluginParamBlock, fixedValue) == 0x0EC);
static_assert(offsetof(PluginParamBlock, dngHighlights) == 0x0F0);
static_assert(offsetof(PluginParamBlock, rawHighlights) == 0x0F2);
static_assert(offsetof(PluginParamBlock, preprocessing) == 0x0F4);
static_assert(offsetof(PluginParamBlock, releaseRow) == 0x0F8);
static_assert(offsetof(PluginParamBlock, releaseRowSerialised) == 0x100);
static_assert(offsetof(PluginParamBlock, secondTargetRow) == 0x108);
static_assert(offsetof(PluginParamBlock, layered) == 0x110);
static_assert(offsetof(PluginParamBlock, parentWidget) == 0x118);
static_assert(offsetof(PluginParamBlock, one120) == 0x120);
static_assert(offsetof(PluginParamBlock, exif) == 0x128);
static_assert(offsetof(PluginParamBlock, reserved130) == 0x130);
static_assert(offsetof(PluginParamBlock, exifRawBlock) == 0x138);
static_assert(offsetof(PluginParamBlock, exifSetTag) == 0x140);
static_assert(offsetof(PluginParamBlock, exifTagText) == 0x148);
static_assert(offsetof(PluginParamBlock, exifTagCount) == 0x150);
static_assert(offsetof(PluginParamBlock, reserved158) == 0x158);
static_assert(offsetof(PluginParamBlock, reserved160) == 0x160);
static_assert(offsetof(PluginParamBlock, xmpText) == 0x168);
static_assert(offsetof(PluginParamBlock, xmpBuffer) == 0x170);
static_assert(offsetof(PluginParamBlock, xmpBufferSize) == 0x178);
static_assert(offsetof(PluginParamBlock, hasIccHolder) == 0x180);
static_assert(offsetof(PluginParamBlock, iccHolder) == 0x188);
static_assert(offsetof(PluginParamBlock, iccSet) == 0x190);
static_assert(offsetof(PluginParamBlock, iccBuiltin) == 0x198);
static_assert(offsetof(PluginParamBlock, iccAppend) == 0x1A0);
static_assert(offsetof(PluginParamBlock, iccBytes) == 0x1A8);
static_assert(offsetof(PluginParamBlock, iccSize) == 0x1B0);
static_assert(offsetof(PluginParamBlock, iccSrgb) == 0x1B8);
static_assert(offsetof(PluginParamBlock, deleteTransform) == 0x1C0);
static_assert(offsetof(PluginParamBlock, transformFromIcc) == 0x1C8);
static_assert(offsetof(PluginParamBlock, transformInPlace) == 0x1D0);
static_assert(offsetof(PluginParamBlock, conversionTables) == 0x1D8);
static_assert(offsetof(PluginParamBlock, toneMapping) == 0x1E0);
static_assert(offsetof(PluginParamBlock, selectColorSpace) == 0x1E8);
static_assert(offsetof(PluginParamBlock, convertRow) == 0x1F0);
static_assert(offsetof(PluginParamBlock, outputTransform8) == 0x1F8);
static_assert(offsetof(PluginParamBlock, outputTransform16) == 0x200);
static_assert(offsetof(PluginParamBlock, applyOutputTransform) == 0x208);
static_assert(offsetof(PluginParamBlock, pixelToHalf) == 0x210);
static_assert(offsetof(PluginParamBlock, builtinProfile) == 0x218);
static_assert(offsetof(PluginParamBlock, saveProfile) == 0x220);
static_assert(offsetof(PluginParamBlock, colorSpace) == 0x228);
static_assert(offsetof(PluginParamBlock, passThroughValue) == 0x22C);
static_assert(offsetof(PluginParamBlock, softwareText) == 0x230);
static_assert(offsetof(PluginParamBlock, capabilities) == 0x238);
static_assert(offsetof(PluginParamBlock, outputPixelType) == 0x24C);
static_assert(offsetof(PluginParamBlock, passThroughFlag) == 0x250);
static_assert(offsetof(PluginParamBlock, seriesFile) == 0x251);

// The XMP buffer size of command 21.
inline constexpr int32_t kPluginXmpBufferSize = 65535;

} // namespace vdr
