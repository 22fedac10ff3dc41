#pragma once

// Small integer and floating-point geometry records shared by the image
// filters, matching, rendering and the view code, and the progress window
// of an operation.

#include <cstdint>

namespace vdr {

// An integer point.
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

// The share of an overall progress bar one operation covers: a loop
// fraction f is reported as (start + (end - start) f) / scale.
struct _tprogress_info {
    double start = 0.0;
    double end = 1.0;
    double scale = 1.0;
};

} // namespace vdr
