#pragma once

// How large the panorama is: the yaw and tilt range the render images cover,
// and the projection blocks of output rasters built from a kind and such a
// range.

#include <cstdint>
#include <span>

#include "render/ProjectionParams.h"

namespace vdr {

class CameraGeometry;
class tbaseImageProperties;
struct RenderImage;

#pragma pack(push, 1)
// Stored packed by the panorama options and the blenders. extent: for
// angle-based kinds yaw min, yaw max, tilt min (top edge), tilt max in
// degrees; for the planar kind the plane's left, right, top, bottom; for the
// rectilinear kind the view's yaw, pitch, roll and horizontal fov (degrees).
struct PanoramaProjection {
    int32_t kind = projectionSpherical;
    double extent[4] = {0.0, 360.0, -90.0, 90.0};
};
#pragma pack(pop)
static_assert(sizeof(PanoramaProjection) == 36);

// The name the blenders and the render pipeline use for the output's kind
// and extent (the default is a full sphere).
using tFOVSection = PanoramaProjection;

// Degrees.
struct AngularExtent {
    double yawMin = 360.0;
    double yawMax = 0.0;
    double tiltMin = 90.0;
    double tiltMax = -90.0;
};

// The extent of one image (its geometry and the size of the version that is
// mapped), in degrees. probe's tilt bounds set the range of the yaw-0
// meridian test. True when the image reaches across yaw 0 or contains a
// pole; the yaw range is then circular (yawMin may exceed yawMax) and
// callers widen it.
bool imageAngularExtent(const CameraGeometry& geometry, const tbaseImageProperties& size, double& yawMin,
                        double& yawMax, double& tiltMin, double& tiltMax, const AngularExtent& probe);

// The extent of all render images; empty (yaw [360, 0], tilt [90, -90]) for none.
void panoramaExtent(std::span<const RenderImage> renderImages, AngularExtent& out);

// The block of an output raster of `kind` over `extent` (the four values of
// PanoramaProjection::extent). A spherical raster keeps square pixels: its
// tilt range is refitted from the top edge.
tProjectionParams& initPanoramaProjection(tProjectionParams& block, int32_t width, int32_t height,
                                          const double* extent, int32_t kind);
// The same for views; the planar kind gets the inverse placement.
tProjectionParams& initViewProjection(tProjectionParams& block, int32_t width, int32_t height,
                                      const double* extent, int32_t kind);

} // namespace vdr
