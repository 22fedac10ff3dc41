#pragma once

// The geometry every interactive view and perspective extraction shares: the
// view record, transforms built from a position and three angles, the
// perspective matrix, the folding of angle triples, projection of
// homogeneous points to the viewport with segment clipping, and the
// projection blocks that describe a view camera to the Mapper.
//
// Frame: x right, y down, z forward. Yaw turns about y, pitch about x, roll
// about z. Builders take radians; the records store degrees. All functions
// are pure.

#include <array>
#include <cstdint>
#include <vector>

#include "render/MatrixOps.h"
#include "render/ProjectionParams.h"

namespace vdr {

class InputImage;

// Depth range of the perspective matrix and of depth clipping.
inline constexpr double viewNearPlane = 1.0;
inline constexpr double viewFarPlane = 1e7;

struct ViewAngles {
    double pitch = 0.0;  // degrees, kept in [-90, 90]
    double yaw = 180.0;  // degrees, kept in [0, 360]
    double roll = 0.0;   // degrees, not limited
    double fov = 115.0;  // horizontal, degrees, kept in [fovMin, fovMax]
    double fovMin = 1.0;
    double fovMax = 160.0;

    // yaw into [0, 360] (both ends stay), pitch clamped, roll as given, fov
    // limited to [fovMin, fovMax].
    void set(double yaw, double pitch, double roll, double fov);
};

using Vec4 = std::array<double, 4>;

struct ViewPoint2 {
    double x = 0.0;
    double y = 0.0;
};

struct ViewCamera : ViewAngles {
    int32_t width = 0;
    int32_t height = 0;

    // Homogeneous point to viewport pixels, in place; w = 0 gives (-1, -1, -1, -1).
    void projectToPixel(Vec4& p) const;

    // World direction to view pixel (forward target); P alone when unrotated.
    tProjectionParams& viewProjectionParams(tProjectionParams& block, int32_t w, int32_t h, bool unrotated) const;
    // View pixel to world direction (backward source).
    tProjectionParams& panoramaProjectionParams(tProjectionParams& block, int32_t w, int32_t h) const;
    // The same two for the vertically corrected view: the camera stays level
    // and the image plane is shifted instead of tilted.
    tProjectionParams& shiftViewProjectionParams(tProjectionParams& block, int32_t w, int32_t h) const;
    tProjectionParams& shiftPanoramaProjectionParams(tProjectionParams& block, int32_t w, int32_t h) const;
    // The vertical correction angle in radians for the camera's pitch: none
    // beyond 60 degrees, fading out between 50 and 60.
    double shiftCorrectionAngle() const;

    // The unit panorama direction (x, y, z, 0) that view pixel (x, y) shows.
    Vec4 viewPointToPanorama(double x, double y) const;
    // The index of the input image under view pixel (x, y), or -1; the
    // image position with and without lens distortion. The selected image
    // wins, otherwise the one whose centre is nearest.
    int32_t imageAtPoint(const std::vector<InputImage*>& images, int32_t level, double x, double y, double& imgX,
                         double& imgY, double& idealX, double& idealY, int32_t viewWidth, int32_t viewHeight) const;
};

// The viewer's camera: limits 2 and 165, looking at yaw 180.
ViewCamera makeViewerCamera();

// Rx(-pitch) Ry(-yaw) Rz(-roll) T(-pos): world to camera.
Mat4 viewTransform(const double* pos, double yaw, double pitch, double roll);
// T(pos) Rz(roll) Ry(yaw) Rx(pitch): its exact inverse.
Mat4 inverseViewTransform(const double* pos, double yaw, double pitch, double roll);
// Ry(yaw) Rx(pitch) Rz(roll) T(pos): composes image orientations.
Mat4 orientationTransform(const double* pos, double yaw, double pitch, double roll);
// T(-pos) Rz(-roll) Rx(-pitch) Ry(-yaw): its exact inverse.
Mat4 imageViewTransform(const double* pos, double yaw, double pitch, double roll);
// Turns by -angle about the axis (normalised in place); identity for an
// axis shorter than 0.1.
Mat4 axisAngleRotation(double* axis, double angle);
// fov in radians, aspect = height / width.
Mat4 perspectiveMatrix(double fov, double aspect);

// Fold so that pitch lies in [-90, 90] and yaw, roll in [0, 360); the
// rotation Ry Rx Rz is unchanged.
void normalizeAnglesDeg(double& yaw, double& pitch, double& roll);
void normalizeAnglesRad(double& yaw, double& pitch, double& roll);

// Clips a camera-space segment to near <= z <= far, in place.
bool clipSegmentDepth(Vec4& p, Vec4& q);
// Clips a pixel segment to the viewport, in place; false when nothing (or
// less than 0.01 px) is left.
bool clipSegmentToViewport(ViewPoint2& p, ViewPoint2& q, int32_t width, int32_t height);

// A perspective view that is not turned.
tProjectionParams& perspectiveViewParams(tProjectionParams& block, int32_t w, int32_t h, const ViewAngles& view);

} // namespace vdr
