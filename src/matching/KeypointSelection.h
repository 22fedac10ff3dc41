#pragma once

// Thinning and flagging of detected keypoints before descriptors are
// attached: the image circle of fisheye input, the mask, and the grid
// selection that spreads the strongest points evenly over the image.

#include <cstdint>

#include "matching/Keypoint.h"

namespace vdr {

class CameraGeometry;
struct BitMask;

// Keeps the count strongest keypoints of every grid cell (the strongest one
// when count <= 1); cells are cw x ch pixels, shifted by (ox, oy) cells.
// True when the number of keypoints changed.
bool selectPerGridCell(KeypointList& list, float cellWidth, float cellHeight, int32_t count, float columnOffset,
                       float rowOffset);
// Removes the keypoints outside the usable part of the image circle (none
// without a circle).
void filterKeypointsToImageCircle(KeypointList& list, const CameraGeometry* circle, int32_t width, int32_t height);
// Sets every keypoint's masked flag from the mask scaled onto the image.
void markMaskedKeypoints(KeypointList& list, const BitMask* mask, int32_t width, int32_t height, bool ignore);

} // namespace vdr
