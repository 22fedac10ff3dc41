#include "render/OutlineClipper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "registration/ImageDistortion.h"

namespace vdr {

namespace {

using std::numbers::pi;
constexpr double twoPi = 2.0 * pi;

// Truncation toward zero that stays defined for coordinates far outside any
// raster (points near the horizon of a projection map to huge values).
int32_t truncToInt(double v)
{
    if (!(v == v))
        return 0;
    constexpr double limit = 1073741824.0; // 2^30
    return int32_t(std::clamp(v, -limit, limit));
}

bool missesBounds(const trect& b, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
{
    return b.right < minX || maxX < b.left || b.bottom < minY || maxY < b.top;
}

struct Vertex {
    double dir[3] = {0, 0, 0};
    double px = 0, py = 0;
    bool valid = false;
};

using Triangle = std::array<Vertex, 3>;

struct YawPitchBox {
    double minYaw = twoPi, maxYaw = 0.0, minPitch = pi / 2.0, maxPitch = -pi / 2.0;
    void extend(double yaw, double pitch)
    {
        minYaw = std::min(minYaw, yaw);
        maxYaw = std::max(maxYaw, yaw);
        minPitch = std::min(minPitch, pitch);
        maxPitch = std::max(maxPitch, pitch);
    }
    bool empty() const { return !(minYaw < maxYaw && minPitch < maxPitch); }
};

void yawPitchOf(double x, double y, double z, double& yaw, double& pitch)
{
    if (x == 0.0 && z == 0.0) {
        yaw = pi / 2.0;
        pitch = y > 0.0 ? pi / 2.0 : -pi / 2.0;
        return;
    }
    double h;
    if (x == 0.0) {
        h = z > 0.0 ? pi / 2.0 : 3.0 * pi / 2.0;
    } else {
        h = std::atan2(z, x);
        if (h < 0.0)
            h += twoPi;
    }
    yaw = pi / 2.0 - h;
    if (h > pi / 2.0)
        yaw += twoPi;
    pitch = std::atan2(y, std::sqrt(x * x + z * z));
}

// Three values straddle a line when some are at or beyond it and some before it.
bool straddles(double a, double b, double c, double line)
{
    const int beyond = (a >= line) + (b >= line) + (c >= line);
    return beyond > 0 && beyond < 3;
}

} // namespace

OutlineClipper::OutlineClipper(const tProjectionParams& imageBlock, const tProjectionParams& panoramaBlock,
                               int32_t passThroughIn)
    : passThrough(passThroughIn)
{
    KvRenderer::Mapper m;
    m.forwardSource = imageBlock;
    m.forwardTarget = panoramaBlock;
    KvRenderer::Mapper::setupProjection(m.forwardSource, true);
    KvRenderer::Mapper::setupProjection(m.forwardTarget, false);
    mapper = m;
    if (panoramaBlock.kind == projectionRectilinear) {
        const double hf = std::atan(0.5 * panoramaBlock.width / panoramaBlock.focal);
        const double vf = std::atan(std::tan(hf) * panoramaBlock.height / panoramaBlock.width);
        clipPlanes.push_back({0.0, 0.0, 1.0, -panoramaBlock.param1});
        clipPlanes.push_back({std::cos(hf), 0.0, std::sin(hf), 0.0});
        clipPlanes.push_back({-std::cos(hf), 0.0, std::sin(hf), 0.0});
        clipPlanes.push_back({0.0, std::cos(vf), std::sin(vf), 0.0});
        clipPlanes.push_back({0.0, -std::cos(vf), std::sin(vf), 0.0});
    }
}

bool OutlineClipper::coveredRects(std::vector<OutlinePoint>& outline, const trect& bounds, std::vector<trect>& out)
{
    if (passThrough) {
        out.push_back(bounds);
        return true;
    }
    const int32_t kind = mapper.forwardTarget.kind;
    if (kind == projectionRectilinear)
        return triangleRects(outline, bounds, out);
    if (kind == projectionNone || kind == projectionPlanar)
        return planeRects(outline, bounds, out);
    return angularRects(outline, bounds, out);
}

bool OutlineClipper::planeRects(std::vector<OutlinePoint>& outline, const trect& bounds, std::vector<trect>& out)
{
    int32_t minX = bounds.right + 1, minY = bounds.bottom + 1, maxX = bounds.left - 1, maxY = bounds.top - 1;
    for (OutlinePoint& o : outline) {
        MappedPoint p{o[0], o[1], o[2]};
        mapper.mapForward(p);
        o = {p.x, p.y, p.radius};
        const int32_t x = truncToInt(p.x), y = truncToInt(p.y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    if (missesBounds(bounds, minX, minY, maxX, maxY))
        return false;
    out.push_back({std::max(minX, bounds.left), std::max(minY, bounds.top), std::min(bounds.right, maxX),
                   std::min(bounds.bottom, maxY)});
    return true;
}

bool OutlineClipper::angularRects(std::vector<OutlinePoint>& outline, const trect& bounds, std::vector<trect>& out)
{
    if (outline.empty())
        return false;
    const int32_t kind = mapper.forwardTarget.kind;
    mapper.forwardTarget.kind = projectionNone;
    for (OutlinePoint& o : outline) {
        MappedPoint p{o[0], o[1], o[2]};
        mapper.mapForward(p);
        double yaw, pitch;
        yawPitchOf(p.x, p.y, p.radius, yaw, pitch);
        o = {yaw, pitch, p.radius};
    }
    mapper.forwardTarget.kind = kind;

    YawPitchBox boxes[2];
    int current = 0;
    int highToLow = 0, lowToHigh = 0;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const OutlinePoint& p = outline[i];
        const OutlinePoint& q = outline[(i + 1) % n];
        boxes[current].extend(p[0], p[1]);
        if (std::fabs(q[0] - p[0]) <= pi)
            continue;
        const bool downward = p[0] > q[0]; // across the seam from high yaw to low
        const double toSeam = downward ? twoPi - p[0] : p[0];
        const double across = downward ? toSeam + q[0] : toSeam + (twoPi - q[0]);
        const double seamPitch = across <= 1e-5 ? p[1] : p[1] + (q[1] - p[1]) * (toSeam / across);
        boxes[current].extend(downward ? twoPi : 0.0, seamPitch);
        boxes[1 - current].extend(downward ? 0.0 : twoPi, seamPitch);
        current = 1 - current;
        (downward ? highToLow : lowToHigh)++;
    }

    int boxCount = 2;
    if ((highToLow + lowToHigh) % 2 == 1) {
        // The outline encloses a pole: one box from that pole to the outline.
        YawPitchBox single;
        single.minYaw = std::min(boxes[0].minYaw, boxes[1].minYaw);
        single.maxYaw = std::max(boxes[0].maxYaw, boxes[1].maxYaw);
        if (lowToHigh < highToLow) {
            single.minPitch = std::min(boxes[0].minPitch, boxes[1].minPitch);
            single.maxPitch = pi / 2.0;
        } else {
            single.minPitch = -pi / 2.0;
            single.maxPitch = std::max(boxes[0].maxPitch, boxes[1].maxPitch);
        }
        boxes[0] = single;
        boxCount = 1;
    }

    // Directions into the panorama raster.
    KvRenderer::Mapper direct;
    direct.forwardTarget = mapper.forwardTarget;
    bool any = false;
    for (int b = 0; b < boxCount; ++b) {
        const YawPitchBox& box = boxes[b];
        if (box.empty())
            continue;
        int32_t minX = bounds.right + 1, minY = bounds.bottom + 1, maxX = -1, maxY = -1;
        const double corners[4][2] = {{box.minYaw, box.minPitch},
                                      {box.maxYaw, box.minPitch},
                                      {box.maxYaw, box.maxPitch},
                                      {box.minYaw, box.maxPitch}};
        for (const auto& c : corners) {
            MappedPoint p{std::sin(c[0]) * std::cos(c[1]), std::sin(c[1]), std::cos(c[0]) * std::cos(c[1])};
            direct.mapForward(p);
            const int32_t x = truncToInt(p.x), y = truncToInt(p.y);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
        if (missesBounds(bounds, minX, minY, maxX, maxY))
            continue;
        out.push_back({std::max(minX - 1, bounds.left), std::max(minY - 1, bounds.top),
                       std::min(bounds.right, maxX + 1), std::min(bounds.bottom, maxY + 1)});
        any = true;
    }
    return any;
}

bool OutlineClipper::triangleRects(std::vector<OutlinePoint>& outline, const trect& bounds,
                                   std::vector<trect>& out)
{
    tProjectionParams& image = mapper.forwardSource;
    int32_t bMinX = 1 << 30, bMinY = 1 << 30, bMaxX = -(1 << 30), bMaxY = -(1 << 30);
    for (const OutlinePoint& o : outline) {
        double x = o[0], y = o[1];
        if (image.distortion)
            image.distortion->applyForward(x, y, image.focal, image.width, image.height);
        bMinX = std::min(bMinX, truncToInt(x));
        bMinY = std::min(bMinY, truncToInt(y));
        bMaxX = std::max(bMaxX, truncToInt(x));
        bMaxY = std::max(bMaxY, truncToInt(y));
    }
    if (outline.empty())
        return false;

    // The 3 x 3 grid of the box: directions, then panorama points.
    Vertex grid[3][3];
    const KvRegistration::ImageDistortion* distortion = image.distortion;
    const int32_t kind = mapper.forwardTarget.kind;
    image.distortion = nullptr;
    const double xs[3] = {double(bMinX), (bMinX + bMaxX) / 2.0, double(bMaxX)};
    const double ys[3] = {double(bMinY), (bMinY + bMaxY) / 2.0, double(bMaxY)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Vertex& v = grid[j][i];
            mapper.forwardTarget.kind = projectionNone;
            MappedPoint d{xs[i], ys[j], 0.0};
            mapper.mapForward(d);
            v.dir[0] = d.x;
            v.dir[1] = d.y;
            v.dir[2] = d.radius;
            mapper.forwardTarget.kind = kind;
            MappedPoint p{xs[i], ys[j], 0.0};
            v.valid = mapper.mapForward(p);
            v.px = p.x;
            v.py = p.y;
        }
    image.distortion = distortion;
    mapper.forwardTarget.kind = kind;

    std::vector<Triangle> triangles;
    const bool fisheye = distortion && (distortion->lensKind == 3 || distortion->lensKind == 4);
    if (image.kind == projectionRectilinear && !fisheye) {
        triangles.push_back({grid[0][0], grid[0][2], grid[2][2]});
        triangles.push_back({grid[0][0], grid[2][2], grid[2][0]});
    } else {
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                triangles.push_back({grid[j][i], grid[j][i + 1], grid[j + 1][i + 1]});
                triangles.push_back({grid[j][i], grid[j + 1][i + 1], grid[j + 1][i]});
            }
    }

    KvRenderer::Mapper direct;
    direct.forwardTarget = mapper.forwardTarget;
    auto project = [&direct](Vertex& v) {
        MappedPoint p{v.dir[0], v.dir[1], v.dir[2]};
        v.valid = direct.mapForward(p);
        v.px = p.x;
        v.py = p.y;
    };
    auto inside = [&bounds](const Vertex& v) {
        return v.px >= bounds.left && v.px < bounds.right && v.py >= bounds.top && v.py < bounds.bottom;
    };

    std::vector<Triangle> survivors;
    for (const Triangle& t : triangles) {
        if (!t[0].valid && !t[1].valid && !t[2].valid)
            continue;
        int validInside = 0;
        for (const Vertex& v : t)
            validInside += v.valid && inside(v);
        if (validInside == 3) {
            survivors.push_back(t);
            continue;
        }
        std::vector<Vertex> poly(t.begin(), t.end());
        bool cut = false;
        for (const Plane& pl : clipPlanes) {
            auto dist = [&pl](const Vertex& v) {
                return pl[0] * v.dir[0] + pl[1] * v.dir[1] + pl[2] * v.dir[2] + pl[3];
            };
            bool above = false, below = false;
            for (const Vertex& v : poly) {
                const double d = dist(v);
                above |= d > 0.001;
                below |= d < -0.001;
            }
            if (!(above && below))
                continue;
            cut = true;
            std::vector<Vertex> next;
            for (size_t k = 0; k < poly.size(); ++k) {
                const Vertex& c = poly[k];
                const Vertex& nx = poly[(k + 1) % poly.size()];
                const double dc = dist(c), dn = dist(nx);
                auto crossing = [&]() {
                    const double t = std::fabs(dc - dn) <= 1e-4 ? 0.0 : dc / (dc - dn);
                    Vertex v;
                    for (int a = 0; a < 3; ++a)
                        v.dir[a] = c.dir[a] + t * (nx.dir[a] - c.dir[a]);
                    return v;
                };
                if (dc > 0.0 && dn > 0.0) {
                    next.push_back(nx);
                } else if (dc > 0.0 && dn < 0.0) {
                    next.push_back(crossing());
                } else if (dc < 0.0 && dn < 0.0) {
                } else {
                    next.push_back(crossing());
                    next.push_back(nx);
                }
            }
            poly.swap(next);
        }
        std::vector<Triangle> fanTriangles;
        if (cut) {
            for (size_t m = 1; m + 1 < poly.size(); ++m) {
                const Vertex& a = poly[0];
                const Vertex& b = poly[m];
                const Vertex& c = poly[m + 1];
                const double u[3] = {b.dir[0] - a.dir[0], b.dir[1] - a.dir[1], b.dir[2] - a.dir[2]};
                const double w[3] = {c.dir[0] - a.dir[0], c.dir[1] - a.dir[1], c.dir[2] - a.dir[2]};
                const double cx = u[1] * w[2] - u[2] * w[1], cy = u[2] * w[0] - u[0] * w[2],
                             cz = u[0] * w[1] - u[1] * w[0];
                if (std::sqrt(cx * cx + cy * cy + cz * cz) <= 1e-7)
                    continue;
                Triangle tri{a, b, c};
                for (Vertex& v : tri)
                    project(v);
                fanTriangles.push_back(tri);
            }
        } else {
            fanTriangles.push_back(t);
        }
        bool flag = false;
        for (const Triangle& tri : fanTriangles) {
            bool keep = false;
            if (inside(tri[0]) || inside(tri[1]) || inside(tri[2])) {
                keep = true;
                flag = true;
            } else if (flag) {
                keep = true;
            } else {
                const double x0 = tri[0].px, x1 = tri[1].px, x2 = tri[2].px;
                const double y0 = tri[0].py, y1 = tri[1].py, y2 = tri[2].py;
                const bool vertical = straddles(x0, x1, x2, bounds.left) || straddles(x0, x1, x2, bounds.right);
                const bool horizontal = straddles(y0, y1, y2, bounds.top) || straddles(y0, y1, y2, bounds.bottom);
                auto within = [](double a, double b, double c, double lo, double hi) {
                    return a >= lo && a < hi && b >= lo && b < hi && c >= lo && c < hi;
                };
                keep = (vertical && horizontal) ||
                       (within(x0, x1, x2, bounds.left, bounds.right) && straddles(y0, y1, y2, bounds.top) &&
                        straddles(y0, y1, y2, bounds.bottom)) ||
                       (within(y0, y1, y2, bounds.top, bounds.bottom) && straddles(x0, x1, x2, bounds.left) &&
                        straddles(x0, x1, x2, bounds.right));
            }
            if (keep)
                survivors.push_back(tri);
        }
    }
    if (survivors.empty())
        return false;
    int32_t minX = bounds.right, minY = bounds.bottom, maxX = bounds.left, maxY = bounds.top;
    for (const Triangle& t : survivors)
        for (const Vertex& v : t) {
            minX = std::min(minX, truncToInt(v.px));
            minY = std::min(minY, truncToInt(v.py));
            maxX = std::max(maxX, truncToInt(v.px));
            maxY = std::max(maxY, truncToInt(v.py));
        }
    if (missesBounds(bounds, minX, minY, maxX, maxY))
        return false;
    out.push_back({std::max(minX - 1, bounds.left), std::max(minY - 1, bounds.top), std::min(bounds.right, maxX + 1),
                   std::min(bounds.bottom, maxY + 1)});
    return true;
}

double panoramaHorizontalFov(const PanoramaProjection& projection)
{
    if (projection.kind == projectionRectilinear)
        return projection.extent[3];
    return projection.extent[1] - projection.extent[0];
}

} // namespace vdr
