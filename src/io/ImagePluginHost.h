#pragma once

// What the image classes call of the image plug-in host: the record a load
// fills and the load itself. The plug-in host's own subsystem owns this
// interface and its definition.

#include <cstddef>
#include <cstdint>
#include <string>

#include "io/PluginProtocol.h"

namespace vdr {

class tbaseImageData;
class InternalCMS;
class ExifData;
struct IccProfileData;

// What a load reports about the file; the caller owns it.
struct ImageLoadInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t horizontalResolution = 0; // dots per inch, 16.16 fixed point
    int32_t verticalResolution = 0;
    int32_t pixelType = 0; // the pixel type the header reports
    int32_t pluginValue1 = 0;
    int32_t pluginValue2 = 0;
    int32_t entryIndex = -1; // plug-in entry that read the file; -1 when none
    uint8_t rawOptionsGiven = 0;
    RawLoadOptions rawOptions;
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
static_assert(sizeof(ImageLoadInfo) == 68);

class ImagePluginHost {
public:
    // Row callback: the row `row` of the target image handed in as context.
    using RowFunction = uint8_t* (*)(void* image, int32_t row);
    // Progress callback of a load (fraction increment).
    using ProgressFunction = void (*)(float increment);

    // Reads `path` through the image plug-ins, the entry matching the
    // extension first, then every other readable entry in order; fills
    // `info`; writes the pixels into the rows `rows` returns for `target`;
    // the embedded ICC profile goes to `profile`, the Exif data to `exif`.
    // headerOnly reads only the header (no target needed). False when no
    // entry could read the file.
    static bool load(const std::wstring& path, RowFunction rows, ProgressFunction progress,
                     tbaseImageData* target, ImageLoadInfo& info, ExifData* exif,
                     const RawLoadOptions* rawOptions, const InternalCMS* conversion,
                     bool headerOnly, int32_t loadMode, IccProfileData* profile, bool flag);
    // The XMP packet stored in the file `path`, as text; false when no
    // plug-in could read one.
    static bool readXmp(const std::wstring& path, std::wstring& xmp);
};

} // namespace vdr
