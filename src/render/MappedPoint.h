#pragma once

#include <array>

namespace vdr {

// One destination column's point on its way through a Mapper: source x and
// y, and a third value that carries a Z coordinate in and the normalised
// radius out. x <= -1 marks a point outside the image, a negative radius a
// rejected one.
struct MappedPoint {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
};

static_assert(sizeof(MappedPoint) == 3 * sizeof(double), "render kernels read MappedPoint as three doubles");

} // namespace vdr
