// The scaling instances from stream images into stream images.

#include "image/ImageScalingInstanceSets.h"

namespace vdr {

using KvRenderer::StreamImage;

KORVANE_FOR_PAIRS(KORVANE_SCALE_INSTANCE, StreamImage, StreamImage)
KORVANE_FOR_PAIRS(KORVANE_DOWNSCALE_INSTANCE, StreamImage, StreamImage)

} // namespace vdr
