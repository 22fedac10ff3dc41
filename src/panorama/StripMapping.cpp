#include "panorama/StripMapping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "color/HsvConversion.h"
#include "color/OutputDither.h"
#include "image/AcosTable.h"
#include "image/Helpers.h"
#include "registration/ExposureCorrection.h"
#include "registration/ImageDistortion.h"

namespace vdr::singlerow {

namespace {

// The source column range a strip covers: `sourceX(i)` is the source x of
// frame column i along the horizon row.
template <class SourceX>
void scanColumnRange(StripMapping& m, int32_t W, SourceX sourceX)
{
    int32_t first = -1;
    int32_t last = 0;
    for (int32_t i = 0; i < W; ++i) {
        const double x = sourceX(i);
        if (first < 0 && x >= 0.0)
            first = i;
        if (x < W)
            last = i;
    }
    if (first < 0)
        first = 0;
    const int32_t n = last - first + 1;
    if (n > W) {
        m.stripWidth = W;
        m.firstColumn = 0;
    } else {
        m.stripWidth = n;
        // One column of margin on the left where there is room for it.
        m.firstColumn = first > 0 ? first - 1 : 0;
    }
}

void setBarrelNorm(StripMapping& m, int32_t H)
{
    const double S = m.stripWidth;
    m.barrelNorm = m.barrelK > 0.0 ? std::sqrt((double(H) * H + S * S) * 0.25) : S * 0.5;
}

// The barrel correction of the strip offset (dx, dy from the barrel centre):
// the corrected horizontal offset and the corrected vertical offset from the
// horizon row.
void applyBarrel(const StripMapping& m, double dx0, double dy0, double& dx, double& dv)
{
    const double r = std::sqrt(dx0 * dx0 + dy0 * dy0);
    const double R = m.barrelNorm;
    const double rho = r / R;
    const double corrected = (rho * m.barrelK * rho + m.barrelK1) * rho * R;
    // The centre itself has no direction; any unit vector maps it to itself.
    const double ux = r == 0.0 ? 1.0 : dx0 / r;
    const double uy = r == 0.0 ? 1.0 : dy0 / r;
    dx = ux * corrected;
    dv = uy * corrected + m.barrelCenterY - m.horizonRow;
}

uint8_t toByte(float c)
{
    return static_cast<uint8_t>(std::clamp(std::floor(c * 255.0f + 0.5f), 0.0f, 255.0f));
}

uint16_t toWord(float c)
{
    return static_cast<uint16_t>(std::clamp(std::floor(c * 65535.0f + 0.5f), 0.0f, 65535.0f));
}

// Brightness and saturation change of strength a (percent, -100..100) on
// colour channels in 0..1.
void adjustHsv(float a, float& r, float& g, float& b)
{
    float h = 0.0f, s = 0.0f, v = 0.0f;
    rgbToHsv(r, g, b, h, s, v);
    if (a >= 0.0f) {
        s = s * (100.0f - a) * 0.01f;
        v = v + (1.0f - v) * a * 0.01f;
    } else {
        v = (a + 100.0f) * v * 0.01f;
    }
    hsvToRgb(h, s, v, r, g, b);
}

double falloffAmount(const StripMapping& m, float rho)
{
    const double r = rho;
    const double a = ((1.0 - m.falloffShape) * r * r * r * r + m.falloffShape * r) * m.falloffStrength;
    return std::clamp(a, -100.0, 100.0);
}

} // namespace

StripMapping::StripMapping() = default;
StripMapping::~StripMapping() = default;

void initMapping(StripMapping& m, bool legacy, int32_t W, int32_t H, int32_t filmWidth, int32_t filmHeight,
                 double focalMm, double horizon, double k, const KvRegistration::ImageDistortion* distortion,
                 bool spherical, double strength, double shape, bool sixteenBit,
                 const KvRegistration::ExposureCorrection* exposure)
{
    m.projection.reset();
    m.legacy = legacy;
    if (legacy)
        initLegacyMapping(m, W, H, filmWidth, filmHeight, focalMm, horizon, k, distortion, spherical);
    else
        initStandardMapping(m, W, H, filmWidth, filmHeight, focalMm, horizon, k, distortion, spherical);
    initFalloff(m, exposure, W, H, strength, shape, sixteenBit);
}

void initStandardMapping(StripMapping& m, int32_t W, int32_t H, int32_t filmWidth, int32_t filmHeight,
                         double focalMm, double horizon, double k,
                         const KvRegistration::ImageDistortion* distortion, bool spherical)
{
    m.legacy = false;
    setRoll(m, 0.0);
    m.spherical = spherical;
    m.distortion = distortion;
    m.filmA = std::max(filmWidth, 1);
    m.filmHeight = std::max(filmHeight, 1);
    m.centerX = W * 0.5;
    m.centerY = m.barrelCenterY = H * 0.5;
    m.barrelCenterX = W * 0.5;
    // The focal length scaled from the film diagonal to the image diagonal.
    const double f = focalMm / std::sqrt(m.filmHeight * m.filmHeight + m.filmA * m.filmA) *
                     std::sqrt(double(H) * H + double(W) * W);
    m.focalPx = m.focal = f;
    m.focalSquared = f * f;
    m.focalInverse = 1.0 / f;
    m.horizonRow = H * horizon;
    m.barrel = k != 0.0 && distortion == nullptr;
    m.barrelK = k * 0.0013333333333333333;
    m.barrelK1 = 1.0 - m.barrelK;

    const double t = std::min((1.0 - horizon) * H, double(H - 1));
    m.tilt = std::atan((t - H / 2.0) / f);
    m.tiltTan = std::tan(m.tilt);
    m.tiltOffset = m.tiltTan / f;
    m.tilted = m.tilt != 0.0;

    const double b = std::atan(m.tiltTan / m.focalSquared);
    const double c = std::cos(b - m.tilt);
    const double cosB = std::cos(b);
    scanColumnRange(m, W, [&](int32_t i) {
        double u = f * std::tan((i - W / 2.0) / f);
        if (c != 0.0)
            u = u * cosB / c;
        return W / 2.0 + u;
    });
    setBarrelNorm(m, H);
    m.projection.init(1, W, H, focalMm, 0.0, 0.0, nullptr, distortion, nullptr, 0.0, 0.0, 0.0, nullptr);
}

void initLegacyMapping(StripMapping& m, int32_t W, int32_t H, int32_t filmWidth, int32_t filmHeight,
                       double focalMm, double horizon, double k, const KvRegistration::ImageDistortion* distortion,
                       bool spherical)
{
    m.legacy = true;
    setRoll(m, 0.0);
    m.spherical = spherical;
    m.distortion = distortion;
    m.filmHeight = filmHeight;
    m.filmA = std::max(std::sqrt(double(filmHeight) * filmHeight + double(filmWidth) * filmWidth), 1.0);
    const double f = std::sqrt(double(W) * W + double(H) * H) * (focalMm / m.filmA);
    m.focalPx = f;
    m.centerX = m.barrelCenterX = W * 0.5;
    m.barrelCenterY = H * 0.5;
    m.horizonRow = H * horizon;
    // The legacy model never applies a distortion itself, so it does not
    // stand in for the barrel correction either.
    m.barrel = k != 0.0;
    m.barrelK = k / 750.0;
    m.barrelK1 = 1.0 - m.barrelK;
    m.tiltTanLegacy = (std::min(H * horizon, double(H - 1)) - H / 2.0) / f;
    scanColumnRange(m, W, [&](int32_t i) {
        const double e = i - W / 2.0;
        const double s = f * std::sin(std::atan(e / f));
        const double u = s == 0.0 ? 0.0 : e * e / s;
        return W / 2.0 + u;
    });
    setBarrelNorm(m, H);
}

void setRoll(StripMapping& m, double degrees)
{
    const double r = std::isfinite(degrees) ? degrees * (std::numbers::pi / 180.0) : 0.0;
    m.rolled = r != 0.0 && !m.legacy;
    m.rollCos = m.rolled ? std::cos(r) : 1.0;
    m.rollSin = m.rolled ? std::sin(r) : 0.0;
}

void initFalloff(StripMapping& m, const KvRegistration::ExposureCorrection* exposure, int32_t W, int32_t H,
                 double strength, double shape, bool sixteenBit)
{
    m.falloffCenterX = W * 0.5;
    m.falloffCenterY = static_cast<double>(H / 2);
    m.falloffRadius = std::sqrt(double(W) * W + double(H) * H) * 0.5;
    m.falloffStrength = strength;
    m.falloffShape = shape;
    m.exposure.reset();
    if (exposure) {
        // Only the vignetting and the response curve are undone here; the
        // gains and levels belong to the later exposure match.
        m.exposure = std::make_unique<KvRegistration::ExposureCorrection>(*exposure);
        KvRegistration::ExposureCorrection& e = *m.exposure;
        e.exposure = 1.0f;
        for (int i = 0; i < 3; ++i)
            e.fittedWhiteBalance[i] = e.colorBalance[i] = e.whiteBalanceReference[i] = 1.0f;
        e.useFittedWhiteBalance = false;
        e.exposureScale = 1.0f;
        e.globalExposure = 1.0f;
        // The strength is the exposure panel's share of the multi-row
        // correction, which the panorama's table update writes into every
        // image (0 for a new document): at 0 it would leave the strip's
        // vignetting as the lens made it.
        e.correctionStrength = 1.0f;
        e.blackLevel = 0;
        e.whiteLevel = 255;
        e.updateLUTs();
        m.falloff = true;
        return;
    }
    if (strength == 0.0) {
        m.falloff = false;
        return;
    }
    m.falloff = true;
    if (sixteenBit) {
        m.curve16.assign(65536, 0);
        for (int32_t i = 40; i <= 65495; ++i)
            m.curve16[size_t(i)] = static_cast<uint16_t>((int64_t(i - 40) * 4101) >> 12);
        for (int32_t i = 65496; i <= 65535; ++i)
            m.curve16[size_t(i)] = 65535;
        for (uint16_t& v : m.curve16)
            v = static_cast<uint16_t>(std::floor(std::pow(v / 65535.0, 5.0 / 3.0) * 65535.0 + 0.5));
    } else {
        for (int32_t i = 0; i < 40; ++i)
            m.curve8[i] = 0;
        for (int32_t i = 40; i <= 215; ++i)
            m.curve8[i] = static_cast<uint8_t>(((i - 40) * 95869) >> 16);
        for (int32_t i = 216; i < 256; ++i)
            m.curve8[i] = 255;
        for (uint8_t& v : m.curve8)
            v = static_cast<uint8_t>(std::floor(std::pow(v / 255.0, 5.0 / 3.0) * 255.0 + 0.5));
    }
}

void mapPoint(const StripMapping& m, double x, double y, double& sx, double& sy)
{
    if (m.legacy) {
        mapPointLegacy(m, x, y, sx, sy);
        return;
    }
    const double f = m.focal;
    double dx = x - m.centerX + m.firstColumn;
    double dv = y - m.horizonRow;
    if (m.barrel)
        applyBarrel(m, dx, y - m.barrelCenterY, dx, dv);
    double px = f * std::tan(dx * m.focalInverse);
    double v = dv * m.focalInverse;
    if (m.spherical)
        v = std::tan(v);
    const double py = std::sqrt(px * px + m.focalSquared) * v;
    if (m.tilted) {
        const double h = py + m.tiltOffset;
        const double ratio = f / std::sqrt(h * h + m.focalSquared);
        const auto index = static_cast<int64_t>(std::floor(ratio * acosTableSteps + 0.5));
        double theta = acosTable()[std::clamp<int64_t>(index, 0, acosTableSteps)];
        if (h < 0.0)
            theta = -theta;
        const double c = std::cos(theta - m.tilt);
        if (c != 0.0)
            px = px * std::cos(theta) / c;
    }
    const double d = m.tiltTan * py + f;
    double qy = d == 0.0 ? 0.0 : (f * py - m.tiltTan * m.focalSquared) / d;
    if (m.rolled) {
        // The rolled camera's image axes are those of the square camera
        // turned by the roll: the point lies turned back against them.
        const double rx = px * m.rollCos - qy * m.rollSin;
        const double ry = px * m.rollSin + qy * m.rollCos;
        px = rx;
        qy = ry;
    }
    if (m.distortion) {
        // The inverse also writes the normalised radius into a third entry.
        double point[3] = {px, qy, 0.0};
        m.distortion->applyInverse(point, std::sqrt(qy * qy + px * px), m.projection);
        px = point[0];
        qy = point[1];
    }
    sx = px + m.centerX;
    sy = qy + m.centerY;
}

void mapPointLegacy(const StripMapping& m, double x, double y, double& sx, double& sy)
{
    const double f = m.focalPx;
    const double d = (y - m.horizonRow) * m.tiltTanLegacy + f;
    double dx = x - m.centerX + m.firstColumn;
    double dv = y - m.horizonRow;
    if (m.barrel)
        applyBarrel(m, m.firstColumn + x - m.centerX, y - m.barrelCenterY, dx, dv);
    const double px = std::sqrt((dx / d) * (dx / d) + 1.0) * (dx * d / f);
    double py = 0.0;
    if (!m.spherical) {
        const double q = f / std::sqrt(px * px + d * d);
        py = q == 0.0 ? 0.0 : dv / q;
    } else if (dv != 0.0) {
        const double t = dv / std::sqrt(px * px + d * d);
        py = std::sqrt(t * t + 1.0) * (dv * dv / (f * t));
    }
    sx = m.centerX + px;
    sy = m.horizonRow + py;
}

void correctFalloff8(const StripMapping& m, uint8_t* pixel, double sx, double sy)
{
    if (!m.falloff || pixel[3] == 255)
        return;
    const double ddx = m.falloffCenterX - sx, ddy = m.falloffCenterY - sy;
    const float rho = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy) / m.falloffRadius);
    if (m.exposure) {
        // Corrected at the point's own radius into 16 bits and rounded to 8
        // with the point's threshold: the byte tables hold 256 radii and
        // round every value, which draws arcs a code high round the image's
        // centre in a flat sky.
        uint16_t wide[4];
        m.exposure->correct8To16(pixel, wide, rho);
        ditherColour(wide, pixel,
                     ditherThreshold(static_cast<int32_t>(std::floor(sx)), static_cast<int32_t>(std::floor(sy))));
        return;
    }
    const float a = static_cast<float>(falloffAmount(m, rho));
    float b = pixel[0] * 0.003921569f, g = pixel[1] * 0.003921569f, r = pixel[2] * 0.003921569f;
    adjustHsv(a, r, g, b);
    int32_t out[3] = {toByte(b), toByte(g), toByte(r)};
    if (a >= 0.0f) {
        const int32_t w = std::min(static_cast<int32_t>(std::floor(a * 2.55f)), 255);
        for (int32_t& c : out)
            c = (w * m.curve8[c] + c * (255 - w)) / 255;
    }
    for (int i = 0; i < 3; ++i)
        pixel[i] = static_cast<uint8_t>(out[i]);
}

void correctFalloff16(const StripMapping& m, uint16_t* pixel, double sx, double sy)
{
    if (!m.falloff || pixel[3] == 65535)
        return;
    const double ddx = m.falloffCenterX - sx, ddy = m.falloffCenterY - sy;
    const float rho = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy) / m.falloffRadius);
    if (m.exposure) {
        uint16_t out[4];
        m.exposure->correct16To16(pixel, out, rho);
        std::copy(out, out + 4, pixel);
        return;
    }
    const float a = static_cast<float>(falloffAmount(m, rho));
    constexpr float unit = 1.0f / 65535.0f;
    float b = pixel[0] * unit, g = pixel[1] * unit, r = pixel[2] * unit;
    adjustHsv(a, r, g, b);
    int64_t out[3] = {toWord(b), toWord(g), toWord(r)};
    if (a >= 0.0f && !m.curve16.empty()) {
        const int64_t w = std::min(static_cast<int64_t>(std::floor(a * 655.35f)), int64_t(65535));
        for (int64_t& c : out)
            c = (w * m.curve16[size_t(c)] + c * (65535 - w)) / 65535;
    }
    for (int i = 0; i < 3; ++i)
        pixel[i] = static_cast<uint16_t>(out[i]);
}

} // namespace vdr::singlerow
