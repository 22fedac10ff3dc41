#include "render/seams/PNBAstar.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "image/StreamImage.h"
#include "render/blend/LevelAccess.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {
namespace {

using vdr::tpoint;

constexpr float kInfinite = std::numeric_limits<float>::max();

struct SearchNode {
    float g = 0.0f;
    float h = 0.0f;
    float key = 0.0f;
    int32_t x = 0;
    int32_t y = 0;
    int32_t depth = 1;
    uint8_t direction = 0;
};

// A min-heap on the key through the standard heap operations.
struct KeyAbove {
    bool operator()(const SearchNode& a, const SearchNode& b) const { return a.key > b.key; }
};

bool samePoint(const tpoint& a, const tpoint& b) { return a.x == b.x && a.y == b.y; }

// What both searches read: the cost image, the work area and the step rules.
struct SearchGrid {
    StreamImage* cost = nullptr;
    StreamImage* work = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    double quarter = 0.0;
    bool closed = false;
    bool borderPenalty = false;
    tpoint barrier;
    tpoint start;

    SearchGrid(StreamImage* costImage, StreamImage* workImage, bool isClosed, const tpoint& barrierPoint,
               bool penalty, const tpoint& startPoint)
        : cost(costImage), work(workImage), width(workImage->getWidth()), height(workImage->getHeight()),
          quarter(workImage->getWidth() * 0.25), closed(isClosed), borderPenalty(penalty), barrier(barrierPoint),
          start(startPoint)
    {
    }

    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    uint8_t costByte(int32_t x, int32_t y) const
    {
        LockedRow row(cost, y, true);
        return row.get()[x];
    }

    // Entering a pixel; near the left and right edges the border penalty
    // keeps seams away from the wrap-around columns.
    double stepCost(int32_t x, int32_t y) const { return stepCostOf(costByte(x, y), x); }
    double stepCostOf(uint8_t costValue, int32_t x) const
    {
        double c = double(costValue) + 0.4;
        if (borderPenalty) {
            if (double(x) < quarter)
                c += (quarter - x) * 2.0;
            else if (double(x) > quarter * 3.0)
                c += (double(width) - x) * 2.0;
        }
        return c;
    }

    float heuristic(int32_t x, int32_t y, const tpoint& target) const
    {
        if (closed)
            return 0.0f;
        const auto dx = float(x - target.x);
        const auto dy = float(y - target.y);
        return float(0.4 * double(std::sqrt(dx * dx + dy * dy)));
    }

    // The barrier lets a loop leave its start upwards and come back to it
    // only from below, so the front cannot close the loop on the spot.
    bool stepAllowed(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const
    {
        if (!inside(toX, toY) || costByte(toX, toY) == 255)
            return false;
        return barrierAllows(fromX, fromY, toX, toY);
    }
    bool barrierAllows(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const
    {
        if (!closed || fromX < barrier.x)
            return true;
        if (fromY == barrier.y)
            return toY < barrier.y;
        if (fromY == barrier.y - 1)
            return toY <= barrier.y - 1;
        if (fromY == barrier.y + 1)
            return toX == start.x && toY == start.y;
        return true;
    }
};

// Follows stored directions back from `from` until `stop`; false when the
// chain does not reach it within the image's pixel count.
template <class Direction, class Emit>
bool followBack(tpoint from, const tpoint& stop, int64_t limit, Direction&& direction, Emit&& emit)
{
    for (int64_t n = 0; !samePoint(from, stop); ++n) {
        if (n > limit)
            return false;
        emit(from);
        const int d = direction(from) & 7;
        from.x -= PNBAstar::kStepX[d];
        from.y -= PNBAstar::kStepY[d];
    }
    return true;
}

int64_t elapsedMilliseconds(std::chrono::high_resolution_clock::time_point since)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::high_resolution_clock::now() -
                                                                         since)
                        .count();
    return int64_t(ns) / 1000000;
}

// ---- Bidirectional search ------------------------------------------------

float loadFloat(StreamImage* image, int32_t x, int32_t y)
{
    LockedRow row(image, y, true);
    return std::atomic_ref<float>(reinterpret_cast<float*>(row.get())[x]).load(std::memory_order_relaxed);
}

void storeFloat(StreamImage* image, int32_t x, int32_t y, float value)
{
    LockedRow row(image, y, false);
    std::atomic_ref<float>(reinterpret_cast<float*>(row.get())[x]).store(value, std::memory_order_relaxed);
}

// Everything the two fronts of one search share. Work bytes change by an
// atomic read-modify-write, so the fronts never take a process-wide lock
// (eviction holds the image system's lock while it locks rows itself).
struct SharedSearch {
    explicit SharedSearch(const SearchGrid& g) : grid(g) {}

    const SearchGrid& grid;
    std::mutex bestLock;
    std::atomic<float> best{kInfinite};
    tpoint meeting;
    bool hasMeeting = false;
    std::atomic<bool> done{false};
    std::atomic<float> published[2];

    uint8_t workByte(int32_t x, int32_t y) const
    {
        LockedRow row(grid.work, y, true);
        return std::atomic_ref<uint8_t>(row.get()[x]).load(std::memory_order_acquire);
    }

    void writeNibble(int32_t x, int32_t y, int shift, uint8_t value) const
    {
        LockedRow row(grid.work, y, false);
        writeNibbleAt(row.get() + x, shift, value);
    }
    static uint8_t workByteAt(uint8_t* p) { return std::atomic_ref<uint8_t>(*p).load(std::memory_order_acquire); }
    static void writeNibbleAt(uint8_t* p, int shift, uint8_t value)
    {
        std::atomic_ref<uint8_t> byte(*p);
        uint8_t old = byte.load(std::memory_order_relaxed);
        uint8_t next;
        do {
            next = uint8_t((old & ~(0x0F << shift)) | ((value & 0x0F) << shift));
        } while (!byte.compare_exchange_weak(old, next, std::memory_order_acq_rel));
    }

    void offerMeeting(float total, int32_t x, int32_t y)
    {
        const std::lock_guard<std::mutex> lock(bestLock);
        if (total < best.load(std::memory_order_relaxed)) {
            best.store(total, std::memory_order_relaxed);
            meeting = {x, y};
            hasMeeting = true;
        }
    }

    void finishAt(int32_t x, int32_t y)
    {
        {
            const std::lock_guard<std::mutex> lock(bestLock);
            meeting = {x, y};
            hasMeeting = true;
        }
        done.store(true);
    }
};

// A front's heap: the standard heap operations on small entries (the key
// and where the node lies) rather than on whole nodes. They compare keys
// only, so the entries move exactly as whole nodes would, and the nodes come
// off in the same order; a popped node's place is used again.
struct FrontHeap {
    struct Entry {
        float key = 0.0f;
        uint32_t node = 0;
    };
    struct EntryAbove {
        bool operator()(const Entry& a, const Entry& b) const { return a.key > b.key; }
    };
    std::vector<Entry> entries;
    std::vector<SearchNode> nodes;
    std::vector<uint32_t> unused;

    bool empty() const { return entries.empty(); }
    float topKey() const { return entries.front().key; }
    void push(const SearchNode& node)
    {
        uint32_t at = 0;
        if (!unused.empty()) {
            at = unused.back();
            unused.pop_back();
            nodes[at] = node;
        } else {
            at = uint32_t(nodes.size());
            nodes.push_back(node);
        }
        entries.push_back({node.key, at});
        std::push_heap(entries.begin(), entries.end(), EntryAbove{});
    }
    SearchNode pop()
    {
        std::pop_heap(entries.begin(), entries.end(), EntryAbove{});
        const uint32_t at = entries.back().node;
        entries.pop_back();
        unused.push_back(at);
        return nodes[at];
    }
};

struct SearchFront {
    FrontHeap heap;
    StreamImage* ownMap = nullptr;
    StreamImage* otherMap = nullptr;
    tpoint origin;
    tpoint target;
    int index = 0; // 1 from the start (low nibble), 0 from the end (high nibble)
    const int* order = nullptr;
    // With lazy maps: a bit per pixel of the search's rows for each front,
    // set where that front stored a cost (the nibbles cannot tell: a pixel
    // queued by direction 7 reads 15, as an untouched one does).
    uint64_t* ownStored = nullptr;
    uint64_t* otherStored = nullptr;
    int32_t storedTop = 0;
    int32_t storedWidth = 0;

    int shift() const { return index == 1 ? 0 : 4; }
    size_t bit(int32_t x, int32_t y) const { return size_t(y - storedTop) * size_t(storedWidth) + size_t(x); }
    static bool has(const uint64_t* bits, size_t b) { return (bits[b / 64] >> (b % 64) & 1u) != 0; }
    static void mark(uint64_t* bits, size_t b) { bits[b / 64] |= uint64_t(1) << (b % 64); }
};

constexpr int kOrderFromStart[8] = {1, 2, 3, 4, 5, 6, 7, 0};
constexpr int kOrderFromEnd[8] = {3, 2, 1, 0, 7, 6, 5, 4};

void pushNode(std::vector<SearchNode>& heap, const SearchNode& node)
{
    heap.push_back(node);
    std::push_heap(heap.begin(), heap.end(), KeyAbove{});
}

SearchNode popNode(std::vector<SearchNode>& heap)
{
    std::pop_heap(heap.begin(), heap.end(), KeyAbove{});
    SearchNode node = heap.back();
    heap.pop_back();
    return node;
}

float floatAt(uint8_t* row, int32_t x)
{
    return std::atomic_ref<float>(reinterpret_cast<float*>(row)[x]).load(std::memory_order_relaxed);
}

void storeFloatAt(uint8_t* row, int32_t x, float value)
{
    std::atomic_ref<float>(reinterpret_cast<float*>(row)[x]).store(value, std::memory_order_relaxed);
}

// Every row of the images a search reads and writes, locked once for the
// whole search: a search that runs on one thread visits millions of nodes,
// and locking the nine pixels' rows of each node cost more than the visit.
class PinnedRows {
public:
    // The rows [firstRow, endRow) clipped to the image.
    PinnedRows(StreamImage* image, bool readOnly, int32_t firstRow, int32_t endRow) : owner(image)
    {
        first = std::max(firstRow, 0);
        const int32_t end = std::min(endRow, image->getHeight());
        const int32_t slot = vdr::ThreadPool::currentWorkerSlot();
        rows.reserve(size_t(std::max(end - first, 0)));
        try {
            for (int32_t y = first; y < end; ++y)
                rows.push_back(image->lockRow(y, readOnly, slot));
        } catch (...) {
            release();
            throw;
        }
    }
    PinnedRows(const PinnedRows&) = delete;
    PinnedRows& operator=(const PinnedRows&) = delete;
    ~PinnedRows() { release(); }

    StreamImage* image() const { return owner; }
    // Null outside the pinned rows.
    uint8_t* row(int32_t y) const
    {
        return y >= first && size_t(y - first) < rows.size() ? rows[size_t(y - first)] : nullptr;
    }

private:
    void release()
    {
        for (size_t k = 0; k < rows.size(); ++k)
            owner->unlockRow(first + int32_t(k));
        rows.clear();
    }

    StreamImage* owner = nullptr;
    int32_t first = 0;
    std::vector<uint8_t*> rows;
};

// The pinned rows of one search: the rows of its area in the work image
// and both cost maps, and in the cost image a row more on either side, which
// the expansion of the area's first and last rows reads.
struct SearchPins {
    PinnedRows cost, work, first, second;

    SearchPins(StreamImage* costImage, StreamImage* workImage, StreamImage* firstMap, StreamImage* secondMap,
               const vdr::trect& area)
        : cost(costImage, true, area.top - 1, area.bottom + 1), work(workImage, false, area.top, area.bottom),
          first(firstMap, false, area.top, area.bottom), second(secondMap, false, area.top, area.bottom)
    {
    }
    const PinnedRows& map(StreamImage* image) const { return image == first.image() ? first : second; }
};

// The rows y - 1 .. y + 1 of the images one expansion reads and writes,
// locked once for the node and its eight neighbours rather than once for
// every pixel visit. Rows outside the images are null.
struct LockedNodeRows {
    static constexpr bool kPinned = false;
    LockedRow cost[3], work[3], own[3], other[3];
    int32_t top = 0;

    LockedNodeRows(const SearchGrid& grid, const SearchFront& front, int32_t y, const SearchPins*) : top(y - 1)
    {
        for (int k = 0; k < 3; ++k) {
            cost[k].lock(grid.cost, top + k, true);
            work[k].lock(grid.work, top + k, false);
            own[k].lock(front.ownMap, top + k, false);
            other[k].lock(front.otherMap, top + k, true);
        }
    }
    uint8_t* costRow(int32_t y) const { return cost[y - top].get(); }
    uint8_t* workRow(int32_t y) const { return work[y - top].get(); }
    uint8_t* ownRow(int32_t y) const { return own[y - top].get(); }
    uint8_t* otherRow(int32_t y) const { return other[y - top].get(); }
};

// The same rows taken from the search's pinned rows: a few pointers a node,
// nothing to lock or release. Rows outside the pinned ones are null.
struct PinnedNodeRows {
    static constexpr bool kPinned = true;
    uint8_t* rows[4][3];
    int32_t top = 0;

    PinnedNodeRows(const SearchGrid&, const SearchFront& front, int32_t y, const SearchPins* pins) : top(y - 1)
    {
        const PinnedRows& ownRows = pins->map(front.ownMap);
        const PinnedRows& otherRows = pins->map(front.otherMap);
        for (int k = 0; k < 3; ++k) {
            rows[0][k] = pins->cost.row(top + k);
            rows[1][k] = pins->work.row(top + k);
            rows[2][k] = ownRows.row(top + k);
            rows[3][k] = otherRows.row(top + k);
        }
    }
    uint8_t* costRow(int32_t y) const { return rows[0][y - top]; }
    uint8_t* workRow(int32_t y) const { return rows[1][y - top]; }
    uint8_t* ownRow(int32_t y) const { return rows[2][y - top]; }
    uint8_t* otherRow(int32_t y) const { return rows[3][y - top]; }
};

// A front's cost so far at a pixel. With lazy maps (one thread runs both
// fronts) the maps are never filled: a pixel where that front stored no cost
// reads as infinite, the value a map filled with the infinite cost would
// give, without touching the pixels a search never reaches.
float mapValue(uint8_t* row, int32_t x, const uint64_t* stored, size_t bit)
{
    if (stored != nullptr && !SearchFront::has(stored, bit))
        return kInfinite;
    return floatAt(row, x);
}

template <class NodeRows>
void expandOnceWith(SearchFront& front, SharedSearch& s, const SearchPins* pins)
{
    const SearchGrid& grid = s.grid;
    // One thread runs both fronts when the rows are pinned: the nibbles
    // need no atomic read-modify-write then.
    const auto writeNibble = [](uint8_t* p, int shift, uint8_t value) {
        if constexpr (NodeRows::kPinned)
            *p = uint8_t((*p & ~(0x0F << shift)) | ((value & 0x0F) << shift));
        else
            SharedSearch::writeNibbleAt(p, shift, value);
    };
    if (front.heap.empty()) {
        s.done.store(true);
        return;
    }
    const SearchNode n = front.heap.pop();
    const NodeRows rows(grid, front, n.y, pins);
    uint8_t* const nodeWork = rows.workRow(n.y) + n.x;
    const bool open = (SharedSearch::workByteAt(nodeWork) & 0x88) == 0x88;
    if (open) {
        if (n.x == front.target.x && n.y == front.target.y && (!grid.closed || n.depth > 1)) {
            writeNibble(nodeWork, front.shift(), n.direction);
            s.finishAt(n.x, n.y);
            return;
        }
        const float best = s.best.load(std::memory_order_relaxed);
        const float otherKey = s.published[1 - front.index].load(std::memory_order_relaxed);
        const float back = grid.heuristic(n.x, n.y, front.origin);
        if (!(n.key >= best || n.g + otherKey - back >= best)) {
            for (int k = 0; k < 8; ++k) {
                const int d = front.order[k];
                const int32_t x = n.x + PNBAstar::kStepX[d];
                const int32_t y = n.y + PNBAstar::kStepY[d];
                if (!grid.inside(x, y))
                    continue;
                const uint8_t cost = rows.costRow(y)[x];
                // A row outside the search's area holds no open pixel.
                uint8_t* const workRow = rows.workRow(y);
                if (cost == 255 || workRow == nullptr || !grid.barrierAllows(n.x, n.y, x, y))
                    continue;
                uint8_t* const work = workRow + x;
                const uint8_t byte = SharedSearch::workByteAt(work);
                if ((byte & 0x88) != 0x88)
                    continue;
                const float g = float(double(n.g) + grid.stepCostOf(cost, x));
                uint8_t* const own = rows.ownRow(y);
                const size_t bit = front.ownStored != nullptr ? front.bit(x, y) : 0;
                if (!(g < mapValue(own, x, front.ownStored, bit)))
                    continue;
                storeFloatAt(own, x, g);
                if (front.ownStored != nullptr)
                    SearchFront::mark(front.ownStored, bit);
                SearchNode next;
                next.g = g;
                next.h = grid.heuristic(x, y, front.target);
                next.key = g + next.h;
                next.x = x;
                next.y = y;
                next.depth = n.depth + 1;
                next.direction = uint8_t(d);
                front.heap.push(next);
                writeNibble(work, front.shift(), uint8_t(8 + d));
                const float other = mapValue(rows.otherRow(y), x, front.otherStored, bit);
                if (other < kInfinite && g + other < s.best.load(std::memory_order_relaxed))
                    s.offerMeeting(g + other, x, y);
            }
        }
        if (!(grid.closed && n.x == front.origin.x && n.y == front.origin.y))
            writeNibble(nodeWork, front.shift(), n.direction);
    }
    if (!front.heap.empty()) {
        s.published[front.index].store(front.heap.topKey(), std::memory_order_relaxed);
    } else {
        // A stale copy of a pixel this front closed keeps its first
        // direction: rewriting it could turn the back pointers into a cycle.
        if (open)
            writeNibble(nodeWork, front.shift(), n.direction);
        s.done.store(true);
    }
}

void expandOnce(SearchFront& front, SharedSearch& s, const SearchPins* pins)
{
    if (pins != nullptr)
        expandOnceWith<PinnedNodeRows>(front, s, pins);
    else
        expandOnceWith<LockedNodeRows>(front, s, pins);
}

// The area's pixels of a cost-so-far map: the only ones a search reads.
void fillInfinite(StreamImage* map, const vdr::trect& area)
{
    vdr::mainPool.loop(
        area.top, area.bottom,
        [&](int y) {
            LockedRow row(map, y, false);
            std::fill(reinterpret_cast<float*>(row.get()) + area.left, reinterpret_cast<float*>(row.get()) + area.right,
                      kInfinite);
        },
        vdr::LoopChunked, nullptr, 0, 0, 0);
}

// The given area (the whole image when empty) clipped to the image and
// grown to hold both end points.
vdr::trect searchArea(const SearchGrid& grid, const vdr::trect* area, const tpoint& start, const tpoint& end)
{
    vdr::trect r{0, 0, grid.width, grid.height};
    if (area != nullptr && area->left < area->right && area->top < area->bottom) {
        r.left = std::max(std::min({area->left, start.x, end.x}), 0);
        r.top = std::max(std::min({area->top, start.y, end.y}), 0);
        r.right = std::min(std::max({area->right, start.x + 1, end.x + 1}), grid.width);
        r.bottom = std::min(std::max({area->bottom, start.y + 1, end.y + 1}), grid.height);
    }
    return r;
}

} // namespace

double PNBAstar::bidirectional_A_star_search(const tpoint& start, const tpoint& end, std::vector<tpoint>& path,
                                             StreamImage* cost, StreamImage* work, bool closed,
                                             const tpoint& barrier, bool borderPenalty, StreamImage* costSoFarStart,
                                             StreamImage* costSoFarEnd, int maxTasks, const vdr::trect* area)
{
    const auto began = std::chrono::high_resolution_clock::now();
    path.clear();
    const SearchGrid grid(cost, work, closed, barrier, borderPenalty, start);
    if (!grid.inside(start.x, start.y) || !grid.inside(end.x, end.y))
        return double(elapsedMilliseconds(began));
    SharedSearch s(grid);
    const float firstKey = closed ? float(0.4 * std::sqrt(2.0)) : grid.heuristic(start.x, start.y, end);
    s.published[0].store(firstKey);
    s.published[1].store(firstKey);
    // A search on the calling thread alone pins the rows it may visit once
    // and reads its maps lazily (mapValue); two fronts on two workers lock
    // rows node by node and read maps filled with the infinite cost.
    const vdr::trect span = searchArea(grid, area, start, end);
    std::unique_ptr<SearchPins> pins;
    if (maxTasks == 1)
        pins = std::make_unique<SearchPins>(cost, work, costSoFarStart, costSoFarEnd, span);
    else {
        fillInfinite(costSoFarStart, span);
        fillInfinite(costSoFarEnd, span);
    }

    SearchFront fromStart{{}, costSoFarStart, costSoFarEnd, start, end, 1, kOrderFromStart};
    SearchFront fromEnd{{}, costSoFarEnd, costSoFarStart, end, start, 0, kOrderFromEnd};
    // The stored-cost bits of both fronts, zeroed by the allocator: pages
    // the search never marks are never made, and all go with the search.
    struct FreeBits {
        void operator()(uint64_t* bits) const { std::free(bits); }
    };
    std::unique_ptr<uint64_t, FreeBits> storedBits;
    if (pins != nullptr) {
        const size_t perFront = (size_t(span.bottom - span.top) * size_t(grid.width) + 63) / 64;
        storedBits.reset(static_cast<uint64_t*>(std::calloc(2 * perFront + 1, sizeof(uint64_t))));
        if (!storedBits)
            throw std::bad_alloc();
        fromStart.ownStored = fromEnd.otherStored = storedBits.get();
        fromEnd.ownStored = fromStart.otherStored = storedBits.get() + perFront;
        for (SearchFront* f : {&fromStart, &fromEnd}) {
            f->storedTop = span.top;
            f->storedWidth = grid.width;
        }
    }
    for (SearchFront* f : {&fromStart, &fromEnd}) {
        SearchNode node;
        node.g = float(grid.stepCost(f->origin.x, f->origin.y));
        node.h = grid.heuristic(f->origin.x, f->origin.y, f->target);
        node.key = node.g + node.h;
        node.x = f->origin.x;
        node.y = f->origin.y;
        f->heap.push(node);
        if (f->ownStored != nullptr) {
            storeFloat(f->ownMap, node.x, node.y, node.g);
            SearchFront::mark(f->ownStored, f->bit(node.x, node.y));
        } else if (node.g < loadFloat(f->ownMap, node.x, node.y)) {
            storeFloat(f->ownMap, node.x, node.y, node.g);
        }
    }
    vdr::mainPool.loop(
        0, 2,
        [&](int i) {
            SearchFront& front = i == 0 ? fromStart : fromEnd;
            while (!s.done.load())
                expandOnce(front, s, pins.get());
        },
        vdr::LoopPerIndex, nullptr, maxTasks, 0, 0);
    pins.reset();

    if (s.hasMeeting) {
        const int64_t limit = int64_t(grid.width) * grid.height;
        bool whole = followBack(s.meeting, start, limit, [&](const tpoint& p) { return s.workByte(p.x, p.y); },
                                [&](const tpoint& p) { path.push_back(p); });
        path.push_back(start);
        std::reverse(path.begin(), path.end());
        whole = whole && followBack(
                             s.meeting, end, limit, [&](const tpoint& p) { return s.workByte(p.x, p.y) >> 4; },
                             [&](const tpoint& p) {
                                 if (!samePoint(p, s.meeting))
                                     path.push_back(p);
                             });
        if (whole && !samePoint(path.back(), end))
            path.push_back(end);
        if (!whole)
            path.clear();
    }
    return double(elapsedMilliseconds(began));
}

double PNBAstar::A_star_search(const tpoint& start, const tpoint& end, std::vector<tpoint>& path, StreamImage* cost,
                               StreamImage* work, bool closed, const tpoint& barrier, bool borderPenalty)
{
    const auto began = std::chrono::high_resolution_clock::now();
    path.clear();
    const SearchGrid grid(cost, work, closed, barrier, borderPenalty, start);
    if (!grid.inside(start.x, start.y) || !grid.inside(end.x, end.y))
        return double(elapsedMilliseconds(began));
    auto byteAt = [&](int32_t x, int32_t y) {
        LockedRow row(work, y, true);
        return row.get()[x];
    };
    auto setByte = [&](int32_t x, int32_t y, uint8_t v) {
        LockedRow row(work, y, false);
        row.get()[x] = v;
    };

    std::vector<SearchNode> heap;
    SearchNode first;
    first.g = float(grid.stepCost(start.x, start.y));
    first.h = grid.heuristic(start.x, start.y, end);
    first.key = first.g + first.h;
    first.x = start.x;
    first.y = start.y;
    pushNode(heap, first);
    while (!heap.empty()) {
        const SearchNode n = popNode(heap);
        if ((byteAt(n.x, n.y) & 0x0F) != 0x0F)
            continue;
        if (n.x == end.x && n.y == end.y && (!closed || n.depth > 1)) {
            setByte(n.x, n.y, n.direction);
            if (n.depth == 1) {
                path.push_back(start);
                break;
            }
            const int64_t limit = int64_t(grid.width) * grid.height;
            // The first step is taken before the start counts as reached,
            // so a loop walks all the way round.
            tpoint p{n.x, n.y};
            path.push_back(p);
            int d = byteAt(p.x, p.y) & 7;
            p.x -= kStepX[d];
            p.y -= kStepY[d];
            if (!followBack(p, start, limit, [&](const tpoint& q) { return byteAt(q.x, q.y); },
                            [&](const tpoint& q) { path.push_back(q); })) {
                path.clear();
                break;
            }
            path.push_back(start);
            std::reverse(path.begin(), path.end());
            break;
        }
        if (!(closed && n.x == start.x && n.y == start.y))
            setByte(n.x, n.y, n.direction);
        for (int k = 1; k <= 8; ++k) {
            const int d = (n.direction + k) & 7;
            const int32_t x = n.x + kStepX[d];
            const int32_t y = n.y + kStepY[d];
            if (!grid.inside(x, y) || (byteAt(x, y) & 0x0F) != 0x0F || !grid.stepAllowed(n.x, n.y, x, y))
                continue;
            SearchNode next;
            next.g = float(double(n.g) + grid.stepCost(x, y));
            next.h = grid.heuristic(x, y, end);
            next.key = next.g + next.h;
            next.x = x;
            next.y = y;
            next.depth = n.depth + 1;
            next.direction = uint8_t(d);
            pushNode(heap, next);
        }
    }
    return double(elapsedMilliseconds(began));
}

} // namespace KvRenderer
