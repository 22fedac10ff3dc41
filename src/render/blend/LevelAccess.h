#pragma once

// Row access and parallel frames shared by the pyramid operations: a scoped
// row lock with the calling worker's slot, the band frame of 64 rows and
// the column-stripe frame on mainPool.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "image/Geometry.h"
#include "image/StreamImage.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

// One row of a stream image locked for the calling worker; a row outside the
// image (or no image) gives null and locks nothing.
class LockedRow {
public:
    LockedRow() = default;
    LockedRow(StreamImage* image, int32_t row, bool readOnly) { lock(image, row, readOnly); }
    ~LockedRow() { release(); }
    LockedRow(const LockedRow&) = delete;
    LockedRow& operator=(const LockedRow&) = delete;

    uint8_t* lock(StreamImage* image, int32_t row, bool readOnly)
    {
        release();
        if (image != nullptr && row >= 0 && row < image->getHeight()) {
            data = image->lockRow(row, readOnly, vdr::ThreadPool::currentWorkerSlot());
            owner = image;
            index = row;
        }
        return data;
    }
    void release()
    {
        if (owner != nullptr)
            owner->unlockRow(index);
        owner = nullptr;
        data = nullptr;
    }
    uint8_t* get() const { return data; }

private:
    StreamImage* owner = nullptr;
    int32_t index = 0;
    uint8_t* data = nullptr;
};

inline constexpr int32_t kBandRows = 64;

// The rows of `rect` cut into bands of 64, in order.
inline std::vector<vdr::trect> bandsOf(const vdr::trect& rect)
{
    std::vector<vdr::trect> bands;
    for (int32_t top = rect.top; top < rect.bottom; top += kBandRows) {
        vdr::trect band = rect;
        band.top = top;
        band.bottom = std::min(top + kBandRows, rect.bottom);
        bands.push_back(band);
    }
    return bands;
}

// Runs body(band) for each of bandsOf(rect) on mainPool, one task per band,
// without progress.
template <class Body>
void forEachBand(const vdr::trect& rect, Body&& body)
{
    const std::vector<vdr::trect> bands = bandsOf(rect);
    if (bands.empty())
        return;
    vdr::mainPool.loop(
        0, int(bands.size()), [&](int b) { body(bands[size_t(b)]); }, vdr::LoopPerIndex, nullptr, 0, 0, 0);
}

// Cuts the columns of `rect` into stripes of at least 64 columns, at most one
// per worker of mainPool, and runs body(stripe) for each. Every report of the
// loop reaches `keepAlive` as -1 (no fraction); after the loop it is called
// once more with -1.
template <class Body>
void forEachColumnStripe(const vdr::trect& rect, const std::function<void(double)>& keepAlive, Body&& body)
{
    const int32_t width = rect.right - rect.left;
    if (width > 0) {
        const int32_t workers = std::max(vdr::mainPool.threadCount(), 1);
        const int32_t stripeWidth = std::max(64, (width + workers - 1) / workers);
        const int32_t stripes = (width + stripeWidth - 1) / stripeWidth;
        std::function<void(double)> copy = keepAlive;
        vdr::ThreadPool::ProgressFn loopProgress;
        if (copy)
            loopProgress = [copy](double) { copy(-1.0); };
        vdr::mainPool.loop(
            0, stripes,
            [&](int t) {
                vdr::trect stripe = rect;
                stripe.left = rect.left + t * stripeWidth;
                stripe.right = std::min(rect.right, stripe.left + stripeWidth);
                body(stripe);
            },
            vdr::LoopPerIndex, loopProgress, 0, 0, 0);
    }
    if (keepAlive)
        keepAlive(-1.0);
}

} // namespace KvRenderer
