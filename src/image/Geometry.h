#pragma once

// Small integer and floating-point geometry records shared by the image
// filters, matching and the view code.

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

} // namespace vdr
