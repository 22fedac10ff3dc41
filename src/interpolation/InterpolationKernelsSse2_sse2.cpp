// SSE2 level: every levelled method in every slot, without fused
// multiply-add, integer results truncated.
#define KORVANE_KERNEL_NAMESPACE kernelsSse2
#include "interpolation/KernelFramework.h"
#include "interpolation/InterpolationKernels.h"

namespace vdr {
#define KORVANE_DEFINE_METHOD(method, mode) KORVANE_ALL_SLOTS(KORVANE_DEFINE_KERNEL, method, Sse2)
KORVANE_LEVELLED_METHODS(KORVANE_DEFINE_METHOD)
} // namespace vdr
