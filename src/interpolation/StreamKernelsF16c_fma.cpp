// Stream kernels of the F16C level that touch no half value. They serve the
// FMA level too, so they are built without F16C instructions.
#define KORVANE_KERNEL_NAMESPACE streamKernelsF16cNoHalf
#include "interpolation/KernelFramework.h"
#include "interpolation/StreamKernelRows.h"
#include "interpolation/StreamKernels.h"

namespace vdr {
#define KORVANE_DEFINE_METHOD(method, mode) KORVANE_NON_HALF_SLOTS(KORVANE_DEFINE_STREAM_KERNEL, method, F16c)
KORVANE_LEVELLED_METHODS(KORVANE_DEFINE_METHOD)
} // namespace vdr
