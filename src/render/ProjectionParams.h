#pragma once

// Projection kinds and the parameter block that describes one raster (an
// input image, the panorama being rendered, a view) in one kind: its size,
// projection constants, an orientation or projection matrix, optional lens
// distortion, and the derived values the Mapper reads in its inner loops.
//
// Conventions: pixel centres at integer positions, centre ((w - 1) / 2,
// (h - 1) / 2); directions X right, Y down, Z forward; angles in radians;
// 4 x 4 row-major matrices applied to column vectors.

#include <array>
#include <cstdint>
#include <string>

namespace vdr {

class CameraGeometry;
namespace KvRegistration {
class ImageDistortion;
}

// Kind codes are single bits so that callers can test sets of kinds with masks.
inline constexpr int32_t projectionNone = 0;
inline constexpr int32_t projectionRectilinear = 1;
inline constexpr int32_t projectionCylindrical = 2;
inline constexpr int32_t projectionSpherical = 4;
inline constexpr int32_t projectionLittlePlanet = 8;
inline constexpr int32_t projectionMercator = 16;
inline constexpr int32_t projectionTransverseMercator = 32;
inline constexpr int32_t projectionPannini = 64;
// Mapped like the rectilinear kind, but the row fast paths do not take it.
inline constexpr int32_t projectionRectilinearAlt = 256;
inline constexpr int32_t projectionPlanar = 512;
inline constexpr int32_t projectionMiller = 1024;
inline constexpr int32_t projectionGall = 2048;
inline constexpr int32_t projectionTransverseSpherical = 4096;
inline constexpr int32_t projectionTransverseCylindrical = 8192;
inline constexpr int32_t projectionTransverseMiller = 0x4000;
inline constexpr int32_t projectionTransverseGall = 0x8000;
inline constexpr int32_t projectionFisheyeEquidistant = 0x10000;
inline constexpr int32_t projectionFisheyeOrthographic = 0x20000;

// Angle-based panorama kinds (yaw and tilt ranges in param1..param4).
inline constexpr int32_t projectionTransverseKinds = projectionTransverseMercator | projectionTransverseSpherical |
                                                     projectionTransverseCylindrical | projectionTransverseMiller |
                                                     projectionTransverseGall;
inline constexpr int32_t projectionAngleKinds = projectionCylindrical | projectionSpherical | projectionMercator |
                                                projectionMiller | projectionGall | projectionTransverseKinds;

// The name the user interface lists for a kind: "-" for 0, "?" for codes
// without a name (the second rectilinear code included). UTF-8.
std::string projectionDisplayName(int32_t kind);

using ProjectionMatrix = std::array<double, 16>;

inline constexpr ProjectionMatrix identityMatrix4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Parameter block of one raster. Plain data: copying copies every field,
// pointers included; the pointers are observed, never owned.
//
// Roles of param1..param5 and aux depend on the kind and on the side:
//  - angle-based panorama: param1/param2 tilt of top/bottom edge, param3/param4
//    yaw of left/right edge; after Mapper::setupProjection (panorama side)
//    aux = {param3, param4, param1, param2, horizontal rad/px, half of it,
//    vertical rad/px, half of it, px/rad}.
//  - rectilinear view or panorama: param1/param2 near/far depth (forward map),
//    param3/param4 horizontal/vertical projection scale (backward map).
//  - rectilinear image as forward target: param1 0, param2 1e8 (depths).
//  - cylindrical or spherical image: param1 yaw and param2 elevation of the
//    image centre, param3 radians per pixel, param5 roll; aux[4] = param3.
//  - little planet: param1/param2 longitude/latitude of the centre; after
//    init param4 = 0.25 / tan(fov / 2) and param5 = fov.
//  - fisheyes: param1/param2 longitude/latitude, param3 strength, param4 half
//    field of view, param5 0 = reject points beyond the circle (equidistant).
//  - Pannini: param1/param2 yaw/pitch of the view rotation (matrix2), param3
//    distance, param4 horizontal fov; aux[0]/aux[1] squeeze of upper/lower
//    half, aux[3]/aux[4] horizontal/vertical centre factors.
//  - little planet and fisheyes: aux[0] horizontal span that centres the
//    longitude (0 = none).
struct tProjectionParams {
    double width = 0.0;
    double height = 0.0;
    double focal = 0.0;
    double param1 = 0.0;
    double param2 = 0.0;
    double param3 = 0.0;
    double param4 = 0.0;
    double param5 = 0.0;
    bool isIdentity = true;
    ProjectionMatrix matrix = identityMatrix4;
    // Only the Pannini kind fills it (its view rotation).
    ProjectionMatrix matrix2 = identityMatrix4;
    const KvRegistration::ImageDistortion* distortion = nullptr;
    const CameraGeometry* camera = nullptr;
    std::array<double, 9> aux{};
    // Pixel offset of the projection's zero line.
    double offset = 0.0;
    double yawOffset = 0.0;
    double pitchOffset = 0.0;
    double halfDiagonal = 0.0;
    double invHalfDiagonal = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    double halfShortSide = 0.0;
    double halfLongSide = 0.0;
    int32_t kind = projectionNone;
    // The window a backward map accepts; the pitch bounds are tilts.
    double yawMin = 0.0;
    double yawMax = 6.283185307179586;
    double pitchMin = -1.5707963267948966;
    double pitchMax = 1.5707963267948966;

    // Kind 0, identity matrices, full window, no pointers, everything else 0
    // except the derived size fields, which are left as they were.
    void reset();
    // Fills the block from scratch. `matrixIn` null means the identity;
    // `auxIn` null means nine zeros.
    tProjectionParams& init(int32_t kind, double width, double height, double focal, double param1,
                            double param2, const double* matrixIn, const KvRegistration::ImageDistortion* distortion,
                            const CameraGeometry* camera, double param3, double param4, double param5,
                            const double* auxIn);
    // centreX .. halfLongSide from width and height.
    void updateDerivedSize();
};

using MapperParameters = tProjectionParams;

// Exact test for the identity matrix.
bool isIdentityMatrix(const ProjectionMatrix& m);

} // namespace vdr
