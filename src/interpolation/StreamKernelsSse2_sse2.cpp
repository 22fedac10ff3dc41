// Stream kernels of the SSE2 level: every levelled method in every slot,
// without fused multiply-add, integer results truncated.
#define KORVANE_KERNEL_NAMESPACE streamKernelsSse2
#include "interpolation/KernelFramework.h"
#include "interpolation/StreamKernelRows.h"
#include "interpolation/StreamKernels.h"

namespace vdr {
#define KORVANE_DEFINE_METHOD(method, mode) KORVANE_ALL_SLOTS(KORVANE_DEFINE_STREAM_KERNEL, method, Sse2)
KORVANE_LEVELLED_METHODS(KORVANE_DEFINE_METHOD)
} // namespace vdr
