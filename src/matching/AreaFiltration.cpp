#include "matching/AreaFiltration.h"

#include <algorithm>
#include <cmath>

#include "image/Random.h"

namespace vdr::KvMatching {

namespace {

// > 0 when c lies left of the line from a to b.
double isLeft(const AreaRecord& a, const AreaRecord& b, const AreaRecord& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

bool samePosition(const AreaRecord& a, const AreaRecord& b)
{
    return a.x == b.x && a.y == b.y;
}

// Area of the closed polygon of `vertices` without the one at `skip`.
double polygonAreaWithout(const std::vector<AreaRecord>& vertices, size_t skip)
{
    double sum = 0.0;
    const size_t n = vertices.size();
    size_t first = n;
    size_t previous = n;
    for (size_t i = 0; i < n; ++i) {
        if (i == skip)
            continue;
        if (first == n)
            first = i;
        if (previous != n)
            sum += vertices[previous].x * vertices[i].y - vertices[previous].y * vertices[i].x;
        previous = i;
    }
    if (previous != n && first != n)
        sum += vertices[previous].x * vertices[first].y - vertices[previous].y * vertices[first].x;
    return std::fabs(0.5 * sum);
}

bool inside(const trect& r, double x, double y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

} // namespace

int32_t convexHull(const AreaRecord* p, int32_t n, AreaRecord* h)
{
    if (n <= 0)
        return 0;
    int32_t top = -1;
    // The leftmost group: points whose x equals the first point's x (single precision).
    const float xminF = static_cast<float>(p[0].x);
    int32_t i = 1;
    for (; i < n; ++i)
        if (p[i].x != static_cast<double>(xminF))
            break;
    const int32_t minmin = 0;
    const int32_t minmax = i - 1;
    if (minmax == n - 1) {
        h[++top] = p[minmin];
        if (p[minmax].y != p[minmin].y)
            h[++top] = p[minmax];
        h[++top] = p[minmin];
        return top + 1;
    }
    const int32_t maxmax = n - 1;
    const float xmaxF = static_cast<float>(p[n - 1].x);
    for (i = n - 2; i >= 0; --i)
        if (p[i].x != static_cast<double>(xmaxF))
            break;
    const int32_t maxmin = i + 1;

    // Lower chain, left to right.
    h[++top] = p[minmin];
    for (i = minmax + 1; i <= maxmin; ++i) {
        if (isLeft(p[minmin], p[maxmin], p[i]) >= 0 && i < maxmin)
            continue;
        while (top > 0 && !(isLeft(h[top - 1], h[top], p[i]) > 0))
            --top;
        h[++top] = p[i];
    }
    // Upper chain, right to left.
    if (maxmax != maxmin)
        h[++top] = p[maxmax];
    const int32_t bottom = top;
    i = maxmin;
    while (--i >= minmax) {
        if (isLeft(p[maxmax], p[minmax], p[i]) >= 0 && i > minmax)
            continue;
        while (top > bottom && !(isLeft(h[top - 1], h[top], p[i]) > 0))
            --top;
        if (samePosition(p[i], h[0]))
            return top + 1;
        h[++top] = p[i];
    }
    if (minmax != minmin)
        h[++top] = p[minmin];
    return top + 1;
}

void AreaFiltration::buildHull(bool mark)
{
    selected.clear();
    candidates.clear();
    std::vector<AreaRecord> records;
    records.reserve(points->size());
    for (const ControlPoint& point : *points) {
        AreaRecord r;
        r.x = point.x1;
        r.y = point.y1;
        r.point = point;
        r.point.areaMark = 0;
        records.push_back(r);
    }
    std::sort(records.begin(), records.end(), [](const AreaRecord& a, const AreaRecord& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    std::vector<AreaRecord> hull(records.size() + 2);
    const int32_t count = convexHull(records.data(), static_cast<int32_t>(records.size()), hull.data());
    // The hull repeats its first vertex at the end, except for the two ends
    // of points on one line.
    int32_t vertices = count;
    if (count > 1 && samePosition(hull[0], hull[static_cast<size_t>(count - 1)]))
        --vertices;
    if (vertices > 0)
        selected.assign(hull.begin(), hull.begin() + vertices);
    for (const AreaRecord& r : records) {
        const bool onHull =
            std::any_of(selected.begin(), selected.end(), [&](const AreaRecord& v) { return samePosition(v, r); });
        if (!onHull)
            candidates.push_back(r);
    }
    if (mark) {
        for (ControlPoint& point : *points) {
            const bool onHull = std::any_of(selected.begin(), selected.end(), [&](const AreaRecord& v) {
                return v.x == point.x1 && v.y == point.y1;
            });
            point.areaMark = onHull ? 1 : 0;
        }
    }
}

int32_t AreaFiltration::filter(int32_t n)
{
    if (rect1 && rect2) {
        std::erase_if(*points, [&](const ControlPoint& p) {
            return !inside(*rect1, p.x1, p.y1) || !inside(*rect2, p.x2, p.y2);
        });
    }
    if (n <= 0 || points->size() <= static_cast<size_t>(n))
        return 1;
    buildHull(false);

    // Keep the hull vertices that preserve the most area.
    while (selected.size() > static_cast<size_t>(n / 4)) {
        double bestArea = 0.0;
        size_t best = selected.size();
        for (size_t i = 0; i < selected.size(); ++i) {
            const double area = polygonAreaWithout(selected, i);
            if (area > bestArea) {
                bestArea = area;
                best = i;
            }
        }
        if (best == selected.size())
            break;
        selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(best));
    }

    // The seed depends only on the points, so filtering a pair twice gives the same result.
    double s = 0.0;
    for (const AreaRecord& c : candidates) {
        double sum = 0.0;
        for (const AreaRecord& v : selected)
            sum += std::hypot(c.x - v.x, c.y - v.y);
        s = std::max(s, sum);
    }
    seed = static_cast<int32_t>(s);
    crtSrand(static_cast<uint32_t>(seed));

    // Sky points (weight below 1) are taken only after 5 c0 draws.
    const size_t c0 = candidates.size();
    for (size_t i = 0; selected.size() < static_cast<size_t>(n) && !candidates.empty(); ++i) {
        const size_t r = static_cast<size_t>(crtRand()) % candidates.size();
        if (i >= 5 * c0 || candidates[r].point.weight >= 1.0) {
            selected.push_back(candidates[r]);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(r));
        }
    }

    points->clear();
    for (const AreaRecord& r : selected)
        points->push_back(r.point);
    selected.clear();
    candidates.clear();
    return 1;
}

} // namespace vdr::KvMatching
