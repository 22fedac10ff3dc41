#include "registration/ImageDistortion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "panorama/CameraGeometry.h"
#include "registration/MinimizeDistortionOldTask.h"
#include "render/ProjectionParams.h"

namespace vdr::KvRegistration {

namespace {

// Largest fisheye radius in focal lengths the rectilinear conversion accepts
// (0.999 pi/2): the tangent grows without bound beyond it.
constexpr double fisheyeAngleLimit = 1.5692255304681018;

void setInvalid(double* point)
{
    point[0] = invalidMappedCoordinate;
    point[1] = invalidMappedCoordinate;
    point[2] = invalidMappedCoordinate;
}

} // namespace

DistortionFrame DistortionFrame::forImage(double width, double height, double focal)
{
    DistortionFrame frame;
    frame.focal = focal;
    frame.width = width;
    frame.height = height;
    frame.halfWidth = width * 0.5;
    frame.halfHeight = height * 0.5;
    frame.halfShortSide = std::min(width, height) * 0.5;
    frame.halfDiagonal = std::sqrt(width * width + height * height) * 0.5;
    frame.invHalfDiagonal = frame.halfDiagonal > 0.0 ? 1.0 / frame.halfDiagonal : 0.0;
    return frame;
}

ImageDistortion::ImageDistortion(bool oldModelForm) : oldModel(oldModelForm) {}

ImageDistortion::ImageDistortion(const ImageDistortion& other)
    : a(other.a), b(other.b), c(other.c), d(other.d), shiftX(other.shiftX), shiftY(other.shiftY),
      shiftXWide(other.shiftXWide), shiftYWide(other.shiftYWide), reserved1(other.reserved1),
      reserved2(other.reserved2), validRadius(other.validRadius), lensKind(other.lensKind),
      oldModel(other.oldModel), oldInverse1(other.oldInverse1), oldInverse2(other.oldInverse2),
      oldInverse3(other.oldInverse3), oldInverse4(other.oldInverse4), oldNormaliser(other.oldNormaliser)
{
    if (other.inverseTable) {
        inverseTable = std::make_unique<double[]>(inverseTableSize);
        std::memcpy(inverseTable.get(), other.inverseTable.get(), sizeof(double) * inverseTableSize);
    }
}

ImageDistortion::~ImageDistortion() = default;

void ImageDistortion::reset()
{
    a = b = c = d = 0.0;
    shiftX = shiftY = shiftXWide = shiftYWide = 0.0;
    reserved1 = reserved2 = 0.0;
    if (oldModel)
        fitFromOldModel(lensKind, 1, 1);
    else
        buildInverseTable(1, 1);
    updateValidRadius(1, 1);
}

double ImageDistortion::radialFactor(double rho) const
{
    const double rho2 = rho * rho;
    return (1.0 - a - b - c - d) + d * rho2 + c * rho2 * rho + b * rho2 * rho2 + a * rho2 * rho2 * rho;
}

void ImageDistortion::buildInverseTable(int32_t width, int32_t height)
{
    if (!inverseTable)
        inverseTable = std::make_unique<double[]>(inverseTableSize);
    double* table = inverseTable.get();
    const double w = width;
    const double h = height;
    const double halfDiagonal = std::sqrt((w * w + h * h) / 4.0);
    // Half the shorter side in table units (half diagonal / 1024).
    const double s = 512.0 * std::min(w, h) / halfDiagonal;
    std::fill(table, table + inverseTableSize, unsetInverseEntry);
    table[0] = 0.0;

    // Each entry holds the first sampled image radius whose running maximum of
    // corrected radii reaches the index: the maximum makes the inverse of a
    // curve that turns down well defined.
    double g = 0.0;
    int32_t next = 0;
    double running = 0.0;
    for (;;) {
        const double v = radialFactor(std::fabs(g) / s) * g;
        running = std::max(running, v);
        if (running >= next) {
            table[next] = g;
            ++next;
        }
        if (next > inverseTableSize - 1)
            break;
        g += 0.1;
        if (g >= 2048.0)
            break;
    }
}

void ImageDistortion::updateValidRadius(int32_t width, int32_t height)
{
    const double w = width;
    const double hgt = height;
    const double h = std::min(w, hgt) / 2.0;
    const double halfDiagonal = std::sqrt((w * w + hgt * hgt) / 4.0);
    const double step = (2.0 * halfDiagonal / h) / 2048.0;
    double m = -1.0;
    bool stopped = false;
    for (int k = 0; k <= 2048; ++k) {
        const double rho = k * step;
        const double v = rho * radialFactor(rho);
        if (v < 0.0)
            stopped = true;
        else if (!stopped && v > m) {
            if (k == 2048) {
                validRadius = -1.0;
                return;
            }
            m = v;
        }
    }
    validRadius = m;
}

void ImageDistortion::fitFromOldModel(int32_t mode, int32_t width, int32_t height)
{
    // Only the inverse of the older form is fitted: a..d keep the old-form
    // coefficients the stored files carry.
    const double old[4] = {a, b, c, d};
    double fitted[4] = {0.0, 0.0, 0.0, 0.0};
    double normaliser = 1.0;
    fitOldModelInverse(old, std::max(width, 1) / 2.0, std::max(height, 1) / 2.0, mode, fitted, normaliser, nullptr);
    oldInverse1 = fitted[0];
    oldInverse2 = fitted[1];
    oldInverse3 = fitted[2];
    oldInverse4 = fitted[3];
    oldNormaliser = normaliser;
}

void fisheyeToRectilinear(double& x, double& y, double focal)
{
    const double r = std::sqrt(x * x + y * y);
    if (r == 0.0)
        return;
    const double limited = std::min(r, focal * fisheyeAngleLimit);
    const double theta = limited / focal;
    const double f = std::tan(theta) * focal / limited;
    x *= f;
    y *= f;
}

void applyLensPolynomialOriented(double& x, double& y, const double coefficients[4], const double shifts[4],
                                 double h, bool wide, double scale, double focal, int32_t lensKind, bool skip)
{
    if (!skip) {
        const double s1 = wide ? shifts[2] : shifts[0];
        const double s2 = wide ? shifts[3] : shifts[1];
        const double xs = x + h * s1 * scale;
        const double ys = y + h * s2 * scale;
        const double rho = std::sqrt(xs * xs + ys * ys) / h;
        const double A = coefficients[0] * scale;
        const double B = coefficients[1] * scale;
        const double C = coefficients[2] * scale;
        const double D = coefficients[3] * scale;
        const double factor = 1.0 - (A + B + C + D) + (((A * rho + B) * rho + C) * rho + D) * rho * rho;
        x = xs * factor;
        y = ys * factor;
    }
    if (lensKind == 3 || lensKind == 4)
        fisheyeToRectilinear(x, y, focal);
}

void applyLensPolynomial(double& x, double& y, const double coefficients[4], const double shifts[4],
                         double halfWidth, double halfHeight, double scale, double focal, int32_t lensKind,
                         bool skip)
{
    applyLensPolynomialOriented(x, y, coefficients, shifts, std::min(halfWidth, halfHeight),
                                halfWidth > halfHeight, scale, focal, lensKind, skip);
}

void ImageDistortion::applyForwardOldModel(double& x, double& y, double halfWidth, double halfHeight) const
{
    const double halfDiagonal = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
    auto p = [&](double t) { return (((a * t + b) * t + c) * t + d) * t + 1.0; };
    const double t = std::sqrt(x * x + y * y) / halfDiagonal;
    const double l = std::min(halfWidth, halfHeight) / halfDiagonal;
    const double f = p(t) / p(l);
    x *= f;
    y *= f;
}

void ImageDistortion::applyForward(double& x, double& y, double focal, double width, double height) const
{
    x -= width / 2.0;
    y -= height / 2.0;
    if (oldModel) {
        applyForwardOldModel(x, y, width / 2.0, height / 2.0);
    } else {
        const double coefficients[4] = {a, b, c, d};
        const double shifts[4] = {shiftX, shiftY, shiftXWide, shiftYWide};
        applyLensPolynomial(x, y, coefficients, shifts, width / 2.0, height / 2.0, 1.0, focal, lensKind, false);
    }
    x += width / 2.0;
    y += height / 2.0;
}

void ImageDistortion::applyInverseOldModel(double* point, double r, const DistortionFrame& frame) const
{
    if (!(std::fabs(point[0]) <= frame.halfWidth) || !(std::fabs(point[1]) <= frame.halfHeight)) {
        setInvalid(point);
        return;
    }
    const double t = r * frame.invHalfDiagonal;
    const double q = (((oldInverse1 * t + oldInverse2) * t + oldInverse3) * t + oldInverse4) * t + 1.0;
    const double f = q / oldNormaliser;
    point[0] *= f;
    point[1] *= f;
    point[2] = t * f;
}

void ImageDistortion::applyInverse(double* point, double r, const DistortionFrame& frame) const
{
    if (oldModel) {
        applyInverseOldModel(point, r, frame);
        return;
    }
    if (lensKind == 3 || lensKind == 4) {
        if (!(r <= 500000.0)) {
            setInvalid(point);
            return;
        }
        const double factor = r == 0.0 ? 1.0 : frame.focal * std::atan(r / frame.focal) / r;
        point[0] *= factor;
        point[1] *= factor;
        r *= factor;
    }
    const double q = r * frame.invHalfDiagonal;
    // Written to reject NaN as well: a radius that is not a number must never
    // become a table index.
    if (!(q <= 2.0) || !(q >= 0.0) || !inverseTable) {
        setInvalid(point);
        return;
    }
    const double p = q * 1024.0;
    const int32_t i = static_cast<int32_t>(p);
    const int32_t j = std::min(i + 1, inverseTableSize - 1);
    double e0 = inverseTable[i];
    double e1 = inverseTable[j];
    if (e0 < 0.0 && e1 < 0.0) {
        setInvalid(point);
        return;
    }
    if (e0 < 0.0)
        e0 = e1;
    else if (e1 < 0.0)
        e1 = e0;
    const double imageRadius = (e0 + (e1 - e0) * (p - i)) * frame.halfDiagonal / 1024.0;
    if (r >= 1.0) {
        const double f = imageRadius / r;
        point[0] *= f;
        point[1] *= f;
    }
    const double h = frame.halfShortSide;
    const bool wide = frame.halfWidth > frame.halfHeight;
    point[0] -= h * (wide ? shiftXWide : shiftX);
    point[1] -= h * (wide ? shiftYWide : shiftY);
    if (lensKind == 4 && frame.circleDiameter > 0.0) {
        // The stored diameter is a fraction of the shorter side, so in units
        // of half the shorter side it is the radius.
        const double circleRadius = frame.circleDiameter;
        const double dx = frame.halfWidth + point[0] - frame.circleCentreX * frame.width;
        const double dy = frame.halfHeight + point[1] - frame.circleCentreY * frame.height;
        if (std::sqrt(dx * dx + dy * dy) > circleRadius * h) {
            setInvalid(point);
            return;
        }
    }
    point[2] = imageRadius * frame.invHalfDiagonal;
}

void ImageDistortion::applyInverse(double* point, double r, const tProjectionParams& block) const
{
    DistortionFrame frame;
    frame.focal = block.focal;
    frame.width = block.width;
    frame.height = block.height;
    frame.halfWidth = block.width * 0.5;
    frame.halfHeight = block.height * 0.5;
    frame.halfShortSide = block.halfShortSide;
    frame.halfDiagonal = block.halfDiagonal;
    frame.invHalfDiagonal = block.invHalfDiagonal;
    if (block.camera) {
        frame.circleCentreX = block.camera->circleCentreX;
        frame.circleCentreY = block.camera->circleCentreY;
        frame.circleDiameter = block.camera->circleDiameter;
    }
    applyInverse(point, r, frame);
}

} // namespace vdr::KvRegistration
