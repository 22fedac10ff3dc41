// Stream kernels of the scalar level: every levelled method in every slot,
// channel by channel, bit-identical to the SSE2 level.
#define KORVANE_KERNEL_NAMESPACE streamKernelsScalar
#include "interpolation/KernelFramework.h"
#include "interpolation/StreamKernelRows.h"
#include "interpolation/StreamKernels.h"

namespace vdr {
#define KORVANE_DEFINE_METHOD(method, mode) KORVANE_ALL_SLOTS(KORVANE_DEFINE_STREAM_KERNEL, method, Scalar)
KORVANE_LEVELLED_METHODS(KORVANE_DEFINE_METHOD)
} // namespace vdr
