// Scalar level: every levelled method in every slot, channel by channel,
// bit-identical to the SSE2 level.
#define KORVANE_KERNEL_NAMESPACE kernelsScalar
#include "interpolation/KernelFramework.h"
#include "interpolation/InterpolationKernels.h"

namespace vdr {
#define KORVANE_DEFINE_METHOD(method, mode) KORVANE_ALL_SLOTS(KORVANE_DEFINE_KERNEL, method, Scalar)
KORVANE_LEVELLED_METHODS(KORVANE_DEFINE_METHOD)
} // namespace vdr
