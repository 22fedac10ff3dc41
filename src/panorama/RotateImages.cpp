#include "panorama/RotateImages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "render/ViewGeometry.h"

namespace vdr {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Yaw, pitch and roll (radians) of a rotation Ry(yaw) Rx(pitch) Rz(roll).
void decomposeYPR(const Mat4& m, double& yaw, double& pitch, double& roll)
{
    // Row 1 is (cos p sin r, cos p cos r, -sin p); column 2 is
    // (sin y cos p, -sin p, cos y cos p).
    pitch = std::asin(std::clamp(-m[6], -1.0, 1.0));
    const double cp = std::cos(pitch);
    if (std::abs(cp) > 1e-9) {
        yaw = std::atan2(m[2], m[10]);
        roll = std::atan2(m[4], m[5]);
    } else {
        // Looking straight up or down only yaw - roll (or yaw + roll) is
        // defined: the roll goes to 0.
        roll = 0.0;
        yaw = std::atan2(-m[8], m[0]);
    }
}

} // namespace

void rotateAllImages(PanoramaBase* panorama, const Mat4& rotation)
{
    if (!panorama)
        return;
    const double origin[3] = {0.0, 0.0, 0.0};
    for (InputImage* image : panorama->images) {
        if (!image)
            continue;
        CameraGeometry& g = image->geometry;
        const Mat4 turned =
            mat4Mul(rotation, orientationTransform(origin, g.yaw / kDegrees, g.pitch / kDegrees, g.roll / kDegrees));
        double yaw = 0.0, pitch = 0.0, roll = 0.0;
        decomposeYPR(turned, yaw, pitch, roll);
        yaw *= kDegrees;
        pitch *= kDegrees;
        roll *= kDegrees;
        normalizeAnglesDeg(yaw, pitch, roll);
        g.yaw = yaw;
        g.pitch = pitch;
        g.roll = roll;
    }
}

} // namespace vdr
