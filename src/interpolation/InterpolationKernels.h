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

// X(methodWord, modeNumber) for every method that has a member per level.
#define KORVANE_LEVELLED_METHODS(X) \
    X(Bilinear, 0)                  \
    X(CubicNormal, 1)               \
    X(CubicSharper, 3)              \
    X(CubicSmoother, 4)             \
    X(Lanczos2, 5)                  \
    X(Lanczos3, 6)                  \
    X(Lanczos4, 7)                  \
    X(Lanczos8, 8)                  \
    X(Spline16, 9)                  \
    X(Spline36, 10)                 \
    X(Spline64, 11)                 \
    X(Kernel101, 101)               \
    X(Kernel102, 102)

// The methods whose FMA level has members of its own in every slot.
#define KORVANE_FMA_OWN_METHODS(X) \
    X(CubicNormal, 1)              \
    X(CubicSharper, 3)             \
    X(CubicSmoother, 4)            \
    X(Spline16, 9)

// The methods whose FMA level takes the F16C members outside the half slots.
#define KORVANE_FMA_SHARED_METHODS(X) \
    X(Bilinear, 0)                    \
    X(Lanczos2, 5)                    \
    X(Lanczos3, 6)                    \
    X(Lanczos4, 7)                    \
    X(Lanczos8, 8)                    \
    X(Spline36, 10)                   \
    X(Spline64, 11)                   \
    X(Kernel101, 101)                 \
    X(Kernel102, 102)

// The level-independent methods.
#define KORVANE_SHARED_METHODS(X) \
    X(CubicSkipEmpty, 2)          \
    X(Nearest, 12)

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

namespace vdr {

// The four RGBA pixel types of the kernel slots, in slot order.
enum class PixelKind { Rgba8, Rgba16, Half, Float };

#define KORVANE_DECLARE_KERNEL(pixelWord, wrapWord, kind, wrapped, method, level) \
    void interp##method##pixelWord##wrapWord##level(const InterpolationKernelTable* table, double x, \
                                                    double y, void* out);
#define KORVANE_DECLARE_LEVEL_METHOD(method, mode)                       \
    KORVANE_ALL_SLOTS(KORVANE_DECLARE_KERNEL, method, F16c)              \
    KORVANE_ALL_SLOTS(KORVANE_DECLARE_KERNEL, method, Sse2)              \
    KORVANE_ALL_SLOTS(KORVANE_DECLARE_KERNEL, method, Scalar)
#define KORVANE_DECLARE_FMA_OWN(method, mode) KORVANE_ALL_SLOTS(KORVANE_DECLARE_KERNEL, method, Fma)
#define KORVANE_DECLARE_FMA_HALF(method, mode) KORVANE_HALF_SLOTS(KORVANE_DECLARE_KERNEL, method, Fma)
#define KORVANE_DECLARE_SHARED(method, mode) KORVANE_ALL_SLOTS(KORVANE_DECLARE_KERNEL, method, )

KORVANE_LEVELLED_METHODS(KORVANE_DECLARE_LEVEL_METHOD)
KORVANE_FMA_OWN_METHODS(KORVANE_DECLARE_FMA_OWN)
KORVANE_FMA_SHARED_METHODS(KORVANE_DECLARE_FMA_HALF)
KORVANE_SHARED_METHODS(KORVANE_DECLARE_SHARED)

#undef KORVANE_DECLARE_LEVEL_METHOD
#undef KORVANE_DECLARE_FMA_OWN
#undef KORVANE_DECLARE_FMA_HALF
#undef KORVANE_DECLARE_SHARED

// Processor levels of the kernel tables, highest first.
enum class KernelLevel : int { F16c = 0, Fma = 1, Sse2 = 2, Scalar = 3 };

// The level that cpuFeatureFlags select now: SSE4.1 and FMA give the F16C
// level with F16C and the FMA level without; otherwise SSE2 gives the SSE2
// level; otherwise the scalar level.
KernelLevel currentKernelLevel();

// The eight members a level's filler stores for `mode`, in slot order; false
// (and `out` untouched) for an invalid mode.
bool kernelsOfLevel(KernelLevel level, int32_t mode, InterpolationKernel (&out)[kernelSlotCount]);

} // namespace vdr
