#pragma once

// Turning a whole panorama: every input image's orientation composed with
// one rotation, so that the arrangement keeps its shape and only its place
// on the sphere changes.

#include "render/MatrixOps.h"

namespace vdr {

class PanoramaBase;

// Each image's orientation Ry(yaw) Rx(pitch) Rz(roll) becomes rotation x
// orientation, decomposed in the same order and folded into yaw, roll in
// [0, 360) and pitch in [-90, 90]. Nothing without a panorama.
void rotateAllImages(PanoramaBase* panorama, const Mat4& rotation);

} // namespace vdr
