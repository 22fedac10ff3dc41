#include "render/ViewPointQueries.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/BaseImage.h"

namespace vdr {

namespace {
using std::numbers::pi;
constexpr double queryDegToRad = pi / 180.0;
} // namespace

void directionToYawPitch(const double* d, double& yaw, double& pitch)
{
    const double x = d[0], y = d[1], z = d[2];
    if (x == 0.0 && z == 0.0) {
        pitch = y <= 0.0 ? -pi / 2.0 : pi / 2.0;
        yaw = pi / 2.0;
        return;
    }
    double c;
    if (x == 0.0) {
        c = z > 0.0 ? pi / 2.0 : 3.0 * pi / 2.0;
    } else {
        c = std::atan2(z, x);
        if (c < 0.0)
            c += 2.0 * pi;
    }
    pitch = std::atan2(y, std::sqrt(x * x + z * z));
    yaw = pi / 2.0 - c;
}

bool directionInImage(const tbaseImageProperties& properties, const KvRenderer::Mapper& mapper,
                      const double* direction, double tolerance)
{
    auto inside = [&](const double* d) {
        MappedPoint p{d[0], d[1], d[2]};
        const bool ok = mapper.mapBackward(p);
        return ok && p.x >= 0.0 && p.x < properties.width && p.y >= 0.0 && p.y < properties.height &&
               p.radius >= 0.0;
    };
    if (inside(direction))
        return true;
    if (tolerance == 0.0)
        return false;
    const double t = tolerance * queryDegToRad;
    const double steps[8][2] = {{t, t}, {t, -t}, {-t, t}, {-t, -t}, {t, 0}, {-t, 0}, {0, t}, {0, -t}};
    const double zero[3] = {0, 0, 0};
    for (const auto& s : steps) {
        const Mat4 m = orientationTransform(zero, s[0], s[1], 0.0);
        const double in[4] = {direction[0], direction[1], direction[2], 0.0};
        double out[4];
        mat4MulVec4(m.data(), out, in);
        if (inside(out))
            return true;
    }
    return false;
}

void fitSphericalAspect(int32_t width, int32_t height, double& yawMin, double& yawMax, double& pitchMin,
                        double& pitchMax, int32_t kind)
{
    if (kind != projectionSpherical)
        return;
    const double aspect = double(width) / double(height);
    if ((yawMax - yawMin) / (pitchMax - pitchMin) != aspect)
        pitchMax = pitchMin + (yawMax - yawMin) / aspect;
}

void pickSinCosAngles(double s1, double s2, double c1, double c2, double& first, double& second)
{
    struct Pairing {
        double s, c, error;
    };
    Pairing p[4] = {{s1, c2, 0}, {s2, c1, 0}, {s1, c1, 0}, {s2, c2, 0}};
    for (Pairing& q : p)
        q.error = std::fabs(q.s * q.s + q.c * q.c - 1.0);
    // Exchange sort: ties keep the listed order.
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < 3; ++i)
            if (p[i].error > p[i + 1].error)
                std::swap(p[i], p[i + 1]);
    first = std::atan2(p[0].s, p[0].c);
    second = std::atan2(p[1].s, p[1].c);
}

Vec4 ViewCamera::viewPointToPanorama(double x, double y) const
{
    KvRenderer::Mapper mapper;
    panoramaProjectionParams(mapper.backwardSource, width, height);
    KvRenderer::Mapper::setupProjection(mapper.backwardSource, false);
    KvRenderer::Mapper::setupProjection(mapper.backwardTarget, true);
    MappedPoint p{x, y, 0.0};
    mapper.mapBackward(p);
    Vec4 d{p.x, p.y, p.radius, 0.0};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len > 0.0) {
        d[0] /= len;
        d[1] /= len;
        d[2] /= len;
    }
    return d;
}

} // namespace vdr
