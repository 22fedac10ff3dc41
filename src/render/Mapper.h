#pragma once

// Maps points between two rasters described by projection blocks. The
// forward pair takes a point of an image (or any source raster) into a
// panorama or view; the backward pair takes a pixel of the panorama being
// rendered into an input image and decides whether it is valid there, which
// rendering needs for every output pixel.
//
// A Mapper is built, its slots filled and prepared with setupProjection, and
// then only read: any number of threads may map through it at once. Mapping
// never allocates, throws or logs; results are reported by the return value
// and by the invalid marker in the point.

#include <cstdint>

#include "render/MappedPoint.h"
#include "render/ProjectionParams.h"

namespace vdr {

// yaw = atan2(X, Z) folded into [0, 2 pi) (a tiny negative angle rounds to
// 2 pi itself); tilt = atan2(Y, horizontal
// length), positive below the horizon. Straight up or down (X = Z = 0): yaw
// pi/2 and tilt -pi/2 when Y <= 0, else pi/2.
void directionToAngles(const double* direction, double& yaw, double& tilt);
// The same yaw; elevation = -tilt (straight up gives pi/2).
void directionToYawElevation(const double* direction, double& yaw, double& elevation);

} // namespace vdr

namespace KvRenderer {

using vdr::MappedPoint;
using vdr::tProjectionParams;

class Mapper {
public:
    // All four blocks reset (kind 0: points pass unchanged), wrapYaw clear.
    Mapper();
    Mapper(const Mapper& other) = default;
    Mapper& operator=(const Mapper& other) = default;
    virtual ~Mapper();

    // Recomputes the derived fields of one block: imageSide true for an image
    // raster (forward source, backward target), false for a panorama or view
    // raster. Reads and writes only `params`.
    static void setupProjection(tProjectionParams& params, bool imageSide);

    // Copies `block` into forwardSource and prepares it as image side.
    void setImageParams(const tProjectionParams& block);

    // forwardSource raster coordinates -> forwardTarget raster coordinates, in
    // place. Continuous result: pixel x spans [x, x + 1) in angle-based
    // panoramas. False only on a depth or distortion rejection (x = -1 then
    // for distortion failures).
    bool mapForward(MappedPoint& point) const;
    // backwardSource pixel -> backwardTarget pixel, in place; false means
    // invalid (x = y = -1, radius negative).
    bool mapBackward(MappedPoint& point) const;

    // Maps columns start, start + step, ... below `end` of panorama row `row`;
    // points[x] belongs to column x. With step > 1 every point of
    // [start, end) first reads as invalid, so unmapped columns are skipped.
    void mapRow(MappedPoint* points, int32_t start, int32_t end, int32_t step, int32_t row) const;
    // True when every point mapRow writes with step 1 depends on its column
    // and row alone, not on what the point held before: then mapping a part
    // of a row gives the same points as mapping all of it. False for a
    // source kind the mapper does not know, whose point keeps its radius.
    bool mapsPointsAlone() const;

    // Row fast paths for a rectilinear image target (kind 1) under panorama
    // blocks from initPanoramaProjection; mapRow chooses them.
    void mapRowSphericalToRect(MappedPoint* points, int32_t start, int32_t end, int32_t step, int32_t row) const;
    void mapRowCylindricalToRect(MappedPoint* points, int32_t start, int32_t end, int32_t step, int32_t row) const;
    void mapRowRectToRect(MappedPoint* points, int32_t start, int32_t end, int32_t step, int32_t row) const;
    // The general per-point path of mapRow (no fast path), for tests and benchmarks.
    void mapRowGeneral(MappedPoint* points, int32_t start, int32_t end, int32_t step, int32_t row) const;

    tProjectionParams forwardSource;
    tProjectionParams forwardTarget;
    tProjectionParams backwardTarget;
    tProjectionParams backwardSource;
    // A cylindrical or spherical backward target folds yaw into (-pi, pi].
    bool wrapYaw = false;
};

} // namespace KvRenderer
