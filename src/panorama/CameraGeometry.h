#pragma once

// How an input image's pixels relate to directions in the panorama: the
// circle bounding a fisheye picture, the orientation, the field of view, the
// sensor tilt, shift and distance scale, the image's own projection kind, the
// lens distortion and the photometric correction. Builds the image's 4 by 4
// transform (row-major doubles applied to column vectors), its focal length
// in pixels and the mapper blocks between image pixels and panorama
// directions, and stores the photometric block of project files.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "registration/ExposureCorrection.h"
#include "registration/ImageDistortion.h"

namespace vdr {

class tbaseImageProperties;
struct tProjectionParams;

// Bits of InputImage::optimizeFlags: the parameters the bundle adjustment may change.
inline constexpr uint32_t optimizeYaw = 0x1;
inline constexpr uint32_t optimizePitch = 0x2;
inline constexpr uint32_t optimizeRoll = 0x4;
inline constexpr uint32_t optimizeTiltY = 0x8;
inline constexpr uint32_t optimizeTiltX = 0x10;
inline constexpr uint32_t optimizeShiftX = 0x40;
inline constexpr uint32_t optimizeShiftY = 0x80;
inline constexpr uint32_t optimizeLogScale = 0x100;
// Freed only when the caller asks for the lens and sensor parameters.
inline constexpr uint32_t optimizeLensSensorGroup = 0x1D8;

// Projection kinds of an input image.
inline constexpr uint32_t imageKindRectilinear = 1;
inline constexpr uint32_t imageKindCylindrical = 2;
inline constexpr uint32_t imageKindSpherical = 4;
inline constexpr uint32_t imageKindPlanar = 512;

using Matrix4 = std::array<double, 16>; // row-major, applied to column vectors
using Vector4 = std::array<double, 4>;
using BorderPoint = std::array<double, 3>;

class CameraGeometry {
public:
    using ImageDistortion = KvRegistration::ImageDistortion;
    using ExposureCorrection = KvRegistration::ExposureCorrection;

    // A default correction, no distortion, the defaults below.
    CameraGeometry();
    CameraGeometry(const CameraGeometry& other);
    // Copies every value; the distortion and the correction are deep-copied
    // (a null source gives null), except an object both sides already share.
    CameraGeometry& operator=(const CameraGeometry& other);
    ~CameraGeometry();

    // The defaults for every value; an existing distortion and correction are
    // reset and stay allocated.
    void reset();
    // Creates the correction when missing and takes the photometric fit's results.
    void setExposure(const KvRegistration::ExposureParams& params);
    // The int32 presence flag and, when set, the correction's 177-byte form.
    // Both return true while the stream is good; after readExposure the
    // geometry always has a correction.
    bool writeExposure(std::ostream& out) const;
    bool readExposure(std::istream& in, int32_t version);

    ExposureCorrection* correction() const { return exposure.get(); }

    double focalLengthPixels(const tbaseImageProperties& size) const;
    // The image transform: O x S x L x A with `full`, O x A without; the
    // planar kind has its own placement and ignores axial and full.
    void rotationMatrix(Matrix4& out, const tbaseImageProperties& size, double axial, bool full) const;
    // The exact inverse of the full transform with axial 0.
    void inverseRotationMatrix(Matrix4& out, const tbaseImageProperties& size) const;

    // Mapper blocks: the forward source side, the same behind the caller's
    // matrix, and the backward target side.
    void mapperParameters(tProjectionParams& block, const tbaseImageProperties& size) const;
    void mapperParametersWithCrop(tProjectionParams& block, const tbaseImageProperties& size,
                                  const Matrix4& matrix, double axial) const;
    void mapperParametersInverse(tProjectionParams& block, const tbaseImageProperties& size,
                                 bool withDistortion) const;
    // Panorama directions of image points through a forward map.
    Vector4 mapPoint(const tbaseImageProperties& size, double dx, double dy) const;
    void panoramaExtent(const tbaseImageProperties& size, Vector4 (&corners)[4]) const;
    void panoramaExtentCentred(const tbaseImageProperties& size, Vector4 (&corners)[4]) const;
    Vector4 panoramaCentre(const tbaseImageProperties& size) const;
    // -1, or how much two nearly equal views overlap, in (0, 1].
    double viewOverlap(const tbaseImageProperties& size, const CameraGeometry& other,
                       const tbaseImageProperties& otherSize) const;

    double circleCentreX = 0.5;
    double circleCentreY = 0.5;
    // Fraction of the shorter side; 0 or less: no circle.
    double circleDiameter = -1.0;
    int32_t geometryTag = 0;
    // Degrees; the planar kind reads yaw and pitch as fractions of width and
    // height, roll as the rotation in the plane and fieldOfView as its scale.
    double yaw = 0.0;
    double pitch = 0.0;
    double roll = 0.0;
    double fieldOfView = 45.0;
    double tiltY = 0.0;
    double tiltX = 0.0;
    double spareValue1 = 0.0;
    double shiftX = 0.0;
    double shiftY = 0.0;
    // The transform scales by e^(-logScale).
    double logScale = 0.0;
    double spareValue2 = 0.0;
    double spareValue3 = 0.0;
    uint32_t kind = imageKindRectilinear;
    std::unique_ptr<ImageDistortion> distortion;
    std::unique_ptr<ExposureCorrection> exposure;
    // 1 when the loaded pixels are floating point.
    uint32_t hdrSource = 0;
    // Fraction (0..1) by which fading render kernels raise each accepted
    // sample's transparency; in no stored form.
    float transparency = 0.0f;

private:
    void mapperAngles(double& param3, double& param4, const tbaseImageProperties& size) const;
};

// Focal length in pixels for a field of view in degrees: lens kinds 3 and 4
// are equidistant, every other kind rectilinear.
double focalLengthPixels(const tbaseImageProperties& size, double fieldOfView, int32_t lensKind);
// The full image transform without the axial translation (angles in radians),
// and its inverse.
void composeRotationYPR(Matrix4& out, double yaw, double pitch, double roll, double tiltY, double tiltX,
                        double shiftX, double shiftY, double logScale);
void composeInverseRotationYPR(Matrix4& out, double yaw, double pitch, double roll, double tiltY, double tiltX,
                               double shiftX, double shiftY, double logScale);
// Clears `out`, then fills 4n points (x, y, 0) clockwise along the border from
// the top-left corner; with a distortion, points beyond the valid radius or the
// fisheye circle are pulled onto it.
void sampleImageBorder(int32_t n, std::vector<BorderPoint>& out, int32_t width, int32_t height,
                       const KvRegistration::ImageDistortion* distortion, const CameraGeometry& geometry);

// The shared default geometry, constructed on first use and never destroyed
// while records refer to it.
CameraGeometry& defaultCameraGeometry();

} // namespace vdr
