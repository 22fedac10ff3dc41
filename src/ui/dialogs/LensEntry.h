#pragma once

// One named lens: focal length, lens type, distortion and vignetting. The
// lens parameters dialog keeps its current lens in one, the lens database
// a list of them.

#include <cstdint>
#include <string>

namespace vdr {

struct LensEntry {
    // Empty for the lens parameters dialog's current lens.
    std::wstring name;
    // Millimetres for the panorama's sensor size.
    double focalLength = 35.0;
    // 0 regular lens, 1 full-frame fisheye, 2 circular fisheye.
    int32_t lensType = 0;
    // 0 in every entry the program makes; read and written unchanged.
    int32_t reserved1 = 0;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
    double shiftX = 0.0;
    double shiftY = 0.0;
    int32_t reserved2 = 0;
    double v1 = 0.0;
    double v2 = 0.0;
    double v3 = 0.0;
};

} // namespace vdr
