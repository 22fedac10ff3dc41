#include "image/PanoImage.h"

namespace vdr {

// Placeholder until the image metadata code lands with the Exif orientation
// turns, which replaces this file. Nothing is turned, and the result says so.
bool PanoImage::applyOrientation(int32_t, ImgHistory*)
{
    return false;
}

} // namespace vdr
