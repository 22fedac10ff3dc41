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
// filled by InterpolationKernelTable::setStreamMode or one of the stream
// fillers of the table.

#include <cstdint>

#include "interpolation/InterpolationKernelTable.h"
#include "interpolation/InterpolationKernels.h"

namespace vdr {

#define KORVANE_DECLARE_STREAM_KERNEL(pixelWord, wrapWord, kind, wrapped, method, level)              \
    void streamInterp##method##pixelWord##wrapWord##level(const InterpolationKernelTable* table,      \
                                                          double x, double y, void* out);
KORVANE_ALL_MEMBERS(KORVANE_DECLARE_STREAM_KERNEL)
#undef KORVANE_DECLARE_STREAM_KERNEL

// The eight stream kernels a level's filler stores for `mode`, in slot order;
// false (and `out` untouched) for an invalid mode.
bool streamKernelsOfLevel(KernelLevel level, int32_t mode, InterpolationKernel (&out)[kernelSlotCount]);

} // namespace vdr
