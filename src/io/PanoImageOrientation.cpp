#include "image/ImageScalingRotation.h"
#include "image/ImgHistory.h"
#include "image/PanoImage.h"

namespace vdr {

namespace {

// What an Exif orientation asks: a clockwise quarter turn (0, 90, 180 or
// 270 degrees) and then, when set, a left-right mirror.
struct OrientationSteps {
    int32_t degrees = 0;
    bool mirror = false;
};

bool orientationSteps(int32_t orientation, OrientationSteps& out)
{
    static constexpr OrientationSteps table[8] = {
        {0, false}, {0, true}, {180, false}, {180, true}, {90, true}, {90, false}, {270, true}, {270, false},
    };
    if (orientation < 1 || orientation > 8)
        return false;
    out = table[orientation - 1];
    return true;
}

} // namespace

bool PanoImage::applyOrientation(int32_t orientation, ImgHistory* steps)
{
    OrientationSteps s;
    if (!orientationSteps(orientation, s))
        return false;
    bool applied = true;
    if (s.degrees != 0) {
        // An image of a pixel type without a turn kernel stays as it is; the
        // step list still records what the orientation asks.
        applied = quarterRotate(*this, s.degrees, nullptr);
        if (steps)
            steps->addRotation(s.degrees);
    }
    if (s.mirror) {
        mirrorImageData(this);
        if (steps)
            steps->toggleMirror();
    }
    return applied;
}

} // namespace vdr
