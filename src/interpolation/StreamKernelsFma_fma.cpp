// Stream kernels of the FMA level (SSE4.1 and FMA without F16C): its own
// members of the cubic modes and Spline16 in every slot, and the half members
// of the other modes, which convert halves through the table-driven helpers.
#define KORVANE_KERNEL_NAMESPACE streamKernelsFma
#include "interpolation/KernelFramework.h"
#include "interpolation/StreamKernelRows.h"
#include "interpolation/StreamKernels.h"

namespace vdr {
#define KORVANE_DEFINE_OWN(method, mode) KORVANE_ALL_SLOTS(KORVANE_DEFINE_STREAM_KERNEL, method, Fma)
#define KORVANE_DEFINE_HALF(method, mode) KORVANE_HALF_SLOTS(KORVANE_DEFINE_STREAM_KERNEL, method, Fma)
KORVANE_FMA_OWN_METHODS(KORVANE_DEFINE_OWN)
KORVANE_FMA_SHARED_METHODS(KORVANE_DEFINE_HALF)
} // namespace vdr
