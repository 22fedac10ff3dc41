#pragma once

// Where things are: where a panorama direction falls in an image, whether it
// falls inside, what yaw and pitch a direction has, and which yaw and pitch
// carry a point of an image onto a target direction while it is dragged.
// Every query builds its Mapper on the stack and keeps no state.

#include <cstdint>

#include "render/Mapper.h"
#include "render/ViewGeometry.h"

namespace vdr {

class CameraGeometry;
class InputImage;
class PanoImage;
class tbaseImageProperties;

// The image version a level selects: 2 the first, 1 the second, any other
// value the third; null when that version is not loaded.
const PanoImage* imageOfLevel(const InputImage& input, int32_t level);

// yaw in (-3 pi/2, pi/2]: 0 for +z, pi/2 for +x, -pi for -z; pitch positive
// downwards. Straight up or down: yaw pi/2.
void directionToYawPitch(const double* direction, double& yaw, double& pitch);

// The image position of a panorama direction; true only inside the image
// (0 <= x < width, 0 <= y < height, radius >= 0) and when mapping succeeded.
bool mapDirectionToImage(const CameraGeometry& geometry, const tbaseImageProperties& size, const double* direction,
                         double& outX, double& outY);
bool mapPanoramaPointToImage(const InputImage* input, int32_t level, const double* direction, double& outX,
                             double& outY);

// Whether the direction, mapped backward through a prepared Mapper (panorama
// side: directions), lands inside the image; with a tolerance (degrees) the
// eight neighbours turned by that much are tried too.
bool directionInImage(const tbaseImageProperties& properties, const KvRenderer::Mapper& mapper,
                      const double* direction, double tolerance);

// Spherical only: pitchMax refitted so that the ranges keep the raster's aspect.
void fitSphericalAspect(int32_t width, int32_t height, double& yawMin, double& yawMax, double& pitchMin,
                        double& pitchMax, int32_t kind);

// Of the pairings (s1, c2), (s2, c1), (s1, c1), (s2, c2) the two whose
// s^2 + c^2 lies nearest 1, as angles atan2(s, c).
void pickSinCosAngles(double s1, double s2, double c1, double c2, double& first, double& second);

// The yaw and pitch (degrees) that carry the image point `from` (image frame,
// changed in place into the turned frame) onto the direction `to`; the
// geometry's yaw and pitch are read as the current angles and left as they
// were.
void dragRotationAnglesFor(CameraGeometry& geometry, const tbaseImageProperties& size, Vec4& from,
                           const double* to, double& yaw, double& pitch);

} // namespace vdr
