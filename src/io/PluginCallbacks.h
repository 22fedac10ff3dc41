#pragma once

// The host side of the image plug-in interface: the callbacks the parameter
// block offers, the two block initialisers, and the load progress that reads
// report.

#include <atomic>
#include <cstdint>
#include <string>

#include "io/PluginProtocol.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

using KvRenderer::StreamImage;

class ExifData;
struct IccProfileData;

// Load progress of the current load: the sum of every read's reports, and
// the number of files the load covers. Whoever starts a load sets the count
// (1 for a single file) and the total to 0.
extern std::atomic<float> loadProgressDone;
extern std::atomic<float> loadProgressFiles;

// Texts cross the plug-in interface as UTF-16.
std::u16string toPluginText(const std::wstring& text);

// The per-user settings folder handed to plug-ins ("/"-terminated; start-up
// fills it, empty until then). Call before loads start.
void setPluginSettingsFolder(const std::wstring& folder);

// A read block for reads, probes and queries: no file, no target, no Exif
// record, no ICC holder; progress off, probe flag off, RAW settings from the
// process-wide record.
void initReadBlock(PluginParamBlock& block);
// A write block without page suppliers of its own; both resolution fields
// carry dpi (72 without a source image, or when dpi is negative).
void initWriteBlock(PluginParamBlock& block, StreamImage* source, double dpi);

// Attach the caller's records: the Exif record with the slot a plug-in puts
// its raw block into, and the ICC holder with its callbacks.
void attachExif(PluginParamBlock& block, ExifData* exif, uint8_t** rawBlockSlot);
void attachIccHolder(PluginParamBlock& block, IccProfileData* holder);
// After a read: copies the raw Exif block the plug-in left in the slot into
// the record (L bytes, L from its first two bytes) and frees the plug-in's
// block at once. A block that states no usable length is dropped.
void adoptExifBlock(ExifData* exif, uint8_t*& rawBlockSlot);

// The read progress callback (0x030 of a read block).
void pluginReadProgress(int32_t done, int32_t total);

// The callbacks, exposed for tests of their contracts.
namespace plugin_callbacks {
int32_t exifSetTag(void* exif, int32_t tag, const char* name, const char* text, int32_t n1, int32_t d1,
                   int32_t n2, int32_t d2, int32_t n3, int32_t d3);
int32_t exifTagText(void* exif, int32_t tag, char* out, int32_t outSize, int32_t* outValues);
int32_t exifTagCount(void* exif);
void* memReplace(void* block, uint32_t size);
int32_t iccSet(void* holder, const uint8_t* bytes, uint32_t count);
int32_t iccAppend(void* holder, const uint8_t* bytes, uint32_t count);
} // namespace plugin_callbacks

} // namespace vdr
