// The scaling instances from in-memory panorama images into panorama images.

#include "image/ImageScalingInstanceSets.h"

namespace vdr {

KORVANE_FOR_PAIRS(KORVANE_SCALE_INSTANCE, PanoImage, PanoImage)
KORVANE_FOR_PAIRS(KORVANE_DOWNSCALE_INSTANCE, PanoImage, PanoImage)

} // namespace vdr
