// The yaw and tilt range input images cover.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/PanoImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "render/PanoramaProjection.h"
#include "render/ViewPointQueries.h"

namespace vdr {

namespace {

using std::numbers::pi;
constexpr double twoPi = 2.0 * pi;

double positiveModulo(double v)
{
    double m = std::fmod(v, twoPi);
    if (m < 0.0)
        m += twoPi;
    return m;
}

struct ExtentMerge {
    bool wraps = false;
    bool started = false;
    double yawMin = 0.0, yawMax = 0.0, tiltMin = 0.0, tiltMax = 0.0;

    void add(const Vector4& direction)
    {
        double yaw, tilt;
        directionToYawPitch(direction.data(), yaw, tilt);
        if (yaw < 0.0)
            yaw += twoPi;
        if (!started) {
            started = true;
            yawMin = yawMax = yaw;
            tiltMin = tiltMax = tilt;
            return;
        }
        if (wraps) {
            // Circular: a yaw at most a half turn before the minimum (after
            // the maximum) extends it across the seam.
            const double before = positiveModulo(yawMin - yaw);
            if (before >= 0.0 && before <= pi)
                yawMin = yaw;
            const double after = positiveModulo(yaw - yawMax);
            if (after >= 0.0 && after <= pi)
                yawMax = yaw;
        } else {
            yawMin = std::min(yawMin, yaw);
            yawMax = std::max(yawMax, yaw);
        }
        tiltMin = std::min(tiltMin, tilt);
        tiltMax = std::max(tiltMax, tilt);
    }
};

} // namespace

bool imageAngularExtent(const CameraGeometry& geometry, const tbaseImageProperties& size, double& yawMin,
                        double& yawMax, double& tiltMin, double& tiltMax, const AngularExtent& probe)
{
    constexpr double degToRad = pi / 180.0;
    KvRenderer::Mapper mapper;
    KvRenderer::Mapper::setupProjection(mapper.backwardSource, false);
    geometry.mapperParametersInverse(mapper.backwardTarget, size, true);
    KvRenderer::Mapper::setupProjection(mapper.backwardTarget, true);

    ExtentMerge merge;
    for (int i = 0; i < 250; ++i) {
        const double t = probe.tiltMin * degToRad + (probe.tiltMax - probe.tiltMin) * i * degToRad / 250.0;
        MappedPoint p{0.0, std::sin(t), std::cos(t)};
        mapper.mapBackward(p);
        if (p.x >= 0.0 && p.x < size.width && p.y >= 0.0 && p.y < size.height) {
            merge.wraps = true;
            break;
        }
    }

    Vector4 points[4];
    geometry.panoramaExtent(size, points);
    for (const Vector4& d : points)
        merge.add(d);
    geometry.panoramaExtentCentred(size, points);
    for (const Vector4& d : points)
        merge.add(d);

    bool pole = false;
    const double zenith[3] = {0.0, -1.0, 0.0};
    const double nadir[3] = {0.0, 1.0, 0.0};
    double x, y;
    if (mapDirectionToImage(geometry, size, zenith, x, y)) {
        pole = true;
        merge.yawMin = 0.0;
        merge.yawMax = twoPi;
        merge.tiltMin = -pi / 2.0;
    }
    if (mapDirectionToImage(geometry, size, nadir, x, y)) {
        pole = true;
        merge.yawMin = 0.0;
        merge.yawMax = twoPi;
        merge.tiltMax = pi / 2.0;
    }

    constexpr double radToDeg = 57.29577951308232;
    yawMin = merge.yawMin * radToDeg;
    yawMax = merge.yawMax * radToDeg;
    tiltMin = merge.tiltMin * radToDeg;
    tiltMax = merge.tiltMax * radToDeg;
    return merge.wraps || pole;
}

void panoramaExtent(std::span<const RenderImage> renderImages, AngularExtent& out)
{
    out = AngularExtent{};
    for (size_t k = renderImages.size(); k-- > 0;) {
        const RenderImage& record = renderImages[k];
        if (!record.inputImage)
            continue;
        const PanoImage* image = imageOfLevel(*record.inputImage, record.level);
        if (!image)
            continue;
        AngularExtent e;
        const bool wraps =
            imageAngularExtent(record.inputImage->geometry, *image, e.yawMin, e.yawMax, e.tiltMin, e.tiltMax, out);
        if (wraps) {
            out.yawMin = 0.0;
            out.yawMax = 360.0;
        }
        out.yawMin = std::min(out.yawMin, e.yawMin);
        out.yawMax = std::max(out.yawMax, e.yawMax);
        out.tiltMin = std::min(out.tiltMin, e.tiltMin);
        out.tiltMax = std::max(out.tiltMax, e.tiltMax);
    }
}

bool InputImage::angularExtent(int32_t level, double& yawMin, double& yawMax, double& tiltMin, double& tiltMax,
                               const AngularExtent& probe) const
{
    const PanoImage* size = imageOfLevel(*this, level);
    return size && imageAngularExtent(geometry, *size, yawMin, yawMax, tiltMin, tiltMax, probe);
}

} // namespace vdr
