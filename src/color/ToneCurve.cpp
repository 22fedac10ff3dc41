#include "color/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace vdr {

namespace {

// Table index of a scaled position. Points may lie outside [0, 1] (or be
// NaN) in damaged settings; the index is limited to [lo, hi] so that no
// write ever leaves the table.
int64_t boundedIndex(double scaled, int64_t lo, int64_t hi)
{
    if (!(scaled >= double(lo)))
        return lo;
    if (scaled >= double(hi))
        return hi;
    return int64_t(scaled);
}

double clampUnit(double v) { return v > 0.0 ? (v < 1.0 ? v : 1.0) : 0.0; } // NaN gives 0

} // namespace

void drawCurveSegment(int32_t i0, int32_t i1, int32_t i2, int32_t i3, int32_t mode, const CurvePoints& points,
                      float* table, int32_t count)
{
    if (!table || count < 1)
        return;
    const int32_t n = int32_t(points.size());
    if (i0 < 0 || i1 < 0 || i2 < 0 || i3 < 0 || i0 >= n || i1 >= n || i2 >= n || i3 >= n)
        return;
    const CurvePoint& p0 = points[size_t(i0)];
    const CurvePoint& p1 = points[size_t(i1)];
    const CurvePoint& p2 = points[size_t(i2)];
    const CurvePoint& p3 = points[size_t(i3)];
    const double last = double(count - 1);

    if (mode == kCurveModeStraight) {
        if (p1.x == p2.x)
            return;
        // Far outside the table the exact index does not matter; keep it
        // small enough that the step stays meaningful.
        const int64_t limit = int64_t(count) + 1;
        const int64_t f = boundedIndex(double(p1.x) * last + 0.5, -limit, limit);
        const int64_t e = boundedIndex(double(p2.x) * last + 0.5, -limit, limit);
        if (e < f)
            return;
        // A segment narrower than one entry writes its start value.
        const double step = e > f ? double(p2.y - p1.y) / double(e - f) : 0.0;
        const int64_t from = std::max<int64_t>(f, 0);
        const int64_t to = std::min<int64_t>(e, count - 1);
        double v = double(p1.y) + double(from - f) * step;
        for (int64_t k = from; k <= to; ++k) {
            table[k] = float(v);
            v += step;
        }
        return;
    }

    const double x0 = p0.x, x1 = p1.x, x2 = p2.x, x3 = p3.x;
    const double y0 = p0.y, y1 = p1.y, y2 = p2.y, y3 = p3.y;
    int64_t previousIndex = -1;
    double previousValue = -1.0;
    for (int s = 0; s < 4096; ++s) {
        const double t = double(s) / 4096.0;
        const double t2 = t * t;
        const double t3 = t2 * t;
        const double x = clampUnit(
            0.5 * (2.0 * x1 + (x2 - x0) * t + (2.0 * x0 - 5.0 * x1 + 4.0 * x2 - x3) * t2 + (3.0 * x1 - x0 - 3.0 * x2 + x3) * t3));
        const double y = clampUnit(
            0.5 * (2.0 * y1 + (y2 - y0) * t + (2.0 * y0 - 5.0 * y1 + 4.0 * y2 - y3) * t2 + (3.0 * y1 - y0 - 3.0 * y2 + y3) * t3));
        const int64_t k = boundedIndex(last * x + 0.5, 0, count - 1);
        if (k != previousIndex || y != previousValue)
            table[k] = float(y);
        previousIndex = k;
        previousValue = y;
    }
}

void sampleCurve(int32_t mode, const CurvePoints& points, float* table, int32_t count)
{
    if (points.empty() || !table || count < 1)
        return;
    const int32_t n = int32_t(points.size());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t i0 = std::max(i - 1, 0);
        const int32_t i2 = i + 1 < n ? i + 1 : i;
        const int32_t i3 = i + 2 < n ? i + 2 : i2;
        drawCurveSegment(i0, i, i2, i3, mode, points, table, count);
    }
    // The ends scale by count, the segments by count - 1.
    const CurvePoint& first = points.front();
    const CurvePoint& lastPoint = points.back();
    const int64_t c = boundedIndex(double(float(count) * first.x) + 0.5, 0, count);
    for (int64_t k = 0; k < c; ++k)
        table[k] = first.y;
    const int64_t d = boundedIndex(double(float(count) * lastPoint.x) + 0.5, 0, count);
    for (int64_t k = d; k < count; ++k)
        table[k] = lastPoint.y;
}

namespace {

struct SampledTable {
    int32_t mode = 0;
    CurvePoints points;
    std::vector<float> table;
};

bool samePoints(const CurvePoints& a, const CurvePoints& b)
{
    // Bytes, not values: a point that is not a number matches only itself.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(CurvePoint)) == 0);
}

} // namespace

void sampleCurveFromZero(int32_t mode, const CurvePoints& points, float* table, int32_t count)
{
    if (!table || count < 1)
        return;
    constexpr size_t kept = 8;
    static std::mutex lock;
    static std::vector<SampledTable> recent; // the most recent last
    {
        std::lock_guard<std::mutex> guard(lock);
        for (size_t i = recent.size(); i-- > 0;) {
            const SampledTable& r = recent[i];
            if (r.mode == mode && r.table.size() == size_t(count) && samePoints(r.points, points)) {
                std::memcpy(table, r.table.data(), size_t(count) * sizeof(float));
                return;
            }
        }
    }
    std::fill(table, table + count, 0.0f);
    sampleCurve(mode, points, table, count);
    std::lock_guard<std::mutex> guard(lock);
    if (recent.size() == kept)
        recent.erase(recent.begin());
    recent.push_back(SampledTable{mode, points, std::vector<float>(table, table + count)});
}

} // namespace vdr
