// The stream kernels that serve every level (skip-empty cubic and nearest
// neighbour), built for the x86-64 baseline.
#define KORVANE_KERNEL_NAMESPACE streamKernelsShared
#include "interpolation/KernelFramework.h"
#include "interpolation/StreamKernelRows.h"
#include "interpolation/StreamKernels.h"

namespace vdr {
#define KORVANE_DEFINE_METHOD(method, mode) KORVANE_ALL_SLOTS(KORVANE_DEFINE_STREAM_KERNEL, method, )
KORVANE_SHARED_METHODS(KORVANE_DEFINE_METHOD)
} // namespace vdr
