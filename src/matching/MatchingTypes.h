#pragma once

// Small value types the matching stages exchange with their callers.

#include <cstdint>
#include <functional>

#include "image/Geometry.h"

namespace vdr {

using MatchingProgressFn = std::function<void(double)>;

} // namespace vdr
