#pragma once

// The named interpolation kernels of in-memory images and the lists they are
// generated from. Nothing calls a kernel by name in production code: the
// fillers store them in an image's InterpolationKernelTable. The names are
// declared so that the fillers, the input-image samplers, the tests and the
// benchmarks can refer to individual members.
//
// Naming: interp + method word + pixel word + (Wrap) + level word
// (F16c, Fma, Sse2, Scalar). The members of CubicSkipEmpty and Nearest serve
// every level and carry no level word.

#include "interpolation/InterpolationKernelTable.h"

// X(methodWord, modeNumber, extra...) for every method that has a member per
// level; arguments after X are passed on to every X.
#define KORVANE_LEVELLED_METHODS(X, ...) \
    X(Bilinear, 0 __VA_OPT__(, ) __VA_ARGS__)                  \
    X(CubicNormal, 1 __VA_OPT__(, ) __VA_ARGS__)               \
    X(CubicSharper, 3 __VA_OPT__(, ) __VA_ARGS__)              \
    X(CubicSmoother, 4 __VA_OPT__(, ) __VA_ARGS__)             \
    X(Lanczos2, 5 __VA_OPT__(, ) __VA_ARGS__)                  \
    X(Lanczos3, 6 __VA_OPT__(, ) __VA_ARGS__)                  \
    X(Lanczos4, 7 __VA_OPT__(, ) __VA_ARGS__)                  \
    X(Lanczos8, 8 __VA_OPT__(, ) __VA_ARGS__)                  \
    X(Spline16, 9 __VA_OPT__(, ) __VA_ARGS__)                  \
    X(Spline36, 10 __VA_OPT__(, ) __VA_ARGS__)                 \
    X(Spline64, 11 __VA_OPT__(, ) __VA_ARGS__)                 \
    X(Kernel101, 101 __VA_OPT__(, ) __VA_ARGS__)               \
    X(Kernel102, 102 __VA_OPT__(, ) __VA_ARGS__)

// The methods whose FMA level has members of its own in every slot.
#define KORVANE_FMA_OWN_METHODS(X, ...) \
    X(CubicNormal, 1 __VA_OPT__(, ) __VA_ARGS__)              \
    X(CubicSharper, 3 __VA_OPT__(, ) __VA_ARGS__)             \
    X(CubicSmoother, 4 __VA_OPT__(, ) __VA_ARGS__)            \
    X(Spline16, 9 __VA_OPT__(, ) __VA_ARGS__)

// The methods whose FMA level takes the F16C members outside the half slots.
#define KORVANE_FMA_SHARED_METHODS(X, ...) \
    X(Bilinear, 0 __VA_OPT__(, ) __VA_ARGS__)                    \
    X(Lanczos2, 5 __VA_OPT__(, ) __VA_ARGS__)                    \
    X(Lanczos3, 6 __VA_OPT__(, ) __VA_ARGS__)                    \
    X(Lanczos4, 7 __VA_OPT__(, ) __VA_ARGS__)                    \
    X(Lanczos8, 8 __VA_OPT__(, ) __VA_ARGS__)                    \
    X(Spline36, 10 __VA_OPT__(, ) __VA_ARGS__)                   \
    X(Spline64, 11 __VA_OPT__(, ) __VA_ARGS__)                   \
    X(Kernel101, 101 __VA_OPT__(, ) __VA_ARGS__)                 \
    X(Kernel102, 102 __VA_OPT__(, ) __VA_ARGS__)

// The level-independent methods.
#define KORVANE_SHARED_METHODS(X, ...) \
    X(CubicSkipEmpty, 2 __VA_OPT__(, ) __VA_ARGS__)          \
    X(Nearest, 12 __VA_OPT__(, ) __VA_ARGS__)

// S(pixelWord, wrapWord, pixelKind, wrapped) in slot order; the two halves
// of the list split the half-float slots from the others.
#define KORVANE_HALF_SLOTS(S, ...)                \
    S(RGBAHalf, , PixelKind::Half, false, __VA_ARGS__) \
    S(RGBAHalf, Wrap, PixelKind::Half, true, __VA_ARGS__)

#define KORVANE_NON_HALF_SLOTS(S, ...)                     \
    S(RGBA8, , PixelKind::Rgba8, false, __VA_ARGS__)       \
    S(RGBA16, , PixelKind::Rgba16, false, __VA_ARGS__)     \
    S(RGBAFloat, , PixelKind::Float, false, __VA_ARGS__)   \
    S(RGBA8, Wrap, PixelKind::Rgba8, true, __VA_ARGS__)    \
    S(RGBA16, Wrap, PixelKind::Rgba16, true, __VA_ARGS__)  \
    S(RGBAFloat, Wrap, PixelKind::Float, true, __VA_ARGS__)

#define KORVANE_ALL_SLOTS(S, ...)            \
    KORVANE_NON_HALF_SLOTS(S, __VA_ARGS__)   \
    KORVANE_HALF_SLOTS(S, __VA_ARGS__)

// S(pixelWord, wrapWord, pixelKind, wrapped, methodWord, levelWord) once for
// every named member of every level: the per-level methods at F16C, SSE2 and
// scalar in all slots, the FMA level's own members, and the level-independent
// members without level word.
#define KORVANE_MEMBERS_LEVELLED_(method, mode, S) \
    KORVANE_ALL_SLOTS(S, method, F16c) KORVANE_ALL_SLOTS(S, method, Sse2) KORVANE_ALL_SLOTS(S, method, Scalar)
#define KORVANE_MEMBERS_FMA_OWN_(method, mode, S) KORVANE_ALL_SLOTS(S, method, Fma)
#define KORVANE_MEMBERS_FMA_HALF_(method, mode, S) KORVANE_HALF_SLOTS(S, method, Fma)
#define KORVANE_MEMBERS_SHARED_(method, mode, S) KORVANE_ALL_SLOTS(S, method, )
#define KORVANE_ALL_MEMBERS(S)                                       \
    KORVANE_LEVELLED_METHODS(KORVANE_MEMBERS_LEVELLED_, S)           \
    KORVANE_FMA_OWN_METHODS(KORVANE_MEMBERS_FMA_OWN_, S)             \
    KORVANE_FMA_SHARED_METHODS(KORVANE_MEMBERS_FMA_HALF_, S)         \
    KORVANE_SHARED_METHODS(KORVANE_MEMBERS_SHARED_, S)

// The level map, the one statement of which member each level stores:
// R(methodWord, modeNumber, word8, word16, wordHalf, wordFloat) for the
// fifteen modes of each level, one braced list per level in KernelLevel
// order; each pixel type takes the level word given for it (the wrapped slot
// takes the same word as the plain one). The FMA level reuses the F16C
// members outside the half slots, except for the methods it owns outright.
#define KORVANE_MAP_F16C_(method, mode, R) R(method, mode, F16c, F16c, F16c, F16c)
#define KORVANE_MAP_FMA_OWN_(method, mode, R) R(method, mode, Fma, Fma, Fma, Fma)
#define KORVANE_MAP_FMA_SHARED_(method, mode, R) R(method, mode, F16c, F16c, Fma, F16c)
#define KORVANE_MAP_SSE2_(method, mode, R) R(method, mode, Sse2, Sse2, Sse2, Sse2)
#define KORVANE_MAP_SCALAR_(method, mode, R) R(method, mode, Scalar, Scalar, Scalar, Scalar)
#define KORVANE_MAP_SHARED_(method, mode, R) R(method, mode, , , , )
#define KORVANE_LEVEL_MAP(R)                                                                          \
    {KORVANE_LEVELLED_METHODS(KORVANE_MAP_F16C_, R) KORVANE_SHARED_METHODS(KORVANE_MAP_SHARED_, R)},  \
    {KORVANE_FMA_OWN_METHODS(KORVANE_MAP_FMA_OWN_, R) KORVANE_FMA_SHARED_METHODS(KORVANE_MAP_FMA_SHARED_, R) \
         KORVANE_SHARED_METHODS(KORVANE_MAP_SHARED_, R)},                                             \
    {KORVANE_LEVELLED_METHODS(KORVANE_MAP_SSE2_, R) KORVANE_SHARED_METHODS(KORVANE_MAP_SHARED_, R)},  \
    {KORVANE_LEVELLED_METHODS(KORVANE_MAP_SCALAR_, R) KORVANE_SHARED_METHODS(KORVANE_MAP_SHARED_, R)}

#include <cstddef>

namespace vdr {

// The four RGBA pixel types of the kernel slots, in slot order.
enum class PixelKind { Rgba8, Rgba16, Half, Float };

#define KORVANE_DECLARE_KERNEL(pixelWord, wrapWord, kind, wrapped, method, level)                       \
    void interp##method##pixelWord##wrapWord##level(const InterpolationKernelTable* table, double x, \
                                                    double y, void* out);
KORVANE_ALL_MEMBERS(KORVANE_DECLARE_KERNEL)
#undef KORVANE_DECLARE_KERNEL

// Processor levels of the kernel tables, highest first.
enum class KernelLevel : int { F16c = 0, Fma = 1, Sse2 = 2, Scalar = 3 };

// The level that cpuFeatureFlags select now: SSE4.1 and FMA give the F16C
// level with F16C and the FMA level without; otherwise SSE2 gives the SSE2
// level; otherwise the scalar level.
KernelLevel currentKernelLevel();

// The eight members a level's filler stores for `mode`, in slot order; false
// (and `out` untouched) for an invalid mode.
bool kernelsOfLevel(KernelLevel level, int32_t mode, InterpolationKernel (&out)[kernelSlotCount]);

// One row of a kernel level map (KORVANE_LEVEL_MAP): a mode and its eight
// members in slot order.
struct LevelMapRow {
    int32_t mode;
    InterpolationKernel kernels[kernelSlotCount];  // not "slots": Qt defines that word as a macro
};

// Rows of a level map hold their mode in `mode`; the row of `mode` at
// `level`, or null for an invalid mode.
template <class Row, size_t N>
constexpr const Row* levelMapRow(const Row (&map)[4][N], KernelLevel level, int32_t mode)
{
    for (const Row& row : map[static_cast<int>(level)])
        if (row.mode == mode)
            return &row;
    return nullptr;
}

// Copies the eight members of `mode` at `level` into `out`; false (and
// `out` untouched) for an invalid mode.
template <size_t N>
bool levelMapSlots(const LevelMapRow (&map)[4][N], KernelLevel level, int32_t mode,
                   InterpolationKernel (&out)[kernelSlotCount])
{
    const LevelMapRow* row = levelMapRow(map, level, mode);
    if (!row)
        return false;
    for (int s = 0; s < kernelSlotCount; ++s)
        out[s] = row->kernels[s];
    return true;
}

// Writes the eight members of the table's mode at `level` into the table;
// an invalid mode leaves the slots as they were.
template <size_t N>
void fillFromLevelMap(const LevelMapRow (&map)[4][N], KernelLevel level, InterpolationKernelTable& table)
{
    if (const LevelMapRow* row = levelMapRow(map, level, table.mode))
        for (int s = 0; s < kernelSlotCount; ++s)
            table.kernel(s) = row->kernels[s];
}

// True when every level of a map holds each of the fifteen valid modes once.
template <class Row, size_t N>
constexpr bool levelMapComplete(const Row (&map)[4][N])
{
    if (N != 15)
        return false;
    for (const auto& level : map)
        for (const Row& row : level) {
            if (!isValidInterpolationMode(row.mode))
                return false;
            int count = 0;
            for (const Row& other : level)
                count += other.mode == row.mode;
            if (count != 1)
                return false;
        }
    return true;
}

} // namespace vdr
