#include "panorama/CameraGeometry.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <numbers>
#include <ostream>

#include "image/BaseImage.h"
#include "render/Mapper.h"
#include "render/ProjectionParams.h"

namespace vdr {

namespace {

constexpr double degToRad = 0.017453292519943295;
constexpr double radiansToDegrees = 57.29577951308232;

Matrix4 identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a[i * 4 + k] * b[k * 4 + j];
            r[i * 4 + j] = s;
        }
    return r;
}

Matrix4 rotY(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
}

Matrix4 rotX(double b)
{
    const double c = std::cos(b), s = std::sin(b);
    return {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
}

Matrix4 rotZ(double c_)
{
    const double c = std::cos(c_), s = std::sin(c_);
    return {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix4 translation(double x, double y, double z)
{
    Matrix4 m = identity();
    m[3] = x;
    m[7] = y;
    m[11] = z;
    return m;
}

Matrix4 scaling(double sx, double sy)
{
    Matrix4 m = identity();
    m[0] = sx;
    m[5] = sy;
    return m;
}

// Sensor shift and distance scale: the image plane moves by (shiftX, -shiftY)
// in units of the distance, then the whole plane scales by g = e^(-logScale).
Matrix4 shiftScale(double shiftX, double shiftY, double logScale)
{
    const double g = std::exp(-logScale);
    Matrix4 m = identity();
    m[2] = g * shiftX;
    m[6] = -g * shiftY;
    m[10] = g;
    return m;
}

Matrix4 inverseShiftScale(double shiftX, double shiftY, double logScale)
{
    Matrix4 m = identity();
    m[2] = -shiftX;
    m[6] = shiftY;
    m[10] = std::exp(logScale);
    return m;
}

Matrix4 fullTransform(double yaw, double pitch, double roll, double tiltY, double tiltX, double shiftX,
                      double shiftY, double logScale)
{
    const Matrix4 o = multiply(multiply(rotY(yaw), rotX(pitch)), rotZ(roll));
    const Matrix4 l = multiply(rotY(tiltY), rotX(tiltX));
    return multiply(multiply(o, shiftScale(shiftX, shiftY, logScale)), l);
}

Matrix4 inverseFullTransform(double yaw, double pitch, double roll, double tiltY, double tiltX, double shiftX,
                             double shiftY, double logScale)
{
    const Matrix4 lInv = multiply(rotX(-tiltX), rotY(-tiltY));
    const Matrix4 oInv = multiply(multiply(rotZ(-roll), rotX(-pitch)), rotY(-yaw));
    return multiply(multiply(lInv, inverseShiftScale(shiftX, shiftY, logScale)), oInv);
}

bool isEquidistantKind(uint32_t kind)
{
    // Cylindrical images keep radians per pixel horizontally like spherical
    // ones; a rectilinear focal length would leave their angle step at zero.
    return kind == imageKindSpherical || kind == imageKindCylindrical;
}

} // namespace

CameraGeometry::CameraGeometry() : exposure(std::make_unique<ExposureCorrection>())
{
    reset();
}

CameraGeometry::CameraGeometry(const CameraGeometry& other)
{
    *this = other;
}

CameraGeometry::~CameraGeometry() = default;

CameraGeometry& CameraGeometry::operator=(const CameraGeometry& other)
{
    if (this == &other)
        return *this;
    circleCentreX = other.circleCentreX;
    circleCentreY = other.circleCentreY;
    circleDiameter = other.circleDiameter;
    geometryTag = other.geometryTag;
    yaw = other.yaw;
    pitch = other.pitch;
    roll = other.roll;
    fieldOfView = other.fieldOfView;
    tiltY = other.tiltY;
    tiltX = other.tiltX;
    spareValue1 = other.spareValue1;
    shiftX = other.shiftX;
    shiftY = other.shiftY;
    logScale = other.logScale;
    spareValue2 = other.spareValue2;
    spareValue3 = other.spareValue3;
    kind = other.kind;
    hdrSource = other.hdrSource;
    transparency = other.transparency;
    if (distortion.get() != other.distortion.get())
        distortion = other.distortion ? std::make_unique<ImageDistortion>(*other.distortion) : nullptr;
    if (exposure.get() != other.exposure.get())
        exposure = other.exposure ? std::make_unique<ExposureCorrection>(*other.exposure) : nullptr;
    return *this;
}

void CameraGeometry::reset()
{
    circleCentreX = 0.5;
    circleCentreY = 0.5;
    circleDiameter = -1.0;
    geometryTag = 0;
    yaw = pitch = roll = 0.0;
    fieldOfView = 45.0;
    tiltY = tiltX = 0.0;
    spareValue1 = 0.0;
    shiftX = shiftY = 0.0;
    logScale = 0.0;
    spareValue2 = spareValue3 = 0.0;
    kind = imageKindRectilinear;
    hdrSource = 0;
    transparency = 0.0f;
    if (distortion)
        distortion->reset();
    if (exposure)
        exposure->reset();
}

void CameraGeometry::setExposure(const KvRegistration::ExposureParams& params)
{
    if (!exposure)
        exposure = std::make_unique<ExposureCorrection>();
    ExposureCorrection& e = *exposure;
    e.exposure = params.exposure;
    e.vignettingEnabled = params.vignettingEnabled;
    if (params.vignettingEnabled)
        for (int i = 0; i < 3; ++i)
            e.vignetting[i] = params.vignetting[i];
    if (params.whiteBalanceEnabled)
        for (int i = 0; i < 3; ++i)
            e.fittedWhiteBalance[i] = params.whiteBalance[i];
    for (int i = 0; i < 5; ++i)
        e.responseCoefficients[i] = params.responseCoefficients[i];
    e.updateLUTs();
}

bool CameraGeometry::writeExposure(std::ostream& out) const
{
    const int32_t present = exposure ? 1 : 0;
    out.write(reinterpret_cast<const char*>(&present), sizeof(present));
    if (exposure)
        exposure->writeStreamForm(out);
    return static_cast<bool>(out);
}

bool CameraGeometry::readExposure(std::istream& in, int32_t version)
{
    int32_t present = 0;
    in.read(reinterpret_cast<char*>(&present), sizeof(present));
    exposure.reset();
    if (!in || present == 0) {
        exposure = std::make_unique<ExposureCorrection>();
        return static_cast<bool>(in);
    }
    exposure = std::make_unique<ExposureCorrection>(in, version);
    return static_cast<bool>(in);
}

double focalLengthPixels(const tbaseImageProperties& size, double fov, int32_t lensKind)
{
    if (lensKind == 3 || lensKind == 4)
        return size.width * radiansToDegrees / fov;
    return size.width * 0.5 / std::tan(fov * std::numbers::pi / 360.0);
}

double CameraGeometry::focalLengthPixels(const tbaseImageProperties& size) const
{
    if (kind == imageKindPlanar)
        return 1.0;
    if (isEquidistantKind(kind) || (distortion && (distortion->lensKind == 3 || distortion->lensKind == 4)))
        return size.width * radiansToDegrees / fieldOfView;
    return size.width * 0.5 / std::tan(fieldOfView * std::numbers::pi / 360.0);
}

void CameraGeometry::rotationMatrix(Matrix4& out, const tbaseImageProperties& size, double axial, bool full) const
{
    if (kind == imageKindPlanar) {
        out = multiply(multiply(translation(size.width * yaw, size.height * pitch, 0.0),
                                scaling(fieldOfView, fieldOfView)),
                       rotZ(-roll * degToRad));
        return;
    }
    Matrix4 a = identity();
    a[11] = axial;
    if (full) {
        out = multiply(fullTransform(yaw * degToRad, pitch * degToRad, roll * degToRad, tiltY * degToRad,
                                     tiltX * degToRad, shiftX, shiftY, logScale),
                       a);
    } else {
        const Matrix4 o =
            multiply(multiply(rotY(yaw * degToRad), rotX(pitch * degToRad)), rotZ(roll * degToRad));
        out = multiply(o, a);
    }
}

void CameraGeometry::inverseRotationMatrix(Matrix4& out, const tbaseImageProperties& size) const
{
    if (kind == imageKindPlanar) {
        out = multiply(multiply(rotZ(roll * degToRad), scaling(1.0 / fieldOfView, 1.0 / fieldOfView)),
                       translation(-size.width * yaw, -size.height * pitch, 0.0));
        return;
    }
    out = inverseFullTransform(yaw * degToRad, pitch * degToRad, roll * degToRad, tiltY * degToRad,
                               tiltX * degToRad, shiftX, shiftY, logScale);
}

void composeRotationYPR(Matrix4& out, double yaw, double pitch, double roll, double tiltY, double tiltX,
                        double shiftX, double shiftY, double logScale)
{
    out = fullTransform(yaw, pitch, roll, tiltY, tiltX, shiftX, shiftY, logScale);
}

void composeInverseRotationYPR(Matrix4& out, double yaw, double pitch, double roll, double tiltY, double tiltX,
                               double shiftX, double shiftY, double logScale)
{
    out = inverseFullTransform(yaw, pitch, roll, tiltY, tiltX, shiftX, shiftY, logScale);
}

void sampleImageBorder(int32_t n, std::vector<BorderPoint>& out, int32_t width, int32_t height,
                       const KvRegistration::ImageDistortion* distortion, const CameraGeometry& geometry)
{
    out.clear();
    if (n <= 0)
        return;
    const double w = width;
    const double h = height;
    out.reserve(static_cast<size_t>(n) * 4);
    for (int32_t i = 0; i < 4 * n; ++i) {
        const int32_t side = i / n;
        const double k = i % n;
        switch (side) {
        case 0: out.push_back({w * k / n, 0.0, 0.0}); break;
        case 1: out.push_back({w, h * k / n, 0.0}); break;
        case 2: out.push_back({w - w * k / n, h, 0.0}); break;
        default: out.push_back({0.0, h - h * k / n, 0.0}); break;
        }
    }
    if (!distortion)
        return;
    const double shortSide = std::min(w, h);
    const double t = shortSide * 0.5 * distortion->validRadius;
    const bool fisheye = distortion->lensKind == 3 || distortion->lensKind == 4;
    const double o = (geometry.circleDiameter > 0.0 && fisheye) ? geometry.circleDiameter * shortSide * 0.5 : -1.0;
    double radius;
    if (t > 0.0 && (o < 0.0 || o > t))
        radius = t;
    else if (o > 0.0)
        radius = o;
    else
        return;
    const double cx = w * geometry.circleCentreX;
    const double cy = h * geometry.circleCentreY;
    for (BorderPoint& p : out) {
        const double dx = p[0] - cx;
        const double dy = p[1] - cy;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d > radius) {
            p[0] = cx + dx * radius / d;
            p[1] = cy + dy * radius / d;
            p[2] = 0.0;
        }
    }
}

void CameraGeometry::mapperAngles(double& param3, double& param4, const tbaseImageProperties& size) const
{
    param3 = 0.0;
    param4 = 0.0;
    if (isEquidistantKind(kind)) {
        param3 = fieldOfView * degToRad / size.width; // radians per pixel
    } else if (kind == imageKindPlanar) {
        param3 = tiltY * degToRad;
        param4 = tiltX * degToRad;
    }
}

void CameraGeometry::mapperParameters(tProjectionParams& block, const tbaseImageProperties& size) const
{
    const double focal = focalLengthPixels(size);
    Matrix4 m{};
    rotationMatrix(m, size, isEquidistantKind(kind) ? 0.0 : focal, true);
    double p3 = 0.0, p4 = 0.0;
    mapperAngles(p3, p4, size);
    block.init(static_cast<int32_t>(kind), size.width, size.height, focal, 0.0, 0.0, m.data(), distortion.get(),
               this, p3, p4, 0.0, nullptr);
}

void CameraGeometry::mapperParametersWithCrop(tProjectionParams& block, const tbaseImageProperties& size,
                                              const Matrix4& matrix, double axial) const
{
    const double focal = focalLengthPixels(size);
    Matrix4 m{};
    rotationMatrix(m, size, isEquidistantKind(kind) ? 0.0 : axial, true);
    Matrix4 combined{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += matrix[i * 4 + k] * m[k * 4 + j];
            combined[i * 4 + j] = sum;
        }
    double p3 = 0.0, p4 = 0.0;
    mapperAngles(p3, p4, size);
    block.init(static_cast<int32_t>(kind), size.width, size.height, focal, 0.0, 0.0, combined.data(),
               distortion.get(), this, p3, p4, 0.0, nullptr);
}

void CameraGeometry::mapperParametersInverse(tProjectionParams& block, const tbaseImageProperties& size,
                                             bool withDistortion) const
{
    const double focal = focalLengthPixels(size);
    Matrix4 m{};
    inverseRotationMatrix(m, size);
    double p3 = 0.0, p4 = 0.0;
    mapperAngles(p3, p4, size);
    const double farDepth = isEquidistantKind(kind) ? 0.0 : 100000000.0;
    block.init(static_cast<int32_t>(kind), size.width, size.height, focal, 0.0, farDepth, m.data(),
               withDistortion ? distortion.get() : nullptr, this, p3, p4, 0.0, nullptr);
}

namespace {

// A forward mapper from the image into plain directions (target kind 0).
struct DirectionMapper {
    KvRenderer::Mapper mapper;

    DirectionMapper(const CameraGeometry& geometry, const tbaseImageProperties& size)
    {
        geometry.mapperParameters(mapper.forwardSource, size);
        KvRenderer::Mapper::setupProjection(mapper.forwardSource, true);
        mapper.forwardTarget.reset();
        KvRenderer::Mapper::setupProjection(mapper.forwardTarget, false);
    }

    Vector4 map(double x, double y) const
    {
        MappedPoint p{x, y, 0.0};
        mapper.mapForward(p);
        return {p.x, p.y, p.radius, 1.0};
    }
};

} // namespace

Vector4 CameraGeometry::mapPoint(const tbaseImageProperties& size, double dx, double dy) const
{
    const DirectionMapper m(*this, size);
    return m.map((size.width - 1) * 0.5 + dx, (size.height - 1) * 0.5 + dy);
}

void CameraGeometry::panoramaExtent(const tbaseImageProperties& size, Vector4 (&corners)[4]) const
{
    const DirectionMapper m(*this, size);
    const double cx = (size.width - 1) * 0.5;
    const double cy = (size.height - 1) * 0.5;
    const double hw = size.centerX;
    const double hh = size.centerY;
    corners[0] = m.map(cx - hw, cy - hh);
    corners[1] = m.map(cx + hw, cy - hh);
    corners[2] = m.map(cx + hw, cy + hh);
    corners[3] = m.map(cx - hw, cy + hh);
}

void CameraGeometry::panoramaExtentCentred(const tbaseImageProperties& size, Vector4 (&points)[4]) const
{
    // The midpoints of the top, right, bottom and left outer edges: the
    // extent of a wide or fisheye image can bulge beyond its corners there.
    const DirectionMapper m(*this, size);
    const double cx = (size.width - 1) * 0.5;
    const double cy = (size.height - 1) * 0.5;
    const double hw = size.width * 0.5;
    const double hh = size.height * 0.5;
    points[0] = m.map(cx, cy - hh);
    points[1] = m.map(cx + hw, cy);
    points[2] = m.map(cx, cy + hh);
    points[3] = m.map(cx - hw, cy);
}

Vector4 CameraGeometry::panoramaCentre(const tbaseImageProperties& size) const
{
    const DirectionMapper m(*this, size);
    Vector4 v = m.map(size.width * 0.5, size.height * 0.5);
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length >= 1e-7) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
    v[3] = 0.0;
    return v;
}

double CameraGeometry::viewOverlap(const tbaseImageProperties& size, const CameraGeometry& other,
                                   const tbaseImageProperties& otherSize) const
{
    const double aspect = (static_cast<double>(size.width) / size.height) *
                          (static_cast<double>(otherSize.height) / otherSize.width);
    if (std::fabs(aspect - 1.0) > static_cast<double>(0.96f))
        return -1.0;
    double rollDifference = std::fabs(roll - other.roll);
    while (rollDifference > 180.0)
        rollDifference = std::fabs(rollDifference - 360.0);
    if (rollDifference > 5.0)
        return -1.0;
    const Vector4 a = mapPoint(size, 0.0, 0.0);
    const Vector4 b = other.mapPoint(otherSize, 0.0, 0.0);
    auto diameter = [](const CameraGeometry& g, const tbaseImageProperties& s) {
        const double f = g.focalLengthPixels(s);
        const double r = s.halfDiagonal;
        const bool fisheye = g.distortion && (g.distortion->lensKind == 3 || g.distortion->lensKind == 4);
        return fisheye ? 2.0 * r / f : 2.0 * std::atan(r / f);
    };
    const double da = diameter(*this, size);
    const double db = diameter(other, otherSize);
    if (da > 1.05 * db || db > 1.05 * da)
        return -1.0;
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    const double cosine = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
    const double mean = (da + db) * 0.5;
    if (mean <= angle)
        return -1.0;
    return (mean - angle) / mean;
}

CameraGeometry& defaultCameraGeometry()
{
    // Never destroyed: records of static lifetime may still refer to it at exit.
    static CameraGeometry* const instance = new CameraGeometry();
    return *instance;
}

} // namespace vdr
