#pragma once

// The arc cosine over [0, 1] in 2^18 steps, shared by every thread that maps
// single-row strips. Built on first use; later calls only read it.

#include <cstdint>

namespace vdr {

inline constexpr int32_t acosTableSteps = 262144;

// acosTableSteps + 1 entries: entry i is acos(i / acosTableSteps).
const double* acosTable();

} // namespace vdr
