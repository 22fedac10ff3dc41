#pragma once

// The grid layout after matching: measures the real cell spacing from matched
// neighbours, places the grid images that found no match next to their placed
// neighbours, and turns the panorama so that the middle of the grid lies at
// the grid's centre yaw.

#include <cstdint>
#include <vector>

#include "panorama/CameraGeometry.h"
#include "registration/GridAlign.h"

namespace vdr {

class InputImage;
class InputImages;

namespace KvMatching {
struct PairGroup;
}

// One grid image: its index in the image list and the image.
struct GridEntry {
    int32_t index = -1;
    InputImage* image = nullptr;
};

// Mean angle (degrees) between the centres of matched right and lower
// neighbours; the nominal steps where no such pair exists.
void measureGridSteps(GridAlign& grid, const InputImages& images, const KvMatching::PairGroup* group,
                      const InputImage* reference, double hfov, double vfov);
// Places the unmatched grid images of `images` from their matched neighbours.
void alignByGrid(GridAlign& grid, InputImages& images, const KvMatching::PairGroup* group, InputImage* reference);
// Fills in the unplaced entries, best-connected first, until none is left or
// none has a placed neighbour; `up` is the panorama's vertical axis.
void placeUnmatched(GridAlign& grid, const Vector4& up, const InputImages& images, std::vector<GridEntry>& placed,
                    std::vector<GridEntry>& unplaced);
// Turns the image about `axis` by `angleDegrees` (right-handed) in the
// panorama frame.
void rotateImageAbout(InputImage& image, const double* axis, double angleDegrees);
// Shifts the yaw of every image of the grid's image list so that the middle
// column lies at the centre yaw; false (nothing changed) when there is no
// list, a grid image is not arranged, or a column in use holds no image.
bool centreByGrid(GridAlign& grid);

} // namespace vdr
