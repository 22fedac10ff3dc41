#pragma once

// The record naming an input image file and what the loader reported about
// it; the loaded PanoImage keeps a copy as its source description.

#include <cstdint>
#include <string>

#include "io/ImagePluginHost.h"

namespace vdr {

struct ImageFileSource {
    // Empty path, both keep flags set.
    ImageFileSource() = default;
    // With RAW settings the record is copied and marked as given; without
    // them the defaults stand.
    ImageFileSource(const std::wstring& path, const RawLoadOptions* rawSettings, bool keepHighBitDepth,
                    bool keepFloat, int32_t loadMode);

    // Probes the file's header through the plug-in host (RAW settings only
    // when given); a failure sets status to statusHeaderFailed. The source
    // pixel type is taken from the header either way. Returns the probe's result.
    // The header through the plug-in host; with `profile`, the file's
    // colour profile too, in the same read.
    bool readHeader(IccProfileData* profile = nullptr);

    // Values of `status`.
    static constexpr int32_t statusHeaderFailed = 3;
    static constexpr int32_t statusPixelsFailed = 2;

    std::wstring path;
    // Filled by the plug-in host: width and height first, then resolution,
    // the header's pixel type and the entry index; it also carries the RAW
    // settings (rawOptionsGiven says whether they apply to this file).
    ImageLoadInfo header;
    // The file's pixel type code as the header reported it.
    int32_t sourcePixelType = 0;
    // 0, or statusHeaderFailed / statusPixelsFailed.
    int32_t status = 0;
    bool keepHighBitDepth = true;
    bool keepFloat = true;
    // Passed unchanged to the plug-in host.
    int32_t loadMode = 0;
};

} // namespace vdr
