#pragma once

// The panorama options the focal tool edits, as the tool window found them
// when it was shown: the camera group (the layout block from the current
// focal length to the converter factor, with the values stored among
// them), the focal length with its choice and the value before them, the
// detection quality, the control-point optimisation and the lens group
// (falloff and barrel modes with the values between them). Cancel of the
// focal tool writes them back.

#include <cstdint>

#include "io/PanoramaOptions.h"

namespace vdr {

struct FocalOptionsSnapshot {
    LayoutGroup layout;
    int32_t extraValueA = 0;
    double focalLength = 0.0;
    int32_t focalMode = 0;
    int32_t detectionQuality = 0;
    uint8_t cpOptimize = 0;
    int32_t srFalloffMode = 0;
    double correctionValue1 = 0.0;
    double correctionValue2 = 0.0;
    int32_t mrFalloffMode = 0;
    int32_t srBarrelMode = 0;
    int32_t barrelDistortion = 0;
    int32_t mrBarrelMode = 0;

    void take(const PanoramaOptions& options);
    // Only the five groups; every other option keeps its value.
    void restore(PanoramaOptions& options) const;
};

} // namespace vdr
