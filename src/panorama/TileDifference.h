#pragma once

// The two difference measures of the detail search: how well a window of
// the left image's overlap crop matches the right crop moved by (sx, sy),
// and how well a whole tile crop matches at a column and row offset.
// Crops are RGBA 8- or 16-bit (16-bit compared by each channel's high
// byte); pixel pairs where either side is empty (fourth channel 255) are
// left out.

#include <cstdint>

namespace vdr {
class PanoImage;
}

namespace vdr::singlerow {

// Columns [x0, x1) and rows [y0, y1) of the left crop.
struct CropWindow {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
};

// Mean of the three absolute channel differences over the compared pairs
// (each channel through the brightening table first when brighten is set);
// count receives the number of pairs. 10^6 without any pair.
double windowDifference(const CropWindow& window, int32_t sx, int32_t sy, const PanoImage& leftCrop,
                        const PanoImage& rightCrop, int32_t* count, bool brighten);

// Left column x (from x0) against right column x - x0, left row y against
// right row y - dy, over the rows both crops share. 765 (the largest
// difference) when fewer than an eighth of the compared area counted.
double tileDifference(const PanoImage& leftCrop, const PanoImage& rightCrop, int32_t x0, int32_t dy);

} // namespace vdr::singlerow
