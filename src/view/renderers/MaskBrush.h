#pragma once

// The brush of the mask editor: a round or square footprint of size x size
// cells that writes the mask into an image's fourth channel. RGBA 8-bit
// stores 255 for masked and 0 for unmasked, RGBA 16-bit 65535 and 0, half
// and float the opacity 0.0 and 1.0; other pixel types are left alone and
// the colour channels are never touched.

#include <cstdint>
#include <vector>

namespace vdr {

class tbaseImageData;

struct MaskStampPosition {
    int32_t x = 0;
    int32_t y = 0;
};

// Where a stroke of a brush of `size` places its stamps: n + 1 evenly
// spaced ones with n = int(length * 10 / size + 0.5), or the two end points
// when n is below 1.
std::vector<MaskStampPosition> maskStrokePositions(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t size);

class MaskBrush {
public:
    // Nothing when n equals size; otherwise the footprint of the new size
    // (none for n of 0 or less).
    void setSize(int32_t n);
    // The footprint centred on image pixel (x, y), cut to the image.
    void stamp(tbaseImageData* image, int32_t x, int32_t y, bool mask) const;
    // Stamps about every tenth of the brush size from (x0, y0) to (x1, y1),
    // both ends included.
    void stroke(tbaseImageData* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool mask) const;

    // 255 inside the brush, 0 outside, row by row.
    std::vector<uint8_t> footprint;
    // Diameter in image pixels; -1 before the first setSize.
    int32_t size = -1;
    // 0 round, 1 square.
    int32_t square = 0;
};

} // namespace vdr
