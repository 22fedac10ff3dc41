// Stream kernels of the F16C level: the half-float members, which store (and,
// in the linear modes, read) through the F16C conversion instructions.
#define KORVANE_KERNEL_NAMESPACE streamKernelsF16cHalf
#include "interpolation/KernelFramework.h"
#include "interpolation/StreamKernelRows.h"
#include "interpolation/StreamKernels.h"

namespace vdr {
#define KORVANE_DEFINE_METHOD(method, mode) KORVANE_HALF_SLOTS(KORVANE_DEFINE_STREAM_KERNEL, method, F16c)
KORVANE_LEVELLED_METHODS(KORVANE_DEFINE_METHOD)
} // namespace vdr
