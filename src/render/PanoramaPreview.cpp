#include "render/PanoramaPreview.h"

#include <algorithm>

#include "image/RenderDestination.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaBase.h"

namespace vdr {

void renderPanoramaPreview(PanoramaBase& panorama, RenderDestination& destination, const trect& area,
                           int32_t /*mode*/)
{
    // 8-bit RGBA only: the one destination that asks so far.
    if (destination.pixelType() != 4 || destination.bytesPerPixel() != 4)
        return;
    const int32_t colour = panorama.options ? panorama.options->completionColor : 0;
    const uint8_t pixel[4] = {static_cast<uint8_t>((colour >> 16) & 0xFF), static_cast<uint8_t>((colour >> 8) & 0xFF),
                              static_cast<uint8_t>(colour & 0xFF), 0};
    const int32_t left = std::max(area.left, 0);
    const int32_t top = std::max(area.top, 0);
    const int32_t right = std::min(area.right, destination.width());
    const int32_t bottom = std::min(area.bottom, destination.height());
    for (int32_t y = top; y < bottom; ++y) {
        uint8_t* row = destination.lockRow(y, false);
        if (!row)
            continue;
        for (int32_t x = left; x < right; ++x)
            std::copy(pixel, pixel + 4, row + static_cast<int64_t>(x) * 4);
        destination.unlockRow(y);
    }
}

} // namespace vdr
