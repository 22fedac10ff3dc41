// The questions the extraction view asks of a ProjectionWrap360 while the
// user pans and zooms: the one-to-one output size, the rows a perspective
// view covers, and the correction of a view that would leave the source.
// They use a closed-form mapping for cylindrical and spherical sources so
// that they can run on every mouse move.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/Mapper.h"
#include "render/ProjectionWrap360.h"
#include "render/ViewPointQueries.h"

namespace KvRenderer {

namespace {

using std::numbers::pi;
constexpr double kDegree = pi / 180.0;

bool kindIn(int32_t kind, std::initializer_list<int32_t> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The output row where the source row u (measured from the horizon, already
// through the source's vertical law) appears for a view of pitch tangent t.
double rowOfSourceEdge(double t, double f, double u, double scale, int32_t height)
{
    const double denominator = t * u + f;
    const double q = denominator == 0.0 ? 0.0 : (t * f * f - f * u) * (-1.0 / denominator);
    return q / scale + height / 2;
}

} // namespace

double ProjectionWrap360::fovScale(bool& isVertical) const
{
    using namespace vdr;
    isVertical = false;
    double g;
    if (kindIn(sourceKind, {projectionCylindrical, projectionSpherical, projectionMercator, projectionPannini,
                            projectionMiller, projectionGall}))
        g = sourceWidth / (sourceYawMax - sourceYawMin);
    else if (kindIn(sourceKind, {projectionTransverseMercator, projectionTransverseSpherical,
                                 projectionTransverseCylindrical, projectionTransverseMiller,
                                 projectionTransverseGall}))
        g = sourceHeight / (sourcePitchMax - sourcePitchMin);
    else
        return -1.0;
    if (!(g > 0.0))
        return -1.0;
    const bool tall = outputWidth < outputHeight;
    switch (outputKind) {
    case projectionRectilinear:
    case projectionRectilinearAlt:
        return 2.0 * std::tan(view.fov * kDegree / 2.0) * g;
    case projectionCylindrical:
    case projectionSpherical:
    case projectionMercator:
    case projectionMiller:
    case projectionGall:
        return extentAngle * kDegree * g;
    case projectionTransverseMercator:
    case projectionTransverseSpherical:
    case projectionTransverseCylindrical:
    case projectionTransverseMiller:
    case projectionTransverseGall:
        isVertical = true;
        return extentAngle * kDegree * g;
    case projectionLittlePlanet:
        isVertical = tall;
        return planetFov * 0.022218041377887812 * g;
    case projectionPannini: {
        const double d = panniniStrength;
        const double h = panniniFov * kDegree / 2.0;
        return 2.0 * std::sin(h) * (d + 1.0) / (std::cos(h) + d) * g;
    }
    case projectionFisheyeEquidistant: {
        isVertical = tall;
        const double m = std::clamp(fisheyeFov / 2.0, 1.0, 85.0) * kDegree;
        return 2.0 * std::tan(m) * g * (1.0 - fisheyeMix) + fisheyeFov * kDegree * g * fisheyeMix;
    }
    case projectionFisheyeOrthographic: {
        isVertical = tall;
        const double l = std::clamp(fisheyeFov / 2.0, 1.0, 90.0);
        const double m = std::clamp(l, 1.0, 85.0) * kDegree;
        return 2.0 * std::tan(m) * g * (1.0 - fisheyeMix) + 2.0 * std::sin(l * kDegree) * g * fisheyeMix;
    }
    default:
        return -1.0;
    }
}

void ProjectionWrap360::viewPixelToSource(double* pixel, double yaw, double pitch, double fov, int32_t W,
                                          int32_t H) const
{
    const double f = sourcePixelsPerRadian;
    double r = std::tan(fov / 2.0) * f / (W / 2.0);
    double v = (pixel[1] - H / 2.0) * r;
    double B = std::atan(v / f);
    double hx = f * yaw;
    if (std::fabs(B + pitch) > pi / 2.0) {
        // The pixel looks past a pole: it shows the opposite meridian, upside down.
        v = (H - pixel[1] - 1.0 - H / 2.0) * r;
        hx = f * (yaw >= pi ? yaw - pi : yaw + pi);
        B = std::atan(v / f);
        r = -r;
        pitch = pi - pitch;
    }
    const double E = std::cos(B) / std::cos(B + pitch) * r;
    const double u = (pixel[0] - W / 2.0) * E;
    const double tp = std::tan(pitch);
    const double denominator = f - tp * v;
    const double Y = denominator == 0.0 ? 0.0 : (tp * f * f + f * v) / denominator;
    double x = f * std::atan(u / f) + hx;
    if (sourceWraps) {
        if (x < 0.0)
            x += sourceWidth;
        else if (x >= sourceWidth)
            x -= sourceWidth;
    }
    const double radial = std::sqrt(u * u + f * f);
    const double y = sourceKind == vdr::projectionSpherical ? f * std::atan(Y / radial) : f * Y / radial;
    pixel[0] = x;
    pixel[1] = horizonRow + y;
}

void ProjectionWrap360::validRowRange(int32_t& first, int32_t& last, int32_t& count) const
{
    if (outputKind != vdr::projectionRectilinear || !validAreaOnly) {
        first = 0;
        last = outputHeight - 1;
        count = outputHeight;
        return;
    }
    const int32_t W = outputWidth, H = outputHeight;
    const double p = -view.pitch * kDegree;
    const double f = sourcePixelsPerRadian;
    const double t = std::tan(p);
    const double yaw = view.yaw * kDegree;
    const double fov = view.fov * kDegree;
    const bool spherical = sourceKind == vdr::projectionSpherical;
    auto law = [&](double u) { return spherical ? std::tan(u / f) * f : u; };

    double top[2] = {W / 2.0, 0.0};
    double bottom[2] = {W / 2.0, H - 1.0};
    viewPixelToSource(top, yaw, p, fov, W, H);
    viewPixelToSource(bottom, yaw, p, fov, W, H);
    first = 0;
    if (int32_t(top[1]) < 0)
        first = int32_t(std::ceil(rowOfSourceEdge(t, f, law(-horizonRow), pixelScale, H)));
    last = H - 1;
    if (int32_t(bottom[1]) >= sourceHeight)
        last = int32_t(std::floor(rowOfSourceEdge(t, f, law(sourceHeight - horizonRow - 1.0), pixelScale, H)));
    if (last < first)
        first = last - 1;
    if (last < first)
        last = first + 1;
    count = last - first + 1;
}

void ProjectionWrap360::pixelToYawPitch(const double* pixel, double& yaw, double& pitch) const
{
    Mapper m;
    view.panoramaProjectionParams(m.backwardSource, outputWidth, outputHeight);
    Mapper::setupProjection(m.backwardSource, false);
    m.backwardTarget.reset();
    Mapper::setupProjection(m.backwardTarget, true);
    vdr::MappedPoint p{pixel[0], pixel[1], 0.0};
    m.mapBackward(p);
    double d[3] = {p.x, p.y, p.radius};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length > 0.0)
        for (double& c : d)
            c /= length;
    vdr::directionToYawPitch(d, yaw, pitch);
}

void ProjectionWrap360::constrainView(double& yaw, double& pitch, double& fov)
{
    if (outputKind != vdr::projectionRectilinear || !validAreaOnly)
        return;
    const int32_t W = outputWidth, H = outputHeight;
    const double f = sourcePixelsPerRadian;
    const bool spherical = sourceKind == vdr::projectionSpherical;
    pitch = std::clamp(pitch, -pi / 2.0, pi / 2.0);
    fov = std::min(fov, sourceYawSpan);
    fov = std::clamp(fov, view.fovMin * kDegree, view.fovMax * kDegree);

    const double savedScale = pixelScale;
    const double ps = std::tan(fov / 2.0) * f / double(W / 2);
    pixelScale = ps;
    struct Restore {
        double& target;
        double value;
        ~Restore() { target = value; }
    } restore{pixelScale, savedScale};

    const double bottomX = sourcePitchMax < 0.0 ? 0.0 : W / 2.0;
    double top[2], bottom[2];
    auto mapEdges = [&] {
        top[0] = W / 2.0;
        top[1] = 0.0;
        bottom[0] = bottomX;
        bottom[1] = H - 1.0;
        viewPixelToSource(top, yaw, pitch, fov, W, H);
        viewPixelToSource(bottom, yaw, pitch, fov, W, H);
    };
    mapEdges();

    const double span = sourcePitchSpan;
    const bool completeCircle = spherical && sourceWraps;
    if (span >= 3.1384510609362035) {
        if (completeCircle && std::fabs(sourceWidth / 2.0 - sourceHeight) < 4.0)
            return;
    } else if (completeCircle && ((sourcePitchMin < -1.5629423451609221 && sourcePitchMax < 0.0) ||
                                  (sourcePitchMax > 1.5629423451609221 && sourcePitchMin > 0.0))) {
        // A cap around one pole. Pitches are positive downwards here, the
        // source's pitches positive below the horizon.
        const bool lowerCap = sourcePitchMin > 0.0;
        if (lowerCap)
            pitch = std::max(pitch, pi / 2.0 - span);
        else
            pitch = std::min(pitch, span - pi / 2.0);
        const double diagonal = std::sqrt(double(W) * W + double(H) * H);
        const double halfDiagonal = std::atan(std::tan(fov / 2.0) * diagonal / W);
        if (halfDiagonal > span) {
            fov = 2.0 * std::atan(std::tan(span) * W / diagonal);
            pitch = lowerCap ? pi / 2.0 : -pi / 2.0;
            return;
        }
        const vdr::ViewAngles saved = view;
        const double pole = lowerCap ? pi / 2.0 : -pi / 2.0;
        const double edge = lowerCap ? sourcePitchMin : sourcePitchMax;
        double step = 0.66 * std::fabs(pole - pitch);
        const double corner[2] = {0.0, lowerCap ? H - 1.0 : 0.0};
        for (int i = 0; i < 12; ++i) {
            view.yaw = yaw / kDegree;
            view.pitch = -pitch / kDegree;
            view.fov = fov / kDegree;
            double cy, cp;
            pixelToYawPitch(corner, cy, cp);
            // The far corner must stay on the covered side of the open edge.
            const bool outside = lowerCap ? cp < edge : cp > edge;
            if (!outside && i == 0)
                break;
            pitch += (outside == lowerCap ? step : -step);
            step *= 0.5;
        }
        static_cast<vdr::ViewAngles&>(view) = saved;
        return;
    }

    auto law = [&](double x) { return spherical ? std::tan(x / f) * f : x; };
    const double hr = horizonRow;
    if (std::lround(bottom[1]) - std::lround(top[1]) > sourceHeight) {
        pitch = (sourcePitchMin + sourcePitchMax) / 2.0;
        mapEdges();
    }
    if (std::lround(bottom[1]) - std::lround(top[1]) <= sourceHeight) {
        auto iterate = [&](double N, double P, double Q, bool recomputeO) {
            double O = 0.0;
            for (int i = 0; i < 5; ++i) {
                if (recomputeO) {
                    const double a = std::atan(N / f);
                    O = std::cos(a) / std::cos(a + pitch) * ps * (-W / 2.0);
                }
                const double R = std::sqrt(O * O + f * f);
                const double D = R * Q * P - f * f;
                pitch = D == 0.0 ? 0.0 : std::atan(-(R * Q + P) * f / D);
                if (O == 0.0)
                    break;
            }
        };
        if (std::lround(top[1]) < 1) {
            const double q = -hr / f;
            iterate(-H / 2.0, (H / 2.0) * ps, spherical ? std::tan(q) : q, sourcePitchMin > 0.0);
        } else if (std::lround(bottom[1]) >= sourceHeight - 1) {
            const double q = (sourceHeight - hr) / f;
            iterate(H / 2.0, -(H / 2.0) * ps, spherical ? std::tan(q) : q, sourcePitchMax < 0.0);
        }
    }

    if (sourceWraps)
        return;
    const double t = std::tan(pitch);
    double rowTop = rowOfSourceEdge(t, f, law(-hr), ps, H);
    double rowBottom = rowOfSourceEdge(t, f, law(sourceHeight - hr - 1.0), ps, H);
    rowTop = std::max(rowTop, 0.0);
    if (rowBottom >= H)
        rowBottom = H - 1.0;
    const double A = (sourceWidth - 1.0) / f;
    double lower = -1e300, upper = 1e300;
    for (const double rt : {rowTop, rowBottom}) {
        const double e = std::atan((rt - H / 2.0) * ps / f);
        const double c = std::cos(e) / (std::cos(pitch + e) * f);
        const double l = -std::atan(c * (-(W / 2) - 1.0) * ps);
        const double r = std::atan(c * (W - W / 2 - 1.0) * ps);
        if (l > A - r)
            fov -= l - (A - r);
        lower = std::max(lower, l);
        upper = std::min(upper, A - r);
    }
    yaw = std::max(yaw, lower);
    yaw = std::min(yaw, upper);
}

} // namespace KvRenderer
