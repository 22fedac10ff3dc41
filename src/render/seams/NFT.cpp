#include "render/seams/NFT.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "render/blend/BlendPixels.h"
#include "render/blend/LevelAccess.h"
#include "render/seams/SeamRegions.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {
namespace {

constexpr uint8_t kFirstOnly = 64;
constexpr uint8_t kSecondOnly = 128;
constexpr uint8_t kBoth = 0xC0;

bool isOverlap(uint8_t v) { return (v & kBoth) == kBoth; }

// Whether a pixel of the given type has content, read from its fourth
// channel. Types without an opacity channel count as empty.
bool hasContent(uint32_t type, const uint8_t* p)
{
    switch (type) {
    case vdr::kPixelRgba16:
    case vdr::kPixelRgba15:
        return vdr::load16(p, 3) < 0xFF00u;
    case vdr::kPixelRgbaHalf:
        return vdr::halfOpacityPresent(vdr::load16(p, 3));
    case vdr::kPixelRgbaFloat:
        return vdr::loadFloat(p, 3) > 0.0f;
    default:
        return false;
    }
}

void lowerTo(std::atomic<int32_t>& a, int32_t v)
{
    int32_t cur = a.load();
    while (v < cur && !a.compare_exchange_weak(cur, v)) {
    }
}

void raiseTo(std::atomic<int32_t>& a, int32_t v)
{
    int32_t cur = a.load();
    while (v > cur && !a.compare_exchange_weak(cur, v)) {
    }
}

float* floatRow(LockedRow& row) { return reinterpret_cast<float*>(row.get()); }

float candidate(float u) { return u > 0.0f ? u + 1.0f : 1.0f; }

// City-block chamfer of one distance image over the rectangle: a forward and
// a backward pass, each row swept twice when the columns wrap so the
// distances travel across the 360-degree edge.
void chamfer(const vdr::trect& r, StreamImage* image, bool wrap)
{
    const float inf = float(std::max(r.bottom - r.top, r.right - r.left));
    const int sweeps = wrap ? 2 : 1;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        LockedRow current(image, y, false);
        LockedRow previous;
        if (y > r.top)
            previous.lock(image, y - 1, true);
        float* row = floatRow(current);
        const float* above = y > r.top ? floatRow(previous) : nullptr;
        for (int s = 0; s < sweeps; ++s)
            for (int32_t x = r.left; x < r.right; ++x) {
                if (!(row[x] > 0.0f))
                    continue;
                float left = x > r.left ? candidate(row[x - 1]) : inf;
                if (wrap && x == 0)
                    left = row[r.right - 1] + 1.0f;
                const float up = above != nullptr ? candidate(above[x]) : inf;
                row[x] = std::min(up, left);
            }
    }
    for (int32_t y = r.bottom - 1; y >= r.top; --y) {
        LockedRow current(image, y, false);
        LockedRow next;
        if (y < r.bottom - 1)
            next.lock(image, y + 1, true);
        float* row = floatRow(current);
        const float* below = y < r.bottom - 1 ? floatRow(next) : nullptr;
        for (int s = 0; s < sweeps; ++s)
            for (int32_t x = r.right - 1; x >= r.left; --x) {
                if (!(row[x] > 0.0f))
                    continue;
                float right = x < r.right - 1 ? candidate(row[x + 1]) : inf;
                if (wrap && x == r.right - 1)
                    right = row[0] + 1.0f;
                const float down = below != nullptr ? candidate(below[x]) : inf;
                const float m = std::min(down, right);
                if (m < row[x])
                    row[x] = m;
            }
    }
}

// body(y) for the rows [from, to) on mainPool: the passes over the mask
// whose rows do not read each other.
template <class Body>
void forRows(int32_t from, int32_t to, Body&& body)
{
    if (from < to)
        vdr::mainPool.loop(from, to, [&](int y) { body(int32_t(y)); }, vdr::LoopChunked, nullptr, 0, 0, 0);
}

void fillRows(StreamImage* image, int32_t rows, int32_t bytes, uint8_t value)
{
    forRows(0, rows, [&](int32_t y) {
        LockedRow row(image, y, false);
        if (row.get() != nullptr)
            std::memset(row.get(), value, size_t(bytes));
    });
}

} // namespace

NFT::NFT(int32_t w, int32_t h, bool regions, ProgressFn progressFn)
    : width(w), height(h), useRegions(regions), progress(std::move(progressFn))
{
}

void NFT::createImageMasks(StreamImage* first, StreamImage* second, StreamImage* mask, vdr::trect& overlap)
{
    const int32_t w = first->getWidth();
    const int32_t h = first->getHeight();
    std::atomic<int32_t> minX{w}, maxX{0}, minY{h}, maxY{0};
    const uint32_t firstType = first->getPixelType();
    const uint32_t secondType = second->getPixelType();
    const size_t firstBytes = first->bytesPerPixel;
    const size_t secondBytes = second->bytesPerPixel;
    vdr::mainPool.loop(
        0, h,
        [&](int y) {
            LockedRow a(first, y, true);
            LockedRow b(second, y, true);
            LockedRow m(mask, y, false);
            int32_t lo = w, hi = -1;
            for (int32_t x = 0; x < w; ++x) {
                const bool inFirst = hasContent(firstType, a.get() + size_t(x) * firstBytes);
                const bool inSecond = hasContent(secondType, b.get() + size_t(x) * secondBytes);
                m.get()[x] = uint8_t((inFirst ? kFirstOnly : 0) | (inSecond ? kSecondOnly : 0));
                if (inFirst && inSecond) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
            if (hi >= 0) {
                lowerTo(minX, lo);
                raiseTo(maxX, hi);
                lowerTo(minY, y);
                raiseTo(maxY, y);
            }
        },
        vdr::LoopInterleaved, progress, 0, 0, 0);
    int32_t left = minX.load(), right = maxX.load(), top = minY.load(), bottom = maxY.load();
    if (left > 0)
        --left;
    if (top > 0)
        --top;
    if (right < w - 2)
        ++right;
    if (bottom < h - 2)
        ++bottom;
    overlap = {left, top, right + 1, bottom + 1};
}

void NFT::applyDistanceTransforms(const vdr::trect& r, StreamImage* mask, StreamImage* firstDistance,
                                  StreamImage* secondDistance, bool overlapOnly, bool wrapColumns,
                                  const ProgressFn& progressFn)
{
    forRows(r.top, r.bottom, [&](int32_t y) {
        LockedRow m(mask, y, true);
        LockedRow d1(firstDistance, y, false);
        LockedRow d2(secondDistance, y, false);
        for (int32_t x = r.left; x < r.right; ++x) {
            floatRow(d1)[x] = (m.get()[x] & kFirstOnly) != 0 ? 1.0f : 0.0f;
            floatRow(d2)[x] = (m.get()[x] & kSecondOnly) != 0 ? 1.0f : 0.0f;
        }
    });
    vdr::mainPool.loop(
        0, 2, [&](int i) { chamfer(r, i == 0 ? firstDistance : secondDistance, wrapColumns); },
        vdr::LoopInterleaved, progressFn, 0, 0, 0);
    forRows(r.top, r.bottom, [&](int32_t y) {
        LockedRow m(mask, y, false);
        LockedRow d1(firstDistance, y, true);
        LockedRow d2(secondDistance, y, true);
        for (int32_t x = r.left; x < r.right; ++x) {
            const bool first = floatRow(d1)[x] >= floatRow(d2)[x] && (!overlapOnly || isOverlap(m.get()[x]));
            m.get()[x] = first ? 255 : 0;
        }
    });
}

void NFT::applyAlphaComparison(const vdr::trect& r, StreamImage* mask, StreamImage* firstWeight,
                               StreamImage* secondWeight, bool overlapOnly)
{
    const uint32_t type = firstWeight->getPixelType();
    if (type != vdr::kPixelRgba15 && type != vdr::kPixelRgbaHalf && type != vdr::kPixelRgbaFloat)
        return;
    const size_t bytes = firstWeight->bytesPerPixel;
    forRows(r.top, r.bottom, [&](int32_t y) {
        LockedRow m(mask, y, false);
        LockedRow a(firstWeight, y, false);
        LockedRow b(secondWeight, y, false);
        for (int32_t x = r.left; x < r.right; ++x) {
            const uint8_t* p = a.get() + size_t(x) * bytes;
            const uint8_t* q = b.get() + size_t(x) * bytes;
            bool first = false;
            switch (type) {
            case vdr::kPixelRgba15:
                // The transparency is unsigned: a lower value is more opaque.
                first = vdr::load16(p, 3) < vdr::load16(q, 3);
                break;
            case vdr::kPixelRgbaHalf:
                first = vdr::halfToFloat(vdr::half{vdr::load16(p, 3)}) >= vdr::halfToFloat(vdr::half{vdr::load16(q, 3)});
                break;
            default:
                first = vdr::loadFloat(p, 3) >= vdr::loadFloat(q, 3);
                break;
            }
            m.get()[x] = first && (!overlapOnly || isOverlap(m.get()[x])) ? 255 : 0;
        }
    });
}

void NFT::growFirstShare(StreamImage* mask, const vdr::trect& r)
{
    const int32_t mw = mask->getWidth();
    const int32_t mh = mask->getHeight();
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    // Source flags of one row over the rectangle's columns, with two unset
    // columns on either side so the neighbours of every written column read
    // inside the buffer.
    const int32_t cols = r.right - r.left;
    const size_t span = size_t(cols) + 4;
    auto sources = [&](int32_t y, int32_t fromRow, int32_t endRow, std::vector<uint8_t>& flags) {
        flags.assign(span, 0);
        if (y < fromRow || y >= endRow)
            return;
        LockedRow row(mask, y, true);
        if (row.get() == nullptr)
            return;
        for (int32_t x = r.left; x < r.right; ++x)
            flags[size_t(x - r.left + 2)] = isOverlap(row.get()[x]) ? 1 : 0;
    };
    const int32_t x0 = std::max(r.left - 1, 0);
    const int32_t x1 = std::min(r.right + 1, mw);
    auto at = [&](const std::vector<uint8_t>& flags, int32_t x) { return flags[size_t(x - r.left + 2)] != 0; };
    constexpr int32_t kRows = 64;

    // Up and left, going down: a source pixel marks itself, its left
    // neighbour and the three pixels above. Sources are the overlap pixels
    // of the rectangle as they were before the pass.
    {
        const int32_t top = std::max(r.top - 1, 0), bottom = std::min(r.bottom, mh);
        const int32_t bands = (bottom - top + kRows - 1) / kRows;
        // The first row past each band belongs to the next band, which marks
        // it: its sources are taken before any band starts.
        std::vector<std::vector<uint8_t>> past(size_t(std::max(bands, 0)));
        for (int32_t b = 0; b < bands; ++b)
            sources(std::min(top + (b + 1) * kRows, bottom), r.top, r.bottom, past[size_t(b)]);
        if (bands > 0)
            vdr::mainPool.loop(
                0, bands,
                [&](int b) {
                    const int32_t from = top + b * kRows, to = std::min(from + kRows, bottom);
                    std::vector<uint8_t> current, below;
                    sources(from, r.top, r.bottom, current);
                    for (int32_t y = from; y < to; ++y) {
                        if (y + 1 == to)
                            below = past[size_t(b)];
                        else
                            sources(y + 1, r.top, r.bottom, below);
                        LockedRow row(mask, y, false);
                        uint8_t* m = row.get();
                        for (int32_t x = x0; x < x1; ++x)
                            if (at(current, x) || at(current, x + 1) || at(below, x) || at(below, x + 1) ||
                                at(below, x - 1))
                                m[x] = 255;
                        current.swap(below);
                    }
                },
                vdr::LoopPerIndex, nullptr, 0, 0, 0);
    }
    // Down and right, going up: a source pixel marks itself, its right
    // neighbour and the three pixels below. Sources are the overlap pixels
    // of the rectangle's columns in rows 0 .. bottom - 1 after the first
    // pass.
    {
        const int32_t bottom = std::min(r.bottom + 1, mh);
        const int32_t bands = (bottom + kRows - 1) / kRows;
        // The row before each band belongs to the band before it.
        std::vector<std::vector<uint8_t>> before(size_t(std::max(bands, 0)));
        for (int32_t b = 0; b < bands; ++b)
            sources(b * kRows - 1, 0, r.bottom, before[size_t(b)]);
        if (bands > 0)
            vdr::mainPool.loop(
                0, bands,
                [&](int b) {
                    const int32_t from = b * kRows, to = std::min(from + kRows, bottom);
                    std::vector<uint8_t> current, above;
                    sources(to - 1, 0, r.bottom, current);
                    for (int32_t y = to - 1; y >= from; --y) {
                        if (y == from)
                            above = before[size_t(b)];
                        else
                            sources(y - 1, 0, r.bottom, above);
                        LockedRow row(mask, y, false);
                        uint8_t* m = row.get();
                        for (int32_t x = x0; x < x1; ++x)
                            if (at(current, x) || at(current, x - 1) || at(above, x) || at(above, x - 1) ||
                                at(above, x + 1))
                                m[x] = 255;
                        current.swap(above);
                    }
                },
                vdr::LoopPerIndex, nullptr, 0, 0, 0);
    }
}

void NFT::createSeamMask(StreamImage* mask, vdr::trect& r, bool wrapArg, StreamImage* firstWeight,
                         StreamImage* secondWeight, StreamImage* firstCoarse, StreamImage* secondCoarse,
                         StreamImage* cost, int32_t imageIndex, bool forceDistance)
{
    if (r.left > r.right || r.top > r.bottom) {
        fillRows(mask, height, width, 0);
        return;
    }
    wrap = wrapArg && r.right - r.left == width;

    // The region step needs the coverage as it was before the decision.
    std::unique_ptr<SeamRegions> regions;
    if (useRegions) {
        regions = std::make_unique<SeamRegions>(mask, wrap, progress);
        regions->releases = &releases;
    }
    // The last step's scratch is gone before this step's is made, so that
    // the two never count together in the memory budget.
    releases.finish();
    auto firstDistance = std::make_unique<StreamImage>(width, height, vdr::kPixelRgba8, true, 0);
    auto secondDistance = std::make_unique<StreamImage>(width, height, vdr::kPixelRgba8, true, 0);
    auto coverage = std::make_unique<StreamImage>(width, height, vdr::kPixelGray8, true, 0);

    if (!forceDistance && firstWeight != nullptr && secondWeight != nullptr)
        applyAlphaComparison(r, mask, firstWeight, secondWeight, useRegions);
    else
        applyDistanceTransforms(r, mask, firstDistance.get(), secondDistance.get(), useRegions, wrap, progress);

    growFirstShare(mask, r);

    if (regions != nullptr) {
        const size_t bytes = size_t(std::min(width, regions->coverage()->getWidth()));
        if (progress)
            progress(-1.0);
        forRows(r.top, r.bottom, [&](int32_t y) {
            LockedRow from(regions->coverage(), y, true);
            LockedRow to(coverage.get(), y, false);
            if (from.get() != nullptr && to.get() != nullptr)
                std::memcpy(to.get(), from.get(), bytes);
        });
        regions->optimize(r, firstWeight, secondWeight, firstCoarse, secondCoarse, cost, imageIndex, forceDistance,
                          firstDistance.get(), secondDistance.get());
        regions.reset();
        // Pixels only the first image covers go back to it.
        if (progress)
            progress(-1.0);
        forRows(r.top, r.bottom, [&](int32_t y) {
            LockedRow row(mask, y, false);
            LockedRow was(coverage.get(), y, true);
            for (int32_t x = r.left; x < r.right; ++x)
                if (was.get()[x] == kFirstOnly)
                    row.get()[x] = 255;
        });
    }
    releases.release(std::move(firstDistance));
    releases.release(std::move(secondDistance));
    releases.release(std::move(coverage));
}

} // namespace KvRenderer
