#pragma once

// The image circle of fisheye input: a circular fisheye draws a bright disc
// on a dark frame, and only the disc holds picture. Finds the disc from the
// work images' pixels (images of one size are fitted together) or gives
// every image the circle that circumscribes its frame.

#include <cstdint>
#include <vector>

namespace vdr {

class InputImage;
class InputImages;

// Fills the circle of every image whose circleDiameter is negative; images
// no threshold fits get the default circle. Runs on the calling thread and
// seeds that thread's generator, so the result is reproducible.
void detectImageCircles(InputImages& images);
// Centre (0.5, 0.5), diameter = frame diagonal / shorter side, for every image.
void defaultImageCircles(InputImages& images);

namespace imagecircle {

struct Fit {
    bool found = false;
    double centreX = 0.0; // fractions of (width - 1) and (height - 1)
    double centreY = 0.0;
    double diameter = 0.0; // fraction of the shorter side
};

// Fits the disc of a w x h byte mask (non-zero = picture).
Fit fitCircle(int32_t width, int32_t height, const std::vector<uint8_t>& mask);
// Opening then closing with 5 x 5 windows (the window clipped at the border).
void cleanMask(int32_t width, int32_t height, std::vector<uint8_t>& mask);
// Tries one binarisation threshold on a group of equally sized images.
bool circleForGroup(const std::vector<InputImage*>& group, int32_t threshold);

} // namespace imagecircle

} // namespace vdr
