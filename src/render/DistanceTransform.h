#pragma once

// The one-dimensional squared Euclidean distance transform by the lower
// envelope of parabolas: d[q] = min over p of ((q - p)^2 + f[p]). Applied to
// the columns and then the rows of a field seeded with 0 at feature cells and
// a large value elsewhere, it gives the two-dimensional squared distance.
// Feathering of input images and the blender's seam masks use it.

#include <cstdint>

namespace KvRenderer {

// Work arrays of one transform, owned by the caller.
struct DistanceTransformBuffers {
    const float* f = nullptr; // n input values
    float* d = nullptr;       // n output values
    int32_t* v = nullptr;     // n parabola locations
    float* z = nullptr;       // n + 1 boundaries
};

// Writes d[0..n-1] and lowers *runningMin / raises *runningMax to every
// output value; n <= 0 writes nothing at all.
void distanceTransform1D(int32_t n, const DistanceTransformBuffers& buffers, float* runningMin, float* runningMax);

} // namespace KvRenderer
