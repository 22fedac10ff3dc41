#include "image/GaussFilter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "threading/ThreadPool.h"

namespace vdr {

using KvRenderer::StreamImage;

namespace {

// Four channel sums and a weight sum.
struct Entry {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float w = 0.0f;

    void operator+=(const Entry& o)
    {
        for (int k = 0; k < 4; ++k)
            v[k] += o.v[k];
        w += o.w;
    }
};

inline Entry sum(const Entry& a, const Entry& b)
{
    Entry r = a;
    r += b;
    return r;
}

// Four cascaded two-tap sums: the output is x(n) + 4x(n-1) + 6x(n-2) +
// 4x(n-3) + x(n-4), the binomial sum of the last five inputs.
inline Entry feed(Entry* s, const Entry& x)
{
    const Entry y0 = sum(x, s[0]);
    s[0] = x;
    const Entry y1 = sum(y0, s[1]);
    s[1] = y0;
    const Entry y2 = sum(y1, s[2]);
    s[2] = y1;
    const Entry out = sum(y2, s[3]);
    s[3] = y2;
    return out;
}

inline uint16_t load16(const uint8_t* p, int i)
{
    uint16_t v;
    std::memcpy(&v, p + 2 * i, 2);
    return v;
}
inline void store16(uint8_t* p, int i, uint16_t v) { std::memcpy(p + 2 * i, &v, 2); }

// Sample of one pixel: weight 1 when it counts, else everything 0.
template <class Pixel>
Entry sampleOf(const uint8_t* p)
{
    Entry e;
    if constexpr (std::is_same_v<Pixel, PixelGray8>) {
        // Grey pixels have no opacity: every pixel counts.
        e.v[0] = float(p[0]);
    } else if constexpr (std::is_same_v<Pixel, PixelRgba8>) {
        const uint8_t t = p[3];
        if (t == 255)
            return e;
        for (int k = 0; k < 3; ++k)
            e.v[k] = float(p[k]);
        e.v[3] = float(255 - t) * (1.0f / 255.0f);
    } else if constexpr (std::is_same_v<Pixel, PixelRgba15> || std::is_same_v<Pixel, PixelRgba16>) {
        const uint16_t t = load16(p, 3);
        if (t >= 65280)
            return e;
        for (int k = 0; k < 3; ++k) {
            const uint16_t c = load16(p, k);
            e.v[k] = std::is_same_v<Pixel, PixelRgba15> ? float(int16_t(c)) : float(c);
        }
        // The transparency counts at the precision of its high byte.
        e.v[3] = float(65280 - (t & 0xFF00)) * (1.0f / 65280.0f);
    } else if constexpr (std::is_same_v<Pixel, PixelRgbaHalf>) {
        const uint16_t o = load16(p, 3);
        // Positive and finite: sign clear, not zero, exponent not all ones.
        if ((o & 0x8000) != 0 || o == 0 || (o & 0x7C00) == 0x7C00)
            return e;
        half h[4];
        std::memcpy(h, p, 8);
        halfRgbaToFloat(h, e.v);
    } else {
        float f[4];
        std::memcpy(f, p, 16);
        if (f[3] <= 0.0f)
            return e;
        std::memcpy(e.v, f, 16);
    }
    e.w = 1.0f;
    return e;
}

template <class Pixel>
void storeResult(const Entry& s, uint8_t* p)
{
    if constexpr (std::is_same_v<Pixel, PixelGray8>) {
        p[0] = s.w == 0.0f ? uint8_t(0) : uint8_t(int32_t(s.v[0] / s.w + 0.5f));
        return;
    }
    if (s.w == 0.0f) {
        std::memset(p, 0, Pixel::bytes);
        if constexpr (std::is_same_v<Pixel, PixelRgba8>)
            p[3] = 255;
        else if constexpr (std::is_same_v<Pixel, PixelRgba15> || std::is_same_v<Pixel, PixelRgba16>)
            store16(p, 3, 65535);
        return;
    }
    const float inv = 1.0f / s.w;
    float c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = s.v[k] * inv;
    float e = s.v[3] * (1.0f / 256.0f);
    if (e > 1.0f)
        e = 1.0f;
    if (!(e >= 0.0f))
        e = 0.0f;
    if constexpr (std::is_same_v<Pixel, PixelRgba8>) {
        for (int k = 0; k < 3; ++k)
            p[k] = uint8_t(int32_t(c[k] + 0.5f));
        p[3] = e >= 1.0f ? 0 : uint8_t(int32_t((1.0f - e) * 255.0f + 0.5f));
    } else if constexpr (std::is_same_v<Pixel, PixelRgba15> || std::is_same_v<Pixel, PixelRgba16>) {
        for (int k = 0; k < 3; ++k)
            store16(p, k, uint16_t(int32_t(c[k] + 0.5f)));
        store16(p, 3, e >= 1.0f ? uint16_t(0) : uint16_t(int32_t((1.0f - e) * 65279.0f + 0.5f)));
    } else if constexpr (std::is_same_v<Pixel, PixelRgbaHalf>) {
        half h[4];
        for (int k = 0; k < 3; ++k)
            floatToHalf(h[k], c[k]);
        floatToHalf(h[3], e);
        std::memcpy(p, h, 8);
    } else {
        const float f[4] = {c[0], c[1], c[2], e};
        std::memcpy(p, f, 16);
    }
}

} // namespace

template <class Pixel, int Width, int Step, int ProcessorFlag>
void gauss_2P(StreamImage& image, const trect& rect)
{
    static_assert(Width == 5 && Step == 1, "only the 5 x 5 binomial kernel exists");
    const int32_t W = image.width;
    const int32_t H = image.height;
    if (W < 3)
        return;
    const int32_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    const int32_t Wr = right - left;
    if (Wr <= 0 || bottom <= top)
        return;

    const int32_t T = std::max(mainPool.threadCount(), 1);
    // The ring is budgeted at 32 MiB; a band has at least one row per worker.
    const int32_t bandStep = std::max<int32_t>(33'554'432 / (32 * W) - 2, T);
    const int32_t ringRows = bandStep + 2;
    const int32_t colChunk = std::max((Wr + T - 1) / T, 16);
    const int32_t chunkCount = (Wr + colChunk - 1) / colChunk;

    // Column states: per chunk slot four planes of W cascade stages, kept
    // from band to band; all buffers are obtained before any pixel changes.
    std::unique_ptr<Entry[]> columnStates(new Entry[size_t(T) * 4 * size_t(W)]());
    std::unique_ptr<Entry[]> ring(new Entry[size_t(ringRows) * size_t(W)]);

    for (int32_t bandStart = top - 2; bandStart < bottom + 2; bandStart += bandStep) {
        const int32_t bandEnd = std::min(bandStart + bandStep, bottom + 2);
        mainPool.loop(
            bandStart, bandEnd,
            [&](int r) {
                if (r < 0 || r >= H)
                    return;
                Entry cascade[4];
                const uint8_t* row = image.lockRow(r, true, ThreadPool::currentWorkerSlot());
                Entry* out = ring.get() + size_t((r + 2) % ringRows) * size_t(W);
                for (int32_t c = left - 2; c <= right + 1; ++c) {
                    const int32_t x = c < 0 ? c + W : (c >= W ? c - W : c);
                    const Entry sample = (x >= 0 && x < W) ? sampleOf<Pixel>(row + size_t(x) * Pixel::bytes) : Entry();
                    const Entry result = feed(cascade, sample);
                    if (c - 2 >= 0)
                        out[c - 2] = result;
                }
                image.unlockRow(r);
            },
            LoopInterleaved, ThreadPool::ProgressFn(), 0, 0, 0);
        mainPool.loop(
            0, chunkCount,
            [&](int a) {
                const int32_t c0 = left + a * colChunk;
                const int32_t c1 = std::min(right, c0 + colChunk);
                Entry* planes = columnStates.get() + size_t(a) * 4 * size_t(W);
                const int slot = ThreadPool::currentWorkerSlot();
                for (int32_t i = bandStart; i < bandEnd; ++i) {
                    const int32_t src = std::clamp(i, 0, H - 1);
                    const Entry* in = ring.get() + size_t((src + 2) % ringRows) * size_t(W);
                    const int32_t o = i - 2;
                    uint8_t* outRow = (o >= top && o < bottom) ? image.lockRow(o, false, slot) : nullptr;
                    for (int32_t j = c0; j < c1; ++j) {
                        Entry stages[4] = {planes[j], planes[size_t(W) + j], planes[2 * size_t(W) + j],
                                           planes[3 * size_t(W) + j]};
                        const Entry result = feed(stages, in[j]);
                        for (int k = 0; k < 4; ++k)
                            planes[size_t(k) * size_t(W) + j] = stages[k];
                        if (outRow)
                            storeResult<Pixel>(result, outRow + size_t(j) * Pixel::bytes);
                    }
                    if (outRow)
                        image.unlockRow(o);
                }
            },
            LoopChunked, ThreadPool::ProgressFn(), 0, 0, 0);
    }
}

template <class Pixel, int Width, int Step, int ProcessorFlag>
void gauss_SM(StreamImage& image, const trect& rect)
{
    static_assert(Width == 5 && Step == 1, "only the 5 x 5 binomial kernel exists");
    const int32_t W = image.width;
    const int32_t H = image.height;
    const int32_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    if (W <= 0 || H <= 0 || right <= left || bottom <= top)
        return;
    // One column cascade per walked column j = left - 2 .. right + 1; the
    // horizontal sum fed at column j is centred on column j - 2.
    const int32_t span = right - left + 6;
    std::unique_ptr<Entry[]> columns(new Entry[size_t(span) * 4]());
    const int slot = ThreadPool::currentWorkerSlot();
    for (int32_t i = top - 2; i <= bottom + 1; ++i) {
        const int32_t src = std::clamp(i, 0, H - 1);
        const int32_t o = i - 2;
        // Below the image the output row is the clamped source row itself:
        // then both locks are for writing.
        const uint8_t* in = image.lockRow(src, o != src, slot);
        uint8_t* out = (o >= top && o < bottom) ? image.lockRow(o, false, slot) : nullptr;
        Entry cascade[4];
        for (int32_t j = left - 2; j <= right + 1; ++j) {
            const int32_t x = j < 0 ? j + W : (j >= W ? j - W : j);
            const Entry sample = (x >= 0 && x < W) ? sampleOf<Pixel>(in + size_t(x) * Pixel::bytes) : Entry();
            const Entry horizontal = feed(cascade, sample);
            Entry* stages = columns.get() + size_t(j - left + 2) * 4;
            const Entry result = feed(stages, horizontal);
            if (out && j - 2 >= left && j - 2 < right)
                storeResult<Pixel>(result, out + size_t(j - 2) * Pixel::bytes);
        }
        if (out)
            image.unlockRow(o);
        image.unlockRow(src);
    }
}

#define KORVANE_GAUSS_INSTANCES(P)                                                                    \
    template void gauss_2P<P, 5, 1, 0>(StreamImage&, const trect&);                                   \
    template void gauss_2P<P, 5, 1, 1>(StreamImage&, const trect&);                                   \
    template void gauss_SM<P, 5, 1, 0>(StreamImage&, const trect&);                                   \
    template void gauss_SM<P, 5, 1, 1>(StreamImage&, const trect&);
KORVANE_GAUSS_INSTANCES(PixelRgba8)
KORVANE_GAUSS_INSTANCES(PixelRgba15)
KORVANE_GAUSS_INSTANCES(PixelRgba16)
KORVANE_GAUSS_INSTANCES(PixelRgbaHalf)
KORVANE_GAUSS_INSTANCES(PixelRgbaFloat)
template void gauss_SM<PixelGray8, 5, 1, 0>(StreamImage&, const trect&);
template void gauss_SM<PixelGray8, 5, 1, 1>(StreamImage&, const trect&);
#undef KORVANE_GAUSS_INSTANCES

namespace {

// Calls run with the pixel class of the image's type (grey only when the
// filter has a grey instance); other types are left as they are.
template <class Run>
void byPixelType(uint32_t pixelType, bool withGrey, Run&& run)
{
    switch (pixelType) {
    case kPixelRgba8:
        run(std::type_identity<PixelRgba8>{});
        break;
    case kPixelGray8:
        if (withGrey)
            run(std::type_identity<PixelGray8>{});
        break;
    case kPixelRgba15:
        run(std::type_identity<PixelRgba15>{});
        break;
    case kPixelRgba16:
        run(std::type_identity<PixelRgba16>{});
        break;
    case kPixelRgbaHalf:
        run(std::type_identity<PixelRgbaHalf>{});
        break;
    case kPixelRgbaFloat:
        run(std::type_identity<PixelRgbaFloat>{});
        break;
    default:
        break;
    }
}

} // namespace

void gaussFilter(StreamImage& image, const trect& rect, bool sse)
{
    byPixelType(image.pixelType, false, [&](auto pixel) {
        using P = typename decltype(pixel)::type;
        if constexpr (!std::is_same_v<P, PixelGray8>) {
            if (sse)
                gauss_2P<P, 5, 1, 1>(image, rect);
            else
                gauss_2P<P, 5, 1, 0>(image, rect);
        }
    });
}

void gaussFilterSmall(StreamImage& image, const trect& rect, bool sse)
{
    byPixelType(image.pixelType, true, [&](auto pixel) {
        using P = typename decltype(pixel)::type;
        if (sse)
            gauss_SM<P, 5, 1, 1>(image, rect);
        else
            gauss_SM<P, 5, 1, 0>(image, rect);
    });
}

} // namespace vdr
