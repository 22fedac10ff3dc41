#include "panorama/FieldOfView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/CoreUiCallbacks.h"

namespace vdr {

namespace {

constexpr double radToDeg = 57.29577951308232;
constexpr double twiceRadToDeg = 114.59155902616465;

double focalPixels(double focalMm, double sensorWidthMm, double sensorHeightMm, int32_t width, int32_t height)
{
    const double sensorDiagonal = std::max(std::sqrt(sensorWidthMm * sensorWidthMm + sensorHeightMm * sensorHeightMm), 1.0);
    const double w = width, h = height;
    double g = focalMm / sensorDiagonal * std::sqrt(w * w + h * h);
    if (g == 0.0 || std::isnan(g))
        g = 1.0;
    return g;
}

double fieldOfView(double side, double g, int32_t lensKind)
{
    if (lensKind == 3 || lensKind == 4)
        return side / g * radToDeg;
    return std::atan(0.5 * side / g) * twiceRadToDeg;
}

} // namespace

double fieldOfViewFromFocal(double focalMm, double sensorWidthMm, double sensorHeightMm, int32_t width,
                            int32_t height, int32_t lensKind)
{
    return fieldOfView(width, focalPixels(focalMm, sensorWidthMm, sensorHeightMm, width, height), lensKind);
}

double verticalFieldOfViewFromFocal(double focalMm, double sensorWidthMm, double sensorHeightMm, int32_t width,
                                    int32_t height, int32_t lensKind)
{
    return fieldOfView(height, focalPixels(focalMm, sensorWidthMm, sensorHeightMm, width, height), lensKind);
}

double panoramaFieldOfView(double tiltRange, double p, int32_t width, int32_t height, uint32_t kind)
{
    const double w = width, h = height;
    if (kind == 4)
        return tiltRange * w / h;
    if (kind == 2) {
        const double e = std::tan(tiltRange * std::numbers::pi / 180.0);
        return twiceRadToDeg * w / (std::sqrt(4.0 * p * (1.0 - p) * h * h + h * h / (e * e)) + h / e);
    }
    return 180.0;
}

double panoramaTiltRange(AngleRange& r, double p, int32_t width, int32_t height, uint32_t kind)
{
    const double pixelsPerRadian = radToDeg / (r.panTo - r.panFrom) * width;
    const double h = height;
    if (kind == 4) {
        const double v = h / pixelsPerRadian * radToDeg;
        r.tiltFrom = std::max(-(p * v), -90.0);
        r.tiltTo = std::min((1.0 - p) * v, 90.0);
        return (1.0 - p) * v;
    }
    if (kind == 2) {
        r.tiltFrom = -std::atan(p * h / pixelsPerRadian) * radToDeg;
        r.tiltTo = std::atan((1.0 - p) * h / pixelsPerRadian) * radToDeg;
        return r.tiltTo;
    }
    return r.panTo - r.panFrom;
}

double AngleRange::fitTilt(double& p, int32_t width, int32_t height, uint32_t kind)
{
    const double t = tiltTo - tiltFrom;
    if (kind == 4) {
        p = -tiltFrom / t;
    } else if (kind == 2) {
        // The tangents below must stay finite.
        if (tiltTo >= 90.0)
            tiltTo = 89.999;
        if (!(tiltFrom > -90.0))
            tiltFrom = -89.999;
        const double d = std::numbers::pi / 180.0;
        p = 1.0 / (1.0 - std::tan(tiltTo * d) / std::tan(tiltFrom * d));
    }
    panTo = panoramaFieldOfView(t, p, width, height, kind);
    return panTo;
}

void reportProgressFraction(double fraction)
{
    uiProgressFraction(fraction);
}

} // namespace vdr
