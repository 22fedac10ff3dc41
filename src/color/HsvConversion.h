#pragma once

// Hue, saturation and value of single-precision RGB in 0..1, for the colour
// adjustments of single-row strips. Hue is in degrees, 0..360.

namespace vdr {

void rgbToHsv(float r, float g, float b, float& h, float& s, float& v);
void hsvToRgb(float h, float s, float v, float& r, float& g, float& b);

} // namespace vdr
