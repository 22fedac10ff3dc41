#pragma once

// Field of view of a camera from its focal length and sensor size, and the
// pan and tilt range of a panorama image (cylindrical or spherical) with the
// horizon fraction p: the part of the image's height below the horizon.

#include <cstdint>

namespace vdr {

// Degrees.
struct AngleRange {
    double panFrom = 0.0;
    double panTo = 360.0;
    double tiltFrom = -90.0;
    double tiltTo = 90.0;

    // Derives p from the tilts (kinds 2 and 4; other kinds leave it) and sets
    // panTo to the matching horizontal field of view, which it returns.
    double fitTilt(double& horizonFraction, int32_t width, int32_t height, uint32_t kind);
};

// Horizontal and vertical field of view in degrees; lens kinds 3 and 4 are
// equidistant fisheyes. A zero sensor size counts as a diagonal of 1 mm.
double fieldOfViewFromFocal(double focalMm, double sensorWidthMm, double sensorHeightMm, int32_t width,
                            int32_t height, int32_t lensKind);
double verticalFieldOfViewFromFocal(double focalMm, double sensorWidthMm, double sensorHeightMm, int32_t width,
                                    int32_t height, int32_t lensKind);
// Horizontal field of view of a panorama image covering `tiltRange` degrees
// vertically; 180 for kinds other than 2 and 4.
double panoramaFieldOfView(double tiltRange, double horizonFraction, int32_t width, int32_t height, uint32_t kind);
// Sets the range's tilts from its pan range and the image size; returns the
// upper tilt (kinds 2 and 4) or the pan range.
double panoramaTiltRange(AngleRange& range, double horizonFraction, int32_t width, int32_t height, uint32_t kind);
// Progress function for long operations: hands the fraction to the user
// interface; does nothing when no progress display is installed.
void reportProgressFraction(double fraction);

} // namespace vdr
