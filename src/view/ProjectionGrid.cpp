#include "view/ProjectionGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ViewSettings.h"
#include "render/Mapper.h"
#include "render/MatrixOps.h"
#include "render/PanoramaProjection.h"
#include "render/ProjectionParams.h"
#include "render/ViewGeometry.h"
#include "view/LineDrawer.h"

namespace vdr {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadians = kPi / 180.0;

bool transverse(int32_t kind)
{
    return (kind & projectionTransverseKinds) != 0 && (kind & ~projectionTransverseKinds) == 0;
}

// The horizontal value in -1..1 (of the half width) of a transverse kind at
// the transverse latitude e, with r the image's aspect.
double horizontalValue(int32_t kind, double e, double r)
{
    switch (kind) {
    case projectionTransverseMercator:
        return std::log(std::tan(e * 0.5 + kPi / 4.0)) / kPi / r;
    case projectionTransverseSpherical:
        return e * 2.0 / kPi;
    case projectionTransverseCylindrical:
        return std::tan(e) / kPi / r;
    case projectionTransverseMiller:
        return std::log(std::tan(e * 0.4 + kPi / 4.0)) * 1.25 / kPi / r;
    default: // transverse Gall
        return std::tan(e * 0.5) * (1.0 + std::sqrt(2.0)) / kPi / r;
    }
}

} // namespace

double panniniGridFovLimit(double d)
{
    return 0.95 * 2.0 * std::acos(d > 1.0 ? -1.0 / d : -d) / kRadians;
}

void drawTransverseGraticule(int32_t kind, int32_t W, int32_t H, LineDrawer& drawer)
{
    if (W <= 0 || H <= 0)
        return;
    const double r = double(W) / double(H);
    auto point = [&](double lambda, double phi) {
        const double e = std::asin(std::cos(phi) * std::sin(lambda));
        const double u = horizontalValue(kind, e, r);
        const double v = std::atan2(std::tan(phi), std::cos(lambda));
        const double x = (u + 1.0) * double(W / 2);
        const double y = double(H / 2) - v * H / (2.0 * kPi);
        // Beyond the int range the point is off the image anyway.
        const double limit = 1e9;
        return ViewPoint2{double(int64_t(std::clamp(x, -limit, limit))), double(int64_t(std::clamp(y, -limit, limit)))};
    };
    auto polyline = [&](const std::vector<ViewPoint2>& points) {
        for (size_t k = 1; k < points.size(); ++k) {
            const ViewPoint2 a = points[k - 1], b = points[k];
            // A long segment jumps across the wrap.
            if (std::hypot(b.x - a.x, b.y - a.y) >= H / 2.0)
                continue;
            drawer.drawLine(a, b, kProjectionGridLine);
        }
    };
    std::vector<ViewPoint2> points;
    for (int i = 0; i <= 36; ++i) {
        points.clear();
        const double lambda = (i * 10.0 - 180.0) * kRadians;
        for (int p = -90; p <= 90; p += 2)
            points.push_back(point(lambda, p * kRadians));
        polyline(points);
    }
    for (int j = 0; j <= 18; ++j) {
        points.clear();
        const double phi = (j * 10.0 - 90.0) * kRadians;
        for (int l = -180; l <= 180; l += 2)
            points.push_back(point(l * kRadians, phi));
        polyline(points);
    }
    if (kind == projectionTransverseSpherical || kind == projectionTransverseMiller ||
        kind == projectionTransverseGall) {
        drawer.drawLine(ViewPoint2{0.0, 0.0}, ViewPoint2{0.0, double(H)}, kProjectionGridLine);
        drawer.drawLine(ViewPoint2{double(W - 1), 0.0}, ViewPoint2{double(W - 1), double(H)}, kProjectionGridLine);
    }
}

namespace {

bool fullSphere(int32_t kind)
{
    constexpr int32_t kinds = projectionCylindrical | projectionSpherical | projectionMercator |
                              projectionTransverseMercator | projectionMiller | projectionGall |
                              projectionTransverseSpherical | projectionTransverseCylindrical |
                              projectionTransverseMiller | projectionTransverseGall;
    return (kind & kinds) != 0 && (kind & ~kinds) == 0;
}

// The preset's raster block of W' x H' pixels.
bool presetBlock(tProjectionParams& block, int32_t kind, const ViewSettings& preset, int32_t w, int32_t h, double X)
{
    double extent[4] = {0.0, 360.0, -90.0, 90.0};
    switch (kind) {
    case projectionRectilinear: {
        ViewCamera camera;
        camera.set(preset.yaw, preset.pitch, 0.0, preset.hfov);
        camera.viewProjectionParams(block, w, h, false);
        // Points just in front of the camera still map; those behind fail.
        block.param1 = 0.01;
        return true;
    }
    case projectionCylindrical: {
        const double t = std::atan(h / 2.0 / X) / kRadians;
        extent[2] = -t;
        extent[3] = t;
        break;
    }
    case projectionMercator: {
        const double t = 2.0 * std::atan(std::exp(h / 2.0 / X)) / kRadians - 90.0;
        extent[2] = -t;
        extent[3] = t;
        break;
    }
    case projectionLittlePlanet:
    case projectionFisheyeEquidistant:
    case projectionFisheyeOrthographic: {
        // Looking along the preset's yaw and pitch (the planet's own tilt for
        // the little planet); the block's last angle is half the field of view.
        const bool planet = kind == projectionLittlePlanet;
        const double yaw = preset.yaw * kRadians;
        const double pitch = (planet ? preset.planetTilt : preset.pitch) * kRadians;
        const double halfFov = (planet ? preset.planetFov : preset.fisheyeFov) * kRadians / 2.0;
        const double origin[3] = {0.0, 0.0, 0.0};
        const Mat4 m = viewTransform(origin, yaw, pitch, 0.0);
        const double aux[9] = {360.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        block.init(kind, w, h, 0.0, yaw, pitch, m.data(), nullptr, nullptr, preset.fisheyeEffect, halfFov,
                   preset.fisheyeFullFrame ? 1.0 : 0.0, aux);
        return true;
    }
    case projectionPannini: {
        // The forward map of this kind reads the field of view, not the
        // orientation: the grid shows the view as seen straight ahead.
        const double d = preset.paniniDistance;
        const double fov = std::min(preset.hfov, panniniGridFovLimit(d)) * kRadians;
        const double half = fov / 2.0;
        const double focal = 0.5 / std::sin(half) * w * (std::cos(half) + d) / (d + 1.0);
        const double aux[9] = {preset.paniniTopCompression, preset.paniniBottomCompression, preset.paniniSpare,
                               preset.paniniShiftX, preset.paniniShiftY, 0.0, 0.0, 0.0, 0.0};
        block.init(kind, w, h, focal, preset.yaw * kRadians, preset.pitch * kRadians, nullptr, nullptr, nullptr, d,
                   fov, 0.0, aux);
        return true;
    }
    default:
        break;
    }
    initPanoramaProjection(block, w, h, extent, kind);
    return true;
}

} // namespace

bool renderProjectionGrid(std::unique_ptr<KvRenderer::StreamImage>& grid, int32_t kind, const ViewSettings& preset)
{
    const int32_t W = int32_t(preset.outputWidth), H = int32_t(preset.outputHeight);
    if (W <= 0 || H <= 0)
        return false;
    if (!grid || grid->width != W || grid->height != H)
        grid = std::make_unique<KvRenderer::StreamImage>(W, H, kPixelRgba8, true, 0);
    LineDrawerStreamImage drawer(grid.get(), true);
    drawer.fillRect(trect{0, 0, W, H}, kProjectionGridBackground);
    if (transverse(kind)) {
        drawTransverseGraticule(kind, W, H, drawer);
        return true;
    }
    const double X = W / (2.0 * kPi);
    tProjectionParams sphere;
    sphere.init(projectionNone, W - 1, H - 1, X, -kPi / 2.0, kPi / 2.0, nullptr, nullptr, nullptr, 0.0, 2.0 * kPi,
                0.0, nullptr);
    KvRenderer::Mapper mapper;
    mapper.forwardSource = sphere;
    if (!presetBlock(mapper.forwardTarget, kind, preset, W - 1, H - 1, X))
        return false;
    KvRenderer::Mapper::setupProjection(mapper.forwardSource, true);
    KvRenderer::Mapper::setupProjection(mapper.forwardTarget, false);
    // The graticule every 10 degrees: directions of yaw b x 10 and pitch
    // a x 10 - 90, mapped into the preset; rectilinear directions are
    // lengthened so that they lie beyond the near plane.
    const double length = kind == projectionRectilinear || kind == projectionRectilinearAlt ? 10.0 : 1.0;
    struct GridPoint {
        double x, y, z;
    };
    std::vector<GridPoint> points(19 * 37);
    const double origin[3] = {0.0, 0.0, 0.0};
    for (int a = 0; a <= 18; ++a)
        for (int b = 0; b <= 36; ++b) {
            const Mat4 m = orientationTransform(origin, b * 10.0 * kRadians, (a * 10.0 - 90.0) * kRadians, 0.0);
            MappedPoint p{m[2] * length, m[6] * length, m[10] * length};
            const bool mapped = mapper.mapForward(p);
            GridPoint& g = points[size_t(a * 37 + b)];
            g = {p.x, p.y, p.radius};
            if (!mapped && !fullSphere(kind))
                g.z = -1.0;
        }
    const bool always =
        fullSphere(kind) || kind == projectionPannini || kind == projectionLittlePlanet ||
        kind == projectionFisheyeEquidistant;
    auto segment = [&](const GridPoint& p, const GridPoint& q) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
            return;
        // Kinds that draw every segment leave out the jumps across a wrap.
        if (always && (std::fabs(p.x - q.x) > W || std::fabs(p.y - q.y) > H))
            return;
        if (always || (p.z > -1e-7 && q.z > -1e-7))
            drawer.drawLine(ViewPoint2{p.x, p.y}, ViewPoint2{q.x, q.y}, kProjectionGridLine);
    };
    for (int a = 0; a <= 18; ++a)
        for (int b = 0; b < 36; ++b)
            segment(points[size_t(a * 37 + b)], points[size_t(a * 37 + b + 1)]);
    for (int b = 0; b <= 36; ++b)
        for (int a = 0; a < 18; ++a)
            segment(points[size_t(a * 37 + b)], points[size_t((a + 1) * 37 + b)]);
    return true;
}

} // namespace vdr
