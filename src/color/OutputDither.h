#pragma once

// The rounding of a result's colour to 8 bits with a threshold that varies
// from pixel to pixel. A flat sky from 8-bit photographs corrected by a
// smooth gain (vignetting, exposure) varies by up to a code between the
// photographs' own code steps; rounded plainly, each crossing of a code
// boundary becomes a contour line one code high, arcs round every view's
// centre. With the threshold spread evenly over the code each pixel rounds
// up with the chance of its fraction: the mean keeps the value and the
// lines dissolve into noise below a code.
//
// The threshold depends on the pixel's column and row alone, so the same
// result gives the same bytes however its rows are split between threads,
// and a value that lies on a code (every 8-bit source pixel) keeps it.

#include <cstdint>

namespace vdr {

class InternalCMS;

namespace hdr {
class PostProcessTonemap;
}

// The threshold of pixel (x, y), in 65535ths of a code: [0, 65534]. Never
// 65535, with which white (65535) would round to 256.
uint32_t ditherThreshold(int32_t x, int32_t y);

// The colour (three channels) of a 16-bit pixel rounded to 8 bits with
// threshold t: floor(v x 255 / 65535 + t / 65535) per channel, below 256 for
// every v and t of ditherThreshold, and exact for v = c x 257 whatever t.
void ditherColour(const uint16_t* s, uint8_t* d, uint32_t t);

// Converts pixels [start, end) of row `row` from RGBA 16-bit, half or float
// into RGBA 8-bit or RGB 8-bit as the tone mapper (when given) or the colour
// conversion would, rounding the colour with each pixel's threshold instead;
// setOpaque marks the pixels opaque. False, with nothing written, for other
// type pairs, a row below 0 or no conversion.
bool convertRowDithered(const InternalCMS* cms, const hdr::PostProcessTonemap* tonemap, const void* source,
                        int32_t sourceType, void* destination, int32_t destinationType, int32_t start, int32_t end,
                        bool setOpaque, int32_t row);

} // namespace vdr
