#pragma once

// Tone curves given by control points, sampled into look-up tables.

#include <cstdint>
#include <vector>

namespace vdr {

// One control point; x and y lie in [0, 1].
struct CurvePoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Control points sorted by increasing x.
using CurvePoints = std::vector<CurvePoint>;

// Curve modes of sampleCurve: straight segments, or (any other value) a
// Catmull-Rom spline through the points.
inline constexpr int32_t kCurveModeSpline = 1;
inline constexpr int32_t kCurveModeStraight = 2;

// Fills table[0 .. count - 1]; entry k stands for x = k / (count - 1).
// Entries before the first point take its y, entries after the last point
// the last y. Writes only inside the table, whatever the points hold; an
// empty point list or a count below 1 leaves the table unchanged.
void sampleCurve(int32_t mode, const CurvePoints& points, float* table, int32_t count);

// sampleCurve into a table of zeros: the same values as filling the table
// with 0 and sampling into it. The last few results are kept for the whole
// process (a few kilobytes), so that sampling the same points again, as
// every new document of a project does, copies the table instead of walking
// the spline again.
void sampleCurveFromZero(int32_t mode, const CurvePoints& points, float* table, int32_t count);

// One segment from point i1 to point i2, with i0 and i3 as the spline's
// outer neighbours. Writes only inside the table.
void drawCurveSegment(int32_t i0, int32_t i1, int32_t i2, int32_t i3, int32_t mode, const CurvePoints& points,
                      float* table, int32_t count);

} // namespace vdr
