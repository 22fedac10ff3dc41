// The scaling instances from stream images into in-memory image data.

#include "image/ImageScalingInstanceSets.h"

namespace vdr {

using KvRenderer::StreamImage;

KORVANE_FOR_PAIRS(KORVANE_SCALE_INSTANCE, StreamImage, tbaseImageData)
KORVANE_FOR_PAIRS(KORVANE_DOWNSCALE_INSTANCE, StreamImage, tbaseImageData)

} // namespace vdr
