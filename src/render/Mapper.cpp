#include "render/Mapper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "panorama/CameraGeometry.h"
#include "registration/ImageDistortion.h"
#include "render/MatrixOps.h"

namespace vdr {

namespace {
using std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;
} // namespace

void directionToAngles(const double* d, double& yaw, double& tilt)
{
    if (d[0] == 0.0 && d[2] == 0.0) {
        yaw = pi / 2.0;
        tilt = d[1] <= 0.0 ? -pi / 2.0 : pi / 2.0;
        return;
    }
    yaw = std::atan2(d[0], d[2]);
    // A tiny negative angle folds to 2 pi itself after rounding; the
    // outline code relies on that to reach the right edge of a panorama.
    if (yaw < 0.0)
        yaw += twoPi;
    tilt = std::atan2(d[1], std::sqrt(d[0] * d[0] + d[2] * d[2]));
}

void directionToYawElevation(const double* d, double& yaw, double& elevation)
{
    double tilt = 0.0;
    directionToAngles(d, yaw, tilt);
    elevation = -tilt;
}

} // namespace vdr

namespace KvRenderer {

using namespace vdr;

namespace {

using std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double halfPi = std::numbers::pi / 2.0;
constexpr double quarterPi = std::numbers::pi / 4.0;
// 89.91 degrees: keeps tangents and Mercator logarithms finite at the poles.
constexpr double elevationLimit = 1.5692255304681018;
constexpr double gallFactor = 2.414213562373095;      // 1 + sqrt 2
constexpr double gallInverseFactor = 0.4142135623730951; // sqrt 2 - 1
constexpr double millerShift = 1.9634954084936207;      // 2.5 x pi / 4
constexpr double cylindricalRowLimit = 1.3962634015954636; // 80 degrees
constexpr double radiusFloor = 0.0000001;

inline void markInvalid(MappedPoint& p)
{
    p.x = -1.0;
    p.y = -1.0;
    p.radius = -1.0;
}

inline void applyLensInverse(const tProjectionParams& t, double* q, double r)
{
    t.distortion->applyInverse(q, r, t);
}

inline void mulVec(const ProjectionMatrix& m, double* out, const double* v) { mat4MulVec4(m.data(), out, v); }

// Lens distortion removal: image raster point (relative to the block's
// centre) to ideal coordinates.
void removeDistortion(const tProjectionParams& b, double& x, double& y)
{
    const KvRegistration::ImageDistortion& d = *b.distortion;
    const double cx = b.centreX, cy = b.centreY;
    if (d.oldModel) {
        const double n = std::sqrt(cx * cx + cy * cy);
        const double r = std::sqrt(x * x + y * y) / n;
        const double m = std::min(cx, cy) / n;
        auto poly = [&](double t) { return (((d.a * t + d.b) * t + d.c) * t + d.d) * t + 1.0; };
        const double f = poly(r) / poly(m);
        x *= f;
        y *= f;
        return;
    }
    // Half the shorter side, as the lens model and its inverse table measure
    // radii and centre shifts: the pixel-centre half width (one half less)
    // would put a point back up to a third of a pixel from where it was
    // taken.
    const double s = b.halfShortSide;
    const bool landscape = cx > cy;
    const double sx = landscape ? d.shiftXWide : d.shiftX;
    const double sy = landscape ? d.shiftYWide : d.shiftY;
    double qx = x + s * sx;
    double qy = y + s * sy;
    const double r = std::sqrt(qx * qx + qy * qy) / s;
    const double f = (1.0 - (d.a + d.b + d.c + d.d)) + (((d.a * r + d.b) * r + d.c) * r + d.d) * r * r;
    qx *= f;
    qy *= f;
    if (d.lensKind == 3 || d.lensKind == 4) {
        const double R = std::sqrt(qx * qx + qy * qy);
        if (R != 0.0) {
            const double m = std::min(b.focal * elevationLimit, R);
            const double k = std::tan(m / b.focal) * b.focal / m;
            qx *= k;
            qy *= k;
        }
    }
    x = qx;
    y = qy;
}

// Centred point (x, y) with radius r into the target image: distortion or
// normalised radius, then the centre. False when the distortion rejects it.
inline bool finishImagePoint(const tProjectionParams& t, MappedPoint& p, double x, double y, double r)
{
    if (t.distortion) {
        double q[3] = {x, y, 0.0};
        applyLensInverse(t, q, r);
        if (q[2] < 0.0) {
            p.x = -1.0;
            p.y = -1.0;
            p.radius = q[2];
            return false;
        }
        x = q[0];
        y = q[1];
        p.radius = q[2];
    } else {
        p.radius = r * t.invHalfDiagonal;
    }
    p.x = x + t.centreX;
    p.y = y + t.centreY;
    return true;
}

// Camera-space vector into a rectilinear image (target kind 1).
inline bool projectRectilinear(const tProjectionParams& t, MappedPoint& p, const double* v)
{
    if (!(v[2] > 0.0)) {
        markInvalid(p);
        return false;
    }
    const double s = t.focal / v[2];
    const double x = v[0] * s;
    const double y = v[1] * s;
    const double r = std::sqrt(v[0] * v[0] + v[1] * v[1]) * s;
    return finishImagePoint(t, p, x, y, r);
}

inline bool inWindow(const tProjectionParams& s, double yaw, double tilt)
{
    return s.yawMin <= yaw && yaw < s.yawMax && s.pitchMin <= tilt && tilt <= s.pitchMax;
}

// Kinds whose backward directions the source matrix may rotate further.
inline bool isAngleSourceKind(int32_t kind)
{
    switch (kind) {
    case projectionCylindrical:
    case projectionSpherical:
    case projectionMercator:
    case projectionMiller:
    case projectionGall:
    case projectionPannini:
    case projectionTransverseMercator:
    case projectionTransverseSpherical:
    case projectionTransverseCylindrical:
    case projectionTransverseMiller:
    case projectionTransverseGall: return true;
    default: return false;
    }
}

// The azimuthal inverse shared by the little planet and the fisheyes.
inline void azimuthalDirection(double u, double w, double rho, double c, double beta, double yawOffset, double* dir)
{
    const double rhoF = std::max(rho, radiusFloor);
    const double phi = std::asin(std::cos(c) * std::sin(beta) + w * std::sin(c) * std::cos(beta) / rhoF);
    double q = rhoF * std::cos(beta) * std::cos(c) - w * std::sin(beta) * std::sin(c);
    if (std::fabs(q) < radiusFloor)
        q = radiusFloor;
    const double lambda = std::atan2(u * std::sin(c), q) + yawOffset;
    dir[0] = std::sin(lambda) * std::cos(phi);
    dir[1] = std::sin(phi);
    dir[2] = std::cos(lambda) * std::cos(phi);
}

} // namespace

Mapper::Mapper()
{
    forwardSource.reset();
    forwardTarget.reset();
    backwardTarget.reset();
    backwardSource.reset();
}

Mapper::~Mapper() = default;

void Mapper::setupProjection(tProjectionParams& b, bool imageSide)
{
    b.updateDerivedSize();
    const int32_t kind = b.kind;
    auto panoramaAux = [&b](bool verticalScale) {
        b.aux[0] = b.param3;
        b.aux[1] = b.param4;
        b.aux[2] = b.param1;
        b.aux[3] = b.param2;
        b.aux[4] = (b.param4 - b.param3) / b.width;
        b.aux[5] = b.aux[4] / 2.0;
        b.aux[6] = (b.param2 - b.param1) / b.height;
        b.aux[7] = b.aux[6] / 2.0;
        b.aux[8] = verticalScale ? b.height / (b.param2 - b.param1) : b.width / (b.param4 - b.param3);
    };
    switch (kind) {
    case projectionCylindrical:
    case projectionSpherical:
    case projectionMercator:
    case projectionMiller:
    case projectionGall:
        if (imageSide) {
            b.yawOffset = b.param1;
            b.pitchOffset = b.param2;
            b.aux[4] = b.param3;
            switch (kind) {
            case projectionMercator: b.offset = std::log(std::tan(b.param2 / 2.0 + quarterPi)) * b.focal; break;
            case projectionMiller: b.offset = 1.25 * std::log(std::tan(0.4 * b.param2 + quarterPi)) * b.focal; break;
            case projectionGall: b.offset = gallFactor * std::tan(b.param2 / 2.0) * b.focal; break;
            default: b.offset = std::tan(b.param2) * b.focal; break;
            }
        } else {
            panoramaAux(false);
            switch (kind) {
            case projectionMercator: b.offset = -std::log(std::tan(b.param1 / 2.0 + quarterPi)) * b.aux[8]; break;
            case projectionMiller:
                b.offset = -1.25 * std::log(std::tan(0.4 * b.param1 + quarterPi)) * b.aux[8];
                break;
            case projectionGall: b.offset = -gallFactor * std::tan(b.param1 / 2.0) * b.aux[8]; break;
            default: b.offset = -std::tan(b.param1) * b.aux[8]; break;
            }
        }
        break;
    case projectionTransverseMercator:
    case projectionTransverseSpherical:
    case projectionTransverseCylindrical:
    case projectionTransverseMiller:
    case projectionTransverseGall:
        if (imageSide) {
            b.yawOffset = b.param1;
            b.pitchOffset = b.param2;
            b.aux[4] = b.param3;
            switch (kind) {
            case projectionTransverseSpherical: b.offset = b.param1 * b.focal; break;
            case projectionTransverseMercator:
                b.offset = std::log(std::tan(b.param1 / 2.0 + quarterPi)) * b.focal;
                break;
            case projectionTransverseCylindrical: b.offset = std::tan(b.param1) * b.focal; break;
            case projectionTransverseMiller:
                b.offset = 1.25 * std::log(std::tan(0.4 * b.param1 + quarterPi)) * b.focal;
                break;
            default: b.offset = gallFactor * std::tan(b.param1 / 2.0) * b.focal; break;
            }
        } else {
            // The vertical scale governs both axes of the transverse kinds.
            panoramaAux(true);
            switch (kind) {
            case projectionTransverseSpherical: b.offset = -b.aux[8] * b.param3; break;
            case projectionTransverseMercator:
                b.offset = -std::log(std::tan(b.param3 / 2.0 + quarterPi)) * b.aux[8];
                break;
            case projectionTransverseCylindrical: b.offset = -std::tan(b.param3) * b.aux[8]; break;
            case projectionTransverseMiller:
                b.offset = -1.25 * std::log(std::tan(0.4 * b.param3 + quarterPi)) * b.aux[8];
                break;
            default: b.offset = -gallFactor * std::tan(b.param3 / 2.0) * b.aux[8]; break;
            }
        }
        break;
    case projectionPannini:
        b.yawOffset = b.param1;
        b.pitchOffset = b.param2;
        break;
    case projectionLittlePlanet:
    case projectionFisheyeEquidistant:
    case projectionFisheyeOrthographic:
        b.yawOffset = b.param1 + (b.aux[0] != 0.0 ? pi - b.aux[0] / 2.0 : 0.0);
        b.pitchOffset = b.param2;
        break;
    default: break;
    }
}

void Mapper::setImageParams(const tProjectionParams& block)
{
    forwardSource = block;
    setupProjection(forwardSource, true);
}

bool Mapper::mapForward(MappedPoint& point) const
{
    const tProjectionParams& S = forwardSource;
    const tProjectionParams& T = forwardTarget;
    double v[4] = {point.x, point.y, point.radius, 1.0};

    switch (S.kind) {
    case projectionRectilinear:
    case projectionRectilinearAlt:
    case projectionPlanar: {
        double px = point.x - S.centreX;
        double py = point.y - S.centreY;
        if (S.distortion)
            removeDistortion(S, px, py);
        const double in[4] = {px, py, point.radius, 1.0};
        mulVec(S.matrix, v, in);
        if (S.kind == projectionPlanar) {
            v[0] += S.centreX;
            v[1] += S.centreY;
        }
        break;
    }
    case projectionSpherical:
    case projectionCylindrical: {
        const double xc = point.x - S.centreX;
        const double yc = point.y - S.centreY;
        const double rho = S.param5;
        const double u = std::cos(rho) * xc - std::sin(rho) * yc;
        const double w = std::sin(rho) * xc + std::cos(rho) * yc;
        const double yaw = u * S.aux[4] + S.yawOffset;
        const double pitch = S.kind == projectionSpherical ? S.pitchOffset - w * S.aux[4]
                                                           : std::atan((S.offset - w) / S.focal);
        // Ry(yaw) x Rx(pitch) x (0, 0, focal, 1), written out.
        const double cp = std::cos(pitch), sp = std::sin(pitch);
        const double d[4] = {S.focal * cp * std::sin(yaw), -S.focal * sp, S.focal * cp * std::cos(yaw), 1.0};
        mulVec(S.matrix, v, d);
        break;
    }
    default: break;
    }

    const double X = v[0], Y = v[1], Z = v[2], W = v[3];
    auto yawElevation = [&](double& yaw, double& e) { directionToYawElevation(v, yaw, e); };

    switch (T.kind) {
    case projectionRectilinear:
    case projectionRectilinearAlt:
    case projectionPlanar: {
        double o[4];
        double x, y;
        if (T.kind == projectionPlanar) {
            const double in[4] = {X - T.centreX, Y - T.centreY, Z, W};
            mulVec(T.matrix, o, in);
            x = o[0];
            y = o[1];
        } else {
            mulVec(T.matrix, o, v);
            if (o[3] != 0.0) {
                x = o[0] / o[3] * T.centreX;
                y = o[1] / o[3] * T.centreY;
            } else {
                x = o[0];
                y = o[1];
            }
        }
        bool ok = T.kind == projectionPlanar || (T.param1 <= o[2] && o[2] <= T.param2);
        const double r = std::sqrt(x * x + y * y);
        if (T.distortion) {
            double q[3] = {x, y, 0.0};
            applyLensInverse(T, q, r);
            if (q[2] < 0.0) {
                point.x = -1.0;
                point.y = y + T.centreY;
                point.radius = q[2];
                return false;
            }
            x = q[0];
            y = q[1];
            point.radius = q[2];
        } else {
            point.radius = r * T.invHalfDiagonal;
        }
        point.x = x + T.centreX;
        point.y = y + T.centreY;
        return ok;
    }
    case projectionSpherical:
    case projectionCylindrical:
    case projectionMercator:
    case projectionMiller:
    case projectionGall: {
        double yaw, e;
        yawElevation(yaw, e);
        point.x = (yaw - T.aux[0]) / T.aux[4];
        switch (T.kind) {
        case projectionSpherical: point.y = -(e + T.aux[2]) / T.aux[6]; break;
        case projectionCylindrical:
            e = std::clamp(e, -elevationLimit, elevationLimit);
            point.y = std::tan(-e) * T.aux[8] + T.offset;
            break;
        case projectionMercator:
            e = std::clamp(e, -elevationLimit, elevationLimit);
            point.y = std::log(std::tan(quarterPi - e / 2.0)) * T.aux[8] + T.offset;
            break;
        case projectionMiller:
            point.y = 1.25 * std::log(std::tan(quarterPi - 0.4 * e)) * T.aux[8] + T.offset;
            break;
        default: point.y = gallFactor * std::tan(-e / 2.0) * T.aux[8] + T.offset; break;
        }
        return true;
    }
    case projectionTransverseMercator:
    case projectionTransverseSpherical:
    case projectionTransverseCylindrical:
    case projectionTransverseMiller:
    case projectionTransverseGall: {
        const double swapped[3] = {Y, X, Z};
        double a, b;
        directionToYawElevation(swapped, a, b);
        point.y = (a - T.aux[2]) / T.aux[6];
        switch (T.kind) {
        case projectionTransverseMercator:
            point.x = std::log(std::tan(quarterPi - b / 2.0)) * T.aux[8] + T.offset;
            break;
        case projectionTransverseSpherical: point.x = T.offset - b * T.aux[8]; break;
        case projectionTransverseCylindrical: point.x = std::tan(-b) * T.aux[8] + T.offset; break;
        case projectionTransverseMiller:
            point.x = 1.25 * std::log(std::tan(quarterPi - 0.4 * b)) * T.aux[8] + T.offset;
            break;
        default: point.x = gallFactor * std::tan(-b / 2.0) * T.aux[8] + T.offset; break;
        }
        return true;
    }
    case projectionPannini: {
        double yaw, e;
        yawElevation(yaw, e);
        const double d = T.param3;
        const double h = T.param4 / 2.0;
        const double S2 = (d + 1.0) * std::sin(h) / (d + std::cos(h));
        const double k = (d + 1.0) / (S2 * (std::cos(yaw) + d));
        point.x = (k * std::sin(yaw) + 1.0) * T.centreX;
        point.y = (k * std::tan(e) + 1.0) * T.centreY;
        return true;
    }
    case projectionLittlePlanet:
    case projectionFisheyeEquidistant:
    case projectionFisheyeOrthographic: {
        double o[4] = {X, Y, Z, W};
        if (!T.isIdentity)
            mulVec(T.matrix, o, v);
        const double len = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
        const double theta = std::acos(o[2] / len);
        const double phi = std::atan2(o[1], o[0]);
        double rho;
        if (T.kind == projectionLittlePlanet)
            rho = T.centreX * std::tan(theta / 2.0) / std::tan(T.param5 / 2.0);
        else if (T.kind == projectionFisheyeEquidistant)
            rho = theta * T.centreX / T.param4;
        else
            rho = T.centreX * std::sin(theta) / std::sin(T.param4);
        point.x = T.centreX + rho * std::cos(phi);
        point.y = T.centreY + rho * std::sin(phi);
        return true;
    }
    default:
        point.x = X;
        point.y = Y;
        point.radius = Z;
        return true;
    }
}

bool Mapper::mapBackward(MappedPoint& point) const
{
    const tProjectionParams& S = backwardSource;
    const tProjectionParams& T = backwardTarget;
    const double x = point.x;
    const double y = point.y;
    double dir[4] = {x, y, point.radius, 1.0};

    switch (S.kind) {
    case projectionSpherical:
    case projectionCylindrical:
    case projectionMercator:
    case projectionMiller:
    case projectionGall: {
        const double yaw = S.aux[0] + S.aux[5] + x * S.aux[4];
        double t;
        switch (S.kind) {
        case projectionSpherical: t = S.aux[2] + S.aux[7] + y * S.aux[6]; break;
        case projectionCylindrical: t = std::atan((y - S.offset) / S.aux[8]); break;
        case projectionMercator: t = 2.0 * std::atan(std::exp((y - S.offset) / S.aux[8])) - halfPi; break;
        case projectionMiller:
            t = 2.5 * std::atan(std::exp(0.8 * (y - S.offset) / S.aux[8])) - millerShift;
            break;
        default: t = 2.0 * std::atan(gallInverseFactor * (y - S.offset) / S.aux[8]); break;
        }
        if (!inWindow(S, yaw, t)) {
            markInvalid(point);
            return false;
        }
        dir[0] = std::sin(yaw) * std::cos(t);
        dir[1] = std::sin(t);
        dir[2] = std::cos(yaw) * std::cos(t);
        break;
    }
    case projectionTransverseMercator:
    case projectionTransverseSpherical:
    case projectionTransverseCylindrical:
    case projectionTransverseMiller:
    case projectionTransverseGall: {
        const double s = (x - S.offset) / S.aux[8];
        double a;
        switch (S.kind) {
        case projectionTransverseMercator: a = 2.0 * std::atan(std::exp(s)) - halfPi; break;
        case projectionTransverseSpherical: a = s; break;
        case projectionTransverseCylindrical: a = std::atan(s); break;
        case projectionTransverseMiller: a = 2.5 * std::atan(std::exp(0.8 * s)) - millerShift; break;
        default: a = 2.0 * std::atan(gallInverseFactor * s); break;
        }
        const double b = S.aux[2] + S.aux[7] + y * S.aux[6];
        if (!inWindow(S, a, b)) {
            markInvalid(point);
            return false;
        }
        dir[0] = -std::sin(a);
        dir[1] = -std::sin(b) * std::cos(a);
        dir[2] = std::cos(b) * std::cos(a);
        break;
    }
    case projectionRectilinear:
    case projectionRectilinearAlt: {
        double px = x, py = y;
        if (S.distortion) {
            px -= S.centreX;
            py -= S.centreY;
            removeDistortion(S, px, py);
            px += S.centreX;
            py += S.centreY;
        }
        const double in[4] = {(2.0 * px / S.width - 1.0) / S.param3, (2.0 * py / S.height - 1.0) / S.param4, 1.0,
                              1.0};
        mulVec(S.matrix, dir, in);
        dir[3] = 1.0;
        break;
    }
    case projectionPlanar: {
        double px = x - S.centreX, py = y - S.centreY;
        if (S.distortion)
            removeDistortion(S, px, py);
        const double in[4] = {px, py, 0.0, 1.0};
        double v[4];
        mulVec(S.matrix, v, in);
        dir[0] = v[0] + S.centreX;
        dir[1] = v[1] + S.centreY;
        dir[2] = T.focal;
        dir[3] = v[3];
        break;
    }
    case projectionLittlePlanet: {
        const double u = (x - S.centreX) / (2.0 * S.halfLongSide);
        const double w = (y - S.centreY) / (2.0 * S.halfLongSide);
        const double rho = std::sqrt(u * u + w * w);
        const double c = 2.0 * std::atan2(rho, 2.0 * S.param4);
        azimuthalDirection(u, w, rho, c, S.pitchOffset, S.yawOffset, dir);
        break;
    }
    case projectionFisheyeEquidistant:
    case projectionFisheyeOrthographic: {
        const double beta = -S.pitchOffset;
        const double u = x - S.centreX, w = y - S.centreY;
        const double rho = std::sqrt(u * u + w * w);
        double c;
        if (S.kind == projectionFisheyeOrthographic) {
            const double R = S.halfLongSide / std::sin(S.param4);
            if (rho > R) {
                markInvalid(point);
                return false;
            }
            c = std::asin(rho / R);
        } else {
            if (rho > S.halfLongSide && S.param5 == 0.0) {
                markInvalid(point);
                return false;
            }
            c = S.param4 * rho / S.halfLongSide;
        }
        if (S.param3 < 1.0) {
            const double g = std::atan(rho / S.focal);
            c = g + S.param3 * (c - g);
        }
        azimuthalDirection(u, w, rho, c, beta, S.yawOffset, dir);
        break;
    }
    case projectionPannini: {
        const double d = S.param3;
        const double u = (x - S.centreX * S.aux[3]) / S.focal;
        const double w = (y - S.centreY * S.aux[4]) / S.focal;
        const double k = u / (d + 1.0);
        const double q = k * k;
        const double D = q * q * d * d - (q * d * d - 1.0) * (q + 1.0);
        if (D < 0.0) {
            markInvalid(point);
            return false;
        }
        const double C = (std::sqrt(D) - q * d) / (q + 1.0);
        const double s = (C + d) / (d + 1.0);
        const double t = std::atan(s * w);
        const double lambda = std::atan2(s * u, C);
        const double raw[4] = {std::sin(lambda) * std::cos(t), std::sin(t), std::cos(lambda) * std::cos(t), 1.0};
        mulVec(S.matrix2, dir, raw);
        const double Y = dir[1];
        dir[1] = Y >= 0.0 ? Y + C * S.aux[1] * std::sin(Y * Y) : Y - C * S.aux[0] * std::sin(Y * Y);
        dir[3] = 1.0;
        break;
    }
    default: break;
    }

    if (!S.isIdentity && isAngleSourceKind(S.kind)) {
        const double in[4] = {dir[0], dir[1], dir[2], 1.0};
        mulVec(S.matrix, dir, in);
    }

    switch (T.kind) {
    case projectionRectilinear:
    case projectionRectilinearAlt: {
        double v[4];
        mulVec(T.matrix, v, dir);
        return projectRectilinear(T, point, v);
    }
    case projectionPlanar: {
        const double in[4] = {dir[0] - T.centreX, dir[1] - T.centreY, dir[2], dir[3]};
        double v[4];
        mulVec(T.matrix, v, in);
        const double r = std::sqrt(v[0] * v[0] + v[1] * v[1]);
        return finishImagePoint(T, point, v[0], v[1], r);
    }
    case projectionCylindrical:
    case projectionSpherical: {
        double v[4];
        mulVec(T.matrix, v, dir);
        double yaw, t;
        directionToAngles(v, yaw, t);
        if (wrapYaw && yaw > pi)
            yaw -= twoPi;
        const double u = (yaw - T.yawOffset) / T.aux[4];
        const double w = T.kind == projectionSpherical ? (t + T.pitchOffset) / T.aux[4]
                                                       : std::tan(t) * T.focal + T.offset;
        const double rho = T.param5;
        double px = u * std::cos(rho) + w * std::sin(rho);
        double py = w * std::cos(rho) - u * std::sin(rho);
        if (T.distortion) {
            double q[3] = {px, py, 0.0};
            applyLensInverse(T, q, std::sqrt(px * px + py * py));
            if (q[2] < 0.0) {
                point.x = -1.0;
                point.y = -1.0;
                point.radius = q[2];
                return false;
            }
            px = q[0];
            py = q[1];
        }
        point.x = px + T.centreX;
        point.y = py + T.centreY;
        point.radius = 0.0;
        return true;
    }
    default:
        point.x = dir[0];
        point.y = dir[1];
        point.radius = dir[2];
        return true;
    }
}

void Mapper::mapRow(MappedPoint* points, int32_t start, int32_t end, int32_t step, int32_t row) const
{
    if (step > 1 && start < end) {
        for (int32_t i = start; i < end; ++i) {
            points[i].x = -1.0;
            points[i].radius = -1.0;
        }
    }
    if (backwardTarget.kind == projectionRectilinear) {
        switch (backwardSource.kind) {
        case projectionSpherical: mapRowSphericalToRect(points, start, end, step, row); return;
        case projectionCylindrical: mapRowCylindricalToRect(points, start, end, step, row); return;
        case projectionRectilinear: mapRowRectToRect(points, start, end, step, row); return;
        default: break;
        }
    }
    mapRowGeneral(points, start, end, step, row);
}

bool Mapper::mapsPointsAlone() const
{
    switch (backwardSource.kind) {
    case projectionSpherical:
    case projectionCylindrical:
    case projectionMercator:
    case projectionMiller:
    case projectionGall:
    case projectionTransverseMercator:
    case projectionTransverseSpherical:
    case projectionTransverseCylindrical:
    case projectionTransverseMiller:
    case projectionTransverseGall:
    case projectionRectilinear:
    case projectionRectilinearAlt:
    case projectionPlanar:
    case projectionLittlePlanet:
    case projectionFisheyeEquidistant:
    case projectionFisheyeOrthographic:
    case projectionPannini:
        return true;
    default:
        return false;
    }
}

void Mapper::mapRowGeneral(MappedPoint* points, int32_t start, int32_t end, int32_t step, int32_t row) const
{
    const int32_t s = std::max(step, 1);
    for (int32_t i = start; i < end; i += s) {
        points[i].x = i;
        points[i].y = row;
        mapBackward(points[i]);
    }
}

namespace {

// Shared body of the two angle-source fast paths: the row's tilt is fixed,
// only the yaw moves along the row.
void mapAngleRowToRect(const tProjectionParams& S, const tProjectionParams& T, double tilt, bool rowValid,
                       MappedPoint* points, int32_t start, int32_t end, int32_t step)
{
    const int32_t s = std::max(step, 1);
    if (!rowValid) {
        for (int32_t i = start; i < end; i += s)
            markInvalid(points[i]);
        return;
    }
    const double ct = std::cos(tilt), st = std::sin(tilt);
    const double* m = T.matrix.data();
    const double yaw0 = S.aux[0] + S.aux[5];
    for (int32_t i = start; i < end; i += s) {
        const double yaw = yaw0 + i * S.aux[4];
        if (!(yaw >= 0.0 && yaw < twoPi)) {
            markInvalid(points[i]);
            continue;
        }
        const double dx = std::sin(yaw) * ct, dy = st, dz = std::cos(yaw) * ct;
        const double v[3] = {m[0] * dx + m[1] * dy + m[2] * dz + m[3], m[4] * dx + m[5] * dy + m[6] * dz + m[7],
                             m[8] * dx + m[9] * dy + m[10] * dz + m[11]};
        projectRectilinear(T, points[i], v);
    }
}

} // namespace

void Mapper::mapRowSphericalToRect(MappedPoint* points, int32_t start, int32_t end, int32_t step,
                                   int32_t row) const
{
    const tProjectionParams& S = backwardSource;
    const double t = S.aux[2] + S.aux[7] + row * S.aux[6];
    mapAngleRowToRect(S, backwardTarget, t, t >= -halfPi && t <= halfPi, points, start, end, step);
}

void Mapper::mapRowCylindricalToRect(MappedPoint* points, int32_t start, int32_t end, int32_t step,
                                     int32_t row) const
{
    const tProjectionParams& S = backwardSource;
    const double t = std::atan((row - S.offset) / S.aux[8]);
    const double e = -t;
    mapAngleRowToRect(S, backwardTarget, t, e >= -cylindricalRowLimit && e <= cylindricalRowLimit, points, start,
                      end, step);
}

void Mapper::mapRowRectToRect(MappedPoint* points, int32_t start, int32_t end, int32_t step, int32_t row) const
{
    const tProjectionParams& S = backwardSource;
    const tProjectionParams& T = backwardTarget;
    const Mat4 P = mat4Mul(T.matrix, S.matrix);
    const double* m = P.data();
    const int32_t s = std::max(step, 1);
    const double invW = 2.0 / S.width, invH = 2.0 / S.height;
    for (int32_t i = start; i < end; i += s) {
        double px = i, py = row;
        if (S.distortion) {
            px -= S.centreX;
            py -= S.centreY;
            removeDistortion(S, px, py);
            px += S.centreX;
            py += S.centreY;
        }
        const double a = (px * invW - 1.0) / S.param3;
        const double b = (py * invH - 1.0) / S.param4;
        const double v[3] = {m[0] * a + m[1] * b + m[2] + m[3], m[4] * a + m[5] * b + m[6] + m[7],
                             m[8] * a + m[9] * b + m[10] + m[11]};
        projectRectilinear(T, points[i], v);
    }
}

} // namespace KvRenderer
