#include "render/seams/SeamRegions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <queue>
#include <set>
#include <tuple>

#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "render/blend/LevelAccess.h"
#include "render/seams/DetailDifferenceRow.h"
#include "render/seams/PNBAstar.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {
namespace {

using vdr::tpoint;

bool sameRegionPoint(const tpoint& a, const tpoint& b) { return a.x == b.x && a.y == b.y; }

bool isOverlapMask(uint8_t v) { return (v & 0xC0) == 0xC0; }

void keepAlive(const SeamRegions::ProgressFn& progress)
{
    if (progress)
        progress(-1.0);
}

// Byte access to a grey stream image by pixel, keeping the last few rows
// locked: the tracing walks an outline a row or so at a time.
class ByteGrid {
public:
    ByteGrid(StreamImage* grid, bool readOnly) : image(grid), readOnlyRows(readOnly) {}

    bool inside(int32_t x, int32_t y) const
    {
        return x >= 0 && y >= 0 && x < image->getWidth() && y < image->getHeight();
    }
    uint8_t* row(int32_t y)
    {
        for (Slot& s : slots)
            if (s.y == y)
                return s.row.get();
        Slot& s = slots[next];
        next = (next + 1) % slots.size();
        s.row.lock(image, y, readOnlyRows);
        s.y = y;
        return s.row.get();
    }
    uint8_t& at(int32_t x, int32_t y) { return row(y)[x]; }

private:
    struct Slot {
        int32_t y = -1;
        LockedRow row;
    };
    StreamImage* image;
    bool readOnlyRows;
    std::array<Slot, 4> slots;
    size_t next = 0;
};

// ---- Polygon scan ----------------------------------------------------------

struct Edge {
    int32_t top = 0;
    int32_t bottom = 0;
    float x = 0.0f;
    float slope = 0.0f;
};

// The edges between consecutive from points of the contour, closed from the
// last back to the first; horizontal pairs make none. Sorted by top row.
std::vector<Edge> edgeTable(const Contour& contour)
{
    std::vector<Edge> edges;
    const size_t n = contour.size();
    for (size_t i = 0; i < n; ++i) {
        const tpoint& a = contour[i].from;
        const tpoint& b = contour[(i + 1) % n].from;
        if (a.y == b.y)
            continue;
        const tpoint& top = a.y < b.y ? a : b;
        const tpoint& bottom = a.y < b.y ? b : a;
        Edge e;
        e.top = top.y;
        e.bottom = bottom.y;
        e.x = float(top.x);
        e.slope = float((bottom.x - top.x) / (bottom.y - top.y));
        edges.push_back(e);
    }
    std::stable_sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
    return edges;
}

// Runs the crossing rule of the fill row by row: rowFn(row, active edges
// sorted by x) before spans(row, x0, x1) is called for every run [x0, x1)
// of pixels on or inside the outline. An edge's pixel always counts; between
// edges a pixel counts while either parity is odd (A for edges that started
// in an earlier row, B for those that start in this one, so a vertex where
// one edge ends and the next begins is crossed once on each). rowFn returns
// false to stop the scan.
template <class RowFn, class SpanFn>
void scanPolygon(std::vector<Edge> edges, int32_t width, int32_t height, RowFn&& rowFn, SpanFn&& spans)
{
    if (edges.empty())
        return;
    size_t next = 0;
    int32_t row = edges[0].top;
    std::vector<Edge> active;
    while (next < edges.size() && edges[next].top == row)
        active.push_back(edges[next++]);
    while (!active.empty() && row < height) {
        std::stable_sort(active.begin(), active.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
        if (row >= 0) {
            if (!rowFn(row, active))
                return;
            bool a = false, b = false;
            int32_t x = 0;
            size_t e = 0;
            while (e < active.size()) {
                const auto ex = int32_t(active[e].x);
                if (ex < 0) {
                    ++e;
                    continue;
                }
                if (ex >= width)
                    break;
                if ((a || b) && ex > x)
                    spans(row, x, ex);
                while (e < active.size() && int32_t(active[e].x) == ex) {
                    if (active[e].top < row)
                        a = !a;
                    else
                        b = !b;
                    ++e;
                }
                spans(row, ex, ex + 1);
                x = ex + 1;
            }
            if ((a || b) && x < width)
                spans(row, x, width);
        }
        std::vector<Edge> kept;
        kept.reserve(active.size());
        for (Edge& e : active)
            if (e.bottom != row) {
                e.x += e.slope;
                kept.push_back(e);
            }
        active.swap(kept);
        ++row;
        while (next < edges.size() && edges[next].top == row)
            active.push_back(edges[next++]);
    }
}

// A closed polygon through the given vertices as contour steps.
Contour polygonOf(const std::vector<tpoint>& vertices)
{
    Contour polygon;
    polygon.reserve(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        polygon.push_back({false, vertices[i], false, vertices[(i + 1) % vertices.size()]});
    return polygon;
}

uint8_t byteAt(StreamImage* image, int32_t x, int32_t y)
{
    LockedRow row(image, y, true);
    return row.get() != nullptr && x >= 0 && x < image->getWidth() ? row.get()[x] : 0;
}

} // namespace

// ---- Segments ----------------------------------------------------------------

Contour SeamSegment::makeSteps() const
{
    Contour steps;
    if (path.empty())
        return steps;
    const Contour& c = *contour;
    if (!isLoop())
        steps.push_back({c[size_t(first)].fromInOverlap, c[size_t(first)].from, true, path.front()});
    for (size_t k = 0; k + 1 < path.size(); ++k)
        steps.push_back({true, path[k], true, path[k + 1]});
    if (!isLoop())
        steps.push_back({true, path.back(), c[size_t(last)].toInOverlap, c[size_t(last)].to});
    return steps;
}

// ---- Region step ---------------------------------------------------------------

SeamRegions::SeamRegions(StreamImage* maskImage, bool wrapColumns, ProgressFn progressFn)
    : wrap(wrapColumns), mask(maskImage), progress(std::move(progressFn))
{
    const int32_t w = mask->getWidth();
    const int32_t h = mask->getHeight();
    grey = std::make_unique<StreamImage>(w, h, vdr::kPixelGray8, true, 0);
    vdr::mainPool.loop(
        0, h,
        [&](int y) {
            LockedRow from(mask, y, true);
            LockedRow to(grey.get(), y, false);
            std::memcpy(to.get(), from.get(), size_t(w));
        },
        vdr::LoopChunked, nullptr, 0, 0, 0);
}

SeamRegions::~SeamRegions() = default;

uint8_t SeamRegions::remapCost(uint8_t g)
{
    if (g == 255)
        return g;
    return uint8_t(int(std::pow(double(g) / 254.0, 0.7) * 254.0));
}

std::unique_ptr<StreamImage> SeamRegions::createCostImage(StreamImage* coverage, StreamImage* firstWeight,
                                                          StreamImage* secondWeight, StreamImage* firstCoarse,
                                                          StreamImage* secondCoarse, bool wrap,
                                                          const ProgressFn& progress)
{
    const int32_t w = coverage->getWidth();
    const int32_t h = coverage->getHeight();
    auto cost = std::make_unique<StreamImage>(w, h, vdr::kPixelGray8, true, 0);
    // Without weight images there is no detail to compare: a uniform cost
    // over the overlap, so the routes only shorten.
    const bool uniform = firstWeight == nullptr || secondWeight == nullptr;
    StreamImage* typeSource = firstCoarse != nullptr ? firstCoarse : firstWeight;
    const int32_t coarseHeight = firstCoarse != nullptr ? firstCoarse->getHeight() : 0;
    for (int32_t y = 0; y < h; ++y) {
        if (y % 30 == 0 && progress)
            progress(-1.0);
        LockedRow mask(coverage, y, true);
        LockedRow out(cost.get(), y, false);
        if (uniform) {
            for (int32_t x = 0; x < w; ++x)
                out.get()[x] = isOverlapMask(mask.get()[x]) ? 0 : 255;
            continue;
        }
        LockedRow a(firstWeight, y, true);
        LockedRow b(secondWeight, y, true);
        const double position = double(y) * coarseHeight / h;
        const auto l = int32_t(position);
        LockedRow aTop(firstCoarse, l, true);
        LockedRow aBottom(firstCoarse, l + 1, true);
        LockedRow bTop(secondCoarse, l, true);
        LockedRow bBottom(secondCoarse, l + 1, true);
        DetailDifferenceRowInputs in;
        in.mask = mask.get();
        in.first = a.get();
        in.second = b.get();
        in.firstCoarseTop = aTop.get();
        in.firstCoarseBottom = aBottom.get();
        in.secondCoarseTop = bTop.get();
        in.secondCoarseBottom = bBottom.get();
        in.width = w;
        in.coarseWidth = firstCoarse != nullptr ? firstCoarse->getWidth() : 0;
        in.xscale = double(in.coarseWidth) / w;
        in.fy = float(position - l);
        in.pixelType = typeSource->getPixelType();
        in.wrap = wrap;
        detailDifferenceRow(in, out.get());
        for (int32_t x = 0; x < w; ++x)
            out.get()[x] = remapCost(out.get()[x]);
    }
    return cost;
}

void SeamRegions::traceContours(StreamImage* padded, const vdr::trect& shifted)
{
    contours.clear();
    ByteGrid grid(padded, false);
    ByteGrid coverageGrid(grey.get(), true);
    const int32_t w = mask->getWidth();
    const int32_t h = mask->getHeight();
    // An outline is never longer than a few times the pixels it could pass.
    const int64_t limit = int64_t(padded->getWidth()) * padded->getHeight() * 4 + 8;
    auto qualifies = [&](int32_t x, int32_t y) {
        if (!grid.inside(x, y))
            return false;
        const uint8_t v = grid.at(x, y);
        return v == 255 || v == 128;
    };
    auto inside = [&](const tpoint& p) {
        return p.x > 0 && p.x < w - 1 && p.y > 0 && p.y < h - 1 && isOverlapMask(coverageGrid.at(p.x, p.y));
    };
    for (int32_t y = shifted.top; y < shifted.bottom; ++y) {
        if (y % 30 == 0)
            keepAlive(progress);
        // The scan reads the row straight from its block, which its own lock
        // keeps in place; the marks a trace writes through the grid land in
        // the same bytes, so the scan sees them as the grid would.
        LockedRow scanned(padded, y, true);
        const uint8_t* const scan = scanned.get();
        uint8_t previous = 0;
        for (int32_t x = shifted.left; x < shifted.right; ++x) {
            const uint8_t value = scan[x];
            if (value == 255 && previous == 0) {
                // Right turn first: the outline runs down the share's left
                // side, with the outside on the right hand.
                auto contour = std::make_unique<Contour>();
                const tpoint start{x, y};
                tpoint p = start;
                int back = 4;
                for (int64_t n = 0; n < limit; ++n) {
                    tpoint q = p;
                    for (int turn = 2; turn <= 8; turn += 2) {
                        const int d = (back + turn) % 8;
                        const tpoint c{p.x + PNBAstar::kStepX[d], p.y + PNBAstar::kStepY[d]};
                        if (qualifies(c.x, c.y)) {
                            q = c;
                            back = (d + 4) % 8;
                            break;
                        }
                    }
                    contour->push_back({false, p, false, q});
                    p = q;
                    if (sameRegionPoint(p, start))
                        break;
                }
                for (ContourStep& step : *contour) {
                    grid.at(step.from.x, step.from.y) = 128;
                    step.from.x -= 1;
                    step.from.y -= 1;
                    step.to.x -= 1;
                    step.to.y -= 1;
                    step.fromInOverlap = inside(step.from);
                    step.toInOverlap = inside(step.to);
                }
                contours.push_back(std::move(contour));
            }
            previous = value;
        }
    }
    splitSegments();
}

void SeamRegions::splitSegments()
{
    segments.clear();
    for (const auto& owned : contours) {
        Contour& contour = *owned;
        const auto n = int32_t(contour.size());
        int32_t entry = -1, firstExit = -1;
        bool added = false;
        for (int32_t j = 0; j < n; ++j) {
            const ContourStep& step = contour[size_t(j)];
            if (!step.fromInOverlap && step.toInOverlap) {
                entry = j;
            } else if (step.fromInOverlap && !step.toInOverlap) {
                if (entry != -1) {
                    segments.push_back({&contour, entry, j, {}});
                    added = true;
                    entry = -1;
                } else {
                    firstExit = j;
                }
            }
        }
        if (entry != -1 && firstExit != -1) {
            segments.push_back({&contour, entry, firstExit, {}});
            added = true;
        }
        if (!added && n > 0 && contour[0].fromInOverlap)
            segments.push_back({&contour, 0, 0, {}});
    }
}

void SeamRegions::spliceSegments()
{
    auto laterLast = [](const SeamSegment* a, const SeamSegment* b) { return a->last > b->last; };
    for (const auto& owned : contours) {
        Contour& contour = *owned;
        std::priority_queue<const SeamSegment*, std::vector<const SeamSegment*>, decltype(laterLast)> heap(
            laterLast);
        const SeamSegment* loop = nullptr;
        for (const SeamSegment& s : segments)
            if (s.contour == &contour && !s.path.empty()) {
                if (s.isLoop())
                    loop = &s;
                else
                    heap.push(&s);
            }
        if (loop != nullptr) {
            contour = loop->makeSteps();
            continue;
        }
        if (heap.empty())
            continue;
        const auto n = int32_t(contour.size());
        Contour rebuilt;
        rebuilt.reserve(contour.size());
        auto emit = [&](const SeamSegment& s) {
            const Contour steps = s.makeSteps();
            rebuilt.insert(rebuilt.end(), steps.begin(), steps.end());
        };
        int32_t j = 0, stop = n;
        const SeamSegment* current = heap.top();
        heap.pop();
        // A segment over the contour's end comes first: it starts the new
        // contour and cuts the old one off at its first step.
        if (current->last < current->first) {
            emit(*current);
            j = current->last + 1;
            stop = current->first;
            current = heap.empty() ? nullptr : heap.top();
            if (!heap.empty())
                heap.pop();
        }
        while (j < stop) {
            if (current != nullptr && j == current->first) {
                emit(*current);
                j = current->last + 1;
                current = heap.empty() ? nullptr : heap.top();
                if (!heap.empty())
                    heap.pop();
                continue;
            }
            rebuilt.push_back(contour[size_t(j)]);
            ++j;
        }
        contour.swap(rebuilt);
    }
}

void SeamRegions::optimize(const vdr::trect& overlap, StreamImage* firstWeight, StreamImage* secondWeight,
                           StreamImage* firstCoarse, StreamImage* secondCoarse, StreamImage* cost,
                           int32_t imageIndex, bool forceDistance, StreamImage* firstDistance,
                           StreamImage* secondDistance)
{
    const int32_t w = mask->getWidth();
    const int32_t h = mask->getHeight();
    {
        // A border of 0 pixels lets the tracing look past the mask's edges.
        auto padded = std::make_unique<StreamImage>(w + 2, h + 2, vdr::kPixelGray8, true, 0);
        vdr::mainPool.loop(
            0, h + 2,
            [&](int y) {
                LockedRow to(padded.get(), y, false);
                std::memset(to.get(), 0, size_t(w) + 2);
                if (y >= 1 && y <= h) {
                    LockedRow from(mask, y - 1, true);
                    std::memcpy(to.get() + 1, from.get(), size_t(w));
                }
            },
            vdr::LoopChunked, nullptr, 0, 0, 0);
        traceContours(padded.get(),
                      {overlap.left + 1, overlap.top + 1, overlap.right + 1, overlap.bottom + 1});
    }

    std::unique_ptr<StreamImage> ownCost;
    if (cost == nullptr) {
        ownCost = createCostImage(grey.get(), firstWeight, secondWeight, firstCoarse, secondCoarse, wrap, progress);
        cost = ownCost.get();
    }
    grey.reset();

    // Segments are stored contour by contour.
    std::vector<std::vector<SeamSegment>> groups;
    for (SeamSegment& s : segments) {
        if (groups.empty() || groups.back().front().contour != s.contour)
            groups.emplace_back();
        groups.back().push_back(std::move(s));
    }

    {
        auto work = std::make_unique<StreamImage>(cost->getWidth(), cost->getHeight(), vdr::kPixelGray8, true, 0);
        std::vector<std::unique_ptr<SeamSegmentCutter>> cutters;
        std::vector<SeamSegmentCutter*> list;
        for (std::vector<SeamSegment>& group : groups) {
            cutters.push_back(std::make_unique<SeamSegmentCutter>(std::move(group), cost, work.get(), firstDistance,
                                                                  secondDistance, progress, forceDistance));
            list.push_back(cutters.back().get());
        }
        // The routes first, many at a time; the cuts then run in their order
        // and take them, so the outlines come out as if each cut had
        // searched its own.
        RouteTable routes;
        SeamSegmentCutter::searchAhead(list, !forceDistance, overlap, routes, releases);
        for (size_t g = 0; g < groups.size(); ++g) {
            cutters[g]->routes = &routes;
            cutters[g]->cutAll(!forceDistance, overlap, imageIndex);
            groups[g] = std::move(cutters[g]->segments);
        }
    }
    segments.clear();
    for (std::vector<SeamSegment>& group : groups)
        for (SeamSegment& s : group)
            segments.push_back(std::move(s));
    ownCost.reset();

    spliceSegments();
    ContourFiller(mask, contours, progress).fill();
}

// ---- Cutting -----------------------------------------------------------------------

SeamSegmentCutter::SeamSegmentCutter(std::vector<SeamSegment> groupSegments, StreamImage* costImage,
                                     StreamImage* workImage, StreamImage* first, StreamImage* second,
                                     ProgressFn progressFn, bool penalty)
    : segments(std::move(groupSegments)), cost(costImage), work(workImage), firstDistance(first),
      secondDistance(second), progress(std::move(progressFn)), borderPenalty(penalty)
{
}

void SeamSegmentCutter::cutAll(bool refineCuts, const vdr::trect& overlap, int32_t imageIndex)
{
    for (int32_t i = 0; i < int32_t(segments.size()); ++i) {
        keepAlive(progress);
        SeamSegment copy = segments[size_t(i)];
        cut(copy, overlap);
        depthReached = false;
        if (refineCuts && !copy.path.empty()) {
            const int32_t from = i;
            i += refine(std::move(copy), overlap, i, imageIndex, 2);
            // A part that still needed splitting at the depth limit: keep
            // only the first part's route, the rest keeps its old outline.
            if (depthReached && i != from) {
                for (int32_t j = i; j > from; --j)
                    segments.erase(segments.begin() + j);
                i = from;
            }
        } else {
            segments[size_t(i)] = std::move(copy);
        }
    }
}

int32_t SeamSegmentCutter::refine(SeamSegment segment, const vdr::trect& overlap, int32_t i, int32_t imageIndex,
                                  int32_t depth)
{
    if (depth == 0) {
        depthReached = true;
        segments[size_t(i)] = std::move(segment);
        return 0;
    }
    if (!needsRefinement(segment)) {
        segments[size_t(i)] = std::move(segment);
        return 0;
    }
    SeamSegment s, r, q, t;
    if (!split(segment, s, r, q, t)) {
        segment.path.clear();
        segments[size_t(i)] = std::move(segment);
        return 0;
    }
    const int32_t from = i;
    --depth;
    cut(s, overlap);
    const bool deeper = !s.path.empty() && needsRefinement(s);
    segments[size_t(i)] = s;
    if (deeper)
        i += refine(std::move(s), overlap, i, imageIndex, depth);
    for (SeamSegment* part : {&r, &q, &t}) {
        cut(*part, overlap);
        segments.insert(segments.begin() + i + 1, *part);
        ++i;
        if (!part->path.empty() && needsRefinement(*part))
            i += refine(std::move(*part), overlap, i, imageIndex, depth);
    }
    return i - from;
}

namespace {

// The split points c, f, h of a segment: in each of three windows of its
// steps the step whose to point costs least (the earliest on ties).
bool splitPoints(StreamImage* cost, const SeamSegment& segment, int32_t& c, int32_t& f, int32_t& h)
{
    const Contour& contour = *segment.contour;
    const auto n = int32_t(contour.size());
    int32_t length = segment.last - segment.first;
    if (segment.first >= segment.last)
        length += n;
    if (length < 25 || n == 0)
        return false;
    auto cheapest = [&](int32_t lo, int32_t hi) {
        int32_t best = lo % n, lowest = 256;
        for (int32_t k = lo; k <= hi; ++k) {
            const tpoint& p = contour[size_t(k % n)].to;
            const int value = byteAt(cost, p.x, p.y);
            if (value < lowest) {
                lowest = value;
                best = k % n;
            }
        }
        return best;
    };
    const int32_t first = segment.first;
    c = cheapest(first + length * 10 / 100, first + length * 30 / 100);
    f = cheapest(first + length * 40 / 100, first + length * 60 / 100);
    h = cheapest(first + length * 70 / 100, first + length * 90 / 100);
    return true;
}

void formParts(const SeamSegment& segment, int32_t c, int32_t f, int32_t h, SeamSegment& s, SeamSegment& r,
               SeamSegment& q, SeamSegment& t)
{
    const auto n = int32_t(segment.contour->size());
    s = {segment.contour, segment.first, c, {}};
    r = {segment.contour, (c + 1) % n, f, {}};
    q = {segment.contour, (f + 1) % n, h, {}};
    t = {segment.contour, (h + 1) % n, segment.last, {}};
}

} // namespace

bool SeamSegmentCutter::split(SeamSegment& segment, SeamSegment& s, SeamSegment& r, SeamSegment& q,
                              SeamSegment& t) const
{
    int32_t c = 0, f = 0, h = 0;
    if (!splitPoints(cost, segment, c, f, h))
        return false;
    Contour& contour = *segment.contour;
    const auto n = int32_t(contour.size());
    for (int32_t k : {c, f, h}) {
        contour[size_t(k)].toInOverlap = false;
        contour[size_t((k + 1) % n)].fromInOverlap = false;
    }
    segment.path.clear();
    formParts(segment, c, f, h, s, r, q, t);
    return true;
}

bool SeamSegmentCutter::splitParts(const SeamSegment& segment, SeamSegment& s, SeamSegment& r, SeamSegment& q,
                                   SeamSegment& t) const
{
    int32_t c = 0, f = 0, h = 0;
    if (!splitPoints(cost, segment, c, f, h))
        return false;
    formParts(segment, c, f, h, s, r, q, t);
    return true;
}

bool SeamSegmentCutter::needsRefinement(const SeamSegment& segment) const
{
    const Contour& contour = *segment.contour;
    const auto n = int32_t(contour.size());
    if (n == 0 || segment.path.empty())
        return false;
    int32_t first = segment.first, last = segment.last;
    std::vector<tpoint> vertices;
    if (first == last) {
        for (int32_t j = 0; j < n; ++j)
            if (sameRegionPoint(contour[size_t(j)].to, segment.path.front())) {
                first = last = j;
                break;
            }
        for (int32_t k = 0; k < n; ++k)
            vertices.push_back(contour[size_t((first + k) % n)].from);
        vertices.push_back(contour[size_t((first + n - 1) % n)].to);
    } else {
        for (int32_t j = first;; j = (j + 1) % n) {
            vertices.push_back(contour[size_t(j)].from);
            if (j == last)
                break;
        }
        vertices.push_back(contour[size_t(last)].to);
    }
    for (auto p = segment.path.rbegin(); p != segment.path.rend(); ++p)
        vertices.push_back(*p);
    return vdr::enclosesBlockedArea(cost, polygonOf(vertices));
}

bool RouteRequest::operator<(const RouteRequest& o) const
{
    auto key = [](const RouteRequest& r) {
        return std::make_tuple(r.closed, r.start.x, r.start.y, r.end.x, r.end.y, r.barrier.x, r.barrier.y);
    };
    return key(*this) < key(o);
}

bool SeamSegmentCutter::routeRequest(const SeamSegment& segment, RouteRequest& request) const
{
    const Contour& contour = *segment.contour;
    if (contour.empty())
        return false;
    if (segment.isLoop()) {
        request.closed = true;
        request.start = contour[0].to;
        request.barrier = request.start;
        vdr::chooseLoopStart(cost, contour, request.start, request.barrier);
        request.end = request.start;
        return true;
    }
    if (std::abs(segment.first - segment.last) < 3)
        return false;
    request.start = contour[size_t(segment.first)].to;
    request.end = contour[size_t(segment.last)].from;
    request.closed = sameRegionPoint(request.start, request.end);
    request.barrier = request.start;
    return true;
}

RouteFound SeamSegmentCutter::search(const RouteRequest& request, StreamImage* cost, StreamImage* work,
                                     StreamImage* firstMap, StreamImage* secondMap, bool borderPenalty,
                                     const vdr::trect& overlap)
{
    const int32_t left = std::max(overlap.left, 0), right = std::min(overlap.right, work->getWidth());
    const int32_t top = std::max(overlap.top, 0), bottom = std::min(overlap.bottom, work->getHeight());
    for (int32_t y = top; y < bottom && left < right; ++y) {
        LockedRow row(work, y, false);
        std::memset(row.get() + left, 255, size_t(right - left));
    }
    // Outside the rectangle the work image stays 0 (searches write only the
    // pixels they reach), so the open search needs its maps and rows there
    // only.
    const vdr::trect area{left, top, right, bottom};
    // The open search runs its two fronts one after the other: with them on
    // two workers, the route (which front closes a pixel first, where they
    // meet, when one reaches its target) follows the workers' timing, and
    // the same views would give a different mask on every run.
    constexpr int kInlineFronts = 1;
    RouteFound found;
    if (request.closed)
        found.milliseconds = PNBAstar::A_star_search(request.start, request.end, found.path, cost, work, true,
                                                     request.barrier, borderPenalty);
    else
        found.milliseconds =
            PNBAstar::bidirectional_A_star_search(request.start, request.end, found.path, cost, work, false,
                                                  request.barrier, borderPenalty, firstMap, secondMap, kInlineFronts,
                                                  &area);
    return found;
}

void SeamSegmentCutter::cut(SeamSegment& segment, const vdr::trect& overlap)
{
    segment.path.clear();
    RouteRequest request;
    if (!routeRequest(segment, request))
        return;
    start = request.start;
    end = request.end;
    if (routes != nullptr) {
        const auto known = routes->find(request);
        if (known != routes->end()) {
            segment.path = known->second.path;
            searchMilliseconds += known->second.milliseconds;
            return;
        }
    }
    RouteFound found = search(request, cost, work, firstDistance, secondDistance, borderPenalty, overlap);
    segment.path = std::move(found.path);
    searchMilliseconds += found.milliseconds;
}

void SeamSegmentCutter::searchAhead(const std::vector<SeamSegmentCutter*>& cutters, bool refineCuts,
                                    const vdr::trect& overlap, RouteTable& table, vdr::ReleaseQueue* releases)
{
    if (cutters.empty())
        return;
    // The last step's scratch is gone before this step's is made, so that
    // the two never count together.
    if (releases != nullptr)
        releases->finish();
    const SeamSegmentCutter& any = *cutters.front();
    StreamImage* const cost = any.cost;
    const int32_t w = cost->getWidth(), h = cost->getHeight();
    // A search pins its work image (a byte a pixel) and its two cost maps
    // (a float a pixel each) for as long as it runs.
    const int64_t perSearch = std::max<int64_t>(int64_t(w) * h * 9, 1);
    const int64_t room = vdr::memoryBudget() / 4 / perSearch;
    const int most = int(std::min<int64_t>(vdr::mainPool.threadCount(), room));
    if (most < 2)
        return;

    // A segment whose route is asked, with the refinement levels still
    // below it: a top-level cut is refined at most two levels deep (cutAll's
    // depth 2), so its parts and their parts are searched, the parts of
    // those never.
    struct Pending {
        const SeamSegmentCutter* cutter;
        SeamSegment segment;
        int32_t depth;
    };
    // Routes wait longest first (by the steps of the segment that asked),
    // so that the long searches, and the parts they lead to, start early.
    struct Queued {
        int64_t steps;
        int64_t order;
        RouteRequest request;
        bool operator<(const Queued& o) const { return steps != o.steps ? steps < o.steps : order > o.order; }
    };
    std::mutex lock;
    std::condition_variable changed;
    // The routes queued or being searched, with the segments that wait for
    // them to ask for their parts.
    std::map<RouteRequest, std::vector<Pending>> waitingFor;
    std::priority_queue<Queued> queue;
    int64_t queuedCount = 0;
    int running = 0;
    std::exception_ptr failure;

    auto stepsOf = [](const SeamSegment& segment) {
        const auto n = int64_t(segment.contour->size());
        int64_t length = int64_t(segment.last) - segment.first;
        if (segment.first >= segment.last)
            length += n;
        return length;
    };
    // Asks for a segment's route; once it is known, for the routes of the
    // parts the cut would split the segment into. Every distinct route is
    // searched once, as soon as the route that leads to it is known, rather
    // than a whole refinement level at a time: the searches do not depend
    // on each other, so the table holds the same routes either way.
    std::function<void(Pending)> ask;
    auto askParts = [&](Pending p, const std::vector<tpoint>& path) {
        if (!refineCuts || p.depth == 0 || path.empty())
            return;
        p.segment.path = path;
        SeamSegment s, r, q, t;
        if (!p.cutter->needsRefinement(p.segment) || !p.cutter->splitParts(p.segment, s, r, q, t))
            return;
        for (SeamSegment* part : {&s, &r, &q, &t})
            ask({p.cutter, std::move(*part), p.depth - 1});
    };
    ask = [&](Pending p) {
        RouteRequest request;
        if (!p.cutter->routeRequest(p.segment, request))
            return;
        const std::vector<tpoint>* path = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            const auto searched = table.find(request);
            if (searched != table.end()) {
                path = &searched->second.path;
            } else {
                auto [entry, added] = waitingFor.try_emplace(request);
                entry->second.push_back(std::move(p));
                if (added) {
                    queue.push({stepsOf(entry->second.back().segment), queuedCount++, request});
                    changed.notify_one();
                }
                return;
            }
        }
        // Table entries are never changed once made.
        askParts(std::move(p), *path);
    };

    for (const SeamSegmentCutter* cutter : cutters)
        for (const SeamSegment& segment : cutter->segments)
            ask({cutter, segment, 2});
    if (queue.empty())
        return;

    struct Scratch {
        std::unique_ptr<StreamImage> work, firstMap, secondMap;
    };
    std::vector<Scratch> scratch(static_cast<size_t>(most));
    const ProgressFn progress = any.progress;
    keepAlive(progress);
    // Task k searches in scratch set k, made when it first searches. A
    // search fills only its area of the maps and reads nothing else there,
    // so their fresh blocks need no fill: pages the search never touches
    // are never made.
    vdr::mainPool.loop(
        0, most,
        [&](int k) {
            Scratch& own = scratch[size_t(k)];
            std::unique_lock<std::mutex> guard(lock);
            for (;;) {
                changed.wait(guard, [&] { return failure || !queue.empty() || running == 0; });
                if (failure || queue.empty())
                    break;
                const RouteRequest request = queue.top().request;
                queue.pop();
                ++running;
                guard.unlock();
                try {
                    if (!own.work) {
                        own.work = std::make_unique<StreamImage>(w, h, vdr::kPixelGray8, true, 0);
                        own.firstMap = std::make_unique<StreamImage>(w, h, vdr::kPixelRgba8, false, 0);
                        own.secondMap = std::make_unique<StreamImage>(w, h, vdr::kPixelRgba8, false, 0);
                    }
                    RouteFound found = search(request, cost, own.work.get(), own.firstMap.get(),
                                              own.secondMap.get(), any.borderPenalty, overlap);
                    std::vector<Pending> waiting;
                    const std::vector<tpoint>* path = nullptr;
                    {
                        std::lock_guard<std::mutex> inner(lock);
                        path = &table.emplace(request, std::move(found)).first->second.path;
                        const auto entry = waitingFor.find(request);
                        waiting.swap(entry->second);
                        waitingFor.erase(entry);
                    }
                    for (Pending& p : waiting)
                        askParts(std::move(p), *path);
                } catch (...) {
                    guard.lock();
                    if (!failure)
                        failure = std::current_exception();
                    --running;
                    changed.notify_all();
                    break;
                }
                guard.lock();
                --running;
                // The last search done with nothing queued ends every task.
                if (running == 0 && queue.empty())
                    changed.notify_all();
            }
        },
        vdr::LoopPerIndex, {}, 0, 0, 0);
    if (releases != nullptr)
        for (Scratch& s : scratch) {
            releases->release(std::move(s.work));
            releases->release(std::move(s.firstMap));
            releases->release(std::move(s.secondMap));
        }
    if (failure)
        std::rethrow_exception(failure);
}

// ---- Fill ------------------------------------------------------------------------------

ContourFiller::ContourFiller(StreamImage* maskImage, const std::vector<std::unique_ptr<Contour>>& list,
                             SeamRegions::ProgressFn progressFn)
    : mask(maskImage), contours(list), progress(std::move(progressFn))
{
}

void ContourFiller::fill()
{
    vdr::mainPool.loop(
        0, mask->getHeight(),
        [&](int y) {
            LockedRow row(mask, y, false);
            std::memset(row.get(), 0, size_t(mask->getWidth()));
        },
        vdr::LoopChunked, nullptr, 0, 0, 0);
    for (const auto& contour : contours) {
        keepAlive(progress);
        vdr::fillPolygonInvert(mask, *contour);
    }
}

} // namespace KvRenderer

namespace vdr {

using KvRenderer::Contour;
using KvRenderer::LockedRow;
using KvRenderer::StreamImage;

void fillPolygonInvert(StreamImage* mask, const Contour& contour)
{
    if (contour.empty())
        return;
    auto invertAt = [&](const tpoint& p) {
        LockedRow row(mask, p.y, false);
        if (row.get() != nullptr && p.x >= 0 && p.x < mask->getWidth())
            row.get()[p.x] = uint8_t(~row.get()[p.x]);
    };
    if (contour.size() == 1) {
        invertAt(contour[0].from);
        invertAt(contour[0].to);
        return;
    }
    LockedRow row;
    int32_t locked = -1;
    KvRenderer::scanPolygon(
        KvRenderer::edgeTable(contour), mask->getWidth(), mask->getHeight(),
        [](int32_t, const std::vector<KvRenderer::Edge>&) { return true; },
        [&](int32_t y, int32_t x0, int32_t x1) {
            if (y != locked) {
                row.lock(mask, y, false);
                locked = y;
            }
            for (int32_t x = x0; x < x1; ++x)
                row.get()[x] = uint8_t(~row.get()[x]);
        });
}

bool enclosesBlockedArea(StreamImage* cost, const Contour& contour)
{
    if (contour.empty())
        return false;
    if (contour.size() == 1)
        return KvRenderer::byteAt(cost, contour[0].from.x, contour[0].from.y) == 255 ||
               KvRenderer::byteAt(cost, contour[0].to.x, contour[0].to.y) == 255;
    const int32_t w = cost->getWidth();
    const int32_t h = cost->getHeight();
    bool found = false;
    LockedRow above, here, below;
    KvRenderer::scanPolygon(
        KvRenderer::edgeTable(contour), w, h,
        [&](int32_t y, const std::vector<KvRenderer::Edge>&) {
            if (found)
                return false;
            above.lock(cost, y - 1, true);
            here.lock(cost, y, true);
            below.lock(cost, y + 1, true);
            return true;
        },
        [&](int32_t, int32_t x0, int32_t x1) {
            for (int32_t x = x0; x < x1 && !found; ++x) {
                bool blocked = true;
                for (const uint8_t* r : {above.get(), here.get(), below.get()}) {
                    if (r == nullptr)
                        continue;
                    for (int32_t dx = -1; dx <= 1 && blocked; ++dx)
                        if (x + dx >= 0 && x + dx < w && r[x + dx] != 255)
                            blocked = false;
                }
                found = blocked;
            }
        });
    return found;
}

void chooseLoopStart(StreamImage* cost, const Contour& contour, tpoint& start, tpoint& barrier)
{
    int lowest = 256;
    LockedRow row;
    int32_t rightmost = 0;
    bool candidate = false;
    tpoint rowBarrier;
    auto finishRow = [&](int32_t y) {
        if (!candidate)
            return;
        const int value = KvRenderer::byteAt(cost, rightmost, y);
        if (value < lowest) {
            lowest = value;
            start = {rightmost, y};
            barrier = rowBarrier;
        }
    };
    int32_t current = -1;
    KvRenderer::scanPolygon(
        KvRenderer::edgeTable(contour), cost->getWidth(), cost->getHeight(),
        [&](int32_t y, const std::vector<KvRenderer::Edge>& active) {
            finishRow(current);
            current = y;
            candidate = false;
            rightmost = int32_t(active.back().x);
            row.lock(cost, y, true);
            return true;
        },
        [&](int32_t y, int32_t x0, int32_t x1) {
            for (int32_t x = x0; x < x1 && !candidate; ++x)
                if (row.get()[x] == 255) {
                    candidate = true;
                    rowBarrier = {x, y};
                }
        });
    finishRow(current);
}

} // namespace vdr
