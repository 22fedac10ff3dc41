#pragma once

// The automatic crop: the angular rectangle inside the panorama's extent
// that leaves out the empty border where no input image contributes. A
// coarse coverage map of all input images is rendered in the spherical
// projection, eroded by one pixel, and a rectangle is shrunk edge by edge,
// always at the edge with the largest share of empty pixels, until a
// stopping rule holds.

#include <cstdint>

namespace vdr {

class ColorManagement;
class InputImages;
class tbaseImageData;

// Minimum yaw, maximum yaw, minimum pitch, maximum pitch, in degrees.
struct PanoramaBounds {
    double yawMin = 0.0;
    double yawMax = 360.0;
    double pitchMin = -90.0;
    double pitchMax = 90.0;
};

// Pixel indices of a coverage map, all inclusive.
struct CoverageRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Map pixels per degree: 256 pixels for a full turn.
inline constexpr double autoCropPixelsPerDegree = 0.7111111111111111;

// Size of the coverage map of an extent yawRange x pitchRange degrees (the
// shorter side raised to 100 pixels, the proportions kept). False when the
// yaw range is below 0.1 degrees or a side comes out below 4 pixels.
bool autoCropMapSize(double yawRange, double pitchRange, int32_t& width, int32_t& height);

// Empty share of one edge of rect in an RGBA 8-bit map (a pixel is empty
// when its fourth byte is 255): side 0 the left column, 1 the right column,
// 2 the top row, 3 the bottom row. Writes the edge's length and covered
// count; any other side returns 0 and writes nothing.
double edgeEmptyFraction(const tbaseImageData& map, const CoverageRect& rect, int32_t side, int32_t& length,
                         int32_t& covered);

// Empties (all four bytes 255) every pixel that has an empty pixel among
// itself and its eight neighbours. Rows beyond the map are not looked at;
// columns beyond it count as empty unless the map wraps round in yaw.
void erodeCoverage(tbaseImageData& map, bool wraps);

// The rectangle left after shrinking the whole (eroded) map edge by edge.
// With wraps the left and right columns never move.
CoverageRect shrinkToCoverage(const tbaseImageData& map, bool wraps);

// The crop rectangle of a rendered coverage map: the map eroded, then
// shrunk. A map without a covered pixel keeps its whole rectangle (erosion
// covers nothing and the shrinking stops before its first edge) and is left
// as it is.
CoverageRect cropOfCoverage(tbaseImageData& map, bool wraps);

// Renders the coverage of `images` (their work images, reloaded through
// colorManagement when needed) over the images' own extent and writes the
// cropped range into bounds. True when a crop was written; otherwise bounds
// keep the caller's values. The map is always spherical; `cylindrical` is
// the caller's fill rule and does not change the crop.
bool computeAutoCrop(const InputImages& images, PanoramaBounds& bounds, int32_t cylindrical,
                     ColorManagement* colorManagement);

} // namespace vdr
