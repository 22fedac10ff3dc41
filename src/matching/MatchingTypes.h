#pragma once

// Small value types the matching stages exchange with their callers.

#include <cstdint>
#include <functional>

namespace vdr {

// A point of two int32; image pairs carry a width and a height in it.
struct tpoint {
    int32_t x = 0;
    int32_t y = 0;
};

// A point of two doubles.
struct _tpointd {
    double x = 0.0;
    double y = 0.0;
};

// An integer rectangle; right and bottom are exclusive.
struct trect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A loop fraction f is reported as (start + (end - start) f) / scale.
struct _tprogress_info {
    double start = 0.0;
    double end = 1.0;
    double scale = 1.0;
};

using MatchingProgressFn = std::function<void(double)>;

} // namespace vdr
