#pragma once

// The process-wide RAW and DNG development settings that the plug-in host
// copies into every parameter block. Read from the settings file at start-up
// and edited by the RAW settings dialog; the defaults below are what a run
// without settings file uses.

#include <cstdint>

namespace vdr {

struct RawImportSettings {
    int32_t rawDepth = 1;  // 0 RGBA 8-bit, 1 RGBA 16-bit, 2 RGBA half float
    int32_t dngDepth = 1;  // 0 the file's own pixel format, 1 RGBA 16-bit, 2 RGBA half float
    int32_t cameraWB = 1;  // use the camera's white balance where possible
    int32_t autoWB = 1;    // automatic white balance
    float exposure = 0.0f; // exposure correction, EV
    int32_t colorProfile = 1;
    int32_t settingsSet = 1; // handed to the plug-ins; always 1
    int32_t rawReconstructHighlights = 9; // 0..9; 9 means on
    int32_t dngReconstructHighlights = 9;
    // Low nibble for RAW files (3 = no pre-processing), high nibble for DNG
    // files (3 none, 2 native DNG images only, 0 or 1 all).
    uint8_t preprocessing = 1;
};

// The one instance (defined by the core library; a plug-in never links it).
extern RawImportSettings rawSettings;

} // namespace vdr
