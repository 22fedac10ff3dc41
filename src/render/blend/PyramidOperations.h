#pragma once

// Moves image data between two neighbouring levels of a pyramid of stream
// images: reduction (low-pass and keep every second pixel) of colour and
// grey levels, and expansion of a coarse level into the finer one combined
// by one of seven pixel operations. Colour work runs in bands of 64 rows on
// mainPool.

#include <cstdint>

#include "image/Geometry.h"
#include "render/blend/BlendPixels.h"

namespace KvRenderer {

class StreamImage;

enum tExpandOperation : int32_t {
    expandSub = 0,        // Laplacian level in the blend domain
    expandAdd = 1,        // its inverse
    expandSet = 2,        // overwrite with the interpolated value
    expandSubMerge = 3,   // as expandSub
    expandAddInpaint = 4, // as expandAdd
    expandAddPlain = 5,   // linear add, full signed range
    expandSubPlain = 6,   // linear subtract, full signed range
};

class PyramidOperations {
public:
    // Writes the destination pixels whose source centres (2x, 2y) lie in
    // `rect` (source coordinates): the 5 x 5 binomial mean of the present
    // taps, opacity the window's opacity sum / 256. Levels 8192, half and
    // float; other types do nothing. Always true.
    static bool reduceLevel(StreamImage* source, StreamImage* destination, const vdr::trect& rect, bool wrap);
    // The same filter for grey levels (256, grey half, grey float) where
    // every pixel counts; runs on the calling thread. Always true.
    static bool reduceGreyLevel(StreamImage* source, StreamImage* destination, const vdr::trect& rect, bool wrap);
    // Expands `coarse` into the fine pixels of `rect` (fine coordinates) that
    // are not empty, combined by `op`. Types 8192, half and float; other
    // types or codes do nothing. Always true.
    static bool expandLevel(StreamImage* coarse, StreamImage* fine, const vdr::trect& rect, int32_t op, bool wrap);
    // One band of rows of reduceLevel and expandLevel, which run these over
    // bands of kBandRows rows (forEachBand), on the calling thread: for
    // callers that run the bands of two levels in one loop.
    static void reduceLevelBand(StreamImage* source, StreamImage* destination, const vdr::trect& band, bool wrap);
    static void expandLevelBand(StreamImage* coarse, StreamImage* fine, const vdr::trect& band, int32_t op,
                                bool wrap);
};

} // namespace KvRenderer

namespace vdr {

// The seven pixel operations of an expansion on one present fine pixel,
// per level type; a weight of 0 (or NaN) leaves the pixel unchanged.
void expandKernel15(int32_t op, uint8_t* pixel, const GPixelF& accumulator);
void expandKernelHalf(int32_t op, uint8_t* pixel, const GPixelF& accumulator);
void expandKernelFloat(int32_t op, uint8_t* pixel, const GPixelF& accumulator);

} // namespace vdr
