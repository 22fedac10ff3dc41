#pragma once

// Small value types the matching stages exchange with their callers.

#include <cstdint>
#include <functional>

#include "image/Geometry.h"

namespace vdr {

// A loop fraction f is reported as (start + (end - start) f) / scale.
struct _tprogress_info {
    double start = 0.0;
    double end = 1.0;
    double scale = 1.0;
};

using MatchingProgressFn = std::function<void(double)>;

} // namespace vdr
