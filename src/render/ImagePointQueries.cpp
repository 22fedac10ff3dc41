// The point queries that map through an input image's own blocks.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/PanoImage.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "render/ViewPointQueries.h"

namespace vdr {

namespace {

using std::numbers::pi;
constexpr double radToDeg = 180.0 / pi;

// A Mapper from panorama directions into the image.
void prepareInverseMapper(KvRenderer::Mapper& mapper, const CameraGeometry& geometry,
                          const tbaseImageProperties& size, bool withDistortion)
{
    KvRenderer::Mapper::setupProjection(mapper.backwardSource, false);
    geometry.mapperParametersInverse(mapper.backwardTarget, size, withDistortion);
    KvRenderer::Mapper::setupProjection(mapper.backwardTarget, true);
}

bool insideImage(const MappedPoint& p, const tbaseImageProperties& size)
{
    return p.x >= 0.0 && p.x < size.width && p.y >= 0.0 && p.y < size.height && p.radius >= 0.0;
}

// Roots (sqrt(D) - B) / 2A and (-B - sqrt(D)) / 2A, each clamped to [-1, 1];
// without real roots the first is -B / 2A and the second `fallback`.
void clampedRoots(double A, double B, double C, double fallback, double& r1, double& r2)
{
    const double D = B * B - 4.0 * A * C;
    if (D > 0.0) {
        const double s = std::sqrt(D);
        r1 = (s - B) / (2.0 * A);
        r2 = (-B - s) / (2.0 * A);
    } else {
        r1 = -B / (2.0 * A);
        r2 = fallback;
    }
    r1 = std::clamp(r1, -1.0, 1.0);
    r2 = std::clamp(r2, -1.0, 1.0);
}

void turn(double a, double b, const double* p, double* out)
{
    // Ry(a) x Rx(b) x p
    const double y1 = std::cos(b) * p[1] - std::sin(b) * p[2];
    const double z1 = std::sin(b) * p[1] + std::cos(b) * p[2];
    out[0] = std::cos(a) * p[0] + std::sin(a) * z1;
    out[1] = y1;
    out[2] = -std::sin(a) * p[0] + std::cos(a) * z1;
}

double distance(const double* a, const double* b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

const PanoImage* imageOfLevel(const InputImage& input, int32_t level)
{
    if (level == 2)
        return input.image.get();
    if (level == 1)
        return input.workImage.get();
    return input.thumbnail.get();
}

bool mapDirectionToImage(const CameraGeometry& geometry, const tbaseImageProperties& size, const double* direction,
                         double& outX, double& outY)
{
    KvRenderer::Mapper mapper;
    prepareInverseMapper(mapper, geometry, size, true);
    MappedPoint p{direction[0], direction[1], direction[2]};
    const bool ok = mapper.mapBackward(p);
    outX = p.x;
    outY = p.y;
    return ok && insideImage(p, size);
}

bool mapPanoramaPointToImage(const InputImage* input, int32_t level, const double* direction, double& outX,
                             double& outY)
{
    if (!input)
        return false;
    const PanoImage* image = imageOfLevel(*input, level);
    if (!image)
        return false;
    return mapDirectionToImage(input->geometry, *image, direction, outX, outY);
}

int32_t ViewCamera::imageAtPoint(const std::vector<InputImage*>& images, int32_t level, double x, double y,
                                 double& imgX, double& imgY, double& idealX, double& idealY, int32_t viewWidth,
                                 int32_t viewHeight) const
{
    KvRenderer::Mapper mapper;
    panoramaProjectionParams(mapper.backwardSource, viewWidth, viewHeight);
    KvRenderer::Mapper::setupProjection(mapper.backwardSource, false);
    int32_t best = -1;
    double bestDistance = 1000.0;
    double bx = -1.0, by = -1.0, ix = 0.0, iy = 0.0;
    for (size_t i = 0; i < images.size(); ++i) {
        const InputImage* input = images[i];
        if (!input)
            continue;
        const PanoImage* image = imageOfLevel(*input, level);
        if (!image)
            continue;
        input->geometry.mapperParametersInverse(mapper.backwardTarget, *image, true);
        KvRenderer::Mapper::setupProjection(mapper.backwardTarget, true);
        MappedPoint p{x, y, 0.0};
        if (!mapper.mapBackward(p) || !insideImage(p, *image))
            continue;
        input->geometry.mapperParametersInverse(mapper.backwardTarget, *image, false);
        KvRenderer::Mapper::setupProjection(mapper.backwardTarget, true);
        MappedPoint ideal{x, y, 0.0};
        mapper.mapBackward(ideal);
        if (input->selected) {
            imgX = p.x;
            imgY = p.y;
            idealX = ideal.x;
            idealY = ideal.y;
            return int32_t(i);
        }
        if (p.radius < bestDistance) {
            best = int32_t(i);
            bestDistance = p.radius;
            bx = p.x;
            by = p.y;
            ix = ideal.x;
            iy = ideal.y;
        }
    }
    imgX = bx;
    imgY = by;
    idealX = ix;
    idealY = iy;
    return best;
}

void dragRotationAnglesFor(CameraGeometry& geometry, const tbaseImageProperties& size, Vec4& from,
                           const double* to, double& yawOut, double& pitchOut)
{
    const double currentYawDeg = geometry.yaw;
    const double currentPitchDeg = geometry.pitch;
    geometry.yaw = 0.0;
    geometry.pitch = 0.0;
    Matrix4 m{};
    geometry.rotationMatrix(m, size, 0.0, true);
    geometry.yaw = currentYawDeg;
    geometry.pitch = currentPitchDeg;
    mat4MulVec4(m.data(), from.data(), from.data());

    double p[3] = {from[0], from[1], from[2]};
    double q[3] = {to[0], to[1], to[2]};
    normalize3(p);
    normalize3(q);

    // Pitch b with (Rx(b) p).y = q.y.
    double s1 = 1, s2 = 1, c1 = 1, c2 = 1;
    const double u = p[1] * p[1] + p[2] * p[2];
    if (u >= 1e-5) {
        clampedRoots(u, 2.0 * q[1] * p[2], q[1] * q[1] - p[1] * p[1], -10.0, s1, s2);
        clampedRoots(u, -2.0 * q[1] * p[1], q[1] * q[1] - p[2] * p[2], s2, c1, c2);
    }
    double b[2];
    pickSinCosAngles(s1, s2, c1, c2, b[0], b[1]);
    b[0] = std::clamp(b[0], -pi / 2.0, pi / 2.0);
    b[1] = std::clamp(b[1], -pi / 2.0, pi / 2.0);

    // Yaw a with (Ry(a) Rx(b) p).x = q.x, two per pitch.
    double a[2][2];
    for (int k = 0; k < 2; ++k) {
        const double e = p[1] * std::sin(b[k]) + p[2] * std::cos(b[k]);
        const double G = e * e + p[0] * p[0];
        double ys1 = 1, ys2 = 1, yc1 = 1, yc2 = 1;
        if (std::fabs(G) >= 1e-5) {
            clampedRoots(G, -2.0 * q[0] * e, q[0] * q[0] - p[0] * p[0], -1.0, ys1, ys2);
            clampedRoots(G, -2.0 * q[0] * p[0], q[0] * q[0] - e * e, ys2, yc1, yc2);
        }
        pickSinCosAngles(ys1, ys2, yc1, yc2, a[k][0], a[k][1]);
    }

    double r[3];
    turn(a[0][0], b[0], p, r);
    const double X = (r[0] - q[0]) * (r[0] - q[0]) + (r[1] - q[1]) * (r[1] - q[1]) + (r[2] - q[2]) * (r[2] - q[2]);
    const double e11 = X >= 1.0 ? 1.0 : std::sqrt(X);
    turn(a[0][1], b[0], p, r);
    const double e12 = distance(r, q);
    turn(a[1][0], b[1], p, r);
    const double e21 = distance(r, q);
    turn(a[1][1], b[1], p, r);
    const double e22 = distance(r, q);

    const double currentYaw = currentYawDeg * pi / 180.0;
    const double currentPitch = currentPitchDeg * pi / 180.0;
    double yaw, pitch;
    double error = std::min({e12, 1.0, std::sqrt(X)});
    if (e12 < std::min(1.0, std::sqrt(X))) {
        yaw = a[0][1];
        pitch = b[0];
    } else if (X >= 1.0) {
        yaw = currentYaw;
        pitch = currentPitch;
    } else {
        yaw = a[0][0];
        pitch = b[0];
    }
    if (e21 < error) {
        yaw = a[1][0];
        pitch = b[1];
        error = e21;
    }
    if (e22 < error) {
        yaw = a[1][1];
        pitch = b[1];
    }

    // Among the exact solutions, the one nearest the current angles.
    const struct {
        double a, b, e;
    } pairs[4] = {{a[0][0], b[0], e11}, {a[0][1], b[0], e12}, {a[1][0], b[1], e21}, {a[1][1], b[1], e22}};
    double closest = 360.0;
    for (const auto& pr : pairs) {
        if (!(pr.e < 1e-4))
            continue;
        const double sum = std::fabs(pr.a * radToDeg - currentYawDeg) + std::fabs(pr.b * radToDeg - currentPitchDeg);
        if (sum < closest) {
            closest = sum;
            yaw = pr.a;
            pitch = pr.b;
        }
    }

    if (yaw < 0.0)
        yaw += 2.0 * pi;
    else if (yaw >= 2.0 * pi)
        yaw -= 2.0 * pi;
    yawOut = yaw * radToDeg;
    pitchOut = std::clamp(pitch, -pi / 2.0, pi / 2.0) * radToDeg;
}

void InputImage::dragRotationAngles(int32_t level, Vec4& from, const double* to, double& yaw, double& pitch)
{
    if (const PanoImage* size = imageOfLevel(*this, level)) {
        dragRotationAnglesFor(geometry, *size, from, to, yaw, pitch);
        return;
    }
    yaw = geometry.yaw;
    pitch = geometry.pitch;
}

} // namespace vdr
