#pragma once

// Moving one edge of a crop quadrilateral. The quad is p0 top-left, p1
// top-right, p2 bottom-right, p3 bottom-left stored as x0, y0, x1, y1, x2,
// y2, x3, y3. Every move keeps the slope of the top edge and places the
// moved corners on lines parallel or perpendicular to it, so a rectangle at
// any rotation stays a rectangle.

#include <cstdint>

namespace vdr {

inline constexpr int32_t kCropEdgeLeft = 0;
inline constexpr int32_t kCropEdgeRight = 1;
inline constexpr int32_t kCropEdgeTop = 2;
inline constexpr int32_t kCropEdgeBottom = 3;

// Moves `edge` by `distance` (along y for the top and bottom edges, along
// the top edge's normal direction for left and right); any other edge moves
// nothing. Returns 2 when the top and bottom edges had to be swapped, 1 when
// the left and right edges were, else 0.
int32_t moveCropEdge(double distance, int32_t edge, double quad[8]);

} // namespace vdr
