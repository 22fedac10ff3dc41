#include "view/ProjectionGrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ViewSettings.h"
#include "render/ProjectionParams.h"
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

bool renderProjectionGrid(std::unique_ptr<KvRenderer::StreamImage>& grid, int32_t kind, const ViewSettings& preset)
{
    const int32_t W = int32_t(preset.outputWidth), H = int32_t(preset.outputHeight);
    if (W <= 0 || H <= 0)
        return false;
    if (!grid || grid->width != W || grid->height != H)
        grid = std::make_unique<KvRenderer::StreamImage>(W, H, kPixelRgba8, true, 0);
    LineDrawerStreamImage drawer(grid.get(), true);
    drawer.fillRect(trect{0, 0, W, H}, kProjectionGridBackground);
    if (!transverse(kind))
        return false;
    drawTransverseGraticule(kind, W, H, drawer);
    return true;
}

} // namespace vdr
