#pragma once

// The bodies of the scaling templates, written once over the image classes
// (in-memory rows or stream rows) and the four RGBA pixel types. Only the
// units that instantiate them include this header; everybody else calls the
// entries of ImageScaling.h.
//
// Pixel type 8192 is served by the RGBA16 instances and read and written as
// full-range 16-bit values: the 8192 images that reach the scaling code are
// blender results, which keep the tag but hold 0..65535 after the final
// collapse.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "interpolation/InterpolationKernelTable.h"
#include "interpolation/StreamKernels.h"
#include "threading/ThreadPool.h"

namespace vdr::scaling {

using ProgressFunction = std::function<void(double)>;

// ---- Pixel classes ----------------------------------------------------------

template <class P>
inline constexpr bool isIntegerPixel = std::is_same_v<P, PixelRgba8> || std::is_same_v<P, PixelRgba16>;

template <class P>
constexpr int kernelSlotOf()
{
    if constexpr (std::is_same_v<P, PixelRgba8>)
        return SlotRgba8;
    else if constexpr (std::is_same_v<P, PixelRgba16>)
        return SlotRgba16;
    else if constexpr (std::is_same_v<P, PixelRgbaHalf>)
        return SlotRgbaHalf;
    else
        return SlotRgbaFloat;
}

// Kernel slot of a pixel type code (8192 samples through the 16-bit slot), -1
// for the types without an RGBA class.
inline int kernelSlotOfType(uint32_t code)
{
    int slot = -1;
    withRgbaPixelClass(code, [&](auto p) { slot = kernelSlotOf<typename decltype(p)::type>(); });
    return slot;
}

// Calls f(P, Q) for the classes of both codes; false when either has none.
template <class F>
bool withRgbaClassPair(uint32_t sourceCode, uint32_t targetCode, F&& f)
{
    bool matched = false;
    withRgbaPixelClass(sourceCode, [&](auto p) {
        matched = withRgbaPixelClass(targetCode, [&](auto q) { f(p, q); });
    });
    return matched;
}

// ---- Row access ---------------------------------------------------------------

// In-memory images are read and written straight through their row table;
// stream rows are pinned with the calling thread's worker slot and released
// as soon as the row has been read or written.
template <class Image>
struct Rows {
    static const uint8_t* lockRead(Image& image, int32_t row) { return image.getRow(row); }
    static uint8_t* lockWrite(Image& image, int32_t row) { return image.getRow(row); }
    static void unlock(Image&, int32_t) {}
};

template <>
struct Rows<KvRenderer::StreamImage> {
    static const uint8_t* lockRead(KvRenderer::StreamImage& image, int32_t row)
    {
        return image.lockRow(row, true, ThreadPool::currentWorkerSlot());
    }
    static uint8_t* lockWrite(KvRenderer::StreamImage& image, int32_t row)
    {
        return image.lockRow(row, false, ThreadPool::currentWorkerSlot());
    }
    static void unlock(KvRenderer::StreamImage& image, int32_t row) { image.unlockRow(row); }
};

// Stores the mode and fills the table with the kernels of the image's kind
// for the processor level.
inline void setKernelMode(KvRenderer::StreamImage& image, int32_t mode) { image.table.setStreamMode(mode); }
inline void setKernelMode(tbaseImageData& image, int32_t mode) { image.table.setImageMode(mode); }

// ---- Conversions ------------------------------------------------------------------

// One sampled pixel of class P into one pixel of class Q (the interpolating
// rescale). Between the integer classes and between half and float only the
// number format changes; across the two kinds the colour goes through `cms`,
// or through the tone mapper from half or float into an integer class.
template <class P, class Q>
inline void convertSample(const InternalCMS& cms, const hdr::PostProcessTonemap* tonemap,
                          const void* src, void* dst)
{
    if constexpr (std::is_same_v<P, Q>) {
        std::memcpy(dst, src, P::bytes);
    } else if constexpr (std::is_same_v<P, PixelRgba8> && std::is_same_v<Q, PixelRgba16>) {
        pixelRgba8ToRgba16(nullptr, src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgba16> && std::is_same_v<Q, PixelRgba8>) {
        pixelRgba16ToRgba8(src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgba8> && std::is_same_v<Q, PixelRgbaHalf>) {
        InternalCMS::pixelRgba8ToHalf(&cms, src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgba8> && std::is_same_v<Q, PixelRgbaFloat>) {
        InternalCMS::pixelRgba8ToFloat(&cms, src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgba16> && std::is_same_v<Q, PixelRgbaHalf>) {
        InternalCMS::pixelRgba16ToHalf(&cms, src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgba16> && std::is_same_v<Q, PixelRgbaFloat>) {
        InternalCMS::pixelRgba16ToFloat(&cms, src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgbaHalf> && std::is_same_v<Q, PixelRgbaFloat>) {
        pixelHalfToFloat(src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgbaFloat> && std::is_same_v<Q, PixelRgbaHalf>) {
        pixelFloatToHalf(src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgbaHalf> && std::is_same_v<Q, PixelRgba8>) {
        if (tonemap)
            tonemap->pixelHalfToRgba8(static_cast<const uint16_t*>(src), static_cast<uint8_t*>(dst));
        else
            InternalCMS::pixelHalfToRgba8(&cms, src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgbaHalf> && std::is_same_v<Q, PixelRgba16>) {
        if (tonemap)
            tonemap->pixelHalfToRgba16(static_cast<const uint16_t*>(src), static_cast<uint16_t*>(dst));
        else
            InternalCMS::pixelHalfToRgba16(&cms, src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgbaFloat> && std::is_same_v<Q, PixelRgba8>) {
        if (tonemap)
            tonemap->pixelFloatToRgba8(static_cast<const float*>(src), static_cast<uint8_t*>(dst));
        else
            InternalCMS::pixelFloatToRgba8(&cms, src, dst);
    } else {
        static_assert(std::is_same_v<P, PixelRgbaFloat> && std::is_same_v<Q, PixelRgba16>);
        if (tonemap)
            tonemap->pixelFloatToRgba16(static_cast<const float*>(src), static_cast<uint16_t*>(dst));
        else
            InternalCMS::pixelFloatToRgba16(&cms, src, dst);
    }
}

// A source pixel of class P into the working pixel of the area downscale
// into class Q (four floats, the fourth an opacity).
template <class P, class Q>
inline void toWorking(const InternalCMS& cms, const void* src, float* dst)
{
    if constexpr (std::is_same_v<P, PixelRgba8>) {
        if constexpr (isIntegerPixel<Q>)
            pixelRgba8ToFloat(src, dst);
        else
            InternalCMS::pixelRgba8ToFloat(&cms, src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgba16>) {
        if constexpr (isIntegerPixel<Q>)
            pixelRgba16ToFloat(src, dst);
        else
            InternalCMS::pixelRgba16ToFloat(&cms, src, dst);
    } else if constexpr (std::is_same_v<P, PixelRgbaHalf>) {
        pixelHalfToFloat(src, dst);
    } else {
        std::memcpy(dst, src, 16);
    }
}

// The converter of finished working pixels into class Q, chosen once per
// target row (the tone mapper applies only from half or float into an
// integer class).
template <class P, class Q>
struct FromWorking {
    const InternalCMS* cms = nullptr;
    const hdr::PostProcessTonemap* tonemap = nullptr;

    void operator()(const float* src, void* dst) const
    {
        if constexpr (std::is_same_v<Q, PixelRgbaFloat>) {
            std::memcpy(dst, src, 16);
        } else if constexpr (std::is_same_v<Q, PixelRgbaHalf>) {
            pixelFloatToHalf(src, dst);
        } else if constexpr (isIntegerPixel<P>) {
            if constexpr (std::is_same_v<Q, PixelRgba8>)
                pixelFloatToRgba8(src, dst);
            else
                pixelFloatToRgba16(src, dst);
        } else if constexpr (std::is_same_v<Q, PixelRgba8>) {
            if (tonemap)
                tonemap->pixelFloatToRgba8(src, static_cast<uint8_t*>(dst));
            else
                InternalCMS::pixelFloatToRgba8(cms, src, dst);
        } else {
            if (tonemap)
                tonemap->pixelFloatToRgba16(src, static_cast<uint16_t*>(dst));
            else
                InternalCMS::pixelFloatToRgba16(cms, src, dst);
        }
    }
};

// ---- Interpolating rescale -------------------------------------------------------

// Every target pixel is the source sampled at the corner-aligned position
// through the source's plain kernel of class P, converted to class Q.
template <class SourceImage, class P, class TargetImage, class Q>
void getScaledImage(SourceImage* source, TargetImage* target, tInterpolationMode mode,
                    const InternalCMS& cms, const hdr::PostProcessTonemap* tonemap, bool reportProgress,
                    ProgressFunction progress)
{
    setKernelMode(*source, mode);
    const int32_t sw = source->width;
    const int32_t sh = source->height;
    const int32_t tw = target->width;
    const int32_t th = target->height;
    const double sx = tw > 1 ? double(sw - 1) / double(tw - 1) : 0.0;
    const double sy = th > 1 ? double(sh - 1) / double(th - 1) : 0.0;
    ProgressFunction loopProgress = reportProgress ? std::move(progress) : ProgressFunction();
    progress = nullptr;
    const InterpolationKernel kernel = source->table.kernel(kernelSlotOf<P>());
    // A table that was never filled (a mode that selects no kernels on a
    // fresh image) has nothing to sample with.
    if (th <= 0 || kernel == nullptr)
        return;
    const InterpolationKernelTable* table = &source->table;
    auto row = [&](int r) {
        const double y = double(r) * sy;
        uint8_t* out = Rows<TargetImage>::lockWrite(*target, r);
        for (int32_t c = 0; c < tw; ++c) {
            alignas(16) P sample;
            kernel(table, double(c) * sx, y, &sample);
            convertSample<P, Q>(cms, tonemap, &sample, out + size_t(c) * Q::bytes);
        }
        Rows<TargetImage>::unlock(*target, r);
    };
    mainPool.loop(0, th, row, LoopInterleaved, std::move(loopProgress), 0, 0, 0);
}

// ---- Area-weighted downscale -------------------------------------------------------

// Test hook: a task count that replaces the pool's thread count (0: none).
int downscaleTaskCountOverride();

template <class SourceImage, class P, class TargetImage, class Q>
bool downscaleContent(SourceImage* source, TargetImage* target, const InternalCMS& cms,
                      const hdr::PostProcessTonemap* tonemap, ProgressFunction progress)
{
    const int32_t Ws = source->width;
    const int32_t Hs = source->height;
    const int32_t Wt = target->width;
    const int32_t Ht = target->height;
    if (Ws < Wt || Hs < Ht)
        return false;
    // A target without rows or columns gets nothing written.
    if (Wt <= 0 || Ht <= 0)
        return true;

    int32_t T = mainPool.pendingTasks() > 0 ? 1 : mainPool.threadCount();
    if (const int forced = downscaleTaskCountOverride(); forced > 0)
        T = forced;
    int32_t C = (Wt + T - 1) / T;
    if (C < 128)
        C = 128;
    const int32_t K = (Wt + C - 1) / C;
    std::atomic<int32_t> counter{0};
    const double total = double(K) * double(Hs);

    ProgressFunction loopProgress;
    if (ThreadPool::isControllingThread()) {
        loopProgress = [&progress, &counter, total](double) {
            if (progress && ThreadPool::isControllingThread())
                progress(double(counter.load(std::memory_order_relaxed)) / total);
        };
    } else {
        loopProgress = [](double) {};
    }

    const double w = double(Ws) / double(Wt);
    const double v = double(Hs) / double(Ht);
    const float area = float(v * w);
    const double threshold = 0.5 * double(area);

    auto chunk = [&](int k) {
        const int32_t x0 = k * C;
        const int32_t x1 = std::min(x0 + C, Wt);
        const int32_t m0 = int32_t(double(x0) * w);
        const int32_t m1 = std::min(int32_t(double(x1) * w + 1.0), Ws);

        const size_t n4 = size_t(Wt) * 4;
        std::unique_ptr<float[]> sumsA(new float[n4]());
        std::unique_ptr<float[]> sumsB(new float[n4]());
        std::unique_ptr<float[]> weightsA(new float[size_t(Wt)]());
        std::unique_ptr<float[]> weightsB(new float[size_t(Wt)]());
        std::unique_ptr<float[]> converted(new float[(size_t(Ws) + 1) * 4]);
        std::unique_ptr<float[]> finished(new float[n4]);
        float* sums = sumsA.get();
        float* carrySums = sumsB.get();
        float* weights = weightsA.get();
        float* carryWeights = weightsB.get();

        int32_t j = 0;
        double r = v;
        for (int32_t y = 0; y < Hs; ++y) {
            counter.fetch_add(1, std::memory_order_relaxed);
            const float J = r >= 1.0 ? 1.0f : float(r);
            const float carry = 1.0f - J;
            {
                const uint8_t* row = Rows<SourceImage>::lockRead(*source, y);
                for (int32_t m = m0; m < m1; ++m)
                    toWorking<P, Q>(cms, row + size_t(m) * P::bytes, converted.get() + size_t(m) * 4);
                Rows<SourceImage>::unlock(*source, y);
            }
            auto add = [&](int32_t x, int32_t m, float q) {
                const float* p = converted.get() + size_t(m) * 4;
                const float o = p[3];
                // Empty pixels (opacity 0 of either sign, or NaN) are left out.
                if (!(o > 0.0f) && !(o < 0.0f))
                    return;
                const float qj = q * J;
                weights[x] += qj;
                float* s = sums + size_t(x) * 4;
                for (int ch = 0; ch < 4; ++ch)
                    s[ch] += qj * p[ch];
                if (J < 1.0f) {
                    const float qc = q * carry;
                    carryWeights[x] += qc;
                    float* cs = carrySums + size_t(x) * 4;
                    for (int ch = 0; ch < 4; ++ch)
                        cs[ch] += qc * p[ch];
                }
            };
            for (int32_t x = x0; x < x1; ++x) {
                const double L = double(x) * w;
                const int32_t M = int32_t(L);
                int32_t N = int32_t(L + w);
                if (N >= Ws)
                    N = Ws - 1;
                float h = float(double(M) - L);
                for (int32_t m = M; m < N; ++m) {
                    h = h + 1.0f;
                    add(x, m, std::min(h, 1.0f));
                }
                add(x, N, float(w - double(h)));
            }
            if (r <= 1.0 || y == Hs - 1) {
                if (j < Ht) {
                    for (int32_t x = x0; x < x1; ++x) {
                        float* f = finished.get() + size_t(x) * 4;
                        const float wt = weights[x];
                        if (double(wt) > threshold) {
                            const float* s = sums + size_t(x) * 4;
                            for (int ch = 0; ch < 4; ++ch)
                                f[ch] = s[ch] / wt;
                        } else {
                            f[0] = f[1] = f[2] = f[3] = 0.0f;
                        }
                    }
                    const FromWorking<P, Q> out{&cms, tonemap};
                    uint8_t* dst = Rows<TargetImage>::lockWrite(*target, j);
                    for (int32_t x = x0; x < x1; ++x)
                        out(finished.get() + size_t(x) * 4, dst + size_t(x) * Q::bytes);
                    Rows<TargetImage>::unlock(*target, j);
                }
                std::fill(sums + size_t(x0) * 4, sums + size_t(x1) * 4, 0.0f);
                std::fill(weights + x0, weights + x1, 0.0f);
                r += v;
                ++j;
                std::swap(sums, carrySums);
                std::swap(weights, carryWeights);
            }
            r -= 1.0;
        }
    };

    mainPool.loop(0, K, chunk, LoopPerIndex, std::move(loopProgress), T, 0, 0);
    progress = nullptr;
    return true;
}

} // namespace vdr::scaling
