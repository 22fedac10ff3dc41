#pragma once

// The program-wide settings: the values of the main INI file, one member per
// key, grouped by the file's sections and typed as the file holds them
// (bool32 values are 32-bit integers holding 0 or 1). They carry their
// built-in defaults until the main window reads the file, and are the live
// settings from then on; worker code reads them without locking, the GUI
// thread changes them only from menus and dialogs.

#include <array>
#include <cstdint>
#include <string>

#include "io/ViewSettings.h"

namespace vdr {

struct AppSettings {
    struct Stitch {
        int32_t adaptive = 1; // bool32: adaptive blending of new panoramas
        // Read-only stand-in for a missing interpolation key.
        bool bicubicCrop = false;
        // As stored; -1 when the key is missing. See interpolationSetting.
        int32_t interpolation = -1;
        int32_t fillGaps = 2;               // 0 to 2
        int32_t completionColor = 0x444444; // RGB of empty output areas
        int32_t detection = 1;              // 0 to 3
        bool autoOptimize = true;
        int8_t optimizeModeR = 0;
        int8_t optimizeModeF = 1;
    } stitch;

    struct Exposure {
        int32_t autoMatch = 1;   // bool32
        int32_t autoCorrect = 1; // bool32
    } exposure;

    struct WhiteBalance {
        int32_t autoCorrect = 1; // bool32
    } whiteBalance;

    struct Mask {
        bool maskControlPoints = true;
    } mask;

    struct Images {
        // Pixel budget of a multi-row panorama's work images.
        int32_t previewSize42 = 1500000;
    } images;

    // Values no key sets, which the reset of a new panorama's options copies:
    // its focal length and sensor size in millimetres, the second value of
    // a single-row panorama angle, and two layout flags.
    struct LayoutDefaults {
        double focalLength = 40.0;
        double filmWidth = 36.0;
        double filmHeight = 24.0;
        double angleParameter = 0.5;
        int32_t spherical = 0;
        int32_t layoutFlagA = 1;
    } layoutDefaults;
};

// The one record of the program.
extern AppSettings appSettings;

// The last-used file names of the graphics and the hotspot panels, and the
// last-used views of the projection extraction, newest first.
extern std::array<std::wstring, 4> graphicsLastUsed;
extern std::array<std::wstring, 4> hotspotsLastUsed;
extern std::array<ViewSettings, 4> lastUsedViewSettings;

// The output interpolation that a stored [Stitch] Interpolation value
// stands for: a missing key (-1) takes the older BicubicCrop flag (1 or 0),
// 2 becomes 0, and values outside 0..12 become 1.
int32_t interpolationSetting(int32_t stored, bool bicubicCrop);

// Puts the settings record, the last-used names and the last-used views at
// their built-in values; runs once at start-up before the INI file is read.
void initSettingsGlobals();

} // namespace vdr
