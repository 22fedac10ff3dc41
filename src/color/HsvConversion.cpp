#include "color/HsvConversion.h"

#include <algorithm>

namespace vdr {

void rgbToHsv(float r, float g, float b, float& h, float& s, float& v)
{
    const float maxValue = std::max({r, g, b});
    const float minValue = std::min({r, g, b});
    const float delta = maxValue - minValue;
    if (maxValue == 0.0f) {
        h = s = v = 0.0f;
        return;
    }
    v = maxValue;
    s = delta / maxValue;
    if (s == 0.0f) {
        h = 0.0f;
        return;
    }
    if (r == maxValue)
        h = (g - b) * 60.0f / delta;
    else if (g == maxValue)
        h = (b - r) * 60.0f / delta + 120.0f;
    else
        h = (r - g) * 60.0f / delta + 240.0f;
    if (h < 0.0f)
        h += 360.0f;
    else if (h > 360.0f)
        h -= 360.0f;
}

void hsvToRgb(float h, float s, float v, float& r, float& g, float& b)
{
    if (s == 0.0f) {
        r = g = b = v;
        return;
    }
    constexpr float inverseSixty = 1.0f / 60.0f;
    const float sector = (h == 0.0f || h == 360.0f) ? 0.0f : h * inverseSixty;
    const int i = static_cast<int>(sector);
    const float f = sector - static_cast<float>(i);
    const float p = (1.0f - s) * v;
    const float q = (1.0f - f * s) * v;
    const float t = (1.0f - (1.0f - f) * s) * v;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: r = g = b = 0.0f; break;
    }
}

} // namespace vdr
