#include "render/PanoramaProjection.h"

#include "render/MatrixOps.h"

namespace vdr {

namespace {
constexpr double degToRad = 0.017453292519943295;
} // namespace

tProjectionParams& initPanoramaProjection(tProjectionParams& block, int32_t width, int32_t height,
                                          const double* extent, int32_t kind)
{
    if (kind == projectionPlanar) {
        const double s = width / (extent[1] - extent[0]);
        const Mat4 m = mat4Mul(scale4(s, s, 1.0), translation4(-extent[0], -extent[2], 0.0));
        return block.init(projectionPlanar, width, height, 0.0, extent[2], extent[3], m.data(), nullptr, nullptr,
                          0.0, 0.0, 0.0, nullptr);
    }
    const double yawMin = extent[0] * degToRad;
    const double yawMax = extent[1] * degToRad;
    const double tiltMin = extent[2] * degToRad;
    double tiltMax = extent[3] * degToRad;
    if (kind == projectionSpherical &&
        (yawMax - yawMin) / (tiltMax - tiltMin) != double(width) / double(height))
        tiltMax = tiltMin + (yawMax - yawMin) * height / width;
    return block.init(kind, width, height, 0.0, tiltMin, tiltMax, nullptr, nullptr, nullptr, yawMin, yawMax, 0.0,
                      nullptr);
}

tProjectionParams& initViewProjection(tProjectionParams& block, int32_t width, int32_t height,
                                      const double* extent, int32_t kind)
{
    if (kind != projectionPlanar)
        return initPanoramaProjection(block, width, height, extent, kind);
    const double s = width / (extent[1] - extent[0]);
    const Mat4 m = mat4Mul(translation4(extent[0], extent[2], 0.0), scale4(1.0 / s, 1.0 / s, 1.0));
    // Size 0 puts the block's centre at (-0.5, -0.5), which the inverse
    // placement expects.
    return block.init(projectionPlanar, 0.0, 0.0, 0.0, extent[2], extent[3], m.data(), nullptr, nullptr, extent[0],
                      extent[1], 0.0, nullptr);
}

} // namespace vdr
