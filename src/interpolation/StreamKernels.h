#pragma once

// The interpolation kernels of stream images and the fillers that store them
// in a stream image's InterpolationKernelTable. The kernels are the in-memory
// kernel families instantiated with a row policy that pins each row through
// the stream image's row cache; only the way a row is reached differs.
//
// Naming: streamInterp + method word + pixel word + (Wrap) + level word
// (F16c, Fma, Sse2, Scalar). The CubicSkipEmpty and Nearest members serve
// every level and carry no level word.
//
// Nothing calls a kernel by name in production code except the stream
// entries of the input-image samplers: everything else goes through a table
// filled by setStreamMode or one of the level fillers.

#include <cstdint>

#include "interpolation/InterpolationKernelTable.h"
#include "interpolation/InterpolationKernels.h"

namespace vdr {

#define KORVANE_DECLARE_STREAM_KERNEL(pixelWord, wrapWord, kind, wrapped, method, level)              \
    void streamInterp##method##pixelWord##wrapWord##level(const InterpolationKernelTable* table,      \
                                                          double x, double y, void* out);
#define KORVANE_DECLARE_STREAM_LEVEL_METHOD(method, mode)                  \
    KORVANE_ALL_SLOTS(KORVANE_DECLARE_STREAM_KERNEL, method, F16c)         \
    KORVANE_ALL_SLOTS(KORVANE_DECLARE_STREAM_KERNEL, method, Sse2)         \
    KORVANE_ALL_SLOTS(KORVANE_DECLARE_STREAM_KERNEL, method, Scalar)
#define KORVANE_DECLARE_STREAM_FMA_OWN(method, mode) KORVANE_ALL_SLOTS(KORVANE_DECLARE_STREAM_KERNEL, method, Fma)
#define KORVANE_DECLARE_STREAM_FMA_HALF(method, mode) KORVANE_HALF_SLOTS(KORVANE_DECLARE_STREAM_KERNEL, method, Fma)
#define KORVANE_DECLARE_STREAM_SHARED(method, mode) KORVANE_ALL_SLOTS(KORVANE_DECLARE_STREAM_KERNEL, method, )

KORVANE_LEVELLED_METHODS(KORVANE_DECLARE_STREAM_LEVEL_METHOD)
KORVANE_FMA_OWN_METHODS(KORVANE_DECLARE_STREAM_FMA_OWN)
KORVANE_FMA_SHARED_METHODS(KORVANE_DECLARE_STREAM_FMA_HALF)
KORVANE_SHARED_METHODS(KORVANE_DECLARE_STREAM_SHARED)

#undef KORVANE_DECLARE_STREAM_LEVEL_METHOD
#undef KORVANE_DECLARE_STREAM_FMA_OWN
#undef KORVANE_DECLARE_STREAM_FMA_HALF
#undef KORVANE_DECLARE_STREAM_SHARED
#undef KORVANE_DECLARE_STREAM_KERNEL

// The eight stream kernels a level's filler stores for `mode`, in slot order;
// false (and `out` untouched) for an invalid mode.
bool streamKernelsOfLevel(KernelLevel level, int32_t mode, InterpolationKernel (&out)[kernelSlotCount]);

// The level fillers for the table of a stream image: read the table's mode
// and overwrite all eight slots with that level's stream kernels; an invalid
// mode leaves the slots as they were. The mode field is never written.
void fillStreamKernelsF16c(InterpolationKernelTable& table);
void fillStreamKernelsFma(InterpolationKernelTable& table);
void fillStreamKernelsSse2(InterpolationKernelTable& table);
void fillStreamKernelsScalar(InterpolationKernelTable& table);

// Stores `mode` in the table of a stream image, then runs the filler of the
// level that cpuFeatureFlags select on this call. An invalid mode changes
// only the mode field.
void setStreamMode(InterpolationKernelTable& table, int32_t mode);

} // namespace vdr
