#pragma once

// Shared pieces of the kernel tests: images of the four RGBA types, forcing
// a kernel level, calling a slot, and a double-precision reference of every
// method that uses the kernels' taps, their float-rounded fractions and the
// Lanczos table rows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "interpolation/InterpolationKernelTable.h"
#include "interpolation/InterpolationKernels.h"
#include "interpolation/InterpolationTables.h"
#include "platform/CpuFeatures.h"

namespace kerneltest {

using vdr::KernelLevel;

inline const char* levelName(KernelLevel level)
{
    switch (level) {
    case KernelLevel::F16c:
        return "F16c";
    case KernelLevel::Fma:
        return "Fma";
    case KernelLevel::Sse2:
        return "Sse2";
    case KernelLevel::Scalar:
        return "Scalar";
    }
    return "?";
}

// The flags that select `level` (before the processor's own flags are
// and-ed in by the override).
inline vdr::CpuFeatureFlags flagsFor(KernelLevel level)
{
    vdr::CpuFeatureFlags f;
    f.sse = 1;
    f.sse2 = level != KernelLevel::Scalar;
    f.sse41 = level == KernelLevel::F16c || level == KernelLevel::Fma;
    f.fma = f.sse41;
    f.f16c = level == KernelLevel::F16c;
    return f;
}

// Forces `level` while it lives; ok() is false when the host lacks it.
class ScopedLevel {
public:
    explicit ScopedLevel(KernelLevel level) : flags_(flagsFor(level)), ok_(vdr::currentKernelLevel() == level)
    {
    }
    bool ok() const { return ok_; }

private:
    vdr::testing::ScopedCpuFeatureFlags flags_;
    bool ok_;
};

inline bool hostHas(KernelLevel level)
{
    ScopedLevel s(level);
    return s.ok();
}

inline uint32_t pixelTypeOfSlot(int slot)
{
    static const uint32_t types[4] = {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf,
                                      vdr::kPixelRgbaFloat};
    return types[slot % 4];
}

inline vdr::PixelKind kindOfSlot(int slot) { return vdr::PixelKind(slot % 4); }
inline bool isHalfSlot(int slot) { return slot % 4 == 2; }
inline bool wrapsSlot(int slot) { return slot >= 4; }

inline const char* slotName(int slot)
{
    static const char* names[8] = {"RGBA8", "RGBA16", "RGBAHalf", "RGBAFloat",
                                   "RGBA8Wrap", "RGBA16Wrap", "RGBAHalfWrap", "RGBAFloatWrap"};
    return names[slot];
}

inline const char* modeName(int mode)
{
    switch (mode) {
    case 0: return "Bilinear";
    case 1: return "CubicNormal";
    case 2: return "CubicSkipEmpty";
    case 3: return "CubicSharper";
    case 4: return "CubicSmoother";
    case 5: return "Lanczos2";
    case 6: return "Lanczos3";
    case 7: return "Lanczos4";
    case 8: return "Lanczos8";
    case 9: return "Spline16";
    case 10: return "Spline36";
    case 11: return "Spline64";
    case 12: return "Nearest";
    case 101: return "Kernel101";
    case 102: return "Kernel102";
    }
    return "Invalid";
}

inline constexpr int allModes[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 101, 102};

// One case of the every-kernel suites: level, mode, slot.
using LevelModeSlot = std::tuple<vdr::KernelLevel, int, int>;

// Every kernel at every level: the four levels x fifteen modes x eight slots.
inline std::vector<LevelModeSlot> everyLevelModeSlot()
{
    std::vector<LevelModeSlot> cases;
    for (vdr::KernelLevel level :
         {vdr::KernelLevel::F16c, vdr::KernelLevel::Fma, vdr::KernelLevel::Sse2, vdr::KernelLevel::Scalar})
        for (int mode : allModes)
            for (int slot = 0; slot < vdr::kernelSlotCount; ++slot)
                cases.emplace_back(level, mode, slot);
    return cases;
}

// Test name of a case, e.g. "Sse2_Lanczos3_RGBAHalfWrap".
inline std::string levelModeSlotName(const ::testing::TestParamInfo<LevelModeSlot>& info)
{
    return std::string(levelName(std::get<0>(info.param))) + "_" + modeName(std::get<1>(info.param)) + "_" +
           slotName(std::get<2>(info.param));
}

// A pixel read as four doubles (half exact, integers as their values).
struct Px {
    double c[4];
};

// An in-memory image of one RGBA type with channel access in doubles.
class TestImage {
public:
    TestImage(int w, int h, uint32_t type) : image(std::make_unique<vdr::tbaseImageData>(w, h, type)), type_(type) {}

    int width() const { return image->width; }
    int height() const { return image->height; }
    int bytes() const { return image->bytesPerPixel; }
    uint8_t* pixel(int x, int y) const { return image->getRow(y) + size_t(x) * bytes(); }

    // Sets channel i of pixel (x, y); half values are truncated to half.
    void set(int x, int y, int i, double v)
    {
        uint8_t* p = pixel(x, y);
        switch (type_) {
        case vdr::kPixelRgba8:
            p[i] = uint8_t(v);
            break;
        case vdr::kPixelRgba16: {
            const uint16_t u = uint16_t(v);
            std::memcpy(p + 2 * i, &u, 2);
            break;
        }
        case vdr::kPixelRgbaHalf: {
            const vdr::half hv = vdr::floatToHalf(float(v));
            std::memcpy(p + 2 * i, &hv.bits, 2);
            break;
        }
        default: {
            const float f = float(v);
            std::memcpy(p + 4 * i, &f, 4);
        }
        }
    }
    void setBits16(int x, int y, int i, uint16_t bits) { std::memcpy(pixel(x, y) + 2 * i, &bits, 2); }

    double get(int x, int y, int i) const { return channel(pixel(x, y), i); }
    double channel(const uint8_t* p, int i) const
    {
        switch (type_) {
        case vdr::kPixelRgba8:
            return p[i];
        case vdr::kPixelRgba16: {
            uint16_t u;
            std::memcpy(&u, p + 2 * i, 2);
            return u;
        }
        case vdr::kPixelRgbaHalf: {
            vdr::half hv;
            std::memcpy(&hv.bits, p + 2 * i, 2);
            return vdr::halfToFloat(hv);
        }
        default: {
            float f;
            std::memcpy(&f, p + 4 * i, 4);
            return f;
        }
        }
    }

    // Every channel of every pixel from `gen(x, y, channel)`.
    template <class F>
    void fill(F gen)
    {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                for (int i = 0; i < 4; ++i)
                    set(x, y, i, gen(x, y, i));
    }

    // Random content: integers over their range; half and float colours in
    // [0, 4) and fourth channels in [0, 1].
    void randomize(uint32_t seed)
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        fill([&](int, int, int i) {
            const double u = unit(rng);
            if (type_ == vdr::kPixelRgba8)
                return std::floor(u * 256.0);
            if (type_ == vdr::kPixelRgba16)
                return std::floor(u * 65536.0);
            return i == 3 ? u : 4.0 * u;
        });
    }

    // Samples through `kernel` (called with this image's own table).
    std::vector<uint8_t> sample(vdr::InterpolationKernel kernel, double x, double y) const
    {
        std::vector<uint8_t> out(size_t(bytes()), 0xCD);
        kernel(&image->table, x, y, out.data());
        return out;
    }

    std::unique_ptr<vdr::tbaseImageData> image;

private:
    uint32_t type_;
};

inline std::vector<uint8_t> outOfRangeBytes(int slot)
{
    const void* p = nullptr;
    size_t n = 0;
    switch (slot % 4) {
    case 0: p = vdr::outOfRangePixelRGBA8; n = 4; break;
    case 1: p = vdr::outOfRangePixelRGBA16; n = 8; break;
    case 2: p = vdr::outOfRangePixelRGBAHalf; n = 8; break;
    default: p = vdr::outOfRangePixelRGBAFloat; n = 16; break;
    }
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
}

// ---------------------------------------------------------------------------
// Double-precision reference

struct Reference {
    bool outOfRange = true;
    bool borderline = false; // too close to a decision threshold to compare
    double c[4] = {0, 0, 0, 0}; // expected channel values (before the store)
    int nx = 0, ny = 0;         // nearest pixel for the fourth channel
    double largestTap = 0;      // largest colour magnitude among the taps used
};

inline double keys(double a, double t)
{
    t = std::fabs(t);
    if (t <= 1)
        return (a + 2) * t * t * t - (a + 3) * t * t + 1;
    if (t < 2)
        return a * t * t * t - 5 * a * t * t + 8 * a * t - 4 * a;
    return 0;
}

inline double splineK(int taps, double t)
{
    t = std::fabs(t);
    const int k = int(std::floor(t));
    const double u = t - k;
    if (taps == 4) {
        if (k == 0) return ((u - 9.0 / 5) * u - 1.0 / 5) * u + 1;
        if (k == 1) return ((-1.0 / 3 * u + 4.0 / 5) * u - 7.0 / 15) * u;
        return 0;
    }
    if (taps == 6) {
        if (k == 0) return ((13.0 / 11 * u - 453.0 / 209) * u - 3.0 / 209) * u + 1;
        if (k == 1) return ((-6.0 / 11 * u + 270.0 / 209) * u - 156.0 / 209) * u;
        if (k == 2) return ((1.0 / 11 * u - 45.0 / 209) * u + 26.0 / 209) * u;
        return 0;
    }
    if (k == 0) return ((49.0 / 41 * u - 6387.0 / 2911) * u - 3.0 / 2911) * u + 1;
    if (k == 1) return ((-24.0 / 41 * u + 4032.0 / 2911) * u - 2328.0 / 2911) * u;
    if (k == 2) return ((6.0 / 41 * u - 1008.0 / 2911) * u + 582.0 / 2911) * u;
    if (k == 3) return ((-1.0 / 41 * u + 168.0 / 2911) * u - 97.0 / 2911) * u;
    return 0;
}

inline int tapsOf(int mode)
{
    switch (mode) {
    case 0: return 2;
    case 5: return 4;
    case 6: return 6;
    case 7: case 11: return 8;
    case 8: return 16;
    case 10: case 102: return 6;
    default: return 4;
    }
}

inline bool rootDomain(int mode, int slot)
{
    const bool fp = slot % 4 >= 2;
    return fp && mode != 0 && mode != 101 && mode != 102;
}

// Per-axis weights of a weighted mode at the float fraction f.
inline std::vector<double> axisWeights(int mode, float f)
{
    const int n = tapsOf(mode);
    const int first = mode == 0 ? 0 : -(n / 2 - 1);
    std::vector<double> w(static_cast<size_t>(n));
    if (mode >= 5 && mode <= 8) {
        const int order = n / 2;
        int row = int(f * 1024.0f);
        if (row > 1023) row = 1023;
        const float* t = vdr::lanczosWeights(order) + row * n;
        for (int k = 0; k < n; ++k) w[size_t(k)] = t[k];
        return w;
    }
    for (int k = 0; k < n; ++k) {
        const double d = (first + k) - double(f); // tap offset minus fraction
        switch (mode) {
        case 0: w[size_t(k)] = k == 0 ? 1.0 - f : double(f); break;
        case 1: w[size_t(k)] = keys(-0.75, d); break;
        case 3: w[size_t(k)] = keys(-1.0, d); break;
        case 4: w[size_t(k)] = keys(-0.5, d); break;
        default: w[size_t(k)] = splineK(n, d); break;
        }
    }
    return w;
}

inline int wrapOnce(int c, int w) { return c < 0 ? c + w : (c >= w ? c - w : c); }

// Columns of the running column of the wrapped kernels (or the plain ones).
inline std::vector<int> tapColumns(int first, int n, int w, bool wrap)
{
    std::vector<int> cols;
    int c = first;
    for (int k = 0; k < n; ++k, ++c) {
        if (wrap) c = wrapOnce(c, w);
        cols.push_back(c);
    }
    return cols;
}

inline double halfSqrtRef(double v) { return v >= 0 ? std::sqrt(v) : v; }

inline Reference reference(const TestImage& img, int mode, int slot, double x, double y)
{
    Reference r;
    const int w = img.width(), h = img.height();
    const bool wrap = wrapsSlot(slot);
    const bool fp = slot % 4 >= 2;
    double xr = x;
    if (wrap && x >= w) xr = x - w;
    if (mode == 12) {
        double sx = x + 0.5, sy = y + 0.5;
        int ix = (sx > -2147483649.0 && sx < 2147483648.0) ? int(sx) : INT32_MIN;
        const int iy = (sy > -2147483649.0 && sy < 2147483648.0) ? int(sy) : INT32_MIN;
        if (wrap && ix >= w) ix -= w;
        if (ix < 0 || ix >= w || iy < 0 || iy >= h) return r;
        r.outOfRange = false;
        r.nx = ix;
        r.ny = iy;
        for (int i = 0; i < 4; ++i) r.c[i] = img.get(ix, iy, i);
        return r;
    }
    if (!(x >= -1.0 && y >= -1.0 && xr < w && y < h)) return r;
    if (mode == 2) {
        const int ix = int(x + 4.0) - 4, iy = int(y + 4.0) - 4;
        const double fx = x - ix, fy = y - iy;
        double wx[4], wy[4];
        for (int k = 0; k < 4; ++k) {
            wx[k] = keys(-0.75, (k - 1) - fx);
            wy[k] = keys(-0.75, (k - 1) - fy);
        }
        const std::vector<int> cols = tapColumns(ix - 1, 4, w, wrap);
        double e = 0, s[4] = {0, 0, 0, 0};
        for (int j = 0; j < 4; ++j) {
            const int row = iy - 1 + j;
            for (int k = 0; k < 4; ++k) {
                const int c = cols[size_t(k)];
                bool empty = row < 0 || row >= h || c < 0 || c >= w;
                if (!empty) {
                    const double a = img.get(c, row, 3);
                    empty = (slot % 4 == 0 && a == 255) || (slot % 4 == 1 && a == 65535) || (fp && (a == 0 || a != a));
                }
                const double wt = wx[k] * wy[j];
                if (empty) {
                    e += wt;
                    continue;
                }
                for (int i = 0; i < 4; ++i) {
                    s[i] += wt * img.get(c, row, i);
                    r.largestTap = std::max(r.largestTap, std::fabs(img.get(c, row, i)));
                }
            }
        }
        if (std::fabs(e - 0.25) < 1e-5) r.borderline = true;
        if (!(e < 0.25)) return r;
        r.outOfRange = false;
        r.nx = -1;
        for (int i = 0; i < 4; ++i) r.c[i] = s[i] / (1 - e);
        return r;
    }
    const int ix = int(xr + 1.0) - 1, iy = int(y + 1.0) - 1;
    const float fx = float(xr - ix), fy = float(y - iy);
    int nx = fx > 0.5f ? ix + 1 : ix;
    if (wrap) nx = wrapOnce(nx, w);
    const int ny = fy > 0.5f ? iy + 1 : iy;
    const bool nearestInside = nx >= 0 && nx < w && ny >= 0 && ny < h;
    r.nx = nx;
    r.ny = ny;
    const int n = tapsOf(mode);
    const int first = mode == 0 ? 0 : -(n / 2 - 1);
    const std::vector<int> cols = tapColumns(ix + first, n, w, wrap);
    if (mode == 101 || mode == 102) {
        std::vector<double> sx, dx, sy, dy;
        auto seq = [&](double t, std::vector<double>& s, std::vector<double>& d) {
            if (mode == 101) {
                s = {1 - t, 2 - t, t + 1, t};
                d = {1 - t, t, t - 1, -t};
            } else {
                s = {1 - t, 2 - t, 4 - 2 * t, 2 * t + 2, t + 1, t};
                d = {3 * t - 3, 2 * t - 5, -5 * t, 5 - 5 * t, 2 * t + 3, 3 * t};
            }
        };
        seq(fx, sx, dx);
        seq(fy, sy, dy);
        double hs[3] = {0, 0, 0}, vs[3] = {0, 0, 0};
        int count = 0;
        for (int j = 0; j < n; ++j) {
            const int row = iy + first + j;
            if (row < 0 || row >= h) continue;
            for (int k = 0; k < n; ++k) {
                const int c = cols[size_t(k)];
                if (c < 0 || c >= w) continue;
                ++count;
                for (int i = 0; i < 3; ++i) {
                    const double v = img.get(c, row, i);
                    hs[i] += dx[size_t(k)] * sy[size_t(j)] * v;
                    vs[i] += sx[size_t(k)] * dy[size_t(j)] * v;
                    r.largestTap = std::max(r.largestTap, std::fabs(v));
                }
            }
        }
        if (count <= (mode == 101 ? 9 : 25) || !nearestInside) return r;
        const double s = (mode == 101 ? 2.0 : 0.2) / count;
        r.outOfRange = false;
        for (int i = 0; i < 3; ++i) r.c[i] = (std::fabs(hs[i]) + std::fabs(vs[i])) * s;
        // The response scales the sums by up to 2 and adds two of them.
        r.largestTap *= 8.0;
        return r;
    }
    const std::vector<double> wx = axisWeights(mode, fx), wy = axisWeights(mode, fy);
    const bool root = rootDomain(mode, slot);
    double sum = 0, acc[3] = {0, 0, 0};
    bool nanChannel[3] = {false, false, false};
    for (int j = 0; j < n; ++j) {
        const int row = iy + first + j;
        if (row < 0 || row >= h) continue;
        for (int k = 0; k < n; ++k) {
            const int c = cols[size_t(k)];
            if (c < 0 || c >= w) continue;
            const double wt = wx[size_t(k)] * wy[size_t(j)];
            sum += wt;
            for (int i = 0; i < 3; ++i) {
                double v = img.get(c, row, i);
                r.largestTap = std::max(r.largestTap, std::fabs(v));
                if (root) {
                    if (slot % 4 == 3 && v < 0) nanChannel[i] = true;
                    v = halfSqrtRef(v);
                }
                acc[i] += wt * v;
            }
        }
    }
    if (std::fabs(sum - 0.5001) < 2e-5) r.borderline = true;
    if (!(sum > 0.5001) || !nearestInside) return r;
    r.outOfRange = false;
    for (int i = 0; i < 3; ++i) {
        double v = acc[i] / sum;
        if (root) v = v * v;
        r.c[i] = nanChannel[i] ? 0.0 : v;
    }
    return r;
}

} // namespace kerneltest
