#include "view/OverviewLayout.h"

#include <algorithm>
#include <cmath>

#include "image/PanoImage.h"
#include "image/Random.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"

namespace vdr {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The size the camera geometry measures an image's centre with.
const tbaseImageProperties* sizeOf(const InputImage* image)
{
    if (!image)
        return nullptr;
    if (image->image)
        return image->image.get();
    return image->workImage.get();
}

// A coordinate difference of coinciding images: a small positive jitter,
// so that they push apart in some direction.
double jittered(double d)
{
    return std::fabs(d) < 0.0001 ? double(crtRand() % 4 + 1) : d;
}

double atLeast(double d)
{
    return std::fabs(d) < 0.0001 ? 0.0001 : d;
}

} // namespace

void nearestImageNeighbours(std::vector<ImageNeighbours>& table, const std::vector<InputImage*>& images)
{
    const size_t n = images.size();
    table.assign(n, ImageNeighbours{});
    std::vector<Vector4> centres(n, Vector4{0.0, 0.0, 1.0, 0.0});
    for (size_t i = 0; i < n; ++i)
        if (const tbaseImageProperties* size = sizeOf(images[i]))
            centres[i] = images[i]->geometry.panoramaCentre(*size);
    const size_t slotCount = std::min<size_t>(n ? n - 1 : 0, 4);
    for (size_t i = 0; i < n; ++i) {
        ImageNeighbours& record = table[i];
        for (int s = 0; s < 4; ++s) {
            record.angle[s] = kTwoPi;
            record.neighbour[s] = -1;
        }
        const Vector4& a = centres[i];
        const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        for (size_t j = 0; j < n; ++j) {
            if (j == i)
                continue;
            const Vector4& b = centres[j];
            const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
            const double norm = la * lb;
            const double dot = norm > 0.0 ? (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / norm : 1.0;
            const double angle = std::acos(std::clamp(dot, -1.0, 1.0));
            for (size_t s = 0; s < slotCount; ++s)
                if (angle < record.angle[s]) {
                    record.angle[s] = angle;
                    record.neighbour[s] = int32_t(j);
                    break;
                }
        }
    }
}

void forceDirectedLayout(double height, LayoutPoint* p, const ImageNeighbours* table, int32_t n,
                         const LayoutLink* links, int32_t m, double b)
{
    if (n <= 0 || !p)
        return;
    const double c = b * 1.2;
    const double area = height * 1024.0;
    const double k2 = area / double(n + std::max(m, 0));
    const double k = std::sqrt(k2);
    const double reach = std::sqrt(area);
    double t = k;
    crtSrand(uint32_t(n));
    std::vector<LayoutPoint> displacement(static_cast<size_t>(n));
    auto inside = [n](int32_t i) { return i >= 0 && i < n; };
    // Pulls a towards b (and b towards a) by the spring of `factor`.
    auto attract = [&](int32_t from, int32_t to, double factor) {
        const double dx = atLeast(p[to].x - p[from].x);
        const double dy = atLeast(p[to].y - p[from].y);
        const double dist = std::max(std::sqrt(dx * dx + dy * dy), 0.0001);
        if (dist < 2.0 * c)
            return;
        const double s = dist * dist / k * factor / dist;
        displacement[size_t(to)].x -= dx * s;
        displacement[size_t(to)].y -= dy * s;
        displacement[size_t(from)].x += dx * s;
        displacement[size_t(from)].y += dy * s;
    };
    for (int round = 0; round < 200; ++round) {
        for (int32_t i = 0; i < n; ++i) {
            LayoutPoint& d = displacement[size_t(i)];
            d = LayoutPoint{};
            for (int32_t j = 0; j < n; ++j) {
                if (j == i)
                    continue;
                const double dx = jittered(p[i].x - p[j].x);
                const double dy = jittered(p[i].y - p[j].y);
                const double dist = std::max(std::sqrt(dx * dx + dy * dy), 0.0001);
                if (dist > reach)
                    continue;
                // Close range: k2 / ln(dist / 2), kept from dividing by 0 at
                // dist = 2 and from turning into attraction below it; only
                // the direction of a large push matters, as each move is
                // limited by the temperature.
                const double magnitude =
                    dist >= 2.0 * c ? k2 / dist : k2 / std::max(std::log(dist / 2.0), 1.0 / 1024.0);
                d.x += dx / dist * magnitude;
                d.y += dy / dist * magnitude;
            }
        }
        for (int32_t l = 0; l < m; ++l)
            if (inside(links[l].first) && inside(links[l].second))
                attract(links[l].first, links[l].second, 0.4);
        if (table)
            for (int32_t i = 0; i < n; ++i)
                for (int s = 0; s < 4; ++s) {
                    const int32_t j = table[i].neighbour[s];
                    if (j < 0)
                        break;
                    if (!inside(j))
                        continue;
                    // dx runs from j to i here: i is pulled towards j.
                    attract(j, i, 0.1);
                }
        for (int32_t i = 0; i < n; ++i) {
            const LayoutPoint& d = displacement[size_t(i)];
            const double length = std::max(std::sqrt(d.x * d.x + d.y * d.y), 0.0001);
            const double move = std::min(length, t);
            p[i].x += d.x / length * move;
            p[i].y += d.y / length * move;
        }
        t *= 0.985;
    }
}

} // namespace vdr
