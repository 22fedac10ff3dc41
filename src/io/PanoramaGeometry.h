#pragma once

// The output geometry of a panorama as a project stores it: size, projection
// kind and the pan and tilt range. The panorama fills it; the batch reads it
// from a project without loading any image.

#include <cstdint>
#include <iosfwd>

namespace vdr {

struct PanoramaGeometry {
    int32_t width = 0;
    int32_t height = 0;
    // Filled from the project header by the batch reader; not stored here.
    int32_t imageCount = 0;
    // 2 cylindrical, 4 spherical, 512 document.
    int32_t projection = 0;
    // Degrees; the batch window calls these the pan and tilt "from" and "to".
    double panMin = 0.0;
    double panMax = 360.0;
    double tiltMin = -90.0;
    double tiltMax = 90.0;

    // 28 bytes: width, height, projection (int32), then panMin, panMax,
    // tiltMin, tiltMax as float32.
    static constexpr int32_t kStoredSize = 28;
    bool write(std::ostream& out) const;
    // Reads the stored form field by field, widening the angles; stops at
    // the first read that fails, leaving the fields read so far.
    bool read(std::istream& in);
};

} // namespace vdr
